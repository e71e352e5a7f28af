#pragma once

#include "core/model/document.h"
#include "ui/main_window/stress_test.h"
#include "ui/shell/hotkeys/hotkey_registry.h"
#include "ui/shell/startup/update_check.h"

#include <QList>
#include <QMainWindow>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QMenu;
class QTabWidget;

namespace velmor::ui {

class CanvasWidget;
class ZoomPercentEdit;

// The editor's main window. For now it holds the document sessions in tabs,
// each shown in a zoomable, pannable canvas, and the services start-up and
// forwarded requests need; menus and docks grow here.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    struct DocumentSession {
        Document document;
        QString path;     // empty for a new document
        QWidget* view = nullptr; // the session's CanvasWidget
        bool modified = false;
    };

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens each non-empty path in order; an empty list does nothing.
    void open_command_line_files(QList<QString> const& paths);
    // Brings the window to the front (restored, shown, raised, active), then
    // opens the paths.
    void activate_for_second_instance(QList<QString> const& paths);
    // Saves a picture of the window, or of its first descendant named
    // `widget_name`, or of `rect` inside it when the rectangle is not
    // inverted; the format follows the file suffix.
    bool save_debug_screenshot(QString const& path, QString const& widget_name, QRect const& rect);
    void show_update_available(UpdateInfo const& info);
    void refresh_native_frame_after_overlay();
    // Posts the run and returns; the run ends the event loop with 0 on
    // success and 1 otherwise.
    void start_cli_stress_test(StressTestOptions options);

    // Opens one file as a new session; a failure is a status-bar message.
    bool open_document_path(QString const& path);
    // File > Open: asks for files and opens them.
    void open_document();
    // The Preferences dialog with its shortcut page; OK applies the changes.
    void show_preferences();
    std::vector<std::unique_ptr<DocumentSession>> const& sessions() const { return sessions_; }
    HotkeyRegistry& hotkey_registry() { return hotkeys_; }
    // The canvas of the current tab, or null.
    CanvasWidget* current_canvas() const;

protected:
    void changeEvent(QEvent* event) override;
    // A close that arrives while a canvas waits for long work (events run
    // during the wait) is deferred until the work ends.
    void closeEvent(QCloseEvent* event) override;

private:
    void build_menus();
    // The status bar's zoom field follows the current canvas.
    void refresh_zoom_field();
    void build_view_menu();
    void add_session(std::unique_ptr<DocumentSession> session, QString const& title);
    bool run_stress_test(StressTestOptions const& options);

    HotkeyRegistry hotkeys_;
    QTabWidget* tabs_ = nullptr;
    ZoomPercentEdit* zoom_edit_ = nullptr;
    QMenu* language_menu_ = nullptr;
    std::vector<std::unique_ptr<DocumentSession>> sessions_;
};

// The first document of a new window: 1024 x 768 white pixels at 300 ppi.
Document make_start_document();

} // namespace velmor::ui
