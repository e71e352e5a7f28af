#pragma once

#include "core/model/layer.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace velmor::render_detail {

// What a cached mask is for; a plain integer so effect renderers can pass it
// straight through.
using StyleMaskKind = int;
inline constexpr StyleMaskKind style_mask_drop_shadow = 0;
inline constexpr StyleMaskKind style_mask_outer_glow = 1;
inline constexpr StyleMaskKind style_mask_inner_shadow = 2;
inline constexpr StyleMaskKind style_mask_inner_glow = 3;
inline constexpr StyleMaskKind style_mask_bevel_height_map = 4;
inline constexpr StyleMaskKind style_mask_stroke = 5;
inline constexpr StyleMaskKind style_mask_satin = 6;

// One computed mask, shared by every render that needs it and never changed
// once handed to the cache.
struct StyleMaskEntry {
    std::vector<float> values;          // row-major over the mask rect
    // A second plane: a bevel's source coverage, or the part of a stroke drawn
    // beneath the layer's pixels; empty otherwise.
    std::vector<float> source_coverage;
};

// 4 bytes per value of both planes.
std::uint64_t style_mask_entry_bytes(StyleMaskEntry const& entry);

// How layer-style effects reach cached masks. A null provider means every mask
// is computed privately. A null `lookup` obliges the caller to `store` the same
// key afterwards (a null entry when the computation failed): other threads
// asking for that mask wait until it does.
class StyleMaskProvider {
public:
    virtual ~StyleMaskProvider() = default;
    virtual bool can_cache(Rect rect) const = 0;
    virtual std::shared_ptr<StyleMaskEntry> lookup(Layer const& layer, int kind, int index, Rect mask_rect,
        Rect layer_rect, std::optional<Rect> const& placement) const = 0;
    virtual void store(Layer const& layer, int kind, int index, Rect mask_rect, Rect layer_rect,
        std::optional<Rect> const& placement, std::shared_ptr<StyleMaskEntry> entry) const = 0;
};

// Pixels a render draws in place of a layer's own (a transform or warp
// preview). They are named by the identity of their bytes and the number of
// writes to them, never by an address.
struct StyleMaskSubstitute {
    unsigned long long layer_id = 0;
    std::uint64_t bytes_identity = 0;
    std::uint64_t write_generation = 0;
};

StyleMaskSubstitute style_mask_substitute(unsigned long long layer_id, PixelBuffer const& pixels);

// Everything a mask's content depends on besides its rect. The mask offset is
// where the layer mask stands relative to the layer's pixels, so a move that
// leaves an unlinked mask behind does not reuse masks shaped by the old
// overlap. The substitute fields are zero for the layer's own pixels.
struct StyleMaskKey {
    std::uint64_t content_revision = 0;
    std::uint32_t effect_index = 0;
    std::uint8_t kind = 0;
    std::int32_t placement_dx = 0;
    std::int32_t placement_dy = 0;
    std::uint64_t substitute_identity = 0;
    std::uint64_t substitute_generation = 0;

    friend bool operator==(StyleMaskKey const&, StyleMaskKey const&) = default;
};

struct StyleMaskKeyHash {
    std::size_t operator()(StyleMaskKey const& key) const;
};

// `substitute` is the pixels drawn for this layer in this render, or null for
// its own. Substitute pixels that are the layer's own bytes key as its own.
StyleMaskKey style_mask_key(Layer const& layer, int kind, int index, Rect layer_rect,
    std::optional<Rect> const& placement, StyleMaskSubstitute const* substitute);

// The mask rect relative to where the layer's pixels stand, so masks follow a
// moved layer.
Rect style_mask_relative_rect(Rect mask_rect, Rect layer_rect);

// A byte-budgeted, least-recently-used store of masks shared by all threads.
// A thread that asks for a mask another thread is computing waits for it.
class StyleMaskCache {
public:
    static constexpr std::uint64_t default_budget_bytes = 268435456;

    explicit StyleMaskCache(std::uint64_t budget_bytes = default_budget_bytes, bool trace_lines = false);
    StyleMaskCache(StyleMaskCache const&) = delete;
    StyleMaskCache& operator=(StyleMaskCache const&) = delete;

    // The cached mask when its relative rect is `wanted_rel`, else null. A null
    // result for a key nobody holds marks it pending for the caller.
    std::shared_ptr<StyleMaskEntry> lookup(StyleMaskKey const& key, Rect wanted_rel, std::string_view layer_name);
    // Caches `entry` (replacing the key's element, evicting the least recently
    // used to stay within budget) and releases the key's pending mark. A null
    // or over-budget entry only releases the mark.
    void store(StyleMaskKey const& key, Rect wanted_rel, std::shared_ptr<StyleMaskEntry> entry);

    std::uint64_t budget_bytes() const { return budget_bytes_; }
    std::uint64_t total_bytes() const;
    std::size_t element_count() const;
    bool holds(StyleMaskKey const& key) const;

private:
    struct CachedStyleMask {
        StyleMaskKey key;
        Rect rel_rect;
        std::shared_ptr<StyleMaskEntry> entry;
    };
    using Lru = std::list<CachedStyleMask>;

    void erase_element(Lru::iterator position);

    std::uint64_t const budget_bytes_;
    bool const trace_lines_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Lru lru_;
    std::unordered_map<StyleMaskKey, Lru::iterator, StyleMaskKeyHash> index_;
    std::unordered_set<StyleMaskKey, StyleMaskKeyHash> pending_;
    std::uint64_t total_bytes_ = 0;
};

// The one cache of the process, created on first use; it writes its cold and
// miss lines when VELMOR_RENDER_PROFILE is set.
StyleMaskCache& process_style_mask_cache();

// Whether VELMOR_STYLE_MASK_CACHE_OFF is set now, and the answer kept from
// the first call of the process, which renders go by.
bool style_mask_cache_off_in_environment();
bool style_mask_cache_switched_off();

} // namespace velmor::render_detail

namespace velmor::ui {

// The provider one document render hands down: masks inside the document's
// rectangle are shared through the cache; layers drawn with substitute pixels
// get masks of their own.
class DocumentStyleMaskProvider final : public render_detail::StyleMaskProvider {
public:
    explicit DocumentStyleMaskProvider(Rect document_rect,
        std::vector<render_detail::StyleMaskSubstitute> substitutes = {},
        render_detail::StyleMaskCache* cache = nullptr);

    bool can_cache(Rect rect) const override;
    std::shared_ptr<render_detail::StyleMaskEntry> lookup(Layer const& layer, int kind, int index, Rect mask_rect,
        Rect layer_rect, std::optional<Rect> const& placement) const override;
    void store(Layer const& layer, int kind, int index, Rect mask_rect, Rect layer_rect,
        std::optional<Rect> const& placement, std::shared_ptr<render_detail::StyleMaskEntry> entry) const override;

    Rect document_rect() const { return document_rect_; }

private:
    render_detail::StyleMaskKey key_for(Layer const& layer, int kind, int index, Rect layer_rect,
        std::optional<Rect> const& placement) const;
    render_detail::StyleMaskCache& cache() const;

    Rect document_rect_;
    std::vector<render_detail::StyleMaskSubstitute> substitutes_;
    render_detail::StyleMaskCache* cache_;
};

// The provider for a render of a document of this size, or none when
// VELMOR_STYLE_MASK_CACHE_OFF was set at the process's first render.
std::optional<DocumentStyleMaskProvider> document_style_mask_provider(int width, int height,
    std::vector<render_detail::StyleMaskSubstitute> substitutes = {});

} // namespace velmor::ui
