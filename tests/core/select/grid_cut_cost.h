#pragma once

#include "tests/core/select/reference_grid_maxflow.h"

#include <cstddef>

namespace velmor::test {

// The cost of a cut of a grid graph, summed in double from the capacities the
// graph was built with (held unsolved in `built`): the pre-paid flow, the
// terminal edges the cut severs and the edges from the source side to the
// sink side. `source_side(node)` tells the side of each node.
template <typename SourceSide>
double grid_cut_cost(ReferenceGridMaxflow const& built, SourceSide const& source_side)
{
    double cost = built.flow;  // the pre-paid min(source, sink) of every node
    for (int node = 0; node < built.node_count; ++node) {
        auto const i = static_cast<std::size_t>(node);
        bool const on_source_side = source_side(node);
        float const t = built.terminal_caps[i];
        if (on_source_side && t < 0.0f)
            cost += -static_cast<double>(t);
        if (!on_source_side && t > 0.0f)
            cost += static_cast<double>(t);
        if (!on_source_side)
            continue;
        for (int dir = 0; dir < 8; ++dir) {
            int const other = built.neighbor(node, dir);
            if (other >= 0 && !source_side(other))
                cost += static_cast<double>(built.neighbor_caps[i * 8 + static_cast<std::size_t>(dir)]);
        }
    }
    return cost;
}

} // namespace velmor::test
