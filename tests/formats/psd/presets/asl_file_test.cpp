#include "formats/psd/presets/asl_file.h"

#include "formats/psd/layer_styles/layer_style_reader.h"
#include "tests/formats/psd/support/descriptor_builder.h"
#include "tests/formats/psd/support/fixture_blocks.h"
#include "tests/formats/psd/support/style_differences.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

using namespace velmor;
using namespace velmor::psd;
using namespace velmor::psd::test;

namespace {

DescriptorValue reference_to(std::string channel)
{
    DescriptorValue value;
    value.kind = DescriptorValueKind::Reference;
    DescriptorReferenceItem item;
    item.form = "Enmr";
    item.class_id = "Chnl";
    item.key = "Chnl";
    item.enum_value = std::move(channel);
    value.references.push_back(item);
    return value;
}

// One style record built by hand: the information descriptor and the style
// descriptor, each after its version word.
Bytes record(const Obj& information, const Obj& style, std::uint32_t version = 16)
{
    BigEndianWriter w;
    w.write_u32(version);
    write_descriptor(w, information.object());
    w.write_u32(16);
    write_descriptor(w, style.object());
    w.write_zeros((4 - w.size() % 4) % 4);
    return w.bytes();
}

Bytes file_of(const std::vector<Bytes>& records, std::optional<std::uint32_t> count = std::nullopt)
{
    BigEndianWriter w;
    w.write_u16(2);
    write_signature(w, make_key("8BSL"));
    w.write_u16(3);
    w.write_u32(0);
    w.write_u32(count.value_or(static_cast<std::uint32_t>(records.size())));
    for (const Bytes& r : records) {
        write_length_prefixed_block(w, r);
    }
    return w.bytes();
}

Obj named(std::string name)
{
    return std::move(Obj("null").set("Nm  ", text_value(std::move(name))).set("Idnt", text_value("style-id")));
}

Obj with_options(const Obj& options)
{
    return std::move(Obj("Styl").set("blendOptions", options));
}

AslReadResult read_asl_ok(const Bytes& file)
{
    std::string error;
    const auto read = read_asl(file, error, nullptr);
    EXPECT_TRUE(read) << error;
    EXPECT_EQ(read.has_value(), error.empty());
    return read.value_or(AslReadResult{});
}

std::string asl_error_of(const Bytes& file)
{
    std::string error;
    EXPECT_FALSE(read_asl(file, error, nullptr));
    return error;
}

} // namespace

TEST(AslFile, AWrittenStyleStartsWithTheHeaderAndReadsBack)
{
    AslStyle style;
    style.id = "6a0c2d4e-0000-4000-8000-000000000001";
    style.name = "Glow \xC3\xA9";
    style.style.drop_shadows.emplace_back();
    AslBlendSettings blend;
    blend.opacity = 70;
    blend.fill_opacity = 60;
    blend.blend_mode = BlendMode::multiply;
    blend.blend_if.red_source = BlendIfThresholds{10, 20, 200, 250};
    blend.blend_if.gray_underlying = BlendIfThresholds{0, 5, 250, 255};
    style.blend = blend;
    const Bytes file = write_asl(std::vector<AslStyle>{style}, {});
    const Bytes header = {0, 2, '8', 'B', 'S', 'L', 0, 3, 0, 0, 0, 0, 0, 0, 0, 1};
    ASSERT_GE(file.size(), header.size());
    EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin()));

    const AslReadResult read = read_asl_ok(file);
    ASSERT_EQ(read.styles.size(), 1u);
    EXPECT_TRUE(read.warnings.empty());
    EXPECT_EQ(read.styles[0].id, style.id);
    EXPECT_EQ(read.styles[0].name, style.name);
    ASSERT_TRUE(read.styles[0].blend);
    EXPECT_EQ(*read.styles[0].blend, blend);
    EXPECT_EQ(read.styles[0].style.drop_shadows.size(), 1u);
}

TEST(AslFile, WrittenBlendingOptionsHoldOnlyWhatDiffersFromTheDefault)
{
    auto options_of = [](const AslBlendSettings& blend) {
        AslStyle style;
        style.id = "i";
        style.name = "n";
        style.blend = blend;
        const Bytes file = write_asl(std::vector<AslStyle>{style}, {});
        // Past the header, the record length and its first version word.
        BigEndianReader reader(ByteSpan(file).subspan(16 + 4 + 4));
        read_descriptor(reader);
        reader.read_u32();
        const DescriptorObject styl = read_descriptor(reader);
        std::vector<std::string> keys;
        for (const DescriptorKey& key : descriptor_object(styl, "blendOptions")->key_order) {
            keys.push_back(key.key);
        }
        return keys;
    };
    AslBlendSettings blend;
    EXPECT_EQ(options_of(blend), (std::vector<std::string>{"Opct", "Md  "}));
    blend.fill_opacity = 60;
    EXPECT_EQ(options_of(blend), (std::vector<std::string>{"Opct", "Md  ", "fillOpacity"}));
    blend.blend_if.blue_source.black_high = 4;
    EXPECT_EQ(options_of(blend), (std::vector<std::string>{"Opct", "Md  ", "fillOpacity", "Blnd"}));
}

TEST(AslFile, NamesFollowTheLocalisationRuleAndTheRecordLabel)
{
    const struct {
        std::string stored;
        std::string name;
    } cases[] = {
        {"$$$/Presets/Styles/Glow=Soft Glow", "Soft Glow"},
        {"$$$/Presets/Styles/Glow", "Glow"},
        {"$$$/Presets/Styles/Glow=", "Glow="},
        {"Plain=Name", "Plain=Name"},
    };
    for (const auto& c : cases) {
        const AslReadResult read = read_asl_ok(file_of({record(named(c.stored), with_options(Obj("blendOptions").set("Opct", unit_value("#Prc", 50))))}));
        ASSERT_EQ(read.styles.size(), 1u);
        EXPECT_EQ(read.styles[0].name, c.name) << c.stored;
    }
    // No name and no id: the record label names the style and its warnings.
    const Obj anonymous("null");
    const Obj options = Obj("blendOptions").set("Opct", unit_value("#Prc", 50)).set("Knck", bool_value(true)).set("LaID", long_value(3));
    const AslReadResult read = read_asl_ok(file_of({record(anonymous, with_options(options))}));
    ASSERT_EQ(read.styles.size(), 1u);
    EXPECT_EQ(read.styles[0].name, "Style 1");
    EXPECT_EQ(read.styles[0].id.size(), 36u);
    EXPECT_EQ(read.warnings, (std::vector<std::string>{
                                 "Style 1: style has no name",
                                 "Style 1: style id was missing or invalid and has been replaced",
                                 "Style 1: unsupported blending options were ignored (Knck, LaID)",
                             }));
}

TEST(AslFile, BlendingOptionsAreRoundedClampedAndChecked)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Obj inverted_red = Obj("Blnd")
                                 .set("Chnl", reference_to("Rd  "))
                                 .set("SrcB", long_value(200))
                                 .set("Srcl", long_value(100));
    const Obj green = Obj("Blnd").set("Chnl", reference_to("Grn ")).set("DstB", double_value(10.5)).set("Dstl", long_value(20));
    const Obj unknown = Obj("Blnd").set("Chnl", reference_to("Alph"));
    const Obj options = Obj("blendOptions")
                            .set("Opct", unit_value("#Prc", 49.5))
                            .set("fillOpacity", double_value(nan))
                            .list("Blnd", {inverted_red.value(), green.value(), unknown.value()});
    const AslReadResult read = read_asl_ok(file_of({record(named("S"), with_options(options))}));
    ASSERT_EQ(read.styles.size(), 1u);
    ASSERT_TRUE(read.styles[0].blend);
    const AslBlendSettings& blend = *read.styles[0].blend;
    EXPECT_EQ(blend.opacity, 50);
    EXPECT_EQ(blend.fill_opacity, 100);
    EXPECT_EQ(blend.blend_mode, BlendMode::normal);
    EXPECT_EQ(blend.blend_if.red_source, BlendIfThresholds{});
    EXPECT_EQ(blend.blend_if.green_underlying, (BlendIfThresholds{11, 20, 255, 255}));
    EXPECT_EQ(read.warnings, (std::vector<std::string>{"S: invalid Blend If range was ignored",
                                                       "S: Blend If channel is not supported and was ignored"}));
    // A style with nothing this program uses is skipped.
    EXPECT_EQ(asl_error_of(file_of({record(named("Empty"), Obj("Styl"))})), "The file contains no usable styles");
}

TEST(AslFile, FileFaultsAndDamagedRecords)
{
    Bytes wrong = file_of({});
    wrong[5] = 'S';
    wrong[4] = 'P';
    Bytes old = file_of({});
    old[1] = 1;
    Bytes patterns = file_of({});
    patterns[11] = 200;
    const struct {
        Bytes file;
        const char* error;
    } cases[] = {
        {Bytes(33554433, 0), "ASL file exceeds the 32 MiB import limit"},
        {wrong, "Not a Photoshop ASL file"},
        {old, "Unsupported ASL version 1"},
        {patterns, "ASL patterns section is truncated"},
        {file_of({}, 4097), "ASL style count exceeds 4096"},
        {file_of({}), "The file contains no usable styles"},
        {Bytes{0, 2, '8', 'B', 'S', 'L'}, "ASL file is damaged"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(asl_error_of(c.file), c.error);
    }

    const Bytes good = record(named("Good"), with_options(Obj("blendOptions").set("Opct", unit_value("#Prc", 10))));
    Bytes damaged = good;
    damaged.resize(20);
    const AslReadResult read = read_asl_ok(file_of({good, damaged, record(named("V"), Obj("Styl"), 15)}, 5));
    EXPECT_EQ(read.styles.size(), 1u);
    EXPECT_EQ(read.warnings, (std::vector<std::string>{"Style 2: record is damaged and was skipped",
                                                       "Style 3: unsupported descriptor version",
                                                       "Style 4: file ends before the record"}));
    Bytes cut = file_of({good, good});
    cut.resize(cut.size() - 8);
    EXPECT_EQ(read_asl_ok(cut).warnings, std::vector<std::string>{"Style 2: record is truncated"});
}

TEST(AslFile, PatternsTravelWithTheStyles)
{
    PatternResource pattern;
    pattern.id = "pat-1";
    pattern.name = "Dots";
    pattern.pixels = PixelBuffer(2, 1, PixelFormat::rgba8());
    pattern.pixels.clear(180);
    AslStyle style;
    style.id = "s";
    style.name = "With pattern";
    style.style.pattern_overlays.emplace_back();
    style.style.pattern_overlays[0].pattern_id = "pat-1";
    const AslReadResult read = read_asl_ok(write_asl(std::vector<AslStyle>{style}, std::vector<PatternResource>{pattern}));
    ASSERT_EQ(read.patterns.size(), 1u);
    EXPECT_EQ(read.patterns[0].id, "pat-1");
    EXPECT_EQ(read.patterns[0].origin, 1u);
    EXPECT_TRUE(std::ranges::equal(read.patterns[0].pixels.data(), pattern.pixels.data()));
    ASSERT_EQ(read.styles.size(), 1u);
    ASSERT_EQ(read.styles[0].style.pattern_overlays.size(), 1u);
    EXPECT_EQ(read.styles[0].style.pattern_overlays[0].pattern_id, "pat-1");
}

TEST(AslFile, EveryFixtureStyleSurvivesWritingAndReading)
{
    std::set<std::string> files;
    int satin_contour_files = 0;
    for (const auto& block : fixture_blocks({"lfx2"})) {
        const std::optional<LayerStyle> style = read_lfx2_layer_style(block.payload, CmykColorConverter{});
        if (!style) {
            continue;
        }
        files.insert(block.file);
        AslStyle written;
        written.id = "id";
        written.name = block.file;
        written.style = *style;
        const AslReadResult read = read_asl_ok(write_asl(std::vector<AslStyle>{written}, {}));
        ASSERT_EQ(read.styles.size(), 1u) << block.file;
        // The satin's own contour comes back whole; only the note that it is drawn Linear moves to the result.
        LayerStyle expected = *style;
        bool custom_satin_contour = false;
        for (SatinEffect& satin : expected.satins) {
            custom_satin_contour = custom_satin_contour || satin.custom_contour_preserved;
            satin.custom_contour_preserved = false;
        }
        EXPECT_EQ(style_differences(read.styles[0].style, expected), "") << block.file;
        EXPECT_EQ(read.styles_with_custom_satin_contours,
                  custom_satin_contour ? std::vector<std::string>{block.file} : std::vector<std::string>{})
            << block.file;
        satin_contour_files += custom_satin_contour ? 1 : 0;
    }
    EXPECT_GE(files.size(), 21u);
    EXPECT_GE(satin_contour_files, 1);
}

TEST(AslFile, TruncationsAndFlipsNeverCrash)
{
    AslStyle style;
    style.id = "s";
    style.name = "n";
    style.style.drop_shadows.emplace_back();
    style.blend = AslBlendSettings{};
    style.blend->blend_if.red_source.black_high = 3;
    PatternResource pattern;
    pattern.id = "p";
    pattern.pixels = PixelBuffer(1, 1, PixelFormat::rgba8());
    const Bytes file = write_asl(std::vector<AslStyle>{style, style}, std::vector<PatternResource>{pattern});
    std::string error;
    for (std::size_t size = 0; size < file.size(); size += 3) {
        const auto read = read_asl(ByteSpan(file).first(size), error, nullptr);
        EXPECT_EQ(read.has_value(), error.empty());
    }
    for (std::size_t i = 0; i < file.size(); i += 2) {
        Bytes flipped = file;
        flipped[i] ^= 0x5A;
        const auto read = read_asl(flipped, error, nullptr);
        EXPECT_EQ(read.has_value(), error.empty());
    }
}
