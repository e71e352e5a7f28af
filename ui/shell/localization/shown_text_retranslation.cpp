#include "ui/shell/localization/shown_text_retranslation.h"

#include "ui/shell/localization/language_change_hook.h"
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
#include <QSet>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVariant>

#include <optional>

namespace velmor::ui {

namespace {

char const follows_language_property[] = "velmor.followsLanguage";

enum class Walk {
    note,        // keep each text's origin while it is sure
    retranslate, // show each text in the language in force
};

// One language's text can translate several sources ("テクスチャ" is both
// Texture and Textures), so a text's way back is kept where it is shown:
// `owner` holds, under `key`, the text last shown there and its origin.
QByteArray memo_name(QString const& key) { return "velmor.origin." + key.toUtf8(); }

std::optional<TextOrigin> kept_origin(QObject* owner, QString const& key, QString const& shown)
{
    QVariantList const memo = owner->property(memo_name(key).constData()).toList();
    if (memo.size() == 2 && memo[0].toString() == shown && memo[1].canConvert<TextOrigin>()) {
        return memo[1].value<TextOrigin>();
    }
    return std::nullopt;
}

void keep_origin(QObject* owner, QString const& key, QString const& shown, TextOrigin const& origin)
{
    owner->setProperty(memo_name(key).constData(), QVariantList{shown, QVariant::fromValue(origin)});
}

class ShownTextWalk {
public:
    explicit ShownTextWalk(Walk walk)
        : walk_(walk)
    {
    }

    // The text shown at `key` of `owner`, read by `get` and written by `set`.
    template <typename Get, typename Set>
    void follow(QObject* owner, QString const& key, Get const& get, Set const& set) const
    {
        QString const shown = get();
        if (shown.trimmed().isEmpty()) {
            return;
        }
        std::optional<TextOrigin> origin = kept_origin(owner, key, shown);
        if (!origin) {
            origin = find_text_origin(shown);
        }
        if (!origin || origin->is_literal()) {
            return;
        }
        QString const text = translate_origin(*origin);
        if (text.isEmpty()) {
            return;
        }
        if (walk_ == Walk::note) {
            // Noted only where the origin gives back what is shown.
            if (text == shown) {
                keep_origin(owner, key, shown, *origin);
            }
            return;
        }
        keep_origin(owner, key, text, *origin);
        if (text != shown) {
            set(text);
        }
    }

    void widget(QWidget* widget) const;
    void action(QAction* action) const;

private:
    void list_item(QListWidget* list, int row) const;
    void tree_item(QTreeWidget* tree, QTreeWidgetItem* item, QString const& path) const;
    void table_item(QTableWidget* table, QTableWidgetItem* item, QString const& key) const;
    void spin_affixes(QAbstractSpinBox* spin) const;

    Walk walk_;
};

void ShownTextWalk::list_item(QListWidget* list, int row) const
{
    QListWidgetItem* item = list->item(row);
    QString const at = QString::number(row);
    follow(list, "item." + at, [&] { return item->text(); }, [&](QString const& text) { item->setText(text); });
    follow(list, "itemtip." + at, [&] { return item->toolTip(); }, [&](QString const& text) { item->setToolTip(text); });
}

void ShownTextWalk::tree_item(QTreeWidget* tree, QTreeWidgetItem* item, QString const& path) const
{
    for (int column = 0; column < item->columnCount(); ++column) {
        QString const at = path + QLatin1Char('.') + QString::number(column);
        follow(tree, "item." + at, [&] { return item->text(column); },
            [&](QString const& text) { item->setText(column, text); });
        follow(tree, "itemtip." + at, [&] { return item->toolTip(column); },
            [&](QString const& text) { item->setToolTip(column, text); });
    }
    for (int child = 0; child < item->childCount(); ++child) {
        tree_item(tree, item->child(child), path + QLatin1Char('/') + QString::number(child));
    }
}

void ShownTextWalk::table_item(QTableWidget* table, QTableWidgetItem* item, QString const& key) const
{
    if (item != nullptr) {
        follow(table, key, [&] { return item->text(); }, [&](QString const& text) { item->setText(text); });
        follow(table, key + "tip", [&] { return item->toolTip(); }, [&](QString const& text) { item->setToolTip(text); });
    }
}

void ShownTextWalk::spin_affixes(QAbstractSpinBox* spin) const
{
    follow(spin, "special", [&] { return spin->specialValueText(); },
        [&](QString const& text) { spin->setSpecialValueText(text); });
    if (auto* whole = qobject_cast<QSpinBox*>(spin)) {
        follow(spin, "prefix", [&] { return whole->prefix(); }, [&](QString const& text) { whole->setPrefix(text); });
        follow(spin, "suffix", [&] { return whole->suffix(); }, [&](QString const& text) { whole->setSuffix(text); });
    } else if (auto* decimal = qobject_cast<QDoubleSpinBox*>(spin)) {
        follow(spin, "prefix", [&] { return decimal->prefix(); }, [&](QString const& text) { decimal->setPrefix(text); });
        follow(spin, "suffix", [&] { return decimal->suffix(); }, [&](QString const& text) { decimal->setSuffix(text); });
    }
}

void ShownTextWalk::widget(QWidget* widget) const
{
    follow(widget, "tip", [&] { return widget->toolTip(); }, [&](QString const& text) { widget->setToolTip(text); });
    follow(widget, "status", [&] { return widget->statusTip(); }, [&](QString const& text) { widget->setStatusTip(text); });
    if (widget->isWindow()) {
        follow(widget, "title", [&] { return widget->windowTitle(); },
            [&](QString const& text) { widget->setWindowTitle(text); });
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        follow(widget, "text", [&] { return label->text(); }, [&](QString const& text) { label->setText(text); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        follow(widget, "text", [&] { return button->text(); }, [&](QString const& text) { button->setText(text); });
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        follow(widget, "text", [&] { return group->title(); }, [&](QString const& text) { group->setTitle(text); });
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            QString const at = QString::number(i);
            follow(widget, "tab." + at, [&] { return tabs->tabText(i); },
                [&](QString const& text) { tabs->setTabText(i, text); });
            follow(widget, "tabtip." + at, [&] { return tabs->tabToolTip(i); },
                [&](QString const& text) { tabs->setTabToolTip(i, text); });
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // An editable combo's items are the user's own entries.
        if (!combo->isEditable()) {
            QSignalBlocker const blocker(combo);
            for (int i = 0; i < combo->count(); ++i) {
                follow(widget, "item." + QString::number(i), [&] { return combo->itemText(i); },
                    [&](QString const& text) { combo->setItemText(i, text); });
            }
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        follow(widget, "placeholder", [&] { return edit->placeholderText(); },
            [&](QString const& text) { edit->setPlaceholderText(text); });
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) {
        spin_affixes(spin);
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        QSignalBlocker const blocker(list);
        for (int row = 0; row < list->count(); ++row) {
            list_item(list, row);
        }
    } else if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
        QSignalBlocker const blocker(tree);
        tree_item(tree, tree->headerItem(), QStringLiteral("header"));
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            tree_item(tree, tree->topLevelItem(i), QString::number(i));
        }
    } else if (auto* table = qobject_cast<QTableWidget*>(widget)) {
        QSignalBlocker const blocker(table);
        for (int column = 0; column < table->columnCount(); ++column) {
            table_item(table, table->horizontalHeaderItem(column), "column." + QString::number(column));
        }
        for (int row = 0; row < table->rowCount(); ++row) {
            table_item(table, table->verticalHeaderItem(row), "row." + QString::number(row));
            for (int column = 0; column < table->columnCount(); ++column) {
                table_item(table, table->item(row, column),
                    QStringLiteral("cell.%1.%2").arg(row).arg(column));
            }
        }
    }
}

void ShownTextWalk::action(QAction* action) const
{
    follow(action, "text", [&] { return action->text(); }, [&](QString const& text) { action->setText(text); });
    // A tool tip never set follows the text already.
    follow(action, "tip", [&] { return action->toolTip(); }, [&](QString const& text) { action->setToolTip(text); });
    follow(action, "status", [&] { return action->statusTip(); }, [&](QString const& text) { action->setStatusTip(text); });
}

void walk_shown_texts(QWidget* root, Walk walk)
{
    if (root == nullptr) {
        return;
    }
    ShownTextWalk const walker(walk);
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    QSet<QAction*> actions;
    for (QWidget* widget : widgets) {
        walker.widget(widget);
        for (QAction* action : widget->actions()) {
            actions.insert(action);
        }
    }
    for (QAction* action : root->findChildren<QAction*>()) {
        actions.insert(action);
    }
    for (QAction* action : actions) {
        walker.action(action);
    }
}

// The toolkit hands a language change to every top-level widget and from
// each widget to its children; a dialog is walked once, when it hears of it.
class OpenDialogLanguageListener : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        bool const change = event->type() == QEvent::LanguageChange;
        if (change || event->type() == QEvent::Show) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog != nullptr && !dialog->property(follows_language_property).toBool()) {
                // Shown, the dialog's texts are the newest looked up, so
                // their origins are noted while they are surest.
                walk_shown_texts(dialog, change ? Walk::retranslate : Walk::note);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void retranslate_shown_texts(QWidget* root)
{
    walk_shown_texts(root, Walk::retranslate);
}

void mark_as_following_language(QWidget* dialog)
{
    if (dialog != nullptr) {
        dialog->setProperty(follows_language_property, true);
    }
}

void refit_after_language_change(QWidget* widget, std::function<void()> refit)
{
    // The hook hears of the change after the dialog's own walk (the
    // application's filter sees the event first).
    on_language_change(widget, [refit = std::move(refit)] {
        // A longer text reaches the sizes of the widgets around it only as
        // each layout in turn handles its request: measured before, a page's
        // minimum is still the old language's.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (refit) {
            refit();
        }
    });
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
