/*
 * Renders a stress report as JSON and as plain text and saves both to disk. write_stress_reports
 * drives the work: it makes both texts from the unchanged report, then stores the stamped paths
 * and writes each text under a stamped and a "latest" name. The two renderers share the category
 * sums, the step ratio and the checksum text, so their figures come from the same source. Negative
 * values mark something unknown: the JSON drops such fields from a step but keeps them at report
 * level, and the text shows a dash, "n/a" or "unknown".
 */
#include "ui/main_window/stress/stress_report_files.h"

#include "ui/libraries/shared/library_files.h"
#include "ui/main_window/stress/stress_steps.h"
#include "ui/shell/settings/app_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>
#include <QTextStream>

#include <algorithm>

namespace velmor::ui {

namespace {

QJsonObject stress_size_json(QSize size)
{
    return QJsonObject{{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}};
}

QJsonObject stress_diag_json(RenderCacheDiagnostics const& d)
{
    // The pixel count goes in as a double, which holds whole numbers exactly up to 2^53.
    return QJsonObject{
        {QStringLiteral("full_refreshes"), d.full_refreshes},
        {QStringLiteral("partial_patches"), d.partial_patches},
        {QStringLiteral("move_precommit_patches"), d.move_precommit_patches},
        {QStringLiteral("forced_refreshes"), d.forced_refreshes},
        {QStringLiteral("dirty_region_batches"), d.dirty_region_batches},
        {QStringLiteral("dirty_region_rects"), d.dirty_region_rects},
        {QStringLiteral("dirty_region_pixels"), static_cast<double>(d.dirty_region_pixels)},
        {QStringLiteral("move_preview_patch_reuses"), d.move_preview_patch_reuses},
        {QStringLiteral("processing_overlays_shown"), d.processing_overlays_shown},
        {QStringLiteral("processing_overlay_frames"), d.processing_overlay_frames},
        {QStringLiteral("move_outline_previews"), d.move_outline_previews},
    };
}

QJsonObject stress_step_json(StressStepResult const& step)
{
    QJsonObject object{
        {QStringLiteral("id"), step.id},
        {QStringLiteral("label"), step.label},
        {QStringLiteral("category"), step.category},
        {QStringLiteral("ms"), step.ms},
        {QStringLiteral("frames"), step.frames},
        {QStringLiteral("inputs"), step.inputs},
        {QStringLiteral("timed_out"), step.timed_out},
        {QStringLiteral("diag"), stress_diag_json(step.diag)},
    };
    // A step without an area gets neither key, so a reader of the JSON must treat both as
    // optional.
    if (step.megapixels >= 0.0) {
        object.insert(QStringLiteral("megapixels"), step.megapixels);
        // Milliseconds become seconds first: 16 megapixels in 250 ms are 16 / 0.25 = 64 per
        // second. A step that took no time gets 0 here instead of a division by zero; the text
        // report shows a dash for it.
        object.insert(QStringLiteral("mp_per_s"), step.ms > 0.0 ? step.megapixels / (step.ms / 1000.0) : 0.0);
    }
    if (step.fps >= 0.0) {
        object.insert(QStringLiteral("fps"), step.fps);
    }
    // The baseline and its ratio come as a pair or not at all. Only a negative baseline counts as
    // missing, so 0 would still be written and passed to stress_step_ratio.
    if (step.baseline_ms >= 0.0) {
        object.insert(QStringLiteral("baseline_ms"), step.baseline_ms);
        object.insert(QStringLiteral("ratio"), stress_step_ratio(step.baseline_ms, step.ms));
    }
    return object;
}

// Categories in the order of their first step, with their summed times.
std::vector<std::pair<QString, double>> stress_category_sums(StressTestReport const& report)
{
    // A vector with a linear search keeps the order of first appearance, which a sorted map would
    // lose. Steps of paint 10 ms, move 5 ms and paint 20 ms give paint 30, then move 5.
    std::vector<std::pair<QString, double>> sums;
    for (StressStepResult const& step : report.steps) {
        auto found = std::find_if(
            sums.begin(), sums.end(), [&](auto const& entry) { return entry.first == step.category; });
        if (found == sums.end()) {
            sums.emplace_back(step.category, step.ms);
        } else {
            found->second += step.ms;
        }
    }
    return sums;
}

QString stress_decimal(double value, int decimals)
{
    // Fixed notation with a point as the decimal sign, whatever the user's locale, and no exponent
    // for large values: 1234.56 with one decimal gives "1234.6". The baseline table in the text
    // report depends on this, since it is meant to be pasted into C++ code.
    return QString::number(value, 'f', decimals);
}

QString stress_timestamp_stamp(QDateTime const& timestamp)
{
    // An aborted run never started its clock; its files still need a name.
    QDateTime const moment = timestamp.isValid() ? timestamp : QDateTime::currentDateTimeUtc();
    // File names carry local time while the reports' contents carry UTC, so the two differ by the
    // local offset: 14:05:09 UTC one hour east ends in "150509". The stamp stops at seconds, so
    // two reports from the same second share a name.
    return moment.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

} // namespace

QString default_stress_report_dir()
{
    // absolutePath() drops the file name, so settings in /cfg/app.ini lead to /cfg/stress-reports.
    return QFileInfo(app_settings().fileName()).absolutePath() + QStringLiteral("/stress-reports");
}

QString stress_checksum_text(std::uint64_t checksum)
{
    // Text rather than a JSON number, because a double can't hold every 64-bit value exactly.
    // Zeros fill it to 16 digits, and toUpper() covers the prefix as well: 0xabc becomes
    // "0X0000000000000ABC".
    return QStringLiteral("0x%1").arg(checksum, 16, 16, QLatin1Char('0')).toUpper();
}

QJsonDocument stress_report_json(StressTestReport const& report)
{
    QJsonObject screen = stress_size_json(report.screen);
    screen.insert(QStringLiteral("device_pixel_ratio"), report.device_pixel_ratio);
    // An unknown memory size stays in the JSON as -1, where the text report says "RAM unknown".
    QJsonObject const platform{
        {QStringLiteral("os"), report.os},
        {QStringLiteral("cpu_name"), report.cpu_name},
        {QStringLiteral("logical_cores"), report.logical_cores},
        {QStringLiteral("ram_mb"), static_cast<double>(report.ram_mb)},
        {QStringLiteral("screen"), screen},
    };
    QJsonObject const run{
        {QStringLiteral("preset"), report.preset},
        {QStringLiteral("canvas_px"), report.canvas_px},
        {QStringLiteral("window"), stress_size_json(report.window)},
        {QStringLiteral("canvas_viewport"), stress_size_json(report.canvas_viewport)},
        {QStringLiteral("offscreen"), report.offscreen},
        {QStringLiteral("interactive"), report.interactive},
        {QStringLiteral("settle_timeout_ms"), 30000},
    };
    // Each step lands on one side of the rating count: those with a baseline are only counted,
    // those without are listed by id. Five steps of which two lack a baseline give rated_steps 3
    // and two ids in unrated_steps.
    QJsonArray steps;
    QJsonArray unrated;
    int rated_steps = 0;
    for (StressStepResult const& step : report.steps) {
        steps.append(stress_step_json(step));
        if (step.baseline_ms < 0.0) {
            unrated.append(step.id);
        } else {
            ++rated_steps;
        }
    }
    QJsonArray categories;
    for (auto const& [name, ms] : stress_category_sums(report)) {
        categories.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("ms"), ms}});
    }
    // QJsonObject keeps its keys sorted, so the order written here is not the order in the file;
    // steps and categories are arrays because their order matters. The score, the ratio and the
    // memory figures keep their -1 when unknown, so readers must test for negative values.
    QJsonObject root{
        {QStringLiteral("schema_version"), 1},
        {QStringLiteral("app_version"), report.app_version},
        {QStringLiteral("build_type"), report.build_type},
        {QStringLiteral("source_revision"), report.source_revision},
        {QStringLiteral("qt_version"), report.qt_version},
        {QStringLiteral("timestamp_utc"), report.timestamp_utc.toUTC().toString(Qt::ISODate)},
        {QStringLiteral("platform"), platform},
        {QStringLiteral("run"), run},
        {QStringLiteral("steps"), steps},
        {QStringLiteral("categories"), categories},
        {QStringLiteral("totals"),
            QJsonObject{{QStringLiteral("ms"), report.total_ms}, {QStringLiteral("rated_steps"), rated_steps},
                {QStringLiteral("unrated_steps"), unrated}}},
        {QStringLiteral("rating"),
            QJsonObject{{QStringLiteral("score"), report.score},
                {QStringLiteral("geomean_ratio"), report.geomean_ratio},
                {QStringLiteral("baseline_tag"), report.baseline_tag}}},
        {QStringLiteral("memory"),
            QJsonObject{{QStringLiteral("peak_working_set_mb"), static_cast<double>(report.peak_working_set_mb)},
                {QStringLiteral("working_set_end_mb"), static_cast<double>(report.working_set_end_mb)}}},
        {QStringLiteral("document"),
            QJsonObject{{QStringLiteral("final_layer_count"), report.final_layer_count},
                {QStringLiteral("composite_checksum_fnv1a64"), stress_checksum_text(report.composite_checksum)},
                {QStringLiteral("checksum_note"), QStringLiteral("comparable on this machine only (text AA varies)")}}},
        {QStringLiteral("warnings"), QJsonArray::fromStringList(report.warnings)},
        {QStringLiteral("cancelled"), report.cancelled},
        {QStringLiteral("success"), report.success},
    };
    return QJsonDocument(root);
}

QString stress_report_text(StressTestReport const& report)
{
    QString text;
    QTextStream out(&text);
    QString const rule(88, QLatin1Char('-'));
    out << "Velmor Stress Test Report\n";
    out << "=========================\n";
    out << "Velmor " << report.app_version << " (" << report.build_type << ")  Qt " << report.qt_version << "  |  "
        << report.timestamp_utc.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << " UTC\n";
    // Adding 512 before the integer division rounds to the nearest gigabyte: 16300 MB gives 16812
    // / 1024 = 16, where plain division would give 15.
    QString const memory = report.ram_mb < 0 ? QStringLiteral("RAM unknown")
                                             : QStringLiteral("%1 GB RAM").arg((report.ram_mb + 512) / 1024);
    out << report.cpu_name << ", " << report.logical_cores << " threads, " << memory << "  |  " << report.os << "\n";
    out << "Preset: " << report.preset << " (" << report.canvas_px << " px)  |  window " << report.window.width()
        << "x" << report.window.height() << ", viewport " << report.canvas_viewport.width() << "x"
        << report.canvas_viewport.height();
    if (report.offscreen) {
        out << "  |  OFFSCREEN (numbers not comparable to real-screen runs)";
    }
    out << "\n\n";
    // A negative width aligns left and a positive one right. The row format in the loop below must
    // use the same widths or the columns drift from their headings. arg() pads but doesn't cut, so
    // an id longer than 32 characters pushes the rest of its row to the right.
    out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
               .arg(QStringLiteral("STEP"), -32)
               .arg(QStringLiteral("CATEGORY"), -12)
               .arg(QStringLiteral("MS"), 9)
               .arg(QStringLiteral("FPS"), 7)
               .arg(QStringLiteral("MP/S"), 7)
               .arg(QStringLiteral("RATIO"), 7);
    out << rule << "\n";
    QString const dash = QStringLiteral("-");
    for (StressStepResult const& step : report.steps) {
        QString const fps = step.fps < 0.0 ? dash : stress_decimal(step.fps, 1);
        // The time is checked as well as the area, which keeps the division away from zero; a dash
        // therefore means either no area or no measured time.
        QString const mps = step.megapixels < 0.0 || step.ms <= 0.0
            ? dash
            : stress_decimal(step.megapixels / (step.ms / 1000.0), 1);
        // The ratio is worked out only when there is a baseline, because -1 is a marker and not a
        // time.
        QString const ratio
            = step.baseline_ms < 0.0 ? dash : stress_decimal(stress_step_ratio(step.baseline_ms, step.ms), 2);
        out << QStringLiteral("%1 %2 %3 %4 %5 %6%7\n")
                   .arg(step.id, -32)
                   .arg(step.category, -12)
                   .arg(stress_decimal(step.ms, 1), 9)
                   .arg(fps, 7)
                   .arg(mps, 7)
                   .arg(ratio, 7)
                   .arg(step.timed_out ? QStringLiteral("  [TIMED OUT]") : QString());
    }
    out << rule << "\n";
    QStringList subtotals;
    for (auto const& [name, ms] : stress_category_sums(report)) {
        // Subtotals are in seconds although the step rows are in milliseconds: 12345 ms shows as
        // "12.3s".
        subtotals << name + QLatin1Char(' ') + stress_decimal(ms / 1000.0, 1) + QLatin1Char('s');
    }
    out << "Category subtotals: " << subtotals.join(QStringLiteral(" | ")) << "\n\n";
    out << "TOTAL: " << stress_decimal(report.total_ms / 1000.0, 1) << " s        RATING: ";
    // A negative score means the run has no rating. A score of 0 is a valid one and is printed.
    if (report.score >= 0.0) {
        out << stress_decimal(report.score, 0) << "   (1000 = baseline " << report.baseline_tag << ")";
    } else {
        out << "n/a";
    }
    out << "\n";
    out << "Peak working set: "
        << (report.peak_working_set_mb < 0 ? QStringLiteral("unknown")
                                           : QStringLiteral("%1 MB").arg(report.peak_working_set_mb))
        << "   Final composite checksum: " << stress_checksum_text(report.composite_checksum) << " ("
        << report.final_layer_count << " layers)\n";
    if (report.warnings.isEmpty()) {
        out << "Warnings: (none)\n";
    } else {
        out << "Warnings:\n";
        for (QString const& warning : report.warnings) {
            out << "  - " << warning << "\n";
        }
    }
    out << "\nSuggested baseline table (paste over kStepBaselines in main_window_stress_test\n";
    out << "after verifying this run, and bump kBaselineTag):\n";
    // Steps are listed whether or not they have a baseline, so a new step can get its first entry
    // from here. Times are rounded to one decimal: 12.34 ms for a step "x" prints as {"x", 12.3}.
    for (StressStepResult const& step : report.steps) {
        out << "    {\"" << step.id << "\", " << stress_decimal(step.ms, 1) << "},\n";
    }
    // The stream is still alive at the return, so anything it holds back must reach the string
    // first.
    out.flush();
    return text;
}

bool write_text_file(QString const& path, QString const& text)
{
    return save_file_atomically(path, text.toUtf8());
}

void write_stress_reports(StressTestReport& report, QString const& folder)
{
    QDir const dir(folder);
    // mkpath(".") creates the folder itself along with any missing parents. If that fails, both
    // paths in the report are left as they were, which the results dialog relies on when it looks
    // for an empty text_path.
    if (!dir.exists() && !QDir(folder).mkpath(QStringLiteral("."))) {
        report.warnings << QStringLiteral("Could not create report directory %1").arg(folder);
        report.success = false;
        return;
    }
    // Taken once for both names. With an invalid timestamp each call would read the clock again,
    // and the JSON and text files of one run could end up with different stamps.
    QString const stamp = stress_timestamp_stamp(report.timestamp_utc);
    // Both texts are made before the report is touched again, and the "latest" files reuse the
    // same strings, so they match the stamped ones in content.
    QString const json = QString::fromUtf8(stress_report_json(report).toJson(QJsonDocument::Indented));
    QString const text = stress_report_text(report);
    // The paths are set before the writing, so they are filled in even when a write then fails;
    // success tells whether the files can be relied on.
    report.json_path = dir.filePath(QStringLiteral("stress-%1.json").arg(stamp));
    report.text_path = dir.filePath(QStringLiteral("stress-%1.txt").arg(stamp));
    bool written = write_text_file(report.json_path, json);
    // The call stands to the left of && so that it runs even after an earlier failure. With the
    // operands swapped, one failed file would stop the remaining ones from being written.
    written = write_text_file(report.text_path, text) && written;
    written = write_text_file(dir.filePath(QStringLiteral("stress-latest.json")), json) && written;
    written = write_text_file(dir.filePath(QStringLiteral("stress-latest.txt")), text) && written;
    if (!written) {
        // This warning reaches only the report in memory, since the texts were rendered earlier.
        report.warnings << QStringLiteral("One or more report files could not be written to %1").arg(folder);
        report.success = false;
    }
}

} // namespace velmor::ui
