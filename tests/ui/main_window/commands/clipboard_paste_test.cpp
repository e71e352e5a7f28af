/*
 * Checks the way back from a clipboard record into a document. Layers go through
 * document_with_pasted_layers, which returns a changed copy of the document, while pixels go
 * through add_pasted_pixel_layer, which changes the given document and needs an origin.
 * centered_paste_origin works out such an origin from the canvas and image sizes. In both kinds of
 * paste the new layers share their bytes with the source, get ids of their own, and one of them
 * becomes active.
 */
#include "ui/main_window/commands/clipboard_copy.h"
#include "ui/main_window/commands/clipboard_paste.h"

#include "core/model/layer_tree.h"
#include "tests/ui/main_window/commands/command_test_documents.h"

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;
using velmor::test::pixel_layer;

TEST(DocumentWithPastedLayers, ClonesOnTopWithCopyNamesAndLeavesTheSourceAlone)
{
    Document document(30, 20, PixelFormat::rgba8());
    document.add_layer(pixel_layer(1, "Sky", Rect{2, 3, 10, 5}, 1, 2, 3));
    document.add_layer(pixel_layer(2, "Sea", Rect{0, 0, 30, 20}, 4, 5, 6));
    // The ids are given top-most first and the empty selection asks for a layer copy, so the
    // record lists Sea before Sky. The paste has to insert them in reverse to keep Sea on top.
    CopyResult const copy = copy_document_content(document, {2, 1}, CommandSelection{});
    ASSERT_EQ(copy.outcome, CopyOutcome::layer_copy);

    std::optional<Document> const once = document_with_pasted_layers(document, copy.record);
    ASSERT_TRUE(once);
    EXPECT_EQ(document.layers().size(), 2u) << "the paste works on a copy";
    ASSERT_EQ(once->layers().size(), 4u);
    // The first clipboard layer ends on top and active, where it was copied from.
    Layer const& top = once->layers().back();
    EXPECT_EQ(top.name(), "Sea copy");
    EXPECT_EQ(once->active_layer_id(), top.id());
    EXPECT_EQ(once->layers()[2].name(), "Sky copy");
    EXPECT_EQ(once->layers()[2].bounds(), (Rect{2, 3, 10, 5}));
    EXPECT_NE(top.id(), 2u);
    EXPECT_NE(top.id(), once->layers()[2].id());
    EXPECT_TRUE(top.pixels().shares_bytes_with(document.layers()[1].pixels()));

    // Pasting into the first result meets the names "Sea copy" and "Sky copy", so the new ones
    // take the number 2. Indexes 4 and 5 are the layers added this time.
    std::optional<Document> const twice = document_with_pasted_layers(*once, copy.record);
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->layers().back().name(), "Sea copy 2");
    EXPECT_EQ(twice->layers()[4].name(), "Sky copy 2");
}

TEST(CenteredPasteOrigin, TruncatesAndNeverLeavesTheCanvas)
{
    struct Case {
        int document_width, document_height, image_width, image_height;
        PointI32 expected;
    };
    // Half the free space is truncated: (101 - 10) / 2 gives 45 and (100 - 11) / 2 gives 44. A 300
    // wide image on a 100 wide canvas would start at -100 and is held at 0, while its height is
    // still centred: (80 - 20) / 2 = 30.
    for (Case const& c : std::vector<Case>{
             {100, 80, 10, 10, {45, 35}},
             {101, 81, 10, 10, {45, 35}},
             {100, 80, 11, 11, {44, 34}},
             {100, 80, 300, 20, {0, 30}},
             {100, 80, 300, 200, {0, 0}},
         }) {
        EXPECT_EQ(centered_paste_origin(c.document_width, c.document_height, c.image_width, c.image_height), c.expected)
            << c.image_width << " x " << c.image_height;
    }
}

TEST(AddPastedPixelLayer, SharesTheClipboardPixelsAtTheirOrigin)
{
    Document document(30, 20, PixelFormat::rgba8());
    document.add_layer(pixel_layer(1, "Background", Rect{0, 0, 30, 20}, 255, 255, 255));
    PixelBuffer const pixels = test::filled_rgba8(40, 5, 9, 9, 9, 255);
    // At this origin the 40 x 5 buffer covers columns -5..34 and rows 18..22 of a 30 x 20 canvas.
    // The layer keeps its full size and negative position, since cropping it would need a new
    // buffer.
    Layer const& pasted = add_pasted_pixel_layer(document, pixels, PointI32{-5, 18});
    EXPECT_EQ(pasted.name(), "Pasted Layer");
    EXPECT_EQ(pasted.bounds(), (Rect{-5, 18, 40, 5}));
    EXPECT_TRUE(pasted.pixels().shares_bytes_with(pixels));
    EXPECT_EQ(document.active_layer_id(), pasted.id());
    EXPECT_NE(pasted.id(), 1u);
}

} // namespace
