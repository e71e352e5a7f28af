#include "app/single_instance_message.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <unistd.h>

namespace velmor::app {

QString const screenshot_command_prefix = QStringLiteral("velmor-cmd:screenshot\n");

namespace {

constexpr quint32 null_string_length = 0xFFFFFFFFu;

bool read_u32(QByteArray const& bytes, qsizetype& offset, quint32& value)
{
    if (bytes.size() - offset < 4) {
        return false;
    }
    value = qFromBigEndian<quint32>(bytes.constData() + offset);
    offset += 4;
    return true;
}

} // namespace

QString single_instance_server_name()
{
    // The user id, not USER or USERNAME: those can be unset or set to anything,
    // and then two people (or a shell with a bare environment) would share one
    // name and a new start would hand its files to someone else's window.
    return QStringLiteral("Velmor-SingleInstance-") + QString::number(::getuid());
}

QString screenshot_command(QString const& path, QString const& widget_name, QString const& rect_text)
{
    return screenshot_command_prefix + path + QLatin1Char('\n') + widget_name + QLatin1Char('\n') + rect_text;
}

QRect parse_screenshot_rect(QString const& text)
{
    QStringList const parts = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() != 4) {
        return {};
    }
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok, 10);
        if (!ok) {
            return {};
        }
    }
    return QRect(values[0], values[1], values[2], values[3]);
}

QByteArray encode_forwarding_list(QStringList const& entries)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_15);
    stream << entries;
    return bytes;
}

QStringList decode_forwarding_list(QByteArray const& bytes)
{
    // Decoded by hand: the toolkit's reader reserves the count it reads before
    // checking it, so a garbled count from another process could exhaust the
    // memory of the copy that holds the user's unsaved work.
    qsizetype offset = 0;
    quint32 count = 0;
    if (!read_u32(bytes, offset, count) || count == null_string_length) {
        return {};
    }
    if (count > static_cast<quint64>(bytes.size() - offset) / 4) {
        return {};
    }
    QStringList entries;
    entries.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        quint32 length = 0;
        if (!read_u32(bytes, offset, length)) {
            return {};
        }
        if (length == null_string_length) {
            entries.append(QString());
            continue;
        }
        if (length % 2 != 0 || length > static_cast<quint64>(bytes.size() - offset)) {
            return {};
        }
        QString text(static_cast<qsizetype>(length / 2), Qt::Uninitialized);
        for (qsizetype unit = 0; unit < text.size(); ++unit) {
            text[unit] = QChar(qFromBigEndian<quint16>(bytes.constData() + offset + 2 * unit));
        }
        offset += length;
        entries.append(text);
    }
    return entries;
}

ForwardedRequest plan_forwarded_request(QStringList const& entries)
{
    ForwardedRequest request;
    bool command_seen = false;
    for (QString const& entry : entries) {
        if (entry.startsWith(screenshot_command_prefix)) {
            command_seen = true;
            QStringList const parts = entry.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
            if (parts.size() == 4) {
                request.screenshots.append({parts[1], parts[2], parse_screenshot_rect(parts[3])});
            }
        } else {
            request.files.append(entry);
        }
    }
    request.activate = !command_seen || !request.files.isEmpty();
    return request;
}

} // namespace velmor::app
