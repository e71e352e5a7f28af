#include "ui/shell/localization/dialog_retranslation.h"

#include "ui/shell/localization/language_change_hook.h"
#include "ui/shell/localization/shown_text_retranslation.h"
#include "ui/shell/localization/translation_binding.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QSignalBlocker>
#include <QWidget>

namespace velmor::ui {

namespace {

constexpr int item_source_role = Qt::UserRole + 0x7e1;
constexpr int item_context_role = Qt::UserRole + 0x7e2;

QString translated_item(QByteArray const& context, QByteArray const& source)
{
    return QCoreApplication::translate(
        context.isEmpty() ? default_translation_context : context.constData(), source.constData());
}

void retranslate_bound_items(QComboBox* combo)
{
    QSignalBlocker const blocker(combo);
    for (int index = 0; index < combo->count(); ++index) {
        QByteArray const source = combo->itemData(index, item_source_role).toByteArray();
        if (!source.isEmpty()) {
            combo->setItemText(index, translated_item(combo->itemData(index, item_context_role).toByteArray(), source));
        }
    }
}

} // namespace

void retranslate_on_language_change(QWidget* dialog, std::function<void()> also)
{
    if (dialog == nullptr) {
        return;
    }
    mark_as_following_language(dialog);
    on_language_change(dialog, [dialog, also = std::move(also)] {
        apply_bound_texts(dialog);
        if (also) {
            also();
        }
    });
}

void apply_bound_texts(QWidget* root)
{
    if (root == nullptr) {
        return;
    }
    apply_bound_translation(root);
    for (QObject* object : root->findChildren<QObject*>()) {
        apply_bound_translation(object);
        if (auto* combo = qobject_cast<QComboBox*>(object)) {
            retranslate_bound_items(combo);
        }
    }
}

bool is_bound_item(QComboBox const* combo, int index)
{
    return !combo->itemData(index, item_source_role).toByteArray().isEmpty();
}

void add_bound_item(QComboBox* combo, char const* source, QVariant const& data, char const* context)
{
    QByteArray const source_bytes(source != nullptr ? source : "");
    QByteArray const context_bytes(context != nullptr ? context : "");
    combo->addItem(translated_item(context_bytes, source_bytes), data);
    combo->setItemData(combo->count() - 1, source_bytes, item_source_role);
    combo->setItemData(combo->count() - 1, context_bytes, item_context_role);
}

} // namespace velmor::ui
