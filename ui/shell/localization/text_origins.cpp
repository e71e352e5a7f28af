/*
 * Remembers which source a shown text was translated from, so that the text can be read back and
 * shown again in another language. The two translators here note lookups in one shared memory
 * through remember_translation; find_text_origin searches that memory, and translate_origin turns
 * the result into text again. Texts without placeholders are found by hash, the others by matching
 * against remembered patterns. A text can be found only after its lookup was noted, so the
 * translators have to be installed before the texts are built.
 */
#include "ui/shell/localization/text_origins.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>
#include <map>
#include <vector>

namespace velmor::ui {

namespace {

// One noted lookup. The stamp is the memory's running number at the latest lookup that gave this
// text, so the larger of two stamps is the newer lookup.
struct TextLookup {
    QByteArray context;
    QByteArray source;
    QByteArray disambiguation;
    int count = -1;
    quint64 stamp = 0;
};

// A looked-up text with placeholders, split into its literal pieces and
// the placeholders between them ("%1", "%n").
struct TextPattern {
    TextLookup lookup;
    QStringList literals;  // one more than placeholders
    QStringList placeholders;
    QRegularExpression matcher;  // the whole text, a group for each placeholder
};

QRegularExpression const& placeholder_pattern()
{
    static QRegularExpression const pattern(QStringLiteral("%(\\d+|n)"));
    return pattern;
}

// Built once when a text is first remembered: every row of History is looked
// up against every remembered pattern.
QRegularExpression matcher_of(TextPattern const& pattern)
{
    // Anchored at both ends, so the pattern has to account for the whole text. "Filter: %1" gives,
    // apart from escaping, ^Filter: (.+?)$, and "Filter: Blur" then yields "Blur".
    QString expression = QStringLiteral("^");
    for (qsizetype i = 0; i < pattern.placeholders.size(); ++i) {
        expression += QRegularExpression::escape(pattern.literals[i]);
        // A count matches digits alone; another value needs at least one character, so a text
        // filled with an empty value is not recognized.
        expression += pattern.placeholders[i] == QLatin1String("n") ? QStringLiteral("(\\d+)") : QStringLiteral("(.+?)");
    }
    expression += QRegularExpression::escape(pattern.literals.back()) + QLatin1Char('$');
    return QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption);
}

class TextMemory {
public:
    void remember(QString const& shown, char const* context, char const* source, char const* disambiguation, int count)
    {
        QMutexLocker const locker(&mutex_);
        ++stamp_;
        // Every lookup of the program passes here, and most repeat one noted
        // before: those only move its stamp, without copying its keys again.
        auto const renew = [&](TextLookup& lookup) {
            if (lookup.context != context || lookup.source != source || lookup.disambiguation != disambiguation
                || lookup.count != count) {
                lookup = TextLookup {context, source, disambiguation, count};
            }
            lookup.stamp = stamp_;
        };
        if (!shown.contains(QLatin1Char('%')) || !placeholder_pattern().match(shown).hasMatch()) {
            renew(exact_[shown]);
            return;
        }
        // The split and the matcher depend on the shown text alone, so when another source gives
        // the same text only the lookup has to be replaced.
        auto const found = pattern_index_.constFind(shown);
        if (found != pattern_index_.cend()) {
            renew(patterns_[*found].lookup);
            return;
        }
        TextPattern pattern;
        renew(pattern.lookup);
        // Cuts the text at its placeholders: "Increase %1" gives the literals "Increase " and ""
        // with the placeholder "1". The empty last piece is kept, because matcher_of and
        // find_locked read a literal after the last placeholder.
        qsizetype at = 0;
        for (QRegularExpressionMatch const& match : placeholder_pattern().globalMatch(shown)) {
            pattern.literals << shown.mid(at, match.capturedStart() - at);
            pattern.placeholders << match.captured(1);
            at = match.capturedEnd();
        }
        pattern.literals << shown.mid(at);
        pattern.matcher = matcher_of(pattern);
        // The size before the append is the new pattern's index. Patterns are never removed or
        // reordered, so stored indexes stay valid.
        pattern_index_.insert(shown, patterns_.size());
        patterns_.push_back(std::move(pattern));
    }

    std::optional<TextOrigin> find(QString const& shown, int depth) const
    {
        // The lock is taken once here; find_locked calls itself, and taking this non-recursive
        // mutex again would deadlock.
        QMutexLocker const locker(&mutex_);
        return find_locked(shown, depth);
    }

private:
    static TextOrigin origin_of(TextLookup const& lookup)
    {
        TextOrigin origin;
        origin.context = lookup.context;
        origin.source = lookup.source;
        origin.disambiguation = lookup.disambiguation;
        origin.count = lookup.count;
        return origin;
    }

    // Tries an exact text first, then the newest pattern that fits, and does the same for the
    // filled-in values. The caller holds the mutex. Depth counts the pattern levels still allowed;
    // at 0 exact texts are still found.
    std::optional<TextOrigin> find_locked(QString const& shown, int depth) const
    {
        if (auto const found = exact_.constFind(shown); found != exact_.cend()) {
            return origin_of(*found);
        }
        if (depth <= 0) {
            return std::nullopt;
        }
        TextPattern const* best = nullptr;
        std::map<QString, QString> best_values;
        for (TextPattern const& pattern : patterns_) {
            // Patterns older than the best fit so far are passed over, and both ends are compared
            // before the costlier regular expression runs.
            if ((best != nullptr && pattern.lookup.stamp < best->lookup.stamp)
                || !shown.startsWith(pattern.literals.front()) || !shown.endsWith(pattern.literals.back())) {
                continue;
            }
            std::map<QString, QString> values;
            if (fill(pattern, shown, values)) {
                best = &pattern;
                best_values = std::move(values);
            }
        }
        if (best == nullptr) {
            return std::nullopt;
        }
        TextOrigin origin = origin_of(best->lookup);
        // Numbered placeholders in number order; %n gives the count.
        std::vector<std::pair<int, QString>> numbered;
        for (auto const& [name, value] : best_values) {
            if (name == QLatin1String("n")) {
                origin.count = value.toInt();
            } else {
                numbered.emplace_back(name.toInt(), value);
            }
        }
        // The map orders names as text, with "10" before "2", so they are sorted as integers.
        // Arguments are then kept by rank: values for %2 and %5 become arguments 0 and 1, as
        // translate_origin expects.
        std::sort(numbered.begin(), numbered.end());
        for (auto const& [number, value] : numbered) {
            (void)number;
            std::optional<TextOrigin> argument = find_locked(value, depth - 1);
            if (!argument) {
                argument = TextOrigin {};
                argument->literal = value;
            }
            origin.arguments.append(*argument);
        }
        return origin;
    }

    // The values of the pattern's placeholders in `shown`, when it is the
    // pattern filled in; a placeholder that stands twice has one value.
    static bool fill(TextPattern const& pattern, QString const& shown, std::map<QString, QString>& values)
    {
        QRegularExpressionMatch const match = pattern.matcher.match(shown);
        if (!match.hasMatch()) {
            return false;
        }
        for (qsizetype i = 0; i < pattern.placeholders.size(); ++i) {
            QString const value = match.captured(static_cast<int>(i) + 1);
            auto const [at, added] = values.emplace(pattern.placeholders[i], value);
            if (!added && at->second != value) {
                return false;
            }
        }
        return true;
    }

    mutable QMutex mutex_;
    quint64 stamp_ = 0;
    QHash<QString, TextLookup> exact_;
    std::vector<TextPattern> patterns_;
    QHash<QString, std::size_t> pattern_index_;
};

TextMemory& text_memory()
{
    static TextMemory instance;
    return instance;
}

// Notes the source itself as the shown text, which is what appears when no translator answers. Qt
// asks the translator installed last first and stops at the first answer, so a lookup arrives here
// only if later ones had none.
class SourceRecorder : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(char const* context, char const* source, char const* disambiguation, int n) const override
    {
        if (source != nullptr && *source != '\0') {
            remember_translation(QString::fromUtf8(source), context, source, disambiguation, n);
        }
        // A null string tells Qt to go on to the next translator.
        return {};
    }
    bool isEmpty() const override { return false; }
};

class RememberingTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(char const* context, char const* source, char const* disambiguation, int n) const override
    {
        // Qt fills in %n after this returns, so the text is noted with its %n still in place. A
        // null result means no translation was found and is not noted.
        QString const translated = QTranslator::translate(context, source, disambiguation, n);
        if (!translated.isNull() && source != nullptr && *source != '\0') {
            remember_translation(translated, context, source, disambiguation, n);
        }
        return translated;
    }
};

} // namespace

void remember_translation(
    QString const& shown, char const* context, char const* source, char const* disambiguation, int count)
{
    text_memory().remember(shown, context, source, disambiguation, count);
}

std::optional<TextOrigin> find_text_origin(QString const& shown)
{
    if (shown.isEmpty()) {
        return std::nullopt;
    }
    // Two levels of filled-in texts ("Filter: %1" around a filter's name)
    // are as deep as the program's labels go.
    return text_memory().find(shown, 2);
}

// Translates the source, then fills its numbered placeholders with the arguments, translated the
// same way. The lookup passes through the installed translators again, so a text noted there can
// be read back at the next switch.
QString translate_origin(TextOrigin const& origin)
{
    if (origin.is_literal()) {
        return origin.literal;
    }
    // With a count of 0 or more Qt fills in %n here; the default of -1 leaves it.
    QString const text = QCoreApplication::translate(origin.context.constData(), origin.source.constData(),
        origin.disambiguation.isEmpty() ? nullptr : origin.disambiguation.constData(), origin.count);
    if (origin.arguments.isEmpty()) {
        return text;
    }
    // The translation may order the placeholders differently; each number
    // takes its argument in one pass, so an argument's own "%1" stays.
    std::vector<int> numbers;
    for (QRegularExpressionMatch const& match : placeholder_pattern().globalMatch(text)) {
        if (match.captured(1) != QLatin1String("n")) {
            numbers.push_back(match.captured(1).toInt());
        }
    }
    // A placeholder's rank among the distinct numbers picks its argument. In "%2 of %1, %2" the
    // numbers come down to 1 and 2, so %2 takes argument 1 both times.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    QString result;
    qsizetype at = 0;
    for (QRegularExpressionMatch const& match : placeholder_pattern().globalMatch(text)) {
        result += text.mid(at, match.capturedStart() - at);
        at = match.capturedEnd();
        auto const index = std::find(numbers.begin(), numbers.end(), match.captured(1).toInt()) - numbers.begin();
        // The index means nothing for n, so that is tested first; a number without an argument
        // stays as written.
        if (match.captured(1) == QLatin1String("n") || index >= origin.arguments.size()) {
            result += match.captured(0);
        } else {
            result += translate_origin(origin.arguments[index]);
        }
    }
    return result + text.mid(at);
}

TextOrigin text_origin(char const* context, char const* source, QList<TextOrigin> arguments)
{
    TextOrigin origin;
    origin.context = context;
    origin.source = source;
    origin.arguments = std::move(arguments);
    return origin;
}

TextOrigin literal_origin(QString const& text)
{
    TextOrigin origin;
    origin.literal = text;
    return origin;
}

void install_source_recorder()
{
    // A child of the application object, so a later application gets its own.
    static QPointer<QTranslator> recorder;
    if (!recorder.isNull() || QCoreApplication::instance() == nullptr) {
        return;
    }
    recorder = new SourceRecorder(QCoreApplication::instance());
    QCoreApplication::installTranslator(recorder);
}

QTranslator* new_remembering_translator(QObject* parent)
{
    return new RememberingTranslator(parent);
}

} // namespace velmor::ui
