/*
 * Connects menu actions to handlers so that an exception from a handler becomes a sentence for a
 * report function instead of leaving the slot. The trigger and toggle variants differ only in the
 * signal they pass on; both end in the same guarded call. Two small helpers supply icon codes and
 * zoom shortcuts.
 */
#include "ui/main_window/menus/menu_action_helpers.h"

#include <QAction>
#include <QCoreApplication>

#include <exception>

namespace velmor::ui {

void run_guarded(std::function<void()> const& work, std::function<void(QString const&)> const& report)
{
    QString failure;
    try {
        work();
        return;
    } catch (std::exception const& error) {
        // The sentence is copied, because the exception object is gone once the catch block ends.
        failure = QString::fromUtf8(error.what());
    } catch (...) {
    }
    // Anything but a std::exception, or one without a sentence of its own.
    if (failure.isEmpty()) {
        failure = QCoreApplication::translate("velmor::ui::MainWindow", "The command failed unexpectedly.");
    }
    // Without a report function the failure is dropped, and the caller continues as after a
    // success.
    if (report) {
        report(failure);
    }
}

namespace {

void connect_guarded(QAction* action, void (QAction::*signal)(bool), QObject* context,
    std::function<void(bool)> handler, std::function<void(QString const&)> report)
{
    // A null action or an empty handler makes no connection.
    if (!action || !handler) {
        return;
    }
    // The lambda owns the handler and the report, since the parameters end with this call. Qt
    // drops the connection when the context object is destroyed.
    QObject::connect(action, signal, context,
        [handler = std::move(handler), report = std::move(report)](bool checked) {
            run_guarded([&] { handler(checked); }, report);
        });
}

} // namespace

void connect_guarded_trigger(QAction* action, QObject* context, std::function<void(bool)> handler,
    std::function<void(QString const&)> report)
{
    connect_guarded(action, &QAction::triggered, context, std::move(handler), std::move(report));
}

void connect_guarded_toggle(QAction* action, QObject* context, std::function<void(bool)> handler,
    std::function<void(QString const&)> report)
{
    connect_guarded(action, &QAction::toggled, context, std::move(handler), std::move(report));
}

QString icon_code_from_text(QString const& text)
{
    // For example, "&Scan" gives "&SC".
    return text.left(3).toUpper();
}

QList<QKeySequence> zoom_in_default_keys()
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::ZoomIn);
    QKeySequence const equals(Qt::CTRL | Qt::Key_Equal);
    if (!keys.contains(equals)) {
        // Added at the end, so the platform's own first binding stays first in the list.
        keys.append(equals);
    }
    return keys;
}

} // namespace velmor::ui
