// Steps 36 to 42: undo snapshots and their restores, merge, PSD save and
// reload, extra documents and the final composite with its checksum.
#include "ui/main_window/stress/stress_test_runner.h"

#include "core/model/document.h"
#include "render/screen/document_render.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/libraries/brushes/brush_presets.h"
#include "ui/libraries/shared/library_files.h"
#include "ui/main_window/stress/stress_composite_checksum.h"

#include <QCoreApplication>
#include <QDir>
#include <QTabWidget>

namespace velmor::ui {

namespace {

// Smoke and Huge make three dabs, the others five.
int stress_dab_count(StressPreset preset)
{
    return preset == StressPreset::Smoke || preset == StressPreset::Huge ? 3 : 5;
}

} // namespace

// Step 36 paints separate dabs, step 37 walks back over them and forward again, and the history is
// then trimmed. It needs the game viewport that step 06 computes and the Cafe Quest layer that
// step 14 adds, so both must have run before.
void StressTestRunner::phase_history()
{
    // One count drives the painting, undo and redo loops. Step 37 therefore takes back as many
    // entries as step 36 made, provided a press and release records one entry.
    int const dabs = stress_dab_count(options_.preset);

    run_step("36_history_build", [&] {
        // With a zero id or no document the active layer stays as it was, and the dabs land there.
        if (cafe_quest_layer_id_ != 0) {
            if (Document* d = document()) {
                d->set_active_layer(cafe_quest_layer_id_);
            }
        }
        // The size is held between 2 and 1024. The fixed seed keeps brush dynamics repeatable,
        // which the checksum in step 42 depends on.
        set_up_brush(builtin_round_brush_tip_id(), std::min(std::max(s(0.004, 0), 2), 1024), 100, 0, 0x5EED0025u,
            QColor(238, 216, 130));
        QPoint const corner = game_viewport_.topLeft();
        for (int k = 0; k < dabs; ++k) {
            // The spacing is rounded once and then multiplied by k, so neighbouring dabs sit
            // equally far apart: if s(0.006) gives 6, the offsets grow by 0, 6, 12 and so on.
            QPoint const point(corner.x() + s(0.01) + k * s(0.006), corner.y() + s(0.004));
            QPoint const q = canvas_widget_point(point);
            // Press and release share one point with no move between them, which makes a dab and
            // not a stroke. As in real Qt events, the button state still holds the left button on
            // press and is empty on release.
            send_canvas_mouse(QEvent::MouseButtonPress, q, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            send_canvas_mouse(QEvent::MouseButtonRelease, q, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        }
        settle();
    });

    run_step("37_undo_redo", [&] {
        for (int i = 0; i < dabs; ++i) {
            if (services_.undo) {
                services_.undo();
            }
            // Settling inside the loop keeps the restores apart instead of queuing them back to
            // back.
            settle();
        }
        // Redoing the same number puts the dabs back, so later steps save and composite the
        // painted state.
        for (int i = 0; i < dabs; ++i) {
            if (services_.redo) {
                services_.redo();
            }
            settle();
        }
        settle();
    });
    // Called outside the step body, so trimming is not part of the work that step 37 runs.
    trim_history(2);
}

// Steps 39 and 40 share one PSD path. The tabs opened here are closed again so that one document
// is left for the final composite.
void StressTestRunner::phase_io()
{
    run_step("38_merge_visible", [&] {
        if (services_.merge_visible_to_new_layer) {
            services_.merge_visible_to_new_layer();
        }
        settle();
        // Takes the merged layer away again, so the save that follows writes the scene without it.
        if (services_.undo) {
            services_.undo();
        }
        settle();
    });

    QString const psd_path = QDir(report_dir_).filePath(QStringLiteral("stress-scene.psd"));

    run_step("39_psd_save", [&] {
        // A missing save service short-circuits to false and gives the same warning as a failed
        // write. The run goes on either way.
        bool const saved = services_.save_document_to_path && services_.save_document_to_path(psd_path);
        if (!saved) {
            report_.warnings << QStringLiteral("PSD save failed: %1").arg(psd_path);
        }
        settle();
    });

    run_step("40_psd_reload", [&] {
        if (services_.open_document_path) {
            services_.open_document_path(psd_path);
        }
        QCoreApplication::processEvents();
        settle();
    });
    // Two tabs are required so that a reload which opened nothing cannot lead to the scene's own
    // tab being closed.
    if (QTabWidget* tabs = services_.document_tabs ? services_.document_tabs() : nullptr; tabs != nullptr && tabs->count() >= 2) {
        if (services_.mark_active_session_saved) {
            services_.mark_active_session_saved();
        }
        if (services_.close_document_tab) {
            services_.close_document_tab(tabs->currentIndex());
        }
        QCoreApplication::processEvents();
    }

    run_step("41_multi_document", [&] {
        // Half the canvas but at least 256: 2048 gives 1024, while 400 gives 256 and not 200.
        int const edge = std::max(canvas_size_ / 2, 256);
        if (services_.reset_document) {
            services_.reset_document(edge, edge, QColor(96, 108, 96),
                QCoreApplication::translate("velmor::ui::StressTestRunner", "Stress extra 1"), 300.0);
            // The mark applies to the active session, so it has to follow each new document before
            // the next one takes over.
            if (services_.mark_active_session_saved) {
                services_.mark_active_session_saved();
            }
            services_.reset_document(edge, edge, QColor(108, 96, 108),
                QCoreApplication::translate("velmor::ui::StressTestRunner", "Stress extra 2"), 300.0);
            if (services_.mark_active_session_saved) {
                services_.mark_active_session_saved();
            }
        }
        QTabWidget* tabs = services_.document_tabs ? services_.document_tabs() : nullptr;
        if (tabs != nullptr && services_.activate_document_tab) {
            int const count = tabs->count();
            services_.activate_document_tab(0);
            settle();
            // Five switches that wrap round: with three tabs the indexes are 1, 2, 0, 1, 2. The
            // count test also keeps the modulo from dividing by zero.
            for (int i = 1; i <= 5 && count > 0; ++i) {
                services_.activate_document_tab(i % count);
                settle();
            }
            while (tabs->count() > 1) {
                int const before = tabs->count();
                if (services_.mark_active_session_saved) {
                    services_.mark_active_session_saved();
                }
                if (services_.close_document_tab) {
                    services_.close_document_tab(tabs->count() - 1);
                }
                // Lets a deferred close take effect before the count is compared with the earlier
                // one.
                QCoreApplication::processEvents();
                if (tabs->count() >= before) {
                    break; // a tab that refuses to close would loop for ever
                }
            }
            // Ends on the first tab, since step 42 works on whatever document() returns.
            services_.activate_document_tab(0);
            QCoreApplication::processEvents();
        }
        settle();
    });
}

void StressTestRunner::phase_composite()
{
    run_step("42_final_composite", [&] {
        if (Document* d = document()) {
            QImage const image = qimage_from_document(*d, true);
            // Taken from the full-size image before any scaling, so the smooth filter below cannot
            // influence it. It is also stored before the PNG write, whose failure adds just a
            // warning.
            report_.composite_checksum = stress_composite_checksum(image);
            // Images up to 1024 wide are written as they are. A 4096 by 4096 composite becomes
            // 1024 by 1024, because scaledToWidth keeps the aspect ratio.
            QImage const scene = image.width() <= 1024 ? image : image.scaledToWidth(1024, Qt::SmoothTransformation);
            if (!save_png_atomically(QDir(report_dir_).filePath(QStringLiteral("stress-scene.png")), scene)) {
                report_.warnings << QStringLiteral("Scene PNG save failed");
            }
        }
        settle();
    });
}

} // namespace velmor::ui
