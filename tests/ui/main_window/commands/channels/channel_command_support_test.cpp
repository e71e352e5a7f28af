/*
 * Calls the helpers behind the channel commands directly, on documents and channels built in
 * memory and without a window. Tables of cases cover loading a component as a grey selection,
 * checking a channel order and wording the edit-target chip, while inversion and applying an order
 * are checked on small examples. The fills are flat, so one value can stand for a whole selection
 * buffer.
 */
#include "ui/main_window/commands/channels/channel_command_support.h"

#include "tests/support/qt_test_application.h"

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Without a colour the document gets no layer at all, so its composite is transparent and `alpha`
// goes unused. The layer is rgba8 although the document is rgb8, because the coverage sits in its
// fourth byte.
Document filled_document(std::optional<RgbColor> colour, std::uint8_t alpha = 255)
{
    Document document(8, 6, PixelFormat::rgb8());
    if (colour) {
        PixelBuffer pixels(8, 6, PixelFormat::rgba8());
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                std::uint8_t* p = pixels.pixel(x, y);
                p[0] = colour->r;
                p[1] = colour->g;
                p[2] = colour->b;
                p[3] = alpha;
            }
        }
        document.add_pixel_layer("Layer 1", pixels);
    }
    return document;
}

// Returns the first byte after checking that the others equal it. The buffer must not be empty. A
// mismatch is reported without stopping, so the caller's own comparison still runs.
std::uint8_t only_value(PixelBuffer const& buffer)
{
    std::span<std::uint8_t const> const bytes = buffer.data();
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [&bytes](std::uint8_t v) { return v == bytes[0]; }));
    return bytes[0];
}

TEST(ChannelCommandSupportTest, CompositeAndComponentsLoadOverWhite)
{
    velmor::test::test_application();
    struct Case {
        char const* what;
        std::optional<RgbColor> colour;
        std::uint8_t alpha;
        ChannelPanel::RowKind kind;
        int expected;
    };
    // Coverage is blended over white: green of red at alpha 128 is (0 * 128 + 255 * 127) / 255 =
    // 127, and a document without layers loads as 255. Pure red gives 76 in the composite, about
    // 30% of 255, so the composite is a weighted grey; a plain mean would give 85.
    Case const cases[] = {
        {"transparent composite", std::nullopt, 0, ChannelPanel::Composite, 255},
        {"opaque white composite", RgbColor{255, 255, 255}, 255, ChannelPanel::Composite, 255},
        {"opaque black composite", RgbColor{0, 0, 0}, 255, ChannelPanel::Composite, 0},
        {"red of pure red", RgbColor{255, 0, 0}, 255, ChannelPanel::Red, 255},
        {"green of pure red", RgbColor{255, 0, 0}, 255, ChannelPanel::Green, 0},
        {"composite of pure red", RgbColor{255, 0, 0}, 255, ChannelPanel::Composite, 76},
        {"green of half-covered red", RgbColor{255, 0, 0}, 128, ChannelPanel::Green, 127},
        {"blue of pure blue", RgbColor{0, 0, 255}, 255, ChannelPanel::Blue, 255},
    };
    for (Case const& c : cases) {
        PixelBuffer const selection = component_selection_buffer(filled_document(c.colour, c.alpha), c.kind);
        // The format is asserted before `only_value` runs, since that compares raw bytes and would
        // mix components in a buffer with several per pixel.
        ASSERT_EQ(selection.format(), PixelFormat::gray8()) << c.what;
        ASSERT_EQ(selection.width(), 8);
        ASSERT_EQ(selection.height(), 6);
        EXPECT_EQ(only_value(selection), c.expected) << c.what;
    }
    EXPECT_THROW(component_selection_buffer(filled_document(std::nullopt), ChannelPanel::QuickMask), std::invalid_argument);
}

TEST(ChannelCommandSupportTest, InvertingTwiceRestoresTheChannel)
{
    // Both ends of the range and a value between them: inverting turns 0 into 255, 100 into 155
    // and 255 into 0.
    PixelBuffer pixels(3, 1, PixelFormat::gray8());
    pixels.pixel(0, 0)[0] = 0;
    pixels.pixel(1, 0)[0] = 100;
    pixels.pixel(2, 0)[0] = 255;
    DocumentChannel channel(1, "Alpha 1", DocumentChannelKind::alpha, pixels);
    std::uint64_t const before = channel.content_revision();
    invert_channel_pixels(channel);
    // std::as_const picks the const accessor, so these reads ask for no write access before the
    // revision is compared.
    EXPECT_EQ(std::as_const(channel).pixels().pixel(1, 0)[0], 155);
    EXPECT_EQ(std::as_const(channel).pixels().pixel(2, 0)[0], 0);
    EXPECT_NE(channel.content_revision(), before);
    invert_channel_pixels(channel);
    EXPECT_TRUE(std::equal(pixels.data().begin(), pixels.data().end(), std::as_const(channel).pixels().data().begin()));
}

TEST(ChannelCommandSupportTest, OrdersThatMoveSpotsOrDoNotFitAreRejected)
{
    Document document(4, 4, PixelFormat::rgb8());
    // 1 alpha, 2 spot, 3 alpha, 4 alpha.
    for (DocumentChannelKind kind : {DocumentChannelKind::alpha, DocumentChannelKind::spot, DocumentChannelKind::alpha,
             DocumentChannelKind::alpha}) {
        document.add_channel(DocumentChannel(document.allocate_channel_id(), "C", kind, PixelBuffer(4, 4, PixelFormat::gray8())));
    }
    using Order = std::vector<std::uint64_t>;
    // The spot has id 2 and must stay at index 1. {3, 2, 1, 4} swaps alphas around it and counts
    // as changed, while {2, 1, 3, 4} and {1, 3, 2, 4} shift it. The last three orders have a
    // missing, a repeated and an unknown id.
    std::pair<Order, ChannelOrderCheck> const cases[] = {
        {{1, 2, 3, 4}, ChannelOrderCheck::unchanged},
        {{1, 2, 4, 3}, ChannelOrderCheck::changed},
        {{3, 2, 1, 4}, ChannelOrderCheck::changed},
        {{2, 1, 3, 4}, ChannelOrderCheck::rejected},
        {{1, 3, 2, 4}, ChannelOrderCheck::rejected},
        {{1, 2, 3}, ChannelOrderCheck::rejected},
        {{1, 2, 3, 3}, ChannelOrderCheck::rejected},
        {{1, 2, 3, 9}, ChannelOrderCheck::rejected},
    };
    for (auto const& [order, expected] : cases) {
        EXPECT_EQ(check_channel_order(document, order), expected) << order[0] << order[1] << order[2];
    }
    apply_channel_order(document, {4, 2, 1, 3});
    Order result;
    for (DocumentChannel const& channel : document.channels()) {
        result.push_back(channel.id());
    }
    EXPECT_EQ(result, (Order{4, 2, 1, 3}));
}

TEST(ChannelCommandSupportTest, TheChipSaysWhatThePaintToolsEdit)
{
    velmor::test::test_application();
    DocumentChannel const alpha(1, "Alpha 1", DocumentChannelKind::alpha, PixelBuffer(2, 2, PixelFormat::gray8()));
    DocumentChannel const spot(2, "Pantone", DocumentChannelKind::spot, PixelBuffer(2, 2, PixelFormat::gray8()));
    struct Case {
        EditTargetChipState state;
        char const* text; // null: hidden
    };
    // The first flag hides the chip when false, whatever follows. Quick Mask wins over a layer
    // mask target, and the Smart Filter flag wins over layer pixels. An alpha channel is edited
    // but a spot channel is just viewed, and a channel target without a channel shows nothing.
    Case const cases[] = {
        {{false, true}, nullptr},
        {{true, true, LayerEditTarget::LayerMask}, "Editing Quick Mask (click to exit)"},
        {{true, false, LayerEditTarget::LayerMask}, "Editing layer mask (click to exit)"},
        {{true, false, LayerEditTarget::LayerPixels, true}, "Editing Smart Filter mask (click to exit)"},
        {{true, false, LayerEditTarget::GreenComponent}, "Viewing channel: Green (click to exit)"},
        {{true, false, LayerEditTarget::DocumentChannel, false, &alpha}, "Editing channel: Alpha 1 (click to exit)"},
        {{true, false, LayerEditTarget::DocumentChannel, false, &spot}, "Viewing channel: Pantone (click to exit)"},
        {{true, false, LayerEditTarget::DocumentChannel}, nullptr},
        {{true, false, LayerEditTarget::LayerPixels}, nullptr},
    };
    for (Case const& c : cases) {
        std::optional<EditTargetChipText> const chip = edit_target_chip_text(c.state);
        if (c.text == nullptr) {
            // The streamed text is evaluated on failure alone, when the chip does hold a value, so
            // the dereference is valid there.
            EXPECT_FALSE(chip) << chip->text.toStdString();
        } else {
            ASSERT_TRUE(chip) << c.text;
            EXPECT_EQ(chip->text, QString::fromUtf8(c.text));
            EXPECT_FALSE(chip->tool_tip.isEmpty());
        }
    }
}

} // namespace
