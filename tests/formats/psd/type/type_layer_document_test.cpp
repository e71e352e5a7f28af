#include "formats/psd/document_io.h"

#include "formats/psd/type/type_tool_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <sstream>
#include <filesystem>
#include <functional>

using namespace velmor;
using namespace velmor::psd;

namespace {

std::filesystem::path fixture(std::string const& name)
{
    return std::filesystem::path(VELMOR_FIXTURES_DIR) / "psd" / name;
}

void collect_text_layers(std::vector<Layer> const& layers, std::vector<Layer const*>& out)
{
    for (Layer const& layer : layers) {
        if (layer.metadata().contains("velmor.text")) {
            out.push_back(&layer);
        }
        collect_text_layers(layer.children(), out);
    }
}

std::vector<Layer const*> text_layers(Document const& document)
{
    std::vector<Layer const*> out;
    collect_text_layers(document.layers(), out);
    return out;
}

std::map<std::string, std::string> text_keys(Layer const& layer)
{
    std::map<std::string, std::string> keys;
    for (auto const& [key, value] : layer.metadata()) {
        if (key.starts_with("velmor.text") || key.starts_with("velmor.psd.text")) {
            keys[key] = value;
        }
    }
    return keys;
}

Document reopened(Document const& document)
{
    const Bytes bytes = DocumentIo::write_layered_rgb8(document, {});
    return DocumentIo::read(bytes, {});
}

Layer* first_text_layer(std::vector<Layer>& layers)
{
    for (Layer& layer : layers) {
        if (layer.metadata().contains("velmor.text")) {
            return &layer;
        }
        if (Layer* child = first_text_layer(layer.children())) {
            return child;
        }
    }
    return nullptr;
}

UnknownPsdBlock const* type_block(Layer const& layer)
{
    for (UnknownPsdBlock const& block : layer.unknown_psd_blocks()) {
        if (block.key == "TySh" || block.key == "tySh") {
            return &block;
        }
    }
    return nullptr;
}

} // namespace

TEST(TypeLayerDocument, FixturesOpenWithTheirText)
{
    const Document text = DocumentIo::read_file(fixture("text.psd"), {});
    const auto layers = text_layers(text);
    ASSERT_EQ(layers.size(), 1u);
    const auto& keys = layers[0]->metadata();
    EXPECT_EQ(keys.at("velmor.text"), "Line 1\nLine 2\nLine 3 and text");
    EXPECT_EQ(keys.at("velmor.text.font"), "Arial");
    EXPECT_EQ(keys.at("velmor.text.size"), "13");
    EXPECT_EQ(keys.at("velmor.text.flow"), "point");
    EXPECT_EQ(keys.at("velmor.text.source_block"), "TySh");
    EXPECT_EQ(keys.at("velmor.text.raster_status"), "psd_raster_preview");
    EXPECT_EQ(keys.at("velmor.text.paragraph_runs"), "v1\n0\t7\tleft\n7\t7\tleft\n14\t15\tleft");
    EXPECT_EQ(keys.at("velmor.text.transform"), "1 0 0 1 83.8125 119.72265625");

    const Document type = DocumentIo::read_file(fixture("layers/type-layer.psd"), {});
    const auto typed = text_layers(type);
    ASSERT_EQ(typed.size(), 1u);
    const auto& box = typed[0]->metadata();
    EXPECT_EQ(box.at("velmor.text"), "A");
    EXPECT_EQ(box.at("velmor.text.color"), "#ff0000");
    EXPECT_EQ(box.at("velmor.text.size"), "30");
    EXPECT_EQ(box.at("velmor.text.anti_alias"), "2");
    EXPECT_EQ(box.at("velmor.text.flow"), "box");
    EXPECT_EQ(box.at("velmor.text.box_width"), "32");
    EXPECT_EQ(box.at("velmor.text.paragraph_runs"), "v3\n0\t1\tcenter\t0\t0\t0\t0\t0\t1.75");
    // The preview is the file's own pixels.
    EXPECT_EQ(typed[0]->bounds(), (Rect{5, 5, 22, 23}));
}

TEST(TypeLayerDocument, EveryFixtureTextLayerRoundTrips)
{
    for (const char* name : {"text.psd", "text.psb", "layers/type-layer.psd", "layers-minimal/type-layer.psd",
                             "masks.psd", "masks2.psd", "artboard.psd", "blend-and-clipping.psd",
                             "transparency/fill-opacity.psd", "adjustment-fillers.psd", "effect-stroke-gradient.psd",
                             "clip-adjustment.psd", "layer_effects.psd"}) {
        SCOPED_TRACE(name);
        const Document original = DocumentIo::read_file(fixture(name), {});
        const auto before = text_layers(original);
        EXPECT_FALSE(before.empty());
        const Document again = reopened(original);
        const auto after = text_layers(again);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(text_keys(*after[i]), text_keys(*before[i]));
            // Unedited imports keep their block byte for byte.
            ASSERT_TRUE(type_block(*before[i]) && type_block(*after[i]));
            EXPECT_EQ(type_block(*after[i])->data, type_block(*before[i])->data);
            EXPECT_TRUE(std::ranges::equal(after[i]->pixels().data(), before[i]->pixels().data()));
        }
    }
}

TEST(TypeLayerDocument, EditedTextIsPatchedOrRegeneratedAndReopens)
{
    Document document = DocumentIo::read_file(fixture("layers/type-layer.psd"), {});
    Layer* layer = first_text_layer(document.layers());
    ASSERT_TRUE(layer);
    // Same length: the kept block is patched, everything else stays.
    layer->metadata()["velmor.text"] = "(";
    layer->metadata().erase("velmor.text.raster_status");
    Document patched = reopened(document);
    Layer* patched_layer = first_text_layer(patched.layers());
    ASSERT_TRUE(patched_layer);
    EXPECT_EQ(patched_layer->metadata().at("velmor.text"), "(");
    EXPECT_EQ(patched_layer->metadata().at("velmor.text.color"), "#ff0000");
    EXPECT_EQ(patched_layer->metadata().at("velmor.psd.text.bounds"), layer->metadata().at("velmor.psd.text.bounds"));
    // One byte longer, and one zero more that keeps the block's length even.
    EXPECT_EQ(type_block(*patched_layer)->data.size(), type_block(*layer)->data.size() + 2);

    // A new text of another length and script is generated and reopens with
    // the same runs.
    layer->metadata()["velmor.text"] = "\xD0\x9F\xD1\x80\xD0\xB8\n\xF0\x9F\x98\x80 \xE6\xBC\xA2";
    layer->metadata()["velmor.text.runs"] =
        "v3\n0\t3\t30\t1\t0\t#00ff00\tTimes%20New%20Roman\tauto\t0\t1\t1\n3\t5\t12.5\t0\t1\t#ff0000\tArial\t20\t5\t1\t1";
    layer->metadata()["velmor.text.paragraph_runs"] = "v1\n0\t4\tright\n4\t4\tcenter";
    layer->metadata()["velmor.text.raster_status"] = "velmor_raster";
    Document generated = reopened(document);
    Layer* generated_layer = first_text_layer(generated.layers());
    ASSERT_TRUE(generated_layer);
    const auto& keys = generated_layer->metadata();
    EXPECT_EQ(keys.at("velmor.text"), layer->metadata().at("velmor.text"));
    EXPECT_EQ(keys.at("velmor.text.runs"), layer->metadata().at("velmor.text.runs"));
    EXPECT_EQ(keys.at("velmor.text.paragraph_runs"),
              "v1\n0\t4\tright\n4\t4\tcenter");
    EXPECT_EQ(keys.at("velmor.text.raster_status"), "velmor_raster");
    EXPECT_EQ(keys.at("velmor.text.flow"), "box");
    EXPECT_EQ(keys.at("velmor.text.font"), "Times New Roman");
    EXPECT_EQ(keys.at("velmor.text.layout"), "photoshop");
    EXPECT_EQ(std::count_if(generated_layer->unknown_psd_blocks().begin(), generated_layer->unknown_psd_blocks().end(),
                            [](UnknownPsdBlock const& block) { return block.key == "TySh"; }),
              1);
}

TEST(TypeLayerDocument, PreviewsAreKeptAndPlaceholdersOnlyReplaceMissingPixels)
{
    // A new point-text layer whose preview is fully transparent keeps that
    // preview through a save; one without any pixels gets placeholder glyphs.
    Document document(40, 30, PixelFormat::rgba8());
    PixelBuffer transparent(20, 10, PixelFormat::rgba8());
    transparent.clear(0);
    Layer clear(document.allocate_layer_id(), "clear", transparent);
    clear.set_bounds(Rect{3, 4, 20, 10});
    clear.metadata()["velmor.text"] = "Hi";
    document.add_layer(std::move(clear));
    Document again = reopened(document);
    Layer* layer = first_text_layer(again.layers());
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->bounds(), (Rect{3, 4, 20, 10}));
    EXPECT_EQ(layer->metadata().at("velmor.text.raster_status"), "velmor_raster");
    EXPECT_FALSE(std::ranges::any_of(layer->pixels().data(), [](std::uint8_t byte) { return byte != 0; }));

    // An imported layer whose stored preview is fully transparent keeps it:
    // no glyphs are drawn and its rectangle stays.
    Document imported = DocumentIo::read_file(fixture("layers/type-layer.psd"), {});
    Layer* typed = first_text_layer(imported.layers());
    ASSERT_TRUE(typed);
    const Rect typed_bounds = typed->bounds();
    typed->pixels().clear(0);
    Document cleared = reopened(imported);
    Layer* cleared_layer = first_text_layer(cleared.layers());
    ASSERT_TRUE(cleared_layer);
    EXPECT_EQ(cleared_layer->bounds(), typed_bounds);
    EXPECT_EQ(cleared_layer->metadata().at("velmor.text.raster_status"), "psd_raster_preview");
    EXPECT_FALSE(std::ranges::any_of(cleared_layer->pixels().data(), [](std::uint8_t byte) { return byte != 0; }));

    // A large shadow does not turn the stored preview into bitmap glyphs:
    // the pixels are the text as the saving program drew it.
    Document shadowed = DocumentIo::read_file(fixture("layers/type-layer.psd"), {});
    Layer* lettered = first_text_layer(shadowed.layers());
    ASSERT_TRUE(lettered);
    DropShadowEffect shadow;
    shadow.size = 64.0f;
    shadow.distance = 20.0f;
    lettered->layer_style().drop_shadows.push_back(shadow);
    const PixelBuffer lettering = lettered->pixels();
    Document shadowed_again = reopened(shadowed);
    Layer* kept = first_text_layer(shadowed_again.layers());
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->layer_style().drop_shadows.size(), 1u);
    EXPECT_TRUE(std::ranges::equal(kept->pixels().data(), lettering.data()));
    EXPECT_EQ(kept->metadata().at("velmor.text.raster_status"), "psd_raster_preview");

    Document empty_document(40, 30, PixelFormat::rgba8());
    Layer empty(empty_document.allocate_layer_id(), "empty", PixelBuffer(0, 0, PixelFormat::rgba8()));
    empty.set_bounds(Rect{3, 4, 0, 0});
    empty.metadata()["velmor.text"] = "Hi";
    empty.metadata()["velmor.text.raster_status"] = "psd_raster_preview";
    empty_document.add_layer(std::move(empty));
    Document placeholder = reopened(empty_document);
    Layer* drawn = first_text_layer(placeholder.layers());
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->bounds().width, 36);
    EXPECT_EQ(drawn->bounds().height, 28);
    EXPECT_TRUE(std::ranges::any_of(drawn->pixels().data(), [](std::uint8_t byte) { return byte != 0; }));
    // The file's engine data is this program's own, but the glyphs are not
    // its rendering of the text: the layer says they are a placeholder.
    EXPECT_EQ(drawn->metadata().at("velmor.text.raster_status"), "placeholder");
}

namespace {

double big_endian_f64(std::vector<std::uint8_t> const& bytes, std::size_t at)
{
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        bits = (bits << 8) | bytes[at + i];
    }
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::vector<double> numbers_of(std::string const& text)
{
    std::vector<double> numbers;
    std::istringstream stream(text);
    for (double value = 0; stream >> value;) {
        numbers.push_back(value);
    }
    return numbers;
}

} // namespace

// A text of this program's own goes into the file the way the format means
// it (the transform's origin on the first baseline of point text, at the top
// of a box) and comes back placed exactly as it was, warp and all.
TEST(TypeLayerDocument, OwnTextKeepsItsPlacementThroughTheFile)
{
    struct Case {
        char const* what;
        char const* flow;
        char const* warp; // nullptr: none
    };
    for (Case const c : {Case{"turned point text", "point", nullptr}, Case{"turned box text", "box", nullptr},
             Case{"turned warped point text", "point", "warpArch Hrzn 50 0 0 0 0 131 29 21.34375"}}) {
        SCOPED_TRACE(c.what);
        Document document(300, 200, PixelFormat::rgb8());
        PixelBuffer ink(60, 30, PixelFormat::rgba8());
        ink.clear(0);
        for (int y = 8; y < 22; ++y) {
            for (int x = 4; x < 50; ++x) {
                ink.pixel(x, y)[3] = 255;
            }
        }
        Layer text(document.allocate_layer_id(), "Turned", ink);
        text.set_bounds(Rect{100, 50, 60, 30});
        std::string const transform = "0.96592582628900003 0.25881904510300002 -0.25881904510300002 "
                                      "0.96592582628900003 128.505500011 44.394313309";
        text.metadata() = {{"velmor.text", "Placed"}, {"velmor.text.raster_status", "velmor_raster"},
            {"velmor.text.flow", c.flow}, {"velmor.text.box_width", "60"}, {"velmor.text.box_height", "30"},
            {"velmor.text.size", "20"}, {"velmor.text.transform", transform}};
        if (c.warp != nullptr) {
            text.metadata()["velmor.text.warp"] = c.warp;
        }
        document.add_layer(text);

        Bytes const bytes = DocumentIo::write_layered_rgb8(document, {});
        Document const again = DocumentIo::read(bytes, {});
        std::vector<Layer const*> const texts = text_layers(again);
        ASSERT_EQ(texts.size(), 1u);
        auto const& keys = texts[0]->metadata();
        std::vector<double> const back = numbers_of(keys.at("velmor.text.transform"));
        std::vector<double> const placed = numbers_of(transform);
        ASSERT_EQ(back.size(), 6u);
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_NEAR(back[i], placed[i], 1e-9) << i;
        }
        EXPECT_FALSE(keys.contains("velmor.psd.text.transform")) << "the next save writes it anew";
        if (c.warp != nullptr) {
            EXPECT_EQ(keys.at("velmor.text.warp"), c.warp);
        }

        // The block read on its own: version, then six doubles.
        ASSERT_TRUE(type_block(*texts[0]));
        std::vector<std::uint8_t> const& block = type_block(*texts[0])->data;
        ASSERT_GT(block.size(), 50u);
        std::array<double, 6> stored{};
        for (std::size_t i = 0; i < 6; ++i) {
            stored[i] = big_endian_f64(block, 2 + 8 * i);
            EXPECT_NEAR(stored[i], placed[i], i < 4 ? 1e-9 : 40.0) << i;
        }
        // Point text: the origin sits one baseline down the text's own
        // vertical; a box keeps its top-left corner.
        double const down = std::hypot(stored[4] - placed[4], stored[5] - placed[5]);
        double const along = (stored[4] - placed[4]) * placed[2] + (stored[5] - placed[5]) * placed[3];
        if (std::string(c.flow) == "box") {
            EXPECT_NEAR(down, 0.0, 1e-9);
        } else {
            EXPECT_NEAR(along, down, 1e-6) << "straight down the text's vertical";
            if (c.warp != nullptr) {
                EXPECT_NEAR(down, 21.34375, 1e-6) << "the warp's first baseline";
            } else {
                EXPECT_GT(down, 1.0);
            }
        }
    }
}

// Whether this program's own text was laid out the Photoshop way (spaced by
// its leading) or by its fonts comes back from the file as it was.
TEST(TypeLayerDocument, OwnTextKeepsItsLineSpacingModeThroughTheFile)
{
    for (bool const photoshop : {true, false}) {
        SCOPED_TRACE(photoshop ? "spaced by its leading" : "spaced by its fonts");
        Document document(100, 60, PixelFormat::rgb8());
        PixelBuffer ink(40, 30, PixelFormat::rgba8());
        ink.clear(255);
        Layer text(document.allocate_layer_id(), "Lines", ink);
        text.set_bounds(Rect{10, 10, 40, 30});
        text.metadata() = {{"velmor.text", "One\nTwo\nThree"}, {"velmor.text.raster_status", "velmor_raster"},
            {"velmor.text.size", "9"}, {"velmor.text.runs", "v1\n0\t13\t9\t0\t0\t#000000\tArial"}};
        if (photoshop) {
            text.metadata()["velmor.text.layout"] = "photoshop";
            text.metadata()["velmor.text.runs"] = "v3\n0\t13\t9\t0\t0\t#000000\tArial\tauto\t0\t1\t1";
        }
        document.add_layer(text);
        Document const again = DocumentIo::read(DocumentIo::write_layered_rgb8(document, {}), {});
        std::vector<Layer const*> const texts = text_layers(again);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->metadata().contains("velmor.text.layout"), photoshop);
    }
}

// A baseline shift that the whole text shares moves the text: its placement
// takes it, in both the text's and the file's transform, and the unedited
// block is written back as it was.
TEST(TypeLayerDocument, ASharedBaselineShiftMovesTheText)
{
    Document const document = DocumentIo::read_file(fixture("effect-stroke-gradient.psd"), {});
    std::vector<Layer const*> const texts = text_layers(document);
    ASSERT_FALSE(texts.empty());
    // Stored as (1, 0, 0, 1, 2.8933, 3.8963) with every run shifted by -8.
    std::vector<double> const placed = numbers_of(texts[0]->metadata().at("velmor.text.transform"));
    ASSERT_EQ(placed.size(), 6u);
    EXPECT_NEAR(placed[4], 2.8933, 1e-3);
    EXPECT_NEAR(placed[5], 3.8963 + 7.99999, 1e-3);
    EXPECT_EQ(texts[0]->metadata().at("velmor.psd.text.transform"), texts[0]->metadata().at("velmor.text.transform"));
    Document const again = reopened(document);
    ASSERT_TRUE(type_block(*text_layers(again)[0]));
    EXPECT_EQ(type_block(*text_layers(again)[0])->data, type_block(*texts[0])->data);
}
