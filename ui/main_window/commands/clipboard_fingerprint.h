#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

class QClipboard;

namespace velmor::ui {

// What identifies an image on the system clipboard: empty for a null image,
// else a 32-byte BLAKE2b digest of its width and height (signed 32-bit,
// machine byte order) followed by the digests of its RGBA8888 scan lines
// (without row padding) in bands of 256 rows, hashed on several threads. A
// digest, not the bytes themselves, so a large copy does not hold its pixels
// twice; BLAKE2b runs several times faster here than SHA-256.
QByteArray clipboard_image_fingerprint(QImage const& image);

// The program's own writes to the system clipboard. Each blocks the
// clipboard's signals while it writes (restoring the earlier blocking state
// afterwards), reads the clipboard's image back and returns the fingerprint
// of what was read back: the platform may have converted the image, and a
// later change notice is compared with what the clipboard really holds.
QByteArray clear_system_clipboard(QClipboard& clipboard);
QByteArray set_system_clipboard_image(QClipboard& clipboard, QImage const& image);

// Whether another program has taken the clipboard since the program last
// wrote to it: no fingerprint was stored, or the current image's differs.
// Text copied elsewhere leaves a null image, whose empty fingerprint matches
// the one stored after a layer copy emptied the clipboard.
bool clipboard_taken_by_other_program(std::optional<QByteArray> const& stored, QImage const& current);

} // namespace velmor::ui
