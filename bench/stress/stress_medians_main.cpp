// Per-step medians of several stress reports, and, with --against, of a
// second set and the ratio between the two:
//   velmor_stress_medians A1.json A2.json A3.json [--against B1.json B2.json B3.json]
// Runs vary by 10-30 % on a shared machine, so each side should be at least
// three runs; reports whose run conditions differ are refused.
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace {

// Condenses repeated stress runs into one table of medians, so that a single slow run does not
// decide a comparison. The arguments are split at --against, and read_stress_reports folds each
// side into one set, collecting the times of a step under its id. A set takes its conditions from
// its first report; later reports, and then the other set, must match them. The table is printed
// after both sides have been read and compared, so a refused report leaves no partial output. The
// exit code is 2 for wrong usage, 1 for refused input and 0 otherwise.
struct StressReportSet {
    // Ids in the order they were first seen, since the map below sorts them by name. Both hold the
    // same ids.
    std::vector<QString> step_order;
    std::map<QString, std::vector<double>> step_ms;
    std::vector<double> scores;
    QString conditions;
};

// What must agree before two runs are compared.
QString stress_run_conditions(QJsonObject const& report)
{
    QJsonObject const run = report.value("run").toObject();
    auto size = [](QJsonObject const& s) {
        return QStringLiteral("%1x%2").arg(s.value("width").toInt()).arg(s.value("height").toInt());
    };
    // Each arg call fills the lowest markers still open, so the calls must keep the order of the
    // numbers. A key that is absent reads as 0, empty or false, so two reports that both lack it
    // still agree.
    return QStringLiteral("preset %1, canvas %2, window %3, viewport %4, offscreen %5, build %6, cores %7")
        .arg(run.value("preset").toString())
        .arg(run.value("canvas_px").toInt())
        .arg(size(run.value("window").toObject()), size(run.value("canvas_viewport").toObject()))
        .arg(run.value("offscreen").toBool() ? "yes" : "no", report.value("build_type").toString())
        .arg(report.value("platform").toObject().value("logical_cores").toInt());
}

// One bad report gives up the whole set, because a median over fewer runs than asked for would go
// unnoticed.
std::optional<StressReportSet> read_stress_reports(QStringList const& paths)
{
    StressReportSet set;
    for (QString const& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "Could not read %s.\n", qPrintable(path));
            return std::nullopt;
        }
        QJsonObject const report = QJsonDocument::fromJson(file.readAll()).object();
        // A file that is not JSON ends here too: it parses to an empty object, whose version reads
        // as 0.
        if (report.value("schema_version").toInt() != 1) {
            std::fprintf(stderr, "%s is not a stress report of schema version 1.\n", qPrintable(path));
            return std::nullopt;
        }
        QString const conditions = stress_run_conditions(report);
        // Empty only before the first report, as the conditions text has fixed words in it.
        if (set.conditions.isEmpty()) {
            set.conditions = conditions;
        } else if (conditions != set.conditions) {
            std::fprintf(stderr, "%s was run under other conditions (%s, not %s).\n", qPrintable(path),
                qPrintable(conditions), qPrintable(set.conditions));
            return std::nullopt;
        }
        for (QJsonValue const& value : report.value("steps").toArray()) {
            QJsonObject const step = value.toObject();
            if (step.value("timed_out").toBool()) {
                continue; // a time-out says nothing about the step's speed
            }
            QString const id = step.value("id").toString();
            // Must come before the push below, where operator[] creates the entry. A step that
            // timed out in every report gets no entry and so no row.
            if (!set.step_ms.count(id)) {
                set.step_order.push_back(id);
            }
            set.step_ms[id].push_back(step.value("ms").toDouble());
        }
        // The default of -1 marks an absent score, so a real score of 0 still counts.
        double const score = report.value("rating").toObject().value("score").toDouble(-1);
        if (score >= 0) {
            set.scores.push_back(score);
        }
    }
    return set;
}

// Takes a copy, as sorting reorders the values. An empty list gives -1, which is what the score
// line prints when no report had a score.
double median_of(std::vector<double> values)
{
    if (values.empty()) {
        return -1.0;
    }
    std::sort(values.begin(), values.end());
    std::size_t const middle = values.size() / 2;
    // Sorted 10, 12, 30 gives the middle value 12; 10, 12, 14, 30 gives (12 + 14) / 2 = 13.
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    // For A1 A2 A3 --against B1 B2 B3 the split is 3: the first set takes arguments 0 to 2, the
    // second starts at 4. Without the option it is -1.
    int const split = static_cast<int>(arguments.indexOf("--against"));
    QStringList const first = split < 0 ? arguments : arguments.mid(0, split);
    QStringList const second = split < 0 ? QStringList() : arguments.mid(split + 1);
    if (first.isEmpty() || (split >= 0 && second.isEmpty())) {
        std::fprintf(stderr, "usage: velmor_stress_medians REPORT.json... [--against REPORT.json...]\n");
        return 2;
    }
    std::optional<StressReportSet> const a = read_stress_reports(first);
    std::optional<StressReportSet> const b = second.isEmpty() ? std::nullopt : read_stress_reports(second);
    // An empty b can mean that no second set was asked for or that reading it failed; the list of
    // paths tells the two apart.
    if (!a || (!second.isEmpty() && !b)) {
        return 1;
    }
    if (b && b->conditions != a->conditions) {
        std::fprintf(stderr, "The two sets were run under other conditions:\n  %s\n  %s\n", qPrintable(a->conditions),
            qPrintable(b->conditions));
        return 1;
    }
    std::printf("%s\n%d report(s)%s\n\n", qPrintable(a->conditions), static_cast<int>(first.size()),
        b ? qPrintable(QStringLiteral(" against %1").arg(second.size())) : "");
    std::printf("%-32s %10s", "STEP", "MEDIAN MS");
    if (b) {
        std::printf(" %10s %8s", "AGAINST", "RATIO");
    }
    std::printf("\n");
    // The first set decides the rows: a step found only there gets dashes, one found only in the
    // second set is not listed.
    for (QString const& id : a->step_order) {
        double const ms = median_of(a->step_ms.at(id));
        std::printf("%-32s %10.1f", qPrintable(id), ms);
        if (b) {
            auto const other = b->step_ms.find(id);
            if (other != b->step_ms.end()) {
                // With medians of 20 and 30 ms the ratio is 1.50. The floor of 0.1 ms keeps a
                // first median of 0 from dividing by zero.
                double const against = median_of(other->second);
                // Above 1: the first set is faster.
                std::printf(" %10.1f %8.2f", against, against / std::max(ms, 0.1));
            } else {
                std::printf(" %10s %8s", "-", "-");
            }
        }
        std::printf("\n");
    }
    std::printf("\nmedian score %.0f", median_of(a->scores));
    if (b) {
        std::printf(" against %.0f", median_of(b->scores));
    }
    std::printf("\n");
    return 0;
}
