#pragma once

#include <QImage>

#include <cstdint>

namespace velmor::ui {

// FNV-1a 64 over the RGBA8888 bytes of every row (the row's width × 4 bytes,
// never its padding), top to bottom; an empty image gives the offset basis.
std::uint64_t stress_composite_checksum(QImage const& image);

} // namespace velmor::ui
