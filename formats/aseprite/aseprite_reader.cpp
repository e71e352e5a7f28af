/*
 * Reads the first frame of a sprite file into a document. The header supplies size, depth and
 * validity flags; the chunk loop then collects layer records, cels and the palette, and only
 * afterwards are layers built, because a layer's pixels need its cel and the final palette. Layers
 * become nodes linked by index and are moved into the document as a tree at the end. Damaged
 * headers and cel data throw, whereas a chunk with an impossible size just ends the chunk loop.
 * Lesser losses go to the caller's warnings.
 */
#include "formats/aseprite/aseprite_blend_modes.h"
#include "formats/aseprite/aseprite_document_io.h"
#include "formats/aseprite/aseprite_losses.h"
#include "formats/shared/file_io.h"

#include <zlib.h>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>

namespace velmor::aseprite {

namespace {

constexpr char ended_message[] = "Aseprite data ended unexpectedly";
constexpr char inflate_message[] = "Aseprite cel data failed to decompress";

// Bounds-checked little-endian reads over the whole file.
class Cursor {
public:
    explicit Cursor(std::span<const unsigned char> data) : data_(data) {}

    std::size_t position() const { return position_; }
    // Takes positions past the end unchecked; the next read then throws through require.
    void seek(std::size_t position) { position_ = position; }
    std::size_t remaining() const { return position_ < data_.size() ? data_.size() - position_ : 0; }

    void require(std::size_t count) const
    {
        // Testing the position first keeps the subtraction from wrapping, and subtracting avoids
        // the overflow that position + count could have.
        if (position_ > data_.size() || data_.size() - position_ < count) {
            throw std::runtime_error(ended_message);
        }
    }
    std::uint8_t u8()
    {
        require(1);
        return data_[position_++];
    }
    std::uint16_t u16()
    {
        require(2);
        // Low byte first: E0 A5 reads as 0xA5E0.
        auto const value = static_cast<std::uint16_t>(data_[position_] | (data_[position_ + 1] << 8));
        position_ += 2;
        return value;
    }
    std::uint32_t u32()
    {
        // The low half is read in its own statement because the operands of | have no fixed
        // evaluation order.
        std::uint32_t const low = u16();
        return low | (static_cast<std::uint32_t>(u16()) << 16);
    }
    void skip(std::size_t count)
    {
        require(count);
        position_ += count;
    }
    // Strings carry a 16-bit byte length and no terminator; length 0 gives an empty string.
    std::string string()
    {
        std::size_t const length = u16();
        require(length);
        std::string text(reinterpret_cast<char const*>(data_.data() + position_), length);
        position_ += length;
        return text;
    }
    // Returns a view into the file data, not a copy, so it is valid only as long as that data.
    std::span<const unsigned char> bytes(std::size_t count)
    {
        require(count);
        auto const span = data_.subspan(position_, count);
        position_ += count;
        return span;
    }

private:
    // Not owned: the caller's bytes must outlive the cursor.
    std::span<const unsigned char> data_;
    std::size_t position_ = 0;
};

// A layer chunk's fields as stored. They are interpreted after the chunk loop, when the flags and
// cels they depend on are known.
struct LayerRecord {
    std::uint16_t flags = 0;
    std::uint16_t type = 0;
    std::uint16_t level = 0;
    std::uint16_t blend_mode = 0;
    std::uint8_t opacity = 255;
    std::string name;
};

// A cel's pixels stay in the file's own depth, exactly width * height * bytes per pixel long. The
// position is signed and may lie off the canvas.
struct CelRecord {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint8_t opacity = 255;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<unsigned char> pixels;
};

// Inflates into a buffer that grows only as output arrives, so a cel header
// claiming a huge size costs no more memory than its stream really yields.
std::vector<unsigned char> inflate_exactly(std::span<const unsigned char> stream, std::size_t expected)
{
    // Zeroed fields make zlib use its default allocator.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        throw std::runtime_error(inflate_message);
    }
    std::vector<unsigned char> out;
    // zlib declares its input pointer non-const but does not write through it.
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(std::min<std::size_t>(stream.size(), 0xFFFFFFFFu));
    int status = Z_OK;
    while (status == Z_OK) {
        std::size_t const have = out.size();
        // Output space starts at 64 KiB and doubles, up to one byte more than expected. That spare
        // byte exposes a stream that is too long, and gives zlib room even when expected is 0. For
        // 200000 expected bytes the steps are 65536, 65536 and 68929. The loop stops once out
        // exceeds expected, so the subtraction cannot wrap.
        std::size_t const room = std::min<std::size_t>({std::max<std::size_t>(have, 65536), expected + 1 - have,
                                                        std::size_t{1} << 30});
        out.resize(have + room);
        z.next_out = out.data() + have;
        z.avail_out = static_cast<uInt>(room);
        status = inflate(&z, Z_NO_FLUSH);
        // Trims the buffer to what was really produced, so out.size() is the true count for the
        // tests below.
        out.resize(have + (room - z.avail_out));
        if (out.size() > expected || (status == Z_BUF_ERROR && z.avail_in == 0)) {
            break;
        }
    }
    // Released before the check that throws, so a bad stream frees its zlib state too.
    inflateEnd(&z);
    // Both tests are needed: a truncated stream lacks the end status, and a complete one may still
    // hold too few bytes for the cel.
    if (status != Z_STREAM_END || out.size() != expected) {
        throw std::runtime_error(inflate_message);
    }
    return out;
}

// Entries a palette chunk does not set stay black.
void grow_palette(std::vector<RgbColor>& palette, std::size_t size)
{
    if (palette.size() < size) {
        palette.resize(size);
    }
}

// One layer of the tree being built; children are node indices, so that
// appending never leaves a reference to a moved layer.
struct Node {
    Layer layer;
    std::vector<std::size_t> children;
};

// Moves the layer out of its node, so a node can be built once only. Children were linked after
// their parent was stored and have higher indexes, so the recursion ends.
Layer build_layer(std::vector<Node>& nodes, std::size_t index)
{
    Layer layer = std::move(nodes[index].layer);
    for (std::size_t child : nodes[index].children) {
        layer.add_child(build_layer(nodes, child));
    }
    return layer;
}

} // namespace

bool sniff(std::span<const unsigned char> data)
{
    // The length test comes first because it guards the two byte reads.
    return data.size() >= 6 && (data[4] | (data[5] << 8)) == 0xA5E0;
}

bool DocumentIo::can_read(std::span<const unsigned char> data)
{
    return sniff(data);
}

Document DocumentIo::read(std::span<const unsigned char> data, std::vector<std::string>* warnings)
{
    if (data.size() < 4) {
        throw std::runtime_error("File is not an Aseprite image");
    }
    // Swatch files are caught before the signature test, which would otherwise reject them with
    // the general message. The length check above makes these four bytes readable.
    if (std::equal(data.begin(), data.begin() + 4, "ASEF")) {
        throw std::runtime_error("This is an Adobe swatch palette (.ase), not an Aseprite image. Load it from the "
                                 "Palette panel's Load Palette File instead.");
    }
    if (!sniff(data)) {
        throw std::runtime_error("File is not an Aseprite image");
    }
    Cursor cursor(data);
    // Requiring the whole 128-byte header here means the header reads below cannot run out of
    // data.
    cursor.require(128);
    cursor.skip(6);
    std::uint16_t const frames = cursor.u16();
    std::uint16_t const width = cursor.u16();
    std::uint16_t const height = cursor.u16();
    std::uint16_t const depth = cursor.u16();
    std::uint32_t const flags = cursor.u32();
    // Moves from offset 18 to 28, where the transparent index is stored.
    cursor.skip(10);
    std::uint8_t const transparent_index = cursor.u8();
    if (width == 0 || height == 0) {
        throw std::runtime_error("Aseprite image has invalid dimensions");
    }
    if (depth != 8 && depth != 16 && depth != 32) {
        throw std::runtime_error("Aseprite color depth is not supported");
    }
    if (frames == 0) {
        throw std::runtime_error("Aseprite file contains no frames");
    }
    // When this bit is clear the stored opacities are ignored and layers stay fully opaque.
    bool const layer_opacity_valid = (flags & 1) != 0;
    bool const group_mode_valid = (flags & 2) != 0;
    std::size_t const bytes_per_pixel = depth / 8;

    cursor.seek(128);
    std::uint32_t const frame_size = cursor.u32();
    if (cursor.u16() != 0xF1FA) {
        throw std::runtime_error("Aseprite frame header is damaged");
    }
    std::uint16_t const old_count = cursor.u16();
    cursor.skip(4);
    std::uint32_t const new_count = cursor.u32();
    // The 32-bit count replaces the 16-bit one unless it is zero.
    std::uint32_t const chunk_count = new_count != 0 ? new_count : old_count;
    // Widened to 64 bits, since a frame size near the 32-bit limit would wrap when 128 is added.
    std::uint64_t const frame_end = 128 + static_cast<std::uint64_t>(frame_size);

    std::vector<LayerRecord> layers;
    std::map<std::uint16_t, CelRecord> cels; // the first cel of a layer wins
    // Each entry keeps its alpha: an indexed pixel is its entry's colour at
    // the entry's alpha, as the format's own program draws it.
    std::vector<RgbColor> palette;
    std::vector<std::uint8_t> entry_alphas;
    int tilemap_layers = 0;
    // The first chunk follows the 128-byte file header and the 16-byte frame header.
    std::size_t chunk_start = 144;
    for (std::uint32_t c = 0; c < chunk_count; ++c) {
        if (chunk_start + 6 > frame_end) {
            break;
        }
        cursor.seek(chunk_start);
        std::uint32_t const size = cursor.u32();
        std::uint16_t const type = cursor.u16();
        // A size below 6 could not cover the chunk's own header, and 0 would keep the loop in
        // place. The header reads above succeeded, so chunk_start lies inside the data and the
        // subtraction cannot wrap. What was read so far is kept.
        if (size < 6 || size > data.size() - chunk_start) {
            break;
        }
        std::size_t const chunk_end = chunk_start + size;
        if (type == 0x2019) {
            // This palette chunk applies even when an older-style one came first, overwriting the
            // entries it names. The older style is taken only while the palette is empty.
            std::uint32_t const entries = cursor.u32();
            std::uint32_t const first = cursor.u32();
            std::uint32_t const last = cursor.u32();
            if (entries <= 256 && last < 256 && last >= first) {
                cursor.skip(8);
                grow_palette(palette, entries);
                // Keeps the alphas as long as the palette; entries not yet given an alpha are
                // opaque.
                entry_alphas.resize(palette.size(), 255);
                for (std::uint32_t i = first; i <= last; ++i) {
                    std::uint16_t const entry_flags = cursor.u16();
                    // Braced initialisers evaluate left to right, which keeps the reads in file
                    // order: red, green, blue.
                    RgbColor color{cursor.u8(), cursor.u8(), cursor.u8()};
                    std::uint8_t const alpha = cursor.u8();
                    if (entry_flags & 1) {
                        // The name is unused but has to be consumed, or the next entry would be
                        // read from the wrong place.
                        cursor.string();
                    }
                    // Entries numbered past the palette's size are read to keep the position, then
                    // dropped.
                    if (i < palette.size()) {
                        palette[i] = color;
                        entry_alphas[i] = alpha;
                    }
                }
            }
        } else if ((type == 0x0004 || type == 0x0011) && palette.empty()) {
            std::uint16_t const packets = cursor.u16();
            std::size_t index = 0;
            for (std::uint16_t p = 0; p < packets && cursor.position() + 2 <= chunk_end; ++p) {
                // The skip counts from the end of the previous packet: skip 2, count 3 fills 2 to
                // 4, and a following skip of 1 starts at 6.
                index += cursor.u8();
                std::size_t count = cursor.u8();
                // A byte cannot hold 256, so a full palette is stored as 0.
                if (count == 0) {
                    count = 256;
                }
                for (std::size_t i = 0; i < count; ++i, ++index) {
                    std::uint8_t rgb[3] = {cursor.u8(), cursor.u8(), cursor.u8()};
                    if (type == 0x0011) {
                        for (auto& component : rgb) {
                            // Scales 6-bit components to 8 bits by shifting, so 63 becomes 252.
                            component = static_cast<std::uint8_t>(component << 2);
                        }
                    }
                    // Indexes are 8-bit: colours past 255 can never be used,
                    // and skip counts alone would let a tiny chunk grow the
                    // list without bound.
                    if (index < 256) {
                        grow_palette(palette, index + 1);
                        palette[index] = RgbColor{rgb[0], rgb[1], rgb[2]};
                    }
                }
            }
        } else if (type == 0x2004) {
            LayerRecord record;
            record.flags = cursor.u16();
            record.type = cursor.u16();
            record.level = cursor.u16();
            cursor.skip(4);
            record.blend_mode = cursor.u16();
            record.opacity = cursor.u8();
            cursor.skip(3);
            record.name = cursor.string();
            // Tilemap layers are still recorded, because cels refer to layers by their position in
            // this list.
            if (record.type == 2) {
                ++tilemap_layers;
            }
            layers.push_back(std::move(record));
        } else if (type == 0x2005) {
            std::uint16_t const layer_index = cursor.u16();
            CelRecord cel;
            // The cast restores the sign: 0xFFFF becomes -1, a cel starting one pixel left of the
            // canvas.
            cel.x = static_cast<std::int16_t>(cursor.u16());
            cel.y = static_cast<std::int16_t>(cursor.u16());
            cel.opacity = cursor.u8();
            std::uint16_t const cel_type = cursor.u16();
            // A compressed cel too short for its fixed fields holds no image.
            bool const readable = cel_type == 0 || (cel_type == 2 && size >= 26);
            // Other cel types leave no record, so their layer is built as if it had no cel.
            if (readable) {
                cursor.skip(7);
                cel.width = cursor.u16();
                cel.height = cursor.u16();
                // Widened before multiplying, because 65535 * 65535 does not fit in an int.
                std::size_t const expected = static_cast<std::size_t>(cel.width) * cel.height * bytes_per_pixel;
                if (cel_type == 0) {
                    auto const raw = cursor.bytes(expected);
                    cel.pixels.assign(raw.begin(), raw.end());
                } else {
                    // The compressed stream starts 26 bytes into the chunk: 6 of chunk header and
                    // 20 of cel fields. The size test above keeps size - 26 from wrapping.
                    cel.pixels = inflate_exactly(data.subspan(chunk_start + 26, size - 26), expected);
                }
                cels.try_emplace(layer_index, std::move(cel));
            }
        }
        // Advances by the declared size, not the cursor, so unknown chunks and unread trailing
        // fields are stepped over.
        chunk_start = chunk_end;
    }

    if (layers.empty()) {
        throw std::runtime_error("Aseprite file contains no layers");
    }
    // Past this check an indexed file has at least one entry, which the palette.size() - 1 used
    // for its pixels relies on.
    if (depth == 8 && palette.empty()) {
        throw std::runtime_error("Indexed Aseprite file is missing its palette");
    }

    // Older-style palette chunks set no alphas, so their entries become opaque here.
    entry_alphas.resize(palette.size(), 255);
    Document document(width, height, PixelFormat::rgba8());
    // The cel's index of every pixel, by layer id, while the layers are built.
    std::map<unsigned long long, LayerIndexPlane> planes;
    std::vector<Node> nodes;
    std::vector<std::size_t> top_level;
    // Open groups by level, levels strictly ascending; a level without an
    // entry is an empty slot, and so is a non-group layer's entry.
    std::vector<std::pair<std::uint16_t, std::optional<std::size_t>>> open;
    std::vector<std::string> unsupported_modes;
    for (std::size_t index = 0; index < layers.size(); ++index) {
        LayerRecord const& record = layers[index];
        // Skipped without renumbering: index still counts this layer, so later layers find their
        // own cels.
        if (record.type == 2) {
            continue;
        }
        bool const group = record.type == 1;
        BlendMode mode = BlendMode::normal;
        // Without the flag a group's stored mode is not looked at; it stays Normal and raises no
        // warning.
        if (!group || group_mode_valid) {
            if (auto const mapped = blend_mode_for_code(record.blend_mode)) {
                mode = *mapped;
            } else {
                unsupported_modes.push_back(record.name);
            }
        }
        std::optional<Layer> made;
        if (group) {
            made.emplace(document.allocate_layer_id(), record.name, LayerKind::group);
            if (layer_opacity_valid && group_mode_valid) {
                made->set_opacity(record.opacity / 255.0f);
            }
        } else {
            auto const found = cels.find(static_cast<std::uint16_t>(index));
            CelRecord const* cel = found == cels.end() ? nullptr : &found->second;
            // A layer without a cel, or with a zero-sized one, becomes a single transparent pixel.
            int const w = cel ? std::max(1, cel->width) : 1;
            int const h = cel ? std::max(1, cel->height) : 1;
            PixelBuffer pixels(w, h, PixelFormat::rgba8());
            pixels.clear(0);
            std::vector<std::uint8_t> indices;
            if (cel != nullptr) {
                auto out = pixels.data();
                bool const background = (record.flags & 8) != 0;
                if (depth == 8) {
                    indices.assign(cel->pixels.begin(), cel->pixels.end());
                }
                std::size_t const count = static_cast<std::size_t>(cel->width) * cel->height;
                for (std::size_t i = 0; i < count; ++i) {
                    unsigned char const* p = cel->pixels.data() + i * bytes_per_pixel;
                    unsigned char* o = out.data() + i * 4;
                    if (depth == 32) {
                        std::copy_n(p, 4, o);
                    } else if (depth == 16) {
                        // Greyscale pixels hold a value and an alpha byte.
                        o[0] = o[1] = o[2] = p[0];
                        o[3] = p[1];
                    } else if (p[0] != transparent_index || background) {
                        // An index beyond the palette takes the last entry. Transparent-index
                        // pixels on ordinary layers skip this branch and keep the cleared zeros.
                        std::size_t const entry = std::min<std::size_t>(p[0], palette.size() - 1);
                        RgbColor const color = palette[entry];
                        o[0] = color.r;
                        o[1] = color.g;
                        o[2] = color.b;
                        // The background layer draws every index opaque.
                        o[3] = background ? 255 : entry_alphas[entry];
                    }
                }
            }
            made.emplace(document.allocate_layer_id(), record.name, std::move(pixels));
            if (cel != nullptr) {
                made->set_bounds(Rect{cel->x, cel->y, w, h});
                // The sizes differ for a zero-sized cel widened to 1 x 1 (0 against 1) and for
                // other depths, whose list is empty, so a stored plane fits its layer's bounds.
                if (indices.size() == std::size_t(w) * std::size_t(h)) {
                    planes[made->id()] = LayerIndexPlane{
                        made->bounds(), std::make_shared<std::vector<std::uint8_t> const>(std::move(indices))};
                }
                // 65025 is 255 * 255, so layer and cel opacity multiply: 128 and 128 give about
                // 0.25.
                made->set_opacity(layer_opacity_valid ? record.opacity * static_cast<float>(cel->opacity) / 65025.0f
                                                      : 1.0f);
            } else if (layer_opacity_valid) {
                made->set_opacity(record.opacity / 255.0f);
            }
        }
        made->set_visible((record.flags & 1) != 0);
        made->set_blend_mode(mode);

        // Taken before the push, when the size is still the index the new node will get.
        std::size_t const node = nodes.size();
        nodes.push_back(Node{std::move(*made), {}});
        std::uint16_t const level = record.level;
        std::optional<std::size_t> parent;
        if (level > 0) {
            // The parent is the open entry exactly one level up. If a level was skipped, or that
            // entry is not a group, the layer goes to the top level.
            auto const slot = std::lower_bound(open.begin(), open.end(), static_cast<std::uint16_t>(level - 1),
                                               [](auto const& entry, std::uint16_t l) { return entry.first < l; });
            if (slot != open.end() && slot->first == level - 1) {
                parent = slot->second;
            }
        }
        if (parent) {
            nodes[*parent].children.push_back(node);
        } else {
            top_level.push_back(node);
        }
        // Closes this level and deeper ones before adding the layer, which keeps the list
        // ascending. After groups at levels 0 and 1 and a layer at 2, a new level 1 layer leaves
        // just the level 0 entry, its parent.
        auto const cut = std::lower_bound(open.begin(), open.end(), level,
                                          [](auto const& entry, std::uint16_t l) { return entry.first < l; });
        open.erase(cut, open.end());
        open.emplace_back(level, group ? std::optional<std::size_t>(node) : std::nullopt);
    }
    // Runs once all nodes are linked, because building empties them; file order is kept among
    // siblings.
    for (std::size_t node : top_level) {
        document.add_layer(build_layer(nodes, node));
    }
    if (depth == 8 && !palette.empty() && palette.size() <= 256) {
        // The transparent entry stays in the palette where the file put it.
        std::int32_t const marked = transparent_index < palette.size() ? std::int32_t(transparent_index) : -1;
        // The planes are keyed by the ids the layers received above and are moved in, so planes
        // must not be used after this.
        document.indexed_palette() = IndexedPalette{palette, 8, marked, entry_alphas, std::move(planes)};
    }
    // A save that keeps one frame names what it leaves out.
    document.metadata().values[opened_frames_key] = std::to_string(frames);
    // The format stores no resolution; other programs show a sprite at 72 ppi.
    document.print_settings().horizontal_resolution = aseprite_resolution;
    document.print_settings().vertical_resolution = aseprite_resolution;

    // A null list drops the messages and leaves the imported document the same.
    if (warnings != nullptr) {
        if (frames > 1) {
            warnings->push_back("Imported the first frame only (" + std::to_string(frames) +
                                " frames in the file); animation import is not supported yet");
        }
        if (!unsupported_modes.empty()) {
            std::string list;
            for (auto const& name : unsupported_modes) {
                list += (list.empty() ? "" : ", ") + name;
            }
            warnings->push_back("Unsupported blend modes were replaced with Normal on: " + list);
        }
        if (tilemap_layers > 0) {
            warnings->push_back("Skipped " + std::to_string(tilemap_layers) + " tilemap layers (not supported)");
        }
    }
    return document;
}

Document DocumentIo::read_file(const std::filesystem::path& path, std::vector<std::string>* warnings)
{
    // Holds the whole file in memory until read returns, as its cursor only views these bytes.
    auto const bytes = formats::read_whole_file(path, "Could not open Aseprite file");
    // Sprite layers keep their own names.
    return read(bytes, warnings);
}

} // namespace velmor::aseprite
