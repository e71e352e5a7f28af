/*
 * Carries out the edits on a layer, renews the revision numbers that report them, and reads and
 * writes values kept inside Photoshop blocks. Name, clipping and bounds renew the render revision
 * alone, pixel changes renew all three, and edits such as opacity, mask or style renew render and
 * content. Blend-if values are decoded from the raw payload on demand, not stored beside it. The
 * free functions that write a block ask for the layer's writable block list, and that call is what
 * renews its revisions.
 */
#include "core/model/layer.h"

#include "core/model/revision_counter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <stdexcept>

namespace velmor {
namespace {

// Read once per process: tracing is for a developer chasing a cache that
// rebuilds too often, and must cost nothing when off.
bool revision_trace_enabled()
{
    static bool const enabled = std::getenv("VELMOR_REV_TRACE") != nullptr;
    return enabled;
}

bool is_unit_interval(float value)
{
    // Written so that NaN fails too.
    return value >= 0.0f && value <= 1.0f;
}

std::uint32_t read_be32(std::uint8_t const* bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8)
        | std::uint32_t(bytes[3]);
}

// Shifting makes the result independent of the machine's byte order. The bytes 3F F0 followed by
// six zeros give 1.0.
double read_be_double(std::uint8_t const* bytes)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        bits = (bits << 8) | bytes[i];
    }
    return std::bit_cast<double>(bits);
}

void write_be_double(std::uint8_t* bytes, double value)
{
    std::uint64_t const bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        bytes[i] = std::uint8_t(bits >> (56 - 8 * i));
    }
}

// The set drops duplicates and keeps the ids ascending; next_photoshop_layer_id() relies on both.
void collect_photoshop_layer_ids(std::vector<Layer> const& layers, std::set<std::uint32_t>& ids)
{
    for (Layer const& layer : layers) {
        if (auto id = photoshop_layer_id(layer)) {
            ids.insert(*id);
        }
        collect_photoshop_layer_ids(layer.children(), ids);
    }
}

} // namespace

// Relies on bounds_ being declared before pixels_: members initialise in declaration order, so the
// size is read before the buffer is moved away.
Layer::Layer(unsigned long long id, std::string name, PixelBuffer pixels)
    : id_(id)
    , name_(std::move(name))
    , bounds_(Rect::from_size(pixels.width(), pixels.height()))
    , pixels_(std::move(pixels))
{
    renew_all();
}

Layer::Layer(unsigned long long id, std::string name, LayerKind kind)
    : id_(id)
    , name_(std::move(name))
    , kind_(kind)
{
    renew_all();
}

void Layer::renew_render()
{
    render_revision_ = take_layer_revision();
}

// Each revision takes its own number from the counter, so compare a revision with its own earlier
// value, not with the other two.
void Layer::renew_render_and_content()
{
    render_revision_ = take_layer_revision();
    content_revision_ = take_layer_revision();
}

void Layer::renew_all()
{
    render_revision_ = take_layer_revision();
    content_revision_ = take_layer_revision();
    pixel_revision_ = take_layer_revision();
}

void Layer::trace_change(char const* what) const
{
    if (revision_trace_enabled()) {
        std::fprintf(stderr, "REVBUMP %s %s\n", what, name_.c_str());
    }
}

LayerBlendIf Layer::blend_if() const
{
    return decode_layer_blend_if(raw_psd_blending_ranges_).blend_if;
}

BlendIfPayloadStatus Layer::blend_if_payload_status() const
{
    DecodedLayerBlendIf const decoded = decode_layer_blend_if(raw_psd_blending_ranges_);
    // An identity record limits nothing, whichever channels it means, so it stays `decoded` on an
    // incompatible layer. blend_if() does not make this test and returns the decoded ranges
    // regardless, so callers need the status as well.
    if (decoded.status == BlendIfPayloadStatus::decoded && !blend_if_rgb_compatible_
        && !blend_if_is_identity(decoded.blend_if)) {
        return BlendIfPayloadStatus::unsupported;
    }
    return decoded.status;
}

// Overload choice follows constness: merely reading through a non-const Layer picks this one and
// renews all revisions, so readers should hold a const reference.
PixelBuffer& Layer::pixels()
{
    trace_change("pixels");
    renew_all();
    return pixels_;
}

// Renews this layer once, at the call. Later edits to a child through the list renew only the
// child's numbers. Unlike add_child(), it leaves kind_ as it is.
std::vector<Layer>& Layer::children()
{
    trace_change("children");
    renew_render_and_content();
    return children_;
}

LayerMetadata& Layer::metadata()
{
    trace_change("metadata");
    renew_render_and_content();
    return metadata_;
}

std::optional<LayerMask>& Layer::mask()
{
    trace_change("mask");
    renew_render_and_content();
    return mask_;
}

std::vector<UnknownPsdBlock>& Layer::unknown_psd_blocks()
{
    trace_change("unknown_psd_blocks");
    renew_render_and_content();
    return unknown_psd_blocks_;
}

LayerStyle& Layer::layer_style()
{
    trace_change("layer_style");
    renew_render_and_content();
    return layer_style_;
}

void Layer::set_pixels(PixelBuffer pixels)
{
    // Read before the move below. Any earlier offset is lost, so a caller that wants another
    // position calls set_bounds() afterwards.
    bounds_ = Rect::from_size(pixels.width(), pixels.height());
    pixels_ = std::move(pixels);
    kind_ = LayerKind::pixel;
    renew_all();
}

void Layer::set_opacity(float opacity)
{
    if (!is_unit_interval(opacity)) {
        throw std::out_of_range("Layer opacity must be in the inclusive range [0, 1]");
    }
    opacity_ = opacity;
    renew_render_and_content();
}

void Layer::set_fill_opacity(float opacity)
{
    if (!is_unit_interval(opacity)) {
        throw std::out_of_range("Layer fill opacity must be in the inclusive range [0, 1]");
    }
    fill_opacity_ = opacity;
    renew_render_and_content();
}

void Layer::set_blend_mode(BlendMode mode)
{
    blend_mode_ = mode;
    renew_render_and_content();
}

void Layer::set_lock_flags(unsigned int flags)
{
    // Flags of 9 (binary 1001) are stored as 1.
    lock_flags_ = flags & 7u;
    renew_render_and_content();
}

// Both checks come before the store, so a throw leaves the old mask and the revisions in place.
void Layer::set_mask(LayerMask mask)
{
    if (mask.pixels.format() != PixelFormat::gray8()) {
        throw std::invalid_argument("Layer masks must use 8-bit grayscale pixels");
    }
    if (mask.bounds.width != mask.pixels.width() || mask.bounds.height != mask.pixels.height()) {
        throw std::invalid_argument("Layer mask bounds must match mask pixel dimensions");
    }
    mask_ = std::move(mask);
    renew_render_and_content();
}

void Layer::clear_mask()
{
    mask_.reset();
    renew_render_and_content();
}

bool Layer::set_blend_if(LayerBlendIf const& blend_if, bool force)
{
    DecodedLayerBlendIf const current = decode_layer_blend_if(raw_psd_blending_ranges_);
    // The same rule as in blend_if_payload_status(), applied to the record already decoded here.
    bool const unsupported = current.status == BlendIfPayloadStatus::unsupported
        || (!blend_if_rgb_compatible_ && current.status == BlendIfPayloadStatus::decoded
            && !blend_if_is_identity(current.blend_if));
    if (unsupported && !force) {
        return false;
    }
    std::vector<std::uint8_t> encoded = force
        ? encode_layer_blend_if(blend_if, std::span<std::uint8_t const>())
        : encode_layer_blend_if(blend_if, raw_psd_blending_ranges_);
    // Setting the same values again renews nothing when the bytes match, so caches stay valid. An
    // incompatible layer still goes through, because its flag must become true even if the bytes
    // are equal.
    if (encoded != raw_psd_blending_ranges_ || !blend_if_rgb_compatible_) {
        raw_psd_blending_ranges_ = std::move(encoded);
        blend_if_rgb_compatible_ = true;
        renew_render_and_content();
    }
    return true;
}

void Layer::set_blend_if_payload(std::vector<std::uint8_t> payload, bool rgb_compatible)
{
    if (payload == raw_psd_blending_ranges_ && rgb_compatible == blend_if_rgb_compatible_) {
        return;
    }
    raw_psd_blending_ranges_ = std::move(payload);
    blend_if_rgb_compatible_ = rgb_compatible;
    renew_render_and_content();
}

void Layer::set_smart_filter_stack(SmartFilterStack stack)
{
    // Replaces the pointer, not the stack behind it, so copies of this layer keep the stack they
    // had.
    smart_filter_stack_ = std::make_shared<SmartFilterStack const>(std::move(stack));
    renew_render_and_content();
}

void Layer::clear_smart_filter_stack()
{
    if (smart_filter_stack_) {
        smart_filter_stack_.reset();
        renew_render_and_content();
    }
}

// Turns a layer of any kind into a group but leaves its own pixels and bounds in place.
void Layer::add_child(Layer child)
{
    children_.push_back(std::move(child));
    kind_ = LayerKind::group;
    renew_render_and_content();
}

void Layer::set_name(std::string name)
{
    name_ = std::move(name);
    renew_render();
}

void Layer::set_clipped(bool clipped)
{
    clipped_ = clipped;
    renew_render();
}

void Layer::set_bounds(Rect bounds)
{
    bounds_ = bounds;
    renew_render();
}

// set_visible() renews nothing by itself; a caller that needs a new render revision after it can
// get one here.
void Layer::mark_render_changed()
{
    renew_render();
}

// Only the top id changes. Children keep theirs, so a cloned group placed in the same tree repeats
// the ids below it.
Layer Layer::clone_with_id(unsigned long long id) const
{
    Layer copy(*this);
    copy.id_ = id;
    return copy;
}

// A block of the wrong size or with value 0 is passed over and the search goes on. The bytes 00 00
// 01 02 read as 258.
std::optional<std::uint32_t> photoshop_layer_id(Layer const& layer)
{
    for (UnknownPsdBlock const& block : layer.unknown_psd_blocks()) {
        if (block.key == "lyid" && block.data.size() == 4) {
            std::uint32_t const value = read_be32(block.data.data());
            if (value != 0) {
                return value;
            }
        }
    }
    return std::nullopt;
}

void set_photoshop_layer_id(Layer& layer, std::uint32_t id)
{
    if (id == 0) {
        throw std::invalid_argument("Photoshop layer id 0 is reserved");
    }
    // Asking for the writable list renews revisions, so the id is checked before this.
    std::vector<UnknownPsdBlock>& blocks = layer.unknown_psd_blocks();
    auto const first = std::find_if(blocks.begin(), blocks.end(), [](UnknownPsdBlock const& b) { return b.key == "lyid"; });
    // With blocks a, lyid, b, lyid the index is 1; the erase leaves a, b and the insert gives a,
    // lyid, b. Without a "lyid" block the new one goes to the end.
    std::size_t const index = first == blocks.end() ? blocks.size() : std::size_t(first - blocks.begin());
    // A copy, because the erase below would leave a reference dangling. It keeps the first block's
    // other fields.
    UnknownPsdBlock block = first == blocks.end() ? UnknownPsdBlock{"lyid", {}, false, -1} : *first;
    block.data = {std::uint8_t(id >> 24), std::uint8_t(id >> 16), std::uint8_t(id >> 8), std::uint8_t(id)};
    std::erase_if(blocks, [](UnknownPsdBlock const& b) { return b.key == "lyid"; });
    // No "lyid" block stands before the first one, so erasing them all leaves
    // its index pointing at the same place.
    blocks.insert(blocks.begin() + std::ptrdiff_t(std::min(index, blocks.size())), std::move(block));
}

std::uint32_t next_photoshop_layer_id(std::vector<Layer> const& layers)
{
    std::set<std::uint32_t> used;
    collect_photoshop_layer_ids(layers, used);
    if (used.empty()) {
        return 1;
    }
    std::uint32_t const largest = *used.rbegin();
    if (largest != UINT32_MAX) {
        return largest + 1;
    }
    // Finds the first gap in the ascending ids, which hold no 0. With 1, 2, 5 and 4294967295 in
    // use, candidate climbs to 3, meets 5 and stops, so the result is 3.
    std::uint32_t candidate = 1;
    for (std::uint32_t value : used) {
        if (value != candidate) {
            break;
        }
        // One more increment would wrap to 0, the reserved id.
        if (candidate == UINT32_MAX) {
            return 1;
        }
        ++candidate;
    }
    return candidate;
}

std::pair<double, double> layer_effects_reference_point(Layer const& layer)
{
    for (UnknownPsdBlock const& block : layer.unknown_psd_blocks()) {
        if (block.key == "fxrp" && block.data.size() == 16) {
            return {read_be_double(block.data.data()), read_be_double(block.data.data() + 8)};
        }
    }
    return {0.0, 0.0};
}

void set_layer_effects_reference_point(Layer& layer, double x, double y)
{
    std::vector<UnknownPsdBlock>& blocks = layer.unknown_psd_blocks();
    auto block = std::find_if(blocks.begin(), blocks.end(), [](UnknownPsdBlock const& b) { return b.key == "fxrp"; });
    if (block == blocks.end()) {
        blocks.push_back(UnknownPsdBlock{"fxrp", {}, false, -1});
        // push_back may have moved the storage, so the iterator is taken anew.
        block = blocks.end() - 1;
    }
    // The reader skips sizes other than 16, so a block of another length is brought to 16 before
    // both halves are overwritten.
    block->data.resize(16, 0);
    write_be_double(block->data.data(), x);
    write_be_double(block->data.data() + 8, y);
}

} // namespace velmor
