// The push-relabel phase of the grid max-flow: source excess moves from node
// to node down heights that count the steps to the nearest node that still
// drains to the sink. Any such push is flow the search would otherwise have
// sent along some tree path; what is left when the work runs out is excess the
// search takes on as ordinary source roots, so the phase decides nothing about
// the cut and only spares the search work.
#include "core/select/grid_maxflow.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace velmor::detail {

void GridMaxflow::measure_heights()
{
    // Breadth first from every node that drains to the sink, along the edges
    // with room towards the nodes already reached.
    auto const n = static_cast<std::size_t>(node_count);
    std::int32_t const unreachable = node_count;
    heights_.assign(n, unreachable);
    height_order_.resize(n);
    std::int32_t* const h = heights_.data();
    std::int32_t* const order = height_order_.data();
    float const* const terms = terminal_caps.data();
    std::uint16_t const* const bits = open_.data();
    std::int32_t const top = highest_push_height();
    std::size_t count = 0;
    for (int p = 0; p < node_count; ++p) {
        if (terms[p] < 0.0f) {
            h[p] = 0;
            order[count++] = p;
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
                h[v] = next;
                order[count++] = v;
            }
        }
    }
}

void GridMaxflow::push_excess_towards_sink(long work_limit)
{
    auto const n = static_cast<std::size_t>(node_count);
    if (n == 0)
        return;
    std::int32_t const unreachable = node_count;
    float* const caps = neighbor_caps.data();
    float* const terms = terminal_caps.data();
    measure_heights();
    std::int32_t* const h = heights_.data();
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
    long work = 0;
    long relabels = 0;
    while (size > 0 && work < work_limit) {
        int const u = ring[head];
        if (++head == n)
            head = 0;
        --size;
        in_ring[u] = 0;
        // The work bound holds inside a node's turn too: a node left with
        // excess is only a source root to the search.
        while (terms[u] > 0.0f && h[u] < unreachable && work < work_limit) {
            std::int32_t const down = h[u] - 1;
            std::int32_t lowest = unreachable;
            for (unsigned open = open_[static_cast<std::size_t>(u)] & 0xFFu; open != 0; open &= open - 1) {
                int const j = std::countr_zero(open);
                int const v = u + offsets_[j];
                ++work;
                if (h[v] != down) {
                    lowest = std::min(lowest, h[v]);
                    continue;
                }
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
                if (!(terms[u] > 0.0f))
                    break;
                if (caps[used] > 0.0f)
                    lowest = std::min(lowest, h[v]);
            }
            if (!(terms[u] > 0.0f))
                break;
            // Every edge down is full: the node climbs just above its lowest
            // neighbour with room, or out of reach.
            h[u] = lowest < highest ? lowest + 1 : unreachable;
            ++relabels;
        }
        if (relabels > relabels_between_measures) {
            relabels = 0;
            measure_heights();
        }
    }
}

} // namespace velmor::detail
