#pragma once

// Where the inline text editor's text belongs while it is open: a transform
// that replaces the layer's stored one for the length of the edit, and the
// edge the first paragraph's alignment anchors the text to.

#include "core/model/layer.h"
#include "core/model/layer_metadata_flags.h"

#include <QTransform>

#include <optional>

class QObject;
class QTextEdit;

namespace velmor::ui {

// Stores the transform in "velmor.textTransformOverride" and moves
// "velmor.documentTextX" and "velmor.documentTextY" to floor(dx), floor(dy).
void set_text_editor_transform_override(QObject* editor, LayerAffineTransform const& transform);
// The stored override; nothing when unset, blank or unreadable.
std::optional<LayerAffineTransform> text_editor_transform_override(QObject const* editor);
// The override, else the layer's stored text transform.
std::optional<QTransform> text_editor_transform(QObject const* editor, Layer const& layer);
// 0.5 when the first paragraph is centred, 1 when right-aligned, else 0.
double text_alignment_anchor_fraction(QTextEdit const* editor);

} // namespace velmor::ui
