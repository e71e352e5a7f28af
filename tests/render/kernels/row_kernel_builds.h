#pragma once

// Every build of the row kernels this processor runs, the portable one first.
#include "render/kernels/row_blend_kernels.h"

#include <vector>

namespace velmor::test {

inline std::vector<render_detail::RowKernels const*> row_kernel_builds()
{
    std::vector<render_detail::RowKernels const*> builds{&render_detail::baseline_row_kernels()};
    for (render_detail::RowKernels const* wider :
        {render_detail::avx2_row_kernels(), render_detail::avx512_row_kernels()}) {
        if (wider != nullptr) {
            builds.push_back(wider);
        }
    }
    return builds;
}

} // namespace velmor::test
