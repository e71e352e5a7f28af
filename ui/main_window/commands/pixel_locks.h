#pragma once

#include "core/model/document.h"

#include <cstdint>
#include <vector>

namespace velmor::ui {

// The window's lock questions, asked through the tree: a layer is locked by
// its own flags and those of every folder around it. An unknown id is not
// locked.
bool layer_id_locks_image_pixels(Document const& document, std::uint64_t id);
bool layer_id_locks_position(Document const& document, std::uint64_t id);
// A hidden layer (its own eye or a folder's off) takes no pixel edit either:
// the person would not see it happen.
bool layer_id_hidden(Document const& document, std::uint64_t id);
// The ids whose pixels are not locked, in their given order.
std::vector<std::uint64_t> layer_ids_without_image_pixel_lock(Document const& document,
    std::vector<std::uint64_t> const& ids);
// True when some ids were named and every one of them is pixel-locked: the
// command then refuses with "Layer pixels are locked.".
bool all_layer_pixels_locked(std::vector<std::uint64_t> const& ids, std::vector<std::uint64_t> const& unlocked);

} // namespace velmor::ui
