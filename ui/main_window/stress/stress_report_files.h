#pragma once

#include "ui/main_window/stress/stress_report.h"

#include <QJsonDocument>
#include <QString>

namespace velmor::ui {

// The settings file's folder + "/stress-reports" (nothing is created).
QString default_stress_report_dir();

// The JSON report, schema version 1.
QJsonDocument stress_report_json(StressTestReport const& report);
// The text report people read (also the results dialog's text).
QString stress_report_text(StressTestReport const& report);
// "0X" and the checksum as 16 upper-case hexadecimal digits.
QString stress_checksum_text(std::uint64_t checksum);

// The text as UTF-8 through the program's atomic writer; false when the file
// could not be written whole (the old file then stays as it was).
bool write_text_file(QString const& path, QString const& text);

// Writes "stress-<local time>.json" and ".txt" and the "stress-latest" copies
// into the folder (created when missing), stores the stamped paths in the
// report, and on any failure adds a warning and clears `success`. The files
// hold the report as it was before writing began.
void write_stress_reports(StressTestReport& report, QString const& folder);

} // namespace velmor::ui
