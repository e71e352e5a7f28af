/*
 * Feeds hand-built brush files to the ABR reader and checks the tips, settings, warnings and
 * errors that come out. Builders assemble either the legacy layout or the sectioned one, sometimes
 * with a settings descriptor, and single bytes are then patched or cut off. The tests separate
 * faults that reject the whole file from faults that cost one brush or its settings and leave a
 * warning. Warning texts, their order and their one-based brush numbers are compared exactly. The
 * last test compares cropped tips with those from the ag-psd package, if it is installed.
 */
#include "formats/psd/presets/abr_file.h"

#include "tests/formats/psd/support/abr_builder.h"
#include "tests/formats/psd/support/descriptor_builder.h"
#include "tests/formats/format_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace velmor;
using namespace velmor::psd;
using namespace velmor::psd::test;

namespace {

// Three columns by two rows. The zero in the corner survives cropping because its row and its
// column both hold other nonzero values, so the tip stays 3 x 2.
const Bytes tip_pixels = {0, 10, 20, 30, 40, 50};

// Also checks the contract that a result exists exactly when the error text is empty. On failure
// it returns an empty result instead of touching the missing value, so callers assert the brush
// count before indexing.
AbrReadResult read_abr_ok(const Bytes& file)
{
    std::string error;
    const auto read = read_abr(file, error);
    EXPECT_TRUE(read) << error;
    EXPECT_EQ(read.has_value(), error.empty());
    return read.value_or(AbrReadResult{});
}

std::string abr_error_of(const Bytes& file)
{
    std::string error;
    EXPECT_FALSE(read_abr(file, error));
    return error;
}

// An empty name leaves the name key out altogether instead of storing an empty text. The percent
// value 50 reads back as a spacing of 0.5, which differs from the 0.25 used without settings.
Obj sampled_preset(std::string name)
{
    Obj preset("null");
    if (!name.empty()) {
        preset.set("Nm  ", text_value(std::move(name)));
    }
    preset.set("Brsh", Obj("sampledBrush").set("Spcn", unit_value("#Prc", 50)).set("Angl", unit_value("#Ang", 30)));
    return preset;
}

// The default descriptor version is one the reader accepts; the argument lets a test ask for one
// it refuses.
Bytes settings(const std::vector<Obj>& presets, std::uint32_t version = 16)
{
    std::vector<DescriptorValue> list;
    for (const Obj& preset : presets) {
        list.push_back(preset.value());
    }
    return descriptor_section(Obj("null").list("Brsh", list).object(), version);
}

} // namespace

TEST(AbrFile, EveryLayoutReadsItsTip)
{
    const AbrSample sample = raw_sample(3, 2, tip_pixels);
    const struct {
        Bytes file;
        const char* name;
    } cases[] = {
        {legacy_abr(1, {LegacyEntry{2, 25, "", sample}}), ""},
        {legacy_abr(2, {LegacyEntry{2, 25, "Chalk", sample}}), "Chalk"},
        {sectioned_abr(6, 1, {sample}), ""},
        {sectioned_abr(7, 2, {sample}), ""},
        {sectioned_abr(10, 1, {sample}), ""},
        {sectioned_abr(10, 2, {sample}), ""},
    };
    // One set of expected values fits every layout: the legacy entries store a spacing of 25, read
    // as 0.25, and the sectioned files have no settings and fall back to the same number.
    for (const auto& c : cases) {
        const AbrReadResult read = read_abr_ok(c.file);
        ASSERT_EQ(read.brushes.size(), 1u);
        const AbrBrush& brush = read.brushes[0];
        EXPECT_EQ(brush.name, c.name);
        EXPECT_EQ(brush.width, 3);
        EXPECT_EQ(brush.height, 2);
        EXPECT_EQ(brush.pixels, tip_pixels);
        EXPECT_EQ(brush.spacing, 0.25);
        EXPECT_EQ(brush.roundness, 100.0);
        EXPECT_TRUE(read.warnings.empty());
    }
}

TEST(AbrFile, TipsAreCroppedNarrowedAndBounded)
{
    Bytes lone(100, 0);
    // Row 5, column 3 of a 10 x 10 tip. Cropping to the nonzero pixels leaves a 1 x 1 brush.
    lone[5 * 10 + 3] = 99;
    AbrReadResult read = read_abr_ok(sectioned_abr(6, 1, {raw_sample(10, 10, lone)}));
    ASSERT_EQ(read.brushes.size(), 1u);
    EXPECT_EQ(read.brushes[0].width, 1);
    EXPECT_EQ(read.brushes[0].height, 1);
    EXPECT_EQ(read.brushes[0].pixels, Bytes{99});

    AbrSample wide = raw_sample(2, 1, {0x01, 0xFF, 0x00, 0xFF});
    // Two bytes per pixel, of which the high one is kept: 0x01FF becomes 1.
    wide.depth = 16;
    read = read_abr_ok(legacy_abr(1, {LegacyEntry{2, 0, "", wide}}));
    ASSERT_EQ(read.brushes.size(), 1u);
    EXPECT_EQ(read.brushes[0].pixels, Bytes{0x01}); // 0x00FF keeps 0 and is cropped away
    // The stored spacing of 0 is raised to the lower limit.
    EXPECT_EQ(read.brushes[0].spacing, 0.01);

    AbrSample empty = raw_sample(1, 1, {0});
    AbrSample flat = raw_sample(1, 1, {1});
    flat.bottom = 0;
    AbrSample deep = raw_sample(1, 1, {1});
    deep.depth = 12;
    AbrSample packed = raw_sample(1, 1, {1});
    packed.compression = 2;
    // The first tip has exactly the largest allowed size, with its lit pixel in the far corner, so
    // it must be decoded to the very end to be found. The second is one pixel too wide.
    read = read_abr_ok(sectioned_abr(6, 2, {packbits_sample(4096, 4096, 4095, 4095), packbits_sample(4097, 1, 0, 0),
                                        empty, flat, deep, packed}));
    ASSERT_EQ(read.brushes.size(), 1u);
    EXPECT_EQ(read.brushes[0].pixels, Bytes{255});
    // Numbers count samples in the file, starting at one and including the accepted first tip. An
    // all-zero tip and a tip with no area are reported differently.
    EXPECT_EQ(read.warnings, (std::vector<std::string>{
                                 "Skipped unreadable brush 2: brush is larger than 4096px",
                                 "Skipped empty brush 3",
                                 "Skipped unreadable brush 4: brush has empty bounds",
                                 "Skipped unreadable brush 5: brush depth is not 8 or 16 bit",
                                 "Skipped unreadable brush 6: Unknown ABR brush compression mode",
                             }));
}

TEST(AbrFile, DecodedPixelsArePerFileBounded)
{
    // Seventeen 4096 x 4096 tips of a few hundred kilobytes each would
    // decode to 272 Mi pixels; the sixteenth reaches the 256 Mi cap.
    std::vector<AbrSample> samples(17, packbits_sample(4096, 4096, 7, 7));
    const AbrReadResult read = read_abr_ok(sectioned_abr(10, 1, samples));
    // Each tip crops to a single pixel, yet the limit is still reached, so it is the decoded area
    // that counts: 16 x 16 Mi is exactly 256 Mi and is allowed, and the seventeenth tip would
    // exceed it.
    EXPECT_EQ(read.brushes.size(), 16u);
    EXPECT_EQ(read.warnings, std::vector<std::string>{"Skipped brush 17: the file exceeds the total brush pixel limit"});
}

TEST(AbrFile, SettingsPairWithAcceptedSamplesByPosition)
{
    const AbrSample painted = raw_sample(3, 2, tip_pixels);
    const AbrSample empty = raw_sample(1, 1, {0});
    const AbrReadResult read = read_abr_ok(
        sectioned_abr(6, 2, {painted, empty, painted}, settings({sampled_preset("One"), sampled_preset("Two"), sampled_preset("Three")})));
    ASSERT_EQ(read.brushes.size(), 2u);
    EXPECT_EQ(read.brushes[0].name, "One");
    // The empty second sample does not use up a preset, so the third sample takes "Two". Pairing
    // by file position would give it "Three", which here stays unused without a warning.
    EXPECT_EQ(read.brushes[1].name, "Two");
    EXPECT_EQ(read.brushes[1].spacing, 0.5);
    EXPECT_EQ(read.brushes[1].angle, 30.0);
    EXPECT_EQ(read.warnings, std::vector<std::string>{"Skipped empty brush 2"});

    // An unreadable settings section costs the settings, not the brush.
    const AbrReadResult unnamed = read_abr_ok(sectioned_abr(6, 1, {painted}, settings({sampled_preset("")}, 15)));
    ASSERT_EQ(unnamed.brushes.size(), 1u);
    EXPECT_EQ(unnamed.brushes[0].name, "");
    EXPECT_EQ(unnamed.warnings, std::vector<std::string>{"Brush names unavailable: Unsupported ABR descriptor version"});
}

TEST(AbrFile, DynamicsComeFromThePresetDescriptor)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Obj preset;
        std::function<void(const AbrBrush&)> check;
    };
    // Each case starts from its own fresh preset, so edits cannot leak between cases.
    auto with = [](std::function<void(Obj&)> edit) {
        Obj preset = sampled_preset("B");
        edit(preset);
        return preset;
    };
    std::vector<Case> cases;
    // The count is rounded and then held to 1 through 16: 2.5 gives 3, 40 gives 16 and 0 gives 1.
    // NaN needs its own handling because converting it to an integer is undefined in C++; it must
    // give 1.
    for (const auto& [count, expected] : std::vector<std::pair<double, int>>{{2.5, 3}, {40, 16}, {0, 1}, {nan, 1}}) {
        cases.push_back({with([count](Obj& p) { p.set("useScatter", bool_value(true)).set("Cnt ", double_value(count)); }),
                         [expected](const AbrBrush& b) { EXPECT_EQ(b.dynamics.count, expected); }});
    }
    // Covers limits and defaults together: a jitter of 250 percent stops at 1.0 and zero fade
    // steps become 1. The preset has no roundness entry, so the roundness values checked here are
    // the reader's defaults.
    cases.push_back({with([](Obj& p) {
                         p.set("useTipDynamics", bool_value(true))
                             .set("szVr", Obj("brVr").set("bVTy", long_value(4)).set("jitter", unit_value("#Prc", 250)))
                             .set("angleDynamics", Obj("brVr").set("bVTy", long_value(6)).set("fStp", long_value(0)));
                     }),
                     [](const AbrBrush& b) {
                         EXPECT_EQ(b.dynamics.size_control, BrushDynamicsControl::stylus_wheel);
                         EXPECT_EQ(b.dynamics.size_jitter, 1.0);
                         EXPECT_EQ(b.dynamics.angle_control, BrushDynamicsControl::initial_direction);
                         EXPECT_EQ(b.dynamics.angle_fade_steps, 1);
                         EXPECT_EQ(b.dynamics.roundness_control, BrushDynamicsControl::global);
                         EXPECT_EQ(b.dynamics.minimum_roundness, 0.25);
                     }});
    // Control value 6 selects the initial direction for the angle in the case above, but for the
    // count it must turn the control off. Scatter is not held to 1.0 as the size jitter is: 300
    // gives 3.0.
    cases.push_back({with([](Obj& p) {
                         p.set("useScatter", bool_value(true))
                             .set("countDynamics", Obj("brVr").set("bVTy", long_value(6)))
                             .set("scatterDynamics", Obj("brVr").set("bVTy", long_value(2)).set("jitter", double_value(300)));
                     }),
                     [](const AbrBrush& b) {
                         EXPECT_EQ(b.dynamics.count_control, BrushDynamicsControl::off);
                         EXPECT_EQ(b.dynamics.scatter_control, BrushDynamicsControl::pen_pressure);
                         EXPECT_EQ(b.dynamics.scatter, 3.0);
                     }});
    // Control value 9 falls back to the global setting. The minimum is given as a plain number and
    // is still read as a percentage, so 40 gives 0.4.
    cases.push_back({with([](Obj& p) {
                         p.set("usePaintDynamics", bool_value(true))
                             .set("opVr", Obj("brVr").set("bVTy", long_value(9)).set("Mnm ", double_value(40)));
                     }),
                     [](const AbrBrush& b) {
                         EXPECT_EQ(b.dynamics.opacity_control, BrushDynamicsControl::global);
                         EXPECT_EQ(b.dynamics.minimum_opacity, 0.4);
                     }});
    // This tip object must win over the one from sampled_preset. A spacing of 2500 percent would
    // be 25 and is cut to 10, and a roundness of 0 is raised to 1. With no dynamics switched on,
    // the dynamics must equal a default-constructed value.
    cases.push_back({with([](Obj& p) {
                         p.set("Brsh", Obj("sampledBrush").set("Spcn", double_value(2500)).set("Rndn", double_value(0)));
                     }),
                     [](const AbrBrush& b) {
                         EXPECT_EQ(b.spacing, 10.0);
                         EXPECT_EQ(b.roundness, 1.0);
                         EXPECT_EQ(b.dynamics, BrushDynamics{});
                     }});
    for (const Case& c : cases) {
        const AbrReadResult read = read_abr_ok(sectioned_abr(6, 1, {raw_sample(3, 2, tip_pixels)}, settings({c.preset})));
        ASSERT_EQ(read.brushes.size(), 1u);
        c.check(read.brushes[0]);
    }
}

TEST(AbrFile, UnsupportedFeaturesAreNamedBeforeSampleWarnings)
{
    Obj preset = sampled_preset("");
    // The dual brush object is present but switched off, so the warning must not list it. A brush
    // without a name is reported as "(unnamed)".
    preset.set("useTexture", bool_value(true)).set("useColorDynamics", bool_value(true)).set("dualBrush", Obj("dualBrush").set("useDualBrush", bool_value(false)));
    const AbrReadResult read =
        read_abr_ok(sectioned_abr(6, 1, {raw_sample(1, 1, {0}), raw_sample(3, 2, tip_pixels)}, settings({preset})));
    EXPECT_EQ(read.warnings, (std::vector<std::string>{"Brush \"(unnamed)\": unsupported dynamics ignored (texture, color dynamics)",
                                                       "Skipped empty brush 1"}));
}

TEST(AbrFile, FileFaultsAreFatal)
{
    const AbrSample sample = raw_sample(3, 2, tip_pixels);
    Bytes signature = sectioned_abr(6, 1, {sample});
    // The version and subversion take two bytes each, so offset 4 is the first byte of the
    // section's signature.
    signature[4] = 'X';
    Bytes block = sectioned_abr(6, 1, {sample});
    // The section's stored length now reaches past the end of the file.
    block.resize(block.size() - 8);
    Bytes entry = legacy_abr(1, {LegacyEntry{2, 25, "", sample}, LegacyEntry{2, 25, "", sample}});
    // One byte is missing from the second entry. The first is complete, but in the legacy layout
    // the whole file is still refused.
    entry.resize(entry.size() - 1);
    const struct {
        Bytes file;
        const char* error;
    } cases[] = {
        {Bytes{0}, "Unexpected end of PSD data"},
        {Bytes{0, 3}, "Unsupported ABR version 3"},
        {Bytes{0, 6, 0, 3}, "Unsupported ABR subversion 3"},
        {signature, "ABR tagged block has a corrupt signature"},
        {block, "ABR tagged block is truncated"},
        {entry, "ABR brush entry is truncated"},
        {legacy_abr(1, {}), "The file contains no sampled (bitmap) brushes"},
        {sectioned_abr(6, 2, {}, settings({sampled_preset("x")})), "The file contains no sampled (bitmap) brushes"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(abr_error_of(c.file), c.error);
    }
    // A computed brush is skipped with a warning as long as another entry supplies a bitmap.
    const AbrReadResult computed = read_abr_ok(legacy_abr(1, {LegacyEntry{1, 25, "", sample}, LegacyEntry{2, 25, "", sample}}));
    EXPECT_EQ(computed.warnings, std::vector<std::string>{"Skipped computed (non-bitmap) brush 1"});

    // The same cut inside a samples section only ends the samples.
    BigEndianWriter w;
    w.write_u16(6);
    w.write_u16(1);
    Bytes samples = samples_section(1, {sample, sample});
    // Cutting before the section is written keeps its stored length correct, so the damage lies in
    // the last sample and not in the framing. The first sample is kept.
    samples.resize(samples.size() - 4);
    write_section(w, "samp", samples);
    const AbrReadResult cut = read_abr_ok(w.bytes());
    EXPECT_EQ(cut.brushes.size(), 1u);
    EXPECT_EQ(cut.warnings, std::vector<std::string>{"Ignored a truncated trailing brush entry"});
}

TEST(AbrFile, TruncationsAndFlipsNeverCrash)
{
    Obj preset = sampled_preset("P");
    preset.set("useTipDynamics", bool_value(true)).set("szVr", Obj("brVr").set("bVTy", long_value(2)));
    const std::vector<Bytes> files = {
        sectioned_abr(6, 2, {raw_sample(3, 2, tip_pixels), packbits_sample(5, 4, 2, 2)}, settings({preset})),
        legacy_abr(2, {LegacyEntry{2, 25, "N", packbits_sample(4, 3, 1, 1)}}),
    };
    // Shared by the calls below on purpose: after a failed read, a successful one must clear the
    // old text, or the equality check fails.
    std::string error;
    for (const Bytes& file : files) {
        for (std::size_t size = 0; size < file.size(); ++size) {
            const auto read = read_abr(ByteSpan(file).first(size), error);
            EXPECT_EQ(read.has_value(), error.empty());
        }
        for (std::size_t i = 0; i < file.size(); ++i) {
            Bytes flipped = file;
            // Inverts the two highest and two lowest bits, so length and count fields turn very
            // large as well as slightly wrong. The result may be a success or an error; what
            // matters is that the two outputs agree.
            flipped[i] ^= 0xC3;
            const auto read = read_abr(flipped, error);
            EXPECT_EQ(read.has_value(), error.empty());
        }
    }
}

TEST(AbrFile, AgPsdReadsTheSameTipsFromTheHandBuiltFiles)
{
    if (!velmor::test::npm_package_available("ag-psd")) {
        GTEST_SKIP() << "node with ag-psd is not installed (scripts/install-npm-peers.sh)";
    }
    // ag-psd reads the sectioned layout only and keeps the uncropped
    // samples; the comparison crops them as this reader does.
    Bytes lone(100, 0);
    lone[5 * 10 + 3] = 99;
    // The second sample is 0x8000 here, so both pixels survive the crop and the expected text is
    // "2x1:1,128".
    AbrSample wide = raw_sample(2, 1, {0x01, 0xFF, 0x80, 0x00});
    wide.depth = 16;
    const std::vector<Bytes> files = {
        sectioned_abr(6, 1, {raw_sample(3, 2, tip_pixels), raw_sample(10, 10, lone)}),
        sectioned_abr(10, 2, {packbits_sample(9, 7, 4, 2), wide}),
    };
    velmor::test::ScratchDir scratch;
    // Arguments two to four are the module directory, the input file and the output file. Each tip
    // is printed as width, "x", height, ":" and its pixels, with ";" between tips; the first file
    // gives "3x2:0,10,20,30,40,50;1x1:99". A tip without a nonzero pixel would print negative
    // sizes, so the files contain none.
    const std::string script =
        "const {readAbr}=require(process.argv[2]+'/ag-psd/dist/abr');const fs=require('fs');"
        "const abr=readAbr(fs.readFileSync(process.argv[3]));"
        "const out=abr.samples.map(s=>{const w=s.bounds.w,h=s.bounds.h;let x0=w,y0=h,x1=-1,y1=-1;"
        "for(let y=0;y<h;y++)for(let x=0;x<w;x++)if(s.alpha[y*w+x]){x0=Math.min(x0,x);x1=Math.max(x1,x);"
        "y0=Math.min(y0,y);y1=Math.max(y1,y);}const px=[];for(let y=y0;y<=y1;y++)for(let x=x0;x<=x1;x++)"
        "px.push(s.alpha[y*w+x]);return (x1-x0+1)+'x'+(y1-y0+1)+':'+px.join(',');});"
        "fs.writeFileSync(process.argv[4],out.join(';'));";
    velmor::test::write_bytes(scratch.path("dump.js"), {script.begin(), script.end()});
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name = "brushes" + std::to_string(i) + ".abr";
        velmor::test::write_bytes(scratch.path(name), {files[i].begin(), files[i].end()});
        // The output path is the same for each file, so a failed run must stop the test here;
        // otherwise the text left by the previous file would be compared.
        ASSERT_TRUE(velmor::test::run_quietly("node " + velmor::test::quoted(scratch.path("dump.js")) + " " +
                                              velmor::test::quoted(velmor::test::npm_modules_dir()) + " " +
                                              velmor::test::quoted(scratch.path(name)) + " " +
                                              velmor::test::quoted(scratch.path("out.txt"))));
        const auto out = velmor::test::read_bytes(scratch.path("out.txt"));
        std::string ours;
        // Builds the same text from this reader's brushes, which are already cropped. Separators
        // must match the script's exactly, because the comparison is on whole strings.
        for (const AbrBrush& brush : read_abr_ok(files[i]).brushes) {
            ours += (ours.empty() ? "" : ";") + std::to_string(brush.width) + "x" + std::to_string(brush.height) + ":";
            for (std::size_t p = 0; p < brush.pixels.size(); ++p) {
                ours += (p ? "," : "") + std::to_string(brush.pixels[p]);
            }
        }
        EXPECT_EQ(std::string(out.begin(), out.end()), ours) << name;
    }
}
