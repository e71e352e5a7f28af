#pragma once

#include <QColor>

#include <functional>
#include <vector>

namespace velmor::ui {

// Publishes the active document's palette, and whether the document is in
// palette mode, to every picker. Palette mode newly on moves every picker to
// "Current palette".
void set_color_picker_document_palette(std::vector<QColor> colors, bool palette_mode);

// The function that changes one entry of the document palette when a colour
// is dropped or pasted on a "Current palette" swatch; an empty one removes it.
// It is expected to publish the changed palette again.
void set_color_picker_document_palette_editor(std::function<void(int, QColor)> editor);

} // namespace velmor::ui
