/*
 * Checks which content a copy yields. copy_document_content takes a document, layer ids and a
 * selection and returns either one pixel buffer or a list of layers; the outcome tells which of
 * record.pixels and record.layers is filled, or why nothing was copied. copy_merged_content reads
 * the composite instead and needs no ids. The last two tests cover the pixel helpers:
 * mask_pixels_to_selection edits a buffer in place, and clipboard_image_of gives a QImage on the
 * buffer's own bytes.
 */
#include "ui/main_window/commands/clipboard_copy.h"
#include "ui/main_window/commands/clipboard_pixels.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/commands/command_test_documents.h"

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;
using velmor::test::pixel_layer;

// 40 x 30: a red layer 10..29 x 5..24 over a blue background.
Document two_layers()
{
    // Layers are added bottom first, so red covers blue wherever both have pixels.
    Document document(40, 30, PixelFormat::rgba8());
    document.add_layer(pixel_layer(1, "Background", Rect{0, 0, 40, 30}, 0, 0, 255));
    document.add_layer(pixel_layer(2, "Red", Rect{10, 5, 20, 20}, 255, 0, 0));
    return document;
}

TEST(CopyDocumentContent, OneLayerCopiesItsOwnPixelsShapedBySelection)
{
    Document const document = two_layers();
    // The box covers 8..23 x 4..15, two columns and one row beyond the red layer's top left
    // corner, so the copy holds covered and uncovered pixels. Buffer pixel (x, y) is document
    // point (8 + x, 4 + y).
    QRect const box(8, 4, 16, 12);
    CopyResult const copy = copy_document_content(document, {2}, test::ellipse_selection(box));
    ASSERT_EQ(copy.outcome, CopyOutcome::pixel_copy);
    EXPECT_EQ(copy.rect, (Rect{8, 4, 16, 12}));
    EXPECT_EQ(copy.record.origin, (PointI32{8, 4}));
    ASSERT_EQ(copy.record.pixels.width(), 16);
    ASSERT_EQ(copy.record.pixels.height(), 12);
    EXPECT_TRUE(copy.record.layers.empty());
    // Centre: the layer's own red. Corner inside the layer but outside the
    // ellipse: transparent, its colour kept. Left of the layer: nothing.
    std::uint8_t const* centre = copy.record.pixels.pixel(8, 6);
    EXPECT_EQ((std::array{centre[0], centre[1], centre[2], centre[3]}), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    // Pixel (15, 11) is document point (23, 15), the box's last pixel and still on the red layer,
    // so its zero alpha can come from the ellipse alone.
    std::uint8_t const* corner = copy.record.pixels.pixel(15, 11);
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[3], 0);
    EXPECT_EQ(copy.record.pixels.pixel(0, 6)[3], 0);
}

TEST(CopyDocumentContent, SoftSelectionAndLayerMaskScaleAlpha)
{
    Document document = two_layers();
    LayerMask mask;
    // The mask spans the left half of the layer, columns 10..19. Beyond its bounds default_color
    // applies, and 255 leaves the right half at full alpha.
    mask.bounds = Rect{10, 5, 10, 20};
    mask.pixels = PixelBuffer(10, 20, PixelFormat::gray8());
    mask.pixels.clear(128);
    mask.default_color = 255;
    document.find_layer(2)->set_mask(mask);
    // The copy starts at the layer's corner (10, 5), so buffer pixel (2, 2) is document point (12,
    // 7) under the mask, and (15, 2) is (25, 7) beside it. 128 * 191 / 255 is 95.87, so the
    // expected 95 pins truncation; rounding would give 96.
    CopyResult const copy = copy_document_content(document, {2}, test::soft_selection(QRect(10, 5, 20, 20), 191));
    ASSERT_EQ(copy.outcome, CopyOutcome::pixel_copy);
    // floor(floor(255 * 128 / 255) * 191 / 255) under the mask, floor(255 * 191 / 255) beside it.
    EXPECT_EQ(copy.record.pixels.pixel(2, 2)[3], 95);
    EXPECT_EQ(copy.record.pixels.pixel(15, 2)[3], 191);
    EXPECT_EQ(copy.record.pixels.pixel(2, 2)[0], 255);
}

TEST(CopyDocumentContent, SeveralLayersCopyTheirCompositeInStackingOrder)
{
    Document const document = two_layers();
    // Named top-most first, as the panel lists them.
    CopyResult const copy = copy_document_content(document, {2, 1}, test::rect_selection(QRect(0, 0, 40, 30)));
    ASSERT_EQ(copy.outcome, CopyOutcome::pixel_copy);
    EXPECT_EQ(copy.layer_count, 2);
    // Both layers have pixels at (15, 10). Drawing in the order of the ids, 2 and then 1, would
    // put blue on top here, so red proves that the document's own order decides.
    std::uint8_t const* over_red = copy.record.pixels.pixel(15, 10);
    std::uint8_t const* over_blue = copy.record.pixels.pixel(2, 2);
    EXPECT_EQ((std::array{over_red[0], over_red[2]}), (std::array<std::uint8_t, 2>{255, 0}));
    EXPECT_EQ((std::array{over_blue[0], over_blue[2]}), (std::array<std::uint8_t, 2>{0, 255}));
}

TEST(CopyDocumentContent, ChoosesLayerCopiesAndRefusals)
{
    Document document = two_layers();
    Layer folder(5, "Folder", LayerKind::group);
    folder.add_child(pixel_layer(6, "Inside", Rect{0, 0, 4, 4}, 0, 255, 0));
    document.add_layer(folder);
    // add_layer returns the stored layer, so hiding it through this reference changes the document
    // itself and not the temporary passed in.
    Layer& hidden = document.add_layer(pixel_layer(7, "Hidden", Rect{0, 0, 40, 30}, 9, 9, 9));
    hidden.set_visible(false);
    CommandSelection const selection = test::rect_selection(QRect(0, 0, 10, 10));

    // A folder among the layers makes a layer copy; its selected child goes with it.
    CopyResult const folder_copy = copy_document_content(document, {5, 6, 2}, selection);
    ASSERT_EQ(folder_copy.outcome, CopyOutcome::layer_copy);
    // Three ids give two layers: layer 6 already travels inside folder 5, and listing it again
    // would make a paste insert it twice.
    ASSERT_EQ(folder_copy.record.layers.size(), 2u);
    EXPECT_EQ(folder_copy.record.layers[0].name(), "Folder");
    EXPECT_EQ(folder_copy.record.layers[0].children().size(), 1u);
    EXPECT_TRUE(folder_copy.record.pixels.empty());

    // Without a selection even a single plain layer is copied as a layer, not as pixels.
    EXPECT_EQ(copy_document_content(document, {2}, CommandSelection{}).outcome, CopyOutcome::layer_copy);
    // Layer 7 exists and overlaps the selection, but it is hidden. That is a different refusal
    // from an id that is not in the document, such as 99 below.
    EXPECT_EQ(copy_document_content(document, {7}, selection).outcome, CopyOutcome::nothing_editable);
    EXPECT_EQ(copy_document_content(document, {2}, test::rect_selection(QRect(50, 50, 5, 5))).outcome,
        CopyOutcome::nothing_to_copy);
    EXPECT_EQ(copy_document_content(document, {}, selection).outcome, CopyOutcome::no_layer);
    EXPECT_EQ(copy_document_content(document, {99}, selection).outcome, CopyOutcome::no_layer);
}

TEST(CopyMergedContent, TakesTheWholeBoundingRectangleOfTheComposite)
{
    Document const document = two_layers();
    CommandSelection const lasso = test::ellipse_selection(QRect(5, 5, 30, 20));
    // The expected box is read back from the region, because QRegion turns the ellipse into whole
    // pixels and its bounds need not equal the rectangle asked for.
    QRect const box = lasso.region.boundingRect();
    CopyResult const copy = copy_merged_content(document, lasso);
    ASSERT_EQ(copy.outcome, CopyOutcome::pixel_copy);
    EXPECT_EQ(copy.rect, (Rect{box.x(), box.y(), box.width(), box.height()}));
    // The first pixel is a corner of the bounding box and lies outside the ellipse. Alpha 255
    // there shows that just the box is used.
    EXPECT_EQ(copy.record.pixels.pixel(0, 0)[3], 255) << "the selection's shape is not applied";
    EXPECT_EQ(copy.record.pixels.pixel(0, 0)[2], 255);
    // An empty selection means the whole canvas here, while a selection past the right edge, from
    // x = 41 on a width of 40, leaves nothing to copy.
    EXPECT_EQ(copy_merged_content(document, CommandSelection{}).rect, (Rect{0, 0, 40, 30}));
    EXPECT_EQ(copy_merged_content(document, test::rect_selection(QRect(41, 0, 3, 3))).outcome,
        CopyOutcome::nothing_to_copy);
}

TEST(MaskPixelsToSelection, ClearsOnlyAlphaOutsideTheRegion)
{
    PixelBuffer pixels = test::filled_rgba8(4, 2, 10, 20, 30, 200);
    // The buffer's first pixel stands for document point (100, 50). The region therefore keeps x =
    // 0 in row 0 and x = 2 and 3 in row 1, which gives the eight alpha values expected below.
    QRegion region(QRect(100, 50, 1, 1));
    region += QRect(102, 51, 2, 1);
    CommandSelection selection;
    selection.region = region;
    mask_pixels_to_selection(pixels, Rect{100, 50, 4, 2}, selection);
    std::vector<int> alpha;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            alpha.push_back(pixels.pixel(x, y)[3]);
            // Green stays 20 where alpha drops to 0 too: colour is stored apart from alpha and
            // must not be scaled with it.
            EXPECT_EQ(pixels.pixel(x, y)[1], 20);
        }
    }
    EXPECT_EQ(alpha, (std::vector<int>{200, 0, 0, 0, 0, 0, 200, 200}));
}

TEST(ClipboardImageOf, SharesTheCopyAndNeverWritesIntoIt)
{
    PixelBuffer pixels = test::filled_rgba8(3, 2, 10, 20, 30, 40);
    QImage image = clipboard_image_of(pixels);
    ASSERT_EQ(image.format(), QImage::Format_RGBA8888);
    // Both sides use const access on purpose. bits() would detach the image, and non-const access
    // to the buffer could make it copy its bytes, so the addresses would differ for a reason of
    // the test's own making.
    EXPECT_EQ(image.constBits(), std::as_const(pixels).data().data()) << "no copy of the bytes";
    EXPECT_EQ(image.pixelColor(2, 1), QColor(10, 20, 30, 40));
    image.setPixelColor(0, 0, QColor(1, 2, 3, 4)); // detaches the image
    EXPECT_EQ(pixels.pixel(0, 0)[0], 10);
    pixels.pixel(1, 0)[0] = 99;
    // The second image is taken after 99 was written, so it must show that value. The later write
    // of 77 happens while the image shares the bytes, so the image must keep the old 10.
    QImage const again = clipboard_image_of(pixels);
    pixels.pixel(2, 0)[0] = 77; // the buffer copies on its side
    EXPECT_EQ(again.pixelColor(1, 0).red(), 99);
    EXPECT_EQ(again.pixelColor(2, 0).red(), 10);

    PixelBuffer const rgb = PixelBuffer(2, 2, PixelFormat::rgb8());
    // A buffer without an alpha channel has to arrive as an opaque image.
    EXPECT_EQ(qAlpha(clipboard_image_of(rgb).pixel(1, 1)), 255);
}

} // namespace
