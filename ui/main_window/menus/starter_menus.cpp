// The first menus of the window (File, View, Edit, Language, Help) and the
// Preferences dialog, until the full menu bar replaces them.

#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/hotkeys/hotkey_editor_panel.h"
#include "ui/shell/localization/language_preferences.h"
#include "ui/shell/localization/translation_binding.h"
#include "ui/shell/localization/window_retranslation.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmor::ui {

void MainWindow::create_actions()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    bind_action_text(file->menuAction(), "&File");
    QAction* open = file->addAction(tr("&Open..."), this, [this] { open_document(); });
    open->setObjectName(QStringLiteral("fileOpenAction"));
    bind_action_text(open, "&Open...");
    register_hotkey(open, QStringLiteral("file.open"), QKeySequence(QKeySequence::Open));
    QAction* close = file->addAction(tr("&Close"), this, [this] { close_active_document(); });
    close->setObjectName(QStringLiteral("fileCloseAction"));
    bind_action_text(close, "&Close");
    register_hotkey(close, QStringLiteral("file.close"), QKeySequence(QKeySequence::Close));
    register_document_action(close);
    file->addSeparator();
    QAction* quit = file->addAction(tr("&Quit"), this, [this] { this->close(); });
    quit->setObjectName(QStringLiteral("fileQuitAction"));
    bind_action_text(quit, "&Quit");
    register_hotkey(quit, QStringLiteral("file.quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    bind_action_text(edit->menuAction(), "&Edit");
    undo_action_ = edit->addAction(tr("&Undo"), this, [this] { undo(); });
    undo_action_->setObjectName(QStringLiteral("editUndoAction"));
    bind_action_text(undo_action_, "&Undo");
    register_hotkey(undo_action_, QStringLiteral("edit.undo"), QKeySequence(QKeySequence::Undo));
    redo_action_ = edit->addAction(tr("&Redo"), this, [this] { redo(); });
    redo_action_->setObjectName(QStringLiteral("editRedoAction"));
    bind_action_text(redo_action_, "&Redo");
    register_hotkey(redo_action_, QStringLiteral("edit.redo"),
        QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addSeparator();
    QAction* preferences = edit->addAction(tr("&Preferences..."), this, [this] { show_preferences(); });
    preferences->setObjectName(QStringLiteral("editPreferencesAction"));
    bind_action_text(preferences, "&Preferences...");
    register_hotkey(preferences, QStringLiteral("edit.preferences"), QKeySequence(Qt::CTRL | Qt::Key_Comma));

    QMenu* view = menuBar()->addMenu(tr("&View"));
    bind_action_text(view->menuAction(), "&View");
    struct ViewCommand {
        char const* text;
        char const* object_name;
        char const* id;
        QKeySequence keys;
        void (*apply)(CanvasWidget&);
    };
    ViewCommand const commands[] = {
        {"Zoom &In", "viewZoomInAction", "view.zoomIn", QKeySequence(QKeySequence::ZoomIn),
            [](CanvasWidget& canvas) { canvas.set_zoom_centered(canvas.zoom() * 2.0); }},
        {"Zoom &Out", "viewZoomOutAction", "view.zoomOut", QKeySequence(QKeySequence::ZoomOut),
            [](CanvasWidget& canvas) { canvas.set_zoom_centered(canvas.zoom() / 2.0); }},
        {"&Fit on Screen", "viewFitOnScreenAction", "view.fit", QKeySequence(Qt::CTRL | Qt::Key_0),
            [](CanvasWidget& canvas) { canvas.fit_to_view(); }},
        {"&Actual Pixels", "viewActualPixelsAction", "view.actualPixels", QKeySequence(Qt::CTRL | Qt::Key_1),
            [](CanvasWidget& canvas) {
                canvas.set_zoom_centered(1.0);
                canvas.center_document_in_view();
            }},
    };
    for (ViewCommand const& command : commands) {
        QAction* action = view->addAction(tr(command.text));
        auto apply = command.apply;
        connect(action, &QAction::triggered, this, [this, apply] {
            if (canvas_ != nullptr) {
                apply(*canvas_);
            }
        });
        action->setObjectName(QLatin1String(command.object_name));
        bind_action_text(action, command.text);
        register_hotkey(action, QLatin1String(command.id), command.keys);
        register_document_action(action);
    }

    language_menu_ = add_language_menu(menuBar());
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    bind_action_text(help->menuAction(), "&Help");
    QAction* about = help->addAction(tr("&About Velmor..."), this, [this] { show_about(); });
    about->setObjectName(QStringLiteral("helpAboutAction"));
    about->setMenuRole(QAction::AboutRole);
    bind_action_text(about, "&About Velmor...");
    register_hotkey(about, QStringLiteral("help.about"), QList<QKeySequence>{});
}

void MainWindow::refresh_language_actions()
{
    update_language_menu_checks(language_menu_);
}

void MainWindow::show_preferences()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("preferencesDialog"));
    dialog.setWindowTitle(tr("Preferences"));
    dialog.resize(720, 640);
    auto* layout = new QVBoxLayout(&dialog);
    auto* tabs = new QTabWidget(&dialog);
    auto* scroll = new QScrollArea(tabs);
    scroll->setWidgetResizable(true);
    auto* page = new HotkeyEditorPanel(hotkeys_, menuBar(), scroll);
    scroll->setWidget(page);
    tabs->addTab(scroll, tr("Hotkeys"));
    auto* general = new QWidget(tabs);
    auto* general_form = new QFormLayout(general);
    general_form->addRow(tr("Language"), create_language_combo(general, [this] { refresh_language_actions(); }));
    tabs->insertTab(0, general, tr("General"));
    tabs->setCurrentIndex(1);
    layout->addWidget(tabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (exec_dialog(dialog) == QDialog::Accepted) {
        page->commit();
    }
}

} // namespace velmor::ui
