#include "formats/bridge/image_density_probe.h"

#include <cmath>
#include <cstring>

namespace velmor::formats {
namespace {

std::uint32_t be32(std::uint8_t const* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::uint16_t be16(std::uint8_t const* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

void probe_png(std::span<std::uint8_t const> bytes, ImageDensityProbe& probe)
{
    std::size_t const size = bytes.size();
    if (size < 16) {
        return;
    }
    std::size_t o = 8;
    while (o + 8 <= size) {
        std::uint64_t const length = be32(bytes.data() + o);
        if (length > size - 8 - o) {
            return;
        }
        std::uint8_t const* type = bytes.data() + o + 4;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) {
            return;
        }
        if (std::memcmp(type, "pHYs", 4) == 0) {
            if (length < 9 || bytes[o + 16] != 1) {
                return;
            }
            double const x = be32(bytes.data() + o + 8) * 0.0254;
            double const y = be32(bytes.data() + o + 12) * 0.0254;
            if (x > 0 && y > 0) {
                probe.density = std::pair{x, y};
            }
            return;
        }
        o += std::size_t(length) + 12;
    }
}

// The TIFF block of an Exif segment, read in the order its header names.
class TiffBlock {
public:
    TiffBlock(std::uint8_t const* data, std::size_t size, bool little) : data_(data), size_(size), little_(little) {}

    bool fits(std::size_t offset, std::size_t n) const { return offset <= size_ && n <= size_ - offset; }
    std::uint16_t u16(std::size_t offset) const
    {
        std::uint8_t const* p = data_ + offset;
        return little_ ? std::uint16_t(p[0] | (p[1] << 8)) : std::uint16_t((p[0] << 8) | p[1]);
    }
    std::uint32_t u32(std::size_t offset) const
    {
        std::uint8_t const* p = data_ + offset;
        return little_ ? (std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
                             | (std::uint32_t(p[3]) << 24))
                       : be32(p);
    }
    // 0 for a value outside the block or a zero denominator.
    double rational(std::size_t offset) const
    {
        if (!fits(offset, 8)) {
            return 0.0;
        }
        std::uint32_t const denominator = u32(offset + 4);
        return denominator == 0 ? 0.0 : double(u32(offset)) / double(denominator);
    }

private:
    std::uint8_t const* data_;
    std::size_t size_;
    bool little_;
};

// The density of an Exif payload (after "Exif\0\0"), or nothing.
std::optional<std::pair<double, double>> exif_density(std::uint8_t const* data, std::size_t size)
{
    if (size < 8) {
        return std::nullopt;
    }
    bool little = false;
    if (data[0] == 'I' && data[1] == 'I') {
        little = true;
    } else if (!(data[0] == 'M' && data[1] == 'M')) {
        return std::nullopt;
    }
    TiffBlock const block(data, size, little);
    if (block.u16(2) != 42) {
        return std::nullopt;
    }
    std::size_t const ifd = block.u32(4);
    if (!block.fits(ifd, 2)) {
        return std::nullopt;
    }
    std::uint16_t const count = block.u16(ifd);
    if (count > 512) {
        return std::nullopt;
    }
    double x_resolution = 0.0;
    double y_resolution = 0.0;
    std::uint16_t unit = 2;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t const entry = ifd + 2 + 12 * i;
        if (!block.fits(entry, 12)) {
            return std::nullopt;
        }
        std::uint16_t const tag = block.u16(entry);
        std::uint16_t const type = block.u16(entry + 2);
        if ((tag == 282 || tag == 283) && type == 5) {
            double const value = block.rational(block.u32(entry + 8));
            (tag == 282 ? x_resolution : y_resolution) = value;
        } else if (tag == 296 && type == 3) {
            unit = block.u16(entry + 8);
        }
    }
    if (unit == 1 || (x_resolution <= 0 && y_resolution <= 0)) {
        return std::nullopt;
    }
    double const factor = unit == 3 ? 2.54 : 1.0;
    double const x_source = x_resolution > 0 ? x_resolution : y_resolution;
    double const x = x_source * factor;
    double const y = (y_resolution > 0 ? y_resolution : x_source) * factor;
    if (std::isfinite(x) && std::isfinite(y) && x > 0 && y > 0) {
        return std::pair{x, y};
    }
    return std::nullopt;
}

void probe_jpeg(std::span<std::uint8_t const> bytes, ImageDensityProbe& probe)
{
    std::size_t const size = bytes.size();
    if (size < 6) {
        return;
    }
    std::uint8_t const* data = bytes.data();
    std::size_t p = 2;
    while (p + 4 <= size) {
        if (data[p] != 0xFF) {
            return;
        }
        std::uint8_t marker = data[p + 1];
        while (marker == 0xFF) {
            ++p;
            if (p + 1 >= size) {
                return;
            }
            marker = data[p + 1];
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            p += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) {
            return;
        }
        if (p + 4 > size) {
            return;
        }
        std::size_t const length = be16(data + p + 2);
        if (length < 2 || p + 2 + length > size) {
            return;
        }
        std::uint8_t const* payload = data + p + 4;
        std::size_t const n = length - 2;
        if (marker == 0xE0 && !probe.density && n >= 12 && std::memcmp(payload, "JFIF\0", 5) == 0) {
            std::uint8_t const units = payload[7];
            if (units == 1 || units == 2) {
                double const factor = units == 2 ? 2.54 : 1.0;
                double const x = factor * be16(payload + 8);
                double const y = factor * be16(payload + 10);
                if (x > 0 && y > 0) {
                    probe.density = std::pair{x, y};
                }
            }
        } else if (marker == 0xE1 && n >= 7 && std::memcmp(payload, "Exif\0\0", 6) == 0) {
            if (auto const density = exif_density(payload + 6, n - 6)) {
                probe.density = density;
                return;
            }
        }
        p += 2 + length;
    }
}

} // namespace

ImageDensityProbe probe_image_density(std::span<std::uint8_t const> bytes)
{
    static constexpr std::uint8_t png_signature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    ImageDensityProbe probe;
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), png_signature, 8) == 0) {
        probe.container = ImageContainer::png;
        probe_png(bytes, probe);
        return probe;
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        probe.container = ImageContainer::jpeg;
        probe_jpeg(bytes, probe);
    }
    return probe;
}

} // namespace velmor::formats
