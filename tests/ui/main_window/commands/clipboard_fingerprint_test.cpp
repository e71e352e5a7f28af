/*
 * Checks the fingerprint by which the program recognises its own clipboard content.
 * set_system_clipboard_image and clear_system_clipboard write to the clipboard and return the
 * fingerprint of what they left there; the caller keeps it and later hands it, with the
 * clipboard's current image, to clipboard_taken_by_other_program. This works just when equal
 * pixels give equal fingerprints in different storage formats, which the first test covers.
 */
#include "ui/main_window/commands/clipboard_fingerprint.h"

#include "tests/support/qt_test_application.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace velmor::ui;

// The colour depends on the position, so moved or flipped pixels show up. The pixels are opaque,
// so converting between formats with and without alpha loses nothing.
QImage sample_image(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixelColor(x, y, QColor(x * 40 % 256, y * 70 % 256, (x + y) * 13 % 256));
        }
    }
    return image;
}

TEST(ClipboardImageFingerprint, IdentifiesThePixelsWhateverTheirStorage)
{
    EXPECT_TRUE(clipboard_image_fingerprint(QImage()).isEmpty());
    // Three RGB888 pixels a row are padded to 12 bytes; the padding must not count.
    QImage const rgb = sample_image(3, 2, QImage::Format_RGB888);
    QByteArray const reference = clipboard_image_fingerprint(rgb);
    // A real image gives 32 bytes and a null image gives none, so an empty fingerprint can stand
    // for "no image".
    EXPECT_EQ(reference.size(), 32);
    EXPECT_EQ(clipboard_image_fingerprint(rgb.convertToFormat(QImage::Format_ARGB32)), reference);
    EXPECT_EQ(clipboard_image_fingerprint(rgb.convertToFormat(QImage::Format_RGBA8888)), reference);

    QImage changed = rgb;
    changed.setPixelColor(2, 1, QColor(1, 2, 3));
    EXPECT_NE(clipboard_image_fingerprint(changed), reference);
    // The same bytes in another shape are another image.
    QImage const wide = sample_image(2, 1, QImage::Format_RGBA8888);
    // Both images hold the same eight bytes in the same order, without row padding. Only the size,
    // 2 x 1 against 1 x 2, can tell them apart.
    QImage tall(1, 2, QImage::Format_RGBA8888);
    tall.setPixelColor(0, 0, wide.pixelColor(0, 0));
    tall.setPixelColor(0, 1, wide.pixelColor(1, 0));
    EXPECT_NE(clipboard_image_fingerprint(wide), clipboard_image_fingerprint(tall));
}

TEST(SystemClipboardWrites, KeepTheirFingerprintAndTellForeignChangesApart)
{
    // The application must exist before the clipboard is asked for.
    velmor::test::test_application();
    QClipboard& clipboard = *QGuiApplication::clipboard();
    QSignalSpy changes(&clipboard, &QClipboard::dataChanged);
    QImage const ours = sample_image(5, 4, QImage::Format_RGBA8888);

    std::optional<QByteArray> stored = set_system_clipboard_image(clipboard, ours);
    EXPECT_EQ(*stored, clipboard_image_fingerprint(ours));
    EXPECT_FALSE(clipboard_taken_by_other_program(stored, clipboard.image()));
    EXPECT_EQ(changes.count(), 0) << "the program's own write must not look like a foreign change";
    EXPECT_FALSE(clipboard.signalsBlocked());

    // Another program copies an image: the internal copy no longer belongs to it.
    clipboard.setImage(sample_image(5, 4, QImage::Format_ARGB32).mirrored());
    EXPECT_GT(changes.count(), 0);
    EXPECT_TRUE(clipboard_taken_by_other_program(stored, clipboard.image()));

    // After a layer copy the clipboard is emptied; text copied elsewhere keeps it.
    clipboard.blockSignals(true);
    // Signals are already blocked here, so a function that simply unblocked them when done would
    // fail the next check.
    stored = clear_system_clipboard(clipboard);
    EXPECT_TRUE(clipboard.signalsBlocked()) << "the earlier blocking state comes back";
    clipboard.blockSignals(false);
    EXPECT_TRUE(stored->isEmpty());
    clipboard.setText(QStringLiteral("from another program"));
    // With text on the clipboard, image() is null and its fingerprint is empty, equal to the
    // stored one. With no stored fingerprint at all, the same clipboard counts as taken.
    EXPECT_FALSE(clipboard_taken_by_other_program(stored, clipboard.image()));
    EXPECT_TRUE(clipboard_taken_by_other_program(std::nullopt, clipboard.image()));
}

} // namespace
