/*
 * Keeps the transform of an open edit as text in a property of the editor, where it takes
 * precedence over the layer's own, and reads the horizontal anchor from the first paragraph.
 */
#include "ui/text/text_editor_placement.h"

#include "ui/text/text_layer_metadata.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>
#include <string>

namespace velmor::ui {

void set_text_editor_transform_override(QObject* editor, LayerAffineTransform const& transform)
{
    if (editor == nullptr) {
        return;
    }
    editor->setProperty(
        "velmor.textTransformOverride", QString::fromStdString(serialize_layer_affine_transform(transform)));
    // Floor rounds downwards on both sides of zero, where a plain cast would not: -3.5 gives -4
    // instead of -3.
    editor->setProperty("velmor.documentTextX", int(std::floor(transform[4])));
    editor->setProperty("velmor.documentTextY", int(std::floor(transform[5])));
}

std::optional<LayerAffineTransform> text_editor_transform_override(QObject const* editor)
{
    if (editor == nullptr) {
        return std::nullopt;
    }
    QString const text = editor->property("velmor.textTransformOverride").toString().trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    std::string const utf8 = text.toStdString();
    // Text that cannot be parsed gives nothing, so `text_editor_transform` falls back to the
    // layer.
    return parse_layer_affine_transform(utf8);
}

std::optional<QTransform> text_editor_transform(QObject const* editor, Layer const& layer)
{
    if (std::optional<LayerAffineTransform> const override = text_editor_transform_override(editor)) {
        auto const& m = *override;
        // The order is m11, m12, m21, m22, dx, dy, which makes indices 4 and 5 the translation
        // that the setter floors.
        return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
    }
    return text_layer_qtransform(layer);
}

double text_alignment_anchor_fraction(QTextEdit const* editor)
{
    if (editor == nullptr || editor->document() == nullptr) {
        return 0.0;
    }
    QTextBlock const first = editor->document()->firstBlock();
    if (!first.isValid()) {
        return 0.0;
    }
    // Later paragraphs have no say, and left or justified text ends at 0.
    Qt::Alignment const alignment = first.blockFormat().alignment();
    if (alignment.testFlag(Qt::AlignHCenter)) {
        return 0.5;
    }
    if (alignment.testFlag(Qt::AlignRight)) {
        return 1.0;
    }
    return 0.0;
}

} // namespace velmor::ui
