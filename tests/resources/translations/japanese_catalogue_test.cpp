// The Japanese catalogue against the sources: lupdate, run over the tree as
// scripts/update-translations.sh runs it, must find a finished translation for
// every text, and the finished ones must keep what the program fills in.
#include <QFile>
#include <QKeySequence>
#include <QMetaEnum>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// One message of a .ts file with the context around it. Context and source together identify it in
// these tests. After read_catalogue `translations` has at least one entry, though that entry may
// be blank, in which case `finished` is false.
struct CatalogueMessage {
    QString context;
    QString source;
    QStringList translations; // one form, or the plural forms
    bool finished = false;
};

// VELMOR_SOURCE_DIR has to expand to a string literal, since it is joined to the path at compile
// time.
QString const catalogue_path = QStringLiteral(VELMOR_SOURCE_DIR "/resources/translations/velmor_ja.ts");

// Reads the file in one pass and carries the current context name along, because a .ts file names
// a context before listing its messages. A file that can't be opened gives a recorded failure and
// an empty list; broken XML gives a failure and the messages met before the error. Callers assert
// that the list isn't empty, so that their loops can't pass without checking anything.
std::vector<CatalogueMessage> read_catalogue(QString const& path)
{
    std::vector<CatalogueMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "Could not read " << path.toStdString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    CatalogueMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        QStringView const name = xml.name();
        if (name == u"name") {
            context = xml.readElementText();
        } else if (name == u"message") {
            // Starting afresh here keeps the source and forms of the previous message out of this
            // one.
            message = CatalogueMessage {context, {}, {}, false};
        } else if (name == u"source") {
            message.source = xml.readElementText();
        } else if (name == u"translation") {
            // Linguist's format leaves the attribute off a finished translation and writes a type
            // such as "unfinished" or "vanished" on the others, so a missing type is what marks
            // the message as done.
            QString const type = xml.attributes().value(QStringLiteral("type")).toString();
            message.finished = type.isEmpty();
            // A plural message holds its forms as children; a plain one, text.
            QString text;
            // The children are walked by hand because readElementText, by default, raises an error
            // when it meets a child element, as it would with the numerusform elements of a
            // plural. The loop uses up the closing tag, so the outer loop continues behind it.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isCharacters()) {
                    text += xml.text();
                } else if (xml.isStartElement() && xml.name() == u"numerusform") {
                    message.translations.append(xml.readElementText());
                } else if (xml.isEndElement() && xml.name() == u"translation") {
                    break;
                }
            }
            // Without plural forms the collected text is the translation, even when it is empty.
            // With them, the text is just the white space between the forms and is dropped.
            if (message.translations.isEmpty()) {
                message.translations.append(text);
            }
            // One blank form is enough to make the whole message unfinished, even if the file
            // marks it as done.
            for (QString const& form : message.translations) {
                message.finished = message.finished && !form.trimmed().isEmpty();
            }
            // The message is stored when its translation ends, which works because the source
            // element stands before the translation.
            messages.push_back(message);
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

// The catalogue lupdate makes of today's sources, merged with the committed
// translations, in a temporary folder.
std::vector<CatalogueMessage> regenerated_catalogue(QTemporaryDir const& folder, QByteArray* log)
{
    // The file lives in the caller's folder, which QTemporaryDir deletes when it is destroyed. A
    // caller that wants to read the file itself must keep the folder and open it under this same
    // name.
    QString const out = folder.filePath(QStringLiteral("velmor_ja.ts"));
    QProcess lupdate;
    // setProcessEnvironment replaces the whole environment, so it is built from the system's;
    // otherwise the script would lose PATH and everything else it inherits.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LUPDATE"), QStringLiteral(VELMOR_LUPDATE));
    lupdate.setProcessEnvironment(environment);
    // Merging puts error output into the stream that readAll returns, in the order it was written,
    // so the log shows why a run failed.
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral("bash"), {QStringLiteral(VELMOR_SOURCE_DIR "/scripts/update-translations.sh"), out});
    // Waits up to two minutes. The result is false both on a timeout and when bash could not be
    // started.
    bool const done = lupdate.waitForFinished(120000);
    *log = lupdate.readAll();
    // The exit code means something only after a normal exit, so a crash is tested for separately.
    if (!done || lupdate.exitStatus() != QProcess::NormalExit || lupdate.exitCode() != 0) {
        ADD_FAILURE() << "lupdate failed:\n" << log->toStdString();
        return {};
    }
    return read_catalogue(out);
}

// Formats the first `limit` messages for a failure text: 45 messages with a limit of 40 give 40
// lines and "... and 5 more". The pointers refer into the caller's vector, which must neither go
// away nor grow in the meantime.
QString listing(std::vector<CatalogueMessage const*> const& messages, std::size_t limit)
{
    QString text;
    for (std::size_t i = 0; i < messages.size() && i < limit; ++i) {
        // Both values go into a single arg call, which fills the markers in one pass. Chained
        // calls would take a %1 inside a context or source for a marker of their own.
        text += QStringLiteral("  %1 | %2\n").arg(messages[i]->context, messages[i]->source);
    }
    if (messages.size() > limit) {
        text += QStringLiteral("  ... and %1 more\n").arg(messages.size() - limit);
    }
    return text;
}

TEST(JapaneseCatalogue, EverySourceTextHasAFinishedTranslation)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QByteArray log;
    std::vector<CatalogueMessage> const messages = regenerated_catalogue(folder, &log);
    ASSERT_FALSE(messages.empty()) << "lupdate found no texts:\n" << log.toStdString();

    // Holds addresses of elements of `messages`; that vector is const, so they stay valid to the
    // end of the test.
    std::vector<CatalogueMessage const*> missing;
    for (CatalogueMessage const& message : messages) {
        if (!message.finished) {
            missing.push_back(&message);
        }
    }
    if (missing.empty()) {
        return;
    }
    // The listing is filled in last on purpose: source texts can contain %1 or %2 themselves, and
    // a later arg call would replace those.
    QString const report = QStringLiteral("%1 of %2 source texts have no finished Japanese translation "
                                          "(run scripts/update-translations.sh, then translate them in "
                                          "resources/translations/velmor_ja.ts):\n%3")
                               .arg(missing.size())
                               .arg(messages.size())
                               .arg(listing(missing, 40));
    // Looked at only once something is missing, so a complete catalogue passes with or without the
    // variable. Being set is enough, whatever its value, and the skipped test still prints the
    // report.
    if (qEnvironmentVariableIsSet("VELMOR_L10N_ALLOW_MISSING")) {
        GTEST_SKIP() << "VELMOR_L10N_ALLOW_MISSING is set while the translation is in progress; "
                     << report.toStdString();
    }
    FAIL() << report.toStdString();
}

// A hand edit, or a merge of two catalogues, that lupdate would rewrite means
// the file no longer says what the sources hold.
TEST(JapaneseCatalogue, TheCommittedFileIsWhatLupdateWrites)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QByteArray log;
    std::vector<CatalogueMessage> const regenerated = regenerated_catalogue(folder, &log);
    std::vector<CatalogueMessage> const committed = read_catalogue(catalogue_path);
    QSet<QString> regenerated_keys;
    for (CatalogueMessage const& message : regenerated) {
        // The newline keeps the two parts of the key apart, so "AB" with "C" can't be confused
        // with "A" with "BC".
        regenerated_keys.insert(message.context + QLatin1Char('\n') + message.source);
    }
    // This looks in the direction opposite to the test above: it finds committed entries the
    // sources no longer have, where that one finds source texts without a translation. Unfinished
    // entries count here as well.
    std::vector<CatalogueMessage const*> stale;
    for (CatalogueMessage const& message : committed) {
        if (!regenerated_keys.contains(message.context + QLatin1Char('\n') + message.source)) {
            stale.push_back(&message);
        }
    }
    EXPECT_TRUE(stale.empty()) << "The catalogue holds texts no source asks for under that context; "
                                  "the program never shows these translations:\n"
                               << listing(stale, 40).toStdString();

    QFile regenerated_file(folder.filePath(QStringLiteral("velmor_ja.ts")));
    QFile committed_file(catalogue_path);
    ASSERT_TRUE(regenerated_file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(committed_file.open(QIODevice::ReadOnly));
    // Comparing the bytes also catches changes the keys can't show, such as another order or
    // layout. EXPECT_TRUE is used instead of EXPECT_EQ so that a mismatch prints the advice below
    // and not two whole catalogues.
    EXPECT_TRUE(regenerated_file.readAll() == committed_file.readAll())
        << "resources/translations/velmor_ja.ts differs from what scripts/update-translations.sh writes; run it.";
}

// What the program fills into a text (%1, %n) or reads from it (the mnemonic)
// must survive translation, or the Japanese window shows a bare "%1" or
// loses a number, and the menu loses its keyboard access. The access key is
// the English one: the English keys are chosen so that no two entries of a
// menu share one, and another letter could meet a neighbour's.
TEST(JapaneseCatalogue, FinishedTranslationsKeepPlaceholdersAndMnemonics)
{
    static QRegularExpression const placeholder(QStringLiteral("%(\\d+|n)"));
    // A doubled && is a literal ampersand and must not match: the lookahead rejects the first one
    // and the lookbehind the second. "&File" captures F, and "Save && Close" captures nothing.
    static QRegularExpression const mnemonic(QStringLiteral("(?<!&)&(?!&)([^&\\s])"));
    auto placeholders = [](QString const& text) {
        // A set ignores order and repetition, as Japanese word order often turns "%1 of %2"
        // around.
        QSet<QString> found;
        for (QRegularExpressionMatch const& match : placeholder.globalMatch(text)) {
            found.insert(match.captured(0));
        }
        return found;
    };
    std::vector<CatalogueMessage> const messages = read_catalogue(catalogue_path);
    ASSERT_FALSE(messages.empty());
    QStringList faults;
    for (CatalogueMessage const& message : messages) {
        // Messages still to be translated are the business of the first test and would only show
        // up here as lost placeholders.
        if (!message.finished) {
            continue;
        }
        QSet<QString> const wanted = placeholders(message.source);
        QRegularExpressionMatch const source_key = mnemonic.match(message.source);
        for (QString const& form : message.translations) {
            if (placeholders(form) != wanted) {
                faults
                    << QStringLiteral("placeholders differ: %1 | %2 -> %3").arg(message.context, message.source, form);
            }
            QRegularExpressionMatch const key = mnemonic.match(form);
            // For the source "&File", a form with (&F) or (&f) passes, one without a key is
            // reported as lost and one with (&A) as another key. A key in the translation of a
            // source that has none also lands in the second branch.
            if (source_key.hasMatch() && !key.hasMatch()) {
                faults << QStringLiteral("mnemonic lost: %1 | %2 -> %3").arg(message.context, message.source, form);
            } else if (key.hasMatch()
                && (!source_key.hasMatch()
                    || key.captured(1).compare(source_key.captured(1), Qt::CaseInsensitive) != 0)) {
                faults << QStringLiteral("another access key: %1 | %2 -> %3").arg(message.context, message.source, form);
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// Kana and CJK ideographs (with the long-vowel mark), not punctuation.
bool japanese_letter(QChar c)
{
    // Looks at one UTF-16 unit, so an ideograph stored as a surrogate pair doesn't count as a
    // letter. Marks such as the full stop U+3002 lie below the first range.
    char16_t const u = c.unicode();
    return (u >= 0x3041 && u <= 0x30ff) || (u >= 0x3400 && u <= 0x9fff);
}

// "境界線 を追加": Japanese puts no space before a particle. (A space after a
// Latin word or a number is the writing rule, and stays.)
TEST(JapaneseCatalogue, NoSpaceStandsBetweenAJapaneseWordAndItsParticle)
{
    static QStringList const particles{QStringLiteral("を"), QStringLiteral("が"), QStringLiteral("に"),
        QStringLiteral("は"), QStringLiteral("で"), QStringLiteral("と"), QStringLiteral("の"), QStringLiteral("へ"),
        QStringLiteral("も"), QStringLiteral("から"), QStringLiteral("まで"), QStringLiteral("より")};
    std::vector<CatalogueMessage> const messages = read_catalogue(catalogue_path);
    ASSERT_FALSE(messages.empty());
    QStringList faults;
    for (CatalogueMessage const& message : messages) {
        for (QString const& form : message.translations) {
            // The condition `at > 0` ends the loop on indexOf's -1 and keeps form[at - 1] inside
            // the string.
            for (qsizetype at = form.indexOf(QLatin1Char(' ')); at > 0; at = form.indexOf(QLatin1Char(' '), at + 1)) {
                if (!japanese_letter(form[at - 1])) {
                    continue;
                }
                for (QString const& particle : particles) {
                    // Compares only the beginning of what follows the space, so a longer word that
                    // starts with the same kana is reported too.
                    if (QStringView(form).mid(at + 1).startsWith(particle)) {
                        faults << QStringLiteral("%1 | %2 -> %3").arg(message.context, message.source, form);
                    }
                }
            }
        }
    }
    // A form with several such spaces was added once for each of them.
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// One concept, one term (resources/translations/glossary_ja.md): every text
// whose English names it uses the glossary's term, and none uses a term the
// glossary gives another concept.
TEST(JapaneseCatalogue, EachConceptReadsWithItsGlossaryTerm)
{
    struct Term {
        char const* english; // a word of the source, case-insensitive
        char const* japanese;
        char const* not_this; // the term of another concept, or another wording
    };
    // The missing \b at the end of two patterns lets them match "Transforming" and "Distortion",
    // while "recent" must stand as a whole word and so leaves out "recently". The stem ゆが covers
    // both ゆがみ and ゆがむ.
    static Term const terms[] = {
        {"\\brecent\\b", "最近使用した", "最近使った"},
        {"\\btransform", "変形", nullptr},
        {"\\bdistort", "ゆが", "変形"},
    };
    std::vector<CatalogueMessage> const messages = read_catalogue(catalogue_path);
    ASSERT_FALSE(messages.empty());
    QStringList faults;
    for (Term const& term : terms) {
        QRegularExpression const english(QString::fromUtf8(term.english), QRegularExpression::CaseInsensitiveOption);
        int uses = 0;
        for (CatalogueMessage const& message : messages) {
            if (!message.finished || !english.match(message.source).hasMatch()) {
                continue;
            }
            ++uses;
            for (QString const& form : message.translations) {
                if (!form.contains(QString::fromUtf8(term.japanese))
                    || (term.not_this != nullptr && form.contains(QString::fromUtf8(term.not_this)))) {
                    faults << QStringLiteral("%1 wants %2: %3 | %4 -> %5")
                                  .arg(QString::fromUtf8(term.english), QString::fromUtf8(term.japanese), message.context,
                                      message.source, form);
                }
            }
        }
        // A pattern that matches no source would make its row pass without checking anything, so
        // each term must be met at least once.
        EXPECT_GT(uses, 0) << term.english;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// A command's title (words in title case: "Load Palette", "Float in
// Window") reads the same in every context that shows it, apart from the
// access key and the ellipsis: its menu entry, its window and its button
// name one thing. A label ("Image Size:") may say another.
TEST(JapaneseCatalogue, ATitleReadsTheSameWhereverItStands)
{
    // Removes the marker of an access key but leaves one ampersand of a doubled pair, so "Cut &&
    // Paste" becomes "Cut & Paste", as it looks on screen.
    static QRegularExpression const access_key(QStringLiteral("&(?!&)"));
    static QRegularExpression const japanese_access_key(QStringLiteral("\\(&[^&]\\)"));
    static QRegularExpression const ellipsis(QStringLiteral("(\\.\\.\\.|…)$"));
    static QRegularExpression const letter(QStringLiteral("[A-Za-z]"));
    static QStringList const small_words{QStringLiteral("to"), QStringLiteral("in"), QStringLiteral("of"),
        QStringLiteral("a"), QStringLiteral("an"), QStringLiteral("the"), QStringLiteral("and"), QStringLiteral("or"),
        QStringLiteral("for"), QStringLiteral("with"), QStringLiteral("on"), QStringLiteral("from"),
        QStringLiteral("by"), QStringLiteral("as"), QStringLiteral("at")};
    // Returns the bare title, or an empty string for anything else. "Load Palette..." gives "Load
    // Palette"; "Load palette" fails on its lower-case word, "Image Size:" on the colon and "Load"
    // for being a single word.
    auto title = [&](QString const& source) {
        QString text = source;
        text.remove(access_key).remove(ellipsis);
        QStringList const words = text.split(QLatin1Char(' '));
        if (words.size() < 2 || text.endsWith(QLatin1Char(':'))) {
            return QString();
        }
        for (QString const& word : words) {
            // The test for a letter comes first for two reasons: it lets "&" or "%1" pass as
            // words, and it keeps front() from being called on the empty word that a double space
            // produces.
            if (word.contains(letter) && !word.front().isUpper() && !small_words.contains(word)) {
                return QString();
            }
        }
        return text;
    };
    std::vector<CatalogueMessage> const messages = read_catalogue(catalogue_path);
    ASSERT_FALSE(messages.empty());
    std::map<QString, std::map<QString, QStringList>> readings; // title -> reading -> where
    for (CatalogueMessage const& message : messages) {
        QString const key = title(message.source);
        // Plural messages are left out, since with several forms there is no single reading to
        // compare.
        if (!message.finished || key.isEmpty() || message.translations.size() != 1) {
            continue;
        }
        QString reading = message.translations.front();
        // The key goes first so that an ellipsis standing before "(&L)" comes to the end of the
        // text, where its pattern is anchored.
        reading.remove(japanese_access_key).remove(ellipsis);
        readings[key][reading] << message.context;
    }
    // Guards against a title rule or reader that has stopped recognising titles; with few or none
    // collected, the comparison below would mean little.
    EXPECT_GT(readings.size(), 100u);
    QStringList faults;
    for (auto const& [key, ways] : readings) {
        // The inner map is keyed by reading, so more than one entry means the same title is
        // translated in different ways. Each is listed with its contexts.
        if (ways.size() > 1) {
            QStringList listed;
            for (auto const& [reading, contexts] : ways) {
                listed << QStringLiteral("%1 (%2)").arg(reading, contexts.join(QStringLiteral(", ")));
            }
            faults << key + QStringLiteral(": ") + listed.join(QStringLiteral(" / "));
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// Names that go from one thing to another (the gradients "Black to White",
// "White to Transparent") end alike: AからBへ, never AからBに.
TEST(JapaneseCatalogue, NamesFromOneThingToAnotherEndAlike)
{
    // The form must be free of white space from start to end, which keeps ordinary sentences out.
    // 黒から白へ captures へ and passes; 黒から白に captures に and is reported.
    static QRegularExpression const passage(QString::fromUtf8("^\\S+から\\S+(へ|に)$"));
    std::vector<CatalogueMessage> const messages = read_catalogue(catalogue_path);
    ASSERT_FALSE(messages.empty());
    QStringList faults;
    int names = 0;
    for (CatalogueMessage const& message : messages) {
        for (QString const& form : message.translations) {
            QRegularExpressionMatch const match = passage.match(form);
            if (match.hasMatch()) {
                ++names;
                if (match.captured(1) != QString::fromUtf8("へ")) {
                    faults << QStringLiteral("%1 | %2 -> %3").arg(message.context, message.source, form);
                }
            }
        }
    }
    // Makes sure the pattern still meets real names; without matches the list of faults would be
    // empty for the wrong reason.
    EXPECT_GE(names, 4);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// Counts the fewest insertions, deletions and replacements that turn one text into the other,
// respecting case. A single row is enough: after round i, row[j] is the distance between the first
// i characters of `a` and the first j of `b`. "Backspae" to "Backspace" gives 1, and an empty text
// gives the length of the other.
int edit_distance(QString const& a, QString const& b)
{
    std::vector<int> row(static_cast<std::size_t>(b.size()) + 1);
    for (qsizetype j = 0; j <= b.size(); ++j) {
        row[static_cast<std::size_t>(j)] = static_cast<int>(j);
    }
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // Keeps the previous round's value from the column to the left, which the next line and
        // later steps overwrite but a match or replacement still needs.
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            int const above = row[static_cast<std::size_t>(j)];
            int const cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[static_cast<std::size_t>(j)]
                = std::min({above + 1, row[static_cast<std::size_t>(j - 1)] + 1, diagonal + cost});
            diagonal = above;
        }
    }
    return row.back();
}

// Key names stay as the toolkit spells them ("Backspace", "Ctrl+Shift+S"): a
// key combination names only keys the toolkit knows, and no Latin word is
// one or two letters off a key name ("Backspae").
TEST(JapaneseCatalogue, KeyNamesAreTheToolkitsOwn)
{
    // Modifiers are listed by hand so that the parts of a combination can be found under these
    // spellings, whatever name the key enumeration gives them.
    QSet<QString> names{QStringLiteral("Ctrl"), QStringLiteral("Shift"), QStringLiteral("Alt"), QStringLiteral("Meta")};
    QMetaEnum const keys = QMetaEnum::fromType<Qt::Key>();
    for (int index = 0; index < keys.keyCount(); ++index) {
        // Portable text doesn't depend on the language of the machine. Names with a plus sign are
        // left out because combinations are split at that sign further down.
        QString const name = QKeySequence(keys.value(index)).toString(QKeySequence::PortableText);
        if (!name.isEmpty() && !name.contains(QLatin1Char('+'))) {
            names.insert(name);
        }
    }
    // Confirms that the enumeration really yielded key names, since almost nothing could be
    // recognised with the four modifiers alone.
    ASSERT_TRUE(names.contains(QStringLiteral("Backspace")));
    // Takes one or more words each followed by a plus, then a last part that may hold digits.
    // "Ctrl+Shift+S" splits into three names, and each must be known.
    static QRegularExpression const combination(QStringLiteral("\\b(?:[A-Za-z]+\\+)+[A-Za-z0-9]+\\b"));
    static QRegularExpression const word(QStringLiteral("\\b[A-Za-z]{5,}\\b"));
    std::vector<CatalogueMessage> const messages = read_catalogue(catalogue_path);
    ASSERT_FALSE(messages.empty());
    QStringList faults;
    for (CatalogueMessage const& message : messages) {
        for (QString const& form : message.translations) {
            for (QRegularExpressionMatch const& match : combination.globalMatch(form)) {
                for (QString const& part : match.captured(0).split(QLatin1Char('+'))) {
                    if (!names.contains(part)) {
                        faults << QStringLiteral("unknown key %1: %2 | %3").arg(part, message.context, form);
                    }
                }
            }
            for (QRegularExpressionMatch const& match : word.globalMatch(form)) {
                QString const found = match.captured(0);
                // A word the source contains as well was carried over from the English on purpose,
                // so it isn't taken for a misspelt key.
                if (names.contains(found) || message.source.contains(found)) {
                    continue;
                }
                for (QString const& name : names) {
                    // Names under five letters are left out, as is done for words above: two
                    // changes out of three or four letters would make unrelated words look like
                    // typing errors.
                    if (name.size() >= 5 && edit_distance(found, name) <= 2) {
                        faults << QStringLiteral("%1 for %2: %3 | %4").arg(found, name, message.context, form);
                    }
                }
            }
        }
    }
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
