#pragma once

namespace velmor::ui {

// A panel whose controls can give way at small heights carries this bool
// property (false when it is built). Its dock column sets it true while the
// column cannot give the section its controls and first rows as built, and
// false again when it can; the panel re-lays its controls on the change.
inline constexpr char compact_controls_property[] = "velmor.compactControls";

} // namespace velmor::ui
