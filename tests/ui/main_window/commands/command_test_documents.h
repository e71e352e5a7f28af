/*
 * Builds layers and selections by value, so that a test can state its geometry and colours in one
 * call. The special layers start from a plain pixel layer and differ by a mask or a metadata
 * entry, and the selections fill a region and, for soft edges, a mask as well. layer_pixel reads a
 * result back in document coordinates.
 */
#pragma once

// Small documents for the document command tests.
#include "core/model/document.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/smart_object_metadata.h"
#include "tests/ui/canvas/canvas_test_documents.h"
#include "ui/main_window/commands/command_selection.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cstdint>
#include <string>

namespace velmor::test {

inline Layer pixel_layer(unsigned long long id, std::string name, Rect bounds, std::uint8_t r, std::uint8_t g,
    std::uint8_t b, std::uint8_t a = 255)
{
    // The buffer carries just the size; the position comes from set_bounds, and both must agree on
    // width and height.
    Layer layer(id, std::move(name), filled_rgba8(bounds.width, bounds.height, r, g, b, a));
    layer.set_bounds(bounds);
    return layer;
}

// The layer with a white mask over its bounds, linked to it.
inline Layer with_white_mask(Layer layer)
{
    LayerMask mask;
    mask.bounds = layer.bounds();
    mask.pixels = PixelBuffer(mask.bounds.width, mask.bounds.height, PixelFormat::gray8());
    std::fill(mask.pixels.data().begin(), mask.pixels.data().end(), std::uint8_t{255});
    layer.set_mask(std::move(mask));
    set_layer_mask_linked(layer, true);
    return layer;
}

inline Layer text_layer(unsigned long long id, std::string name, Rect bounds)
{
    Layer layer = pixel_layer(id, std::move(name), bounds, 0, 0, 0);
    // The metadata entry alone makes this a text layer; its pixels are plain black.
    layer.metadata()[layer_text_key] = "Hello";
    return layer;
}

inline Layer smart_object_layer(unsigned long long id, std::string name, Rect bounds)
{
    Layer layer = pixel_layer(id, std::move(name), bounds, 0, 0, 0);
    layer.metadata()[smart_object_key] = "6a4f7c2e-0000-4000-8000-000000000001";
    return layer;
}

inline ui::CommandSelection rect_selection(QRect rect)
{
    ui::CommandSelection selection;
    selection.region = QRegion(rect);
    return selection;
}

inline ui::CommandSelection ellipse_selection(QRect rect)
{
    ui::CommandSelection selection;
    // No mask is set, so the region alone gives the shape, and a pixel is either in or out.
    selection.region = QRegion(rect, QRegion::Ellipse);
    return selection;
}

// A soft selection: the rectangle selected at a constant coverage.
inline ui::CommandSelection soft_selection(QRect rect, int coverage)
{
    ui::CommandSelection selection;
    selection.region = QRegion(rect);
    // mask_rect places the mask in the document, so it must have the mask's size. The fill writes
    // one byte per pixel, hence coverage has to lie in 0..255; 255 selects fully.
    selection.mask_rect = rect;
    selection.mask = QImage(rect.size(), QImage::Format_Grayscale8);
    selection.mask.fill(coverage);
    return selection;
}

// Takes document coordinates and subtracts the layer's corner: for a layer at (10, 5), point (12,
// 7) reads buffer pixel (2, 2). The point must lie inside the layer's bounds, as nothing is
// checked here. Only top-level layers are searched, so the id of a folder's child gives null.
inline std::uint8_t const* layer_pixel(Document const& document, unsigned long long id, int x, int y)
{
    for (Layer const& layer : document.layers()) {
        if (layer.id() == id) {
            return layer.pixels().pixel(x - layer.bounds().x, y - layer.bounds().y);
        }
    }
    return nullptr;
}

} // namespace velmor::test
