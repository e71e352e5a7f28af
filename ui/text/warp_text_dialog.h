#pragma once

#include "core/warp/text_warp.h"

#include <functional>
#include <optional>

class QWidget;

namespace velmor::ui {

using TextWarpPreview = std::function<void(TextWarp const&)>;

// The Warp Text dialog: a named style, orientation, bend and two distortions.
// `preview` (may be empty) hears the controls' warp once before the dialog is
// shown and then once for each change the user makes, whichever of a paired
// slider and spin box moved. Returns the controls' warp on OK (its box and
// baseline 0: the caller's render measures them), nothing on Cancel. Only the
// style, orientation and the three amounts of `initial` are read.
std::optional<TextWarp> request_text_warp(QWidget* parent, TextWarp const& initial, TextWarpPreview const& preview);

} // namespace velmor::ui
