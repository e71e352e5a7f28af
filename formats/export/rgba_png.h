#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <vector>

namespace velmor::ui {

// zlib's level 3: on a poster of photographic texture about a tenth larger
// than level 6 and three times faster, so a full-size export keeps pace with
// the PSD save of the same document.
inline constexpr int default_png_level = 3;

// The bytes of an 8-bit RGB or RGBA PNG of the image (RGBA for
// Format_RGBA8888, RGB for Format_RGB888), with a pHYs chunk of the image's
// dots per metre when both are above 0. The rows are filtered and deflated in
// bands on the worker pool; each band is primed with the end of the band
// before it, and the bands are fixed by the image's size alone, so the bytes
// are the same on every machine and thread count. The level trades size for
// time as zlib's does. Returns nothing for any other format (the caller uses
// the toolkit's writer then); throws std::runtime_error when zlib fails and
// std::overflow_error for a size no PNG holds.
std::optional<std::vector<std::uint8_t>> encode_rgba_png(QImage const& image, int level = default_png_level);

} // namespace velmor::ui
