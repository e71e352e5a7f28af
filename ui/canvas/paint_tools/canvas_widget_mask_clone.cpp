#include "ui/canvas/canvas_widget.h"

#include "core/model/layer.h"
#include "core/paint/smudge_brush.h"
#include "core/pixels/blend_mode.h"
#include "ui/canvas/core/canvas_pixel_helpers.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/canvas/paint_tools/brush_footprint.h"
#include "ui/canvas/paint_tools/paint_tool_helpers.h"
#include "ui/shell/helpers/region_lookup.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

QPoint floored(QPointF p)
{
    return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

} // namespace

QRect CanvasWidget::draw_mask_brush_segment(QPointF from, QPointF to, bool erase)
{
    if (document_ == nullptr) {
        return {};
    }
    EffectiveBrushInput const input = effective_brush_input();
    std::uint8_t const value = erase ? 0 : mask_value_from_color(primary_color_);
    float const o = input.opacity / 100.0f;
    float const cap = std::clamp(o, 1.0f / 255.0f, 1.0f);
    bool const clips = selection_clips_grayscale_edits();
    QRect const whole(0, 0, document_->width(), document_->height());
    QRect changed;
    auto paint = [&](PixelBuffer& pixels, Rect bounds, int x, int y, float k) {
        if (k <= 0.0f) {
            return;
        }
        float const applied = capped_stroke_coverage(stroke_.capped_coverage, x, y, k, cap);
        if (applied <= 0.0f) {
            return;
        }
        std::uint8_t* byte = pixels.pixel(x - bounds.x, y - bounds.y);
        *byte = blend_mask_value(*byte, value, o * applied);
        include_changed_pixel(changed, x, y);
    };
    if (input.size >= 2) {
        int const r = input.size / 2;
        QRect const wanted = QRect(QPoint(static_cast<int>(std::floor(std::min(from.x(), to.x()) - r)),
                                       static_cast<int>(std::floor(std::min(from.y(), to.y()) - r))),
            QPoint(static_cast<int>(std::ceil(std::max(from.x(), to.x()) + r)),
                static_cast<int>(std::ceil(std::max(from.y(), to.y()) + r))))
                                 .intersected(whole);
        if (wanted.isEmpty()) {
            return {};
        }
        std::optional<GrayscaleEditTarget> const target = active_grayscale_edit_target(wanted);
        if (!target || target->pixels == nullptr) {
            return {};
        }
        QRect const area = wanted.intersected(to_qrect(target->bounds));
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (!selection_allows(QPoint(x, y))) {
                    continue;
                }
                QPointF const c = closest_segment_point(from, to, x, y);
                float k = brush_footprint_coverage(r, input.softness, input.roundness, x - c.x(), y - c.y(), input.angle);
                if (clips) {
                    k *= selection_alpha_at(QPoint(x, y)) / 255.0f; // a feathered edge fades
                }
                paint(*target->pixels, target->bounds, x, y, k);
            }
            tick_processing_operation();
        }
        return changed;
    }
    QPoint const a = floored(from);
    QPoint const b = floored(to);
    QRect const wanted = normalized_rect(a, b).intersected(whole);
    if (wanted.isEmpty()) {
        return {};
    }
    std::optional<GrayscaleEditTarget> const target = active_grayscale_edit_target(wanted);
    if (!target || target->pixels == nullptr) {
        return {};
    }
    QRect const area = to_qrect(target->bounds).intersected(whole);
    visit_bresenham_line(a, b, [&](int x, int y) {
        if (!area.contains(x, y) || !selection_allows(QPoint(x, y))) {
            return;
        }
        float const k = clips ? selection_alpha_at(QPoint(x, y)) / 255.0f : 1.0f;
        paint(*target->pixels, target->bounds, x, y, k);
    });
    return changed;
}

QRect CanvasWidget::smudge_brush_segment(QPoint from, QPoint to)
{
    Layer* layer = active_layer();
    if (document_ == nullptr || layer == nullptr) {
        return {};
    }
    EditOptions options = current_brush_edit_options(effective_brush_input());
    options.palette_snap = nullptr;
    Rect const changed
        = velmor::smudge_brush_segment(*document_, layer->id(), from.x(), from.y(), to.x(), to.y(), options, clone_.smudge);
    return changed.empty() ? QRect() : to_qrect(changed);
}

void CanvasWidget::set_clone_source(QPoint point)
{
    if (!document_contains(point)) {
        return;
    }
    clone_source_ = point;
    clone_offset_valid_ = false;
    update();
    show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Clone source set at %1, %2").arg(point.x()).arg(point.y()));
}

QRect CanvasWidget::clone_brush_segment(QPoint from, QPoint to)
{
    Layer* layer = active_layer();
    if (document_ == nullptr || layer == nullptr || layer->kind() != LayerKind::pixel || clone_.clone_source_image.isNull()) {
        return {};
    }
    PixelFormat const format = layer->pixels().format();
    if (format.bit_depth != BitDepth::bits_8 || format.channels < 3) {
        return {};
    }
    PaletteSnapContext const* palette = palette_snap_for_edits();
    EffectiveBrushInput const input = effective_brush_input();
    float const o = input.opacity / 100.0f;
    float const cap = std::clamp(o, 1.0f / 255.0f, 1.0f);
    bool const locks = active_layer_locks_transparent_pixels();
    bool const preserve = format.channels >= 4 && locks;
    bool const selected = !selection_region_.isEmpty();
    QImage const& source = clone_.clone_source_image;
    QPoint const offset = clone_.clone_offset;
    QRect const whole(0, 0, document_->width(), document_->height());
    QRect changed;

    auto write = [&](int x, int y, float k) {
        if (!selection_allows(QPoint(x, y))) {
            return;
        }
        if (selected) {
            int const alpha = selection_alpha_at(QPoint(x, y)); // a feathered edge fades
            if (alpha <= 0) {
                return;
            }
            k *= alpha / 255.0f;
        }
        if (palette != nullptr) {
            if (k < palette->coverage_threshold) {
                return;
            }
            k = 1.0f;
        }
        QPoint const s(x + offset.x(), y + offset.y());
        if (s.x() < 0 || s.y() < 0 || s.x() >= source.width() || s.y() >= source.height()) {
            return;
        }
        Rect const bounds = layer->bounds();
        std::uint8_t* pixel = layer->pixels().pixel(x - bounds.x, y - bounds.y);
        if (preserve && pixel[3] == 0) {
            return;
        }
        float const applied = capped_stroke_coverage(stroke_.capped_coverage, x, y, std::clamp(k, 0.0f, 1.0f), cap);
        if (applied <= 0.0f) {
            return;
        }
        std::uint8_t const* src = source.constScanLine(s.y()) + 4 * s.x();
        if (format.channels == 3 || preserve) {
            float const v = o * applied * src[3] / 255.0f;
            if (v <= 0.0f) {
                return;
            }
            for (int c = 0; c < 3; ++c) {
                pixel[c] = clamp_byte(src[c] * v + pixel[c] * (1.0f - v));
            }
        } else {
            blend_clone_pixel(pixel, src, o * applied);
        }
        if (palette != nullptr) {
            snap_pixel_to_palette(pixel, format.channels, *palette);
        }
        include_changed_pixel(changed, x, y);
    };

    if (input.size >= 2) {
        int const r = input.size / 2;
        QRect area = normalized_rect(from, to).adjusted(-r, -r, r, r).intersected(whole);
        if (area.isEmpty()) {
            return {};
        }
        if (!locks) {
            expand_layer_to_include_rect(*layer, to_core_rect(area));
        }
        area = area.intersected(to_qrect(layer->bounds()));
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                QPointF const c = closest_segment_point(QPointF(from), QPointF(to), x, y);
                float const k = brush_footprint_coverage(r, input.softness, input.roundness, x - c.x(), y - c.y(), input.angle);
                if (k > 0.0f) {
                    write(x, y, k);
                }
            }
            tick_processing_operation();
        }
        return changed;
    }
    QRect const area = normalized_rect(from, to).intersected(whole);
    if (area.isEmpty()) {
        return {};
    }
    if (!locks) {
        expand_layer_to_include_rect(*layer, to_core_rect(area));
    }
    QRect const inside = to_qrect(layer->bounds()).intersected(whole);
    visit_bresenham_line(from, to, [&](int x, int y) {
        if (inside.contains(x, y)) {
            write(x, y, 1.0f);
        }
    });
    return changed;
}

} // namespace velmor::ui
