#pragma once

#include <QStringList>

class QLocalServer;

namespace velmor::ui {
class MainWindow;
}

namespace velmor::app {

// Client: hands the list to a running copy. True when one accepted the
// connection within 300 ms (the list is then sent and this process may end).
bool forward_to_running_instance(QStringList const& entries);

// Server: listens under the single-instance name, reachable only by the same
// user, and hands each message to the window when its sender disconnects.
// False when listening failed (the copy then receives no requests).
bool start_single_instance_server(QLocalServer& server, ui::MainWindow& window);

// Carries out one decoded message on the window: screenshots first, then
// raising the window and opening the files (see plan_forwarded_request).
void dispatch_single_instance_message(ui::MainWindow& window, QStringList const& entries);

} // namespace velmor::app
