#include "filters/engine/filter_parameters.h"
#include "filters/engine/pixel_access.h"
#include "filters/render/render_filters.h"

#include <QtGlobal>

namespace velmor {

namespace {

// Darkens towards the corner farthest from the centre by 1 - s r^2. Real is
// double for the parameterized form and float for the plain body, whose
// results may differ by one level in rare pixels.
template <class Real>
void vignette(PixelBuffer& pixels, Real strength, Real cx, Real cy, FilterProgress const* progress)
{
    PixelRows const out = writable_rows(pixels);
    Real const far_x = std::max(cx, Real(out.width - 1) - cx);
    Real const far_y = std::max(cy, Real(out.height - 1) - cy);
    Real const farthest = std::sqrt(far_x * far_x + far_y * far_y);
    if (farthest == 0) {
        return; // a single pixel has no edge to darken
    }
    run_rows(out.height, RowProgress{progress, FilterProgressStage::applying_vignette}, [&](int y) {
        Real const dy = Real(y) - cy;
        for (int x = 0; x < out.width; ++x) {
            Real const dx = Real(x) - cx;
            Real const r = std::sqrt(dx * dx + dy * dy) / farthest;
            Real const f = Real(1) - strength * std::min(r * r, Real(1));
            std::uint8_t* o = out.at(x, y);
            for (int c = 0; c < 3; ++c) {
                o[c] = std::uint8_t(std::clamp(std::round(f * Real(o[c])), Real(0), Real(255)));
            }
        }
    });
}

void plain(PixelBuffer& pixels)
{
    vignette<float>(pixels, 0.55f, float(pixels.width() - 1) / 2.0f, float(pixels.height() - 1) / 2.0f, nullptr);
}

void run(BuiltinFilterRun const& run)
{
    FilterInvocation const& invocation = run.invocation;
    vignette<double>(run.pixels, std::clamp(int_parameter(invocation, "strength", 55), 0, 100) / 100.0,
        percent_to_pixels(double_parameter(invocation, "center_x", 50), run.pixels.width()),
        percent_to_pixels(double_parameter(invocation, "center_y", 50), run.pixels.height()), run.progress);
}

} // namespace

BuiltinFilterImplementation vignette_filter()
{
    return {"vignette", QT_TRANSLATE_NOOP("QObject", "Lens Vignette"), PlainBodyBuffers::rgb, plain, run};
}

} // namespace velmor
