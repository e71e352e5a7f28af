/*
 * Defines the lock bits and two sets of functions over them. One set reads or changes a layer's
 * own word; the other takes the whole tree and an id and only reads, adding what enclosing groups
 * pass down. A layer can therefore be free by its own word and still be locked through the tree.
 */
#pragma once

#include "core/model/layer.h"

#include <vector>

namespace velmor {

inline constexpr unsigned int layer_lock_transparent_pixels = 1;
inline constexpr unsigned int layer_lock_image_pixels = 2;
inline constexpr unsigned int layer_lock_position = 4;
// The union 1 | 2 | 4; a new lock bit has to be added here too for the all-locks functions to
// cover it.
inline constexpr unsigned int layer_lock_all = 7;

// A layer's own lock word.
unsigned int layer_lock_flags(Layer const& layer);
void set_layer_lock_flags(Layer& layer, unsigned int flags);
// Sets or clears just `bits` and keeps the rest: clearing 4 in word 5 leaves 1.
void set_layer_lock_flag(Layer& layer, unsigned int bits, bool on);

bool layer_locks_transparent_pixels(Layer const& layer);
bool layer_locks_image_pixels(Layer const& layer);
bool layer_locks_position(Layer const& layer);
bool layer_locks_all(Layer const& layer);
bool layer_is_locked(Layer const& layer);
void set_layer_locks_transparent_pixels(Layer& layer, bool on);
void set_layer_locks_image_pixels(Layer& layer, bool on);
void set_layer_locks_position(Layer& layer, bool on);
void set_layer_locks_all(Layer& layer, bool on);
void set_layer_locked(Layer& layer, bool on);

// Locks through the tree: a layer gets the locks of every group enclosing it.
// An id that is not in the tree gives 0 and false.
unsigned int layer_effective_lock_flags(std::vector<Layer> const& layers, unsigned long long id);
// The enclosing groups' bits alone, without the layer's own word.
unsigned int layer_ancestor_lock_flags(std::vector<Layer> const& layers, unsigned long long id);
bool layer_effectively_locks_transparent_pixels(std::vector<Layer> const& layers, unsigned long long id);
bool layer_effectively_locks_image_pixels(std::vector<Layer> const& layers, unsigned long long id);
bool layer_effectively_locks_position(std::vector<Layer> const& layers, unsigned long long id);
bool layer_is_effectively_locked(std::vector<Layer> const& layers, unsigned long long id);
bool layer_has_locked_ancestor(std::vector<Layer> const& layers, unsigned long long id);

} // namespace velmor
