/*
 * Turns registered commands and the user's overrides into the shortcuts that the window's actions
 * carry. Stored text is parsed into overrides when the registry is built.
 * resolve_hotkey_assignments() then works out, without touching an action, who owns each sequence,
 * and apply_to_actions() writes the result to the actions. Registering a command leaves its action
 * alone, so its shortcuts are set only by a later apply_to_actions() or apply_overrides().
 */
#include "ui/shell/hotkeys/hotkey_registry.h"

#include "ui/shell/settings/app_settings.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace velmor::ui {

namespace {

QString const hotkeys_group = QStringLiteral("hotkeys");
// A line feed cannot be confused with the text of a sequence. A comma could, because a sequence of
// several strokes is itself written "Ctrl+K, Ctrl+C".
QChar const storage_separator = QLatin1Char('\n');

QStringList sorted_portable_texts(QList<QKeySequence> const& shortcuts)
{
    QStringList texts;
    for (QKeySequence const& sequence : shortcuts) {
        if (!sequence.isEmpty()) {
            texts.append(sequence.toString(QKeySequence::PortableText));
        }
    }
    // Sorting removes the order but keeps repeats, so comparing two results compares which
    // sequences occur and how often.
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Serves one command, first come, first served. `owners` is shared by every call of a resolution,
// so the order of the calls decides who wins a contested sequence.
void take_sequences(HotkeyCommand const& command, QList<QKeySequence> const& wanted,
    QHash<QKeySequence, QString>& owners, HotkeyResolution& result)
{
    QList<QKeySequence> given;
    for (QKeySequence const& sequence : wanted) {
        if (sequence.isEmpty()) {
            continue;
        }
        auto const owner = owners.constFind(sequence);
        if (owner != owners.constEnd()) {
            result.conflicts.push_back({command.id, sequence, owner.value()});
            continue;
        }
        owners.insert(sequence, command.id);
        given.append(sequence);
    }
    // Stored even when nothing was given, so a command that lost every sequence still has an
    // entry.
    result.effective.insert(command.id, given);
}

// The toolkit turns text it cannot read into a sequence of the unknown key
// rather than an empty one; such a sequence could never be typed.
bool parsed_sequence_usable(QKeySequence const& sequence)
{
    if (sequence.isEmpty()) {
        return false;
    }
    // A sequence can hold several strokes, and one unreadable stroke spoils all of it.
    for (int i = 0; i < sequence.count(); ++i) {
        if (sequence[i].key() == Qt::Key_unknown) {
            return false;
        }
    }
    return true;
}

} // namespace

QString hotkey_shortcuts_to_storage(QList<QKeySequence> const& shortcuts)
{
    QStringList texts;
    for (QKeySequence const& sequence : shortcuts) {
        if (!sequence.isEmpty()) {
            texts.append(sequence.toString(QKeySequence::PortableText));
        }
    }
    return texts.join(storage_separator);
}

QList<QKeySequence> hotkey_shortcuts_from_storage(QString const& text)
{
    QList<QKeySequence> result;
    // Skipping empty parts makes an empty value an empty list, which is how "no shortcut" survives
    // being stored and loaded.
    for (QString const& part : text.split(storage_separator, Qt::SkipEmptyParts)) {
        QKeySequence const sequence = QKeySequence::fromString(part.trimmed(), QKeySequence::PortableText);
        if (parsed_sequence_usable(sequence) && !result.contains(sequence)) {
            result.append(sequence);
        }
    }
    return result;
}

bool hotkey_shortcut_lists_equivalent(QList<QKeySequence> const& a, QList<QKeySequence> const& b)
{
    return sorted_portable_texts(a) == sorted_portable_texts(b);
}

HotkeyResolution resolve_hotkey_assignments(
    std::vector<HotkeyCommand> const& commands, HotkeyOverrides const& overrides)
{
    HotkeyResolution result;
    QHash<QKeySequence, QString> owners;
    // Overrides need a pass of their own so that a user's choice beats the default of a command
    // registered earlier. If A defaults to Ctrl+K and B, registered later, is overridden to
    // Ctrl+K, B gets it here. A then ends up with an empty list and a conflict naming B as owner.
    for (HotkeyCommand const& command : commands) {
        auto const entry = overrides.constFind(command.id);
        if (entry != overrides.constEnd()) {
            take_sequences(command, entry.value(), owners, result);
        }
    }
    for (HotkeyCommand const& command : commands) {
        // Tests for the entry, not its content: an empty override also keeps the defaults from
        // coming back.
        if (!overrides.contains(command.id)) {
            take_sequences(command, command.default_shortcuts, owners, result);
        }
    }
    return result;
}

QString clean_action_text(QAction const* action)
{
    if (action == nullptr) {
        return {};
    }
    // Only the markers go: a Japanese text's access-key suffix keeps its
    // letter, "開く(&O)..." reads "開く(O)...", as the menu shows it.
    QString const text = action->text();
    QString cleaned;
    cleaned.reserve(text.size());
    // Reads pairs from the left: "&&&Save" gives one ampersand for the first two, drops the third
    // as a marker and yields "&Save". A lone ampersand at the end is dropped too.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) {
            cleaned.append(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
            cleaned.append(QLatin1Char('&'));
            ++i;
        }
    }
    return cleaned.trimmed();
}

QString action_shortcut_text(QAction const* action)
{
    if (action == nullptr) {
        return {};
    }
    QStringList texts;
    for (QKeySequence const& sequence : action->shortcuts()) {
        if (!sequence.isEmpty()) {
            texts.append(sequence.toString(QKeySequence::NativeText));
        }
    }
    return texts.join(QStringLiteral(", "));
}

void refresh_action_tooltip(QAction* action)
{
    if (action == nullptr || action->isSeparator()) {
        return;
    }
    QString const text = clean_action_text(action);
    QString const shortcuts = action_shortcut_text(action);
    // Both values go into one arg() call, so a "%2" inside the action's text is not taken for a
    // placeholder.
    action->setToolTip(shortcuts.isEmpty() ? text
                                           : QCoreApplication::translate("QObject", "%1 (%2)").arg(text, shortcuts));
}

HotkeyRegistry::HotkeyRegistry()
{
    load_overrides();
}

void HotkeyRegistry::load_overrides()
{
    overrides_.clear();
    QSettings settings = app_settings();
    settings.beginGroup(hotkeys_group);
    for (QString const& key : settings.childKeys()) {
        // Ids are not checked here, since the constructor loads before any command can be
        // registered. Resolution walks the commands, so an id without one has no effect.
        overrides_.insert(key, hotkey_shortcuts_from_storage(settings.value(key).toString()));
    }
    settings.endGroup();
}

void HotkeyRegistry::register_command(QAction* action, QString id, QList<QKeySequence> defaults, QString category)
{
    if (action == nullptr || id.isEmpty()) {
        return;
    }
    defaults.removeIf([](QKeySequence const& sequence) { return sequence.isEmpty(); });
    commands_.push_back({std::move(id), std::move(category), action, std::move(defaults)});
}

// The pointer refers into `commands_`, and a later register_command() may move the storage and
// leave it dangling. If an id was registered twice, the first command is found.
HotkeyCommand const* HotkeyRegistry::find_command(QString const& id) const
{
    auto const found = std::find_if(
        commands_.begin(), commands_.end(), [&](HotkeyCommand const& command) { return command.id == id; });
    return found == commands_.end() ? nullptr : &*found;
}

HotkeyResolution HotkeyRegistry::resolution() const
{
    return resolve_hotkey_assignments(commands_, overrides_);
}

void HotkeyRegistry::apply_overrides(HotkeyOverrides overrides)
{
    for (auto entry = overrides.begin(); entry != overrides.end();) {
        HotkeyCommand const* command = find_command(entry.key());
        // All commands must be registered before this runs: an override whose command is not yet
        // known is dropped here and then disappears from the settings as well. An override that
        // only reorders the defaults counts as restating them.
        if (command == nullptr || hotkey_shortcut_lists_equivalent(entry.value(), command->default_shortcuts)) {
            entry = overrides.erase(entry);
        } else {
            ++entry;
        }
    }
    // Must come before the next two calls, which both read `overrides_`.
    overrides_ = std::move(overrides);
    persist_overrides();
    apply_to_actions();
}

void HotkeyRegistry::persist_overrides() const
{
    QSettings settings = app_settings();
    // Clears the whole group first, or overrides that were withdrawn would return at the next
    // load. It has to precede beginGroup(), after which the name would be looked up inside the
    // group.
    settings.remove(hotkeys_group);
    settings.beginGroup(hotkeys_group);
    for (auto entry = overrides_.constBegin(); entry != overrides_.constEnd(); ++entry) {
        settings.setValue(entry.key(), hotkey_shortcuts_to_storage(entry.value()));
    }
    settings.endGroup();
}

void HotkeyRegistry::apply_to_actions()
{
    HotkeyResolution const resolved = resolution();
    for (HotkeyCommand const& command : commands_) {
        // The action may have been destroyed since it was registered. Its command still takes part
        // in the resolution and keeps its sequences from others.
        if (command.action.isNull()) {
            continue;
        }
        command.action->setShortcuts(resolved.effective.value(command.id));
        // ShortcutGate holds back only actions with this context, so a different one here would
        // let these shortcuts run behind an open menu or dialog.
        command.action->setShortcutContext(Qt::ApplicationShortcut);
        // Comes after setShortcuts(), because the tooltip is built from the action's current
        // shortcuts.
        refresh_action_tooltip(command.action.data());
    }
}

} // namespace velmor::ui
