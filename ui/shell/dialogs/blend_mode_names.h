#pragma once

#include "core/pixels/blend_mode.h"

#include <QString>

class QComboBox;

namespace velmor::ui {

// The translated display name; a value outside the 22 modes reads "Normal".
QString blend_mode_name(BlendMode mode);

// Appends the 21 modes a layer can take (Pass Through is only for groups) in
// the menu order users know, each with its mode value as int item data. The
// combo is not cleared first.
void add_blend_mode_items(QComboBox* combo);

// A folder's combo lists Pass Through first, so the mode it has is the one it
// shows and keeps: with `offered` the item is put at the top when missing,
// without it the item is taken out. Signals are the caller's to block.
void offer_pass_through_item(QComboBox* combo, bool offered);

} // namespace velmor::ui
