// Steps 01 to 11: the document and the painted base of the desk scene.
#include "ui/main_window/stress/stress_test_runner.h"

#include "core/model/document.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/libraries/brushes/brush_presets.h"
#include "ui/libraries/brushes/brush_tip_library.h"
#include "ui/main_window/stress/stress_effects.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QMainWindow>

#include <algorithm>

namespace velmor::ui {

namespace {

// Looks a tip up by name, ignoring case, and takes the first match. A null library or an unknown
// name gives the built-in round tip, so the scene is still painted on a setup without the named
// brushes.
QString stress_brush_tip(BrushTipLibrary* library, QString const& name)
{
    if (library != nullptr) {
        for (BrushTipEntry const& entry : library->entries()) {
            if (entry.name.compare(name, Qt::CaseInsensitive) == 0) {
                return entry.id;
            }
        }
    }
    return builtin_round_brush_tip_id();
}

} // namespace

// May return null when the service is not set; stress_brush_tip accepts that.
BrushTipLibrary* StressTestRunner::brush_library() const
{
    return services_.brush_tip_library ? services_.brush_tip_library() : nullptr;
}

// The canvas values are set after the tool and tip, so they override anything that choosing those
// may have changed. The seed makes brush dynamics repeatable from run to run. Size is passed on
// unchecked, so callers clamp it first.
void StressTestRunner::set_up_brush(
    QString const& tip, int size, int opacity, int softness, std::uint32_t seed, QColor const& color)
{
    if (services_.activate_tool) {
        services_.activate_tool(CanvasTool::Brush);
    }
    if (services_.set_active_brush_tip) {
        services_.set_active_brush_tip(tip);
    }
    if (CanvasWidget* c = canvas()) {
        c->set_brush_size(size);
        c->set_brush_opacity(opacity);
        c->set_brush_softness(softness);
        c->set_brush_dynamics_test_seed(seed);
        c->set_primary_color(color);
    }
}

// Spells out the bevel settings so that the scene does not depend on the effect's defaults; depth
// and size are the two that vary. The style is returned by value, which lets callers add further
// effects, as steps 05 and 17 do.
LayerStyle StressTestRunner::scene_bevel_style(double depth, int size) const
{
    BevelEffect bevel;
    bevel.bevel_style = BevelStyle::inner_bevel;
    bevel.technique = BevelTechnique::smooth;
    bevel.direction_up = true;
    bevel.soften = 0.0f;
    bevel.angle = 120.0f;
    bevel.altitude = 30.0f;
    // Keeps the light at the 120 and 30 degrees given above instead of following a document-wide
    // setting.
    bevel.use_global_light = false;
    bevel.highlight_blend_mode = BlendMode::screen;
    bevel.highlight_color = RgbColor{255, 255, 255};
    bevel.highlight_opacity = 0.75f;
    bevel.shadow_blend_mode = BlendMode::multiply;
    bevel.shadow_color = RgbColor{0, 0, 0};
    bevel.shadow_opacity = 0.75f;
    bevel.gloss_contour = StyleContour{};
    bevel.gloss_contour.name = "Linear";
    bevel.gloss_anti_aliased = false;
    bevel.use_contour = false;
    bevel.contour = StyleContour{};
    bevel.contour.name = "Linear";
    bevel.contour_range = 0.5f;
    bevel.contour_anti_aliased = false;
    bevel.use_texture = false;
    bevel.depth = static_cast<float>(depth);
    bevel.size = static_cast<float>(size);
    LayerStyle style;
    style.show_effects = true;
    style.bevels.push_back(bevel);
    return style;
}

// Has to run first, because the painting and text phases add their layers to the document made
// here. The view is fitted after the reset so that it matches the new canvas size.
void StressTestRunner::phase_setup()
{
    run_step("01_create_document", [&] {
        if (services_.reset_document) {
            services_.reset_document(canvas_size_, canvas_size_, QColor(58, 56, 60),
                QCoreApplication::translate("velmor::ui::StressTestRunner", "Stress test"), 300.0);
        }
        if (CanvasWidget* c = canvas()) {
            c->fit_to_view();
        }
        QCoreApplication::processEvents();
        settle();
    });
}

// Paints the scene's base and records what later phases rely on: layer ids for the move and
// transform steps, and the screen's game viewport for the text and history phases. The filters,
// opacity and blend calls act on the active layer, so their place after add_named_layer matters.
void StressTestRunner::phase_paint_hardware()
{
    int const S = canvas_size_;
    // QRect::bottomRight is the last pixel inside the rectangle, so the drag ends on the shape's
    // own edge and not one pixel beyond it.
    auto rect_shape = [&](QRect const& r, QColor const& color, int radius) {
        draw_filled_shape(CanvasTool::Rectangle, r.topLeft(), r.bottomRight(), color, radius);
    };
    // The four values are converted separately, so the right edge comes from s(fx) + s(fw) and can
    // differ by a pixel from s(fx + fw).
    auto box = [&](double fx, double fy, double fw, double fh) { return QRect(s(fx), s(fy), s(fw), s(fh)); };

    run_step("02_wall_gradient", [&] {
        // Reuses the layer the new document came with. The empty check is needed because front()
        // on an empty container is undefined.
        if (Document* d = document(); d != nullptr && !d->layers().empty()) {
            d->set_active_layer(d->layers().front().id());
        }
        rename_active_layer(QStringLiteral("Wall"));
        configure_gradient_tool(
            {stress_gradient_stop(0.0f, 44, 46, 62), stress_gradient_stop(0.55f, 92, 74, 78), stress_gradient_stop(1.0f, 158, 116, 84)}, 100,
            false);
        // A drag straight down the middle, which puts the dark blue stop at the top and the warm
        // one at the bottom. Larger canvases get more moves between the same two ends.
        drag_path({p(0.5, 0.0), p(0.5, 1.0)}, S < 1024 ? 6 : S < 2048 ? 12 : S < 4096 ? 16 : 24);
        settle();
    });

    run_step("03_wall_texture", [&] {
        wall_texture_layer_id_ = add_named_layer(QStringLiteral("Wall texture"));
        if (CanvasWidget* c = canvas()) {
            // Resets the fill settings so that the grey base does not depend on what the tool was
            // left at.
            c->set_fill_opacity(100);
            c->set_fill_softness(0);
        }
        if (services_.fill_active_layer_with_color) {
            services_.fill_active_layer_with_color(QColor(128, 128, 128),
                QCoreApplication::translate("velmor::ui::StressTestRunner", "Texture base"));
        }
        // A sixteenth of the canvas between 12 and 512: 1024 gives 64 and 8192 reaches the upper
        // limit. Since 192 / 16 is 12, the small case is a lower bound and causes no jump.
        std::int64_t const scale = S < 192 ? 12 : std::min(S / 16, 512);
        // The fixed seed gives the same clouds on each run. The numbers are written as
        // std::int64_t so that the parameters carry that type and not plain int.
        apply_filter_to_active_layer(QStringLiteral("velmor.filters.clouds"),
            {{"scale", scale}, {"detail", std::int64_t{5}}, {"contrast", std::int64_t{45}}, {"seed", std::int64_t{7}}},
            QStringLiteral("Clouds"));
        select_blend_mode(static_cast<int>(BlendMode::multiply));
        set_layer_opacity(24);
        settle();
    });

    run_step("04_desk_surface", [&] {
        desk_layer_id_ = add_named_layer(QStringLiteral("Desk"));
        rect_shape(box(0.0, 0.7, 1.0, 0.3), QColor(112, 78, 50), 0);
        if (services_.activate_tool) {
            // The selection confines the gradient to the desk area. Without it, the gradient would
            // spread over the rest of the layer.
            services_.activate_tool(CanvasTool::Marquee);
        }
        drag_path({p(0.0, 0.7), p(1.0, 1.0)}, 4);
        configure_gradient_tool({stress_gradient_stop(0.0f, 134, 96, 62), stress_gradient_stop(1.0f, 74, 50, 34)}, 60, false);
        drag_path({p(0.5, 0.7), p(0.5, 1.0)}, S < 1024 ? 4 : S < 2048 ? 6 : S < 4096 ? 8 : 12);
        if (CanvasWidget* c = canvas()) {
            // The selection has to go before the next steps, or their painting would stay confined
            // to the desk.
            c->clear_selection();
        }
        apply_filter_to_active_layer(
            QStringLiteral("velmor.filters.film_grain"), {{"amount", std::int64_t{18}}}, QStringLiteral("Desk grain"));
        settle();
    });

    run_step("05_monitor_body", [&] {
        monitor_layer_id_ = add_named_layer(QStringLiteral("Monitor"));
        // The case ends at 0.15 + 0.44 = 0.59, where the neck begins. The neck reaches 0.62 and so
        // overlaps the foot, which starts at 0.615; rounding cannot open a gap there.
        rect_shape(box(0.16, 0.15, 0.44, 0.44), QColor(196, 190, 176), s(0.012));
        rect_shape(box(0.30, 0.59, 0.16, 0.03), QColor(176, 170, 156), 0);
        rect_shape(box(0.26, 0.615, 0.24, 0.015), QColor(150, 144, 132), 0);
        // Trimmed after the last shape and before the style, so the bounds follow the painted
        // pixels.
        trim_layer_to_content(monitor_layer_id_);
        LayerStyle style = scene_bevel_style(1.4, s(0.004, 2));
        style.drop_shadows.push_back(stress_drop_shadow(0.55f, s(0.006, 2), s(0.01, 3)));
        apply_layer_style(monitor_layer_id_, style, QStringLiteral("Monitor style"));
        settle();
    });

    run_step("06_monitor_screen", [&] {
        screen_layer_id_ = add_named_layer(QStringLiteral("Screen"));
        // Kept inside the case: it spans 0.2 to 0.56 across and 0.185 to 0.53 down, against 0.16
        // to 0.6 and 0.15 to 0.59.
        screen_rect_ = box(0.2, 0.185, 0.36, 0.345);
        int const x1 = screen_rect_.left();
        int const y1 = screen_rect_.top();
        // right() and bottom() are inclusive in Qt, which is why the height below is y2 - y1 + 1.
        int const x2 = screen_rect_.right();
        int const y2 = screen_rect_.bottom();
        int const m = s(0.018);
        draw_filled_shape(CanvasTool::Rectangle, {x1, y1}, {x2, y2}, QColor(134, 122, 222), s(0.008));
        // Inset by m on each side, so the lighter rectangle underneath remains visible as a
        // border.
        draw_filled_shape(CanvasTool::Rectangle, {x1 + m, y1 + m}, {x2 - m, y2 - m}, QColor(56, 44, 172), 0);
        trim_layer_to_content(screen_layer_id_);
        InnerShadowEffect inner;
        inner.blend_mode = BlendMode::multiply;
        inner.color = RgbColor{0, 0, 0};
        inner.opacity = 0.6f;
        inner.angle = 120.0f;
        inner.distance = static_cast<float>(s(0.004, 2));
        inner.choke = 0.0f;
        inner.size = static_cast<float>(s(0.01, 3));
        inner.use_global_light = false;
        LayerStyle style;
        style.inner_shadows.push_back(inner);
        apply_layer_style(screen_layer_id_, style, QStringLiteral("Screen style"));
        int const h = (y2 - y1 + 1) / 2;
        // The lower half of the screen, kept 2 * m from its sides and bottom. With y1 = 100, y2 =
        // 299 and m = 10, h is 100 and the viewport runs from 200 to 279, leaving 20 pixels below.
        // Steps 14, 15 and 36 place their content from this rectangle.
        game_viewport_ = QRect(QPoint(x1 + 2 * m, y1 + h), QPoint(x2 - 2 * m, y1 + 2 * h - 2 * m - 1));
        settle();
    });

    run_step("07_c64_body", [&] {
        std::uint64_t const body = add_named_layer(QStringLiteral("VELMOR 64"));
        rect_shape(box(0.19, 0.755, 0.38, 0.115), QColor(198, 189, 168), s(0.01));
        // Shares the body's top edge and width but is much lower, so it shows as a darker strip
        // along the top.
        rect_shape(box(0.19, 0.755, 0.38, 0.022), QColor(178, 169, 148), s(0.006));
        trim_layer_to_content(body);
        settle();
    });

    run_step("08_c64_keys", [&] {
        keys_layer_id_ = add_named_layer(QStringLiteral("Keys"));
        int const x0 = s(0.205);
        int const y0 = s(0.785);
        int const w = s(0.35);
        int const h = s(0.075);
        // Integer pitches for a grid of 12 by 5 keys. With w = 350 and h = 75 they are 29 and 15;
        // the twelve columns then cover 348 pixels and the last two stay empty.
        int const px = w / 12;
        int const py = h / 5;
        // At least one pixel, so that keys stay apart on a small canvas. A width of 350 gives 4.
        int const g = std::max(1, w / 72);
        std::vector<StressRectFill> fills;
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 12; ++c) {
                QPoint const top_left(x0 + c * px, y0 + r * py);
                // A QRect built from two points includes both, hence the extra 1. With a pitch of
                // 29 by 15 and a gap of 4, the key is 25 by 11.
                QPoint const bottom_right(x0 + c * px + px - g - 1, y0 + r * py + py - g - 1);
                fills.push_back({QRect(top_left, bottom_right), QColor(58, 50, 44)});
                // The cap is inset more at the bottom than elsewhere, leaving a dark front edge.
                // With g = 4 and h = 75 the insets are 2 at the sides, 1 at the top and 5 at the
                // bottom, so a 25 by 11 key gets a 21 by 5 cap.
                QRect const cap(QPoint(top_left.x() + g / 2, top_left.y() + g / 3),
                    QPoint(bottom_right.x() - g / 2, bottom_right.y() - h / 15));
                // Follows its key in the list because it has to be painted over it.
                fills.push_back({cap, QColor(82, 72, 62)});
            }
        }
        // The grid goes in as one call with 120 rectangles, two for each of the 60 keys.
        fill_rects(keys_layer_id_, fills, QStringLiteral("Key grid"));
        trim_layer_to_content(keys_layer_id_);
        apply_layer_style(keys_layer_id_, scene_bevel_style(1.0, s(0.0015)), QStringLiteral("Key bevel"));
        settle();
    });

    run_step("09_c64_badge", [&] {
        std::uint64_t const badge = add_named_layer(QStringLiteral("Badge"));
        int const x = s(0.205);
        int const y = s(0.762);
        int const w = s(0.052);
        // The division truncates, so the minimum of 1 keeps the stripes visible on small canvases.
        // If s(0.012) gives 12, t is 2 and the five stripes stack to 10 pixels without gaps.
        int const t = std::max(1, s(0.012) / 5);
        QColor const colors[5] = {QColor(208, 60, 50), QColor(224, 146, 54), QColor(226, 210, 84),
            QColor(96, 168, 90), QColor(70, 110, 180)};
        std::vector<StressRectFill> stripes;
        for (int i = 0; i < 5; ++i) {
            stripes.push_back({QRect(x, y + i * t, w, t), colors[i]});
        }
        fill_rects(badge, stripes, QStringLiteral("Badge"));
        trim_layer_to_content(badge);
        std::uint64_t const label
            = place_text(p(0.265, 0.76), QStringLiteral("VELMOR 64"), s(0.01), QColor(58, 52, 46));
        // A zero id means there is no label layer to style.
        if (label != 0) {
            LayerStyle style;
            style.strokes.push_back(stress_stroke(RgbColor{220, 214, 198}, 1));
            apply_layer_style(label, style, QStringLiteral("Badge label style"));
        }
        settle();
    });

    run_step("10_mug_steam", [&] {
        mug_layer_id_ = add_named_layer(QStringLiteral("Mug"));
        rect_shape(box(0.655, 0.665, 0.055, 0.055), QColor(206, 74, 62), s(0.008));
        // The handle starts at 0.703, inside the mug body that ends at 0.71, so the two join.
        QRect const handle = box(0.703, 0.676, 0.02, 0.03);
        draw_filled_shape(CanvasTool::Ellipse, handle.topLeft(), handle.bottomRight(), QColor(206, 74, 62), 0);
        QRect const coffee = box(0.66, 0.667, 0.045, 0.012);
        draw_filled_shape(CanvasTool::Ellipse, coffee.topLeft(), coffee.bottomRight(), QColor(64, 40, 34), 0);
        // From here on Steam is the layer being worked on. The mug is finished but is trimmed
        // later through its stored id.
        steam_layer_id_ = add_named_layer(QStringLiteral("Steam"));
        // Uses the round tip if there is no brush called Smoke. The size is held between 4 and
        // 1024.
        set_up_brush(stress_brush_tip(brush_library(), QStringLiteral("Smoke")),
            std::min(std::max(s(0.012), 4), 1024), 55, 60, 0x5EED000Bu, QColor(236, 236, 232));
        int const steps = S < 1024 ? 4 : S < 2048 ? 5 : S < 4096 ? 6 : 10;
        // Both strokes run upwards from just above the mug, and the twirl afterwards bends them
        // together.
        drag_path({p(0.678, 0.655), p(0.670, 0.615), p(0.684, 0.575), p(0.674, 0.540)}, steps);
        drag_path({p(0.690, 0.650), p(0.697, 0.605), p(0.688, 0.565)}, steps);
        apply_filter_to_active_layer(
            QStringLiteral("velmor.filters.twirl"), {{"angle", std::int64_t{35}}}, QStringLiteral("Steam twirl"));
        set_layer_opacity(70);
        trim_layer_to_content(mug_layer_id_);
        trim_layer_to_content(steam_layer_id_);
        settle();
    });

    run_step("11_desk_props", [&] {
        modem_layer_id_ = add_named_layer(QStringLiteral("Modem"));
        rect_shape(box(0.63, 0.617, 0.14, 0.028), QColor(88, 84, 80), s(0.005));
        std::vector<StressRectFill> lights;
        // Four lights 0.016 apart, from 0.643 to 0.691, within the modem's width. The first three
        // are green and the last, k = 3, is red.
        for (int k = 0; k < 4; ++k) {
            QPoint const corner = p(0.643 + 0.016 * k, 0.625);
            int const side = s(0.007);
            lights.push_back({QRect(corner.x(), corner.y(), side, side),
                k < 3 ? QColor(96, 214, 118) : QColor(224, 82, 68)});
        }
        fill_rects(modem_layer_id_, lights, QStringLiteral("Modem LEDs"));
        floppies_layer_id_ = add_named_layer(QStringLiteral("Floppies"));
        rect_shape(box(0.795, 0.74, 0.115, 0.095), QColor(52, 56, 84), s(0.004));
        rect_shape(box(0.812, 0.748, 0.08, 0.04), QColor(226, 222, 208), 0);
        rect_shape(box(0.785, 0.845, 0.115, 0.02), QColor(84, 52, 60), s(0.004));
        std::uint64_t const first_label
            = place_text(p(0.818, 0.752), QStringLiteral("DEMO\nSTRESS 64"), s(0.008), QColor(60, 54, 48));
        std::uint64_t const second_label
            = place_text(p(0.792, 0.847), QStringLiteral("BACKUP DISK 02"), s(0.0065), QColor(226, 218, 202));
        // Merging needs the disks and both labels. If one is absent the layers stay separate, and
        // steps 32 and 34 then move the disks without their text.
        if (floppies_layer_id_ != 0 && first_label != 0 && second_label != 0) {
            select_layer_rows({floppies_layer_id_, first_label, second_label});
            if (services_.merge_down) {
                services_.merge_down();
            }
            if (auto* list = window_.findChild<QListWidget*>(QStringLiteral("layerList"))) {
                // Drops the multi-row selection so that it does not carry over into the poster
                // work.
                list->clearSelection();
            }
            // Uses the id from before the merge, so it counts on the merged layer keeping it.
            trim_layer_to_content(floppies_layer_id_);
        }
        std::uint64_t const poster = add_named_layer(QStringLiteral("Poster"));
        rect_shape(box(0.685, 0.135, 0.225, 0.30), QColor(70, 54, 40), s(0.004));
        // The paper leaves a frame of 0.012 at the sides and 0.013 at the top and bottom.
        rect_shape(box(0.697, 0.148, 0.201, 0.274), QColor(228, 222, 206), 0);
        set_up_brush(stress_brush_tip(brush_library(), QStringLiteral("Wexlan Logo")),
            std::min(std::max(s(0.075), 8), 1024), 100, 0, 0x5EED000Cu, QColor(178, 60, 52));
        // Mouse events take widget positions, so the document point is converted first. 0.7975 is
        // the paper's middle: 0.697 plus half of 0.201.
        QPoint const q = canvas_widget_point(p(0.7975, 0.24));
        // A press and release at one point stamps the tip once, without a stroke.
        send_canvas_mouse(QEvent::MouseButtonPress, q, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        send_canvas_mouse(QEvent::MouseButtonRelease, q, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        place_text(p(0.716, 0.36), QStringLiteral("RENDER FASTER 1"), s(0.013), QColor(74, 66, 58));
        trim_layer_to_content(poster);
        // The modem was left untrimmed until now; working by id, the call does not need it to be
        // the active layer.
        trim_layer_to_content(modem_layer_id_);
        settle();
    });
}

} // namespace velmor::ui
