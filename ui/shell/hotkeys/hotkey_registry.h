#pragma once

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>

#include <vector>

namespace velmor::ui {

// One user-remappable command. `category` groups commands that live in no
// menu ("tools", "color", "brush", "channels"); menu commands leave it empty.
struct HotkeyCommand {
    QString id;
    QString category;
    QPointer<QAction> action;
    QList<QKeySequence> default_shortcuts; // never holds an empty sequence
};

struct HotkeyConflict {
    QString command_id; // asked for the sequence and did not get it
    QKeySequence sequence;
    QString owner_id; // holds it
};

struct HotkeyResolution {
    QHash<QString, QList<QKeySequence>> effective; // every visited command, possibly empty
    std::vector<HotkeyConflict> conflicts;         // in the order found
};

using HotkeyOverrides = QHash<QString, QList<QKeySequence>>;

// The portable texts of the non-empty sequences, joined by line feeds.
QString hotkey_shortcuts_to_storage(QList<QKeySequence> const& shortcuts);
// The distinct valid sequences of a storage text, in their first order;
// blank lines, spaces and unparseable parts are dropped.
QList<QKeySequence> hotkey_shortcuts_from_storage(QString const& text);
// Same non-empty sequences regardless of order (a repeat counts twice).
bool hotkey_shortcut_lists_equivalent(QList<QKeySequence> const& a, QList<QKeySequence> const& b);
// Overrides first, then defaults, each in registration order: a sequence goes
// to the first command that asks for it, later askers get a conflict.
HotkeyResolution resolve_hotkey_assignments(
    std::vector<HotkeyCommand> const& commands, HotkeyOverrides const& overrides);

// The action's text without mnemonic ampersands ("&&" is one ampersand),
// trimmed; empty for a null action.
QString clean_action_text(QAction const* action);
// The action's shortcuts in the platform's display form, joined by ", ".
QString action_shortcut_text(QAction const* action);
// "Text (Shortcut)", or the clean text alone; separators keep theirs.
void refresh_action_tooltip(QAction* action);

// Every remappable command of the window with the user's overrides, stored
// in the settings group "hotkeys" (one key per overridden command id; an empty
// value means "no shortcut", which differs from having no key).
class HotkeyRegistry {
public:
    HotkeyRegistry();

    void load_overrides();
    // Ignores a null action or an empty id; empty default sequences are dropped.
    void register_command(QAction* action, QString id, QList<QKeySequence> defaults, QString category = {});
    HotkeyCommand const* find_command(QString const& id) const;
    HotkeyResolution resolution() const;
    // Drops entries of unknown ids and entries that restate the defaults, then
    // stores, persists and applies what is left.
    void apply_overrides(HotkeyOverrides overrides);
    void persist_overrides() const;
    void apply_to_actions();

    std::vector<HotkeyCommand> const& commands() const { return commands_; }
    HotkeyOverrides const& overrides() const { return overrides_; }

private:
    std::vector<HotkeyCommand> commands_;
    HotkeyOverrides overrides_;
};

} // namespace velmor::ui
