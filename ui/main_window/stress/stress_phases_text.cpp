// Steps 12 to 18: boot text, the pixel-art game, titles, sticky notes and a
// re-edit, mostly through the inline text editor.
#include "ui/main_window/stress/stress_test_runner.h"

#include "core/model/document.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/transform/free_transform_state.h"
#include "ui/main_window/stress/stress_effects.h"

#include <QCoreApplication>
#include <QTextEdit>

namespace velmor::ui {

namespace {

// Turns the layer by a committed free transform; nothing when it cannot start.
bool stress_rotate_selected_layer(CanvasWidget& canvas, QPointF fallback_reference, double angle)
{
    // Starting can fail, and then nothing has been changed and there is nothing to finish.
    if (!canvas.begin_free_transform()) {
        return false;
    }
    std::optional<TransformControlsState> const state = canvas.transform_controls_state();
    // Prefers the reference point the canvas reports. The caller's point is used when there is no
    // state.
    QPointF const reference = state ? QPointF(state->reference_x, state->reference_y) : fallback_reference;
    // Both scales stay at 100, so the angle is the one thing that changes.
    canvas.set_transform_controls_state(reference, 100.0, 100.0, angle);
    QCoreApplication::processEvents();
    canvas.finish_free_transform();
    return true;
}

} // namespace

// Builds on the screen layer and game viewport from the hardware phase. It leaves behind the
// sticky note for the move steps and the Cafe Quest layer for the history phase, so it runs
// between them.
void StressTestRunner::phase_text()
{
    QColor const boot_color(150, 138, 232);

    run_step("12_boot_text", [&] {
        // Chosen before the first line is placed, so that the boot text is set in it from the
        // start.
        choose_monospace_font();
        // Keeps ids from an earlier run out of the glow step.
        boot_text_layer_ids_.clear();
        int const size = s(0.0125);
        int const x = s(0.222);
        // The id is stored without a check; step 13 skips zeros.
        boot_text_layer_ids_.push_back(
            place_text({x, s(0.212)}, QStringLiteral("**** VELMOR 64 STRESS TEST ****"), size, boot_color));
        boot_text_layer_ids_.push_back(place_text(
            {x, s(0.242)}, QStringLiteral("64K RAM SYSTEM  38911 STRESS BYTES FREE"), size, boot_color));
        boot_text_layer_ids_.push_back(place_text({x, s(0.272)}, QStringLiteral("READY."), size, boot_color));
        // Step 18 needs this same point to reopen the line, so it is stored instead of being
        // computed twice.
        load_line_anchor_ = QPoint(x, s(0.302));
        load_line_layer_id_
            = place_text(load_line_anchor_, QStringLiteral("LOAD \"CAFE QUEST\",8,1"), size, boot_color);
        boot_text_layer_ids_.push_back(load_line_layer_id_);
        if (!boot_text_layer_ids_.empty() && screen_layer_id_ != 0) {
            // The cursor is painted into the Screen layer, so the glow that step 13 puts on the
            // text layers does not reach it.
            fill_rects(screen_layer_id_, {{QRect(s(0.46), s(0.301), s(0.01), s(0.014)), boot_color}},
                QStringLiteral("Cursor block"));
        }
        settle();
    });

    run_step("13_boot_text_glow", [&] {
        // A separate style is applied to each boot line, the LOAD line included, since its id was
        // added to the same list.
        for (std::uint64_t id : boot_text_layer_ids_) {
            if (id == 0) {
                continue;
            }
            LayerStyle style;
            style.outer_glows.push_back(stress_outer_glow(RgbColor{124, 112, 230}, 0.8f, s(0.004, 2)));
            apply_layer_style(id, style, QStringLiteral("Boot glow"));
        }
        settle();
    });

    run_step("14_game_parody_pixels", [&] {
        cafe_quest_layer_id_ = add_named_layer(QStringLiteral("Cafe Quest"));
        // The scene is a grid 46 cells wide. A viewport of 288 pixels gives cells of 6, covering
        // 276 pixels and leaving 12 free at the right. The minimum of 2 keeps cells visible on
        // small canvases, even if the scene then becomes wider than the viewport.
        int const k = std::max(2, game_viewport_.width() / 46);
        QPoint const origin = game_viewport_.topLeft();
        struct Cell {
            int col, row, w, h;
            QColor color;
        };
        // Listed from back to front, because later cells cover earlier ones: the strip at column
        // 24, row 2 lies over the wall that starts in the same cell. The ground begins at row 14,
        // where the walls and posts end.
        Cell const cells[] = {
            {0, 14, 46, 3, QColor(92, 80, 64)},
            {24, 2, 20, 12, QColor(226, 218, 198)},
            {24, 0, 20, 2, QColor(44, 40, 38)},
            {24, 2, 20, 1, QColor(150, 46, 42)},
            {26, 3, 3, 3, QColor(56, 62, 128)},
            {30, 3, 3, 3, QColor(56, 62, 128)},
            {34, 3, 3, 3, QColor(56, 62, 128)},
            {26, 8, 6, 4, QColor(140, 176, 208)},
            {37, 8, 4, 6, QColor(96, 66, 44)},
            {1, 3, 8, 1, QColor(188, 52, 44)},
            {2, 5, 6, 1, QColor(188, 52, 44)},
            {2, 3, 1, 11, QColor(168, 46, 40)},
            {7, 3, 1, 11, QColor(168, 46, 40)},
        };
        std::vector<StressRectFill> fills;
        for (Cell const& cell : cells) {
            // Position and size are scaled by the same k, so cells that touch in the grid also
            // touch in pixels.
            fills.push_back({QRect(origin.x() + k * cell.col, origin.y() + k * cell.row, k * cell.w, k * cell.h),
                cell.color});
        }
        // One string per row of the sprite. The row count is passed by hand below, so adding or
        // removing a string means changing the 8, 6 or 4 in the matching call.
        static char const* const first_figure[] = {".HHH.", ".FFF.", ".FgF.", "SSSSS", ".SSS.", ".PPP.", ".P.P.", ".B.B."};
        static char const* const second_figure[] = {".hhh.", "hhhhh", "hFFFh", ".FFF.", "DDDDD", ".DDD.", ".DDD.", ".B.B."};
        static char const* const animal[] = {".CC...C.", "CWWC.CWC", "CWWWWWWC", ".WWWWWW.", ".W.WW.W.", ".B.BB.B."};
        static char const* const bird[] = {"..YY", "OYYY", ".YYY", ".L.L"};
        append_sprite_cells(fills, first_figure, 8, 12, 6, k, origin, false);
        append_sprite_cells(fills, second_figure, 8, 18, 6, k, origin, false);
        // The same art is placed twice, with another position and the last flag switched.
        append_sprite_cells(fills, animal, 6, 10, 12, k, origin, true);
        append_sprite_cells(fills, animal, 6, 21, 12, k, origin, false);
        append_sprite_cells(fills, bird, 4, 32, 13, k, origin, false);
        // Background and sprites go in together, so the whole picture is one fill on one layer.
        fill_rects(cafe_quest_layer_id_, fills, QStringLiteral("Cafe Quest scene"));
        trim_layer_to_content(cafe_quest_layer_id_);
        settle();
    });

    run_step("15_game_title_text", [&] {
        QPoint const corner = game_viewport_.topLeft();
        // Placed upwards from the viewport's top edge, so both lines sit above the game picture
        // and follow it if the screen geometry changes.
        std::uint64_t const title = place_text({corner.x() + s(0.004), corner.y() - s(0.03)},
            QStringLiteral("CAFE QUEST"), s(0.012), QColor(238, 216, 130));
        place_text({corner.x() + s(0.004), corner.y() - s(0.012)},
            QStringLiteral("VELMOR SOFT PRESENTS PIX AND MOCHA"), s(0.008), boot_color);
        if (title != 0) {
            LayerStyle style;
            style.strokes.push_back(stress_stroke(RgbColor{64, 30, 24}, s(0.0015)));
            style.drop_shadows.push_back(stress_drop_shadow(0.75f, s(0.002), s(0.003, 2)));
            apply_layer_style(title, style, QStringLiteral("Game title style"));
        }
        settle();
    });

    run_step("16_sticky_notes", [&] {
        sticky_note_layer_id_ = add_named_layer(QStringLiteral("Sticky note"));
        // The second corner is inclusive, hence the 1 taken off: a start of 588 and a width of 68
        // end at 655.
        draw_filled_shape(CanvasTool::Rectangle, {s(0.588), s(0.3)},
            {s(0.588) + s(0.068) - 1, s(0.3) + s(0.062) - 1}, QColor(240, 222, 110), s(0.003));
        place_text(p(0.593, 0.312), QStringLiteral("TODO: make\ndirty rects\nfaster ;)"), s(0.0085),
            QColor(88, 74, 40));
        std::uint64_t const second = add_named_layer(QStringLiteral("Sticky note 2"));
        draw_filled_shape(CanvasTool::Rectangle, {s(0.075), s(0.745)},
            {s(0.075) + s(0.07) - 1, s(0.745) + s(0.058) - 1}, QColor(214, 232, 120), s(0.003));
        place_text(p(0.08, 0.757), QStringLiteral("FEED PIX\nAND MOCHA"), s(0.009), QColor(70, 82, 36));
        // Text was placed since this note was drawn, so the note is picked again by id. The turn
        // then applies to the paper and leaves its text upright.
        select_layers({second});
        if (services_.activate_tool) {
            services_.activate_tool(CanvasTool::Move);
        }
        if (CanvasWidget* c = canvas()) {
            // The fallback point is the note's centre: 0.075 plus half of 0.07, and 0.745 plus
            // half of 0.058.
            stress_rotate_selected_layer(*c, QPointF(s(0.11), s(0.774)), -6.0);
        }
        trim_layer_to_content(sticky_note_layer_id_);
        // Follows the rotation so that the bounds fit the turned shape.
        trim_layer_to_content(second);
        LayerStyle style;
        style.drop_shadows.push_back(stress_drop_shadow(0.45f, s(0.003), s(0.005, 2)));
        // The first note alone gets the shadow; the second stays plain.
        apply_layer_style(sticky_note_layer_id_, style, QStringLiteral("Sticky shadow"));
        settle();
    });

    run_step("17_title_text", [&] {
        title_layer_id_
            = place_text(p(0.3, 0.026), QStringLiteral("VELMOR STRESS TEST"), s(0.032), QColor(234, 228, 212));
        // Without a title layer the style is skipped and the step still settles.
        if (title_layer_id_ != 0) {
            GradientOverlayEffect overlay;
            overlay.blend_mode = BlendMode::normal;
            overlay.opacity = 1.0f;
            LayerStyleGradient gradient;
            gradient.name = "Custom";
            gradient.form = LayerStyleGradientForm::solid;
            gradient.smoothness = 4096;
            // Two colour stops, light at 0 and darker at 1, with midpoints halfway. Together with
            // full opacity stops and normal blending they hide the text's own colour.
            gradient.color_stops = {{0.0f, RgbColor{255, 214, 130}, 0.5f, StyleGradientStopKind::user_color},
                {1.0f, RgbColor{214, 108, 70}, 0.5f, StyleGradientStopKind::user_color}};
            gradient.opacity_stops = {{0.0f, 1.0f, 0.5f}, {1.0f, 1.0f, 0.5f}};
            gradient.gradient_style = LayerStyleGradientStyle::linear;
            gradient.angle = 90.0f;
            gradient.scale = 1.0f;
            gradient.reverse = false;
            gradient.dither = false;
            gradient.interpolation = GradientInterpolation::classic;
            gradient.align_with_layer = true;
            gradient.offset_x = 0.0f;
            gradient.offset_y = 0.0f;
            overlay.gradient = gradient;
            // Starts from the shared bevel and adds an overlay, a stroke and a shadow, which makes
            // this the layer with the most kinds of effect in the text phase.
            LayerStyle style = scene_bevel_style(1.0, s(0.002));
            style.gradient_overlays.push_back(overlay);
            style.strokes.push_back(stress_stroke(RgbColor{46, 34, 30}, s(0.0025, 2)));
            style.drop_shadows.push_back(stress_drop_shadow(0.75f, s(0.004, 2), s(0.006, 3)));
            apply_layer_style(title_layer_id_, style, QStringLiteral("Title style"));
        }
        settle();
    });

    run_step("18_text_reedit", [&] {
        if (load_line_layer_id_ != 0) {
            if (Document* d = document()) {
                // The line's layer has to be active before text is requested at its anchor, so
                // that the existing text is opened and not a new layer.
                d->set_active_layer(load_line_layer_id_);
            }
            if (services_.add_text_at) {
                services_.add_text_at(load_line_anchor_, QRect());
            }
            // The editor is looked up right after this, so pending events are handled first to let
            // it appear.
            QCoreApplication::processEvents();
            CanvasWidget* c = canvas();
            // Found by its object name among the canvas's children. The result is null if there is
            // no canvas or no such editor.
            auto* editor = c != nullptr ? c->findChild<QTextEdit*>(QStringLiteral("inlineTextEditor")) : nullptr;
            if (editor != nullptr) {
                // Replaces the whole text: the first line is unchanged and two more follow, so the
                // layer grows from one line to three.
                editor->setPlainText(QStringLiteral("LOAD \"CAFE QUEST\",8,1\nSEARCHING FOR CAFE QUEST\nLOADING"));
                QCoreApplication::processEvents();
                // Ends the edit, after the events above have let the editor take in the new text.
                if (services_.finish_active_text_editor) {
                    services_.finish_active_text_editor();
                }
                QCoreApplication::processEvents();
            } else {
                // A failed reopening is recorded and the run continues, with the single LOAD line
                // still in place.
                report_.warnings << QStringLiteral("Re-edit did not open the text editor");
            }
        }
        settle();
    });
}

} // namespace velmor::ui
