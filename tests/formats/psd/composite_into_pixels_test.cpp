// The stored composite's RGB rows decode straight into the picture's pixels;
// they must give the bytes of decoding each plane and interleaving them, for
// run-length and raw data, with saved channels after the colours, on one
// thread and several, and a damaged row must fail the same way.
#include "core/pixels/pixel_buffers_identical.h"
#include "formats/psd/composite_image.h"
#include "formats/psd/header.h"
#include "formats/psd/primitives/big_endian.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmor::psd {
namespace {

// One picture to store and decode. A saved channel is an extra plane stored after red, green and
// blue, so the header of a case counts 3 + saved_channels planes.
struct StoredCompositeCase {
    const char* name;
    int width;
    int height;
    bool noisy; // noise is stored raw, flat runs as RLE
    int saved_channels;
    bool psb;
};

// The seed fixes the picture, so a failure repeats. The flat form gives the run-length coder long
// runs: red holds for 7 pixels, green for a whole row, blue for 50 pixels. On each ninth row blue
// also gets 0 to 15 from the generator, which breaks its runs there. Sums past 255 wrap in the
// cast.
PixelBuffer stored_composite_picture(int width, int height, bool noisy, std::uint32_t seed)
{
    PixelBuffer picture(width, height, PixelFormat::rgb8());
    std::uint32_t state = seed;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            state = state * 1664525u + 1013904223u;
            p[0] = noisy ? std::uint8_t(state >> 24) : std::uint8_t(x / 7 + y);
            p[1] = noisy ? std::uint8_t(state >> 16) : std::uint8_t(y / 3);
            p[2] = noisy ? std::uint8_t(state >> 8) : std::uint8_t((x / 50) * 40 + ((y % 9 == 0) ? state >> 28 : 0));
        }
    }
    return picture;
}

// The compression is not chosen here: the writer picks it from the picture, and the tests read it
// back from the section's first two bytes.
Bytes stored_composite_section(const PixelBuffer& picture, const std::vector<Bytes>& extra, bool psb)
{
    std::vector<ByteSpan> spans(extra.begin(), extra.end());
    BigEndianWriter writer;
    write_rgb8_image_data_with_extra_channels(writer, picture, spans, psb);
    return writer.bytes();
}

// Decodes the section both ways: straight into pixels, and plane by plane
// then interleaved here.
struct BothWays {
    PixelBuffer direct;
    std::vector<Bytes> direct_planes;
    PixelBuffer interleaved;
    std::vector<Bytes> planes;
};

// Both decodes start on a fresh reader, because reading the compression code moves the position
// and the decoders expect to begin right after it.
BothWays decode_stored_composite_both_ways(ByteSpan section, const Header& header, unsigned threads)
{
    BothWays result;
    {
        BigEndianReader reader(section);
        const std::uint16_t compression = reader.read_u16();
        // The colours arrive through result.direct, while the return value holds the planes. For
        // raw data result.direct stays empty and the colours are in the planes instead.
        result.direct_planes = read_flat_image_channels_into_rgb8(reader, header, compression, result.direct, threads);
    }
    BigEndianReader reader(section);
    const std::uint16_t compression = reader.read_u16();
    result.planes = read_flat_image_channels(reader, header, compression, threads);
    result.interleaved = PixelBuffer(int(header.width), int(header.height), PixelFormat::rgb8());
    const std::size_t count = std::size_t(header.width) * header.height;
    // Byte c of pixel i sits at i * 3 + c, with no gap between rows: the green of pixel 2 goes to
    // byte 7.
    for (std::size_t i = 0; i < count; ++i) {
        for (int c = 0; c < 3; ++c) {
            result.interleaved.data()[i * 3 + std::size_t(c)] = result.planes[std::size_t(c)][i];
        }
    }
    return result;
}

TEST(StoredCompositeIntoPixels, GivesTheBytesOfInterleavingTheDecodedPlanes)
{
    const StoredCompositeCase cases[] = {
        {"flat runs", 613, 419, false, 0, false},
        {"flat runs with two saved channels", 1500, 900, false, 2, false},
        {"noise, stored raw", 301, 207, true, 0, false},
        {"flat runs in a PSB", 777, 1333, false, 1, true},
        {"one pixel", 1, 1, false, 0, false},
    };
    for (const StoredCompositeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelBuffer picture = stored_composite_picture(c.width, c.height, c.noisy, 41u);
        std::vector<Bytes> extra;
        for (int e = 0; e < c.saved_channels; ++e) {
            // The fill differs per channel (60, then 110), so two saved channels given back in the
            // wrong order would not match. Each 97th byte breaks the fill, for example byte 194
            // becomes 194 >> 4 = 12, so a shifted plane shows as well.
            Bytes channel(std::size_t(c.width) * c.height, std::uint8_t(60 + 50 * e));
            for (std::size_t i = 0; i < channel.size(); i += 97) {
                channel[i] = std::uint8_t(i >> 4);
            }
            extra.push_back(std::move(channel));
        }
        const Bytes section = stored_composite_section(picture, extra, c.psb);
        // The compression code is big-endian, so section[1] is its low byte: 0 for raw, 1 for RLE.
        // Without this check a noisy case that came out as RLE would leave the raw branch below
        // untested.
        if (c.noisy) {
            ASSERT_EQ(section[1], 0) << "noise must be stored raw";
        }
        Header header;
        header.psb = c.psb;
        header.width = std::uint32_t(c.width);
        header.height = std::uint32_t(c.height);
        header.channels = std::uint16_t(3 + c.saved_channels);
        // The same section is decoded on one thread and on eight, so a result that depends on how
        // rows are shared out differs from the picture in one of the two.
        for (unsigned threads : {1u, 8u}) {
            SCOPED_TRACE(threads);
            const BothWays both = decode_stored_composite_both_ways(section, header, threads);
                        EXPECT_TRUE(pixel_buffers_identical(both.interleaved, picture));
            // Raw data comes back as planes for the caller to interleave.
            const bool raw = section[1] == 0;
            ASSERT_EQ(both.direct.empty(), raw);
            if (raw) {
                EXPECT_EQ(both.direct_planes, both.planes);
                continue;
            }
            EXPECT_TRUE(pixel_buffers_identical(both.direct, picture));
            ASSERT_EQ(both.direct_planes.size(), both.planes.size());
            for (std::size_t p = 0; p < both.planes.size(); ++p) {
                // Planes 0 to 2 come back empty since their bytes already went into the pixels,
                // but they keep their places, so saved channel p - 3 is still found at index p.
                EXPECT_EQ(both.direct_planes[p].empty(), p < 3) << p;
                if (p >= 3) {
                    EXPECT_EQ(both.direct_planes[p], both.planes[p]) << p;
                    EXPECT_EQ(both.direct_planes[p], extra[p - 3]) << p;
                }
            }
        }
    }
}

TEST(StoredCompositeIntoPixels, ADamagedRowFailsAsThePlanePathDoes)
{
    const PixelBuffer picture = stored_composite_picture(400, 300, false, 3u);
    Bytes section = stored_composite_section(picture, {}, false);
    ASSERT_EQ(section[1], 1) << "the picture must store RLE rows";
    Header header;
    header.width = 400;
    header.height = 300;
    // The rows of the green plane start after the 900 row counts; a literal
    // header byte that asks for more than the row holds breaks one.
    std::size_t const first_green_row = 2 + 900 * 2 + [&] {
        std::size_t red = 0;
        for (int row = 0; row < 300; ++row) {
            red += std::size_t(section[2 + row * 2]) << 8 | section[3 + row * 2];
        }
        return red;
    }();
    // Offset 0 marks the cut file. It can't be a real green row, as those start at 1802 or later.
    for (const auto& damage : {std::pair<const char*, std::size_t>{"a broken green row", first_green_row},
             std::pair<const char*, std::size_t>{"a cut file", 0}}) {
        SCOPED_TRACE(damage.first);
        Bytes damaged = section;
        if (damage.second != 0) {
            // A literal header of 127 asks for 128 bytes, while a green row is one value repeated
            // 400 times and packs into far fewer.
            damaged[damage.second] = 127;
        } else {
            // The count table stays whole and the end of the last plane is lost, so the rows
            // promise more bytes than are left.
            damaged.resize(section.size() - 100);
        }
        // Gives the error text of one decode path, or a fixed phrase if it succeeds. An exception
        // that is not a std::runtime_error passes through and fails the test.
        auto message_of = [&](bool direct) {
            try {
                BigEndianReader reader(damaged);
                const std::uint16_t compression = reader.read_u16();
                PixelBuffer pixels;
                if (direct) {
                    read_flat_image_channels_into_rgb8(reader, header, compression, pixels, 8);
                } else {
                    read_flat_image_channels(reader, header, compression, 8);
                }
            } catch (const std::runtime_error& error) {
                return std::string(error.what());
            }
            return std::string("nothing thrown");
        };
        // Checked first, because two paths that both accept the damage would also give equal
        // messages.
        EXPECT_NE(message_of(false), "nothing thrown");
        EXPECT_EQ(message_of(true), message_of(false));
    }
}

} // namespace
} // namespace velmor::psd
