// The push-relabel phase of the grid max-flow: source excess moves from node
// to node down heights that count the steps to the nearest node that still
// drains to the sink. Any such push is flow the search would otherwise have
// sent along some tree path; what is left when the work runs out is excess the
// search takes on as ordinary source roots, so the phase decides nothing about
// the cut and only spares the search work.
#include "core/select/grid_maxflow.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace velmor::detail {

namespace {

// How many of the eight direction bits are set, from a table: without the
// population count instruction, which the baseline x86-64 build lacks,
// std::popcount becomes a library call.
constexpr std::array<std::uint8_t, 256> edge_counts = [] {
    std::array<std::uint8_t, 256> counts{};
    for (unsigned bits = 0; bits < 256; ++bits) {
        for (unsigned rest = bits; rest != 0; rest &= rest - 1)
            ++counts[bits];
    }
    return counts;
}();

long edge_count(unsigned direction_bits) { return edge_counts[direction_bits & 0xFFu]; }

} // namespace

void GridMaxflow::measure_heights()
{
    // Breadth first from every node that drains to the sink, along the edges
    // with room towards the nodes already reached.
    auto const n = static_cast<std::size_t>(node_count);
    std::uint8_t const unreachable = unreachable_height;
    auto const pad = static_cast<std::size_t>(width) + 1;
    heights_.assign(n + 2 * pad, unreachable);
    height_at_ = heights_.data() + pad;
    height_order_.resize(n);
    std::uint8_t* const h = height_at_;
    std::int32_t* const order = height_order_.data();
    float const* const terms = terminal_caps.data();
    std::uint16_t const* const bits = open_.data();
    std::int32_t const top = highest_push_height();
    for (int p = 0; p < node_count; ++p)
        h[p] = terms[p] < 0.0f ? 0 : unreachable;
    // Most nodes often drain to the sink, and the first step out of so many
    // is cheaper taken by every other node looking at its own eight
    // neighbours, in memory order, than by the sink nodes calling on theirs
    // one by one; from there on the search goes breadth first as usual. A
    // node at height 1 found this way is not read as 0 by the rest of the
    // sweep, so the heights come out the same either way.
    std::size_t count = 0;
    if (top >= 1) {
        for (int p = 0; p < node_count; ++p) {
            if (h[p] != unreachable || std::isnan(terms[p]))
                continue;
            if ((bits[p] & 0xFFu & edges_down(h + p, 0)) != 0) {
                h[p] = 1;
                order[count++] = p;
            }
        }
    }
    for (std::size_t head = 0; head < count; ++head) {
        int const u = order[head];
        std::int32_t const next = h[u] + 1;
        for (unsigned in = bits[u] >> 8; in != 0; in &= in - 1) {
            int const v = u + offsets_[std::countr_zero(in)];
            // A node whose terminal is not a number is free in the search,
            // which only passes flow through it; excess pushed there would
            // vanish into it, so it stays out of reach.
            if (h[v] == unreachable && !std::isnan(terms[v]) && next <= top) {
                h[v] = static_cast<std::uint8_t>(next);
                order[count++] = v;
            }
        }
    }
}

std::vector<std::uint8_t> GridMaxflow::heights_towards_sink()
{
    if (node_count == 0)
        return {};
    note_open_edges();
    measure_heights();
    return std::vector<std::uint8_t>(height_at_, height_at_ + node_count);
}

void GridMaxflow::push_excess_towards_sink(long work_limit)
{
    auto const n = static_cast<std::size_t>(node_count);
    if (n == 0)
        return;
    std::int32_t const unreachable = unreachable_height;
    float* const caps = neighbor_caps.data();
    float* const terms = terminal_caps.data();
    measure_heights();
    std::uint8_t* const h = height_at_;
    std::int32_t const highest = highest_push_height();
    // The active nodes first in, first out, in a ring that holds each node
    // at most once.
    excess_ring_.resize(n);
    in_ring_.assign(n, 0);
    std::int32_t* const ring = excess_ring_.data();
    std::uint8_t* const in_ring = in_ring_.data();
    std::size_t head = 0;
    std::size_t tail = 0;
    std::size_t size = 0;
    auto enqueue = [&](int v) {
        in_ring[v] = 1;
        ring[tail] = v;
        if (++tail == n)
            tail = 0;
        ++size;
    };
    for (int p = 0; p < node_count; ++p) {
        if (terms[p] > 0.0f && h[p] < unreachable)
            enqueue(p);
    }
    // Heights drift from the true distances as edges fill; measuring them
    // anew after a share of relabels keeps the pushes aimed, and drops the
    // excess that can no longer reach the sink.
    long const relabels_between_measures = std::max<long>(static_cast<long>(n) * 3 / 10, 1);
    constexpr std::size_t prefetch_distance = 8;
    long work = 0;
    long relabels = 0;
    while (size > 0 && work < work_limit) {
        int const u = ring[head];
        if (++head == n)
            head = 0;
        // The node whose turn comes a few turns on is known already: asking
        // for its capacities and its neighbours' terminals now overlaps those
        // cache misses with the pushes in between, where each would
        // otherwise stall its own turn.
        if (size > prefetch_distance) {
            std::size_t ahead = head + prefetch_distance - 1;
            if (ahead >= n)
                ahead -= n;
            int const next = ring[ahead];
            __builtin_prefetch(caps + static_cast<std::size_t>(next) * 8, 1);
            __builtin_prefetch(terms + std::max(next - width, 0), 1);
            __builtin_prefetch(terms + next, 1);
            __builtin_prefetch(terms + std::min(next + width, node_count - 1), 1);
        }
        --size;
        in_ring[u] = 0;
        // The work bound holds inside a node's turn too: a node left with
        // excess is only a source root to the search.
        while (terms[u] > 0.0f && h[u] < unreachable && work < work_limit) {
            std::int32_t const down = h[u] - 1;
            unsigned const open = open_[static_cast<std::size_t>(u)] & 0xFFu;
            // The edges down, found for all eight directions at once without
            // a branch each: which of them a node pushes along is hard to
            // foresee, and heights do not change while it pushes.
            unsigned const down_edges = open & edges_down(h + u, down);
            unsigned pushed = down_edges;
            bool emptied = false;
            for (; pushed != 0; pushed &= pushed - 1) {
                int const j = std::countr_zero(pushed);
                int const v = u + offsets_[j];
                float const target = terms[v];
                std::size_t const used = static_cast<std::size_t>(u) * 8 + static_cast<std::size_t>(j);
                std::size_t const back = static_cast<std::size_t>(v) * 8 + static_cast<std::size_t>(reverse(j));
                float const room = caps[used];
                float const back_before = caps[back];
                float const f = std::min(terms[u], room);
                terms[u] -= f;
                terms[v] = target + f;
                caps[used] = room - f;
                caps[back] = back_before + f;
                note_open(u, j, room, caps[used]);
                note_open(v, reverse(j), back_before, caps[back]);
                // What lands on a node that drains to the sink, up to its
                // room, has crossed; the rest is excess there.
                if (target < 0.0f)
                    flow += static_cast<double>(std::min(f, -target));
                if (terms[v] > 0.0f && in_ring[v] == 0)
                    enqueue(v);
                if (!(terms[u] > 0.0f)) {
                    emptied = true;
                    break;
                }
            }
            if (emptied) {
                // The edges looked at are those up to the one that took the
                // last of the excess, lowest direction first.
                unsigned const through = (2u << std::countr_zero(pushed)) - 1u;
                work += edge_count(open & through);
                break;
            }
            work += edge_count(open);
            // Every edge down is full: the node climbs just above its lowest
            // neighbour with room, or out of reach. An edge down that kept
            // room would have taken all the excess, so only the others count.
            std::int32_t lowest = unreachable;
            for (unsigned others = open & ~down_edges; others != 0; others &= others - 1)
                lowest = std::min(lowest, static_cast<std::int32_t>(h[u + offsets_[std::countr_zero(others)]]));
            h[u] = static_cast<std::uint8_t>(lowest < highest ? lowest + 1 : unreachable);
            ++relabels;
        }
        if (relabels > relabels_between_measures) {
            relabels = 0;
            measure_heights();
        }
    }
}

} // namespace velmor::detail
