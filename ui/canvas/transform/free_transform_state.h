#pragma once

#include "core/transform/document_transforms.h"
#include "render/screen/layer_substitution_render.h"
#include "ui/canvas/render/display_mips.h"
#include "ui/canvas/transform/smart_filter_mask_preview.h"
#include "ui/canvas/transform/transform_resampling.h"

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <optional>

namespace velmor::ui {

// A background render (straight RGBA) with no transparent pixel as an opaque
// RGB32 image, which the painter draws and keeps at the present view fastest;
// one with transparent pixels as it is, to be drawn over the checkerboard.
QImage opaque_background_as_rgb32(QImage image);

// Draws a render of the whole document (straight RGBA, or its painter copy
// `display` when there is one) onto `target` as the document itself is
// drawn: zoomed out, its halved copy from `mips`.
void draw_whole_document_preview(
    QPainter& painter, QRectF const& target, QImage const& image, QImage const& display, KeyedDisplayMips& mips, double zoom);

// The part of a transform box under the pointer.
enum class TransformHandle : std::int32_t {
    None = 0,
    Move = 1,
    TopLeft = 2,
    Top = 3,
    TopRight = 4,
    Right = 5,
    BottomRight = 6,
    Bottom = 7,
    BottomLeft = 8,
    Left = 9,
    Rotate = 10,
};

// An open free transform: the box the user shapes over the layer's opaque
// pixels, and the images its preview draws from.
struct FreeTransformState {
    bool active = false;
    bool handle_drag = false;
    std::optional<std::uint64_t> layer_id;
    QRectF source_rect;
    QRectF box;
    QRectF drag_start_box;
    QPointF drag_start_point;
    TransformHandle drag_handle = TransformHandle::None;
    double angle = 0.0;
    double drag_start_angle = 0.0;
    double flip_x = 1.0;
    double flip_y = 1.0;
    double drag_start_flip_x = 1.0;
    double drag_start_flip_y = 1.0;
    QRect opaque_rect;
    // Where the source image's top-left pixel lies on the canvas.
    QPointF source_origin;
    QImage source_image;
    // The linked mask over the source image's area, resampled with it: null
    // when the layer's mask stays where it is.
    QImage mask_source;
    QImage background_image;
    // A smart object whose filters a mask limits: what the composited
    // preview moves and mixes instead of the source image.
    std::optional<SmartFilterMaskPreviewSources> mask_preview;
    QImage composited_preview;
    bool needs_composited_preview = false;
    // The layers under the transformed one, drawn once a session for the
    // composited preview: they do not change while the user drags.
    std::shared_ptr<LayerSubstitutionRender const> composite_base;
    // The images the frame draws, in the painter's own format: the same
    // pixels, without a conversion of millions of them every frame. The
    // background's and source's are made at the first frame that needs them
    // (keyed by the image they copy), the composited preview's with it.
    QImage composited_display;
    // Zoomed out, the composited preview's halved copies.
    mutable KeyedDisplayMips composited_mips;
    // What a drag step writes into again instead of fresh memory each time:
    // the resampled layer (as the layer pixels the render reads) and the
    // render.
    PixelBuffer composite_layer_pixels;
    QImage composite_render;
    mutable QImage background_display;
    // Zoomed out, the background's halved copies, made once per session
    // like the document's own.
    mutable KeyedDisplayMips background_mips;
    mutable qint64 background_display_key = 0;
    mutable QImage source_display;
    mutable qint64 source_display_key = 0;
    // The background as the frame draws it at the present view (clear where
    // it does not reach), kept while the view and the background stay: a
    // drag step draws it one to one instead of scaling the whole document's
    // pixels down again. Off in tests that compare it with the scaled draw.
    mutable QImage background_view;
    mutable qint64 background_view_key = 0;
    mutable QRectF background_view_target;
    bool background_view_enabled = true;
};

// The numeric state the options bar shows and edits.
struct TransformControlsState {
    bool free_transform_active = false;
    CanvasAnchor reference = CanvasAnchor::center;
    double reference_x = 0.0;
    double reference_y = 0.0;
    double scale_x = 100.0;
    double scale_y = 100.0;
    double angle = 0.0;
    TransformInterpolation interpolation = TransformInterpolation::Bicubic;
};

} // namespace velmor::ui
