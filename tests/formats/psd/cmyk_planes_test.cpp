// Large CMYK pictures are converted in chunks on several threads sharing
// one transform; every pixel must still get the colour that converting it
// alone gives, and bytes past the colour must stay as they were.
#include "core/color/cmyk_transform.h"
#include "formats/psd/composite_image.h"
#include "tests/support/test_cmyk_profile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace velmor::psd {
namespace {

TEST(CmykPlanes, ChunksOnThreadsGiveEachPixelItsOwnColour)
{
    auto const transform = CmykToRgbTransform::from_icc_profile(test_support::make_cmyk_profile("Planes press"));
    ASSERT_TRUE(transform.has_value());
    // Over the size that starts threads, with a last chunk that is not full.
    int const width = 2111;
    int const height = 2003;
    std::size_t const count = std::size_t(width) * height;
    std::vector<std::uint8_t> planes[4];
    std::uint32_t state = 77;
    for (auto& plane : planes) {
        plane.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            // Runs of a few equal pixels, as flat areas of a picture make.
            if (i % 5 == 0) {
                state = state * 1664525u + 1013904223u;
            }
            plane[i] = std::uint8_t(state >> 24);
        }
    }
    PixelBuffer out(width, height, PixelFormat::rgba8());
    for (std::size_t i = 0; i < count; ++i) {
        out.data()[i * 4 + 3] = std::uint8_t(i);
    }
    convert_cmyk_planes_to_rgb(out, planes[0].data(), planes[1].data(), planes[2].data(), planes[3].data(), count,
        &*transform);
    std::uint8_t const* pixels = out.const_bytes().data();
    for (std::size_t i = 0; i < count; i += (i % 65536 < 16 || i % 65536 > 65520) ? 1 : 97) {
        RgbColor const single = transform->convert_single(planes[0][i], planes[1][i], planes[2][i], planes[3][i]);
        ASSERT_EQ((RgbColor{pixels[i * 4], pixels[i * 4 + 1], pixels[i * 4 + 2]}), single) << i;
        ASSERT_EQ(pixels[i * 4 + 3], std::uint8_t(i)) << i;
    }
}

} // namespace
} // namespace velmor::psd
