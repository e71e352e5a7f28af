/*
 * Accepts loopback connections on the test's own event loop, so it answers only while the test
 * keeps that loop turning. Bytes collect until the blank line that ends the HTTP headers; the
 * request is then recorded and either answered or parked until release(). A reply is built from
 * what answer() last set, read at the moment of sending, and the connection closes after it.
 * manifest_for() builds a body to serve.
 */
#pragma once

// A one-file HTTP server on the loopback interface for the update check: it
// answers every request with the status and body it was given and remembers
// the requests it saw.
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace velmor::test {

class ManifestServer {
public:
    ManifestServer()
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    buffer_ += socket->readAll();
                    if (!buffer_.contains("\r\n\r\n")) {
                        return;
                    }
                    // Recorded before the hold is looked at, so a test can wait for requests() to
                    // fill while the answer is still withheld.
                    requests_.append(buffer_);
                    buffer_.clear();
                    if (held_) {
                        waiting_.append(socket); // answered by release()
                        return;
                    }
                    reply_to(socket);
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    void answer(QByteArray status_line, QByteArray body)
    {
        status_line_ = std::move(status_line);
        body_ = std::move(body);
    }
    // Holds the answers back until release(), so a test can act in between.
    void hold() { held_ = true; }
    void release()
    {
        held_ = false;
        // A client may hang up while it is held; its socket then deletes itself, which leaves a
        // null QPointer here to skip.
        for (QPointer<QTcpSocket> const& socket : waiting_) {
            if (socket) {
                reply_to(socket);
            }
        }
        waiting_.clear();
    }
    QUrl url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/latest_version.json?channel=stable").arg(server_.serverPort()));
    }
    QList<QByteArray> const& requests() const { return requests_; }

private:
    void reply_to(QTcpSocket* socket)
    {
        socket->write("HTTP/1.1 " + status_line_ + "\r\nContent-Type: application/json\r\nContent-Length: "
            + QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
        // The socket closes only after the bytes just written have gone out.
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QByteArray status_line_ = "200 OK";
    QByteArray body_;
    QByteArray buffer_;
    QList<QByteArray> requests_;
    bool held_ = false;
    QList<QPointer<QTcpSocket>> waiting_;
};

inline QByteArray manifest_for(QByteArray const& platform, QByteArray const& version, QByteArray const& url)
{
    // Nothing is escaped, so the arguments must be free of quotes and backslashes.
    return "{\"platforms\": {\"" + platform + "\": {\"version\": \"" + version + "\", \"download_url\": \"" + url
        + "\"}}}";
}

} // namespace velmor::test
