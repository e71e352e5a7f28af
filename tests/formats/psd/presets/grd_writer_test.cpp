/*
 * Checks the gradient writer in two ways: by inspecting the bytes and descriptors that write_grd
 * emits, and by passing that output back through read_grd. Tests build records with custom, change
 * the fields under test and write them. parse splits the result into the root descriptor, which
 * holds the gradients, and the hierarchy descriptor, which holds the folder structure;
 * inner_gradient and hierarchy_of each pick what a test needs from one of those halves. The tests
 * share no state.
 */
#include "formats/psd/presets/grd_file.h"

#include "formats/psd/descriptors/descriptor_io.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace velmor;
using namespace velmor::psd;

namespace {

// Builds a two-stop gradient; an empty folder puts it at the top level. Its midpoints and
// opacities, such as 0.25, are exact both as floats and as whole percentages, so they survive a
// write and read unchanged, which the equality checks on the stops rely on.
GrdGradient custom(std::string name, std::string folder = {})
{
    GrdGradient record;
    record.name = std::move(name);
    record.folder = std::move(folder);
    record.gradient.color_stops = {StyleGradientColorStop{0.0f, RgbColor{10, 20, 30}, 0.5f, StyleGradientStopKind::user_color},
                                   StyleGradientColorStop{1.0f, RgbColor{200, 100, 0}, 0.25f, StyleGradientStopKind::user_color}};
    record.gradient.opacity_stops = {GradientAlphaStop{0.0f, 1.0f, 0.5f}, GradientAlphaStop{1.0f, 0.25f, 0.5f}};
    return record;
}

// The descriptor after the 10-byte header, and the hierarchy after the
// block framing.
struct Parsed {
    DescriptorObject root;
    DescriptorObject hierarchy;
};

// Reads strictly in file order, since the hierarchy block can only be found by reading the first
// descriptor to its end. The checks are EXPECT because a fatal gtest assertion cannot be used in a
// function that returns a value, so parsing goes on after a mismatch.
Parsed parse(const Bytes& file)
{
    BigEndianReader reader(file);
    reader.skip(10);
    Parsed parsed;
    parsed.root = read_descriptor(reader);
    EXPECT_EQ(key_string(read_signature(reader)), "8BIM");
    EXPECT_EQ(key_string(read_signature(reader)), "phry");
    const std::uint32_t length = reader.read_u32();
    // The length excludes its own four bytes, and the block is the last thing in the file, so it
    // must equal what remains.
    EXPECT_EQ(length, reader.remaining());
    // The same value 16 that ends the file header stands before this descriptor and has to be
    // consumed first.
    EXPECT_EQ(reader.read_u32(), 16u);
    parsed.hierarchy = read_descriptor(reader);
    EXPECT_EQ(reader.remaining(), 0u);
    return parsed;
}

// Flattens the written hierarchy into one string per entry: the class id, then the name if the
// entry has one. A folder start gives "Grup A"; presets and group ends carry no name.
std::vector<std::string> hierarchy_of(const std::vector<GrdGradient>& records)
{
    std::vector<std::string> entries;
    const Parsed parsed = parse(write_grd(records));
    for (const DescriptorValue& entry : descriptor_value(parsed.hierarchy, "hierarchy")->list) {
        std::string text = entry.object->class_id;
        if (const DescriptorValue* name = descriptor_value(*entry.object, "Nm  ")) {
            text += " " + name->text;
        }
        entries.push_back(text);
    }
    return entries;
}

// Follows entry i of the gradient list to its nested Grad object. The returned reference points
// into parsed, so the caller must keep that object alive. at() throws if the list is too short.
const DescriptorObject& inner_gradient(const Parsed& parsed, std::size_t i)
{
    return *descriptor_object(*descriptor_value(parsed.root, "GrdL")->list.at(i).object, "Grad");
}

} // namespace

TEST(GrdWriter, HeaderAndHierarchyBlockHaveTheirExactBytes)
{
    const Bytes file = write_grd(std::vector<GrdGradient>{custom("One")});
    // The expected prefix stops after the item count of the inner gradient, 5 for this solid one.
    // Four-character keys are written as a zero length and then the characters. Names carry a
    // count of UTF-16 units that includes the closing zero, so "Gradient" has the count 9.
    const Bytes start = {
        0x38, 0x42, 0x47, 0x52, 0x00, 0x05, 0x00, 0x00, 0x00, 0x10,             // header
        0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 'n', 'u', 'l', 'l', // root
        0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 'G', 'r', 'd', 'L', 'V', 'l', 'L', 's',
        0x00, 0x00, 0x00, 0x01, 'O', 'b', 'j', 'c', 0x00, 0x00, 0x00, 0x09,
        0x00, 'G', 0x00, 'r', 0x00, 'a', 0x00, 'd', 0x00, 'i', 0x00, 'e', 0x00, 'n', 0x00, 't', 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 'G', 'r', 'd', 'n', 0x00, 0x00, 0x00, 0x01,
        0x00, 0x00, 0x00, 0x00, 'G', 'r', 'a', 'd', 'O', 'b', 'j', 'c',
        0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 'G', 'r', 'd', 'n',
        0x00, 0x00, 0x00, 0x05,
    };
    // Must be fatal: std::equal would read past the end of a file shorter than the prefix.
    ASSERT_GT(file.size(), start.size());
    EXPECT_TRUE(std::equal(start.begin(), start.end(), file.begin()));

    BigEndianWriter block;
    for (const char* four : {"8BIM", "phry"}) {
        block.write_bytes(ByteSpan(reinterpret_cast<const unsigned char*>(four), 4));
    }
    // The length 0x43 is 67: 4 bytes for the value 16, 18 for the root's name, class and item
    // count, 21 for the list's key, type and size, and 24 for the single preset entry.
    const Bytes tail = {
        0x00, 0x00, 0x00, 0x43, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 'n', 'u', 'l', 'l', 0x00, 0x00, 0x00, 0x01,
        0x00, 0x00, 0x00, 0x09, 'h', 'i', 'e', 'r', 'a', 'r', 'c', 'h', 'y', 'V', 'l', 'L', 's',
        0x00, 0x00, 0x00, 0x01, 'O', 'b', 'j', 'c', 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x06, 'p', 'r', 'e', 's', 'e', 't', 0x00, 0x00, 0x00, 0x00,
    };
    block.write_bytes(tail);
    ASSERT_GT(file.size(), block.size());
    EXPECT_TRUE(std::equal(block.bytes().begin(), block.bytes().end(), file.end() - static_cast<std::ptrdiff_t>(block.size())));
}

TEST(GrdWriter, FoldersBecomeGroupsAroundThePresets)
{
    // Going from A to A/B opens only B, since A is still open; going on to the top level closes
    // both, hence two groupEnd entries in a row. A folder still open after the last record is
    // closed too.
    EXPECT_EQ(hierarchy_of({custom("1", "A"), custom("2", "A/B"), custom("3"), custom("4", "C")}),
              (std::vector<std::string>{"Grup A", "preset", "Grup B", "preset", "groupEnd", "groupEnd", "preset",
                                        "Grup C", "preset", "groupEnd"}));
    // Record order wins over grouping: a folder that is left and entered again is written as two
    // groups of the same name.
    EXPECT_EQ(hierarchy_of({custom("1", "A"), custom("2"), custom("3", "A")}),
              (std::vector<std::string>{"Grup A", "preset", "groupEnd", "preset", "Grup A", "preset", "groupEnd"}));
    // Empty path segments are dropped, so a//b/ opens just a and b.
    EXPECT_EQ(hierarchy_of({custom("1", "a//b/")}), (std::vector<std::string>{"Grup a", "Grup b", "preset", "groupEnd", "groupEnd"}));

    const std::vector<GrdGradient> records = {custom("1", "A"), custom("2", "A/B"), custom("3"), custom("4", "C")};
    std::string error;
    const auto read = read_grd(write_grd(records), error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->gradients.size(), 4u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(read->gradients[i].folder, records[i].folder);
    }
}

TEST(GrdWriter, StopValuesAreScaledAndClamped)
{
    GrdGradient record = custom("S");
    // Locations are scaled by 4096 and midpoints by 100, then rounded and clamped: 0.3 gives
    // 1228.8 and so 1229, 1.5 is held at 4096 and -0.2 at 0. The stops are not sorted by location.
    record.gradient.color_stops = {
        StyleGradientColorStop{0.3f, RgbColor{1, 2, 3}, 0.5f, StyleGradientStopKind::user_color},
        StyleGradientColorStop{1.5f, RgbColor{9, 9, 9}, 2.0f, StyleGradientStopKind::foreground},
        StyleGradientColorStop{-0.2f, RgbColor{9, 9, 9}, -1.0f, StyleGradientStopKind::background},
    };
    record.gradient.opacity_stops = {GradientAlphaStop{0.0f, 0.3f, 0.5f}, GradientAlphaStop{1.0f, 0.25f, 0.5f}};
    const Parsed parsed = parse(write_grd(std::vector<GrdGradient>{record}));
    const DescriptorObject& grad = inner_gradient(parsed, 0);
    const auto& colors = descriptor_value(grad, "Clrs")->list;
    const int expected[][2] = {{1229, 50}, {4096, 100}, {0, 0}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(descriptor_value(*colors[i].object, "Lctn")->long_value, expected[i][0]) << i;
        EXPECT_EQ(descriptor_value(*colors[i].object, "Mdpn")->long_value, expected[i][1]) << i;
        // Only the user colour carries a Clr entry. Foreground and background stops lose their 9,
        // 9, 9 and read back as black and white.
        EXPECT_EQ(descriptor_value(*colors[i].object, "Clr ") != nullptr, i == 0) << i;
    }
    const auto& alphas = descriptor_value(grad, "Trns")->list;
    // Opacity is stored as a double without rounding: 0.3f lies slightly above 0.3, and the excess
    // shows once it is multiplied by 100.
    EXPECT_EQ(descriptor_value(*alphas[0].object, "Opct")->double_value, 30.000001192092896);
    EXPECT_EQ(descriptor_value(*alphas[1].object, "Opct")->double_value, 25.0);

    std::string error;
    const auto read = read_grd(write_grd(std::vector<GrdGradient>{record}), error);
    ASSERT_TRUE(read) << error;
    const auto& stops = read->gradients[0].gradient.color_stops;
    EXPECT_EQ(stops[1].color, (RgbColor{0, 0, 0}));
    EXPECT_EQ(stops[2].color, (RgbColor{255, 255, 255}));
    // The reader returns the stored step, about 0.30005, and not the original 0.3f.
    EXPECT_EQ(stops[0].location, 1229.0f / 4096.0f);
}

TEST(GrdWriter, NoiseGradientsWriteOnlyTheirSettingsAndKeepLargeSeeds)
{
    GrdGradient record = custom("Noise");
    record.gradient.form = LayerStyleGradientForm::noise;
    record.gradient.smoothness = 100;
    record.gradient.noise_seed = static_cast<std::int32_t>(0x80000001u);
    record.gradient.noise_color_model = NoiseColorModel::hsb;
    // The first minimum is limited to 100 but not compared with its maximum of 90, so the pair
    // stays in that order.
    record.gradient.noise_minimum = {150, 1, 2, 3};
    record.gradient.noise_maximum = {90, 91, 92, 93};
    record.gradient.noise_add_transparency = true;
    const Parsed parsed = parse(write_grd(std::vector<GrdGradient>{record}));
    const DescriptorObject& grad = inner_gradient(parsed, 0);
    // Smoothness and colour stops are left out for noise, so the 100 set above is lost and the
    // reader supplies 4096.
    EXPECT_EQ(descriptor_value(grad, "Intr"), nullptr);
    EXPECT_EQ(descriptor_value(grad, "Clrs"), nullptr);
    EXPECT_EQ(descriptor_value(grad, "Mnm ")->list[0].long_value, 100);

    std::string error;
    const auto read = read_grd(write_grd(std::vector<GrdGradient>{record}), error);
    ASSERT_TRUE(read) << error;
    const GradientDefinition& g = read->gradients[0].gradient;
    EXPECT_EQ(g.form, LayerStyleGradientForm::noise);
    EXPECT_EQ(g.smoothness, 4096);
    EXPECT_TRUE(g.color_stops.empty());
    EXPECT_EQ(g.noise_seed, record.gradient.noise_seed); // 2^31 and above survive the reload
    EXPECT_EQ(g.noise_color_model, NoiseColorModel::hsb);
    EXPECT_EQ(g.noise_minimum, (std::array<std::uint16_t, 4>{100, 1, 2, 3}));
    EXPECT_EQ(g.noise_maximum, record.gradient.noise_maximum);
    EXPECT_TRUE(g.noise_add_transparency);
}

TEST(GrdWriter, EqualRecordsGiveEqualBytesAndReadBack)
{
    GrdGradient a = custom("Same", "F");
    GrdGradient b = a;
    // The written name comes from the record, so the gradient's own name must not affect the
    // bytes. A midpoint of 0.5001 scales to 50.01 and rounds to the same 50.
    b.gradient.name = "other definition name";
    b.gradient.color_stops[0].midpoint = 0.5001f; // finer than the written step
    EXPECT_EQ(write_grd(std::vector<GrdGradient>{a}), write_grd(std::vector<GrdGradient>{b}));

    std::string error;
    const auto read = read_grd(write_grd(std::vector<GrdGradient>{a}), error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->gradients.size(), 1u);
    EXPECT_EQ(read->gradients[0].name, "Same");
    EXPECT_EQ(read->gradients[0].gradient.color_stops, a.gradient.color_stops);
    EXPECT_EQ(read->gradients[0].gradient.opacity_stops, a.gradient.opacity_stops);

    // An empty list still produces output, but the reader refuses it, so it does not round-trip.
    EXPECT_FALSE(read_grd(write_grd({}), error));
    EXPECT_EQ(error, "The file contains no usable gradients");
}
