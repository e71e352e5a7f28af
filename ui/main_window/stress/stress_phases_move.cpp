// Steps 29 to 35: Move-tool drags, nudges, a stepped free transform and a
// zoom and pan sweep, all as synthetic input on the canvas.
#include "ui/main_window/stress/stress_test_runner.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/transform/free_transform_state.h"

#include <QCoreApplication>

namespace velmor::ui {

// The body captures the layer list and path by reference, and callers pass braced temporaries that
// live until the call ends. run_step must therefore finish the body before it returns.
void StressTestRunner::run_move_drag_step(
    char const* id, std::vector<std::uint64_t> const& layers, std::vector<QPoint> const& path, int moves)
{
    run_step(
        id,
        [&] {
            select_layers(layers);
            drag_path(path, moves);
            settle();
        },
        true);
}

void StressTestRunner::phase_move_matrix()
{
    int const S = canvas_size_;
    if (services_.activate_tool) {
        services_.activate_tool(CanvasTool::Move);
    }
    if (CanvasWidget* c = canvas()) {
        // With auto-select on, a press could pick the layer under the pointer instead of the one
        // select_layers chose. With transform controls shown, it could grab a handle.
        c->set_auto_select_layer(false);
        c->set_show_transform_controls(false);
    }
    // The comparisons are strict, so a canvas of exactly 1024 gets 15 moves and one of 4096 gets
    // 30. The multi-layer drag below uses roughly two thirds of these.
    int const moves = S < 1024 ? 7 : S < 2048 ? 15 : S < 4096 ? 20 : 30;
    int const multi_moves = S < 1024 ? 5 : S < 2048 ? 10 : S < 4096 ? 13 : 20;
    QPoint const half(s(0.5), s(0.5));
    // Like the other three paths, this one ends where it began, so the layer should return to its
    // place and the scene keep its layout.
    run_move_drag_step("29_move_small_live", {sticky_note_layer_id_}, {p(0.622, 0.331), p(0.615, 0.415), p(0.622, 0.331)},
        moves);
    run_move_drag_step("30_move_styled_outline", {screen_layer_id_}, {p(0.38, 0.35), p(0.4, 0.4), p(0.38, 0.35)}, moves);
    run_move_drag_step("31_move_large_outline", {wall_texture_layer_id_}, {half, p(0.52, 0.55), half}, moves);
    run_move_drag_step("32_move_multi_layer", {mug_layer_id_, floppies_layer_id_, modem_layer_id_},
        {p(0.7, 0.7), p(0.72, 0.66), p(0.7, 0.7)}, multi_moves);

    run_step("33_move_nudges", [&] {
        select_layers({keys_layer_id_});
        int const keys[] = {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up};
        // Six rounds of four keys make 24 nudges. Right and left cancel within a round, as do down
        // and up.
        for (int round = 0; round < 6; ++round) {
            for (int key : keys) {
                send_canvas_key(key, Qt::NoModifier);
            }
        }
        settle();
    });
}

void StressTestRunner::phase_interact()
{
    int const S = canvas_size_;

    run_step("34_free_transform", [&] {
        select_layers({floppies_layer_id_});
        if (services_.activate_tool) {
            services_.activate_tool(CanvasTool::Move);
        }
        CanvasWidget* c = canvas();
        if (c == nullptr || !c->begin_free_transform()) {
            report_.warnings << QStringLiteral("Free transform did not start");
        } else {
            std::optional<TransformControlsState> const state = c->transform_controls_state();
            // The fallback point lies within the area where step 11 painted the floppies, so the
            // turn stays centred near them if no state is reported.
            QPointF const reference
                = state ? QPointF(state->reference_x, state->reference_y) : QPointF(p(0.845, 0.79));
            int const n = S < 1024 ? 6 : S < 2048 ? 8 : S < 4096 ? 11 : 16;
            // With n = 6, i runs from 1 to 5: both scales go from 101 to 105 and the angle from
            // 0.5 to 2.5. Dividing by 2.0 keeps the half degrees.
            for (int i = 1; i <= n - 1; ++i) {
                c->set_transform_controls_state(reference, 100.0 + i, 100.0 + i, i / 2.0);
                // Handling events after each change lets the canvas show the intermediate states
                // instead of just the last.
                QCoreApplication::processEvents();
            }
            c->finish_free_transform();
        }
        settle();
    });

    run_step(
        "35_zoom_pan",
        [&] {
            CanvasWidget* c = canvas();
            if (c != nullptr) {
                c->fit_to_view();
                QCoreApplication::processEvents();
                c->set_zoom_centered(1.0);
                QCoreApplication::processEvents();
                QPointF const centre((c->width() - 1) / 2, (c->height() - 1) / 2);
                // Starting from zoom 1.0, eight factors of 1.19 multiply to about 4.02, unless the
                // canvas limits the zoom.
                for (int i = 0; i < 8; ++i) {
                    c->zoom_at_widget_point(centre, 1.19);
                    QCoreApplication::processEvents();
                }
                QPoint const g = c->mapToGlobal(QPoint((c->width() - 1) / 2, (c->height() - 1) / 2));
                if (c->begin_pan_at_global_position(g)) {
                    int const m = S < 1024 ? 10 : S < 2048 ? 20 : S < 4096 ? 26 : 40;
                    for (int i = 1; i <= m; ++i) {
                        // For m = 10, x runs from 24 left of the start to 30 right of it. The
                        // integer division makes y a sawtooth: it climbs to 24 at i = 6, drops to
                        // 0 at i = 7 and climbs again.
                        c->pan_to_global_position(QPoint(g.x() - 3 * m + 6 * i, g.y() + 4 * i - 28 * (i / 7)));
                        QCoreApplication::processEvents();
                    }
                    c->end_pan();
                }
                // Restores the fitted view, so later synthetic input does not start from the
                // zoomed and panned position.
                c->fit_to_view();
                QCoreApplication::processEvents();
            }
            settle();
        },
        true);
}

} // namespace velmor::ui
