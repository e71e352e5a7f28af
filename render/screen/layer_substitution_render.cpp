#include "render/screen/layer_substitution_render.h"

#include "render/cache/style_mask_cache.h"
#include "render/screen/document_render.h"
#include "render/walk/layer_composite_support.h"
#include "render/walk/layer_tree_compositor.h"
#include "render/screen/screen_compositor.h"
#include "render/targets/qimage_render_target.h"

#include "core/model/layer_bounds.h"
#include "core/transform/parallel_jobs.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

namespace velmor::ui {

namespace {

// The index of the top-level layer when the walk of the top-level list starts
// a clipping group (or a lone layer) there, exactly as the walk groups them.
std::optional<std::size_t> cut_index(std::vector<Layer> const& layers, unsigned long long layer_id)
{
    std::size_t i = 0;
    while (i < layers.size()) {
        if (layers[i].id() == layer_id) {
            return i;
        }
        std::size_t const j = render_detail::clipping_group_end(layers, i);
        i = j;
    }
    return std::nullopt;
}

// Whether a top-level layer from `first` upward knocks out, shown or not.
bool knocks_out_from(std::vector<Layer> const& layers, std::size_t first)
{
    for (std::size_t i = first; i < layers.size(); ++i) {
        if (render_detail::knocks_out_in_list(layers, i, render_detail::clipping_group_end(layers, i))) {
            return true;
        }
    }
    return false;
}

// An RGBA8888 render with no pixel short of opaque as RGB888; null when one is.
QImage opaque_render_as_rgb888(QImage const& render)
{
    if (render.isNull() || !render.hasAlphaChannel()) {
        return render;
    }
    QImage const rgba = render.format() == QImage::Format_RGBA8888 ? render : render.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < rgba.height(); ++y) {
        uchar const* row = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x) {
            if (row[4 * x + 3] != 255) {
                return QImage();
            }
        }
    }
    return rgba.convertToFormat(QImage::Format_RGB888);
}

} // namespace

LayerSubstitutionRender::LayerSubstitutionRender(Document const& document, unsigned long long layer_id, bool alpha)
    : layer_id_(layer_id)
    , alpha_(alpha)
{
    std::vector<Layer> const& layers = document.layers();
    std::optional<std::size_t> const index = cut_index(layers, layer_id);
    // A layer above the cut that knocks out needs the list's empty backdrop,
    // which the kept render of the layers beneath no longer holds.
    if (!index || render_detail::layers_use_underlying_blend_if(layers) || knocks_out_from(layers, *index)
        || render_detail::layers_have_layer_styles(
            std::vector<Layer>(layers.begin() + static_cast<std::ptrdiff_t>(*index), layers.end()))
        || document.width() < 1
        || document.height() < 1) {
        return;
    }
    std::vector<unsigned long long> hidden;
    for (std::size_t i = *index; i < layers.size(); ++i) {
        hidden.push_back(layers[i].id());
    }
    // Hiding every layer from the cut upward leaves the walk of the layers
    // beneath as it is in the full render.
    QImage below = qimage_from_document_rect_with_hidden_layers(
        document, QRect(0, 0, document.width(), document.height()), alpha, hidden);
    if (alpha) {
        // Over opaque layers beneath every render is opaque, so the one with
        // alpha is the one over white; a pixel there that is not opaque needs
        // the full render with alpha each time.
        below = opaque_render_as_rgb888(below);
    }
    if (below.format() != QImage::Format_RGB888 || below.width() != document.width()
        || below.height() != document.height()) {
        return;
    }
    index_ = *index;
    below_ = std::move(below);
}

namespace {

// The layers from the top-level index `cut` upward over a copy of the kept ones
// (`below`), with one substitution, into `out` in `format` (RGB888 or opaque
// RGBA8888); `out` keeps its memory when it has the size and format and
// shares it with no other image.
void draw_from_cut(Document const& document, QImage const& below, std::size_t cut,
    render_detail::LayerBoundsOverride const& record, std::vector<render_detail::StyleMaskSubstitute> substitutes,
    QImage::Format format, QImage& out)
{
    int const width = document.width();
    int const height = document.height();
    if (out.width() != width || out.height() != height || out.format() != format || !out.isDetached()) {
        out = QImage(width, height, format);
    }
    if (out.isNull()) {
        throw std::runtime_error("There is not enough memory to render the document preview.");
    }
    std::vector<Layer> const& layers = document.layers();
    render_detail::LayerBoundsOverrides const overrides{record};
    std::optional<DocumentStyleMaskProvider> const provider
        = document_style_mask_provider(width, height, std::move(substitutes));
    render_detail::WalkContext const context{Rect::from_size(width, height), &overrides, false,
        provider ? &*provider : nullptr, &document.metadata().patterns};

    std::uint8_t* const out_bits = out.bits();
    qsizetype const out_stride = out.bytesPerLine();
    bool const expand = format == QImage::Format_RGBA8888;
    int const pieces = std::min(height, 32);
    int const rows = (height + pieces - 1) / pieces;
    velmor::detail::run_jobs_in_parallel(static_cast<std::size_t>(pieces), [&](std::size_t index) {
        int const first = static_cast<int>(index) * rows;
        int const end = std::min(height, first + rows);
        if (first >= end) {
            return;
        }
        Rect const piece{0, first, width, end - first};
        // Drawn as RGB888 in the output's own rows; an RGBA8888 output's
        // rows hold them in their first three quarters and are widened to
        // opaque RGBA8888 in place afterwards (what converting the whole
        // render gives), so no piece needs memory of its own.
        QImage rgb(out_bits + static_cast<qsizetype>(first) * out_stride, width, piece.height, out_stride,
            QImage::Format_RGB888);
        if (rgb.isNull()) {
            throw std::runtime_error("There is not enough memory to render the document preview.");
        }
        for (int y = 0; y < piece.height; ++y) {
            std::memcpy(rgb.scanLine(y), below.constScanLine(first + y), static_cast<std::size_t>(width) * 3);
        }
        QImageRenderTarget target(&rgb, 0, first);
        // The same walk the full render makes over these rows, strip by strip.
        for (Rect const& strip : render_detail::walk_strips(piece)) {
            render_detail::WalkContext strip_context = context;
            strip_context.clip = intersect_rect(context.clip, strip);
            render_detail::composite_screen_layer_range(
                target, layers, cut, layers.size(), render_detail::ScreenWalk{strip_context, nullptr});
        }
        if (!expand) {
            return;
        }
        for (int y = 0; y < piece.height; ++y) {
            // Right to left: pixel x is read from bytes 3x.. before it is
            // written to 4x.., and no pixel left of it has bytes there.
            std::uint8_t* row = out_bits + static_cast<qsizetype>(first + y) * out_stride;
            for (int x = width - 1; x >= 0; --x) {
                std::uint8_t const r = row[3 * x];
                std::uint8_t const g = row[3 * x + 1];
                std::uint8_t const b = row[3 * x + 2];
                row[4 * x] = r;
                row[4 * x + 1] = g;
                row[4 * x + 2] = b;
                row[4 * x + 3] = 255;
            }
        }
    });
    out.setDotsPerMeterX(render_detail::dots_per_meter(document.print_settings().horizontal_resolution));
    out.setDotsPerMeterY(render_detail::dots_per_meter(document.print_settings().vertical_resolution));
}

// Draws the layers from the cut up over the kept render, with the layer's
// pixels replaced, into `out` in `format`.
void draw_substituted(Document const& document, QImage const& below, std::size_t cut, unsigned long long layer_id,
    PixelBuffer const& pixels, Rect bounds, QImage::Format format, QImage& out)
{
    render_detail::LayerBoundsOverride record;
    record.layer_id = layer_id;
    record.bounds = bounds;
    record.pixels = &pixels;
    draw_from_cut(document, below, cut, record, {render_detail::style_mask_substitute(layer_id, pixels)}, format, out);
}

} // namespace

bool LayerSubstitutionRender::cut_fits(Document const& document) const
{
    std::vector<Layer> const& layers = document.layers();
    return is_cut() && index_ < layers.size() && layers[index_].id() == layer_id_
        && below_.width() == document.width() && below_.height() == document.height();
}

QImage LayerSubstitutionRender::render(
    Document const& document, unsigned long long layer_id, PixelBuffer const& pixels, Rect bounds) const
{
    if (layer_id != layer_id_ || !cut_fits(document)) {
        return qimage_from_document_rect_with_layer_pixels(
            document, QRect(0, 0, document.width(), document.height()), alpha_, layer_id, pixels, bounds)
            .convertToFormat(QImage::Format_RGBA8888);
    }
    QImage out;
    draw_substituted(document, below_, index_, layer_id_, pixels, bounds, QImage::Format_RGBA8888, out);
    return out;
}

void LayerSubstitutionRender::render_rgb888_into(
    Document const& document, PixelBuffer const& pixels, Rect bounds, QImage& target) const
{
    if (!cut_fits(document)) {
        target = qimage_from_document_rect_with_layer_pixels(
            document, QRect(0, 0, document.width(), document.height()), false, layer_id_, pixels, bounds);
        return;
    }
    draw_substituted(document, below_, index_, layer_id_, pixels, bounds, QImage::Format_RGB888, target);
}

void LayerSubstitutionRender::render_rgba8888_into(
    Document const& document, PixelBuffer const& pixels, Rect bounds, QImage& target) const
{
    if (!cut_fits(document)) {
        target = render(document, layer_id_, pixels, bounds);
        return;
    }
    draw_substituted(document, below_, index_, layer_id_, pixels, bounds, QImage::Format_RGBA8888, target);
}

QImage LayerSubstitutionRender::render_with_layer_hidden(Document const& document) const
{
    Layer const* layer = document.find_layer(layer_id_);
    if (layer == nullptr || !cut_fits(document)) {
        return qimage_from_document_rect_with_hidden_layers(
            document, QRect(0, 0, document.width(), document.height()), alpha_, {layer_id_});
    }
    if (index_ + 1 == document.layers().size()) {
        return below_; // nothing above the hidden layer: the kept render is the whole one
    }
    render_detail::LayerBoundsOverride record;
    record.layer_id = layer_id_;
    record.bounds = layer->kind() == LayerKind::adjustment ? layer->bounds() : layer_pixel_bounds(*layer);
    record.visible = false;
    QImage out;
    draw_from_cut(document, below_, index_, record, {}, QImage::Format_RGB888, out);
    return out;
}

} // namespace velmor::ui
