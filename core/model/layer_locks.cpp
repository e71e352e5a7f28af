/*
 * Reads and writes the lock bits in a layer's lock word, and works out which locks reach a layer
 * from the groups around it. The own-word functions touch just the layer they are given. The tree
 * functions take the top list and an id and go through find_lock_words, which computes the
 * inherited and the combined word afresh in one descent, so nothing has to be updated elsewhere
 * when a group's locks change.
 */
#include "core/model/layer_locks.h"

#include <optional>

namespace velmor {
namespace {

// The two results of one search: `ancestors` holds the bits inherited from enclosing groups,
// `effective` holds those plus the layer's own.
struct LockWords {
    unsigned int effective = 0;
    unsigned int ancestors = 0;
};

// Only groups pass their locks on, so only groups are descended.
std::optional<LockWords> find_lock_words(std::vector<Layer> const& layers, unsigned long long id, unsigned int carried)
{
    for (Layer const& layer : layers) {
        // With a group locked 4 around a group locked 1 around a layer locked 2, the layer is
        // reached with carried 5 and combined 7.
        unsigned int const combined = layer.lock_flags() | carried;
        if (layer.id() == id) {
            return LockWords{combined, carried};
        }
        if (layer.kind() == LayerKind::group) {
            if (auto found = find_lock_words(layer.children(), id, combined)) {
                return found;
            }
        }
    }
    return std::nullopt;
}

bool has_bits(unsigned int word, unsigned int bits)
{
    // Every requested bit must be set: word 5 contains 4 but not 7, so a partly locked layer does
    // not count as locked for layer_lock_all.
    return (word & bits) == bits;
}

} // namespace

unsigned int layer_lock_flags(Layer const& layer)
{
    return layer.lock_flags();
}

void set_layer_lock_flags(Layer& layer, unsigned int flags)
{
    layer.set_lock_flags(flags);
}

void set_layer_lock_flag(Layer& layer, unsigned int bits, bool on)
{
    layer.set_lock_flags(on ? layer.lock_flags() | bits : layer.lock_flags() & ~bits);
}

bool layer_locks_transparent_pixels(Layer const& layer)
{
    return has_bits(layer.lock_flags(), layer_lock_transparent_pixels);
}

bool layer_locks_image_pixels(Layer const& layer)
{
    return has_bits(layer.lock_flags(), layer_lock_image_pixels);
}

bool layer_locks_position(Layer const& layer)
{
    return has_bits(layer.lock_flags(), layer_lock_position);
}

bool layer_locks_all(Layer const& layer)
{
    return has_bits(layer.lock_flags(), layer_lock_all);
}

bool layer_is_locked(Layer const& layer)
{
    return layer_locks_all(layer);
}

void set_layer_locks_transparent_pixels(Layer& layer, bool on)
{
    set_layer_lock_flag(layer, layer_lock_transparent_pixels, on);
}

void set_layer_locks_image_pixels(Layer& layer, bool on)
{
    set_layer_lock_flag(layer, layer_lock_image_pixels, on);
}

void set_layer_locks_position(Layer& layer, bool on)
{
    set_layer_lock_flag(layer, layer_lock_position, on);
}

void set_layer_locks_all(Layer& layer, bool on)
{
    // Replaces the whole word, so switching off also clears locks that were set one at a time.
    layer.set_lock_flags(on ? layer_lock_all : 0);
}

void set_layer_locked(Layer& layer, bool on)
{
    set_layer_locks_all(layer, on);
}

unsigned int layer_effective_lock_flags(std::vector<Layer> const& layers, unsigned long long id)
{
    auto words = find_lock_words(layers, id, 0);
    return words ? words->effective : 0;
}

unsigned int layer_ancestor_lock_flags(std::vector<Layer> const& layers, unsigned long long id)
{
    auto words = find_lock_words(layers, id, 0);
    return words ? words->ancestors : 0;
}

bool layer_effectively_locks_transparent_pixels(std::vector<Layer> const& layers, unsigned long long id)
{
    return has_bits(layer_effective_lock_flags(layers, id), layer_lock_transparent_pixels);
}

bool layer_effectively_locks_image_pixels(std::vector<Layer> const& layers, unsigned long long id)
{
    return has_bits(layer_effective_lock_flags(layers, id), layer_lock_image_pixels);
}

bool layer_effectively_locks_position(std::vector<Layer> const& layers, unsigned long long id)
{
    return has_bits(layer_effective_lock_flags(layers, id), layer_lock_position);
}

bool layer_is_effectively_locked(std::vector<Layer> const& layers, unsigned long long id)
{
    return has_bits(layer_effective_lock_flags(layers, id), layer_lock_all);
}

bool layer_has_locked_ancestor(std::vector<Layer> const& layers, unsigned long long id)
{
    // A single inherited bit is enough here, unlike layer_is_effectively_locked, which needs all
    // three.
    return layer_ancestor_lock_flags(layers, id) != 0;
}

} // namespace velmor
