/*
 * Answers lock and visibility questions by layer id from the document's tree at each call; nothing
 * is cached, so a list filtered earlier goes stale once a lock changes.
 */
#include "ui/main_window/commands/pixel_locks.h"

#include "core/model/layer_locks.h"
#include "core/model/layer_tree.h"

namespace velmor::ui {

bool layer_id_locks_image_pixels(Document const& document, std::uint64_t id)
{
    return (layer_effective_lock_flags(document.layers(), id) & layer_lock_image_pixels) != 0;
}

bool layer_id_locks_position(Document const& document, std::uint64_t id)
{
    return (layer_effective_lock_flags(document.layers(), id) & layer_lock_position) != 0;
}

bool layer_id_hidden(Document const& document, std::uint64_t id)
{
    return !layer_shown_through_tree(document.layers(), id);
}

std::vector<std::uint64_t> layer_ids_without_image_pixel_lock(Document const& document,
    std::vector<std::uint64_t> const& ids)
{
    std::vector<std::uint64_t> unlocked;
    for (std::uint64_t id : ids) {
        if (!layer_id_locks_image_pixels(document, id)) {
            unlocked.push_back(id);
        }
    }
    return unlocked;
}

bool all_layer_pixels_locked(std::vector<std::uint64_t> const& ids, std::vector<std::uint64_t> const& unlocked)
{
    // With ids {3, 7} both locked, `unlocked` is empty and this is true; with no ids it is false,
    // so naming nothing does not count as locked.
    return !ids.empty() && unlocked.empty();
}

} // namespace velmor::ui
