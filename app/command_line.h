#pragma once

#include "ui/main_window/stress/stress_presets.h"

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmor::app {

// The parser with the program's description, help, version, the five options
// and the "files" argument.
void configure_command_line_parser(QCommandLineParser& parser);

// Help and version need no window: asked for, they are answered before the
// window system is reached, so they also answer on a terminal with no
// display. Options end at a lone "--", after which everything is a file.
bool asks_for_help_or_version(QStringList const& arguments);

// The names the settings, the socket and the version text go by.
void set_application_identity();

// A bare "--stress-test" means the quick preset; a preset must be attached
// with "=", so a separate word after it stays a file.
QStringList normalize_stress_test_arguments(QStringList arguments);

struct CommandLineRequest {
    bool stress_test = false;
    QString stress_value;
    QString stress_report_dir;
    QList<QString> files; // absolute, in command-line order
    bool screenshot = false;
    QString screenshot_path; // absolute
    QString screenshot_widget;
    QString screenshot_rect;
};

// Reads a processed parser; relative paths are made absolute here, in the
// process whose current folder the user meant.
CommandLineRequest read_command_line(QCommandLineParser const& parser);

// The list sent to a running copy: the files, then the screenshot command.
QStringList forwarding_list(CommandLineRequest const& request);

} // namespace velmor::app
