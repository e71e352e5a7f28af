#include "ui/main_window/main_window.h"

#include "render/document_render.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/document_opening.h"
#include "ui/shell/icons/app_icons.h"
#include "ui/shell/settings/app_settings.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/file_dialogs.h"
#include "ui/shell/hotkeys/hotkey_editor_panel.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/localization/language_preferences.h"
#include "ui/shell/localization/translation_binding.h"
#include "ui/shell/localization/window_retranslation.h"
#include "ui/shell/startup/startup_splash.h"
#include "ui/shell/status/zoom_status_bar.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QFormLayout>
#include <QMenuBar>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <exception>

namespace velmor::ui {

namespace {

PixelBuffer white_rgba8(int width, int height)
{
    PixelBuffer pixels(width, height, PixelFormat::rgba8());
    pixels.clear(255);
    return pixels;
}

int stress_side(StressPreset preset)
{
    switch (preset) {
    case StressPreset::smoke:
        return 256;
    case StressPreset::quick:
        return 512;
    case StressPreset::small:
        return 1024;
    case StressPreset::standard:
        return 2048;
    case StressPreset::huge:
        return 4096;
    }
    return 512;
}

// A document of three layers in different blend modes, so the run exercises
// the compositor rather than a copy.
Document stress_document(int side)
{
    Document document(side, side, PixelFormat::rgba8());
    document.add_pixel_layer("Background", white_rgba8(side, side));
    for (int index = 0; index < 2; ++index) {
        PixelBuffer pixels(side, side, PixelFormat::rgba8());
        for (int y = 0; y < side; ++y) {
            std::uint8_t* row = pixels.row(y).data();
            for (int x = 0; x < side; ++x) {
                row[4 * x + 0] = static_cast<std::uint8_t>((x * (index + 1)) & 255);
                row[4 * x + 1] = static_cast<std::uint8_t>((y * (index + 2)) & 255);
                row[4 * x + 2] = static_cast<std::uint8_t>(((x + y) / (index + 1)) & 255);
                row[4 * x + 3] = static_cast<std::uint8_t>(128 + 64 * index);
            }
        }
        Layer& layer = document.add_pixel_layer(index == 0 ? "Multiply" : "Overlay", pixels);
        layer.set_blend_mode(index == 0 ? BlendMode::multiply : BlendMode::overlay);
    }
    return document;
}

bool write_text_atomically(QString const& path, QString const& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        return false;
    }
    QByteArray const bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

Document make_start_document()
{
    Document document(1024, 768, PixelFormat::rgba8());
    document.print_settings().horizontal_resolution = 300.0;
    document.print_settings().vertical_resolution = 300.0;
    document.add_pixel_layer("Background", white_rgba8(1024, 768));
    return document;
}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("velmorMainWindow"));
    setWindowTitle(QStringLiteral("Velmor"));
    setWindowIcon(velmor_app_icon());
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("documentTabs"));
    tabs_->setDocumentMode(true);
    setCentralWidget(tabs_);
    auto* status_bar = new ZoomStatusBar(this);
    setStatusBar(status_bar);
    statusBar()->setObjectName(QStringLiteral("mainStatusBar"));
    zoom_edit_ = new ZoomPercentEdit(status_bar);
    bind_tooltip(zoom_edit_, "Zoom percentage. Type a new value and press Enter.");
    status_bar->set_left_widget(zoom_edit_);
    connect(zoom_edit_, &ZoomPercentEdit::zoom_percent_committed, this, [this](double percent) {
        if (CanvasWidget* canvas = current_canvas()) {
            canvas->set_zoom_centered(percent / 100.0);
        }
        refresh_zoom_field();
    });
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { refresh_zoom_field(); });
    resize(1280, 860);
    auto session = std::make_unique<DocumentSession>();
    session->document = make_start_document();
    add_session(std::move(session), tr("Untitled"));
    build_menus();
    hotkeys_.apply_to_actions();
    refresh_zoom_field();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate_window(this);
        update_language_menu_checks(language_menu_);
    }
}

void MainWindow::refresh_zoom_field()
{
    if (CanvasWidget* canvas = current_canvas()) {
        zoom_edit_->setEnabled(true);
        zoom_edit_->set_display_zoom(canvas->zoom());
    } else {
        zoom_edit_->clear_display();
        zoom_edit_->setEnabled(false);
    }
}

void MainWindow::build_menus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* open = file->addAction(tr("&Open..."), this, [this] { open_document(); });
    hotkeys_.register_command(open, QStringLiteral("file.open"), {QKeySequence(QKeySequence::Open)});
    file->addSeparator();
    QAction* quit = file->addAction(tr("&Quit"), this, [this] { close(); });
    hotkeys_.register_command(quit, QStringLiteral("file.quit"), {QKeySequence(Qt::CTRL | Qt::Key_Q)});
    build_view_menu();
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    QAction* preferences = edit->addAction(tr("&Preferences..."), this, [this] { show_preferences(); });
    hotkeys_.register_command(preferences, QStringLiteral("edit.preferences"), {QKeySequence(Qt::CTRL | Qt::Key_Comma)});
    language_menu_ = add_language_menu(menuBar());
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    QAction* about = help->addAction(tr("&About Velmor..."), this, [this] { show_about_splash(this); });
    about->setMenuRole(QAction::AboutRole);
    hotkeys_.register_command(about, QStringLiteral("help.about"), {});

    // Texts that follow a language switch: each keeps its source.
    bind_action_text(file->menuAction(), "&File");
    bind_action_text(open, "&Open...");
    bind_action_text(quit, "&Quit");
    bind_action_text(edit->menuAction(), "&Edit");
    bind_action_text(preferences, "&Preferences...");
    bind_action_text(help->menuAction(), "&Help");
    bind_action_text(about, "&About Velmor...");
    struct Bound {
        char const* id;
        char const* source;
    };
    for (Bound const& bound : {Bound{"view.zoomIn", "Zoom &In"}, Bound{"view.zoomOut", "Zoom &Out"},
             Bound{"view.fit", "&Fit on Screen"}, Bound{"view.actualPixels", "&Actual Pixels"}}) {
        if (HotkeyCommand const* command = hotkeys_.find_command(QString::fromLatin1(bound.id))) {
            bind_action_text(command->action.data(), bound.source);
        }
    }
    for (QAction* action : menuBar()->actions()) {
        if (action->text() == tr("&View")) {
            bind_action_text(action, "&View");
        }
    }
}

void MainWindow::open_document()
{
    QSettings settings = app_settings();
    QString const folder = settings.value(QStringLiteral("lastOpenDirectory")).toString();
    QList<QString> const paths = get_open_file_names(this, tr("Open"), folder,
        open_file_dialog_filter(), nullptr,
        QStringLiteral("openDocumentDialog"));
    if (!paths.isEmpty()) {
        settings.setValue(QStringLiteral("lastOpenDirectory"), QFileInfo(paths.first()).absolutePath());
        open_command_line_files(paths);
    }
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
    general_form->addRow(tr("Language"),
        create_language_combo(general, [this] { update_language_menu_checks(language_menu_); }));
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

MainWindow::~MainWindow() = default;

CanvasWidget* MainWindow::current_canvas() const
{
    return qobject_cast<CanvasWidget*>(tabs_->currentWidget());
}

void MainWindow::build_view_menu()
{
    QMenu* view = menuBar()->addMenu(tr("&View"));
    auto add = [this, view](QString const& text, QString const& id, QKeySequence const& keys, auto apply) {
        QAction* action = view->addAction(text, this, [this, apply] {
            if (CanvasWidget* canvas = current_canvas()) {
                apply(*canvas);
            }
        });
        hotkeys_.register_command(action, id, {keys});
    };
    add(tr("Zoom &In"), QStringLiteral("view.zoomIn"), QKeySequence(QKeySequence::ZoomIn),
        [](CanvasWidget& canvas) { canvas.set_zoom_centered(canvas.zoom() * 2.0); });
    add(tr("Zoom &Out"), QStringLiteral("view.zoomOut"), QKeySequence(QKeySequence::ZoomOut),
        [](CanvasWidget& canvas) { canvas.set_zoom_centered(canvas.zoom() / 2.0); });
    add(tr("&Fit on Screen"), QStringLiteral("view.fit"), QKeySequence(Qt::CTRL | Qt::Key_0),
        [](CanvasWidget& canvas) { canvas.fit_to_view(); });
    add(tr("&Actual Pixels"), QStringLiteral("view.actualPixels"), QKeySequence(Qt::CTRL | Qt::Key_1),
        [](CanvasWidget& canvas) {
            canvas.set_zoom_centered(1.0);
            canvas.center_document_in_view();
        });
}

void MainWindow::add_session(std::unique_ptr<DocumentSession> session, QString const& title)
{
    auto* canvas = new CanvasWidget(tabs_);
    canvas->setMinimumSize(200, 150);
    canvas->set_status_callback([this](QString const& text) { statusBar()->showMessage(text, 4000); });
    canvas->set_view_changed_callback([this] { refresh_zoom_field(); });
    canvas->set_document(&session->document);
    session->view = canvas;
    int const index = tabs_->addTab(canvas, title);
    tabs_->setCurrentIndex(index);
    // The canvas has its size only once the tab is laid out.
    QTimer::singleShot(0, canvas, [canvas] { canvas->fit_to_view(); });
    sessions_.push_back(std::move(session));
}

bool MainWindow::open_document_path(QString const& path)
{
    try {
        QStringList warnings;
        auto session = std::make_unique<DocumentSession>();
        session->path = path;
        session->document = read_document_for_opening(path, warnings);
        add_session(std::move(session), QFileInfo(path).fileName());
        if (!warnings.isEmpty()) {
            statusBar()->showMessage(warnings.join(QStringLiteral(" ")), 8000);
        }
    } catch (std::exception const& error) {
        statusBar()->showMessage(QString::fromUtf8(error.what()));
        return false;
    }
    return true;
}

void MainWindow::open_command_line_files(QList<QString> const& paths)
{
    for (QString const& path : paths) {
        if (!path.isEmpty()) {
            open_document_path(path);
        }
    }
}

void MainWindow::activate_for_second_instance(QList<QString> const& paths)
{
    if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    if (!isVisible()) {
        show();
    }
    raise();
    activateWindow();
    open_command_line_files(paths);
}

bool MainWindow::save_debug_screenshot(QString const& path, QString const& widget_name, QRect const& rect)
{
    QWidget* target = this;
    if (!widget_name.isEmpty()) {
        target = findChild<QWidget*>(widget_name, Qt::FindChildrenRecursively);
        if (target == nullptr) {
            return false;
        }
    }
    bool const whole = rect.right() < rect.left() || rect.bottom() < rect.top();
    QPixmap const picture = whole ? target->grab() : target->grab(rect);
    // Written through a temporary file, so a failed write never leaves a
    // truncated picture where an older one was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QImageWriter writer(&file, QFileInfo(path).suffix().toLatin1());
    if (!writer.write(picture.toImage()) || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void MainWindow::show_update_available(UpdateInfo const& info)
{
    QMessageBox box(QMessageBox::Information, tr("Update Available"),
        tr("Velmor %1 is available. You are using version %2.\n\nDownload it, quit Velmor, and install the new "
           "version.")
            .arg(info.version, QStringLiteral("0.20")),
        QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("updateAvailableMessageBox"));
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* download = box.addButton(tr("Download"), QMessageBox::AcceptRole);
    box.addButton(tr("Not Now"), QMessageBox::RejectRole);
    box.setDefaultButton(download);
    box.exec();
    if (box.clickedButton() == download && !QDesktopServices::openUrl(info.download_url)) {
        statusBar()->showMessage(tr("Could not open the download link"));
    }
}

void MainWindow::refresh_native_frame_after_overlay()
{
    QTimer::singleShot(0, this, [this] { update(); });
}

void MainWindow::start_cli_stress_test(StressTestOptions options)
{
    options.from_command_line = true;
    QTimer::singleShot(0, this, [this, options] {
        bool const succeeded = run_stress_test(options);
        for (auto& session : sessions_) {
            session->modified = false;
        }
        QCoreApplication::exit(succeeded ? 0 : 1);
    });
}

// The least run: renders a layered document of the preset's size a few times
// and reports the times; the full scenario and its rating grow here.
bool MainWindow::run_stress_test(StressTestOptions const& options)
{
    try {
        int const side = stress_side(options.preset);
        Document const document = stress_document(side);
        QString report;
        QTextStream out(&report);
        out << "Velmor stress test, preset " << stress_preset_name(options.preset) << ", " << side << " x " << side
            << " pixels, 3 layers\n";
        for (int pass = 0; pass < 3; ++pass) {
            QElapsedTimer timer;
            timer.start();
            QImage const image = qimage_from_document(document, false);
            if (image.isNull()) {
                throw std::runtime_error("The stress document could not be rendered.");
            }
            out << "render " << pass + 1 << ": " << timer.elapsed() << " ms\n";
        }
        out.flush();
        std::fputs(report.toUtf8().constData(), stdout);
        std::fflush(stdout);
        if (!options.report_dir.isEmpty()) {
            QDir const folder(options.report_dir);
            QString const file = folder.filePath(QStringLiteral("stress-%1.txt").arg(stress_preset_name(options.preset)));
            if (!QDir().mkpath(folder.absolutePath()) || !write_text_atomically(file, report)) {
                std::fprintf(stderr, "Could not write the stress test report to %s.\n",
                    QDir::toNativeSeparators(file).toUtf8().constData());
                return false;
            }
        }
        return true;
    } catch (std::exception const& error) {
        std::fprintf(stderr, "The stress test failed: %s\n", error.what());
        return false;
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    for (std::unique_ptr<DocumentSession> const& session : sessions_) {
        auto const* canvas = qobject_cast<CanvasWidget const*>(session->view);
        if (canvas != nullptr && canvas->processing_operation_active()) {
            event->ignore();
            QTimer::singleShot(50, this, [this] { close(); });
            return;
        }
    }
    QMainWindow::closeEvent(event);
}

} // namespace velmor::ui
