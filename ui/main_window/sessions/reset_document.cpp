// The document a new window starts on and File > New builds.

#include "ui/main_window/main_window.h"

#include "core/model/layer_locks.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"

#include <QListWidget>
#include <QStatusBar>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

void MainWindow::reset_document(
    int width, int height, QColor const& background, QString const& label, double resolution)
{
    Document document(width, height, PixelFormat::rgb8());
    if (std::isfinite(resolution) && resolution > 0.0) {
        double const clamped = std::clamp(resolution, 1.0, 9999.0);
        document.print_settings().horizontal_resolution = clamped;
        document.print_settings().vertical_resolution = clamped;
    }
    PixelFormat const background_format = background.alpha() != 0 ? PixelFormat::rgb8() : PixelFormat::rgba8();
    Layer& base = document.add_pixel_layer("Background", make_solid_pixels(width, height, background, background_format));
    set_layer_locks_position(base, true);
    document.add_pixel_layer("Paint Layer", make_solid_pixels(width, height, QColor(0, 0, 0, 0), PixelFormat::rgba8()));

    // Numbered by the documents open now, not by a running count: the
    // numbers come back once documents are closed.
    QString const title = QStringLiteral("Untitled-%1").arg(sessions_.size() + 1);
    add_document_session(std::move(document), title, QString());

    DocumentSession& created = *sessions_.back();
    created.undo_stack.clear();
    created.redo_stack.clear();
    if (history_list_ != nullptr) {
        history_list_->clear();
    }
    update_history(label);
    refresh_layer_list();
    refresh_layer_controls();
    update_undo_redo_actions();
    statusBar()->showMessage(tr("Created %1 x %2 document").arg(width).arg(height));
}

} // namespace velmor::ui
