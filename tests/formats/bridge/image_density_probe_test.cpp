/*
 * Checks that probe_image_density recognises PNG and JPEG data and returns its density in dots per
 * inch. Small helpers append big-endian numbers to a byte vector; phys, jfif and exif build
 * payloads, and png and jpeg wrap these into a container in memory. The first test runs a table of
 * such inputs against the expected container and density. The second feeds the probe each prefix
 * of two of them.
 */
#include "formats/bridge/image_density_probe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velmor::formats {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put_be32(Bytes& out, std::uint32_t v)
{
    // The shift must be signed, since the loop ends when it reaches -8. 3780 is 0x00000EC4 and
    // goes out as 00 00 0E C4.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(v >> shift));
}

void put_be16(Bytes& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

void put_chunk(Bytes& png, char const* type, Bytes const& data)
{
    // The length counts the data alone, so a nine-byte pHYs is announced as 9 though the chunk
    // takes 21 bytes.
    put_be32(png, std::uint32_t(data.size()));
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put_be32(png, 0); // CRC, not checked
}

Bytes phys(std::uint32_t x, std::uint32_t y, std::uint8_t unit)
{
    Bytes data;
    put_be32(data, x);
    put_be32(data, y);
    data.push_back(unit);
    return data;
}

Bytes png(std::vector<std::pair<char const*, Bytes>> const& chunks)
{
    Bytes out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // A header of zeros states a 0 by 0 image. Cases still expect a density from it, so the probe
    // must not depend on the dimensions.
    Bytes ihdr(13, 0);
    put_chunk(out, "IHDR", ihdr);
    for (auto const& [type, data] : chunks)
        put_chunk(out, type, data);
    put_chunk(out, "IEND", {});
    return out;
}

void put_segment(Bytes& jpeg, std::uint8_t marker, Bytes const& payload)
{
    jpeg.push_back(0xFF);
    jpeg.push_back(marker);
    // A JPEG segment length includes its own two bytes: the 14-byte JFIF payload is written as 16.
    // A payload over 65533 bytes would wrap.
    put_be16(jpeg, std::uint16_t(payload.size() + 2));
    jpeg.insert(jpeg.end(), payload.begin(), payload.end());
}

Bytes jfif(std::uint8_t units, std::uint16_t x, std::uint16_t y)
{
    Bytes p{'J', 'F', 'I', 'F', 0, 1, 2, units};
    put_be16(p, x);
    put_be16(p, y);
    p.push_back(0);
    p.push_back(0);
    return p;
}

struct ExifEntry {
    std::uint16_t tag, type;
    std::uint32_t numerator, denominator; // rationals; SHORT uses numerator
};

// Big-endian TIFF with IFD0 at 8 and rational values after it.
Bytes exif(std::vector<ExifEntry> const& entries, std::uint16_t declared_count = 0)
{
    Bytes tiff{'M', 'M', 0, 42};
    put_be32(tiff, 8);
    // A nonzero declared_count lets the directory claim entries it does not hold, as 600 for two;
    // zero writes the true number.
    std::uint16_t const count = declared_count ? declared_count : std::uint16_t(entries.size());
    put_be16(tiff, count);
    // Offsets count from the first M. Header, entry count, twelve bytes per entry and the
    // next-directory link put the first rational of a two-entry directory at 38 and the second at
    // 46. The sum uses the real entries, whatever count is declared.
    std::uint32_t value_offset = std::uint32_t(8 + 2 + 12 * entries.size() + 4);
    Bytes values;
    for (ExifEntry const& e : entries) {
        put_be16(tiff, e.tag);
        put_be16(tiff, e.type);
        put_be32(tiff, 1);
        if (e.type == 5) {
            put_be32(tiff, value_offset + std::uint32_t(values.size()));
            put_be32(values, e.numerator);
            put_be32(values, e.denominator);
        } else {
            // A SHORT sits inline at the front of the four-byte value field, so 3 becomes 00 03 00
            // 00.
            put_be16(tiff, std::uint16_t(e.numerator));
            put_be16(tiff, 0);
        }
    }
    put_be32(tiff, 0);
    tiff.insert(tiff.end(), values.begin(), values.end());
    // Added last, because the offsets above do not count these six bytes.
    tiff.insert(tiff.begin(), {'E', 'x', 'i', 'f', 0, 0});
    return tiff;
}

Bytes jpeg(std::vector<std::pair<std::uint8_t, Bytes>> const& segments)
{
    Bytes out{0xFF, 0xD8};
    for (auto const& [marker, payload] : segments)
        put_segment(out, marker, payload);
    put_segment(out, 0xDA, Bytes(4, 0));
    out.push_back(0xFF);
    out.push_back(0xD9);
    return out;
}

struct DensityCase {
    std::string name;
    Bytes bytes;
    ImageContainer container;
    std::optional<std::pair<double, double>> density;
};

TEST(ImageDensityProbe, ReadsPngAndJpegDensities)
{
    ExifEntry const x300{282, 5, 300, 1}, y300{283, 5, 300, 1};
    // Metric values are converted to inches: 3780 * 0.0254 = 96.012 and 118 * 2.54 = 299.72. Exif
    // wins over JFIF in either order unless its unit is 1, and a lone y density serves both axes.
    std::vector<DensityCase> const cases = {
        {"png 3780/m", png({{"pHYs", phys(3780, 3780, 1)}}), ImageContainer::png, std::pair{96.012, 96.012}},
        {"png 2835/m", png({{"pHYs", phys(2835, 2835, 1)}}), ImageContainer::png, std::pair{72.009, 72.009}},
        {"png unit 0", png({{"pHYs", phys(3780, 3780, 0)}}), ImageContainer::png, std::nullopt},
        {"png pHYs after IDAT", png({{"IDAT", Bytes(4, 0)}, {"pHYs", phys(3780, 3780, 1)}}), ImageContainer::png,
            std::nullopt},
        {"png zero axis", png({{"pHYs", phys(3780, 0, 1)}}), ImageContainer::png, std::nullopt},
        {"png no pHYs", png({}), ImageContainer::png, std::nullopt},
        {"jfif inch 300", jpeg({{0xE0, jfif(1, 300, 300)}}), ImageContainer::jpeg, std::pair{300.0, 300.0}},
        {"jfif cm 118", jpeg({{0xE0, jfif(2, 118, 118)}}), ImageContainer::jpeg, std::pair{299.72, 299.72}},
        {"jfif aspect", jpeg({{0xE0, jfif(0, 1, 1)}}), ImageContainer::jpeg, std::nullopt},
        {"exif after jfif", jpeg({{0xE0, jfif(1, 72, 72)}, {0xE1, exif({x300, y300})}}), ImageContainer::jpeg,
            std::pair{300.0, 300.0}},
        {"exif before jfif", jpeg({{0xE1, exif({x300, y300})}, {0xE0, jfif(1, 72, 72)}}), ImageContainer::jpeg,
            std::pair{300.0, 300.0}},
        {"exif cm", jpeg({{0xE1, exif({{282, 5, 100, 1}, {283, 5, 100, 1}, {296, 3, 3, 0}})}}),
            ImageContainer::jpeg, std::pair{254.0, 254.0}},
        {"exif unit 1 ignored", jpeg({{0xE0, jfif(1, 72, 72)}, {0xE1, exif({x300, y300, {296, 3, 1, 0}})}}),
            ImageContainer::jpeg, std::pair{72.0, 72.0}},
        {"exif only y", jpeg({{0xE1, exif({{283, 5, 200, 1}})}}), ImageContainer::jpeg, std::pair{200.0, 200.0}},
        {"exif 600 entries", jpeg({{0xE1, exif({x300, y300}, 600)}}), ImageContainer::jpeg, std::nullopt},
        {"exif zero denominator", jpeg({{0xE1, exif({{282, 5, 300, 0}})}}), ImageContainer::jpeg, std::nullopt},
        {"three bytes", Bytes{0xFF, 0xD8, 0xFF}, ImageContainer::jpeg, std::nullopt},
        {"two bytes", Bytes{0xFF, 0xD8}, ImageContainer::none, std::nullopt},
        {"gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, ImageContainer::none, std::nullopt},
        {"bmp", Bytes{'B', 'M', 0, 0, 0, 0, 0, 0}, ImageContainer::none, std::nullopt},
    };
    for (DensityCase const& c : cases) {
        ImageDensityProbe const probe = probe_image_density(c.bytes);
        EXPECT_EQ(probe.container, c.container) << c.name;
        // Stops the test on a mismatch, because the lines below dereference the probe's density.
        ASSERT_EQ(probe.density.has_value(), c.density.has_value()) << c.name;
        if (c.density) {
            EXPECT_NEAR(probe.density->first, c.density->first, 1e-9) << c.name;
            EXPECT_NEAR(probe.density->second, c.density->second, 1e-9) << c.name;
        }
    }
}

TEST(ImageDensityProbe, EveryTruncationStaysInsideTheBytes)
{
    // Run under the sanitizers by the fuzz build too; here every prefix must
    // come back without reading past its end (a vector of exactly that size).
    ExifEntry const x300{282, 5, 300, 1}, y300{283, 5, 300, 1};
    for (Bytes const& whole : {png({{"pHYs", phys(3780, 3780, 1)}}),
             jpeg({{0xE0, jfif(1, 72, 72)}, {0xE1, exif({x300, y300})}})}) {
        for (std::size_t n = 0; n <= whole.size(); ++n) {
            Bytes const prefix(whole.begin(), whole.begin() + std::ptrdiff_t(n));
            ImageDensityProbe const probe = probe_image_density(prefix);
            // Eight bytes complete the PNG signature and exceed the three that the table above
            // needs for a JPEG. Shorter prefixes only have to return.
            if (n >= 8) {
                EXPECT_NE(probe.container, ImageContainer::none) << n;
            }
        }
    }
}

} // namespace
} // namespace velmor::formats
