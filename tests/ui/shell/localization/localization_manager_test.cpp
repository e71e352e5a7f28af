#include "ui/shell/localization/localization_manager.h"

#include "tests/support/qt_test_application.h"
#include "ui/shell/settings/app_settings.h"

#include <gtest/gtest.h>

namespace {

using velmor::ui::LocalizationManager;

TEST(LocalizationManager, NormalizesCodesToJapaneseOrEnglish)
{
    LocalizationManager& manager = LocalizationManager::instance();
    for (char const* japanese : {"ja", "JA", " ja_JP ", "ja-jp", "japanese"}) {
        EXPECT_EQ(manager.normalized_language(japanese), "ja") << japanese;
    }
    for (char const* english : {"", "en", "de_DE", "j a", "fr"}) {
        EXPECT_EQ(manager.normalized_language(english), "en") << english;
    }
    ASSERT_EQ(manager.languages().size(), 2u);
    EXPECT_EQ(manager.languages()[1].native_name, QString::fromUtf8("日本語"));
}

TEST(LocalizationManager, FallsBackToEnglishWithoutTranslationFiles)
{
    velmor::test::test_application();
    velmor::test::clear_test_settings();
    LocalizationManager& manager = LocalizationManager::instance();
    EXPECT_FALSE(manager.set_language("ja", true));
    EXPECT_EQ(manager.current_language(), "en");
    EXPECT_EQ(velmor::ui::app_settings().value("preferences/language").toString(), "en");

    // An empty stored choice means English, not the system's language.
    velmor::ui::app_settings().setValue("preferences/language", "");
    manager.load_saved_language(QLocale(QLocale::Japanese, QLocale::Japan));
    EXPECT_EQ(manager.current_language(), "en");

    EXPECT_TRUE(manager.set_language("en", false));
}

} // namespace
