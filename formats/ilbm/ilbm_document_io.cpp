#include "formats/ilbm/ilbm_document_io.h"

#include "core/palette/palette_entries.h"
#include "core/palette/palette_filling.h"
#include "formats/psd/primitives/big_endian.h"
#include "formats/psd/primitives/packbits.h"
#include "formats/shared/dots_per_inch.h"
#include "formats/shared/file_io.h"
#include "render/flatten/indexed_flatten.h"

#include <cstring>
#include <optional>
#include <stdexcept>

namespace velmor::ilbm {
namespace {

constexpr char const* body_ended = "IFF ILBM body data ended unexpectedly";

struct BitmapHeader {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t planes = 0;
    std::uint8_t masking = 0;
    std::uint8_t compression = 0;
    std::uint16_t transparent_color = 0;
};

bool has_form(std::span<unsigned char const> data)
{
    return data.size() >= 12 && std::memcmp(data.data(), "FORM", 4) == 0
        && (std::memcmp(data.data() + 8, "ILBM", 4) == 0 || std::memcmp(data.data() + 8, "PBM ", 4) == 0
            || std::memcmp(data.data() + 8, "ACBM", 4) == 0);
}

// Deep ILBM: eight planes of red, then green, then blue, lowest bit first,
// with no palette.
constexpr std::uint8_t deep_planes = 24;

std::size_t plane_row_bytes(std::size_t width)
{
    return 2 * ((width + 15) / 16);
}

} // namespace

bool DocumentIo::can_read(std::span<unsigned char const> data)
{
    return has_form(data);
}

Document DocumentIo::read(std::span<unsigned char const> data, std::vector<std::string>* warnings)
{
    if (!has_form(data)) {
        throw std::runtime_error("File is not an IFF ILBM image");
    }
    bool const pbm = std::memcmp(data.data() + 8, "PBM ", 4) == 0;
    // ACBM keeps each plane whole, one after another, in an ABIT chunk
    // instead of a BODY of interleaved rows; it is never compressed.
    bool const acbm = std::memcmp(data.data() + 8, "ACBM", 4) == 0;
    char const* const body_id = acbm ? "ABIT" : "BODY";
    std::uint64_t const form_end = std::uint64_t(psd::BigEndianReader(data.subspan(4, 4)).read_u32()) + 8;
    std::uint64_t const end = std::min<std::uint64_t>(data.size(), form_end);

    std::optional<BitmapHeader> header;
    std::vector<RgbColor> palette;
    std::uint32_t camg = 0;
    // The registered "DPI " property; a file without one, or with an axis
    // at 0, is taken to mean the screen's 72.
    double dpi_x = 72.0;
    double dpi_y = 72.0;
    std::optional<std::span<unsigned char const>> body;
    std::uint64_t offset = 12;
    while (offset + 8 <= end) {
        std::uint8_t const* chunk = data.data() + offset;
        std::uint64_t const size = psd::BigEndianReader(data.subspan(std::size_t(offset) + 4, 4)).read_u32();
        std::uint64_t const start = offset + 8;
        // The form size only bounds where chunks may start: a chunk that
        // begins inside the form is read as long as the file holds it, since
        // some writers understate the form size.
        if (size > data.size() - start) {
            break; // a chunk running past the end ends the walk quietly
        }
        // Fields are read from the chunk on, so a short chunk reads into the
        // next one as the bytes stand; only the end of the data stops it.
        psd::BigEndianReader fields(data.subspan(std::size_t(start)));
        if (std::memcmp(chunk, "BMHD", 4) == 0) {
            BitmapHeader h;
            h.width = fields.read_u16();
            h.height = fields.read_u16();
            fields.skip(4);
            h.planes = fields.read_u8();
            h.masking = fields.read_u8();
            h.compression = fields.read_u8();
            fields.skip(1);
            h.transparent_color = fields.read_u16();
            header = h;
        } else if (std::memcmp(chunk, "CMAP", 4) == 0) {
            std::size_t const entries = std::min<std::size_t>(std::size_t(size / 3), 256);
            palette.clear();
            for (std::size_t i = 0; i < entries; ++i) {
                std::uint8_t const r = fields.read_u8();
                std::uint8_t const g = fields.read_u8();
                std::uint8_t const b = fields.read_u8();
                palette.push_back(RgbColor{r, g, b});
            }
        } else if (std::memcmp(chunk, "CAMG", 4) == 0) {
            camg = fields.read_u32();
        } else if (std::memcmp(chunk, "DPI ", 4) == 0 && size >= 4) {
            std::uint16_t const x = fields.read_u16();
            std::uint16_t const y = fields.read_u16();
            dpi_x = x > 0 ? x : 72.0;
            dpi_y = y > 0 ? y : 72.0;
        } else if (std::memcmp(chunk, body_id, 4) == 0) {
            body = data.subspan(std::size_t(start), std::size_t(size));
        }
        // 64-bit positions: a size near 2^32 plus its pad byte cannot wrap.
        // A chunk shorter than what its handler read is damaged, and what
        // follows it cannot be trusted: the walk ends there.
        std::uint64_t const next = start + size + (size & 1);
        if (next > data.size() || next < start + fields.position()) {
            break;
        }
        offset = next;
    }

    if (!header || !body) {
        throw std::runtime_error("IFF ILBM file is missing its BMHD or BODY chunk");
    }
    BitmapHeader const& h = *header;
    if (h.width == 0 || h.height == 0) {
        throw std::runtime_error("IFF ILBM image has invalid dimensions");
    }
    if (camg & 0x800) {
        throw std::runtime_error("HAM-mode IFF images are not supported yet");
    }
    if (h.compression > 1 || (acbm && h.compression != 0)) {
        throw std::runtime_error("IFF ILBM compression is not supported");
    }
    if (pbm && h.planes != 8) {
        throw std::runtime_error("Only 8-bit IFF PBM images are supported");
    }
    bool const deep = !pbm && h.planes == deep_planes;
    if (!pbm && !deep && (h.planes < 1 || h.planes > 8)) {
        throw std::runtime_error("Only 1-8 and 24 bitplane IFF ILBM images are supported");
    }
    if (palette.empty() && !deep) {
        throw std::runtime_error("IFF ILBM file is missing its CMAP palette");
    }
    bool const half_brite = !deep && (camg & 0x80) != 0;
    if (half_brite && palette.size() <= 32) {
        std::size_t const n = palette.size();
        for (std::size_t i = 0; i < n; ++i) {
            RgbColor const c = palette[i];
            palette.push_back(RgbColor{std::uint8_t(c.r >> 1), std::uint8_t(c.g >> 1), std::uint8_t(c.b >> 1)});
        }
    }

    std::size_t const width = h.width;
    std::size_t const height = h.height;
    std::size_t const plane_row = plane_row_bytes(width);
    bool const mask_plane = !pbm && h.masking == 1;
    std::size_t const plane_count = h.planes + (mask_plane ? 1 : 0);
    std::size_t const stride = pbm ? width + (width & 1) : plane_count * plane_row;
    std::size_t const expected = stride * height;
    // Row y of plane k: interleaved rows in a BODY, whole planes in an ABIT.
    auto plane_offset = [&](std::size_t y, std::size_t k) {
        return acbm ? k * plane_row * height + y * plane_row : y * stride + k * plane_row;
    };

    psd::Bytes decoded;
    std::span<unsigned char const> rows;
    if (h.compression == 1) {
        // Two bytes of ByteRun1 stand for at most 128; a body that cannot
        // hold the declared size even at that ratio is refused before
        // anything that size is allocated.
        if (expected > (body->size() + 1) / 2 * 128) {
            throw std::runtime_error(body_ended);
        }
        decoded = psd::decode_packbits(*body, expected, nullptr);
        rows = decoded;
    } else {
        rows = *body;
    }
    if (rows.size() < expected) {
        throw std::runtime_error(body_ended);
    }

    // A deep picture's transparent colour would be an RGB value, which BMHD
    // cannot hold: only its mask plane gives alpha.
    bool const alpha = deep ? mask_plane : h.masking == 1 || h.masking == 2;
    PixelBuffer pixels(int(width), int(height), alpha ? PixelFormat::rgba8() : PixelFormat::rgb8());
    std::size_t const channels = alpha ? 4 : 3;
    std::size_t const last = deep ? 0 : palette.size() - 1;
    std::vector<std::uint8_t> indices(deep ? 3 * width : width);
    std::vector<std::uint8_t> picture_indices(deep ? 0 : width * height);
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t const* row = rows.data() + y * stride;
        if (pbm) {
            std::memcpy(indices.data(), row, width);
        } else {
            std::fill(indices.begin(), indices.end(), 0);
            for (std::size_t k = 0; k < h.planes; ++k) {
                std::uint8_t const* plane = rows.data() + plane_offset(y, k);
                // Deep planes fill red, green and blue in turn; others one index.
                std::size_t const channel = deep ? k / 8 : 0;
                std::size_t const step = deep ? 3 : 1;
                std::size_t const bit = deep ? k % 8 : k;
                for (std::size_t x = 0; x < width; ++x) {
                    indices[x * step + channel] |= std::uint8_t(((plane[x >> 3] >> (7 - (x & 7))) & 1) << bit);
                }
            }
        }
        std::uint8_t const* mask = mask_plane ? rows.data() + plane_offset(y, h.planes) : nullptr;
        std::uint8_t* out = pixels.row(int(y)).data();
        if (deep) {
            for (std::size_t x = 0; x < width; ++x) {
                std::uint8_t* px = out + x * channels;
                std::memcpy(px, indices.data() + 3 * x, 3);
                if (alpha) {
                    px[3] = ((mask[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0;
                }
            }
            continue;
        }
        std::memcpy(picture_indices.data() + y * width, indices.data(), width);
        for (std::size_t x = 0; x < width; ++x) {
            std::size_t const index = indices[x];
            RgbColor const c = palette[index < last ? index : last];
            std::uint8_t* px = out + x * channels;
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
            if (alpha) {
                bool clear = false;
                if (h.masking == 2) {
                    clear = index == h.transparent_color;
                } else if (mask) {
                    clear = ((mask[x >> 3] >> (7 - (x & 7))) & 1) == 0;
                }
                px[3] = clear ? 0 : 255;
            }
        }
    }

    // The transparent colour keeps its place in the palette, so that every
    // later index stays where the file put it.
    int const transparent_index =
        !deep && h.masking == 2 && h.transparent_color < palette.size() ? int(h.transparent_color) : -1;
    if (!deep) {
        drop_palette_filling(palette, pixels, transparent_index);
    }
    Document document(int(width), int(height), pixels.format());
    document.add_pixel_layer("Background", std::move(pixels));
    document.print_settings().horizontal_resolution = dpi_x;
    document.print_settings().vertical_resolution = dpi_y;
    if (!deep) {
        document.indexed_palette() = IndexedPalette{std::move(palette), std::uint16_t(std::min<int>(h.planes, 8)), transparent_index};
        keep_layer_indices(document, document.layers().back(), std::move(picture_indices));
    }
    if (half_brite && warnings) {
        warnings->push_back("Extra-halfbrite (EHB) palette expanded to 64 colors");
    }
    return document;
}

Document DocumentIo::read_file(std::filesystem::path const& path, std::vector<std::string>* warnings)
{
    std::vector<std::uint8_t> const bytes = formats::read_whole_file(path, "Could not open IFF ILBM file");
    Document document = read(bytes, warnings);
    formats::name_bottom_layer_after_file(document, path);
    return document;
}

std::vector<std::uint8_t> DocumentIo::write(Document const& document)
{
    int const width = document.width();
    int const height = document.height();
    if (width < 1 || height < 1 || width > 65535 || height > 65535) {
        throw std::runtime_error("IFF ILBM dimensions must be between 1 and 65535");
    }
    IndexedImage indexed = indexed_flatten_for_saving(document);
    send_clear_entries_to_transparent(indexed);
    // As many planes as the palette needs, and no fewer than the file it
    // was read from had, so that a save without an edit keeps its depth.
    int planes = 1;
    if (auto const& read = document.indexed_palette(); read && read->bits_per_index <= 8) {
        planes = std::max<int>(1, read->bits_per_index);
    }
    while ((std::size_t(1) << planes) < indexed.palette.size()) {
        ++planes;
    }
    if (planes > 8) {
        throw std::runtime_error("IFF ILBM palettes cannot exceed 256 colors");
    }
    bool const transparent = indexed.transparent_index >= 0;

    psd::BigEndianWriter out;
    out.bytes().reserve(std::size_t(width) * std::size_t(height) + 1024);
    out.write_bytes(psd::ByteSpan(reinterpret_cast<unsigned char const*>("FORM"), 4));
    out.write_u32(0);
    out.write_bytes(psd::ByteSpan(reinterpret_cast<unsigned char const*>("ILBMBMHD"), 8));
    out.write_u32(20);
    out.write_u16(std::uint16_t(width));
    out.write_u16(std::uint16_t(height));
    out.write_u16(0);
    out.write_u16(0);
    out.write_u8(std::uint8_t(planes));
    out.write_u8(transparent ? 2 : 0);
    out.write_u8(1);
    out.write_u8(0);
    out.write_u16(transparent ? std::uint16_t(indexed.transparent_index) : 0);
    out.write_u8(1);
    out.write_u8(1);
    out.write_u16(std::uint16_t(width));
    out.write_u16(std::uint16_t(height));

    out.write_bytes(psd::ByteSpan(reinterpret_cast<unsigned char const*>("CMAP"), 4));
    // The map holds all 2^planes colours, filled up with black as readers
    // expect (and as the palette was read, less its filling).
    std::size_t const map_entries = std::size_t(1) << planes;
    std::uint32_t const cmap_size = std::uint32_t(3 * map_entries);
    out.write_u32(cmap_size);
    for (std::size_t i = 0; i < map_entries; ++i) {
        RgbColor const c = i < indexed.palette.size() ? indexed.palette[i] : RgbColor{};
        out.write_u8(c.r);
        out.write_u8(c.g);
        out.write_u8(c.b);
    }
    if (cmap_size & 1) {
        out.write_u8(0);
    }

    std::optional<std::uint16_t> const dpi_x = formats::whole_dots_per_inch(document.print_settings().horizontal_resolution);
    std::optional<std::uint16_t> const dpi_y = formats::whole_dots_per_inch(document.print_settings().vertical_resolution);
    if (dpi_x && dpi_y) {
        out.write_bytes(psd::ByteSpan(reinterpret_cast<unsigned char const*>("DPI "), 4));
        out.write_u32(4);
        out.write_u16(*dpi_x);
        out.write_u16(*dpi_y);
    }

    out.write_bytes(psd::ByteSpan(reinterpret_cast<unsigned char const*>("BODY"), 4));
    std::size_t const body_size_at = out.size();
    out.write_u32(0);
    std::size_t const plane_row = plane_row_bytes(std::size_t(width));
    std::vector<unsigned char> plane(plane_row);
    for (int y = 0; y < height; ++y) {
        std::uint8_t const* row = indexed.indices.data() + std::size_t(y) * std::size_t(width);
        for (int k = 0; k < planes; ++k) {
            std::fill(plane.begin(), plane.end(), 0);
            for (int x = 0; x < width; ++x) {
                if ((row[x] >> k) & 1) {
                    plane[std::size_t(x) >> 3] |= std::uint8_t(0x80 >> (x & 7));
                }
            }
            out.write_bytes(psd::encode_packbits_row(plane));
        }
    }
    std::size_t const body_size = out.size() - body_size_at - 4;
    out.patch_u32(body_size_at, std::uint32_t(body_size));
    if (body_size & 1) {
        out.write_u8(0);
    }
    out.patch_u32(4, std::uint32_t(out.size() - 8));
    return std::move(out.bytes());
}

void DocumentIo::write_file(Document const& document, std::filesystem::path const& path)
{
    std::vector<std::uint8_t> const bytes = write(document);
    formats::write_file_atomically(path, bytes, "Could not open IFF ILBM file for writing", "Could not write IFF ILBM file");
}

} // namespace velmor::ilbm
