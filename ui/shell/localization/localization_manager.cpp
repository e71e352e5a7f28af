#include "ui/shell/localization/localization_manager.h"

#include "ui/shell/localization/text_origins.h"
#include "ui/shell/localization/shown_text_retranslation.h"
#include "ui/shell/localization/toolkit_translator.h"
#include "ui/shell/settings/app_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

namespace velmor::ui {

namespace {

QString const language_key = QStringLiteral("preferences/language");

bool load_from_folders(QTranslator& translator, QString const& file_name, QStringList const& folders)
{
    for (QString const& folder : folders) {
        if (QFileInfo::exists(folder + QLatin1Char('/') + file_name) && translator.load(file_name, folder)) {
            return true;
        }
    }
    return false;
}

} // namespace

QStringList translation_search_folders(QString const& application_dir, QString const& current_dir)
{
    QStringList folders;
    for (QString const& candidate : {application_dir + QStringLiteral("/translations"),
             application_dir + QStringLiteral("/../Resources/translations"),
             application_dir + QStringLiteral("/../share/velmor/translations"), application_dir,
             current_dir + QStringLiteral("/translations")}) {
        QString const cleaned = QDir::cleanPath(candidate);
        if (!cleaned.isEmpty() && !folders.contains(cleaned)) {
            folders.append(cleaned);
        }
    }
    return folders;
}

LocalizationManager& LocalizationManager::instance()
{
    static LocalizationManager manager;
    return manager;
}

LocalizationManager::LocalizationManager()
    : language_entries_{{QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English")},
          {QStringLiteral("ja"), QStringLiteral("Japanese"), QString::fromUtf8("日本語")}}
{
    install_source_recorder();
    retranslate_open_dialogs_on_language_change();
}

// The translators are children of the application object and go with it; they
// are made on first use, and again when an earlier application object took
// them along.
QTranslator* LocalizationManager::app_translator()
{
    if (app_translator_.isNull()) {
        app_translator_ = new_remembering_translator(QCoreApplication::instance());
    }
    return app_translator_;
}

QTranslator* LocalizationManager::qt_translator()
{
    if (qt_translator_.isNull()) {
        qt_translator_ = new_toolkit_translator(QCoreApplication::instance());
    }
    return qt_translator_;
}

QString LocalizationManager::normalized_language(QString code) const
{
    code = code.trimmed().toLower().replace(QLatin1Char('-'), QLatin1Char('_'));
    return code.startsWith(QLatin1String("ja")) ? QStringLiteral("ja") : QStringLiteral("en");
}

bool LocalizationManager::set_language(QString code, bool persist)
{
    code = normalized_language(code);
    // Every text looked up is remembered with its source, so that texts kept
    // as shown (History) can follow a switch; made here when the manager
    // came before the application object. Open dialogs follow through the
    // same memory.
    install_source_recorder();
    retranslate_open_dialogs_on_language_change();
    bool const loaded = !app_translator_.isNull() && !app_translator_->isEmpty();
    if (code == current_code_ && (code == QLatin1String("en") || loaded)) {
        if (persist) {
            persist_language(code);
        }
        return true;
    }
    remove_translators();
    bool switched = true;
    if (code != QLatin1String("en") && !load_translators(code)) {
        remove_translators();
        code = QStringLiteral("en");
        switched = false;
    }
    current_code_ = code;
    if (persist) {
        persist_language(code);
    }
    return switched;
}

void LocalizationManager::load_saved_language()
{
    load_saved_language(QLocale::system());
}

void LocalizationManager::load_saved_language(QLocale const& locale)
{
    QSettings settings = app_settings();
    QString const code = settings.contains(language_key) ? settings.value(language_key).toString() : locale.name();
    set_language(code, false);
}

void LocalizationManager::persist_language(QString const& code) const
{
    QSettings settings = app_settings();
    settings.setValue(language_key, code);
}

void LocalizationManager::remove_translators()
{
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    QCoreApplication::removeTranslator(qt_translator());
    QCoreApplication::removeTranslator(app_translator());
}

bool LocalizationManager::load_translators(QString const& code)
{
    if (QCoreApplication::instance() == nullptr) {
        return false;
    }
    QStringList const folders =
        translation_search_folders(QCoreApplication::applicationDirPath(), QDir::currentPath());
    QTranslator* const app = app_translator();
    if (!load_from_folders(*app, QStringLiteral("velmor_%1.qm").arg(code), folders)) {
        return false;
    }
    QCoreApplication::installTranslator(app);
    QTranslator* const qt = qt_translator();
    QString const qt_file = QStringLiteral("qtbase_%1.qm").arg(code);
    if (!load_from_folders(*qt, qt_file, folders)) {
        (void)qt->load(qt_file, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    if (!qt->isEmpty()) {
        QCoreApplication::installTranslator(qt);
    }
    return true;
}

} // namespace velmor::ui
