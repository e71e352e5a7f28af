/*
 * Lists the sharpening filters and holds the Sobel gradient that edge detection and glowing edges
 * share.
 */
#include "filters/sharpen/sharpen_filters.h"

#include <cmath>

namespace velmor {

std::vector<BuiltinFilterImplementation> sharpen_filter_implementations()
{
    return {sharpen_filter(), unsharp_mask_filter(), edge_detect_filter(), emboss_filter(), glowing_edges_filter()};
}

double sobel_magnitude(ConstPixelRows const& source, int x, int y)
{
    int l[3][3];
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            l[j][i] = clamped_luminance(source, x + i - 1, y + j - 1);
        }
    }
    // A vertical edge from 0 to 255 gives gx = 4 * 255 = 1020 and gy = 0, so callers must bring
    // the magnitude into byte range.
    int const gx = (l[0][2] + 2 * l[1][2] + l[2][2]) - (l[0][0] + 2 * l[1][0] + l[2][0]);
    int const gy = (l[2][0] + 2 * l[2][1] + l[2][2]) - (l[0][0] + 2 * l[0][1] + l[0][2]);
    return std::sqrt(double(gx * gx + gy * gy));
}

} // namespace velmor
