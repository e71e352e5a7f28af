#pragma once

#include "core/model/layer.h"

#include <QPoint>

#include <functional>
#include <vector>

namespace velmor::ui {

// Whether a Type tool press at the document point opens this text layer
// for editing: inside the box of box text; for point text, on its glyphs
// (the rectangle its ink spans, lines and the room between them, a little
// beyond). The empty pixels the layer keeps around its ink (the room below
// the baseline of a text without descenders) open nothing, so a drag
// started there makes a new text instead of replacing this one.
bool type_press_opens_text(Layer const& layer, QPoint point);

// The topmost visible text layer of the tree for which `hit` holds, or null.
Layer const* topmost_text_layer_where(std::vector<Layer> const& layers, std::function<bool(Layer const&)> const& hit);

// The topmost visible text layer of the tree that a Type press at the point
// opens, or null.
Layer const* text_layer_opened_by_type_press(std::vector<Layer> const& layers, QPoint point);

} // namespace velmor::ui
