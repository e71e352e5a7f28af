/*
 * Reduces clipboard images to digests so that the program can tell its own clipboard content from
 * another program's. The two write functions share one helper that writes, reads back and
 * fingerprints with signals blocked. The fingerprint they return is what a caller keeps and later
 * passes to clipboard_taken_by_other_program with the current image.
 */
#include "ui/main_window/commands/clipboard_fingerprint.h"

#include "core/transform/parallel_jobs.h"

#include <QClipboard>
#include <QCryptographicHash>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace velmor::ui {

namespace {

// Rows hashed together as one band; fixed, so the digest never depends on
// the machine's thread count.
constexpr int fingerprint_band_rows = 256;

QByteArray band_digest(QImage const& rgba, int first_row, int end_row)
{
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    // Widened before multiplying, so the byte counts are not computed in int. Only these bytes are
    // hashed: padding may differ between images with equal pixels.
    auto const row_bytes = static_cast<qsizetype>(rgba.width()) * 4;
    if (rgba.bytesPerLine() == row_bytes) {
        // No padding: the band's scan lines are one run of bytes.
        hash.addData(QByteArrayView(
            reinterpret_cast<char const*>(rgba.constScanLine(first_row)), row_bytes * (end_row - first_row)));
    } else {
        for (int y = first_row; y < end_row; ++y) {
            hash.addData(QByteArrayView(reinterpret_cast<char const*>(rgba.constScanLine(y)), row_bytes));
        }
    }
    return hash.result();
}

} // namespace

QByteArray clipboard_image_fingerprint(QImage const& image)
{
    if (image.isNull()) {
        return {};
    }
    // One common format makes the digest depend on the pixel values and not on how the image
    // happened to be stored.
    QImage const rgba = image.format() == QImage::Format_RGBA8888 ? image
                                                                  : image.convertToFormat(QImage::Format_RGBA8888);
    // An empty result is reserved for a null image, so a failed conversion has to throw.
    if (rgba.isNull()) {
        throw std::bad_alloc();
    }
    int const height = rgba.height();
    // Rounds up: 600 rows give 3 bands, the last covering rows 512 to 599.
    std::size_t const bands = static_cast<std::size_t>((height + fingerprint_band_rows - 1) / fingerprint_band_rows);
    // Sized before the jobs start, so each job writes only its own element and the order in which
    // jobs finish does not affect the result.
    std::vector<QByteArray> digests(bands);
    detail::run_jobs_in_parallel(bands, [&](std::size_t band) {
        int const first = static_cast<int>(band) * fingerprint_band_rows;
        digests[band] = band_digest(rgba, first, std::min(height, first + fingerprint_band_rows));
    });
    // Without the size, images of 2 by 8 and 4 by 4 pixels with the same 64 bytes would get the
    // same digest.
    std::int32_t const size[2] = {rgba.width(), rgba.height()};
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    hash.addData(QByteArrayView(reinterpret_cast<char const*>(size), sizeof(size)));
    for (QByteArray const& digest : digests) {
        hash.addData(digest);
    }
    return hash.result();
}

namespace {

template <typename Write>
QByteArray write_with_signals_blocked(QClipboard& clipboard, Write write)
{
    // The earlier state is kept because a caller may already have blocked the signals.
    bool const was_blocked = clipboard.blockSignals(true);
    QByteArray fingerprint;
    try {
        write();
        fingerprint = clipboard_image_fingerprint(clipboard.image(QClipboard::Clipboard));
    } catch (...) {
        // Writing, reading back and hashing can each throw; without this the clipboard's signals
        // would stay blocked.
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
    // A missing fingerprint is not the same as an empty one: the first means nothing was stored,
    // the second stands for a null image. Testing for it first also saves hashing the current
    // image.
    return !stored || *stored != clipboard_image_fingerprint(current);
}

} // namespace velmor::ui
