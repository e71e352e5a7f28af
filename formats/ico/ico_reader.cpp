#include "formats/shared/file_io.h"
#include "formats/ico/ico_document_io.h"

#include <algorithm>
#include <exception>
#include <set>
#include <stdexcept>

namespace velmor::ico {

namespace {

constexpr char ended_message[] = "ICO data ended unexpectedly";

// Every entry may point at the same bytes, so the decoded pixels of one file
// are capped; entries beyond the cap count as damaged.
constexpr std::uint64_t max_total_pixels = 16ull * 1024 * 1024;

std::uint16_t u16_at(std::span<const unsigned char> d, std::size_t at)
{
    return static_cast<std::uint16_t>(d[at] | (d[at + 1] << 8));
}

std::uint32_t u32_at(std::span<const unsigned char> d, std::size_t at)
{
    return static_cast<std::uint32_t>(d[at]) | (static_cast<std::uint32_t>(d[at + 1]) << 8) |
           (static_cast<std::uint32_t>(d[at + 2]) << 16) | (static_cast<std::uint32_t>(d[at + 3]) << 24);
}

std::uint32_t u32_be_at(std::span<const unsigned char> d, std::size_t at)
{
    return (static_cast<std::uint32_t>(d[at]) << 24) | (static_cast<std::uint32_t>(d[at + 1]) << 16) |
           (static_cast<std::uint32_t>(d[at + 2]) << 8) | static_cast<std::uint32_t>(d[at + 3]);
}

bool is_png_stream(std::span<const unsigned char> entry)
{
    static constexpr unsigned char signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    return entry.size() >= 8 && std::equal(signature, signature + 8, entry.begin());
}

// The pixel count a PNG stream declares in its header, so that a stream
// claiming a huge size is refused before the decoder allocates for it.
std::uint64_t png_declared_pixels(std::span<const unsigned char> entry)
{
    if (entry.size() < 24) {
        return 0;
    }
    return static_cast<std::uint64_t>(u32_be_at(entry, 16)) * u32_be_at(entry, 20);
}

RgbaImage decode_bitmap(std::span<const unsigned char> e)
{
    if (e.size() < 4) {
        throw std::runtime_error(ended_message);
    }
    std::uint32_t const header_size = u32_at(e, 0);
    if (header_size < 40) {
        throw std::runtime_error("ICO entry has an unsupported bitmap header");
    }
    if (e.size() < 40 || e.size() < header_size) {
        throw std::runtime_error(ended_message);
    }
    auto const width = static_cast<std::int32_t>(u32_at(e, 4));
    auto const stored_height = static_cast<std::int32_t>(u32_at(e, 8));
    int const bits = u16_at(e, 14);
    if (u32_at(e, 16) != 0) {
        throw std::runtime_error("ICO entry uses an unsupported compression");
    }
    if (width < 1 || width > 256) {
        throw std::runtime_error("ICO entry has an invalid width");
    }
    bool const mask_announced = stored_height > 0 && stored_height % 2 == 0;
    int const height = mask_announced ? stored_height / 2 : stored_height;
    if (height < 1 || height > 256) {
        throw std::runtime_error("ICO entry has an invalid height");
    }
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        throw std::runtime_error("ICO entry has an unsupported bit depth");
    }

    std::vector<unsigned char> palette; // r, g, b triples
    std::size_t position = header_size;
    if (bits <= 8) {
        std::uint32_t colors = u32_at(e, 32);
        if (colors == 0) {
            colors = 1u << bits;
        }
        if (colors > 256) {
            throw std::runtime_error("ICO entry palette is too large");
        }
        if (e.size() - position < static_cast<std::size_t>(colors) * 4) {
            throw std::runtime_error(ended_message);
        }
        for (std::uint32_t i = 0; i < colors; ++i, position += 4) {
            palette.push_back(e[position + 2]);
            palette.push_back(e[position + 1]);
            palette.push_back(e[position]);
        }
    }

    std::size_t const row_bytes = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    std::size_t const color_bytes = row_bytes * height;
    if (e.size() - position < color_bytes) {
        throw std::runtime_error(ended_message);
    }
    std::size_t const colors_at = position;
    std::size_t const mask_row_bytes = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    std::size_t const mask_at = colors_at + color_bytes;
    bool const mask_used = mask_announced && e.size() - mask_at >= mask_row_bytes * height;

    RgbaImage image{width, height, std::vector<unsigned char>(static_cast<std::size_t>(width) * height * 4)};
    std::size_t const palette_size = palette.size() / 3;
    bool any_alpha = false;
    for (int y = 0; y < height; ++y) {
        unsigned char const* row = e.data() + colors_at + row_bytes * (height - 1 - y);
        unsigned char* out = image.rgba.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, out += 4) {
            if (bits <= 8) {
                int const per_byte = 8 / bits;
                int const shift = 8 - bits * (x % per_byte + 1);
                std::size_t const index = (row[x / per_byte] >> shift) & ((1 << bits) - 1);
                if (index >= palette_size) {
                    throw std::runtime_error("ICO entry references a missing palette color");
                }
                std::copy_n(palette.data() + index * 3, 3, out);
                out[3] = 255;
            } else {
                unsigned char const* p = row + static_cast<std::size_t>(x) * (bits / 8);
                out[0] = p[2];
                out[1] = p[1];
                out[2] = p[0];
                out[3] = bits == 32 ? p[3] : 255;
                any_alpha = any_alpha || (bits == 32 && p[3] != 0);
            }
        }
    }
    if (bits == 32 && any_alpha) {
        return image;
    }
    if (mask_used) {
        for (int y = 0; y < height; ++y) {
            unsigned char const* row = e.data() + mask_at + mask_row_bytes * (height - 1 - y);
            for (int x = 0; x < width; ++x) {
                bool const transparent = (row[x / 8] >> (7 - x % 8)) & 1;
                image.rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] = transparent ? 0 : 255;
            }
        }
    } else if (bits == 32) {
        for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
            image.rgba[i] = 255;
        }
    }
    return image;
}

bool valid_decoded(RgbaImage const& image)
{
    return image.width > 0 && image.height > 0 &&
           image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4;
}

} // namespace

bool DocumentIo::can_read(std::span<const unsigned char> data)
{
    if (data.size() < 6) {
        return false;
    }
    std::uint16_t const type = u16_at(data, 2);
    return u16_at(data, 0) == 0 && (type == 1 || type == 2) && u16_at(data, 4) != 0;
}

Document DocumentIo::read(std::span<const unsigned char> data, std::vector<std::string>* warnings)
{
    if (data.size() < 6) {
        throw std::runtime_error(ended_message);
    }
    if (!can_read(data)) {
        throw std::runtime_error("File is not an ICO or CUR image");
    }
    bool const cursor = u16_at(data, 2) == 2;
    std::size_t const count = u16_at(data, 4);
    if (data.size() < 6 + count * 16) {
        throw std::runtime_error(ended_message);
    }

    std::vector<DecodedEntry> pictures;
    int skipped_png = 0;
    int damaged = 0;
    std::uint64_t total_pixels = 0;
    PngDecoder const decoder = png_decoder();
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t const at = 6 + i * 16;
        std::uint32_t const hotspot = u32_at(data, at + 4);
        std::uint32_t const size = u32_at(data, at + 8);
        std::uint32_t const offset = u32_at(data, at + 12);
        if (offset > data.size() || size > data.size() - offset) {
            ++damaged;
            continue;
        }
        // Some cursor writers store a byte count too small to hold even the
        // bitmap header; such an entry is taken to run to the end of the file.
        auto const entry = size < 40 && !is_png_stream(data.subspan(offset)) ? data.subspan(offset)
                                                                            : data.subspan(offset, size);
        try {
            RgbaImage image;
            if (is_png_stream(entry)) {
                if (decoder == nullptr) {
                    ++skipped_png;
                    continue;
                }
                if (total_pixels + png_declared_pixels(entry) > max_total_pixels) {
                    ++damaged;
                    continue;
                }
                image = decoder(entry);
                if (!valid_decoded(image)) {
                    ++damaged;
                    continue;
                }
            } else {
                image = decode_bitmap(entry);
            }
            std::uint64_t const pixels = static_cast<std::uint64_t>(image.width) * image.height;
            if (total_pixels + pixels > max_total_pixels) {
                ++damaged;
                continue;
            }
            total_pixels += pixels;
            pictures.push_back({image.width, image.height, std::move(image.rgba), hotspot});
        } catch (std::exception const&) {
            ++damaged;
        }
    }
    if (pictures.empty()) {
        throw std::runtime_error("ICO file contains no readable images");
    }
    std::stable_sort(pictures.begin(), pictures.end(), [](DecodedEntry const& a, DecodedEntry const& b) {
        return static_cast<std::uint64_t>(a.width) * a.height < static_cast<std::uint64_t>(b.width) * b.height;
    });

    Document document(pictures.back().width, pictures.back().height, PixelFormat::rgba8());
    std::set<std::string> taken;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        DecodedEntry& picture = pictures[i];
        std::string const base = std::to_string(picture.width) + "x" + std::to_string(picture.height);
        std::string name = base;
        for (int counter = 2; taken.contains(name); ++counter) {
            name = base + " (" + std::to_string(counter) + ")";
        }
        taken.insert(name);
        PixelBuffer pixels(picture.width, picture.height, PixelFormat::rgba8());
        std::copy(picture.rgba.begin(), picture.rgba.end(), pixels.data().begin());
        Layer layer(document.allocate_layer_id(), name, std::move(pixels));
        layer.set_visible(i + 1 == pictures.size());
        if (cursor) {
            layer.metadata()[cursor_hotspot_key] =
                std::to_string(picture.hotspot & 0xFFFF) + "," + std::to_string(picture.hotspot >> 16);
        }
        document.add_layer(std::move(layer));
    }

    if (warnings != nullptr) {
        if (skipped_png > 0) {
            warnings->push_back("Skipped " + std::to_string(skipped_png) +
                                " PNG-compressed icon entries (no PNG decoder)");
        }
        if (damaged > 0) {
            warnings->push_back("Skipped " + std::to_string(damaged) + " damaged icon entries");
        }
        if (pictures.size() > 1) {
            warnings->push_back("Each icon size imported as its own layer; only the largest is visible");
        }
    }
    return document;
}

Document DocumentIo::read_file(const std::filesystem::path& path, std::vector<std::string>* warnings)
{
    auto const bytes = formats::read_whole_file(path, "Could not open ICO file");
    return read(bytes, warnings);
}

} // namespace velmor::ico
