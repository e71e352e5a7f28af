/*
 * Recognises HEIF by file extension or by the brands in the leading ftyp box, and separately turns
 * RGBA pixels upright. No picture is decoded here, so sniff needs only the first bytes of a file.
 */
#include "formats/heif/heif_recognition.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace velmor::heif {

namespace {

constexpr std::array<char const*, 10> heif_brands{"heic", "heix", "hevc", "hevx", "heim",
                                                  "heis", "hevm", "hevs", "mif1", "msf1"};

bool is_heif_brand(std::uint8_t const* brand)
{
    return std::any_of(heif_brands.begin(), heif_brands.end(),
                       [&](char const* known) { return std::memcmp(brand, known, 4) == 0; });
}

} // namespace

const std::vector<std::string>& heif_extensions()
{
    // VelmorHeifPlugin::capabilities spells out the same three names, so a new extension has to be
    // added there too.
    static std::vector<std::string> const extensions{"heic", "heif", "hif"};
    return extensions;
}

bool is_heif_extension(std::string_view extension)
{
    std::string const normalized = normalize_extension(extension, false);
    auto const& list = heif_extensions();
    return std::find(list.begin(), list.end(), normalized) != list.end();
}

bool sniff(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 16 || std::memcmp(bytes.data() + 4, "ftyp", 4) != 0) {
        return false;
    }
    // The size is stored big endian. It must cover the size, type, major brand and minor version,
    // 16 bytes in all, so the special sizes 0 and 1 are refused.
    std::uint32_t const box_size = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
                                   (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
    if (box_size % 4 != 0 || box_size < 16) {
        return false;
    }
    if (is_heif_brand(bytes.data() + 8)) {
        return true;
    }
    // Compatible brands start at 16, past the minor version at 12. A box of 24 bytes has two, at
    // 16 and 20; a box longer than the given bytes is searched as far as they go.
    std::size_t const end = std::min<std::size_t>(bytes.size(), box_size);
    for (std::size_t at = 16; at + 4 <= end; at += 4) {
        if (is_heif_brand(bytes.data() + at)) {
            return true;
        }
    }
    return false;
}

FormatReadResult read_heif(std::span<const std::uint8_t>)
{
    throw std::runtime_error("Unable to decode this HEIC image with the system codec.");
}

OrientedImage apply_exif_orientation(std::span<const std::uint8_t> rgba, int width, int height, int orientation)
{
    if (width < 1 || height < 1 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::runtime_error("HEIF orientation input buffer is too small");
    }
    if (orientation < 1 || orientation > 8) {
        orientation = 1;
    }
    bool const swapped = orientation >= 5;
    OrientedImage out;
    out.width = swapped ? height : width;
    out.height = swapped ? width : height;
    out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    int const w = width;
    int const h = height;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            int column = x;
            int row = y;
            // Each case maps an output pixel back to its source. With orientation 6, a source 3
            // wide and 2 high gives an output 2 wide and 3 high, whose top left pixel comes from
            // column 0, row 1, the bottom left of the source. From 5 up, x runs over the source
            // height and y over its width, which keeps the lookups in range.
            switch (orientation) {
            case 2: column = w - 1 - x; break;
            case 3: column = w - 1 - x; row = h - 1 - y; break;
            case 4: row = h - 1 - y; break;
            case 5: column = y; row = x; break;
            case 6: column = y; row = h - 1 - x; break;
            case 7: column = w - 1 - y; row = h - 1 - x; break;
            case 8: column = w - 1 - y; row = x; break;
            default: break;
            }
            std::memcpy(out.rgba.data() + (static_cast<std::size_t>(y) * out.width + x) * 4,
                        rgba.data() + (static_cast<std::size_t>(row) * w + column) * 4, 4);
        }
    }
    return out;
}

} // namespace velmor::heif
