#include "ui/shell/localization/localization_manager.h"

#include "tests/support/japanese_translation_folder.h"
#include "tests/support/qt_test_application.h"
#include "ui/shell/settings/app_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using velmor::ui::LocalizationManager;

class Localization : public ::testing::Test {
protected:
    void SetUp() override
    {
        velmor::test::test_application();
        velmor::test::clear_test_settings();
    }
    void TearDown() override { manager.set_language("en", false); }

    LocalizationManager& manager = LocalizationManager::instance();
};

TEST_F(Localization, NormalizesCodesToJapaneseOrEnglish)
{
    for (char const* japanese : {"ja", "JA", " ja_JP ", "ja-jp", "Ja-JP", "japanese", "jav"}) {
        EXPECT_EQ(manager.normalized_language(japanese), "ja") << japanese;
    }
    for (char const* english : {"", "en", "de_DE", "j a", "fr", "zh_CN", "  ", "-ja"}) {
        EXPECT_EQ(manager.normalized_language(english), "en") << english;
    }
    ASSERT_EQ(manager.languages().size(), 2u);
    EXPECT_EQ(manager.languages()[0].code, "en");
    EXPECT_EQ(manager.languages()[1].code, "ja");
    EXPECT_EQ(manager.languages()[1].english_name, "Japanese");
    EXPECT_EQ(manager.languages()[1].native_name, QString::fromUtf8("日本語"));
}

TEST_F(Localization, SearchesTheFiveFoldersInOrder)
{
    EXPECT_EQ(velmor::ui::translation_search_folders("/opt/velmor/bin", "/home/u/work"),
        (QStringList{"/opt/velmor/bin/translations", "/opt/velmor/Resources/translations",
            "/opt/velmor/share/velmor/translations", "/opt/velmor/bin", "/home/u/work/translations"}));
    // The same folder twice is searched once.
    EXPECT_EQ(velmor::ui::translation_search_folders("/a/bin", "/a/bin").size(), 4);
}

TEST_F(Localization, FallsBackToEnglishWithoutTranslationFiles)
{
    EXPECT_FALSE(manager.set_language("ja", true));
    EXPECT_EQ(manager.current_language(), "en");
    EXPECT_EQ(velmor::ui::app_settings().value("preferences/language").toString(), "en");

    // An empty stored choice means English, not the system's language.
    velmor::ui::app_settings().setValue("preferences/language", "");
    manager.load_saved_language(QLocale(QLocale::Japanese, QLocale::Japan));
    EXPECT_EQ(manager.current_language(), "en");

    EXPECT_TRUE(manager.set_language("en", false));
}

TEST_F(Localization, SwitchesToJapaneseAndBackWithoutARestart)
{
    velmor::test::JapaneseTranslationFolder files;
    ASSERT_TRUE(files.ready());
    EXPECT_TRUE(manager.set_language("ja_JP", true));
    EXPECT_EQ(manager.current_language(), "ja");
    EXPECT_EQ(velmor::ui::app_settings().value("preferences/language").toString(), "ja");
    EXPECT_EQ(QCoreApplication::translate("velmor::ui::MainWindow", "&File"), QString::fromUtf8("ファイル(&F)"));
    // The toolkit's own file comes from its translations folder.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("キャンセル"));

    // Asking again reloads nothing but still stores the choice.
    velmor::ui::app_settings().remove("preferences/language");
    EXPECT_TRUE(manager.set_language("JA", true));
    EXPECT_EQ(velmor::ui::app_settings().value("preferences/language").toString(), "ja");

    EXPECT_TRUE(manager.set_language("en", true));
    EXPECT_EQ(QCoreApplication::translate("velmor::ui::MainWindow", "&File"), "&File");
    EXPECT_EQ(velmor::ui::app_settings().value("preferences/language").toString(), "en");
}

TEST_F(Localization, AFirstStartFollowsTheSystemWithoutStoringIt)
{
    velmor::test::JapaneseTranslationFolder files;
    ASSERT_TRUE(files.ready());
    manager.load_saved_language(QLocale(QLocale::Japanese, QLocale::Japan));
    EXPECT_EQ(manager.current_language(), "ja");
    EXPECT_FALSE(velmor::ui::app_settings().contains("preferences/language"));

    velmor::ui::app_settings().setValue("preferences/language", "en");
    manager.load_saved_language(QLocale(QLocale::Japanese, QLocale::Japan));
    EXPECT_EQ(manager.current_language(), "en");
}

} // namespace
