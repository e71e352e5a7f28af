/*
 * Saves documents through DocumentIo, reads them back and checks what survives, what is refused
 * and how the bytes in between look. Many tests build a small document in memory and pass it
 * through one write-and-read helper; others patch the written bytes before reading, or start from
 * a fixture file. Details without a model field travel in layer metadata and unknown blocks, and
 * several tests check that they are written back until an edit makes them stale. The last tests
 * follow the stored merged picture, which goes to the writer and comes from the reader through
 * pointers in the options.
 */
#include "formats/psd/document_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/adjust/adjustment_layer.h"
#include "formats/psd/composite_image.h"
#include "formats/psd/header.h"
#include "formats/psd/layers/adjustment_blocks.h"
#include "formats/psd/image_resources.h"
#include "formats/psd/layers/layer_tree_reader.h"
#include "formats/psd/layer_styles/layer_style_blocks.h"
#include "tests/formats/psd/psd_document_builders.h"
#include "tests/formats/psd/psd_document_compare.h"

using namespace velmor;
using namespace velmor::psd;

namespace {

// Works in memory, so nothing is left on disk. The composite is kept for the tests that look at
// it, and the warnings pointer stays null for callers that do not want them.
Document reopen(const Document& document, bool psb = false, std::vector<std::string>* warnings = nullptr)
{
    ReadOptions options;
    options.warnings = warnings;
    options.keep_merged_composite = true;
    return DocumentIo::read(DocumentIo::write_layered_rgb8(document, WriteOptions{psb}), options);
}

// Returns the offset of the first match at or after the given start, counted from the beginning of
// the buffer, or npos. The start must not exceed the buffer's size, or the iterator would pass the
// end.
std::size_t find_bytes(const Bytes& haystack, std::string_view needle, std::size_t from = 0)
{
    const auto it = std::search(haystack.begin() + static_cast<std::ptrdiff_t>(from), haystack.end(), needle.begin(),
                                needle.end());
    return it == haystack.end() ? std::string::npos : static_cast<std::size_t>(it - haystack.begin());
}

// Turns only a std::runtime_error into its message; another exception escapes and fails the test.
// An action that succeeds gives "no error", so a missing refusal shows up as a readable mismatch.
std::string error_of(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

} // namespace

TEST(PsdDocumentIo, ASmallDocumentRoundTripsAsPsdAndPsb)
{
    const Document document = small_layered_document();
    for (bool psb : {false, true}) {
        // The first trip may change values, such as a fill opacity of 0.5, so the full comparison
        // is between the first and second readings, where nothing may change any more. The checks
        // below then hold the first reading to what the builder set.
        const Document first = reopen(document, psb);
        const Document second = reopen(first, psb);
        expect_same_document(first, second);
        ASSERT_EQ(first.layers().size(), 3u);
        const Layer& base = first.layers()[0];
        EXPECT_EQ(base.name(), "Base");
        EXPECT_EQ(layer_lock_flags(base), 5u);
        // Fill opacity is stored in one byte: 0.5 x 255 = 127.5 is rounded up to 128, which reads
        // back as about 0.502.
        EXPECT_FLOAT_EQ(base.fill_opacity(), 128 / 255.0f);
        ASSERT_TRUE(base.mask());
        EXPECT_EQ(base.mask()->bounds, (Rect{1, 1, 4, 3}));
        EXPECT_EQ(base.mask()->default_color, 0);
        const Layer& group = first.layers()[1];
        EXPECT_EQ(group.kind(), LayerKind::group);
        EXPECT_TRUE(group.clipped()) << "group clipping survives";
        EXPECT_FALSE(layer_group_expanded(group));
        ASSERT_EQ(group.children().size(), 1u);
        EXPECT_EQ(group.children()[0].bounds(), (Rect{2, 3, 3, 2}));
        EXPECT_EQ(group.children()[0].blend_mode(), BlendMode::multiply);
        const Layer& levels = first.layers()[2];
        EXPECT_EQ(levels.kind(), LayerKind::adjustment);
        EXPECT_FALSE(levels.visible());
        EXPECT_EQ(adjustment_settings_from_layer(levels)->levels.master.gamma_percent, 150);
        ASSERT_EQ(first.channels().size(), 1u);
        EXPECT_EQ(first.channels()[0].name(), "Alpha \xC3\xA9");
        EXPECT_EQ(first.channels()[0].photoshop_identifier(), 7u);
        EXPECT_EQ(first.guides(), document.guides());
        EXPECT_EQ(first.grid_settings().horizontal_cycle, 320);
        EXPECT_EQ(first.metadata().values.at("psd.version"), psb ? "PSB" : "PSD");
    }
}

TEST(PsdDocumentIo, AlphaIdentifiersAreOneValuePerChannelWithoutACount)
{
    Document document = small_layered_document();
    // Has no Photoshop identifier, so the writer must choose one; the builder's channel already
    // has 7.
    DocumentChannel second(document.allocate_channel_id(), "Second", DocumentChannelKind::alpha,
                           PixelBuffer(8, 6, PixelFormat::gray8()));
    document.add_channel(second);
    const Bytes file = DocumentIo::write_layered_rgb8(document, WriteOptions{});
    BigEndianReader reader(file);
    // The 26-byte header and the 4-byte zero length of the colour mode section come before the
    // image resources.
    reader.skip(26 + 4);
    const Bytes resources = read_length_block(reader, "image resources");
    // Resource 1053 holds the alpha identifiers as four big-endian bytes each, so three values
    // make 12 bytes with no count in front.
    const Bytes identifiers = *find_image_resource_payload(resources, 1053);
    // The merged transparency comes first, listed as 0 like other programs list it.
    EXPECT_EQ(identifiers, (Bytes{0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 1}));
    const Document reopened = DocumentIo::read(file, ReadOptions{});
    EXPECT_EQ(reopened.channels()[0].photoshop_identifier(), 7u);
    EXPECT_EQ(reopened.channels()[1].photoshop_identifier(), 1u);
}

TEST(PsdDocumentIo, SizeAndRecordLimitsAreRefusedWithSentences)
{
    // One pixel over the limit on a single side is enough, and a height of 1 keeps the document
    // small.
    EXPECT_EQ(error_of([] { DocumentIo::write_layered_rgb8(Document(30001, 1, PixelFormat::rgb8()), WriteOptions{}); }),
              "Documents over 30,000 pixels per side must be saved as PSB (.psb)");
    EXPECT_EQ(error_of([] { DocumentIo::write_flat_rgb8(Document(1, 300001, PixelFormat::rgb8()), WriteOptions{true}); }),
              "PSB documents are limited to 300,000 pixels per side");
    EXPECT_NO_THROW(check_write_dimensions(Document(30001, 1, PixelFormat::rgb8()), true));
    // The limit itself is still allowed: exactly 30,000 on both sides fits a PSD.
    EXPECT_NO_THROW(check_write_dimensions(Document(30000, 30000, PixelFormat::rgb8()), false));

    Document crowded(2, 2, PixelFormat::rgb8());
    crowded.add_pixel_layer("Opaque", PixelBuffer(2, 2, PixelFormat::rgb8()));
    // Each group takes two records, so 16384 x 2 + 1 pixel layer = 32769, over the limit. With
    // 16383 groups the total would be exactly 32,767.
    for (int i = 0; i < 16384; ++i) {
        crowded.add_layer(Layer(crowded.allocate_layer_id(), "Group", LayerKind::group));
    }
    EXPECT_EQ(error_of([&] { DocumentIo::write_layered_rgb8(crowded, WriteOptions{}); }),
              "PSD files hold at most 32,767 layer records, counting two for every group");
}

TEST(PsdDocumentIo, ATopLayerNamedBackgroundKeepsTheLayerOrder)
{
    Document document(4, 4, PixelFormat::rgb8());
    document.add_pixel_layer("Bottom", gradient_pixels(4, 4, PixelFormat::rgb8(), 1));
    // Layers are listed bottom first, so this one is on top; its name alone must not move it to
    // the bottom.
    document.add_pixel_layer("BACKGROUND", gradient_pixels(4, 4, PixelFormat::rgb8(), 2));
    const Document reopened = reopen(document);
    ASSERT_EQ(reopened.layers().size(), 2u);
    EXPECT_EQ(reopened.layers()[0].name(), "Bottom");
    EXPECT_EQ(reopened.layers()[1].name(), "BACKGROUND");
}

TEST(PsdDocumentIo, ABlendKeyOutsideTheModesIsWrittenBackUntilTheModeChanges)
{
    Document document(4, 4, PixelFormat::rgb8());
    document.add_pixel_layer("Dissolved", gradient_pixels(4, 4, PixelFormat::rgb8(), 1));
    Bytes file = DocumentIo::write_layered_rgb8(document, WriteOptions{});
    const std::size_t key = find_bytes(file, "8BIMnorm");
    ASSERT_NE(key, std::string::npos);
    // The four signature bytes 8BIM come first, so the blend key starts at offset 4. Replacing it
    // with another four bytes leaves the lengths in the file correct.
    std::copy_n("diss", 4, file.begin() + static_cast<std::ptrdiff_t>(key + 4));
    Document read = DocumentIo::read(file, ReadOptions{});
    // The layer shows as normal because no mode matches the key, while the key itself is kept for
    // the next save.
    EXPECT_EQ(read.layers()[0].blend_mode(), BlendMode::normal);
    EXPECT_NE(find_bytes(DocumentIo::write_layered_rgb8(read, WriteOptions{}), "8BIMdiss"), std::string::npos);
    // Choosing a mode makes the kept key stale: the writer must now use the new mode's key and
    // drop the old one.
    read.layers()[0].set_blend_mode(BlendMode::screen);
    const Bytes edited = DocumentIo::write_layered_rgb8(read, WriteOptions{});
    EXPECT_EQ(find_bytes(edited, "8BIMdiss"), std::string::npos);
    EXPECT_NE(find_bytes(edited, "8BIMscrn"), std::string::npos);
}

TEST(PsdDocumentIo, RecordDetailsWithoutAModelFieldSurvive)
{
    Document document(4, 4, PixelFormat::rgb8());
    Layer& layer = document.add_pixel_layer("Locked", gradient_pixels(4, 4, PixelFormat::rgb8(), 1));
    set_layer_lock_flags(layer, 2);
    // The top bit has no lock in the model, so it lives only in this metadata entry, as a decimal
    // string. The low bits repeat the lock flags of 2, and both must come back.
    layer.metadata()[kept_protection_flags] = std::to_string(0x80000000u | 2u);
    LayerMask mask;
    mask.bounds = Rect{0, 0, 2, 2};
    mask.pixels = PixelBuffer(2, 2, PixelFormat::gray8());
    layer.set_mask(mask);
    // 16 is bit 4 of the mask flags, which in the PSD format announces that mask parameters
    // follow.
    layer.metadata()[kept_mask_flags] = "16";
    layer.metadata()[kept_mask_parameters] = "03e64018000000000000"; // density and feather
    // An odd kept block keeps its bytes, padded with the zero its length now
    // counts, and the block after it stays whole.
    layer.unknown_psd_blocks().push_back(UnknownPsdBlock{"odd1", {1, 2, 3, 4, 5}, false, -1});
    // If the odd block before it were written with a length that does not match its bytes, the
    // reader would not find this one in its place.
    layer.unknown_psd_blocks().push_back(UnknownPsdBlock{"aft1", {9, 9}, false, -1});
    const Document reopened = reopen(document);
    const Layer& read = reopened.layers()[0];
    EXPECT_EQ(read.metadata().at(kept_protection_flags), std::to_string(0x80000002u));
    EXPECT_EQ(read.metadata().at(kept_mask_parameters), "03e64018000000000000");
    EXPECT_EQ(layer_lock_flags(read), 2u);
    // The five bytes of odd1 come back as six, ending in a zero; aft1 has an even length and stays
    // unchanged.
    std::vector<UnknownPsdBlock> expected = kept_blocks(layer);
    for (UnknownPsdBlock& block : expected) {
        if (block.key == "odd1") {
            block.data.push_back(0);
        }
    }
    EXPECT_EQ(kept_blocks(read), expected);
}

// The program's own style block goes back as read, whether this version
// reads it (its style then also travels as lfx2) or not, and without a word.
TEST(PsdDocumentIo, TheOwnStyleBlockIsSavedAsRead)
{
    // One outer glow: enabled, screen, colour 1, 2, 3, opacity 1, spread 0, size 5.
    const Bytes readable{'V', 'M', 'F', 'X', 0, 1, 1, 0, 0, 0, 1, 1, 's', 'c', 'r', 'n', 1, 2, 3, 0x3F, 0x80, 0, 0,
        0, 0, 0, 0, 0x40, 0xA0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The same signature, but with a 2 where the block above has a 1: a form that gives no style
    // here, yet its bytes must be kept.
    const Bytes later{'V', 'M', 'F', 'X', 0, 2, 1, 0, 7};
    for (const Bytes& payload : {readable, later}) {
        Document document(4, 4, PixelFormat::rgb8());
        Layer& layer = document.add_pixel_layer("Glow", gradient_pixels(4, 4, PixelFormat::rgb8(), 1));
        layer.unknown_psd_blocks().push_back(UnknownPsdBlock{"vmFX", payload, false, -1});
        // As a reader leaves it: the style the block gives beside the block.
        layer.layer_style()
            = *layer_style_from_psd_blocks(layer.unknown_psd_blocks(), CmykColorConverter{}, GlobalLight{}, "", nullptr);
        // Both trips add to the same list, so a warning from either one fails the test.
        std::vector<std::string> warnings;
        const Document opened = reopen(document, false, &warnings);
        const Document saved_again = reopen(opened, false, &warnings);
        EXPECT_TRUE(warnings.empty()) << (warnings.empty() ? "" : warnings.front());
        const Layer& read = saved_again.layers()[0];
        const auto own = std::find_if(read.unknown_psd_blocks().begin(), read.unknown_psd_blocks().end(),
            [](const UnknownPsdBlock& block) { return block.key == "vmFX"; });
        ASSERT_NE(own, read.unknown_psd_blocks().end());
        // Padded to an even length, as every kept block is.
        Bytes expected = payload;
        // The readable payload grows from 37 bytes to 38, and the later one from 9 to 10.
        expected.resize(payload.size() + payload.size() % 2, 0);
        EXPECT_EQ(own->data, expected);
        EXPECT_EQ(read.layer_style(), opened.layers()[0].layer_style());
        EXPECT_EQ(read.layer_style().outer_glows.size(), payload == readable ? 1u : 0u);
    }
}

// A record far outside the canvas is pulled near it on reading; saved again
// without a move, the file's own position (and so the mask's offset from the
// layer) goes back, and a moved layer is written where it now is.
TEST(PsdDocumentIo, AClampedRecordPositionIsWrittenBackUntilTheLayerMoves)
{
    Document document(4, 4, PixelFormat::rgb8());
    Layer& far = document.add_pixel_layer("Far", gradient_pixels(4, 4, PixelFormat::rgb8(), 1));
    far.set_pixels(gradient_pixels(2, 2, PixelFormat::rgb8(), 2));
    // Far to the right of and above the 4 x 4 canvas. The mask starts one pixel in from the
    // layer's corner on both axes, an offset that must not be lost when the layer is pulled in.
    far.set_bounds(Rect{100, -50, 2, 2});
    LayerMask mask;
    mask.bounds = Rect{101, -49, 1, 1};
    mask.pixels = PixelBuffer(1, 1, PixelFormat::gray8());
    far.set_mask(mask);
    const Document first = reopen(document);
    const Layer& read = first.layers()[0];
    EXPECT_EQ(read.bounds(), (Rect{8, -4, 2, 2}));
    // The entry holds the file's own position, then the one the layer was pulled to. While the
    // layer still stands at the second pair, the first can be written back.
    EXPECT_EQ(read.metadata().at(kept_record_origin), "100 -50 8 -4");

    const Document second = reopen(first);
    // The same entry after another trip shows that the file again held 100, -50 and not the pulled
    // position.
    EXPECT_EQ(second.layers()[0].metadata().at(kept_record_origin), "100 -50 8 -4");
    EXPECT_EQ(second.layers()[0].mask()->bounds, read.mask()->bounds);

    Document moved = first;
    // The new position no longer matches the second pair of the kept entry, so the entry lapses
    // and 1, 1 is what gets written.
    moved.layers()[0].set_bounds(Rect{1, 1, 2, 2});
    const Document third = reopen(moved);
    EXPECT_EQ(third.layers()[0].bounds(), (Rect{1, 1, 2, 2}));
    EXPECT_EQ(third.layers()[0].metadata().count(kept_record_origin), 0u);
}

TEST(PsdDocumentIo, TheStoredCompositeIsMattedOnWhiteBesideItsTransparency)
{
    Document document(2, 1, PixelFormat::rgb8());
    PixelBuffer pixels(2, 1, PixelFormat::rgba8());
    // Two RGBA pixels: an opaque red one, which the white matte leaves at 200, and a blue one with
    // alpha 51, which is 51 / 255 = 0.2.
    const std::uint8_t values[] = {200, 0, 0, 255, 0, 0, 200, 51};
    std::copy(std::begin(values), std::end(values), pixels.data().begin());
    document.add_pixel_layer("Half", pixels);
    const Document reopened = reopen(document);
    ASSERT_TRUE(reopened.metadata().composite);
    const PixelBuffer& stored = *reopened.metadata().composite;
    EXPECT_EQ(stored.pixel(0, 0)[0], 200);
    // 200 x 0.2 + 255 x 0.8 = 244, 255 x 0.8 = 204.
    EXPECT_EQ(stored.pixel(1, 0)[0], 204);
    EXPECT_EQ(stored.pixel(1, 0)[2], 244);
}

TEST(PsdDocumentIo, AnUnknownChannelCompressionLeavesThatLayerEmptyWithAWarning)
{
    Document document(4, 4, PixelFormat::rgb8());
    document.add_pixel_layer("Odd", gradient_pixels(4, 4, PixelFormat::rgb8(), 5));
    Bytes file = DocumentIo::write_layered_rgb8(document, WriteOptions{});
    // The channel data follows the single record's extra data.
    const std::size_t lsct = find_bytes(file, "8BIMluni");
    // Only the presence of the name block is checked here; the position to patch is found by
    // walking the record below.
    ASSERT_NE(lsct, std::string::npos);
    BigEndianReader reader(file);
    reader.skip(26 + 4);
    reader.skip(reader.read_u32());
    // Two section lengths of 4 bytes each, the layer count of 2 bytes and the record's 16-byte
    // rectangle.
    reader.skip(4 + 4 + 2 + 16);
    const std::uint16_t channels = reader.read_u16();
    // Each channel entry is a 2-byte id and a 4-byte length. The 12 bytes after them are the
    // signature, the blend key, then opacity, clipping, flags and a filler; the length of the
    // extra data comes next.
    reader.skip(channels * 6u + 12);
    reader.skip(reader.read_u32());
    // The reader now stands at the first channel's 2-byte compression code. The code is
    // big-endian, so its low byte is the second one.
    file[reader.position() + 1] = 3;
    std::vector<std::string> warnings;
    ReadOptions options;
    options.warnings = &warnings;
    const Document read = DocumentIo::read(file, options);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("compression"), std::string::npos);
    // Only the first channel was changed, yet each byte must be zero: the layer's other channels
    // are dropped with it.
    const auto bytes = read.layers()[0].pixels().data();
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](auto v) { return v == 0; })) << "transparent, not black";
}

TEST(PsdDocumentIo, ColourBalanceAndHueSaturationLayersRoundTrip)
{
    Document document(2, 2, PixelFormat::rgb8());
    document.add_pixel_layer("Base", gradient_pixels(2, 2, PixelFormat::rgb8(), 1));
    Layer balance(document.allocate_layer_id(), "Balance", LayerKind::adjustment);
    AdjustmentSettings settings;
    settings.kind = AdjustmentKind::color_balance;
    settings.cyan_red = 30;
    // One positive and one negative value show that the sign survives, as the hue and lightness
    // values do for the other layer.
    settings.yellow_blue = -20;
    configure_adjustment_layer(balance, settings);
    document.add_layer(balance);
    Layer hue(document.allocate_layer_id(), "Hue", LayerKind::adjustment);
    AdjustmentSettings hue_settings;
    hue_settings.kind = AdjustmentKind::hue_saturation;
    hue_settings.hue_saturation.lightness_delta = -40;
    hue_settings.hue_saturation.hue_shift = 25;
    configure_adjustment_layer(hue, hue_settings);
    document.add_layer(hue);

    Document read = reopen(document);
    // Drop our own block: the Photoshop blocks alone must carry the settings.
    for (Layer& layer : read.layers()) {
        std::erase_if(layer.unknown_psd_blocks(), [](const UnknownPsdBlock& b) { return b.key == "vmAD"; });
    }
    const Document again = reopen(read);
    // Index 0 is the pixel layer, so the adjustment layers are at 1 and 2, in the order they were
    // added.
    const auto balance_read = adjustment_settings_from_layer(again.layers()[1]);
    ASSERT_TRUE(balance_read);
    EXPECT_EQ(balance_read->kind, AdjustmentKind::color_balance);
    EXPECT_EQ(balance_read->cyan_red, 30);
    EXPECT_EQ(balance_read->yellow_blue, -20);
    const auto hue_read = adjustment_settings_from_layer(again.layers()[2]);
    ASSERT_TRUE(hue_read);
    EXPECT_EQ(hue_read->hue_saturation.lightness_delta, -40);
    EXPECT_EQ(hue_read->hue_saturation.hue_shift, 25);
}

TEST(PsdDocumentIo, ARealUserMaskBesideAVectorMaskIsReadAtItsOwnRectangle)
{
    const Document document =
        DocumentIo::read_file(std::filesystem::path(VELMOR_FIXTURES_DIR) / "psd" / "layer_mask_data.psd", ReadOptions{});
    const Layer& top = document.layers().back();
    // The file stores edges and the model a position with a size: the width is 170 - 36 = 134 and
    // the height 186 - 146 = 40.
    ASSERT_TRUE(top.mask());
    // The real rectangle of the mask data (top 146, left 36, bottom 186, right 170).
    EXPECT_EQ(top.mask()->bounds, (Rect{36, 146, 134, 40}));
    const Bytes saved = DocumentIo::write_layered_rgb8(document, WriteOptions{});
    const Document reopened = DocumentIo::read(saved, ReadOptions{});
    EXPECT_EQ(reopened.layers().back().mask()->bounds, top.mask()->bounds);
    EXPECT_TRUE(std::ranges::equal(reopened.layers().back().mask()->pixels.data(), top.mask()->pixels.data()));
}

// The picture handed to the writer is the one the file stores and the one
// its reader hands back, transparency and all; a picture that does not fit
// the document leaves the render in its place.
TEST(PsdDocumentIo, AGivenMergedPictureIsStoredInsteadOfTheRender)
{
    Document document(4, 3, PixelFormat::rgb8());
    document.add_pixel_layer("Paint", gradient_pixels(4, 3, PixelFormat::rgba8(), 9));
    const MergedComposite render = merged_flatten_composite(document);
    // Without transparency here, the channel count checked below could not tell the render from an
    // opaque picture.
    ASSERT_FALSE(render.transparency.empty()) << "the layer's first column is transparent";
    MergedComposite opaque;
    opaque.pixels = gradient_pixels(4, 3, PixelFormat::rgb8(), 4);
    MergedComposite see_through = opaque;
    // One byte per pixel, 4 x 3 = 12. The plane of 5 bytes below does not fit that count, so the
    // render is stored instead.
    see_through.transparency = Bytes{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110};
    MergedComposite too_small;
    too_small.pixels = gradient_pixels(3, 3, PixelFormat::rgb8(), 4);
    MergedComposite short_transparency = opaque;
    short_transparency.transparency = Bytes(5, 128);
    struct Case {
        const char* name;
        const MergedComposite* given;
        // Refers to one of the pictures above without copying it, so they must outlive the case
        // list.
        const MergedComposite& stored;
    };
    const Case cases[] = {
        {"no picture", nullptr, render},
        {"an opaque picture", &opaque, opaque},
        {"a picture with transparency", &see_through, see_through},
        {"a picture of another size", &too_small, render},
        {"a transparency plane of another size", &short_transparency, render},
    };
    for (const Case& c : cases) {
        for (bool psb : {false, true}) {
            WriteOptions write;
            write.psb = psb;
            // A null pointer leaves the writer to store its own render.
            write.stored_picture = c.given;
            const Bytes file = DocumentIo::write_layered_rgb8(document, write);
            MergedComposite read;
            ReadOptions options;
            // The reader fills this object through the pointer, so it is a fresh one for each file
            // and cannot carry over an earlier result.
            options.stored_picture = &read;
            const Document reopened = DocumentIo::read(file, options);
            const std::string label = std::string(c.name) + (psb ? " (PSB)" : " (PSD)");
            EXPECT_TRUE(std::ranges::equal(read.pixels.data(), c.stored.pixels.data())) << label;
            EXPECT_EQ(read.transparency, c.stored.transparency) << label;
            BigEndianReader header_reader(file);
            // Merged transparency takes a fourth channel beside the three colours, so the header
            // alone shows whether it was stored.
            EXPECT_EQ(read_header(header_reader).channels, c.stored.transparency.empty() ? 3 : 4) << label;
            // The layers are what they were whatever picture stands beside them.
            ASSERT_EQ(reopened.layers().size(), 1u) << label;
            EXPECT_TRUE(std::ranges::equal(reopened.layers()[0].pixels().data(), document.layers()[0].pixels().data()))
                << label;
        }
    }
}

// A file without layers is its picture: the reader hands it back as the
// file stores it.
TEST(PsdDocumentIo, TheStoredPictureOfAFileWithoutLayersIsItsComposite)
{
    Document flat(3, 2, PixelFormat::rgb8());
    flat.add_pixel_layer("Background", gradient_pixels(3, 2, PixelFormat::rgba8(), 6));
    const Bytes file = DocumentIo::write_flat_rgb8(flat, WriteOptions{});
    // The flat file stores the rendered document, so rendering the same document again gives the
    // bytes to expect.
    const MergedComposite written = merged_flatten_composite(flat);
    MergedComposite read;
    ReadOptions options;
    options.stored_picture = &read;
    const Document reopened = DocumentIo::read(file, options);
    EXPECT_TRUE(std::ranges::equal(read.pixels.data(), written.pixels.data()));
    // A flat file keeps its transparency as an alpha channel, not as merged
    // transparency, so the picture itself has none.
    EXPECT_TRUE(read.transparency.empty());
    // The one channel is the transparency of the layer's clear first column; the document itself
    // was built without channels.
    EXPECT_EQ(reopened.channels().size(), 1u);
}

// This file's version resource says it holds no real merged picture. Its
// own picture written back is still that picture, so the resource must keep
// saying so; a render stored in its place is a real picture.
TEST(PsdDocumentIo, TheFilesOwnPictureKeepsWhatItsVersionResourceSaidOfIt)
{
    const std::filesystem::path path = std::filesystem::path(VELMOR_FIXTURES_DIR) / "psd/layers-minimal/pixel-layer.psd";
    MergedComposite picture;
    ReadOptions options;
    options.stored_picture = &picture;
    const Document document = DocumentIo::read_file(path, options);
    const std::optional<Bytes> original = find_image_resource_payload(document.metadata().raw_image_resources, 1057);
    // The flag for a real merged picture is the fifth byte, after a 4-byte version, so the payload
    // must reach that far. It has to be 0 at the start, or the file would not show the case being
    // tested.
    ASSERT_TRUE(original && original->size() >= 5);
    ASSERT_EQ((*original)[4], 0);
    // Saves with the given picture, or with the render for null, and returns the version resource
    // of the reopened file. A missing resource gives empty bytes, which match neither expected
    // value.
    auto version_after = [&](const MergedComposite* stored) {
        WriteOptions write;
        write.stored_picture = stored;
        const Document reopened = DocumentIo::read(DocumentIo::write_layered_rgb8(document, write), ReadOptions{});
        return find_image_resource_payload(reopened.metadata().raw_image_resources, 1057).value_or(Bytes{});
    };
    // The picture is the one just read from this file, so the flag must stay 0 even though a
    // picture was passed in.
    EXPECT_EQ(version_after(&picture), *original);
    // Only the flag may change from 0 to 1 when the render is stored; the rest of the resource
    // must come back byte for byte.
    Bytes admitted = *original;
    admitted[4] = 1;
    EXPECT_EQ(version_after(nullptr), admitted);
}
