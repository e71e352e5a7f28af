/*
 * Checks the JSON and text forms of a stress report and the writing of both to disk. One fixed
 * sample report feeds most tests, so exact strings can be compared; its steps cover a rated step,
 * one without a baseline and one that timed out. The text is checked by line position, which means
 * that a line added to the report shifts the expectations after it. The file tests use temporary
 * folders and look at both the files and the success flag, warnings and paths that the writer puts
 * back into the report.
 */
#include "ui/main_window/stress/stress_report_files.h"
#include "ui/main_window/stress/stress_steps.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmor::ui {
namespace {

// Several expectations below are worked out from these numbers, so a change here has to be carried
// through to them.
StressTestReport sample_stress_report()
{
    StressTestReport report;
    report.app_version = QStringLiteral("0.20");
    report.build_type = QStringLiteral("debug");
    report.preset = QStringLiteral("smoke");
    report.cpu_name = QStringLiteral("Test CPU");
    report.os = QStringLiteral("Test OS");
    report.qt_version = QStringLiteral("6.4.2");
    report.logical_cores = 8;
    // Exactly 1.5 GiB, so the text form has to round a half up to 2 GB.
    report.ram_mb = 1536;
    report.canvas_px = 512;
    report.window = QSize(1000, 700);
    report.canvas_viewport = QSize(670, 511);
    report.offscreen = true;
    report.timestamp_utc = QDateTime(QDate(2026, 7, 1), QTime(12, 30, 5), Qt::UTC);
    report.total_ms = 12345.0;
    report.baseline_tag = QStringLiteral("quick@test");
    // 171 is 0xAB, which shows the zero padding of the hexadecimal form.
    report.composite_checksum = 171;
    report.final_layer_count = 3;
    report.score = 1234.0;
    report.geomean_ratio = 1.234;
    report.success = true;

    // Half the baseline time gives ratio 2, and 0.262144 megapixels in 0.05 s give 5.24288 MP/s.
    StressStepResult area;
    area.id = QStringLiteral("01_create_document");
    area.label = QStringLiteral("Create document + first composite");
    area.category = QStringLiteral("setup");
    area.ms = 50.0;
    area.megapixels = 0.262144;
    area.baseline_ms = 100.0;
    StressStepResult plain;
    plain.id = QStringLiteral("05_monitor_body");
    plain.category = QStringLiteral("paint");
    plain.ms = 0.0;
    plain.megapixels = 1.0; // an area but no time: 0 in the JSON, "-" in the text
    StressStepResult timed_out;
    timed_out.id = QStringLiteral("29_move_small_live");
    // Shares its category with the step before, so three steps make two category subtotals.
    timed_out.category = QStringLiteral("paint");
    timed_out.ms = 30001.0;
    timed_out.fps = 59.94;
    timed_out.frames = 7;
    timed_out.timed_out = true;
    timed_out.baseline_ms = 500.0;
    report.steps = {area, plain, timed_out};
    return report;
}

TEST(StressReportJson, MembersTypesAndOptionalFields)
{
    QJsonObject const root = stress_report_json(sample_stress_report()).object();
    EXPECT_EQ(root.value("schema_version").toInt(), 1);
    EXPECT_EQ(root.value("build_type").toString(), "debug");
    EXPECT_TRUE(root.contains("source_revision"));
    EXPECT_EQ(root.value("timestamp_utc").toString(), "2026-07-01T12:30:05Z");
    QJsonObject const run = root.value("run").toObject();
    EXPECT_EQ(run.value("settle_timeout_ms").toInt(), 30000);
    EXPECT_EQ(run.value("canvas_px").toInt(), 512);
    EXPECT_TRUE(run.value("offscreen").toBool());
    EXPECT_EQ(run.value("window").toObject().value("width").toInt(), 1000);
    EXPECT_EQ(root.value("platform").toObject().value("ram_mb").toDouble(), 1536.0);

    QJsonArray const steps = root.value("steps").toArray();
    ASSERT_EQ(steps.size(), 3);
    QJsonObject const area = steps[0].toObject();
    // Megapixels over seconds: the step's 50 ms are 0.05 s.
    EXPECT_DOUBLE_EQ(area.value("mp_per_s").toDouble(), 0.262144 / 0.05);
    EXPECT_DOUBLE_EQ(area.value("ratio").toDouble(), 2.0);
    EXPECT_FALSE(area.contains("fps"));
    // The diagnostics are written in full even though the sample sets none of them.
    EXPECT_EQ(area.value("diag").toObject().size(), 11);
    QJsonObject const plain = steps[1].toObject();
    // The default of -1 tells a missing member from one that is present and zero.
    EXPECT_EQ(plain.value("mp_per_s").toDouble(-1), 0.0);
    // A step without a baseline leaves both members out instead of writing -1.
    EXPECT_FALSE(plain.contains("baseline_ms"));
    EXPECT_FALSE(plain.contains("ratio"));
    QJsonObject const timed_out = steps[2].toObject();
    // Unset measurements are left out as well, here the area and above the fps.
    EXPECT_FALSE(timed_out.contains("megapixels"));
    EXPECT_DOUBLE_EQ(timed_out.value("fps").toDouble(), 59.94);
    EXPECT_TRUE(timed_out.value("timed_out").toBool());

    QJsonArray const categories = root.value("categories").toArray();
    ASSERT_EQ(categories.size(), 2);
    EXPECT_EQ(categories[1].toObject().value("name").toString(), "paint");
    // The untimed paint step adds 0 to the 30001 ms of the timed-out one.
    EXPECT_DOUBLE_EQ(categories[1].toObject().value("ms").toDouble(), 30001.0);
    QJsonObject const totals = root.value("totals").toObject();
    EXPECT_EQ(totals.value("rated_steps").toInt(), 2); // the timed-out step has a baseline
    EXPECT_EQ(totals.value("unrated_steps").toArray(), QJsonArray{"05_monitor_body"});
    // Written as a string, since a JSON number read as a double cannot hold every 64-bit value.
    EXPECT_EQ(root.value("document").toObject().value("composite_checksum_fnv1a64").toString(), "0X00000000000000AB");
    // Unlike the optional step members, an unknown memory figure stays in the file as -1.
    EXPECT_EQ(root.value("memory").toObject().value("working_set_end_mb").toDouble(), -1.0);
}

TEST(StressReportJson, FileHasSortedKeysAndFourSpaceIndent)
{
    QByteArray const text = stress_report_json(sample_stress_report()).toJson(QJsonDocument::Indented);
    EXPECT_TRUE(text.startsWith("{\n    \"app_version\": \"0.20\",\n    \"build_type\""));
    // The two keys first differ at their third letter, where n sorts before t.
    EXPECT_LT(text.indexOf("\"cancelled\""), text.indexOf("\"categories\""));
    EXPECT_LT(text.indexOf("\"success\""), text.indexOf("\"timestamp_utc\""));
}

TEST(StressReportText, LinesAsPeopleReadThem)
{
    StressTestReport report = sample_stress_report();
    QString const text = stress_report_text(report);
    QStringList const lines = text.split('\n');
    EXPECT_EQ(lines[0], "Velmor Stress Test Report");
    EXPECT_EQ(lines[1], QString(25, '='));
    EXPECT_EQ(lines[2], "Velmor 0.20 (debug)  Qt 6.4.2  |  2026-07-01 12:30:05 UTC");
    EXPECT_EQ(lines[3], "Test CPU, 8 threads, 2 GB RAM  |  Test OS");
    EXPECT_EQ(lines[4],
        "Preset: smoke (512 px)  |  window 1000x700, viewport 670x511  |  OFFSCREEN (numbers not comparable to "
        "real-screen runs)");
    EXPECT_EQ(lines[5], "");
    // A negative width pads on the right, so names are left-aligned and numbers right-aligned.
    EXPECT_EQ(lines[6], QStringLiteral("%1 %2 %3 %4 %5 %6").arg("STEP", -32).arg("CATEGORY", -12).arg("MS", 9)
                            .arg("FPS", 7).arg("MP/S", 7).arg("RATIO", 7));
    EXPECT_EQ(lines[7], QString(88, '-'));
    EXPECT_EQ(lines[8], QStringLiteral("%1 %2 %3 %4 %5 %6")
                            .arg("01_create_document", -32)
                            .arg("setup", -12)
                            .arg("50.0", 9)
                            .arg("-", 7)
                            .arg("5.2", 7)
                            .arg("2.00", 7));
    EXPECT_TRUE(lines[9].contains(QStringLiteral("%1 %2").arg("0.0", 9).arg("-", 7)));
    // The missing area shows as a dash, and the ratio 500 / 30001 = 0.0167 is shown as 0.02
    // although the step timed out.
    EXPECT_TRUE(lines[10].endsWith("   59.9       -    0.02  [TIMED OUT]")) << lines[10].toStdString();
    EXPECT_EQ(lines[11], QString(88, '-'));
    // Subtotals are in seconds with one decimal: 50 ms is 0.05 s and prints as 0.1, and 30001 ms
    // prints as 30.0.
    EXPECT_EQ(lines[12], "Category subtotals: setup 0.1s | paint 30.0s");
    EXPECT_EQ(lines[14], "TOTAL: 12.3 s        RATING: 1234   (1000 = baseline quick@test)");
    EXPECT_EQ(lines[15], "Peak working set: unknown   Final composite checksum: 0X00000000000000AB (3 layers)");
    EXPECT_EQ(lines[16], "Warnings: (none)");
    // The baseline table closes the text, and even a timed-out step gets a row in it.
    EXPECT_TRUE(text.endsWith("    {\"29_move_small_live\", 30001.0},\n"));

    // The same report with the unknown and known values swapped: no score, no memory size, but a
    // peak working set and warnings.
    report.score = -1.0;
    report.ram_mb = -1;
    report.peak_working_set_mb = 300;
    report.warnings = QStringList{QStringLiteral("first"), QStringLiteral("second")};
    QStringList const unrated = stress_report_text(report).split('\n');
    EXPECT_EQ(unrated[3], "Test CPU, 8 threads, RAM unknown  |  Test OS");
    EXPECT_EQ(unrated[14], "TOTAL: 12.3 s        RATING: n/a");
    EXPECT_TRUE(unrated[15].startsWith("Peak working set: 300 MB   "));
    // With warnings present, the heading stands alone and each one gets its own indented line.
    EXPECT_EQ(unrated.mid(16, 3), (QStringList{"Warnings:", "  - first", "  - second"}));
}

// The text report ends with the run's times as a table to paste over the
// baselines; a run whose times were the baselines gives the table back line
// for line, in step order.
TEST(StressReportText, SuggestedBaselineTableHasTheShapeOfTheBaselines)
{
    StressTestReport report;
    for (StressStepDefinition const& row : stress_step_table()) {
        StressStepResult step;
        step.id = QLatin1String(row.id);
        // Each time is set to the step's own baseline, so the suggested rows must equal the
        // existing ones.
        step.ms = stress_step_baseline_ms(row.id);
        report.steps.push_back(step);
    }
    QString const text = stress_report_text(report);
    qsizetype const table = text.indexOf(QStringLiteral("paste over kStepBaselines"));
    // indexOf gives -1 when the heading is missing, and the text cut out below would then be
    // meaningless.
    ASSERT_GE(table, 0);
    QStringList lines = text.mid(table).split(QLatin1Char('\n'));
    lines.removeFirst(); // the heading
    lines.removeFirst(); // "after verifying this run, ..."
    // Not an equality, because the newline after the last row makes split return an extra empty
    // string.
    ASSERT_GE(lines.size(), qsizetype(kStepBaselines.size()));
    for (std::size_t i = 0; i < kStepBaselines.size(); ++i) {
        // One decimal, as in {"37_undo_redo", 12299.2}, so a baseline with more decimals would not
        // survive the round trip.
        QString const expected = QStringLiteral("    {\"%1\", %2},")
                                     .arg(QLatin1String(kStepBaselines[i].id))
                                     .arg(kStepBaselines[i].ms, 0, 'f', 1);
        EXPECT_EQ(lines[qsizetype(i)], expected);
        // Both tables must list the steps in the same order, not just hold the same ids.
        EXPECT_STREQ(kStepBaselines[i].id, stress_step_table()[i].id);
    }
}

TEST(StressReportText, MemoryRoundsToWholeGibibytes)
{
    StressTestReport report = sample_stress_report();
    // 1536 / 1024 is 1.5 and rounds up to 2, while 1535 falls just short of the half and gives 1.
    for (auto [mb, text] : {std::pair{16384, "16 GB RAM"}, std::pair{1536, "2 GB RAM"}, std::pair{1535, "1 GB RAM"}}) {
        report.ram_mb = mb;
        EXPECT_TRUE(stress_report_text(report).contains(QString::fromLatin1(text))) << mb;
    }
}

TEST(StressReportFiles, StampedFilesAndLatestCopiesHoldTheSameReport)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    // Neither level exists yet, so the writer has to create the parent folder too.
    QString const folder = QDir(temporary.path()).filePath("nested/reports");
    StressTestReport report = sample_stress_report();
    write_stress_reports(report, folder);
    EXPECT_TRUE(report.success);
    EXPECT_TRUE(report.warnings.isEmpty());
    // File names carry local time although the report holds UTC, so the expected stamp is
    // converted the same way on any machine.
    QString const stamp = report.timestamp_utc.toLocalTime().toString("yyyyMMdd-HHmmss");
    EXPECT_EQ(report.json_path, QDir(folder).filePath("stress-" + stamp + ".json"));
    EXPECT_EQ(report.text_path, QDir(folder).filePath("stress-" + stamp + ".txt"));
    // Gives an empty array when the file cannot be opened, so two missing files would compare
    // equal; the check that the JSON is not empty rules that out for the JSON pair.
    auto read = [](QString const& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QByteArray const json = read(report.json_path);
    EXPECT_FALSE(json.isEmpty());
    EXPECT_EQ(read(QDir(folder).filePath("stress-latest.json")), json);
    EXPECT_EQ(read(QDir(folder).filePath("stress-latest.txt")), read(report.text_path));
    // Compared with a fresh sample because the writer has filled in the paths of this one, which
    // must not show in the text.
    EXPECT_EQ(QString::fromUtf8(read(report.text_path)), stress_report_text(sample_stress_report()));
    // Nothing but the four reports: the writer leaves no temporary files.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 4);
}

TEST(StressReportFiles, AFolderThatCannotBeMadeFailsTheRun)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    // A plain file used as the parent folder makes creating the directory fail without relying on
    // permissions.
    QString const blocker = QDir(temporary.path()).filePath("file");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    StressTestReport report = sample_stress_report();
    write_stress_reports(report, blocker + "/reports");
    EXPECT_FALSE(report.success);
    EXPECT_EQ(report.warnings, QStringList{"Could not create report directory " + blocker + "/reports"});
    // No path is left in the report when nothing could be written.
    EXPECT_TRUE(report.json_path.isEmpty());
}

TEST(StressReportFiles, AnUnwritableFileFailsTheRunAndKeepsTheOthers)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    // A folder where the latest JSON copy should go: that one write fails.
    ASSERT_TRUE(QDir(temporary.path()).mkpath("stress-latest.json"));
    StressTestReport report = sample_stress_report();
    write_stress_reports(report, temporary.path());
    EXPECT_FALSE(report.success);
    // The failed copy gives one warning that names the folder, not the file.
    EXPECT_EQ(report.warnings, QStringList{"One or more report files could not be written to " + temporary.path()});
    // One failed write must not stop the others: the stamped JSON and the latest text copy are
    // still there.
    EXPECT_TRUE(QFile::exists(report.json_path));
    EXPECT_TRUE(QFile::exists(QDir(temporary.path()).filePath("stress-latest.txt")));
}

} // namespace
} // namespace velmor::ui
