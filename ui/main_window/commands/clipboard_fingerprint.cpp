#include "ui/main_window/commands/clipboard_fingerprint.h"

#include <QClipboard>
#include <QCryptographicHash>

#include <cstdint>
#include <cstring>

namespace velmor::ui {

QByteArray clipboard_image_fingerprint(QImage const& image)
{
    if (image.isNull()) {
        return {};
    }
    QImage const rgba = image.format() == QImage::Format_RGBA8888 ? image
                                                                  : image.convertToFormat(QImage::Format_RGBA8888);
    std::int32_t const size[2] = {rgba.width(), rgba.height()};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(reinterpret_cast<char const*>(size), sizeof(size)));
    auto const row_bytes = static_cast<qsizetype>(rgba.width()) * 4;
    if (rgba.bytesPerLine() == row_bytes) {
        // No padding: the scan lines are one run of bytes.
        hash.addData(QByteArrayView(reinterpret_cast<char const*>(rgba.constBits()), row_bytes * rgba.height()));
    } else {
        for (int y = 0; y < rgba.height(); ++y) {
            hash.addData(QByteArrayView(reinterpret_cast<char const*>(rgba.constScanLine(y)), row_bytes));
        }
    }
    return hash.result();
}

namespace {

template <typename Write>
QByteArray write_with_signals_blocked(QClipboard& clipboard, Write write)
{
    bool const was_blocked = clipboard.blockSignals(true);
    QByteArray fingerprint;
    try {
        write();
        fingerprint = clipboard_image_fingerprint(clipboard.image(QClipboard::Clipboard));
    } catch (...) {
        clipboard.blockSignals(was_blocked);
        throw;
    }
    clipboard.blockSignals(was_blocked);
    return fingerprint;
}

} // namespace

QByteArray clear_system_clipboard(QClipboard& clipboard)
{
    return write_with_signals_blocked(clipboard, [&] { clipboard.clear(QClipboard::Clipboard); });
}

QByteArray set_system_clipboard_image(QClipboard& clipboard, QImage const& image)
{
    return write_with_signals_blocked(clipboard, [&] { clipboard.setImage(image, QClipboard::Clipboard); });
}

bool clipboard_taken_by_other_program(std::optional<QByteArray> const& stored, QImage const& current)
{
    return !stored || *stored != clipboard_image_fingerprint(current);
}

} // namespace velmor::ui
