/*
 * Turns the program's arguments into a CommandLineRequest, and that request into the list a
 * running copy receives. The help check and the rewrite of the bare stress option work on plain
 * strings, so they can run before any parser does. Reading needs a parser that was configured here
 * and has processed the arguments, because values are looked up by the option names registered
 * here.
 */
#include "app/command_line.h"

#include "app/single_instance_message.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace velmor::app {

void configure_command_line_parser(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QObject::tr("Velmor raster image editor."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("files"), QObject::tr("Image or Photoshop files to open."), QStringLiteral("[files...]"));
    // The value name makes this option require a value, which is why
    // normalize_stress_test_arguments() has to run before the parser.
    parser.addOption({QStringLiteral("stress-test"),
        QObject::tr("Run the profiling stress test and exit (preset: smoke, quick, small, standard, or huge)."),
        QStringLiteral("preset")});
    parser.addOption({QStringLiteral("stress-report-dir"),
        QObject::tr("Directory for stress test reports (with --stress-test)."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("screenshot"),
        QObject::tr("Save a PNG of the Velmor window to <path>. With a running instance this forwards the request and "
                    "exits; otherwise the new instance captures after startup and exits."),
        QStringLiteral("path")});
    parser.addOption({QStringLiteral("screenshot-widget"),
        QObject::tr("Limit --screenshot to the child widget with this Qt object name."), QStringLiteral("name")});
    parser.addOption({QStringLiteral("screenshot-rect"),
        QObject::tr("Limit --screenshot to this region of the captured widget."), QStringLiteral("x,y,w,h")});
}

bool asks_for_help_or_version(QStringList const& arguments)
{
    static QStringList const answered_without_window{QStringLiteral("-h"), QStringLiteral("--help"),
        QStringLiteral("--help-all"), QStringLiteral("-v"), QStringLiteral("--version")};
    // Index 0 is the program's own path, not an option.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--")) {
            return false;
        }
        if (answered_without_window.contains(arguments[i])) {
            return true;
        }
    }
    return false;
}

void set_application_identity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Velmor"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.20"));
    QCoreApplication::setOrganizationName(QStringLiteral("Velmor"));
}

QStringList normalize_stress_test_arguments(QStringList arguments)
{
    for (QString& argument : arguments) {
        if (argument == QLatin1String("--stress-test")) {
            // The attached value keeps the parser from taking the next word: "--stress-test a.png"
            // becomes "--stress-test=quick a.png", and a.png stays a file.
            argument = QStringLiteral("--stress-test=quick");
        }
    }
    return arguments;
}

CommandLineRequest read_command_line(QCommandLineParser const& parser)
{
    CommandLineRequest request;
    request.stress_test = parser.isSet(QStringLiteral("stress-test"));
    // value() gives an empty string for an option that was not passed, so no isSet() check is
    // needed here.
    request.stress_value = parser.value(QStringLiteral("stress-test"));
    request.stress_report_dir = parser.value(QStringLiteral("stress-report-dir"));
    for (QString const& argument : parser.positionalArguments()) {
        if (!argument.isEmpty()) {
            // Only the text is resolved, so a missing file still gets a path: "a.png" started in
            // /work becomes "/work/a.png".
            request.files.append(QFileInfo(argument).absoluteFilePath());
        }
    }
    request.screenshot = parser.isSet(QStringLiteral("screenshot"));
    if (request.screenshot) {
        request.screenshot_path = QFileInfo(parser.value(QStringLiteral("screenshot"))).absoluteFilePath();
    }
    request.screenshot_widget = parser.value(QStringLiteral("screenshot-widget"));
    request.screenshot_rect = parser.value(QStringLiteral("screenshot-rect"));
    return request;
}

QStringList forwarding_list(CommandLineRequest const& request)
{
    QStringList entries = request.files;
    if (request.screenshot) {
        // One file and a screenshot make two entries, "/work/a.png" and the command text. A
        // screenshot alone makes one, and the receiver then does not raise its window.
        entries.append(screenshot_command(request.screenshot_path, request.screenshot_widget, request.screenshot_rect));
    }
    return entries;
}

} // namespace velmor::app
