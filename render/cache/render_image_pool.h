#pragma once

#include <QImage>

#include <cstddef>

namespace velmor::render_detail {

// An image for a render, its pixels not yet set. Large images live in memory
// kept from earlier renders: the canvas renders image after image of the same
// size, and fresh memory costs a page fault per page on first touch (on some
// machines more than the compositing). New memory for them is asked for in
// huge pages. When the last copy of the image is gone its memory goes back to
// the pool, which keeps at most pooled_render_image_budget bytes. The same
// layout (row stride) as QImage(width, height, format); a null image when
// memory cannot be had.
QImage pooled_render_image(int width, int height, QImage::Format format);

inline constexpr std::size_t pooled_render_image_budget = std::size_t(384) << 20;

// Bytes of image memory waiting in the pool (for tests).
std::size_t pooled_render_image_bytes();

} // namespace velmor::render_detail
