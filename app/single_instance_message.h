#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace velmor::app {

// The running copy's socket name: "Velmor-SingleInstance-" and the numeric
// user id, so each user of the machine has a name of their own.
QString single_instance_server_name();

// Starts an entry of the forwarded list that asks for a screenshot:
// prefix, path, "\n", widget name, "\n", rectangle text.
extern QString const screenshot_command_prefix;
QString screenshot_command(QString const& path, QString const& widget_name, QString const& rect_text);

// "x,y,w,h" with optional spaces around each number; anything else is the
// null rectangle (which captures the whole widget).
QRect parse_screenshot_rect(QString const& text);

// The forwarded message: one string list in the data-stream form of version
// 19 (count, then per string its UTF-16 byte length and big-endian code
// units; 0xFFFFFFFF is a null string).
QByteArray encode_forwarding_list(QStringList const& entries);
// The reverse, for bytes that come from another process. Anything that is not
// one whole, well-formed list (truncated, a count beyond the bytes that
// follow, an odd string length) is the empty list; bytes after it are ignored.
// The count is never trusted for an allocation.
QStringList decode_forwarding_list(QByteArray const& bytes);

struct ForwardedScreenshot {
    QString path;
    QString widget_name;
    QRect rect;
};

// What a decoded message asks of the running copy, in the order it is done:
// the screenshots first, then, when `activate`, raising the window and
// opening `files`.
struct ForwardedRequest {
    QList<ForwardedScreenshot> screenshots;
    QList<QString> files;
    bool activate = true;
};

// A message that only asks for screenshots does not raise the window; a
// malformed screenshot command is dropped but still counts as a command.
ForwardedRequest plan_forwarded_request(QStringList const& entries);

} // namespace velmor::app
