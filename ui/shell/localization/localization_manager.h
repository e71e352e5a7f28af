#pragma once

#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QString>
#include <QStringList>

#include <vector>

namespace velmor::ui {

struct LanguageEntry {
    QString code;
    QString english_name;
    QString native_name;
};

// Where translation files are sought, in this order: "translations" beside
// the program, the bundle's and the installed share folder, the program's
// own folder, and "translations" in the current folder; cleaned, no repeats.
QStringList translation_search_folders(QString const& application_dir, QString const& current_dir);

// The one owner of the interface language: loads the program's and the
// toolkit's translation files, installs them into the application and keeps
// the user's choice under "preferences/language".
class LocalizationManager {
public:
    static LocalizationManager& instance();

    std::vector<LanguageEntry> const& languages() const { return language_entries_; }
    QString current_language() const { return current_code_; }
    // "ja" for any code starting with "ja" (case, spaces and territory
    // ignored), "en" for everything else.
    QString normalized_language(QString code) const;
    // True when the requested language is now in force; a missing translation
    // falls back to English. With `persist` the language in force is stored.
    bool set_language(QString code, bool persist);
    void load_saved_language();
    // The stored choice, or the locale's language when nothing is stored; the
    // setting is not written.
    void load_saved_language(QLocale const& locale);
    void persist_language(QString const& code) const;
    void remove_translators();
    bool load_translators(QString const& code);

private:
    LocalizationManager();
    QTranslator* app_translator();
    QTranslator* qt_translator();

    std::vector<LanguageEntry> language_entries_;
    QString current_code_ = QStringLiteral("en");
    QPointer<QTranslator> app_translator_;
    QPointer<QTranslator> qt_translator_;
};

} // namespace velmor::ui
