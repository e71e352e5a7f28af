#pragma once

#include <QColor>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QObject;

namespace velmor::ui {

// The tint of the menus' drawn icons.
inline QColor const menu_icon_tint{220, 226, 235};

// Connects the action's triggered(bool) to `handler` with `context` as the
// connection's context object. An exception leaving a slot would end the
// program, so none does: a std::exception's sentence, or a general sentence
// for anything else, goes to `report` (the window's status bar).
void connect_guarded_trigger(QAction* action, QObject* context, std::function<void(bool)> handler,
    std::function<void(QString const&)> report);
// The same for toggled(bool).
void connect_guarded_toggle(QAction* action, QObject* context, std::function<void(bool)> handler,
    std::function<void(QString const&)> report);

// Runs `work`, turning an escaping exception into a sentence for `report`.
void run_guarded(std::function<void()> const& work, std::function<void(QString const&)> const& report);

// The short code a generated entry's icon is drawn from: the first three
// characters of its text (all of a shorter text), upper-cased; a mnemonic
// ampersand counts as a character.
QString icon_code_from_text(QString const& text);

// The platform's Zoom In bindings with Ctrl+= appended unless one of them is
// Ctrl+= already.
QList<QKeySequence> zoom_in_default_keys();

} // namespace velmor::ui
