#include "ui/shell/localization/dialog_retranslation.h"

#include "ui/shell/localization/shown_text_retranslation.h"
#include "ui/shell/localization/translation_binding.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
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

// The toolkit hands a language change on from a widget to every child
// object, so a child of the dialog hears of it.
class LanguageChangeListener : public QObject {
public:
    LanguageChangeListener(QWidget* dialog, std::function<void()> also)
        : QObject(dialog)
        , dialog_(dialog)
        , also_(std::move(also))
    {
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange) {
            apply_bound_translation(dialog_);
            for (QObject* object : dialog_->findChildren<QObject*>()) {
                apply_bound_translation(object);
                if (auto* combo = qobject_cast<QComboBox*>(object)) {
                    retranslate_bound_items(combo);
                }
            }
            if (also_) {
                also_();
            }
        }
        return QObject::event(event);
    }

private:
    QWidget* dialog_;
    std::function<void()> also_;
};

} // namespace

void retranslate_on_language_change(QWidget* dialog, std::function<void()> also)
{
    if (dialog != nullptr) {
        mark_as_following_language(dialog);
        new LanguageChangeListener(dialog, std::move(also));
    }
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
