/*
 * Builds five photo looks as chains of tone operations and other built-in filters, and returns
 * them as a table. Each look has two bodies with the same steps in the same order. The plain body
 * works in single precision, reports nothing and calls the plain bodies of other filters. The run
 * body works in double precision, gives each step its own phase through LookSteps and ends by
 * mixing with the unfiltered pixels. The constants are written out in both, so a changed number in
 * one body does not reach the other.
 */
#include "filters/looks/photo_looks.h"

#include "filters/blur/binomial_blur.h"
#include "filters/engine/amount_mix.h"
#include "filters/engine/filter_catalog.h"
#include "filters/engine/filter_parameters.h"
#include "filters/engine/filter_progress.h"
#include "filters/engine/pixel_access.h"
#include "filters/looks/tone_operations.h"

#include <QtGlobal>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace velmor {
namespace {

// The steps of a parameterized look: each gets the progress of its phase.
class LookSteps {
public:
    // The phase count must equal the number of phase() calls a look makes, counting one for each
    // sub_filter and one for finish: noir makes three sub_filter calls, one phase for contrast and
    // one finish, so 5. A step added without raising it skews the progress.
    LookSteps(BuiltinFilterRun const& run, int phases) : run_(run), phases_(phases) {}

    // Phases are numbered in call order. The result is returned by value while the operations take
    // a pointer, so callers keep it in a named local that lives until the step returns.
    FilterProgress phase() { return filter_progress_phase(run_.progress, next_++, phases_); }

    // Runs the other filter through the registry with the look's own colours and exactly one
    // parameter. The value is a std::int64_t so that it lands in the integer alternative of
    // FilterValue.
    void sub_filter(std::string_view name, char const* key, std::int64_t value, PixelBuffer& pixels)
    {
        FilterProgress const progress = phase();
        apply_registered_filter(run_.registry, std::string(builtin_filter_prefix) + std::string(name),
            run_.invocation.foreground, run_.invocation.background, {{key, value}}, pixels, &progress);
    }

    // Must come last: it fades whatever the earlier steps left in run_.pixels against the
    // unfiltered image, in the final phase.
    void finish()
    {
        FilterProgress const progress = phase();
        int const amount = std::clamp(int_parameter(run_.invocation, "amount", 100), 0, 100);
        mix_with_unfiltered(run_.pixels, run_.unfiltered, amount, &progress, 0, 0);
    }

private:
    // Held by reference, so a LookSteps must not outlive the run it was made from.
    BuiltinFilterRun const& run_;
    int phases_;
    int next_ = 0;
};

// The plain body of another built-in filter, run as a step.
void plain_step(std::string_view name, PixelBuffer& pixels)
{
    BuiltinFilterImplementation const* step = find_builtin_filter(name);
    // A missing filter, or one without a plain body, stops the look with an exception instead of
    // silently dropping a step.
    if (step == nullptr || step->plain == nullptr) {
        throw std::logic_error("A photo look needs a built-in filter that is not built");
    }
    step->plain(pixels);
}

// Dark pixels turn cooler, bright ones warmer; the constants lift the shadows.
void cinematic_grade(PixelBuffer& pixels, FilterProgress const* progress)
{
    transform_pixels(pixels, RowProgress{progress, FilterProgressStage::filtering}, [](std::uint8_t* p) {
        // Taken before any channel is written, so all three channels are graded by the brightness
        // of the pixel as it came in.
        int const q = (30 * p[0] + 59 * p[1] + 11 * p[2]) / 100;
        // The shadow weight is above zero below 160 and the highlight weight above 96, so both act
        // in between. Black has weights 160 and 0 and becomes (7, 20, 32); a grey of 128 has 32
        // and 32 and becomes (145, 142, 147).
        int const ws = std::max(0, 160 - q);
        int const wh = std::max(0, q - 96);
        p[0] = std::uint8_t(std::clamp(p[0] - ws / 14 + wh / 18 + 18, 0, 255));
        // Nothing is subtracted from green, so it needs only the upper limit.
        p[1] = std::uint8_t(std::min(p[1] + ws / 18 + wh / 30 + 12, 255));
        p[2] = std::uint8_t(std::clamp(p[2] + ws / 11 - wh / 24 + 18, 0, 255));
    });
}

// Lifts every channel by 16, then keeps 12 % of the unfiltered value.
void vintage_lift(PixelBuffer& pixels, PixelBuffer const& unfiltered, FilterProgress const* progress)
{
    ConstPixelRows const original = readable_rows(unfiltered);
    PixelRows const out = writable_rows(pixels);
    run_rows(out.height, RowProgress{progress, FilterProgressStage::filtering}, [&](int y) {
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t* p = out.at(x, y);
            std::uint8_t const* u = original.at(x, y);
            for (int c = 0; c < 3; ++c) {
                int const v = std::min(p[c] + 16, 255);
                // The 50 rounds to nearest. With 100 in the buffer and 200 unfiltered, v is 116
                // and the result is 12658 / 100 = 126. The weights add up to 100, so the result
                // cannot pass 255.
                p[c] = std::uint8_t((12 * u[c] + 88 * v + 50) / 100);
            }
        }
    });
}

// Runs as a plain loop on the calling thread, without bands or progress.
void vintage_lift_plain(PixelBuffer& pixels, PixelBuffer const& unfiltered)
{
    PixelRows const out = writable_rows(pixels);
    ConstPixelRows const original = readable_rows(unfiltered);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t* p = out.at(x, y);
            std::uint8_t const* u = original.at(x, y);
            for (int c = 0; c < 3; ++c) {
                int const v = std::min(p[c] + 16, 255);
                // The same mix with every term halved, so integer division gives exactly the
                // result of vintage_lift: 6329 / 50 = 126 for the same example.
                p[c] = std::uint8_t((6 * u[c] + 44 * v + 25) / 50);
            }
        }
    }
}

void soft_glow_plain(PixelBuffer& pixels)
{
    // The glow is worked out on a copy, because the blend below still needs the unblurred pixels
    // as its base.
    PixelBuffer glow = pixels;
    plain_step("gaussian_blur", glow);
    offset_channels(glow, 26, 14, -4, nullptr);
    scale_contrast(glow, 128.0f, 0.9f);
    blend_toward(pixels, glow, 38, nullptr);
    offset_channels(pixels, 8, 4, 0, nullptr);
}

void soft_glow_run(BuiltinFilterRun const& run)
{
    LookSteps steps(run, 6);
    PixelBuffer glow = run.unfiltered;
    FilterProgress const blur = steps.phase();
    binomial_blur_5x5(glow, &blur);
    FilterProgress const warm = steps.phase();
    offset_channels(glow, 26, 14, -4, &warm);
    FilterProgress const soften = steps.phase();
    scale_contrast(glow, 128.0, 0.9, &soften);
    FilterProgress const blend = steps.phase();
    // Keeps 62 % of the pixels and takes 38 % from the warmed, softened blur.
    blend_toward(run.pixels, glow, 38, &blend);
    FilterProgress const lift = steps.phase();
    offset_channels(run.pixels, 8, 4, 0, &lift);
    steps.finish();
}

void punchy_color_plain(PixelBuffer& pixels)
{
    // Values spread away from 128: 200 becomes 220, while 240 would reach 271 and is clamped to
    // 255. Clipped detail is gone before saturation and sharpening see it, so the order of the
    // steps matters.
    scale_contrast(pixels, 128.0f, 1.28f);
    scale_saturation(pixels, 1.26f);
    plain_step("sharpen", pixels);
}

void punchy_color_run(BuiltinFilterRun const& run)
{
    LookSteps steps(run, 4);
    FilterProgress const contrast = steps.phase();
    scale_contrast(run.pixels, 128.0, 1.28, &contrast);
    FilterProgress const saturate = steps.phase();
    scale_saturation(run.pixels, 1.26, &saturate);
    steps.sub_filter("sharpen", "amount", 100, run.pixels);
    steps.finish();
}

void noir_plain(PixelBuffer& pixels)
{
    // Grain goes in before the contrast step, which therefore also stretches the grain.
    plain_step("film_grain", pixels);
    plain_step("grayscale", pixels);
    scale_contrast(pixels, 128.0f, 1.55f);
    plain_step("vignette", pixels);
}

void noir_run(BuiltinFilterRun const& run)
{
    LookSteps steps(run, 5);
    steps.sub_filter("film_grain", "amount", 50, run.pixels);
    steps.sub_filter("grayscale", "amount", 100, run.pixels);
    FilterProgress const contrast = steps.phase();
    scale_contrast(run.pixels, 128.0, 1.55, &contrast);
    steps.sub_filter("vignette", "strength", 55, run.pixels);
    steps.finish();
}

void cinematic_matte_plain(PixelBuffer& pixels)
{
    scale_saturation(pixels, 0.82f);
    // Pulls both ends inwards: black rises to 10 and white falls to 244 before the grade adds its
    // own lift.
    scale_contrast(pixels, 128.0f, 0.92f);
    cinematic_grade(pixels, nullptr);
    plain_step("vignette", pixels);
}

void cinematic_matte_run(BuiltinFilterRun const& run)
{
    LookSteps steps(run, 5);
    FilterProgress const saturate = steps.phase();
    scale_saturation(run.pixels, 0.82, &saturate);
    FilterProgress const contrast = steps.phase();
    scale_contrast(run.pixels, 128.0, 0.92, &contrast);
    FilterProgress const grade = steps.phase();
    cinematic_grade(run.pixels, &grade);
    steps.sub_filter("vignette", "strength", 55, run.pixels);
    steps.finish();
}

void vintage_fade_plain(PixelBuffer& pixels)
{
    // Must be copied before the first change, since the lift near the end mixes the untouched
    // values back in.
    PixelBuffer const unfiltered = pixels;
    PixelBuffer sepia = pixels;
    plain_step("sepia", sepia);
    blend_toward(pixels, sepia, 45, nullptr);
    scale_saturation(pixels, 0.72f);
    // With the pivot at 112 the range 0..255 shrinks to 15..234.
    scale_contrast(pixels, 112.0f, 0.86f);
    vintage_lift_plain(pixels, unfiltered);
    plain_step("film_grain", pixels);
}

void vintage_fade_run(BuiltinFilterRun const& run)
{
    LookSteps steps(run, 7);
    PixelBuffer sepia = run.unfiltered;
    // Sepia runs at full amount on its own copy; the 45 in the blend alone decides how much of it
    // shows.
    steps.sub_filter("sepia", "amount", 100, sepia);
    FilterProgress const blend = steps.phase();
    blend_toward(run.pixels, sepia, 45, &blend);
    FilterProgress const saturate = steps.phase();
    scale_saturation(run.pixels, 0.72, &saturate);
    FilterProgress const contrast = steps.phase();
    scale_contrast(run.pixels, 112.0, 0.86, &contrast);
    FilterProgress const lift = steps.phase();
    vintage_lift(run.pixels, run.unfiltered, &lift);
    steps.sub_filter("film_grain", "amount", 50, run.pixels);
    steps.finish();
}

} // namespace

// QT_TRANSLATE_NOOP only marks the display names for translation and leaves the literals as they
// are, so the table holds untranslated text.
std::vector<BuiltinFilterImplementation> photo_look_implementations()
{
    return {
        {"soft_glow", QT_TRANSLATE_NOOP("QObject", "Soft Glow"), PlainBodyBuffers::rgb, soft_glow_plain, soft_glow_run},
        {"punchy_color", QT_TRANSLATE_NOOP("QObject", "Punchy Color"), PlainBodyBuffers::rgb, punchy_color_plain,
            punchy_color_run},
        {"noir", QT_TRANSLATE_NOOP("QObject", "Noir"), PlainBodyBuffers::rgb, noir_plain, noir_run},
        {"cinematic_matte", QT_TRANSLATE_NOOP("QObject", "Cinematic Matte"), PlainBodyBuffers::rgb,
            cinematic_matte_plain, cinematic_matte_run},
        {"vintage_fade", QT_TRANSLATE_NOOP("QObject", "Vintage Fade"), PlainBodyBuffers::rgb, vintage_fade_plain,
            vintage_fade_run},
    };
}

} // namespace velmor
