/*
 * Checks that saved channels keep their kind, colour and Photoshop identifier when a document is
 * read and written back. One test reads two CMYK fixtures, saves one of them, and looks at both
 * the raw identifier resource and the reopened channels. The other builds display records byte by
 * byte, sends them through a save and reads the colours back. Both find channels by name, so names
 * within one document must differ.
 */
#include "formats/psd/document_io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/psd/image_resources.h"
#include "formats/psd/primitives/big_endian.h"
#include "tests/formats/psd/psd_document_builders.h"

using namespace velmor;
using namespace velmor::psd;

namespace {

struct SavedChannelCase {
    const char* file;
    const char* channel;
    DocumentChannelKind kind;
    RgbColor color;
    // An empty value is an expectation too: the channel must then have no identifier at all.
    std::optional<std::uint32_t> identifier;
};

// Returns the first match as a reference into the document, which must outlive it. A missing name
// throws, which ends the test with the name in the message.
const DocumentChannel& saved_channel_named(const Document& document, const std::string& name)
{
    for (const DocumentChannel& channel : document.channels()) {
        if (channel.name() == name) {
            return channel;
        }
    }
    throw std::runtime_error("no channel named " + name);
}

void expect_saved_channel(const Document& document, const SavedChannelCase& expected)
{
    const DocumentChannel& channel = saved_channel_named(document, expected.channel);
    EXPECT_EQ(channel.kind(), expected.kind) << expected.channel;
    const RgbColor color = channel.display_info().color;
    // The three differences are added together, so being one step off in each component still
    // passes, while four steps off in a single one fails.
    EXPECT_LE(std::abs(color.r - expected.color.r) + std::abs(color.g - expected.color.g) +
                  std::abs(color.b - expected.color.b),
              3)
        << expected.channel << ": " << int(color.r) << ", " << int(color.g) << ", " << int(color.b);
    EXPECT_EQ(channel.photoshop_identifier(), expected.identifier) << expected.channel;
}

} // namespace

// Spot inks show in their own colour: from the display record when it holds
// RGB, else from the alternate spot colour (here Lab 58.47, -33.27, -14.59)
// of the channel's identifier. The identifier list has one entry per saved
// channel, spot channels included, so the alpha channel behind a spot keeps
// its own identifier, and saving writes the list back as it was.
TEST(PsdSavedChannels, SpotInksTakeTheirColourAndIdentifiersStayOnTheirChannels)
{
    // The first two entries are used again by index after the save below, so they must stay in
    // front and belong to the file that is saved there.
    const SavedChannelCase cases[] = {
        {"cmyk-alpha-spot.psd", "light teal", DocumentChannelKind::spot, {0, 157, 165}, 3u},
        {"cmyk-alpha-spot.psd", "Alpha 1", DocumentChannelKind::alpha, {255, 0, 0}, 2u},
        {"cmyk-spot.psd", "blue", DocumentChannelKind::spot, {0, 120, 191}, std::nullopt},
        {"cmyk-spot.psd", "fluorescent pink", DocumentChannelKind::spot, {255, 72, 176}, std::nullopt},
        {"cmyk-spot.psd", "yellow", DocumentChannelKind::spot, {255, 232, 0}, std::nullopt},
    };
    for (const SavedChannelCase& expected : cases) {
        const Document document =
            DocumentIo::read_file(std::filesystem::path(VELMOR_FIXTURES_DIR) / "psd" / expected.file, ReadOptions{});
        expect_saved_channel(document, expected);
    }

    const Document document = DocumentIo::read_file(
        std::filesystem::path(VELMOR_FIXTURES_DIR) / "psd" / "cmyk-alpha-spot.psd", ReadOptions{});
    const Bytes file = DocumentIo::write_layered_rgb8(document, WriteOptions{});
    BigEndianReader reader(file);
    // Steps over the 26-byte header and the 4-byte length of the colour mode data. That is enough
    // only while the saved file's colour mode data is empty.
    reader.skip(26 + 4);
    const Bytes resources = read_length_block(reader, "image resources");
    // Two big-endian 32-bit identifiers: 3 for the spot channel, then 2 for the alpha channel
    // behind it.
    EXPECT_EQ(*find_image_resource_payload(resources, 1053), (Bytes{0, 0, 0, 3, 0, 0, 0, 2}));
    const Document reopened = DocumentIo::read(file, ReadOptions{});
    expect_saved_channel(reopened, cases[0]);
    expect_saved_channel(reopened, cases[1]);
}

// A display record gives its colour in RGB, HSB or Lab; CMYK, which needs the
// document's profile, leaves the default red.
TEST(PsdSavedChannels, DisplayRecordsGiveTheirColourInEachModelThatNeedsNoProfile)
{
    struct RecordCase {
        std::uint16_t space;
        std::uint16_t components[4];
        RgbColor color;
    };
    // RGB components repeat the byte, so 0x7878 is 120. The HSB hue 21845 is a third of 65535,
    // which is 120 degrees, or green. Lab values are signed hundredths: 5847 is 58.47 and 0xF301
    // is -3327, or -33.27.
    const RecordCase cases[] = {
        {0, {0x0000, 0x7878, 0xBFBF, 0}, {0, 120, 191}},
        {1, {21845, 65535, 65535, 0}, {0, 255, 0}},
        {7, {5847, 0xF301, 0xFA4D, 0}, {0, 157, 165}},
        {2, {0, 65535, 65535, 0}, {255, 0, 0}},
    };
    // All the records go into one document as separate channels, so a single save and reopening
    // covers every colour space.
    Document document = small_layered_document();
    for (const RecordCase& record : cases) {
        BigEndianWriter bytes;
        bytes.write_u16(record.space);
        for (std::uint16_t component : record.components) {
            bytes.write_u16(component);
        }
        // The opacity is stored as a percentage; 50 must read back as 0.5.
        bytes.write_u16(50);
        bytes.write_u8(1);
        DocumentChannel channel(document.allocate_channel_id(), "Space " + std::to_string(record.space),
                                DocumentChannelKind::alpha, PixelBuffer(8, 6, PixelFormat::gray8()));
        channel.set_raw_photoshop_display_info(bytes.bytes());
        document.add_channel(std::move(channel));
    }
    const Document reopened = DocumentIo::read(DocumentIo::write_layered_rgb8(document, WriteOptions{}), ReadOptions{});
    for (const RecordCase& record : cases) {
        const std::string name = "Space " + std::to_string(record.space);
        EXPECT_EQ(saved_channel_named(reopened, name).display_info().color, record.color) << name;
        EXPECT_FLOAT_EQ(saved_channel_named(reopened, name).display_info().opacity, 0.5f) << name;
    }
}
