#include "ui/text/text_layer_char_format.h"

#include "core/model/text_layer_keys.h"
#include "ui/text/font_matching.h"
#include "ui/text/text_layer_metadata.h"
#include "ui/text/text_run_strings.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

double text_layer_size_display_scale(Layer const& layer)
{
    auto const layout = layer.metadata().find(text_layout_key);
    if (layout == layer.metadata().end() || layout->second != "photoshop") {
        return 1.0;
    }
    if (std::optional<std::array<double, 6>> const t = text_layer_transform(layer)) {
        double const length = std::hypot((*t)[2], (*t)[3]);
        if (std::isfinite(length) && length > 0.01) {
            return length;
        }
    }
    return 1.0;
}

std::optional<QTextCharFormat> text_layer_first_char_format(Layer const& layer)
{
    std::optional<TextLayerData> const data = text_layer_data_from_layer(layer);
    if (!data) {
        return std::nullopt;
    }
    QString const family = data->font_family.isEmpty() ? application_font_family() : data->font_family;
    QFont const font = make_text_run_font(family, std::max(data->size, 1), data->bold, data->italic, data->anti_alias);
    QTextDocument document;
    document.setDefaultFont(font);
    document.setPlainText(data->text);
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    all.setCharFormat(base_text_char_format(font, data->color));
    if (!data->runs.trimmed().isEmpty()) {
        apply_text_runs_to_document(&document, data->runs, font, data->color, data->anti_alias, 1.0);
    }
    QTextCursor first(&document);
    first.setPosition(std::min(1, document.characterCount() - 1), QTextCursor::KeepAnchor);
    return first.charFormat();
}

} // namespace velmor::ui
