// The program's entry: help and version, answered without a window; else
// scale, application object, fonts, language, command line; then either hand
// the request to a running copy and end, or build the main window and run the
// event loop.
#include "app/command_line.h"
#include "app/single_instance.h"
#include "app/single_instance_message.h"
#include "app/startup.h"
#include "app/startup_profile.h"
#include "app/velmor_application.h"
#include "ui/main_window/files/file_commands.h"
#include "ui/main_window/files/image_reader_limit.h"
#include "ui/main_window/main_window.h"
#include "ui/shell/icons/app_icons.h"
#include "ui/shell/localization/localization_manager.h"
#include "ui/shell/startup/startup_splash.h"

#include <QFontDatabase>
#include <QLocalServer>
#include <QPointer>
#include <QTimer>
#include <QtPlugin>

#include <cstdio>

// The toolkit's image reader decodes HEIF through our static libheif plugin.
Q_IMPORT_PLUGIN(VelmorHeifPlugin)

using namespace velmor;

// Exit codes chosen here: 0 after a forwarded request, 2 for an unknown stress preset, 3 when a
// requested screenshot could not be saved; otherwise the event loop's own.
int main(int argc, char** argv)
{
    // Taken from argv because QCoreApplication::arguments() needs an application object, and which
    // kind to create is not decided yet.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    if (app::asks_for_help_or_version(arguments)) {
        QCoreApplication application(argc, argv);
        app::set_application_identity();
        // Loaded before the parser is configured, since tr() picks the language when each
        // description is added; the windowed path below keeps the same order.
        ui::LocalizationManager::instance().load_saved_language();
        QCommandLineParser parser;
        app::configure_command_line_parser(parser);
        parser.process(QCoreApplication::arguments()); // prints the answer and ends the program
        return 0;
    }

    app::StartupProfile profile;
    // The toolkit reads the scale when the application object is created.
    app::apply_interface_scale_from_settings();

    app::VelmorApplication application(argc, argv);
    QApplication::setStyle(new app::InteractionHintsStyle);
    app::set_application_identity();
    QApplication::setApplicationDisplayName(QString());
    QApplication::setWindowIcon(ui::velmor_app_icon());
    // Large flat images are the editor's daily work; the toolkit's default
    // refuses anything above 128 MB of decoded pixels.
    ui::raise_image_reader_allocation_limit();

    // Shared by both roots, so a folder reached from each of them is registered once.
    QSet<QString> font_folders_seen;
    for (QString const& folder : app::application_font_folders(QCoreApplication::applicationDirPath())) {
        app::register_font_folder(QDir(folder), font_folders_seen);
    }
    QApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    ui::LocalizationManager::instance().load_saved_language();

    QCommandLineParser parser;
    app::configure_command_line_parser(parser);
    parser.process(app::normalize_stress_test_arguments(QCoreApplication::arguments()));
    app::CommandLineRequest const request = app::read_command_line(parser);

    std::optional<ui::StressPreset> preset;
    if (request.stress_test) {
        // Checked before forwarding and before the window exists, so a mistyped preset ends at
        // once; the start-up benchmark relies on exit code 2 from here.
        preset = ui::stress_preset_from_string(request.stress_value);
        if (!preset) {
            std::fprintf(stderr, "Unknown stress test preset '%s' (use quick, small, standard, or huge)\n",
                request.stress_value.toUtf8().constData());
            return 2;
        }
    }

    // The variable only has to exist, so even "0" turns sharing off. A stress run stays in its own
    // process, and the same flag below keeps it from listening.
    bool const forwarding = !qEnvironmentVariableIsSet("VELMOR_NO_SINGLE_INSTANCE") && !request.stress_test;
    // A start without arguments sends an empty list, which plan_forwarded_request() turns into
    // activate = true, so the running window comes forward.
    if (forwarding && app::forward_to_running_instance(app::forwarding_list(request))) {
        return 0;
    }

    ui::MainWindow window;
    profile.window_constructed();
    int exit_code = 0;
    {
        // Incoming connections use the window by reference, so the server lives in this inner
        // block and ends first.
        QLocalServer server;
        if (forwarding) {
            app::start_single_instance_server(server, window);
        }
        window.show();
        profile.window_shown(&window);

        if (request.stress_test) {
            ui::StressTestOptions options;
            options.preset = *preset;
            options.report_dir = request.stress_report_dir;
            window.start_cli_stress_test(options);
            exit_code = QApplication::exec();
        } else {
            // QPointer becomes null when the window is destroyed, so a splash callback that comes
            // late does nothing.
            QPointer<ui::MainWindow> guarded(&window);
            ui::show_startup_splash(
                &window, [guarded](ui::UpdateInfo const& info) {
                    if (guarded) {
                        guarded->show_update_available(info);
                    }
                },
                [guarded] {
                    if (guarded) {
                        guarded->refresh_native_frame_after_overlay();
                    }
                });
            // From here a file-open event goes straight to the window; those queued earlier are
            // collected just below and open together with the command line's files.
            application.file_open_handler = [&window](QString const& path) {
                window.activate_for_second_instance({path});
            };
            QList<QString> const files = application.take_start_files(request.files);
            if (!files.isEmpty()) {
                window.file_commands().open_files_at_start(files);
            }
            if (request.screenshot) {
                // The delay runs inside the event loop started below, which gives the window 1.5 s
                // to appear and paint. The captured request lives until main() returns, so it
                // outlasts the timer.
                QTimer::singleShot(1500, &window, [&window, &request] {
                    bool const saved = window.save_debug_screenshot(request.screenshot_path,
                        request.screenshot_widget, app::parse_screenshot_rect(request.screenshot_rect));
                    QCoreApplication::exit(saved ? 0 : 3);
                });
            }
            exit_code = QApplication::exec();
            // The application object outlives the window, so the handler with its reference to the
            // window must go first.
            application.file_open_handler = nullptr;
        }
    } // the server goes before the window
    return exit_code;
}
