#pragma once

#include <QColor>

#include <optional>

class QMimeData;

namespace velmor::ui {

// RGB at eight bits per channel with alpha 255; an invalid colour stays
// invalid.
QColor normalized_picker_color(QColor const& color);

// The colour as the toolkit's colour data and as upper-case #RRGGBB text.
QMimeData* color_mime_data(QColor const& color);
// Colour data first, then text ("#" added when missing); anything that does
// not parse gives nothing. The result is normalised.
std::optional<QColor> color_from_mime_data(QMimeData const* data);

} // namespace velmor::ui
