#include "formats/psd/presets/grd_file.h"

#include "core/palette/palette_lut.h"
#include "tests/formats/psd/support/descriptor_builder.h"
#include "tests/formats/psd/support/fixture_blocks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>

using namespace velmor;
using namespace velmor::psd;
using namespace velmor::psd::test;

namespace {

Bytes grd_file(const std::vector<DescriptorValue>& elements, const Bytes& trailer = {})
{
    BigEndianWriter w;
    write_signature(w, make_key("8BGR"));
    w.write_u16(5);
    w.write_u32(16);
    write_descriptor(w, Obj("null").list("GrdL", elements).object());
    w.write_bytes(trailer);
    return w.bytes();
}

Bytes phry(const std::vector<DescriptorValue>& hierarchy)
{
    BigEndianWriter body;
    body.write_u32(16);
    write_descriptor(body, Obj("null").list("hierarchy", hierarchy).object());
    BigEndianWriter w;
    write_signature(w, make_key("8BIM"));
    write_signature(w, make_key("phry"));
    write_length_prefixed_block(w, body.bytes());
    return w.bytes();
}

DescriptorValue stop(double location, const Obj& color, std::string type = "UsrS")
{
    return Obj("Clrt")
        .set("Clr ", color)
        .set("Type", enum_value("Clry", std::move(type)))
        .set("Lctn", long_value(static_cast<std::int32_t>(location)))
        .set("Mdpn", long_value(50))
        .value();
}

DescriptorValue gradient(std::string name, std::vector<DescriptorValue> stops = {stop(0, rgb(0, 0, 0)), stop(4096, rgb(255, 255, 255))})
{
    Obj inner("Grdn");
    inner.set("Nm  ", text_value(std::move(name))).set("GrdF", enum_value("GrdF", "CstS")).list("Clrs", std::move(stops));
    return Obj("Grdn").set("Grad", inner).value();
}

DescriptorValue marker(std::string class_id, std::string name = {})
{
    Obj object(std::move(class_id));
    if (!name.empty()) {
        object.set("Nm  ", text_value(std::move(name)));
    }
    return object.value();
}

GrdReadResult read_grd_ok(const Bytes& file)
{
    std::string error;
    const auto read = read_grd(file, error);
    EXPECT_TRUE(read) << error;
    EXPECT_EQ(read.has_value(), error.empty());
    return read.value_or(GrdReadResult{});
}

std::string grd_error_of(const Bytes& file)
{
    std::string error;
    EXPECT_FALSE(read_grd(file, error));
    return error;
}

Bytes file_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::filesystem::path preset_fixture(const char* name)
{
    return std::filesystem::path(VELMOR_FIXTURES_DIR) / "presets" / name;
}

} // namespace

TEST(GrdReader, FileFaultsAreRefusedWithTheirSentence)
{
    Bytes version = grd_file({gradient("a")});
    version[5] = 3;
    Bytes descriptor_version = grd_file({gradient("a")});
    descriptor_version[9] = 15;
    Bytes cut = grd_file({gradient("a")});
    cut.resize(cut.size() - 10);
    const struct {
        Bytes file;
        const char* error;
    } cases[] = {
        {Bytes(33554433, 0), "GRD file exceeds the 32 MiB import limit"},
        {Bytes{'8', 'B', 'G', 'X', 0, 5}, "Not a Photoshop GRD file"},
        {version, "Unsupported GRD version 3"},
        {descriptor_version, "Unsupported GRD descriptor version"},
        {grd_file(std::vector<DescriptorValue>(4097, long_value(1))), "GRD gradient list is missing or too large"},
        {grd_file({}), "The file contains no usable gradients"},
        {cut, "GRD file is damaged"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(grd_error_of(c.file), c.error);
    }
    // Exactly 32 MiB is parsed: zero filler after the descriptor is ignored.
    Bytes large = grd_file({gradient("a")});
    large.resize(33554432, 0);
    EXPECT_EQ(read_grd_ok(large).gradients.size(), 1u);
    std::vector<DescriptorValue> many(4096, gradient("g"));
    EXPECT_EQ(read_grd_ok(grd_file(many)).gradients.size(), 4096u);
}

TEST(GrdReader, ADamagedEntryKeepsTheNumbersAndFoldersOfTheOthers)
{
    const Bytes file = grd_file({gradient("First"), long_value(7), gradient(""), gradient("One", {stop(0, rgb(1, 2, 3))})},
                                phry({marker("Grup", "A"), marker("preset"), marker("preset"), marker("groupEnd"),
                                      marker("Grup", "$$$/Groups/B=Bee"), marker("preset"), marker("preset"),
                                      marker("groupEnd")}));
    const GrdReadResult read = read_grd_ok(file);
    ASSERT_EQ(read.gradients.size(), 2u);
    EXPECT_EQ(read.gradients[0].name, "First");
    EXPECT_EQ(read.gradients[0].folder, "A");
    EXPECT_EQ(read.gradients[1].name, "Gradient 3");
    EXPECT_EQ(read.gradients[1].gradient.name, "Gradient 3");
    EXPECT_EQ(read.gradients[1].folder, "Bee");
    EXPECT_EQ(read.warnings, (std::vector<std::string>{"Gradient 2: damaged entry was skipped",
                                                       "One: gradient has fewer than two color stops and was skipped"}));
}

TEST(GrdReader, LocalisedNamesKeepTheTextAfterTheLastEquals)
{
    const struct {
        const char* stored;
        const char* name;
    } cases[] = {
        {"$$$/Gradients/Foo=Violet, Orange", "Violet, Orange"},
        {"$$$/Gradients/Foo=", "$$$/Gradients/Foo="},
        {"$$$/A=B=", "$$$/A=B="},
        {"$$$/Gradients/Foo", "$$$/Gradients/Foo"},
        {"Plain=Text", "Plain=Text"},
    };
    for (const auto& c : cases) {
        const GrdReadResult read = read_grd_ok(grd_file({gradient(c.stored)}));
        ASSERT_EQ(read.gradients.size(), 1u);
        EXPECT_EQ(read.gradients[0].name, c.name);
    }
}

TEST(GrdReader, StopValuesAreConvertedClampedAndDefaulted)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<DescriptorValue> stops = {
        stop(5000, Obj("Grsc").set("Gry ", double_value(50))),
        stop(-3, Obj("Grsc").set("Gry ", double_value(100))),
        stop(0, rgb(255, 0, 0), "BckC"),
        Obj("Clrt").set("Type", enum_value("Clry", "FrgC")).set("Lctn", double_value(nan)).value(),
        stop(0, Obj("HSBC").set("H   ", unit_value("#Ang", 120)).set("Strt", double_value(100)).set("Brgh", double_value(100))),
        stop(0, rgb(300, -5, nan)),
    };
    Obj inner("Grdn");
    inner.set("Nm  ", text_value("Stops"))
        .set("Intr", double_value(nan))
        .list("Clrs", stops)
        .list("Trns", {Obj("TrnS").set("Opct", unit_value("#Prc", 150)).set("Lctn", long_value(2048)).value()});
    const GrdReadResult read = read_grd_ok(grd_file({Obj("Grdn").set("Grad", inner).value()}));
    ASSERT_EQ(read.gradients.size(), 1u);
    const GradientDefinition& g = read.gradients[0].gradient;
    EXPECT_EQ(g.smoothness, 4096);
    ASSERT_EQ(g.color_stops.size(), 6u);
    EXPECT_EQ(g.color_stops[0].location, 1.0f);
    EXPECT_EQ(g.color_stops[0].color, (RgbColor{127, 127, 127}));
    EXPECT_EQ(g.color_stops[1].location, 0.0f);
    EXPECT_EQ(g.color_stops[1].color, (RgbColor{255, 255, 255}));
    EXPECT_EQ(g.color_stops[2].color, (RgbColor{255, 255, 255}));
    EXPECT_EQ(g.color_stops[2].kind, StyleGradientStopKind::background);
    EXPECT_EQ(g.color_stops[3].color, (RgbColor{0, 0, 0}));
    EXPECT_EQ(g.color_stops[3].kind, StyleGradientStopKind::foreground);
    EXPECT_EQ(g.color_stops[3].location, 0.0f);
    EXPECT_EQ(g.color_stops[3].midpoint, 0.5f);
    EXPECT_EQ(g.color_stops[4].color, (RgbColor{0, 255, 0}));
    EXPECT_EQ(g.color_stops[5].color, (RgbColor{255, 0, 0}));
    ASSERT_EQ(g.opacity_stops.size(), 1u);
    EXPECT_EQ(g.opacity_stops[0].opacity, 1.0f);
    EXPECT_EQ(g.opacity_stops[0].location, 0.5f);

    std::vector<DescriptorValue> many;
    for (int i = 0; i < 300; ++i) {
        many.push_back(stop(i, rgb(i % 256, 0, 0)));
    }
    const GrdReadResult capped = read_grd_ok(grd_file({gradient("Many", many)}));
    EXPECT_EQ(capped.gradients[0].gradient.color_stops.size(), 256u);
    EXPECT_EQ(capped.gradients[0].gradient.opacity_stops.size(), 2u); // the opaque defaults
}

TEST(GrdReader, NoiseGradientsReadTheirSettings)
{
    Obj inner("Grdn");
    inner.set("Nm  ", text_value("Noise"))
        .set("GrdF", enum_value("GrdF", "ClNs"))
        .set("ShTr", bool_value(true))
        .set("ClrS", enum_value("ClrS", "LABC"))
        .set("RndS", long_value(-5))
        .set("Smth", double_value(5000))
        .list("Mxm ", {long_value(50), text_value("x"), long_value(150)})
        .list("Mnm ", {long_value(-4)});
    GrdReadResult read = read_grd_ok(grd_file({Obj("Grdn").set("Grad", inner).value()}));
    ASSERT_EQ(read.gradients.size(), 1u);
    const GradientDefinition& g = read.gradients[0].gradient;
    EXPECT_EQ(g.form, LayerStyleGradientForm::noise);
    EXPECT_TRUE(g.noise_add_transparency);
    EXPECT_TRUE(g.noise_restrict_colors);
    EXPECT_EQ(g.noise_color_model, NoiseColorModel::lab);
    EXPECT_EQ(g.noise_seed, -5); // the long's 32 bits
    EXPECT_EQ(g.noise_roughness, 4096);
    EXPECT_EQ(g.noise_maximum, (std::array<std::uint16_t, 4>{50, 100, 100, 100}));
    EXPECT_EQ(g.noise_minimum, (std::array<std::uint16_t, 4>{0, 0, 0, 0}));

    // Double seeds are taken toward zero and saturate; NaN is absent.
    const struct {
        double seed;
        std::uint32_t expected;
    } seeds[] = {{-7.0, 0}, {3.9, 3}, {1e12, 4294967295u}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : seeds) {
        inner.set("RndS", double_value(c.seed));
        read = read_grd_ok(grd_file({Obj("Grdn").set("Grad", inner).value()}));
        EXPECT_EQ(static_cast<std::uint32_t>(read.gradients[0].gradient.noise_seed), c.expected) << c.seed;
    }
}

TEST(GrdReader, TrailingBlocksOtherThanTheHierarchyAreIgnored)
{
    const std::vector<DescriptorValue> list = {gradient("a")};
    EXPECT_TRUE(read_grd_ok(grd_file(list, Bytes(11, 1))).warnings.empty());
    Bytes other = phry({marker("Grup", "A"), marker("preset")});
    other[7] = 'x';
    const GrdReadResult read = read_grd_ok(grd_file(list, other));
    EXPECT_EQ(read.gradients[0].folder, "");
    EXPECT_TRUE(read.warnings.empty());
    Bytes cut = grd_file(list, phry({marker("Grup", "A"), marker("preset")}));
    cut.resize(cut.size() - 6);
    EXPECT_TRUE(read_grd_ok(cut).warnings.empty()); // the length no longer fits: ignored
    Bytes damaged = grd_file(list, phry({marker("Grup", "A"), marker("preset")}));
    damaged[damaged.size() - 20] = 0x7F; // inside the hierarchy descriptor
    const GrdReadResult kept = read_grd_ok(damaged);
    ASSERT_EQ(kept.gradients.size(), 1u);
    EXPECT_EQ(kept.gradients[0].folder, "");
    EXPECT_EQ(kept.warnings, std::vector<std::string>{"The file is damaged past the last decoded gradient"});
}

TEST(GrdReader, PresetFixturesReadWithTheirStops)
{
    const struct {
        const char* file;
        std::size_t gradients;
    } cases[] = {{"grd/30.grd", 10}, {"grd/35.grd", 10}, {"grd/my-custom-gradient-3-rgb.grd", 1}, {"grd/kiwi.grd", 1}};
    for (const auto& c : cases) {
        const GrdReadResult read = read_grd_ok(file_bytes(preset_fixture(c.file)));
        EXPECT_EQ(read.gradients.size(), c.gradients) << c.file;
        for (const GrdGradient& g : read.gradients) {
            EXPECT_GE(g.gradient.color_stops.size(), 2u) << c.file << " " << g.name;
            EXPECT_FALSE(g.name.empty());
        }
    }
    // 30.grd keeps most of its stops in HSB: they must come out in colour,
    // not as the black an unconverted colour object gives.
    std::set<std::uint32_t> colours;
    for (const GrdGradient& g : read_grd_ok(file_bytes(preset_fixture("grd/30.grd"))).gradients) {
        for (const auto& s : g.gradient.color_stops) {
            colours.insert(palette_color_key(s.color));
        }
    }
    EXPECT_GE(colours.size(), 10u);
    const GrdReadResult kiwi = read_grd_ok(file_bytes(preset_fixture("grd/kiwi.grd")));
    ASSERT_EQ(kiwi.gradients.size(), 1u);
    EXPECT_EQ(kiwi.gradients[0].name, "Kiwi");
    EXPECT_EQ(kiwi.gradients[0].gradient.color_stops.size(), 5u);
    EXPECT_EQ(kiwi.gradients[0].gradient.opacity_stops.size(), 2u);
    const GrdReadResult custom = read_grd_ok(file_bytes(preset_fixture("grd/my-custom-gradient-3-rgb.grd")));
    ASSERT_EQ(custom.gradients.size(), 1u);
    EXPECT_EQ(custom.gradients[0].name, "My Custom Gradient 3-RGB");
    std::set<StyleGradientStopKind> kinds;
    for (const auto& s : custom.gradients[0].gradient.color_stops) {
        kinds.insert(s.kind);
        if (s.kind == StyleGradientStopKind::background) {
            EXPECT_EQ(s.color, (RgbColor{255, 255, 255}));
        }
    }
    EXPECT_EQ(kinds.size(), 3u);
}

TEST(GrdReader, GradientFillsOfTheDocumentFixturesRead)
{
    std::set<std::string> files;
    for (const auto& block : fixture_blocks({"GdFl"}, true)) {
        BigEndianReader reader(block.payload);
        if (reader.read_u32() != 16) {
            continue;
        }
        const DescriptorObject fill = read_descriptor(reader);
        const DescriptorObject* grad = descriptor_object(fill, "Grad");
        ASSERT_NE(grad, nullptr) << block.file;
        files.insert(block.file);
        const GrdReadResult read = read_grd_ok(grd_file({Obj("Grdn").set("Grad", [&] {
            DescriptorValue v;
            v.kind = DescriptorValueKind::Object;
            v.object = std::make_shared<DescriptorObject>(*grad);
            return v;
        }()).value()}));
        ASSERT_EQ(read.gradients.size(), 1u) << block.file;
        const DescriptorValue* colors = descriptor_value(*grad, "Clrs");
        if (colors) {
            EXPECT_EQ(read.gradients[0].gradient.color_stops.size(), std::min<std::size_t>(colors->list.size(), 256))
                << block.file;
        }
    }
    EXPECT_GE(files.size(), 21u);
}

TEST(GrdReader, TruncationsAndFlipsNeverCrash)
{
    const Bytes file = grd_file({gradient("a"), gradient("b")}, phry({marker("Grup", "A"), marker("preset"), marker("preset")}));
    std::string error;
    for (std::size_t size = 0; size < file.size(); ++size) {
        const auto read = read_grd(ByteSpan(file).first(size), error);
        EXPECT_EQ(read.has_value(), error.empty());
    }
    for (std::size_t i = 0; i < file.size(); ++i) {
        Bytes flipped = file;
        flipped[i] ^= 0x81;
        const auto read = read_grd(flipped, error);
        EXPECT_EQ(read.has_value(), error.empty());
    }
}
