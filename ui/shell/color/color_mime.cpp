#include "ui/shell/color/color_mime.h"

#include <QMimeData>

namespace velmor::ui {

QColor normalized_picker_color(QColor const& color)
{
    if (!color.isValid()) {
        return {};
    }
    // Eight bits per channel: a colour reached through HSV must compare equal
    // to the same colour typed in hexadecimal, or it would count as a change.
    QColor const rgb = color.toRgb();
    return QColor(rgb.red(), rgb.green(), rgb.blue());
}

QMimeData* color_mime_data(QColor const& color)
{
    auto* data = new QMimeData;
    QColor const normalized = normalized_picker_color(color);
    data->setColorData(normalized);
    data->setText(normalized.name(QColor::HexRgb).toUpper());
    return data;
}

std::optional<QColor> color_from_mime_data(QMimeData const* data)
{
    if (data == nullptr) {
        return std::nullopt;
    }
    if (data->hasColor()) {
        QVariant const value = data->colorData();
        if (value.canConvert<QColor>()) {
            QColor const color = value.value<QColor>();
            if (color.isValid()) {
                return normalized_picker_color(color);
            }
        }
    }
    if (data->hasText()) {
        QString text = data->text().trimmed();
        if (!text.startsWith(QLatin1Char('#'))) {
            text.prepend(QLatin1Char('#'));
        }
        QColor const color = QColor::fromString(text);
        if (color.isValid()) {
            return normalized_picker_color(color);
        }
    }
    return std::nullopt;
}

} // namespace velmor::ui
