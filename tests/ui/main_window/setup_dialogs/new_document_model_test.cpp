/*
 * Tests the functions that build documents from the dialogs' answers, without opening a dialog.
 * Tables of cases check the layers, formats and resolutions of the documents made. The last test
 * lowers the address space the process may use and expects failed allocations to arrive as
 * std::bad_alloc, so that a caller can report them.
 */
#include "ui/main_window/setup_dialogs/new_document_model.h"

#include "core/model/layer_locks.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/address_space_limit.h"

#include <gtest/gtest.h>

#include <limits>
#include <new>

namespace {

using velmor::Document;
using velmor::PixelFormat;

TEST(NewDocumentModel, BackgroundUnderAnActiveEmptyPaintLayer)
{
    velmor::test::test_application();
    struct Case {
        QColor background;
        PixelFormat format;
        std::uint8_t first_byte;
    };
    // An opaque background needs no alpha and is stored as rgb8; a transparent one needs it and is
    // stored as rgba8. The document's own format is rgb8 in both cases.
    Case const cases[] = {
        {QColor(255, 255, 255), PixelFormat::rgb8(), 255},
        {QColor(0, 0, 0), PixelFormat::rgb8(), 0},
        {QColor(0, 0, 0, 0), PixelFormat::rgba8(), 0},
    };
    for (Case const& c : cases) {
        Document const document = velmor::ui::make_new_document(30, 20, c.background, 150);
        EXPECT_EQ(document.width(), 30);
        EXPECT_EQ(document.height(), 20);
        EXPECT_EQ(document.format(), PixelFormat::rgb8());
        // Stops the test before the two layers are indexed. Index 0 is the bottom of the stack, so
        // the paint layer at 1 lies over the background.
        ASSERT_EQ(document.layers().size(), 2u);
        velmor::Layer const& background = document.layers()[0];
        velmor::Layer const& paint = document.layers()[1];
        EXPECT_EQ(background.name(), "Background");
        EXPECT_EQ(background.pixels().format(), c.format);
        // The last pixel of 30 x 20 is read, so a fill that stopped short would be noticed.
        EXPECT_EQ(background.pixels().pixel(29, 19)[0], c.first_byte);
        if (c.format.channels == 4) {
            EXPECT_EQ(background.pixels().pixel(29, 19)[3], 0);
        }
        EXPECT_TRUE(background.lock_flags() & 4u) << "position-locked";
        EXPECT_EQ(paint.name(), "Paint Layer");
        EXPECT_EQ(paint.pixels().format(), PixelFormat::rgba8());
        EXPECT_EQ(paint.pixels().pixel(15, 10)[3], 0);
        EXPECT_EQ(document.active_layer_id(), paint.id());
        EXPECT_DOUBLE_EQ(document.print_settings().horizontal_resolution, 150);
        EXPECT_DOUBLE_EQ(document.print_settings().vertical_resolution, 150);
    }
}

TEST(NewDocumentModel, ResolutionIsKeptInOneToNineThousandNineHundredNinetyNine)
{
    velmor::test::test_application();
    struct Case {
        double requested;
        double stored;
    };
    // A positive finite value is held between 1 and 9999, so 0.5 becomes 1. Zero, negative,
    // infinite and NaN values carry no usable resolution and are replaced by 300 rather than held
    // at a limit.
    Case const cases[] = {{0.5, 1}, {0.01, 1}, {72, 72}, {12000, 9999}, {0, 300}, {-3, 300},
        {std::numeric_limits<double>::infinity(), 300}, {std::numeric_limits<double>::quiet_NaN(), 300}};
    for (Case const& c : cases) {
        Document const document = velmor::ui::make_new_document(2, 2, Qt::white, c.requested);
        EXPECT_DOUBLE_EQ(document.print_settings().horizontal_resolution, c.stored) << c.requested;
        EXPECT_DOUBLE_EQ(document.print_settings().vertical_resolution, c.stored) << c.requested;
    }
}

TEST(NewDocumentModel, ClipboardImageBecomesOneRgba8LayerAt72Ppi)
{
    velmor::test::test_application();
    QImage image(7, 5, QImage::Format_ARGB32);
    // Half transparent on purpose. The layer must keep red at 10; premultiplied by the alpha it
    // would be about 5. Reading 10 in byte 0 also shows that the channels were put into RGBA
    // order.
    image.fill(QColor(10, 20, 30, 128));
    Document const document = velmor::ui::make_clipboard_document(image, "Clipboard Image");
    EXPECT_EQ(document.width(), 7);
    EXPECT_EQ(document.height(), 5);
    EXPECT_EQ(document.format(), PixelFormat::rgba8());
    ASSERT_EQ(document.layers().size(), 1u);
    velmor::Layer const& layer = document.layers()[0];
    EXPECT_EQ(layer.name(), "Clipboard Image");
    std::uint8_t const* pixel = layer.pixels().pixel(6, 4);
    EXPECT_EQ(pixel[0], 10);
    EXPECT_EQ(pixel[3], 128);
    EXPECT_EQ(document.active_layer_id(), layer.id());
    EXPECT_DOUBLE_EQ(document.print_settings().horizontal_resolution, 72);
    EXPECT_DOUBLE_EQ(document.print_settings().vertical_resolution, 72);
}

TEST(NewDocumentModel, TheLargestDocumentFailsCleanlyWithoutTheMemory)
{
    velmor::test::test_application();
    bool threw = false;
    {
        // 256 MiB, far below the 2.7 GB that 30000 x 30000 pixels of rgb8 need for the background
        // alone. The inner block keeps the limit away from the checks that follow it.
        velmor::test::AddressSpaceLimit const limit(std::size_t(256) << 20);
        if (!limit.active()) {
            // Ends the whole test, so the clipboard half below runs only where the limit works.
            GTEST_SKIP() << "the address-space limit cannot be set here";
        }
        try {
            (void)velmor::ui::make_new_document(30000, 30000, Qt::white, 300);
        } catch (std::bad_alloc const&) {
            threw = true;
        }
    }
    EXPECT_TRUE(threw);

    // The toolkit gives a null image for a conversion it has no memory for;
    // the clipboard document says so as a failed allocation, not a bad size.
    QImage const large(12000, 12000, QImage::Format_ARGB32); // never written: no page is touched
    // Created between the two limited blocks because its own 12000 x 12000 x 4 bytes, 576 MB,
    // would not fit under the limit. Thus only the conversion inside make_clipboard_document can
    // run out of memory.
    ASSERT_FALSE(large.isNull());
    bool clipboard_threw = false;
    {
        velmor::test::AddressSpaceLimit const limit(std::size_t(256) << 20);
        try {
            (void)velmor::ui::make_clipboard_document(large, "Clipboard Image");
        } catch (std::bad_alloc const&) {
            clipboard_threw = true;
        }
    }
    EXPECT_TRUE(clipboard_threw);
    EXPECT_EQ(velmor::ui::new_document_memory_message(30000, 30000),
        "Not enough memory to create a 30000 x 30000 px document.");
}

} // namespace
