// Steps 19 to 28: screen atmosphere, whole-canvas filters and adjustment
// layers.
#include "ui/main_window/stress/stress_test_runner.h"

#include "core/adjust/curves.h"
#include "core/model/document.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/stress/stress_effects.h"

#include <QCoreApplication>

namespace velmor::ui {


// Steps 19 to 21 work from screen_rect_ and screen_layer_id_, which must be set before this phase.
// The bloom layer made in step 20 is kept in bloom_layer_id_ for step 21 to mask.
void StressTestRunner::phase_atmosphere()
{
    int const S = canvas_size_;
    // Larger canvases get more moves per drag, so a longer path is still fed in reasonably small
    // pieces.
    int const moves = S < 1024 ? 4 : S < 2048 ? 6 : S < 4096 ? 8 : 12;
    auto screen_centre = [&] {
        return QPoint((screen_rect_.left() + screen_rect_.right()) / 2, (screen_rect_.top() + screen_rect_.bottom()) / 2);
    };

    run_step("19_scanlines", [&] {
        std::uint64_t const scanlines = add_named_layer(QStringLiteral("Scanlines"));
        int const x1 = screen_rect_.left();
        int const y1 = screen_rect_.top();
        int const x2 = screen_rect_.right();
        int const y2 = screen_rect_.bottom();
        // The line count grows with the canvas but not below 8, and the pitch follows from the
        // screen's height. With S = 4096 and a screen 1280 rows high, 64 lines give a pitch of 20
        // and a thickness of 4. The minimum pitch of 2 keeps the loop advancing and leaves a gap
        // between one-pixel lines.
        int const count = std::max(8, S / 64);
        int const pitch = std::max(2, (y2 - y1 + 1) / count);
        int const thickness = std::max(1, pitch / 5);
        std::vector<StressRectFill> lines;
        for (int y = y1; y < y2; y += pitch) {
            // A QRect made from two points includes both corners, hence the - 1.
            lines.push_back({QRect(QPoint(x1, y), QPoint(x2, y + thickness - 1)), QColor(10, 8, 40)});
        }
        fill_rects(scanlines, lines, QStringLiteral("Scanlines"));
        set_layer_opacity(22);
        settle();
    });

    run_step("20_screen_glow", [&] {
        bloom_layer_id_ = add_named_layer(QStringLiteral("Screen bloom"));
        // Both stops have the same colour and differ only in alpha, so the glow fades out without
        // shifting its hue.
        configure_radial_gradient_tool(
            {stress_gradient_stop(0.0f, 150, 140, 255, 255), stress_gradient_stop(1.0f, 150, 140, 255, 0)}, 100, false);
        drag_path({screen_centre(), QPoint(screen_rect_.right() + s(0.05), screen_rect_.bottom())}, moves);
        select_blend_mode(static_cast<int>(BlendMode::screen));
        set_layer_opacity(30);
        // An id of 0 means there is no screen layer; the glow is then left out, but the rest of
        // the step still runs.
        if (screen_layer_id_ != 0) {
            LayerStyle style;
            style.outer_glows.push_back(stress_outer_glow(RgbColor{120, 110, 235}, 0.5f, s(0.008, 3)));
            apply_layer_style(screen_layer_id_, style, QStringLiteral("Screen glow"));
        }
        settle();
    });

    run_step("21_screen_mask", [&] {
        // Without a bloom layer the step only settles, so it still takes its place in the run.
        if (bloom_layer_id_ != 0) {
            if (Document* d = document()) {
                // The mask service takes no layer id, so the bloom layer has to be made active
                // first.
                d->set_active_layer(bloom_layer_id_);
            }
            if (services_.add_layer_mask) {
                services_.add_layer_mask();
            }
            if (services_.set_layer_edit_target) {
                // From here the gradient drag paints into the mask. The target must return to the
                // pixels afterwards, or later painting would land in the mask as well.
                services_.set_layer_edit_target(LayerEditTarget::LayerMask);
            }
            // White in a mask shows the layer and black hides it, so the bloom stays at the centre
            // and disappears outwards. Both stops are opaque, unlike those of the bloom itself.
            configure_radial_gradient_tool(
                {stress_gradient_stop(0.0f, 255, 255, 255, 255), stress_gradient_stop(1.0f, 0, 0, 0, 255)}, 100, false);
            drag_path({screen_centre(), QPoint(screen_rect_.right() + s(0.09), screen_rect_.bottom() + s(0.06))},
                moves);
            if (services_.set_layer_edit_target) {
                services_.set_layer_edit_target(LayerEditTarget::LayerPixels);
            }
        }
        settle();
    });
}

void StressTestRunner::phase_filters()
{
    int const S = canvas_size_;

    run_step("22_selection_blur", [&] {
        if (desk_layer_id_ != 0) {
            if (Document* d = document()) {
                d->set_active_layer(desk_layer_id_);
            }
        }
        // The marquee tool must be active before the drag, since it decides that the drag makes a
        // selection.
        if (services_.activate_tool) {
            services_.activate_tool(CanvasTool::EllipticalMarquee);
        }
        drag_path({p(0.04, 0.72), p(0.55, 0.99)}, S < 1024 ? 4 : S < 2048 ? 5 : S < 4096 ? 6 : 10);
        // The radius grows by 3 for each full 1024 pixels: 1024 gives 3, 2048 gives 6, 4096 gives
        // 12, and larger canvases stay at 12.
        std::int64_t const radius = S < 1024 ? 1 : std::min(3 * (S / 1024), 12);
        apply_filter_to_active_layer(
            QStringLiteral("velmor.filters.gaussian_blur"), {{"radius", radius}}, QStringLiteral("Selection blur"));
        if (CanvasWidget* c = canvas()) {
            // A selection left in place could confine the fills and filters of the next steps.
            c->clear_selection();
        }
        settle();
    });

    // Shared by steps 23 and 24: the new layer is filled before the filter runs, because an empty
    // layer would give it no pixels to work on. Blend mode and opacity then decide how the result
    // mixes with the scene.
    auto filled_filter_layer = [&](QString const& name, QColor const& base, QString const& base_label,
                                   QString const& filter, StressParameterMap const& parameters, QString const& label,
                                   BlendMode mode, int opacity) {
        add_named_layer(name);
        if (CanvasWidget* c = canvas()) {
            // Resets the fill settings that earlier steps may have changed, so the base colour is
            // opaque and hard-edged.
            c->set_fill_opacity(100);
            c->set_fill_softness(0);
        }
        if (services_.fill_active_layer_with_color) {
            services_.fill_active_layer_with_color(base, base_label);
        }
        apply_filter_to_active_layer(filter, parameters, label);
        select_blend_mode(static_cast<int>(mode));
        set_layer_opacity(opacity);
        settle();
    };

    run_step("23_vignette", [&] {
        // White is neutral under multiply, so only the parts the vignette darkens affect the
        // layers below.
        filled_filter_layer(QStringLiteral("Vignette"), QColor(255, 255, 255),
            QCoreApplication::translate("velmor::ui::StressTestRunner", "Vignette base"),
            QStringLiteral("velmor.filters.vignette"), {{"strength", std::int64_t{70}}}, QStringLiteral("Vignette"),
            BlendMode::multiply, 45);
    });

    run_step("24_grain", [&] {
        // Mid grey is almost neutral under overlay, so mainly the grain's deviations from it show.
        filled_filter_layer(QStringLiteral("Grain"), QColor(128, 128, 128),
            QCoreApplication::translate("velmor::ui::StressTestRunner", "Grain base"),
            QStringLiteral("velmor.filters.film_grain"), {{"amount", std::int64_t{55}}}, QStringLiteral("Grain"),
            BlendMode::overlay, 18);
    });
}

void StressTestRunner::run_adjustment_step(char const* id, AdjustmentSettings const& settings, QString const& name)
{
    // The body captures the parameters by reference, so it has to run before this function
    // returns.
    run_step(id, [&] {
        if (services_.create_adjustment_layer) {
            services_.create_adjustment_layer(name, settings);
        }
        settle();
    });
}

// Stacks four mild corrections, each in a step of its own. `kind` selects which part of the
// settings applies, and a fresh record for each keeps values from carrying over.
void StressTestRunner::phase_adjustments()
{
    AdjustmentSettings levels;
    levels.kind = AdjustmentKind::levels;
    // Inputs up to 8 become black and those from 245 become white, which stretches the range
    // between them slightly.
    levels.levels.master.black_input = 8;
    levels.levels.master.white_input = 245;
    levels.levels.master.gamma_percent = 105;
    run_adjustment_step("25_adjust_levels", levels, QStringLiteral("Levels"));

    AdjustmentSettings curves;
    curves.kind = AdjustmentKind::curves;
    curves.curves = curves_adjustment_from_legacy_outputs(6, 132, 250);
    run_adjustment_step("26_adjust_curves", curves, QStringLiteral("Curves"));

    AdjustmentSettings hue;
    hue.kind = AdjustmentKind::hue_saturation;
    hue.hue_saturation.hue_shift = 4;
    hue.hue_saturation.saturation_delta = 8;
    run_adjustment_step("27_adjust_hue_sat", hue, QStringLiteral("Hue/Saturation"));

    AdjustmentSettings balance;
    balance.kind = AdjustmentKind::color_balance;
    // The balance values sit directly in the settings, not in a nested record as for the other
    // three kinds.
    balance.cyan_red = 8;
    balance.magenta_green = 0;
    balance.yellow_blue = -10;
    run_adjustment_step("28_adjust_color_balance", balance, QStringLiteral("Color Balance"));
}

} // namespace velmor::ui
