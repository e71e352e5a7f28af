#pragma once

#include "core/model/layer.h"
#include "core/pixels/pixel_format.h"
#include "core/pixels/rect.h"

#include <QString>

#include <string>

class QLabel;

namespace velmor::ui {

// "8-bit RGB, 3 channels"; an unknown depth or colour model leaves its word
// empty.
QString pixel_format_description(PixelFormat format);
// "empty", or "W x H at X, Y".
QString rect_description(Rect rect);
// Two decimals with trailing zeros and a bare point removed: 12.5, 12, 17.28.
QString trimmed_decimal_text(double value);
// The value under `key` decoded from UTF-8, or `fallback` when absent.
QString layer_metadata_text(LayerMetadata const& metadata, std::string const& key, QString const& fallback);
// At most `max_characters` UTF-16 units, cut back to the last whole
// character (a surrogate pair or a base with its combining marks is never
// split).
QString truncated_at_character_boundary(QString const& text, int max_characters);

// Sets a read-only info label: plain text always (names come from files and
// must show as typed), shown exactly when the text is not blank.
void set_info_label_text(QLabel* label, QString const& text);

} // namespace velmor::ui
