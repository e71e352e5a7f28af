#include "ui/shell/localization/language_preferences.h"

#include "ui/shell/localization/localization_manager.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace velmor::ui {

namespace {

void select_current_language(QComboBox* combo)
{
    QSignalBlocker const blocker(combo);
    int const index = combo->findData(LocalizationManager::instance().current_language());
    combo->setCurrentIndex(index < 0 ? 0 : index);
}

} // namespace

QComboBox* create_language_combo(QWidget* parent, std::function<void()> on_switched)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("preferencesLanguageCombo"));
    combo->addItem(QStringLiteral("English"), QStringLiteral("en"));
    combo->addItem(QString::fromUtf8("日本語"), QStringLiteral("ja"));
    select_current_language(combo);
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo, on_switched = std::move(on_switched)] {
        bool const switched = LocalizationManager::instance().set_language(combo->currentData().toString(), true);
        select_current_language(combo);
        if (switched && on_switched) {
            on_switched();
        }
    });
    return combo;
}

} // namespace velmor::ui
