#include "ui/canvas/selection/ants_overlay.h"

#include "ui/canvas/selection/marching_ants.h"

#include <QPaintEngine>

#include <cmath>
#include <cstring>

namespace velmor::ui {

namespace {

bool whole_pixel_translation(QTransform const& transform, QPoint& offset)
{
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::round(transform.dx())
        || transform.dy() != std::round(transform.dy()) || std::abs(transform.dx()) > 1e6
        || std::abs(transform.dy()) > 1e6) {
        return false;
    }
    offset = QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    return true;
}

// The image the painter draws on, when it draws aliased, opaque, source-over
// and at a whole-pixel translation: the only case in which compositing the
// overlay gives the stroked pixels exactly.
QImage const* overlay_target(QPainter& painter, QPoint& device_offset)
{
    QPaintEngine* const engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster) {
        return nullptr;
    }
    QPaintDevice* const device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return nullptr;
    }
    if (painter.testRenderHint(QPainter::Antialiasing) || painter.opacity() != 1.0
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        return nullptr;
    }
    if (!whole_pixel_translation(painter.deviceTransform(), device_offset)) {
        return nullptr;
    }
    return static_cast<QImage const*>(device);
}

QRect device_bounds(QPainterPath const& long_path, QPainterPath const& short_path, QPoint device_offset)
{
    QRectF bounds;
    if (!long_path.isEmpty()) {
        bounds |= long_path.controlPointRect();
    }
    if (!short_path.isEmpty()) {
        bounds |= short_path.controlPointRect();
    }
    if (bounds.isNull() || !(std::abs(bounds.left()) < 1e7 && std::abs(bounds.right()) < 1e7
            && std::abs(bounds.top()) < 1e7 && std::abs(bounds.bottom()) < 1e7)) {
        return QRect(-1'000'000'000, -1'000'000'000, 2'000'000'000, 2'000'000'000);
    }
    return bounds.toAlignedRect().translated(device_offset);
}

void clear(QImage& image, QRect area)
{
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        std::memset(image.scanLine(y) + static_cast<std::size_t>(area.left()) * 4, 0, static_cast<std::size_t>(area.width()) * 4);
    }
}

} // namespace

void draw_marching_ants_paths_cached(QPainter& painter, AntsOverlay& overlay, QPainterPath const& long_path,
    QPainterPath const& short_path, int phase, std::uint64_t generation, QPoint shift)
{
    QPoint device_offset;
    QImage const* const target = overlay_target(painter, device_offset);
    if (target == nullptr || target->isNull()) {
        draw_marching_ants_paths(painter, long_path, short_path, phase);
        return;
    }
    // The overlay is composited with no world transform, so the painter's
    // remaining (redirection) translation must be whole pixels as well.
    painter.save();
    painter.resetTransform();
    QPoint base;
    if (!whole_pixel_translation(painter.deviceTransform(), base)) {
        painter.restore();
        draw_marching_ants_paths(painter, long_path, short_path, phase);
        return;
    }
    QRect const bounds = device_bounds(long_path, short_path, device_offset);
    // An aliased stroke of whole-pixel points sets pixels at most one pixel
    // before its smallest coordinates and up to its largest, so a stroke
    // whose points lie one pixel inside the device is never cut by its edges,
    // and moving its points by whole pixels moves its pixels.
    QRect const inside = target->rect().adjusted(1, 1, -1, -1);
    bool const same = overlay.valid && overlay.generation == generation && overlay.phase == phase
        && overlay.image.size() == target->size() && overlay.device_offset == device_offset;
    QPoint const moved = shift - overlay.shift;
    bool const reusable = same && (moved.isNull() || (inside.contains(bounds) && inside.contains(overlay.paths_bounds)));
    if (!reusable && !(overlay.direct_valid && overlay.direct_generation == generation && overlay.direct_phase == phase)) {
        painter.restore();
        draw_marching_ants_paths(painter, long_path, short_path, phase);
        overlay.direct_valid = true;
        overlay.direct_generation = generation;
        overlay.direct_phase = phase;
        return;
    }
    if (!reusable) {
        if (overlay.image.size() != target->size()) {
            overlay.image = QImage(target->size(), QImage::Format_ARGB32_Premultiplied);
            overlay.image.fill(Qt::transparent);
        } else {
            clear(overlay.image, overlay.drawn);
        }
        {
            QPainter ants(&overlay.image);
            ants.setRenderHints(painter.renderHints());
            ants.setTransform(QTransform::fromTranslate(device_offset.x(), device_offset.y()));
            draw_marching_ants_paths(ants, long_path, short_path, phase);
        }
        overlay.valid = true;
        overlay.generation = generation;
        overlay.shift = shift;
        overlay.phase = phase;
        overlay.device_offset = device_offset;
        overlay.paths_bounds = bounds;
        overlay.drawn = bounds.adjusted(-2, -2, 2, 2) & overlay.image.rect();
    }
    QPoint const by = reusable ? moved : QPoint(0, 0);
    overlay.moved_composites += by.isNull() ? 0 : 1;
    if (!overlay.drawn.isEmpty()) {
        painter.drawImage(overlay.drawn.topLeft() + by - base, overlay.image, overlay.drawn);
    }
    painter.restore();
}

} // namespace velmor::ui
