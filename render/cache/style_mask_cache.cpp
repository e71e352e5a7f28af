/*
 * Keeps computed style masks within a byte budget and shares them between threads. The provider
 * turns a layer, an effect and its rects into a key and a rect relative to the layer, and passes
 * both to the cache. A lookup that finds no element marks the key as pending and returns null; its
 * caller must then call store, which clears the mark and wakes the waiting threads. One mutex
 * guards the recency list, the index, the pending set and the byte total.
 */
#include "render/cache/style_mask_cache.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace velmor::render_detail {

namespace {

std::uint64_t hash_combine(std::uint64_t seed, std::uint64_t value)
{
    return seed ^ (value + 0x9e3779b9ULL + (seed << 6) + (seed >> 2));
}

std::string rect_text(Rect r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + ","
        + std::to_string(r.height);
}

// One fputs per line, so lines of concurrent renders do not interleave.
void write_line(std::string const& line)
{
    std::fputs(line.c_str(), stderr);
}

std::string kind_and_revision(StyleMaskKey const& key)
{
    return "kind=" + std::to_string(static_cast<unsigned>(key.kind)) + " rev=" + std::to_string(key.content_revision);
}

std::string quoted_layer(std::string_view name)
{
    // Ends the line, so it has to be the last piece appended.
    return " layer=\"" + std::string(name) + "\"\n";
}

bool profile_lines_on()
{
    static bool const on = std::getenv("VELMOR_RENDER_PROFILE") != nullptr;
    return on;
}

} // namespace

std::uint64_t style_mask_entry_bytes(StyleMaskEntry const& entry)
{
    // Four bytes per element of both arrays: 1000 values and 500 coverage elements count as 6000.
    // The entry's own overhead is left out.
    return 4 * (static_cast<std::uint64_t>(entry.values.size()) + entry.source_coverage.size());
}

StyleMaskSubstitute style_mask_substitute(unsigned long long layer_id, PixelBuffer const& pixels)
{
    return {layer_id, pixels.bytes_identity(), pixels.write_generation()};
}

std::size_t StyleMaskKeyHash::operator()(StyleMaskKey const& key) const
{
    std::uint64_t seed = key.content_revision;
    seed = hash_combine(seed, key.effect_index);
    seed = hash_combine(seed, key.kind);
    // Through 32 bits unsigned, so an offset of -1 enters as 4294967295 without sign extension to
    // 64 bits.
    seed = hash_combine(seed, static_cast<std::uint32_t>(key.placement_dx));
    seed = hash_combine(seed, static_cast<std::uint32_t>(key.placement_dy));
    seed = hash_combine(seed, key.substitute_identity);
    seed = hash_combine(seed, key.substitute_generation);
    return static_cast<std::size_t>(seed);
}

StyleMaskKey style_mask_key(Layer const& layer, int kind, int index, Rect layer_rect,
    std::optional<Rect> const& placement, StyleMaskSubstitute const* substitute)
{
    StyleMaskKey key;
    key.content_revision = layer.content_revision();
    key.effect_index = static_cast<std::uint32_t>(index);
    key.kind = static_cast<std::uint8_t>(kind);
    // Without a placement an enabled mask stands at its own bounds, which need
    // not move with substitute layer bounds; a disabled one shapes nothing.
    bool const mask_shapes = layer.mask() && !layer.mask()->disabled;
    std::optional<Rect> const mask_rect = placement ? placement
        : mask_shapes                 ? std::optional<Rect>(layer.mask()->bounds)
                                      : std::nullopt;
    // Only the offset from the layer enters the key: a mask at x 30 on a layer at x 10 gives 20,
    // and still does after both move by the same amount.
    if (mask_rect) {
        key.placement_dx = mask_rect->x - layer_rect.x;
        key.placement_dy = mask_rect->y - layer_rect.y;
    }
    PixelBuffer const& own = layer.pixels();
    // A substitute with the same bytes and write generation as the layer's own pixels counts as
    // none, so both cases share one key and its cached mask.
    bool const own_bytes = substitute == nullptr
        || (substitute->bytes_identity == own.bytes_identity() && substitute->write_generation == own.write_generation());
    if (!own_bytes) {
        key.substitute_identity = substitute->bytes_identity;
        key.substitute_generation = substitute->write_generation;
    }
    return key;
}

Rect style_mask_relative_rect(Rect mask_rect, Rect layer_rect)
{
    // Relative to the layer's corner, so a layer moved together with its mask rect still matches:
    // a mask at x 15 for a layer at x 20 is stored as -5.
    return {mask_rect.x - layer_rect.x, mask_rect.y - layer_rect.y, mask_rect.width, mask_rect.height};
}

StyleMaskCache::StyleMaskCache(std::uint64_t budget_bytes, bool trace_lines)
    : budget_bytes_(budget_bytes)
    , trace_lines_(trace_lines)
{
    index_.max_load_factor(1.0f);
    pending_.max_load_factor(1.0f);
}

std::shared_ptr<StyleMaskEntry> StyleMaskCache::lookup(StyleMaskKey const& key, Rect wanted_rel,
    std::string_view layer_name)
{
    std::unique_lock lock(mutex_);
    auto found = index_.find(key);
    // Another thread is computing this key, so wait for its store. The search is repeated after
    // each wake-up, because the wait gives up the lock and a wake-up may concern another key. If
    // that store kept nothing, the first waiter to get the lock goes on to compute the mask
    // itself.
    while (found == index_.end() && pending_.contains(key)) {
        changed_.wait(lock);
        found = index_.find(key);
    }
    if (found == index_.end()) {
        // From here this caller owes a store for the key, with a null entry if it has no mask;
        // otherwise later lookups of the key would wait forever.
        pending_.insert(key);
        lock.unlock();
        if (trace_lines_)
            write_line("VELMOR_STYLE_MASK_COLD " + kind_and_revision(key) + quoted_layer(layer_name));
        return nullptr;
    }
    // Moves the element to the front as most recently used. Splicing keeps its iterator valid, so
    // the index needs no update.
    lru_.splice(lru_.begin(), lru_, found->second);
    // Copied under the lock, since another thread may evict the element once it is released; the
    // shared pointer keeps the entry alive.
    Rect const cached_rel = found->second->rel_rect;
    std::shared_ptr<StyleMaskEntry> entry = found->second->entry;
    lock.unlock();
    // Only an equal rect is a hit; a larger cached rect is not cropped to fit.
    if (cached_rel == wanted_rel)
        return entry;
    // The caller computes the mask over its own rect and stores it; the old
    // element serves other rects until then. The key was never marked pending
    // by this caller, so no other thread's mark is touched.
    if (trace_lines_)
        write_line("VELMOR_STYLE_MASK_MISS " + kind_and_revision(key) + " cached_rel=" + rect_text(cached_rel)
            + " want_rel=" + rect_text(wanted_rel) + quoted_layer(layer_name));
    changed_.notify_all();
    return nullptr;
}

void StyleMaskCache::erase_element(Lru::iterator position)
{
    // Recomputed from the entry, so its arrays must keep their sizes while it is cached or the
    // total would drift.
    total_bytes_ -= style_mask_entry_bytes(*position->entry);
    // The index goes first, because the key passed here lives in the list element erased next.
    index_.erase(position->key);
    lru_.erase(position);
}

void StyleMaskCache::store(StyleMaskKey const& key, Rect wanted_rel, std::shared_ptr<StyleMaskEntry> entry)
{
    std::uint64_t const bytes = entry ? style_mask_entry_bytes(*entry) : 0;
    // Nothing is cached for a null entry or one larger than the whole budget, but the mark must
    // still go so that waiters can proceed. An older element under this key stays.
    if (!entry || bytes > budget_bytes_) {
        {
            std::lock_guard lock(mutex_);
            pending_.erase(key);
        }
        changed_.notify_all();
        return;
    }
    std::lock_guard lock(mutex_);
    pending_.erase(key);
    // The replaced element leaves before room is made, so its bytes do not push out others.
    if (auto const found = index_.find(key); found != index_.end())
        erase_element(found->second);
    // Evicts from the least recently used end: with a budget of 100, a total of 90 and 30 new
    // bytes, until at most 70 remain.
    while (total_bytes_ + bytes > budget_bytes_ && !lru_.empty())
        erase_element(std::prev(lru_.end()));
    lru_.push_front(CachedStyleMask{key, wanted_rel, std::move(entry)});
    index_.emplace(key, lru_.begin());
    total_bytes_ += bytes;
    changed_.notify_all();
}

std::uint64_t StyleMaskCache::total_bytes() const
{
    std::lock_guard lock(mutex_);
    return total_bytes_;
}

std::size_t StyleMaskCache::element_count() const
{
    std::lock_guard lock(mutex_);
    return lru_.size();
}

bool StyleMaskCache::holds(StyleMaskKey const& key) const
{
    std::lock_guard lock(mutex_);
    return index_.contains(key);
}

StyleMaskCache& process_style_mask_cache()
{
    // Built on the first call, so the profile switch is read once and then fixed for the process.
    static StyleMaskCache cache(StyleMaskCache::default_budget_bytes, profile_lines_on());
    return cache;
}

bool style_mask_cache_off_in_environment()
{
    return std::getenv("VELMOR_STYLE_MASK_CACHE_OFF") != nullptr;
}

bool style_mask_cache_switched_off()
{
    // Remembers the first answer, whereas the function above reads the environment on each call.
    static bool const off = style_mask_cache_off_in_environment();
    return off;
}

} // namespace velmor::render_detail

namespace velmor::ui {

using render_detail::StyleMaskEntry;

DocumentStyleMaskProvider::DocumentStyleMaskProvider(Rect document_rect,
    std::vector<render_detail::StyleMaskSubstitute> substitutes, render_detail::StyleMaskCache* cache)
    : document_rect_(document_rect)
    , substitutes_(std::move(substitutes))
    , cache_(cache)
{
}

bool DocumentStyleMaskProvider::can_cache(Rect r) const
{
    Rect const& d = document_rect_;
    // True only if the rect lies wholly inside the document; shared edges count as inside. Sums
    // are 64 bits wide so that x plus width cannot overflow. In a document 100 wide, x 90 with
    // width 20 ends at 110 and is refused.
    return r.x >= d.x && r.y >= d.y && static_cast<std::int64_t>(r.x) + r.width <= static_cast<std::int64_t>(d.x) + d.width
        && static_cast<std::int64_t>(r.y) + r.height <= static_cast<std::int64_t>(d.y) + d.height;
}

render_detail::StyleMaskKey DocumentStyleMaskProvider::key_for(Layer const& layer, int kind, int index,
    Rect layer_rect, std::optional<Rect> const& placement) const
{
    render_detail::StyleMaskSubstitute const* substitute = nullptr;
    for (auto const& candidate : substitutes_) {
        // The first substitute listed for a layer wins; later ones with the same id are ignored.
        if (candidate.layer_id == layer.id()) {
            substitute = &candidate;
            break;
        }
    }
    return render_detail::style_mask_key(layer, kind, index, layer_rect, placement, substitute);
}

render_detail::StyleMaskCache& DocumentStyleMaskProvider::cache() const
{
    // A provider given no cache uses the one shared by the process.
    return cache_ ? *cache_ : render_detail::process_style_mask_cache();
}

std::shared_ptr<StyleMaskEntry> DocumentStyleMaskProvider::lookup(Layer const& layer, int kind, int index,
    Rect mask_rect, Rect layer_rect, std::optional<Rect> const& placement) const
{
    return cache().lookup(key_for(layer, kind, index, layer_rect, placement),
        render_detail::style_mask_relative_rect(mask_rect, layer_rect), layer.name());
}

void DocumentStyleMaskProvider::store(Layer const& layer, int kind, int index, Rect mask_rect, Rect layer_rect,
    std::optional<Rect> const& placement, std::shared_ptr<StyleMaskEntry> entry) const
{
    // The key is built anew, so layer, placement and layer rect must be as they were at the
    // lookup; a different key would leave the pending mark in place.
    cache().store(key_for(layer, kind, index, layer_rect, placement),
        render_detail::style_mask_relative_rect(mask_rect, layer_rect), std::move(entry));
}

std::optional<DocumentStyleMaskProvider> document_style_mask_provider(int width, int height,
    std::vector<render_detail::StyleMaskSubstitute> substitutes)
{
    // No provider at all when the cache is switched off, so callers must handle the empty result.
    if (render_detail::style_mask_cache_switched_off())
        return std::nullopt;
    return DocumentStyleMaskProvider(Rect::from_size(width, height), std::move(substitutes));
}

} // namespace velmor::ui
