#pragma once

// A text layer typeset afresh after Free Transform: the transform's vertical
// scale moves into the font sizes (a text scaled to 250 % becomes a text of
// 2.5 times the size with a placement of unit scale), and the text is
// rendered at its new placement instead of being magnified. Box text that is
// not warped, warped text imported from a PSD type layer and imported text
// whose fonts are missing keep the canvas's resampled pixels.

#include "core/model/layer.h"

#include <QTransform>

namespace velmor::ui {

// Rewrites the layer's size, run sizes and explicit leadings (sizes held
// within 1..8192) and its snapshot, stores the placement that remains in
// "velmor.text.transform" and returns it. Box text, a vertical scale of
// 0.01 or less, or one that leaves the size as it is: the placement
// unchanged, nothing written.
QTransform bake_text_transform_scale(Layer& layer, QTransform const& placement);

// The stored run string with every size scaled by `factor` (held within
// 1..8192) and every explicit leading scaled too; "auto" stays.
QString scale_text_run_sizes(QString const& runs, double factor);

// Re-renders a text layer at the placement its transform key holds; true
// when its pixels and bounds were replaced.
bool render_text_layer_after_transform(Layer& layer);

} // namespace velmor::ui
