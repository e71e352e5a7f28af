/*
 * Checks the cache of computed style masks, both directly and through DocumentStyleMaskProvider,
 * which turns a render's layer, rects and substitutes into a cache key. The contract behind these
 * tests is that a lookup returning null makes the caller responsible for computing the mask and
 * then calling store for that key. Until that store, other threads asking for the mask wait.
 * Storing null reports a failed computation and passes the job to a waiting thread. Stored masks
 * share a byte budget, and the least recently used ones leave first.
 */
#include "render/cache/style_mask_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <latch>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace velmor {
namespace {

using render_detail::StyleMaskCache;
using render_detail::StyleMaskEntry;
using render_detail::StyleMaskKey;
using render_detail::StyleMaskSubstitute;
using ui::DocumentStyleMaskProvider;

// Each value is a 4-byte float, so the count sets what the entry costs: 64 values take 256 bytes.
// Each call allocates a new entry, which lets the tests recognise a mask by its pointer.
std::shared_ptr<StyleMaskEntry> entry_of(std::size_t values, float value = 0.5f)
{
    auto entry = std::make_shared<StyleMaskEntry>();
    entry->values.assign(values, value);
    return entry;
}

PixelBuffer filled_pixels(int width, int height, std::uint8_t value)
{
    PixelBuffer pixels(width, height, PixelFormat::rgba8());
    pixels.clear(value);
    return pixels;
}

// Builds layer 2 with a mask whose pixel buffer has the same size as its bounds. The layer's own
// pixels are the same on each call, so the bounds and the disabled flag are what vary.
Layer masked_layer(Rect mask_bounds, bool disabled = false)
{
    Layer layer(2, "Masked", filled_pixels(4, 4, 200));
    PixelBuffer mask_pixels(mask_bounds.width, mask_bounds.height, PixelFormat::gray8());
    mask_pixels.clear(128);
    layer.set_mask(LayerMask{mask_bounds, mask_pixels, 0, disabled});
    return layer;
}

Rect shifted(Rect r, int dx, int dy)
{
    return {r.x + dx, r.y + dy, r.width, r.height};
}

// One render's request for a mask: who asks, through which provider, for what.
struct MaskRequest {
    // Not owned: the layer must outlive the request, and the substitutes name the layer they
    // replace by its id.
    Layer const* layer;
    std::vector<StyleMaskSubstitute> substitutes;
    int kind;
    int index;
    Rect mask_rect;
    Rect layer_rect;
    // When empty, the mask counts as lying at its own bounds. The linked-mask case below relies on
    // that: it stores with no placement and finds the mask again with an explicit, shifted one.
    std::optional<Rect> placement;
};

// Builds a new provider for each call, as separate renders would, so anything shared between two
// requests must come from the cache. The 200 x 200 document contains the rects used in these
// tests.
std::shared_ptr<StyleMaskEntry> request_lookup(StyleMaskCache& cache, MaskRequest const& r)
{
    DocumentStyleMaskProvider const provider(Rect::from_size(200, 200), r.substitutes, &cache);
    return provider.lookup(*r.layer, r.kind, r.index, r.mask_rect, r.layer_rect, r.placement);
}

// Must describe the same request as the lookup that returned null, since the provider derives the
// key again from these fields.
void request_store(StyleMaskCache& cache, MaskRequest const& r, std::shared_ptr<StyleMaskEntry> entry)
{
    DocumentStyleMaskProvider const provider(Rect::from_size(200, 200), r.substitutes, &cache);
    provider.store(*r.layer, r.kind, r.index, r.mask_rect, r.layer_rect, r.placement, std::move(entry));
}

TEST(StyleMaskCacheKeying, RendersShareMasksExactlyWhenTheMaskCannotDiffer)
{
    Layer const layer(1, "Shape", filled_pixels(4, 4, 255));
    Layer const snapshot = layer; // an undo snapshot keeps the revisions
    Layer edited = layer;
    edited.set_pixels(filled_pixels(4, 4, 10));
    PixelBuffer const other_pixels = filled_pixels(4, 4, 30); // a transform preview's pixels
    // Copying a PixelBuffer shares its bytes until one side changes, so this substitute is the
    // layer's own content under another name.
    PixelBuffer const own_copy = layer.pixels();

    Rect const layer_rect{10, 20, 4, 4};
    // Relative to the layer this rect starts at (-2, -2). Moving both rects by (7, 3) gives 15 -
    // 17 and 21 - 23, again (-2, -2), which is why a moved layer can reuse its mask.
    Rect const mask_rect{8, 18, 8, 8};
    MaskRequest const base{&layer, {}, render_detail::style_mask_drop_shadow, 0, mask_rect, layer_rect, std::nullopt};

    Layer const linked = masked_layer({5, 5, 20, 20});
    Layer const disabled = masked_layer({5, 5, 20, 20}, true);
    Rect const masked_rect{10, 10, 4, 4};
    Rect const masked_mask_rect{6, 6, 12, 12};
    MaskRequest const masked_base{&linked, {}, render_detail::style_mask_outer_glow, 1, masked_mask_rect, masked_rect,
        std::nullopt};

    struct Case {
        char const* name;
        MaskRequest stored;
        MaskRequest asked;
        bool shares;
    };
    // Takes the request by value, so a change applies to the copy and the base stays intact for
    // the following cases.
    auto with = [](MaskRequest r, std::function<void(MaskRequest&)> const& change) {
        change(r);
        return r;
    };
    std::vector<Case> const cases = {
        {"the same render", base, base, true},
        {"the layer moved by (7, 3)", base,
            with(base, [&](MaskRequest& r) {
                r.layer_rect = shifted(layer_rect, 7, 3);
                r.mask_rect = shifted(mask_rect, 7, 3);
            }),
            true},
        {"an undo snapshot of the layer", base, with(base, [&](MaskRequest& r) { r.layer = &snapshot; }), true},
        {"substitute pixels sharing the layer's own bytes", base,
            with(base, [&](MaskRequest& r) { r.substitutes = {render_detail::style_mask_substitute(1, own_copy)}; }),
            true},
        {"a substitute for another layer", base,
            with(base, [&](MaskRequest& r) { r.substitutes = {render_detail::style_mask_substitute(9, other_pixels)}; }),
            true},
        {"another effect index", base, with(base, [](MaskRequest& r) { r.index = 1; }), false},
        {"another kind", base, with(base, [](MaskRequest& r) { r.kind = render_detail::style_mask_inner_glow; }),
            false},
        {"the edited layer", base, with(base, [&](MaskRequest& r) { r.layer = &edited; }), false},
        {"a mask rect of another size", base, with(base, [](MaskRequest& r) { r.mask_rect.width = 9; }), false},
        {"substitute pixels of the same size", base,
            with(base, [&](MaskRequest& r) { r.substitutes = {render_detail::style_mask_substitute(1, other_pixels)}; }),
            false},
        {"the layer's own pixels after a substitute render", 
            with(base, [&](MaskRequest& r) { r.substitutes = {render_detail::style_mask_substitute(1, other_pixels)}; }),
            base, false},
        {"a linked mask moving with its layer", masked_base,
            with(masked_base, [&](MaskRequest& r) {
                r.layer_rect = shifted(masked_rect, 7, 3);
                r.mask_rect = shifted(masked_mask_rect, 7, 3);
                // The mask bounds (5, 5) moved by (7, 3). Its offset from the layer stays at (-5,
                // -5), so the result cannot differ.
                r.placement = Rect{12, 8, 20, 20};
            }),
            true},
        {"a layer moved away from its unlinked mask", masked_base,
            with(masked_base, [&](MaskRequest& r) {
                // The placement stays empty, so the mask remains at (5, 5) while the layer goes to
                // (17, 13). The offset changes from (-5, -5) to (-12, -8), and other parts of the
                // shape are now masked.
                r.layer_rect = shifted(masked_rect, 7, 3);
                r.mask_rect = shifted(masked_mask_rect, 7, 3);
            }),
            false},
        {"a layer moved away from its disabled mask",
            with(masked_base, [&](MaskRequest& r) { r.layer = &disabled; }),
            with(masked_base, [&](MaskRequest& r) {
                // A disabled mask has no influence on the pixels, so its position relative to the
                // layer must not separate the two requests.
                r.layer = &disabled;
                r.layer_rect = shifted(masked_rect, 7, 3);
                r.mask_rect = shifted(masked_mask_rect, 7, 3);
            }),
            true},
        {"a mask placed elsewhere", masked_base,
            with(masked_base, [](MaskRequest& r) { r.placement = Rect{0, 0, 20, 20}; }), false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // A new cache per case keeps an entry stored by one case from answering another.
        StyleMaskCache cache(1 << 20);
        ASSERT_EQ(request_lookup(cache, c.stored), nullptr);
        auto const stored = entry_of(64);
        request_store(cache, c.stored, stored);

        auto const found = request_lookup(cache, c.asked);
        // Compares pointers, not contents: sharing means getting the very entry that was stored. A
        // null result differs from it and counts as not shared.
        EXPECT_EQ(found == stored, c.shares);
        // The null lookup left this thread in charge of the mask, so the claim is closed with a
        // store.
        if (!found)
            request_store(cache, c.asked, entry_of(64));
    }
}

// A warp preview replaces the layer's pixels for a while. Its masks must live beside the real
// ones, so that ending the preview finds the real mask still cached.
TEST(StyleMaskCacheKeying, SubstitutePreviewsNeitherReuseNorReplaceTheLayersMasks)
{
    Layer const layer(1, "Warped", filled_pixels(4, 4, 255));
    PixelBuffer const preview = filled_pixels(4, 4, 90);
    Rect const layer_rect{0, 0, 4, 4};
    Rect const mask_rect{-2, -2, 8, 8};
    MaskRequest const own{&layer, {}, render_detail::style_mask_stroke, 0, mask_rect, layer_rect, std::nullopt};
    MaskRequest preview_request = own;
    preview_request.substitutes = {render_detail::style_mask_substitute(1, preview)};

    StyleMaskCache cache(1 << 20);
    ASSERT_EQ(request_lookup(cache, own), nullptr);
    auto const real = entry_of(64, 1.0f);
    request_store(cache, own, real);

    ASSERT_EQ(request_lookup(cache, preview_request), nullptr);
    auto const warped = entry_of(64, 0.25f);
    request_store(cache, preview_request, warped);

    // Asked after both stores, this shows that the preview neither overwrote the real mask nor was
    // returned in its place.
    EXPECT_EQ(request_lookup(cache, own), real);
    EXPECT_EQ(request_lookup(cache, preview_request), warped); // a repaint of the same preview frame
    EXPECT_EQ(cache.element_count(), 2u);
}

TEST(StyleMaskCacheKeying, ProvidersCacheOnlyMasksInsideTheDocument)
{
    DocumentStyleMaskProvider const provider(Rect::from_size(100, 80));
    struct Case {
        Rect rect;
        bool cacheable;
    };
    // The rects pair exact fits with ones that stick out by a single pixel on each side, so an
    // off-by-one in the containment test fails here.
    Case const cases[] = {
        {{0, 0, 100, 80}, true},
        {{10, 10, 5, 5}, true},
        {{1, 0, 100, 80}, false}, // one pixel past the right edge
        {{0, 1, 100, 80}, false},
        {{-1, 0, 5, 5}, false},
        {{0, -1, 5, 5}, false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(provider.can_cache(c.rect), c.cacheable) << c.rect.x << "," << c.rect.y;
}

// Leaves the other key fields at their defaults, so two keys differ exactly when their revisions
// do.
StyleMaskKey key_of(std::uint64_t revision)
{
    StyleMaskKey key;
    key.content_revision = revision;
    return key;
}

// The rect relative to the layer is not part of the key. Using the same one throughout keeps it
// from causing misses; tests that want a miss on a known key pass another.
Rect const any_rel{0, 0, 10, 10};

// Does the lookup before the store, as a renderer would, and requires it to miss. It returns void
// because ASSERT macros need that; a failure leaves this helper, not the calling test.
void fill(StyleMaskCache& cache, std::uint64_t revision, std::size_t values)
{
    ASSERT_EQ(cache.lookup(key_of(revision), any_rel, "layer"), nullptr);
    cache.store(key_of(revision), any_rel, entry_of(values));
}

TEST(StyleMaskCacheBudget, EvictsTheLeastRecentlyUsedToStayWithinTheBudget)
{
    // 100 values fit: 400 bytes.
    StyleMaskCache cache(400);
    // Sizes are 160, 120 and 80 bytes, 360 together, so nothing has to leave yet.
    fill(cache, 1, 40);
    fill(cache, 2, 30);
    fill(cache, 3, 20);
    EXPECT_EQ(cache.total_bytes(), 360u);
    // A hit makes the oldest element the most recently used.
    EXPECT_NE(cache.lookup(key_of(1), any_rel, "layer"), nullptr);

    // 360 + 160 = 520 is over the budget; dropping the 120 bytes of 2 lands on exactly 400, which
    // is still allowed.
    fill(cache, 4, 40); // 160 more bytes: 2 goes, and that is enough
    // Asking holds() must not count as a use. If it did, these checks would make 1 older than 3,
    // and the replacement below would evict the wrong one.
    EXPECT_TRUE(cache.holds(key_of(1)));
    EXPECT_FALSE(cache.holds(key_of(2)));
    EXPECT_TRUE(cache.holds(key_of(3)));
    EXPECT_TRUE(cache.holds(key_of(4)));
    EXPECT_EQ(cache.total_bytes(), 400u);

    // Replacing an element frees its own bytes first: 4 grows by 80 bytes,
    // which costs 3 (the least recently used) and keeps 1.
    cache.store(key_of(4), any_rel, entry_of(60));
    EXPECT_TRUE(cache.holds(key_of(1)));
    EXPECT_FALSE(cache.holds(key_of(3)));
    EXPECT_TRUE(cache.holds(key_of(4)));
    EXPECT_EQ(cache.total_bytes(), 400u);
}

TEST(StyleMaskCacheBudget, AMaskOfTheWholeBudgetIsCachedAloneAndALargerOneNever)
{
    struct Case {
        std::size_t values;
        bool cached;
    };
    // 100 values take 400 bytes, the entire budget, and 101 take 404. The larger mask must be
    // turned away without evicting others, since clearing the cache could not make it fit.
    for (Case const c : {Case{100, true}, Case{101, false}}) {
        SCOPED_TRACE(c.values);
        StyleMaskCache cache(400);
        fill(cache, 1, 10);
        fill(cache, 2, 10);
        // Same key, different rect: the cache treats this as a miss, and a later store replaces
        // the element kept under the key.
        ASSERT_EQ(cache.lookup(key_of(2), {1, 1, 1, 1}, "layer"), nullptr); // a miss on key 2
        auto const big = entry_of(c.values);
        cache.store(key_of(2), {1, 1, 1, 1}, big);
        // In the fitting case both small masks leave, one evicted and one replaced. In the other
        // case both stay, 2 * 40 = 80 bytes.
        EXPECT_EQ(cache.holds(key_of(1)), !c.cached);
        EXPECT_EQ(cache.lookup(key_of(2), {1, 1, 1, 1}, "layer") == big, c.cached);
        EXPECT_EQ(cache.total_bytes(), c.cached ? 400u : 80u);
    }
}

// Eviction drops just the cache's own reference. A render that already holds the shared pointer
// can go on reading the values after the element is gone.
TEST(StyleMaskCacheBudget, EvictedMasksStayValidForTheirReaders)
{
    StyleMaskCache cache(400);
    fill(cache, 1, 100);
    auto const held = cache.lookup(key_of(1), any_rel, "layer");
    ASSERT_NE(held, nullptr);
    fill(cache, 2, 100);
    EXPECT_FALSE(cache.holds(key_of(1)));
    EXPECT_EQ(held->values.size(), 100u);
    EXPECT_EQ(held->values.front(), 0.5f);
}

TEST(StyleMaskCacheThreads, ThreadsAskingForAMaskBeingComputedWaitForIt)
{
    StyleMaskCache cache(1 << 20);
    int const threads = 8;
    // The latch releases the eight threads together, so their lookups compete for the same missing
    // mask.
    std::latch start(threads);
    std::atomic<int> computations{0};
    std::vector<std::shared_ptr<StyleMaskEntry>> results(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            start.arrive_and_wait();
            auto entry = cache.lookup(key_of(7), any_rel, "layer");
            if (!entry) {
                ++computations;
                // Keeps the computation open long enough for the other threads to arrive while it
                // is in progress and have to wait.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                entry = entry_of(16);
                cache.store(key_of(7), any_rel, entry);
            }
            // Each thread writes its own slot, and the slots are read after the joins, so the
            // vector needs no lock.
            results[t] = entry;
        });
    }
    for (auto& worker : workers)
        worker.join();
    // Exactly one lookup may return null; the other seven threads must receive the entry that
    // thread stored.
    EXPECT_EQ(computations.load(), 1);
    for (auto const& result : results)
        EXPECT_EQ(result, results.front());
}

TEST(StyleMaskCacheThreads, ManyThreadsOverAFullCacheNeverComputeOneMaskTwiceAtOnce)
{
    int const keys = 24;
    std::size_t const values = 100;
    // A mask takes 400 bytes, so the budget is 4000. With 24 keys in rotation, masks are
    // constantly evicted and computed again.
    std::uint64_t const budget = 10 * 4 * values; // room for ten of the 24 masks
    StyleMaskCache cache(budget);
    // One counter per key, holding the number of threads now computing that mask; the cache should
    // keep it at 0 or 1.
    std::vector<std::atomic<int>> computing(keys);
    std::atomic<int> overlaps{0};
    std::atomic<int> wrong_masks{0};
    std::atomic<int> over_budget{0};
    std::atomic<int> computations{0};

    int const threads = 8;
    std::latch start(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            // A different fixed seed per thread gives each its own sequence of keys and repeats it
            // on each run.
            std::mt19937 random(static_cast<unsigned>(t) * 7919u + 1u);
            std::uniform_int_distribution<int> pick(0, keys - 1);
            start.arrive_and_wait();
            for (int i = 0; i < 1500; ++i) {
                int const k = pick(random);
                StyleMaskKey const key = key_of(static_cast<std::uint64_t>(k) + 1000);
                auto entry = cache.lookup(key, any_rel, "layer");
                if (entry) {
                    // The values carry the key's number, so a mask returned for the wrong key is
                    // detected from its middle element.
                    if (entry->values.size() != values || entry->values[values / 2] != static_cast<float>(k))
                        ++wrong_masks;
                    continue;
                }
                // fetch_add returns the count before the increment, so anything but 0 means
                // another thread is already computing this mask.
                if (computing[k].fetch_add(1) != 0)
                    ++overlaps;
                ++computations;
                std::this_thread::yield();
                entry = entry_of(values, static_cast<float>(k));
                // Must come before the store, which lets another thread start on this key once the
                // mask is evicted. Counting down afterwards could report an overlap that never
                // happened.
                computing[k].fetch_sub(1);
                cache.store(key, any_rel, entry);
                // Checked while other threads are storing too, so going over the budget even
                // briefly between operations counts as an error.
                if (cache.total_bytes() > budget)
                    ++over_budget;
            }
        });
    }
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(wrong_masks.load(), 0);
    EXPECT_EQ(over_budget.load(), 0);
    // Computing each mask once would give 24, so a larger count shows that evicted masks were
    // requested again.
    EXPECT_GT(computations.load(), keys); // the budget forced recomputations
    EXPECT_LE(cache.total_bytes(), budget);
    // The masks are of equal size, so a full cache holds 4000 / 400 = 10 of them.
    EXPECT_EQ(cache.element_count(), 10u);
}

TEST(StyleMaskCacheThreads, AFailedComputationHandsTheMaskToOneWaitingThread)
{
    StyleMaskCache cache(1 << 20);
    ASSERT_EQ(cache.lookup(key_of(5), any_rel, "layer"), nullptr); // this thread computes first

    // Starts non-null on purpose: finding null at the end proves that the lookup ran and returned
    // null.
    std::shared_ptr<StyleMaskEntry> second_got = entry_of(1);
    std::shared_ptr<StyleMaskEntry> second_stored;
    std::shared_ptr<StyleMaskEntry> third_got;
    std::latch second_computing(1);
    std::thread second([&] {
        second_got = cache.lookup(key_of(5), any_rel, "layer"); // waits for the first
        second_computing.count_down();
        if (!second_got) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            second_stored = entry_of(8);
            cache.store(key_of(5), any_rel, second_stored);
        }
    });
    // Gives the second thread time to block inside its lookup. Should it arrive later, it still
    // gets null, because the failed computation left nothing cached.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Storing null ends this thread's claim without caching anything, and one waiting thread is
    // told to compute instead.
    cache.store(key_of(5), any_rel, nullptr); // the computation failed
    // The third thread may start only once the second owns the computation. Otherwise it could
    // claim the mask itself, and it has no code to store one.
    second_computing.wait();
    std::thread third([&] { third_got = cache.lookup(key_of(5), any_rel, "layer"); });
    second.join();
    third.join();

    EXPECT_EQ(second_got, nullptr);
    ASSERT_NE(second_stored, nullptr);
    // Holds whether the third thread waited for the store or came after it, since both ways yield
    // the same entry.
    EXPECT_EQ(third_got, second_stored);
}

TEST(StyleMaskCacheLines, ColdAndMissLinesNameKindRevisionRectsAndLayer)
{
    StyleMaskKey key = key_of(42);
    key.kind = render_detail::style_mask_satin;

    // The second argument switches on the trace lines, which go to stderr and are captured around
    // each step.
    StyleMaskCache traced(1 << 20, true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(traced.lookup(key, {-3, -4, 10, 12}, "Title \"A\""), nullptr);
    std::string const cold = testing::internal::GetCapturedStderr();
    // A cold line means that nothing is cached under the key, so it names no rects. Quotes inside
    // the layer name are written as they are, without escaping.
    EXPECT_EQ(cold, "VELMOR_STYLE_MASK_COLD kind=6 rev=42 layer=\"Title \"A\"\"\n");

    traced.store(key, {-3, -4, 10, 12}, entry_of(4));
    testing::internal::CaptureStderr();
    EXPECT_NE(traced.lookup(key, {-3, -4, 10, 12}, "Title"), nullptr);
    // The key is cached, but the wanted rect is one wider, so the line reports both rects. The hit
    // just before falls in the same capture and must print nothing.
    EXPECT_EQ(traced.lookup(key, {-3, -4, 11, 12}, "Title"), nullptr);
    std::string const miss = testing::internal::GetCapturedStderr();
    EXPECT_EQ(miss, "VELMOR_STYLE_MASK_MISS kind=6 rev=42 cached_rel=-3,-4,10,12 want_rel=-3,-4,11,12 layer=\"Title\"\n");

    // Goes through a cold lookup and a rect miss again with tracing off; both must stay silent.
    StyleMaskCache quiet(1 << 20, false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(quiet.lookup(key, any_rel, "Title"), nullptr);
    quiet.store(key, any_rel, entry_of(4));
    EXPECT_EQ(quiet.lookup(key, {0, 0, 1, 1}, "Title"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(StyleMaskCacheSwitch, TheOffSwitchCountsWhetherTheVariableIsSetNotItsValue)
{
    char const* const name = "VELMOR_STYLE_MASK_CACHE_OFF";
    // Remembers just whether the variable was set. Putting it back as "1" is enough, because its
    // value makes no difference to the switch.
    bool const was_set = std::getenv(name) != nullptr;
    ::setenv(name, "", 1);
    EXPECT_TRUE(render_detail::style_mask_cache_off_in_environment());
    ::setenv(name, "0", 1);
    EXPECT_TRUE(render_detail::style_mask_cache_off_in_environment());
    ::unsetenv(name);
    EXPECT_FALSE(render_detail::style_mask_cache_off_in_environment());
    if (was_set)
        ::setenv(name, "1", 1);

    // Renders go by the first answer of the process: no provider at all when off.
    auto const provider = ui::document_style_mask_provider(30, 20);
    // The expectation is taken from the process-wide switch, so the test passes with the cache on
    // or off, whatever the environment was at the first query.
    EXPECT_EQ(provider.has_value(), !render_detail::style_mask_cache_switched_off());
    if (provider) {
        EXPECT_EQ(provider->document_rect(), (Rect{0, 0, 30, 20}));
    }
}

} // namespace
} // namespace velmor
