#include "ui/shell/localization/shown_text_retranslation.h"

#include "ui/shell/localization/text_origins.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>

#include <optional>

namespace velmor::ui {

namespace {

char const follows_language_property[] = "velmor.followsLanguage";

// The text in the language in force, or nothing when it is no looked-up
// text or already reads so.
std::optional<QString> retranslated(QString const& shown)
{
    if (shown.trimmed().isEmpty()) {
        return std::nullopt;
    }
    std::optional<TextOrigin> const origin = find_text_origin(shown);
    if (!origin || origin->is_literal()) {
        return std::nullopt;
    }
    QString text = translate_origin(*origin);
    if (text.isEmpty() || text == shown) {
        return std::nullopt;
    }
    return text;
}

template <typename Get, typename Set>
void follow(Get const& get, Set const& set)
{
    if (std::optional<QString> const text = retranslated(get())) {
        set(*text);
    }
}

void retranslate_item(QListWidgetItem* item)
{
    follow([&] { return item->text(); }, [&](QString const& text) { item->setText(text); });
    follow([&] { return item->toolTip(); }, [&](QString const& text) { item->setToolTip(text); });
}

void retranslate_item(QTreeWidgetItem* item)
{
    for (int column = 0; column < item->columnCount(); ++column) {
        follow([&] { return item->text(column); }, [&](QString const& text) { item->setText(column, text); });
        follow([&] { return item->toolTip(column); }, [&](QString const& text) { item->setToolTip(column, text); });
    }
    for (int child = 0; child < item->childCount(); ++child) {
        retranslate_item(item->child(child));
    }
}

void retranslate_item(QTableWidgetItem* item)
{
    if (item != nullptr) {
        follow([&] { return item->text(); }, [&](QString const& text) { item->setText(text); });
        follow([&] { return item->toolTip(); }, [&](QString const& text) { item->setToolTip(text); });
    }
}

void retranslate_spin_affixes(QAbstractSpinBox* spin)
{
    follow([&] { return spin->specialValueText(); }, [&](QString const& text) { spin->setSpecialValueText(text); });
    if (auto* whole = qobject_cast<QSpinBox*>(spin)) {
        follow([&] { return whole->prefix(); }, [&](QString const& text) { whole->setPrefix(text); });
        follow([&] { return whole->suffix(); }, [&](QString const& text) { whole->setSuffix(text); });
    } else if (auto* decimal = qobject_cast<QDoubleSpinBox*>(spin)) {
        follow([&] { return decimal->prefix(); }, [&](QString const& text) { decimal->setPrefix(text); });
        follow([&] { return decimal->suffix(); }, [&](QString const& text) { decimal->setSuffix(text); });
    }
}

void retranslate_widget(QWidget* widget)
{
    follow([&] { return widget->toolTip(); }, [&](QString const& text) { widget->setToolTip(text); });
    follow([&] { return widget->statusTip(); }, [&](QString const& text) { widget->setStatusTip(text); });
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        follow([&] { return label->text(); }, [&](QString const& text) { label->setText(text); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        follow([&] { return button->text(); }, [&](QString const& text) { button->setText(text); });
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        follow([&] { return group->title(); }, [&](QString const& text) { group->setTitle(text); });
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            follow([&] { return tabs->tabText(i); }, [&](QString const& text) { tabs->setTabText(i, text); });
            follow([&] { return tabs->tabToolTip(i); }, [&](QString const& text) { tabs->setTabToolTip(i, text); });
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // An editable combo's items are the user's own entries.
        if (!combo->isEditable()) {
            QSignalBlocker const blocker(combo);
            for (int i = 0; i < combo->count(); ++i) {
                follow([&] { return combo->itemText(i); }, [&](QString const& text) { combo->setItemText(i, text); });
            }
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        follow([&] { return edit->placeholderText(); }, [&](QString const& text) { edit->setPlaceholderText(text); });
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) {
        retranslate_spin_affixes(spin);
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        QSignalBlocker const blocker(list);
        for (int i = 0; i < list->count(); ++i) {
            retranslate_item(list->item(i));
        }
    } else if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
        QSignalBlocker const blocker(tree);
        retranslate_item(tree->headerItem());
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            retranslate_item(tree->topLevelItem(i));
        }
    } else if (auto* table = qobject_cast<QTableWidget*>(widget)) {
        QSignalBlocker const blocker(table);
        for (int column = 0; column < table->columnCount(); ++column) {
            retranslate_item(table->horizontalHeaderItem(column));
        }
        for (int row = 0; row < table->rowCount(); ++row) {
            retranslate_item(table->verticalHeaderItem(row));
            for (int column = 0; column < table->columnCount(); ++column) {
                retranslate_item(table->item(row, column));
            }
        }
    }
}

void retranslate_action(QAction* action)
{
    follow([&] { return action->text(); }, [&](QString const& text) { action->setText(text); });
    // A tool tip never set follows the text already.
    follow([&] { return action->toolTip(); }, [&](QString const& text) { action->setToolTip(text); });
    follow([&] { return action->statusTip(); }, [&](QString const& text) { action->setStatusTip(text); });
}

// The toolkit hands a language change to every top-level widget and from
// each widget to its children; a dialog is walked once, when it hears of it.
class OpenDialogLanguageListener : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog != nullptr && !dialog->property(follows_language_property).toBool()) {
                retranslate_shown_texts(dialog);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// A child hears of a language change from its widget, after the dialog's
// own walk (the application's filter sees the event first).
class LanguageRefit : public QObject {
public:
    LanguageRefit(QWidget* widget, std::function<void()> refit)
        : QObject(widget)
        , refit_(std::move(refit))
    {
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange && refit_) {
            refit_();
        }
        return QObject::event(event);
    }

private:
    std::function<void()> refit_;
};

} // namespace

void retranslate_shown_texts(QWidget* root)
{
    if (root == nullptr) {
        return;
    }
    follow([&] { return root->windowTitle(); }, [&](QString const& text) { root->setWindowTitle(text); });
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        retranslate_widget(widget);
        for (QAction* action : widget->actions()) {
            retranslate_action(action);
        }
    }
    for (QAction* action : root->findChildren<QAction*>()) {
        retranslate_action(action);
    }
}

void mark_as_following_language(QWidget* dialog)
{
    if (dialog != nullptr) {
        dialog->setProperty(follows_language_property, true);
    }
}

void refit_after_language_change(QWidget* widget, std::function<void()> refit)
{
    if (widget != nullptr) {
        new LanguageRefit(widget, std::move(refit));
    }
}

void retranslate_open_dialogs_on_language_change()
{
    static QPointer<QObject> listener;
    if (!listener.isNull() || QCoreApplication::instance() == nullptr) {
        return;
    }
    listener = new OpenDialogLanguageListener(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(listener);
}

} // namespace velmor::ui
