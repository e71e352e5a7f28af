/*
 * Keeps large byte and float vectors after use so that later requests can take over their storage.
 * A take removes the best fit from its list under the lock and zeroes it afterwards; a give adds a
 * buffer and drops others if the budget would be passed. Both lists share one mutex and one byte
 * total.
 */
#include "render/cache/buffer_pool.h"

#include <algorithm>
#include <mutex>

namespace velmor::render_detail {

namespace {

// Below this a fresh allocation is cheap and likely served from freed memory.
constexpr std::size_t smallest_pooled_bytes = std::size_t(64) << 10;

struct Pool {
    std::mutex mutex;
    std::vector<std::vector<std::uint8_t>> bytes;
    std::vector<std::vector<float>> floats;
    // Sum of size_of over both lists, so it must change under the same lock as they do.
    std::size_t total = 0;
};

Pool& pool()
{
    static Pool instance;
    return instance;
}

template <class T>
std::size_t size_of(std::vector<T> const& v)
{
    // Capacity, not size, is the memory really held.
    return v.capacity() * sizeof(T);
}

template <class T>
std::vector<T> take(std::vector<std::vector<T>>& list, std::size_t count)
{
    std::vector<T> found;
    {
        Pool& p = pool();
        std::lock_guard<std::mutex> const lock(p.mutex);
        auto best = list.end();
        for (auto it = list.begin(); it != list.end(); ++it) {
            // The tightest fit wins: for a count of 100000, capacities 80000, 120000 and 300000
            // give 120000.
            if (it->capacity() >= count && (best == list.end() || it->capacity() < best->capacity())) {
                best = it;
            }
        }
        if (best != list.end()) {
            // Subtracted before the move, which takes the capacity away.
            p.total -= size_of(*best);
            found = std::move(*best);
            list.erase(best);
        }
    }
    found.assign(count, T{}); // no reallocation when the capacity suffices
    return found;
}

template <class T>
void give(std::vector<std::vector<T>>& list, std::vector<T>&& buffer)
{
    std::size_t const size = size_of(buffer);
    // A refused buffer is not moved from and stays with the caller. The upper bound also lets the
    // loop below end before both lists run empty.
    if (size < smallest_pooled_bytes || size > pooled_buffer_budget) {
        return;
    }
    std::vector<T> kept = std::move(buffer);
    // Declared before the lock, so the dropped memory is freed after the mutex is released.
    std::vector<std::vector<std::uint8_t>> dropped_bytes;
    std::vector<std::vector<float>> dropped_floats;
    Pool& p = pool();
    std::lock_guard<std::mutex> const lock(p.mutex);
    // Make room by dropping the smallest buffers first: the large ones are the
    // expensive ones to touch again.
    while (p.total + size > pooled_buffer_budget) {
        auto smallest_bytes = std::min_element(p.bytes.begin(), p.bytes.end(),
            [](auto const& a, auto const& b) { return a.capacity() < b.capacity(); });
        auto smallest_floats = std::min_element(p.floats.begin(), p.floats.end(),
            [](auto const& a, auto const& b) { return a.capacity() < b.capacity(); });
        // Picks the smaller of the two candidates; on a tie the float buffer goes.
        bool const take_bytes = smallest_floats == p.floats.end()
            || (smallest_bytes != p.bytes.end() && size_of(*smallest_bytes) < size_of(*smallest_floats));
        if (take_bytes) {
            p.total -= size_of(*smallest_bytes);
            dropped_bytes.push_back(std::move(*smallest_bytes));
            p.bytes.erase(smallest_bytes);
        } else {
            p.total -= size_of(*smallest_floats);
            dropped_floats.push_back(std::move(*smallest_floats));
            p.floats.erase(smallest_floats);
        }
    }
    p.total += size;
    list.push_back(std::move(kept));
}

} // namespace

std::vector<std::uint8_t> take_pooled_bytes(std::size_t count)
{
    return take(pool().bytes, count);
}

std::vector<float> take_pooled_floats(std::size_t count)
{
    return take(pool().floats, count);
}

void return_pooled(std::vector<std::uint8_t>&& buffer)
{
    give(pool().bytes, std::move(buffer));
}

void return_pooled(std::vector<float>&& buffer)
{
    give(pool().floats, std::move(buffer));
}

std::size_t pooled_bytes()
{
    Pool& p = pool();
    std::lock_guard<std::mutex> const lock(p.mutex);
    return p.total;
}

} // namespace velmor::render_detail
