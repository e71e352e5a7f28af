#include "ui/shell/localization/shown_text_retranslation.h"

#include "ui/shell/dialogs/literal_mnemonic_text.h"
#include "ui/shell/localization/dialog_retranslation.h"
#include "ui/shell/localization/text_origins.h"
#include "ui/shell/localization/translation_binding.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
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
// `owner` holds, under `key`, the text last shown there, its origin and
// whether its ampersands were doubled for a mnemonic-reading widget.
QByteArray memo_name(QString const& key) { return "velmor.origin." + key.toUtf8(); }

struct KeptOrigin {
    QString shown;
    TextOrigin origin;
    bool doubled_ampersands = false;
};

std::optional<KeptOrigin> kept_origin(QObject* owner, QString const& key)
{
    QVariantList const memo = owner->property(memo_name(key).constData()).toList();
    if (memo.size() == 3 && memo[1].canConvert<TextOrigin>()) {
        return KeptOrigin {memo[0].toString(), memo[1].value<TextOrigin>(), memo[2].toBool()};
    }
    return std::nullopt;
}

void keep_origin(QObject* owner, QString const& key, KeptOrigin const& kept)
{
    owner->setProperty(memo_name(key).constData(),
        QVariantList {kept.shown, QVariant::fromValue(kept.origin), kept.doubled_ampersands});
}

// Where the toolkit reads "&" as a mnemonic mark, a name with an ampersand
// is shown with it doubled ("Bevel && Emboss"), which no lookup gave.
enum class Ampersands {
    plain,
    mnemonic,
};

// The text a button of a button box showed before the change reached it:
// the box sets its standard buttons back to the toolkit's words on every
// change, over a text such as "Apply" that the dialog gave one of them.
char const shown_before_change_property[] = "velmor.shownBeforeChange";

class ShownTextWalk {
public:
    explicit ShownTextWalk(Walk walk)
        : walk_(walk)
    {
    }

    // The text shown at `key` of `owner`, read by `get` and written by `set`.
    // `before` is the text shown there before the change when the toolkit may
    // have replaced it meanwhile.
    template <typename Get, typename Set>
    void follow(QObject* owner, QString const& key, Get const& get, Set const& set,
        Ampersands ampersands = Ampersands::plain, QString const* before = nullptr) const
    {
        QString const shown = get();
        if (shown.trimmed().isEmpty()) {
            return;
        }
        std::optional<KeptOrigin> kept = kept_origin(owner, key);
        if (kept && kept->shown != shown && (before == nullptr || kept->shown != *before)) {
            kept.reset(); // the program has shown another text there since
        }
        if (!kept) {
            kept = origin_of(shown, ampersands);
        }
        if (!kept || kept->origin.is_literal()) {
            return;
        }
        QString text = translate_origin(kept->origin);
        if (text.isEmpty()) {
            return;
        }
        if (kept->doubled_ampersands) {
            text = literal_mnemonic_text(text);
        }
        if (walk_ == Walk::note) {
            // Noted only where the origin gives back what is shown.
            if (text == shown) {
                kept->shown = shown;
                keep_origin(owner, key, *kept);
            }
            return;
        }
        kept->shown = text;
        keep_origin(owner, key, *kept);
        if (text != shown) {
            set(text);
        }
    }

    void widget(QWidget* widget) const;
    void action(QAction* action) const;

private:
    static std::optional<KeptOrigin> origin_of(QString const& shown, Ampersands ampersands)
    {
        if (std::optional<TextOrigin> origin = find_text_origin(shown)) {
            return KeptOrigin {shown, *origin, false};
        }
        if (ampersands == Ampersands::mnemonic && shown.contains(QStringLiteral("&&"))) {
            QString single = shown;
            single.replace(QStringLiteral("&&"), QStringLiteral("&"));
            if (literal_mnemonic_text(single) == shown) {
                if (std::optional<TextOrigin> origin = find_text_origin(single)) {
                    return KeptOrigin {shown, *origin, true};
                }
            }
        }
        return std::nullopt;
    }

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

// A text bound to its source (translation_binding.h) follows from there, and
// the shown text is never looked up: another source may give the same words.
bool bound(QObject const* object, char const* property) { return object->property(property).isValid(); }

void ShownTextWalk::widget(QWidget* widget) const
{
    if (!bound(widget, translation_tooltip_property)) {
        follow(widget, "tip", [&] { return widget->toolTip(); }, [&](QString const& text) { widget->setToolTip(text); });
    }
    follow(widget, "status", [&] { return widget->statusTip(); }, [&](QString const& text) { widget->setStatusTip(text); });
    if (widget->isWindow()) {
        follow(widget, "title", [&] { return widget->windowTitle(); },
            [&](QString const& text) { widget->setWindowTitle(text); });
    }
    bool const main_text_bound = bound(widget, translation_text_property);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (!main_text_bound) {
            follow(widget, "text", [&] { return label->text(); }, [&](QString const& text) { label->setText(text); });
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QVariant const before = button->property(shown_before_change_property);
        QString const before_text = before.toString();
        if (!main_text_bound) {
            follow(widget, "text", [&] { return button->text(); }, [&](QString const& text) { button->setText(text); },
                Ampersands::mnemonic, before.isValid() ? &before_text : nullptr);
        }
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        if (!main_text_bound) {
            follow(widget, "text", [&] { return group->title(); }, [&](QString const& text) { group->setTitle(text); },
                Ampersands::mnemonic);
        }
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            QString const at = QString::number(i);
            follow(widget, "tab." + at, [&] { return tabs->tabText(i); },
                [&](QString const& text) { tabs->setTabText(i, text); }, Ampersands::mnemonic);
            follow(widget, "tabtip." + at, [&] { return tabs->tabToolTip(i); },
                [&](QString const& text) { tabs->setTabToolTip(i, text); });
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // An editable combo's items are the user's own entries.
        if (!combo->isEditable()) {
            QSignalBlocker const blocker(combo);
            for (int i = 0; i < combo->count(); ++i) {
                if (is_bound_item(combo, i)) {
                    continue;
                }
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
    if (!bound(action, translation_text_property)) {
        follow(action, "text", [&] { return action->text(); }, [&](QString const& text) { action->setText(text); },
            Ampersands::mnemonic);
    }
    // A tool tip never set follows the text already.
    if (!bound(action, translation_tooltip_property)) {
        follow(action, "tip", [&] { return action->toolTip(); }, [&](QString const& text) { action->setToolTip(text); });
    }
    if (!bound(action, translation_status_tip_property)) {
        follow(action, "status", [&] { return action->statusTip(); },
            [&](QString const& text) { action->setStatusTip(text); });
    }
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

char const language_tail_name[] = "velmor.languageTail";

// Reruns a size measured from texts once they were shown again.
class RefitHook : public QObject {
public:
    RefitHook(QWidget* owner, std::function<void()> refit)
        : QObject(owner)
        , owner_(owner)
        , refit_(std::move(refit))
    {
    }

    void run() const
    {
        // A longer text reaches the sizes of the widgets around it only as
        // each layout in turn handles its request: measured before, a page's
        // minimum is still the old language's.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (refit_) {
            refit_();
        }
    }

    bool event(QEvent* event) override;

private:
    QWidget* owner_;
    std::function<void()> refit_;
};

QObject* language_tail(QWidget* dialog)
{
    return dialog->findChild<QObject*>(QLatin1String(language_tail_name), Qt::FindDirectChildrenOnly);
}

// Shows a dialog's texts again once the change has reached every widget of
// it, the toolkit's own included (a button box sets its standard buttons
// back to the toolkit's words): the toolkit hands the change from a widget
// to its children in their order, and this is kept the dialog's last child.
class LanguageTail : public QObject {
public:
    explicit LanguageTail(QDialog* dialog)
        : QObject(dialog)
        , dialog_(dialog)
    {
        setObjectName(QLatin1String(language_tail_name));
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange) {
            apply_bound_texts(dialog_);
            walk_shown_texts(dialog_, Walk::retranslate);
            QList<RefitHook const*> refits;
            for (QObject* object : dialog_->findChildren<QObject*>()) {
                if (auto* button = qobject_cast<QAbstractButton*>(object)) {
                    button->setProperty(shown_before_change_property, QVariant());
                } else if (auto const* refit = dynamic_cast<RefitHook const*>(object)) {
                    refits.append(refit);
                }
            }
            for (RefitHook const* refit : refits) {
                refit->run();
            }
        }
        return QObject::event(event);
    }

private:
    QDialog* dialog_;
};

bool follows_the_listener(QWidget* dialog)
{
    return qobject_cast<QDialog*>(dialog) != nullptr && !dialog->property(follows_language_property).toBool();
}

bool RefitHook::event(QEvent* event)
{
    // In a dialog the listener follows, its last child runs this after the
    // texts were shown again.
    QWidget* window = owner_->window();
    if (event->type() == QEvent::LanguageChange && !(follows_the_listener(window) && language_tail(window) != nullptr)) {
        run();
    }
    return QObject::event(event);
}

// The toolkit hands a language change to every top-level widget and from
// each widget to its children.
class OpenDialogLanguageListener : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        bool const change = event->type() == QEvent::LanguageChange;
        if ((change || event->type() == QEvent::Show) && watched->isWidgetType()) {
            auto* dialog = static_cast<QWidget*>(watched);
            if (follows_the_listener(dialog)) {
                QObject* tail = language_tail(dialog);
                if (tail == nullptr) {
                    tail = new LanguageTail(static_cast<QDialog*>(dialog));
                } else if (change) {
                    // Last again, after the widgets made since.
                    tail->setParent(nullptr);
                    tail->setParent(dialog);
                }
                if (change) {
                    for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>()) {
                        for (QAbstractButton* button : box->buttons()) {
                            button->setProperty(shown_before_change_property, button->text());
                        }
                    }
                } else {
                    // Shown, the dialog's texts are the newest looked up, so
                    // their origins are noted while they are surest.
                    walk_shown_texts(dialog, Walk::note);
                }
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

void set_tool_tip_from_origin(QWidget* widget, TextOrigin const& origin)
{
    if (widget == nullptr) {
        return;
    }
    QString const text = translate_origin(origin);
    widget->setToolTip(text);
    keep_origin(widget, QStringLiteral("tip"), KeptOrigin {text, origin, false});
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
        new RefitHook(widget, std::move(refit));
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
