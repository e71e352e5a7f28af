/*
 * Extracts, masks and composites the pixels of a copy, and wraps them as an image for the system
 * clipboard. Rectangles are in document coordinates, and each buffer's top-left pixel corresponds
 * to the rectangle's corner. A single layer is read row by row, while several layers are rendered
 * through a temporary document; both paths end in mask_pixels_to_selection, which changes alpha
 * and leaves colour alone.
 */
#include "ui/main_window/commands/clipboard_pixels.h"

#include "formats/bridge/image_bridge.h"
#include "render/screen/document_render.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/shell/imaging/image_conversion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace velmor::ui {

namespace {

// floor(x / 255) for every x from 0 to 65025.
inline std::uint8_t div255(unsigned x)
{
    // Multiplies and shifts instead of dividing. The largest product, 65025 * 32897, is about 2.14
    // billion and fits in 32 bits; a larger x could overflow. For 128 * 128 = 16384 the result is
    // 64.
    return static_cast<std::uint8_t>((x * 32897u) >> 23);
}

bool is_rgba8(PixelBuffer const& pixels)
{
    return pixels.format().bit_depth == BitDepth::bits_8 && pixels.format().channels == 4;
}

// The layer mask's values along one document row segment [x0, x0 + count).
void mask_row(LayerMask const& mask, int y, int x0, int count, std::uint8_t* out)
{
    // The default value fills the whole segment first, so pixels the mask does not reach already
    // have their value when the function returns early.
    std::fill(out, out + count, mask.default_color);
    Rect const b = mask.bounds;
    if (y < b.y || y >= b.y + b.height || mask.pixels.empty()) {
        return;
    }
    // With x0 = 10, count = 5 and a mask covering x = 12 and 13, from is 12 and to is 14, so mask
    // columns 0 and 1 go to out[2] and out[3].
    int const from = std::max(x0, b.x);
    int const to = std::min(x0 + count, b.x + b.width);
    if (from >= to) {
        return;
    }
    std::uint8_t const* source = mask.pixels.row(y - b.y).data();
    std::memcpy(out + (from - x0), source + (from - b.x), static_cast<std::size_t>(to - from));
}

} // namespace

PixelBuffer layer_pixels_in_document_rect(Layer const& layer, Rect rect, CommandSelection const* selection)
{
    PixelBuffer result(std::max(rect.width, 0), std::max(rect.height, 0), PixelFormat::rgba8());
    PixelBuffer const& source = layer.pixels();
    PixelFormat const format = source.format();
    // The result has the requested size even when the layer has no usable pixels, so callers need
    // no separate case for it.
    if (rect.empty() || source.empty() || format.bit_depth != BitDepth::bits_8 || format.channels < 3) {
        return result;
    }
    // The position comes from the layer's bounds but the size from the buffer, which keeps the row
    // and column reads below inside the source.
    Rect const placed{layer.bounds().x, layer.bounds().y, source.width(), source.height()};
    Rect const overlap = intersect_rect(rect, placed);
    if (!overlap.empty()) {
        int const channels = format.channels;
        std::optional<LayerMask> const& mask = layer.mask();
        bool const masked = mask && !mask->disabled;
        std::vector<std::uint8_t> mask_values(masked ? static_cast<std::size_t>(overlap.width) : 0);
        for (int y = overlap.y; y < overlap.y + overlap.height; ++y) {
            // For a rect of 20 by 20 at (10, 10) and a layer of 50 by 50 at (25, 5), the overlap
            // starts at (25, 10): reading begins at source row 5, column 0, and writing at result
            // row 0, column 15.
            std::uint8_t const* from = source.row(y - placed.y).data()
                + static_cast<std::ptrdiff_t>(overlap.x - placed.x) * channels;
            std::uint8_t* to = result.row(y - rect.y).data() + static_cast<std::ptrdiff_t>(overlap.x - rect.x) * 4;
            if (masked) {
                mask_row(*mask, y, overlap.x, overlap.width, mask_values.data());
            }
            // Source and result bytes have the same layout here, so the row is copied whole. Both
            // pointers are set anew for each row, so skipping the pixel loop does not upset them.
            if (channels == 4 && !masked) {
                std::memcpy(to, from, static_cast<std::size_t>(overlap.width) * 4);
                continue;
            }
            for (int i = 0; i < overlap.width; ++i, from += channels, to += 4) {
                to[0] = from[0];
                to[1] = from[1];
                to[2] = from[2];
                // A source without an alpha channel counts as opaque, and the mask then scales
                // that alpha like a stored one.
                unsigned const a = channels >= 4 ? from[3] : 255u;
                to[3] = masked ? div255(a * mask_values[static_cast<std::size_t>(i)]) : static_cast<std::uint8_t>(a);
            }
        }
    }
    // Runs after the layer mask, so the two multiply: a pixel has to pass both to stay visible.
    if (selection != nullptr) {
        mask_pixels_to_selection(result, rect, *selection);
    }
    return result;
}

void mask_pixels_to_selection(PixelBuffer& pixels, Rect rect, CommandSelection const& selection)
{
    // An empty selection means no restriction, so the alpha stays as it is and is not cleared.
    if (selection.empty() || pixels.empty() || !is_rgba8(pixels)) {
        return;
    }
    int const width = pixels.width();
    int const height = pixels.height();
    // Soft edges need the mask's 8-bit values; otherwise the region alone decides between kept and
    // cleared.
    if (selection.has_partial_alpha()) {
        QImage const& mask = selection.mask;
        bool const gray = mask.format() == QImage::Format_Grayscale8;
        for (int j = 0; j < height; ++j) {
            std::uint8_t* row = pixels.row(j).data();
            int const y = rect.y + j;
            int const my = y - selection.mask_rect.y();
            // QRect's bottom() is the last row inside, hence <=. The tests against the image's own
            // height and width guard the reads should it be smaller than mask_rect.
            bool const row_in_mask = gray && selection.mask_rect.top() <= y && y <= selection.mask_rect.bottom()
                && my >= 0 && my < mask.height();
            std::uint8_t const* mask_line = row_in_mask ? mask.constScanLine(my) : nullptr;
            for (int i = 0; i < width; ++i) {
                int const x = rect.x + i;
                int const mx = x - selection.mask_rect.x();
                // Stays 0 wherever the mask has no value, which makes the pixel fully transparent.
                unsigned s = 0;
                if (mask_line != nullptr && selection.mask_rect.left() <= x && x <= selection.mask_rect.right()
                    && mx < mask.width()) {
                    s = mask_line[mx];
                }
                std::uint8_t& a = row[4 * i + 3];
                // Scales the existing alpha and does not replace it: 200 under a mask value of 128
                // becomes 25600 / 255 = 100.
                a = div255(a * s);
            }
        }
        return;
    }
    QRect const area(rect.x, rect.y, width, height);
    QRegion const inside = selection.region.intersected(area);
    if (inside.rectCount() == 1 && inside.boundingRect() == area) {
        return; // the whole buffer is selected
    }
    // Which pixels the region keeps, then every other alpha cleared.
    std::vector<std::uint8_t> keep(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (QRect const& r : inside) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            std::uint8_t* line = keep.data() + static_cast<std::size_t>(y - rect.y) * static_cast<std::size_t>(width);
            // right() is inclusive, so the end pointer needs the + 1: with rect.x = 10, a span
            // from 12 to 14 marks entries 2, 3 and 4.
            std::fill(line + (r.left() - rect.x), line + (r.right() - rect.x + 1), std::uint8_t(1));
        }
    }
    for (int j = 0; j < height; ++j) {
        std::uint8_t* row = pixels.row(j).data();
        std::uint8_t const* line = keep.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(width);
        for (int i = 0; i < width; ++i) {
            // Also clears the entire buffer when the region misses it, since nothing was marked.
            if (line[i] == 0) {
                row[4 * i + 3] = 0;
            }
        }
    }
}

PixelBuffer composite_pixels_in_document_rect(Document const& document, std::vector<Layer const*> const& layers,
    Rect rect, CommandSelection const& selection)
{
    // The temporary document has the original's size and format, so rect means the same place in
    // it. It holds just the given layers, without the folders around them; the caller must pass
    // them bottom first.
    Document flat(document.width(), document.height(), document.format());
    for (Layer const* layer : layers) {
        flat.add_layer(*layer);
    }
    QImage const image = qimage_from_document_rect(flat, to_qrect(rect), true);
    // A null image is an error only when there was something to render.
    if (image.isNull() && !rect.empty()) {
        throw std::bad_alloc();
    }
    PixelBuffer pixels = pixels_from_image_rgba(image);
    // Applied once to the finished composite; masking each layer beforehand would let soft
    // selection edges build up where layers overlap.
    mask_pixels_to_selection(pixels, rect, selection);
    return pixels;
}

QImage clipboard_image_of(PixelBuffer const& pixels)
{
    QImage image;
    int const width = pixels.width();
    int const height = pixels.height();
    // The direct path needs rows without gaps, because the image is built with a stride of width *
    // 4. Other buffers go through the converting branch.
    if (is_rgba8(pixels) && !pixels.empty() && pixels.stride_bytes() == static_cast<std::size_t>(width) * 4) {
        // The image reads the copy's own bytes, kept alive by a shared handle
        // of the buffer: a read-only image copies them only if someone
        // writes to it, and a later write to the buffer copies on its side.
        auto* holder = new PixelBuffer(pixels);
        // Const access yields a const pointer, which selects QImage's read-only constructor. The
        // cleanup function deletes the holder once the last image sharing these bytes is gone.
        image = QImage(std::as_const(*holder).data().data(), width, height, static_cast<qsizetype>(width) * 4,
            QImage::Format_RGBA8888, [](void* info) { delete static_cast<PixelBuffer*>(info); }, holder);
        // A null image has not taken over the holder, so it is released here.
        if (image.isNull()) {
            delete holder;
        }
    } else {
        image = qimage_from_pixel_buffer(pixels);
    }
    // An empty buffer may give a null image; one with a real size may not.
    if (image.isNull() && width > 0 && height > 0) {
        throw std::bad_alloc();
    }
    return image;
}

} // namespace velmor::ui
