/*
 * Keeps a document's layers, saved channels and id counters consistent as they are added, found,
 * moved and removed. Layers form a tree, searched through the layer tree helpers, while channels
 * are a flat list. Adding a layer moves the layer counter past its id and makes it active;
 * removing one may pass the active role on and drop smart-filter records. Additions check their
 * input before they change anything, so a refused call leaves the document as it was.
 */
#include "core/model/document.h"

#include "core/model/layer_tree.h"
#include "core/model/smart_object_metadata.h"

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>
#include <utility>

namespace velmor {
namespace {

// Both counters treat this value specially, since adding 1 to it would wrap to the reserved id 0:
// the layer counter stops here, the channel counter goes back to 1.
constexpr unsigned long long largest_id = std::numeric_limits<unsigned long long>::max();

void require_non_negative_size(int width, int height)
{
    if (width < 0 || height < 0) {
        throw std::invalid_argument("Document dimensions cannot be negative");
    }
}

// Gathers the ids of a whole subtree, the layer itself included. Layers without one add nothing,
// and an id placed several times is kept once.
void collect_placed_uuids(Layer const& layer, std::set<std::string>& uuids)
{
    std::string uuid = smart_object_placed_uuid(layer);
    if (!uuid.empty()) {
        uuids.insert(std::move(uuid));
    }
    for (Layer const& child : layer.children()) {
        collect_placed_uuids(child, uuids);
    }
}

// The last layer of the list, descending into the last children as deep as
// they go: the layer the panel shows at the very top.
std::optional<unsigned long long> top_most_layer_id(std::vector<Layer> const& layers)
{
    if (layers.empty()) {
        return std::nullopt;
    }
    Layer const* layer = &layers.back();
    while (!layer->children().empty()) {
        layer = &layer->children().back();
    }
    return layer->id();
}

} // namespace

Document::Document() = default;

Document::Document(int width, int height, PixelFormat format)
    : width_(width)
    , height_(height)
    , format_(format)
{
    require_non_negative_size(width, height);
    // Copied once, at construction; a later set_format changes the format but not this state.
    color_state_.color_model = format.color_model;
    color_state_.bit_depth = format.bit_depth;
}

void Document::resize_canvas(int width, int height)
{
    // Checked before either side is assigned, so a refused size changes neither.
    require_non_negative_size(width, height);
    width_ = width;
    height_ = height;
}

unsigned long long Document::allocate_layer_id()
{
    // The largest value is never handed out: it is where the counter stops,
    // so a layer added with that id cannot be given out twice.
    if (next_layer_id_ == largest_id) {
        throw std::overflow_error("No layer ids remain available");
    }
    return next_layer_id_++;
}

Layer& Document::add_pixel_layer(std::string name, PixelBuffer pixels)
{
    // Tested before an id is taken, so a refused buffer uses none up.
    if (pixels.width() != width_ || pixels.height() != height_) {
        throw std::invalid_argument("Initial pixel layer must match document dimensions");
    }
    unsigned long long const id = allocate_layer_id();
    layers_.emplace_back(id, std::move(name), std::move(pixels));
    active_layer_id_ = id;
    // The reference points into the vector: a later addition or removal may invalidate it.
    return layers_.back();
}

Layer& Document::add_layer(Layer layer)
{
    unsigned long long const id = layer.id();
    if (id == 0) {
        throw std::invalid_argument("Layer id 0 is reserved");
    }
    // The counter only ever grows. With the counter at 5, adding id 9 moves it to 10, while adding
    // id 3 leaves it at 5.
    next_layer_id_ = std::max(next_layer_id_, id == largest_id ? largest_id : id + 1);
    layers_.push_back(std::move(layer));
    active_layer_id_ = id;
    return layers_.back();
}

Layer* Document::find_layer(unsigned long long id)
{
    return find_layer_in_tree(layers_, id);
}

Layer const* Document::find_layer(unsigned long long id) const
{
    return find_layer_in_tree(layers_, id);
}

void Document::set_active_layer(unsigned long long id)
{
    if (!find_layer(id)) {
        throw std::invalid_argument("Cannot activate a layer that does not exist");
    }
    active_layer_id_ = id;
}

bool Document::remove_layer(unsigned long long id)
{
    std::set<std::string> placed_uuids;
    // The ids must be read now, because the layer and its children are gone after the next step.
    if (Layer const* layer = find_layer(id)) {
        collect_placed_uuids(*layer, placed_uuids);
    }
    if (!take_layer_from_tree(layers_, id)) {
        return false;
    }
    // The active layer may also have sat inside a removed group, in which case its id no longer
    // resolves. When no layer remains, the active id becomes empty.
    if (active_layer_id_ && (*active_layer_id_ == id || !find_layer(*active_layer_id_))) {
        active_layer_id_ = top_most_layer_id(layers_);
    }
    // Several layers may place the same id, so a record goes only when no remaining layer, at any
    // depth, still uses it.
    if (!placed_uuids.empty()) {
        std::set<std::string> still_placed;
        for (Layer const& layer : layers_) {
            collect_placed_uuids(layer, still_placed);
        }
        for (std::string const& uuid : placed_uuids) {
            if (!still_placed.contains(uuid)) {
                metadata_.smart_filter_effects.remove(uuid);
            }
        }
    }
    return true;
}

DocumentChannel& Document::add_channel(DocumentChannel channel)
{
    if (channel.id() == 0) {
        throw std::invalid_argument("Document channel id 0 is reserved");
    }
    if (find_channel(channel.id())) {
        throw std::invalid_argument("Document channel ids must be unique");
    }
    if (channel.pixels().format() != PixelFormat::gray8()) {
        throw std::invalid_argument("Document channels must use 8-bit grayscale pixels");
    }
    if (channel.pixels().width() != width_ || channel.pixels().height() != height_) {
        throw std::invalid_argument("Document channels must match document dimensions");
    }
    // The full limit applies here, with nothing reserved: an RGB document takes its 53rd channel
    // and refuses the 54th.
    if (channels_.size() >= maximum_saved_channel_count(false)) {
        throw std::length_error("Document has reached Photoshop's 56-channel limit");
    }
    // Only a starting point for the next search, so wrapping to 1 is harmless even if that id is
    // in use.
    if (channel.id() >= next_channel_id_) {
        next_channel_id_ = channel.id() == largest_id ? 1 : channel.id() + 1;
    }
    channels_.push_back(std::move(channel));
    return channels_.back();
}

DocumentChannel* Document::find_channel(unsigned long long id)
{
    auto it = std::find_if(channels_.begin(), channels_.end(), [id](DocumentChannel const& c) { return c.id() == id; });
    return it == channels_.end() ? nullptr : &*it;
}

DocumentChannel const* Document::find_channel(unsigned long long id) const
{
    // The writable overload only searches, so casting const away changes nothing, and the result
    // is const again.
    return const_cast<Document*>(this)->find_channel(id);
}

bool Document::remove_channel(unsigned long long id)
{
    return std::erase_if(channels_, [id](DocumentChannel const& c) { return c.id() == id; }) > 0;
}

bool Document::rename_channel(unsigned long long id, std::string name)
{
    DocumentChannel* channel = find_channel(id);
    if (!channel) {
        return false;
    }
    channel->set_name(std::move(name));
    return true;
}

bool Document::reorder_channel(unsigned long long id, unsigned long index)
{
    // Tested before the id, so a bad index throws even for an unknown channel; an empty list
    // refuses every index.
    if (index >= channels_.size()) {
        throw std::out_of_range("Document channel reorder index is out of range");
    }
    auto it = std::find_if(channels_.begin(), channels_.end(), [id](DocumentChannel const& c) { return c.id() == id; });
    if (it == channels_.end()) {
        return false;
    }
    std::size_t const from = std::size_t(it - channels_.begin());
    if (from == index) {
        return true;
    }
    DocumentChannel moved = std::move(*it);
    channels_.erase(it);
    // The index is the final position, counted after the erase: moving A to 2 in A B C D leaves B
    // C D, then gives B C A D. The last index inserts at the end.
    channels_.insert(channels_.begin() + std::ptrdiff_t(index), std::move(moved));
    return true;
}

unsigned long long Document::allocate_channel_id()
{
    unsigned long long const start = next_channel_id_ == 0 ? 1 : next_channel_id_;
    unsigned long long candidate = start;
    // Tries each id once, from the counter round to where it began, skipping 0. With the counter
    // at 4 and ids 4 and 5 taken, it returns 6 and leaves the counter at 7.
    do {
        next_channel_id_ = candidate == largest_id ? 1 : candidate + 1;
        if (!find_channel(candidate)) {
            return candidate;
        }
        candidate = next_channel_id_;
    } while (candidate != start);
    throw std::overflow_error("No document channel ids remain available");
}

std::string Document::next_alpha_channel_name() const
{
    std::set<std::string> names;
    for (DocumentChannel const& channel : channels_) {
        names.insert(channel.name());
    }
    // The lowest free number wins, so gaps are filled: with "Alpha 1" and "Alpha 3" present the
    // answer is "Alpha 2". Nothing is reserved, so the same name comes back until a channel
    // carries it.
    for (unsigned long long n = 1;; ++n) {
        std::string name = "Alpha " + std::to_string(n);
        if (!names.contains(name)) {
            return name;
        }
        if (n == largest_id) {
            throw std::overflow_error("No alpha channel names remain available");
        }
    }
}

std::size_t Document::maximum_saved_channel_count(bool reserve_one) const
{
    // The default assumes three colour channels, 56 - 3, and covers every model not named below.
    // Reserving one turns 53 into 52.
    std::size_t count = 53;
    if (format_.color_model == ColorModel::grayscale) {
        count = 55;
    } else if (format_.color_model == ColorModel::cmyk) {
        count = 52;
    }
    return reserve_one ? count - 1 : count;
}

} // namespace velmor
