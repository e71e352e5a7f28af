/*
 * Checks that the notes a document gives on opening are shown in Japanese when the window's
 * language is Japanese, and that a sentence without a translation passes through unchanged. The
 * fixture class switches the shared LocalizationManager to Japanese before a test and back to
 * English after it, so the next test in the process does not inherit the language. One test opens
 * real Photoshop files and looks at their notes; the other gives fixed sentences to
 * translated_import_note and compares exact results.
 */
#include "ui/main_window/files/import_note_translation.h"

#include "tests/support/japanese_translation_folder.h"
#include "tests/support/qt_test_application.h"
#include "ui/main_window/files/document_loading.h"
#include "ui/shell/localization/localization_manager.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmor::ui;

class ImportNoteTranslation : public ::testing::Test {
protected:
    void SetUp() override
    {
        velmor::test::test_application();
        files = std::make_unique<velmor::test::JapaneseTranslationFolder>();
        // A fatal failure here keeps the test body from running, but TearDown still runs.
        ASSERT_TRUE(files->ready());
        ASSERT_TRUE(LocalizationManager::instance().set_language(QStringLiteral("ja"), false));
    }
    void TearDown() override
    {
        // The language goes back to English while the folder still exists, and only then is the
        // folder removed.
        LocalizationManager::instance().set_language(QStringLiteral("en"), false);
        files.reset();
    }
    std::unique_ptr<velmor::test::JapaneseTranslationFolder> files;
};

// A sentence with no Japanese letter in it is one the window left English.
bool reads_japanese(QString const& note)
{
    static QRegularExpression const kana_or_kanji(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]"));
    return note.contains(kana_or_kanji);
}

// Every note the fixtures' Photoshop files give on opening reads in Japanese
// in the Japanese window, with the names the file gave kept as written.
TEST_F(ImportNoteTranslation, EveryNoteOfTheFixturesReadsInJapanese)
{
    QDir const folder(QStringLiteral(VELMOR_FIXTURES_DIR "/psd"));
    int notes = 0;
    for (QString const& name : folder.entryList({QStringLiteral("*.psd"), QStringLiteral("*.psb")}, QDir::Files)) {
        OpenDocumentResult result;
        try {
            result = load_document_for_open(folder.filePath(name));
        } catch (std::exception const&) {
            continue; // files that fail to open are other tests' concern
        }
        for (QString const& note : result.notes) {
            ++notes;
            EXPECT_TRUE(reads_japanese(note)) << name.toStdString() << ": " << note.toStdString();
        }
    }
    // Guards the loop above: with an empty folder, or if no file opened, it would pass without
    // checking a note.
    EXPECT_GT(notes, 5) << "the fixtures give notes to translate";
    QString const stroke = load_document_for_open(folder.filePath("effect-stroke-gradient.psd")).notes.value(0);
    EXPECT_EQ(stroke, QString::fromUtf8("\u201cText 2\u201d にはノイズグラデーションで塗られた境界線があります。そのランダムな色は"
                                        "このプログラム独自のもので、保存したプログラムの色ではありません"));
}

TEST_F(ImportNoteTranslation, NamesStayAsWrittenAndUnknownSentencesStayAsTheReaderWroteThem)
{
    struct Case {
        char const* note;
        char const* shown;
    };
    // The layer name in the first row contains %2, which QString::arg would take for a placeholder
    // if the name were filled in before a later argument. The last row has no translation and must
    // come back as it is.
    Case const cases[] = {
        {"\u201cA %2 layer\u201d has a vector mask, which is kept but not drawn",
            "\u201cA %2 layer\u201d にはベクトルマスクがあります。保持されますが描画されません"},
        {"\u201cBase\u201d uses Hard Mix, which is drawn as Normal",
            "\u201cBase\u201d はハードミックスを使用しています。通常として描画されます"},
        {"Imported 3 smart object layers; click a layer's smart-object badge to edit its embedded contents.",
            "3 個のスマートオブジェクトレイヤーを読み込みました。レイヤーのスマートオブジェクトのバッジをクリックすると、埋め込まれた内容を編集できます。"},
        {"A sentence no reader writes", "A sentence no reader writes"},
    };
    for (Case const& test : cases) {
        EXPECT_EQ(translated_import_note(QString::fromUtf8(test.note)), QString::fromUtf8(test.shown)) << test.note;
    }
    LocalizationManager::instance().set_language(QStringLiteral("en"), false);
    QString const english = QString::fromUtf8(cases[1].note);
    EXPECT_EQ(translated_import_note(english), english);
}

} // namespace
