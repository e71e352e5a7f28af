#pragma once

// Runs a test in one language: the program's built Japanese file is put where
// the language manager finds it, the language is chosen without being
// saved, and English comes back when the object goes.
#include "tests/support/japanese_translation_folder.h"
#include "ui/shell/localization/localization_manager.h"

namespace velmor::test {

class LanguageForTest {
public:
    explicit LanguageForTest(QString const& code)
        : chosen_(files_.ready() && ui::LocalizationManager::instance().set_language(code, false))
    {
    }
    ~LanguageForTest() { ui::LocalizationManager::instance().set_language(QStringLiteral("en"), false); }
    LanguageForTest(LanguageForTest const&) = delete;
    LanguageForTest& operator=(LanguageForTest const&) = delete;

    // The translation file was found and the language taken.
    bool chosen() const { return chosen_; }

private:
    JapaneseTranslationFolder files_;
    bool chosen_ = false;
};

} // namespace velmor::test
