#include "formats/shared/file_io.h"
#include "formats/shared/little_endian.h"
#include "formats/ico/icon_resample.h"
#include "formats/ico/ico_document_io.h"
#include "render/flatten/flatten_rgba8.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace velmor::ico {

namespace {

using formats::append_u16_le;
using formats::append_u32_le;

struct SizeLayer {
    Layer const* layer = nullptr;
    bool shown = false; // the layer and every group around it are visible
};

// Pre-order walk, bottom up: a layer comes before its children, and a later
// entry lies higher in the stack.
void collect_size_layers(std::vector<Layer> const& layers, int size, bool shown, std::vector<SizeLayer>& out)
{
    for (Layer const& layer : layers) {
        if (is_icon_size_layer(layer) && layer.pixels().width() == size) {
            out.push_back({&layer, shown && layer.visible()});
        }
        collect_size_layers(layer.children(), size, shown && layer.visible(), out);
    }
}

// How much colour a picture holds: whether any alpha lies strictly between
// clear and opaque, then how many distinct pixel values it has.
std::pair<bool, std::size_t> colour_depth(PixelBuffer const& pixels)
{
    int const channels = pixels.format().channels;
    auto const data = pixels.data();
    std::size_t const count = static_cast<std::size_t>(pixels.width()) * pixels.height();
    std::unordered_set<std::uint32_t> values;
    bool partial = false;
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char const* p = data.data() + i * channels;
        std::uint32_t value = 0;
        for (int c = 0; c < channels && c < 4; ++c) {
            value = value << 8 | p[c];
        }
        partial = partial || (channels == 4 && p[3] != 0 && p[3] != 255);
        values.insert(value);
    }
    return {partial, values.size()};
}

// The layer a size is written from: the topmost shown one, else the deepest
// (the topmost of equals).
Layer const* find_size_layer(std::vector<Layer> const& layers, int size)
{
    std::vector<SizeLayer> found;
    collect_size_layers(layers, size, true, found);
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        if (it->shown) {
            return it->layer;
        }
    }
    Layer const* best = nullptr;
    std::pair<bool, std::size_t> best_depth{false, 0};
    for (SizeLayer const& candidate : found) {
        auto const depth = colour_depth(candidate.layer->pixels());
        if (best == nullptr || depth >= best_depth) {
            best = candidate.layer;
            best_depth = depth;
        }
    }
    return best;
}

RgbaImage rgba_of(PixelBuffer const& pixels)
{
    RgbaImage image{pixels.width(), pixels.height(),
                    std::vector<unsigned char>(static_cast<std::size_t>(pixels.width()) * pixels.height() * 4)};
    int const channels = pixels.format().channels;
    auto const data = pixels.data();
    for (std::size_t i = 0, n = static_cast<std::size_t>(pixels.width()) * pixels.height(); i < n; ++i) {
        unsigned char const* p = data.data() + i * channels;
        unsigned char* out = image.rgba.data() + i * 4;
        if (channels <= 2) {
            out[0] = out[1] = out[2] = p[0];
            out[3] = channels == 2 ? p[1] : 255;
        } else {
            std::copy_n(p, 3, out);
            out[3] = channels >= 4 ? p[3] : 255;
        }
    }
    return image;
}

std::vector<unsigned char> bitmap_entry(RgbaImage const& image)
{
    int const n = image.width;
    std::size_t const mask_row_bytes = ((static_cast<std::size_t>(n) + 31) / 32) * 4;
    std::vector<unsigned char> out;
    out.reserve(40 + static_cast<std::size_t>(n) * (4 * n + mask_row_bytes));
    append_u32_le(out, 40);
    append_u32_le(out, static_cast<std::uint32_t>(n));
    append_u32_le(out, static_cast<std::uint32_t>(2 * n));
    append_u16_le(out, 1);
    append_u16_le(out, 32);
    append_u32_le(out, 0);
    append_u32_le(out, static_cast<std::uint32_t>(n * (4 * n + mask_row_bytes)));
    for (int i = 0; i < 4; ++i) {
        append_u32_le(out, 0);
    }
    for (int y = n - 1; y >= 0; --y) {
        unsigned char const* p = image.rgba.data() + static_cast<std::size_t>(y) * n * 4;
        for (int x = 0; x < n; ++x, p += 4) {
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    for (int y = n - 1; y >= 0; --y) {
        std::size_t const row_start = out.size();
        out.resize(row_start + mask_row_bytes, 0);
        unsigned char const* p = image.rgba.data() + static_cast<std::size_t>(y) * n * 4;
        for (int x = 0; x < n; ++x, p += 4) {
            if (p[3] < 128) {
                out[row_start + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
            }
        }
    }
    return out;
}

int scaled_hotspot(int value, int size, int largest)
{
    long const scaled = std::lround(static_cast<double>(value) * size / largest);
    return static_cast<int>(std::clamp(scaled, 0L, static_cast<long>(size - 1)));
}

} // namespace

bool is_icon_size_layer(Layer const& layer)
{
    if (layer.kind() != LayerKind::pixel || !layer.children().empty()) {
        return false;
    }
    int const size = layer.pixels().width();
    if (size < 1 || size > 256 || layer.pixels().height() != size) {
        return false;
    }
    std::string const base = std::to_string(size) + "x" + std::to_string(size);
    std::string const& name = layer.name();
    if (name == base) {
        return true;
    }
    // The reader's counter for a further entry of the size: " (2)" and up.
    std::string_view rest = std::string_view(name);
    if (!rest.starts_with(base + " (") || !rest.ends_with(')')) {
        return false;
    }
    rest = rest.substr(base.size() + 2, rest.size() - base.size() - 3);
    if (rest.empty() || rest.size() > 9 || rest.front() == '0'
        || !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    return !(rest.size() == 1 && rest.front() == '1');
}

std::vector<unsigned char> DocumentIo::write(const Document& document, WriteOptions options)
{
    std::vector<int> sizes;
    for (int size : options.sizes) {
        if (size >= 1 && size <= 256 && std::find(sizes.begin(), sizes.end(), size) == sizes.end()) {
            sizes.push_back(size);
        }
    }
    if (sizes.empty()) {
        throw std::runtime_error("No icon sizes selected");
    }
    std::sort(sizes.begin(), sizes.end());
    int const largest = sizes.back();

    std::optional<RgbaImage> flattened;
    PngEncoder const encoder = png_encoder();
    std::vector<std::vector<unsigned char>> entries;
    for (int size : sizes) {
        RgbaImage picture;
        if (Layer const* layer = find_size_layer(document.layers(), size)) {
            picture = rgba_of(layer->pixels());
        } else {
            if (!flattened) {
                flattened = rgba_of(flatten_document_rgba8(document));
            }
            picture = flattened->width == size && flattened->height == size
                          ? *flattened
                          : fit_into_square(*flattened, size, options.nearest);
        }
        std::vector<unsigned char> entry;
        if (size == 256 && encoder != nullptr) {
            entry = encoder(picture);
        }
        if (entry.empty()) {
            entry = bitmap_entry(picture);
        }
        entries.push_back(std::move(entry));
    }

    std::vector<unsigned char> out;
    append_u16_le(out, 0);
    append_u16_le(out, options.cursor ? 2 : 1);
    append_u16_le(out, static_cast<std::uint16_t>(sizes.size()));
    std::size_t offset = 6 + 16 * sizes.size();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        int const size = sizes[i];
        auto const edge = static_cast<unsigned char>(size == 256 ? 0 : size);
        out.insert(out.end(), {edge, edge, 0, 0});
        if (options.cursor) {
            append_u16_le(out, static_cast<std::uint16_t>(scaled_hotspot(options.hotspot_x, size, largest)));
            append_u16_le(out, static_cast<std::uint16_t>(scaled_hotspot(options.hotspot_y, size, largest)));
        } else {
            append_u16_le(out, 1);
            append_u16_le(out, 32);
        }
        append_u32_le(out, static_cast<std::uint32_t>(entries[i].size()));
        append_u32_le(out, static_cast<std::uint32_t>(offset));
        offset += entries[i].size();
    }
    for (auto const& entry : entries) {
        out.insert(out.end(), entry.begin(), entry.end());
    }
    return out;
}

void DocumentIo::write_file(const Document& document, const std::filesystem::path& path, WriteOptions options)
{
    auto const bytes = write(document, std::move(options));
    formats::write_file_atomically(path, bytes, "Could not open ICO file for writing", "Could not write ICO file");
}

} // namespace velmor::ico
