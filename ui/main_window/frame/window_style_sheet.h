#pragma once

#include <QString>

namespace velmor::ui {

// The window's one dark theme: the widget rules, then group boxes and scroll
// bars. Widgets opt into rules through their object names and a few boolean
// dynamic properties, so the sheet never needs to know the widget classes.
QString main_window_style_sheet();

} // namespace velmor::ui
