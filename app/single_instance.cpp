/*
 * Passes one start's request to a copy already running, over a local socket. The sender connects,
 * writes one encoded list and disconnects; that disconnect marks the end of the message. The
 * receiver gathers the chunks of each connection, then decodes them and has the window act on the
 * result.
 */
#include "app/single_instance.h"

#include "app/single_instance_message.h"
#include "ui/main_window/main_window.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <memory>

namespace velmor::app {

bool forward_to_running_instance(QStringList const& entries)
{
    QLocalSocket socket;
    socket.connectToServer(single_instance_server_name(), QIODevice::ReadWrite);
    if (!socket.waitForConnected(300)) {
        return false;
    }
    socket.write(encode_forwarding_list(entries));
    socket.flush();
    // No event loop runs yet in this process, so the blocking waits push the bytes out.
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(1000);
    }
    return true;
}

void dispatch_single_instance_message(ui::MainWindow& window, QStringList const& entries)
{
    ForwardedRequest const request = plan_forwarded_request(entries);
    for (ForwardedScreenshot const& shot : request.screenshots) {
        window.save_debug_screenshot(shot.path, shot.widget_name, shot.rect);
    }
    if (request.activate) {
        window.activate_for_second_instance(request.files);
    }
}

namespace {

void handle_single_instance_connection(QLocalServer& server, ui::MainWindow& window)
{
    QLocalSocket* socket = server.nextPendingConnection();
    if (socket == nullptr) {
        return;
    }
    // Shared by the two handlers below, so it lives as long as their connections do.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] { buffer->append(socket->readAll()); });
    QObject::connect(socket, &QLocalSocket::disconnected, &window, [socket, buffer, &window] {
        // Picks up bytes not yet read by the other handler. The socket is emitting this signal, so
        // it is deleted later, not here.
        buffer->append(socket->readAll());
        socket->deleteLater();
        dispatch_single_instance_message(window, decode_forwarding_list(*buffer));
    });
}

} // namespace

bool start_single_instance_server(QLocalServer& server, ui::MainWindow& window)
{
    QString const name = single_instance_server_name();
    // On Unix a crashed copy leaves its socket file behind, and listen() would fail on that name.
    QLocalServer::removeServer(name);
    // Forwarded messages open files and write pictures, so only the same user
    // may connect; the toolkit's default would let anyone on the machine in.
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server.listen(name)) {
        return false;
    }
    QObject::connect(&server, &QLocalServer::newConnection, &window,
        [&server, &window] { handle_single_instance_connection(server, window); });
    return true;
}

} // namespace velmor::app
