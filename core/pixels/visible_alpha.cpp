/*
 * Finds the bounds of pixels whose alpha is not zero and remembers the answers for layers. Buffer
 * queries scan directly, while layer queries go through one process-wide memo keyed by the state
 * of the pixels. The memo's mutex guards its list, index, in-flight set and counter, but is
 * released during a scan so that queries for other pixels can proceed. Results are kept in buffer
 * coordinates and moved to a placement afterwards, so moving a layer does not call for a new scan.
 */
#include "core/pixels/visible_alpha.h"

#include <condition_variable>
#include <list>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace velmor {
namespace {

// A layer's pixel revision alone is not enough: a writable reference to the
// pixels is handed out, and the revision renewed, before the caller writes,
// so a query between the two would remember pixels that then change. The
// identity of the byte vector and its write generation name the bytes
// themselves; equal keys mean equal pixels, so an entry never goes stale.
struct MemoKey {
    std::uint64_t pixel_revision = 0;
    std::uint64_t bytes_identity = 0;
    std::uint64_t write_generation = 0;

    friend bool operator==(MemoKey const&, MemoKey const&) = default;
};

// The shifts make the order of the fields count. A collision costs only time, because the
// containers still compare whole keys.
struct MemoKeyHash {
    std::size_t operator()(MemoKey const& key) const
    {
        std::uint64_t h = key.pixel_revision * 0x9E3779B97F4A7C15ull;
        h ^= key.bytes_identity + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
        h ^= key.write_generation + 0x85EBCA77C2B2AE63ull + (h << 6) + (h >> 2);
        return std::size_t(h);
    }
};

MemoKey key_of(Layer const& layer)
{
    return {layer.pixel_revision(), layer.pixels().bytes_identity(), layer.pixels().write_generation()};
}

class VisibleAlphaMemo {
public:
    // Returns the remembered bounds or computes them, with at most one thread scanning a given key
    // at a time. The caller must keep the pixels unchanged during the call, since the key is read
    // before the scan.
    std::optional<Rect> lookup(Layer const& layer)
    {
        MemoKey const key = key_of(layer);
        std::unique_lock lock(mutex_);
        for (;;) {
            if (auto hit = index_.find(key); hit != index_.end()) {
                // Splicing relinks the node without copying it, so the iterator stored in the
                // index stays valid.
                entries_.splice(entries_.begin(), entries_, hit->second);
                return hit->second->second;
            }
            // The insert succeeds for one thread, which leaves the loop to scan; the others find
            // the key present and wait.
            if (in_flight_.insert(key).second) {
                break;
            }
            // Another thread is scanning these pixels: wait for its answer,
            // then look again (it may have failed or been dropped already).
            wake_.wait(lock);
        }
        ++scans_;
        lock.unlock();

        std::optional<Rect> value;
        try {
            value = visible_alpha_local_bounds(layer.pixels());
        } catch (...) {
            // Without removing the mark, waiters on this key would sleep forever. Once woken they
            // find no entry, and one of them tries the scan itself.
            lock.lock();
            in_flight_.erase(key);
            lock.unlock();
            wake_.notify_all();
            throw;
        }

        lock.lock();
        in_flight_.erase(key);
        // Makes room before inserting, so the list never exceeds the capacity. The index entry
        // goes first because its key is read from the list node.
        if (entries_.size() >= visible_alpha_memo_capacity) {
            index_.erase(entries_.back().first);
            entries_.pop_back();
        }
        // An empty optional is stored too, so fully transparent pixels are not scanned again.
        entries_.emplace_front(key, value);
        index_[key] = entries_.begin();
        lock.unlock();
        wake_.notify_all();
        return value;
    }

    detail::VisibleAlphaMemoStats stats()
    {
        std::lock_guard lock(mutex_);
        return {entries_.size(), scans_};
    }

    bool holds(Layer const& layer)
    {
        std::lock_guard lock(mutex_);
        return index_.contains(key_of(layer));
    }

    // Leaves in_flight_ and scans_ alone: a scan already running still wakes its waiters and adds
    // its entry afterwards.
    void clear()
    {
        std::lock_guard lock(mutex_);
        entries_.clear();
        index_.clear();
    }

private:
    using Entries = std::list<std::pair<MemoKey, std::optional<Rect>>>;

    std::mutex mutex_;
    std::condition_variable wake_;
    Entries entries_; // most recently used first
    // Holds one iterator per list node, so both containers must change together under the mutex.
    std::unordered_map<MemoKey, Entries::iterator, MemoKeyHash> index_;
    std::unordered_set<MemoKey, MemoKeyHash> in_flight_;
    std::uint64_t scans_ = 0;
};

VisibleAlphaMemo& memo()
{
    static VisibleAlphaMemo instance;
    return instance;
}

std::optional<Rect> moved_by(std::optional<Rect> local, Rect placement)
{
    if (local) {
        local->x += placement.x;
        local->y += placement.y;
    }
    return local;
}

} // namespace

std::optional<Rect> visible_alpha_local_bounds(PixelBuffer const& pixels)
{
    if (pixels.empty() || pixels.format().bit_depth != BitDepth::bits_8) {
        return std::nullopt;
    }
    int const width = pixels.width();
    int const height = pixels.height();
    std::size_t const channels = pixels.format().channels;
    // Without a fourth channel there is no alpha to read, so every pixel counts as visible.
    if (channels < 4) {
        return Rect::from_size(width, height);
    }
    // These starting values lie outside the raster, so the first visible row replaces them; top
    // stays -1 if there is none.
    int left = width;
    int right = -1;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        std::uint8_t const* row = pixels.row(y).data();
        int first = 0;
        while (first < width && row[std::size_t(first) * channels + 3] == 0) {
            ++first;
        }
        if (first == width) {
            continue;
        }
        int last = width - 1;
        // Needs no lower bound, because the pixel at first is known to be visible and stops it.
        while (row[std::size_t(last) * channels + 3] == 0) {
            --last;
        }
        left = std::min(left, first);
        right = std::max(right, last);
        if (top < 0) {
            top = y;
        }
        bottom = y;
    }
    if (top < 0) {
        return std::nullopt;
    }
    // The edges found are inclusive, hence the + 1: columns 2 to 5 give width 4.
    return Rect{left, top, right - left + 1, bottom - top + 1};
}

std::optional<Rect> visible_alpha_local_bounds(Layer const& layer)
{
    return memo().lookup(layer);
}

std::optional<Rect> layer_visible_alpha_bounds(PixelBuffer const& pixels, Rect placement)
{
    return moved_by(visible_alpha_local_bounds(pixels), placement);
}

std::optional<Rect> layer_visible_alpha_bounds(Layer const& layer, Rect placement)
{
    return moved_by(visible_alpha_local_bounds(layer), placement);
}

std::optional<Rect> layer_visible_alpha_bounds(Layer const& layer, PixelBuffer const& pixels, Rect placement)
{
    // Compares addresses, not contents, so even a copy that shares the layer's bytes is scanned
    // directly.
    if (&pixels == &layer.pixels()) {
        return layer_visible_alpha_bounds(layer, placement);
    }
    return layer_visible_alpha_bounds(pixels, placement);
}

namespace detail {

VisibleAlphaMemoStats visible_alpha_memo_stats()
{
    return memo().stats();
}

bool visible_alpha_memo_holds(Layer const& layer)
{
    return memo().holds(layer);
}

void clear_visible_alpha_memo()
{
    memo().clear();
}

} // namespace detail
} // namespace velmor
