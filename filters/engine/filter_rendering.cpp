/*
 * Runs filters and recipes, either in place at a fixed size or as a placed result whose bounds may
 * grow and shrink. An invocation is normalized before its catalogue function is called, which also
 * guarantees that the definition lookup succeeds. Recipes are checked as a whole first; then each
 * active entry works on the output of the one before, and its result is blended over its input
 * unless it simply replaces it. Growing renders enlarge the canvas, move the geometry parameters
 * to match, filter, and trim to the visible pixels.
 */
#include "filters/engine/filter_registry.h"

#include "filters/engine/filter_progress.h"
#include "filters/engine/paste_pixels.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace velmor {

namespace {

// Applied to disabled and zero-opacity entries as well, so a recipe with an unknown filter is
// refused even where that entry would be skipped.
bool entry_valid(FilterRegistry const& registry, FilterRecipeEntry const& entry)
{
    int mode = int(entry.blend_mode);
    return std::isfinite(entry.opacity) && entry.opacity >= 0 && entry.opacity <= 1 && mode >= 1 && mode <= 21
        && registry.supports(entry.invocation);
}

// active_count and the loops that run entries share this test. They have to agree, or the phase
// numbers would not run from 0 to the count minus 1.
bool entry_active(FilterRecipeEntry const& entry)
{
    return entry.enabled && entry.opacity > 0;
}

// At full opacity in normal mode the blend would return the layer unchanged, so callers can skip
// it. The in-place path then also saves a copy of the input.
bool replaces_input(FilterRecipeEntry const& entry)
{
    return entry.opacity >= 1 && entry.blend_mode == BlendMode::normal;
}

void require_valid(FilterRegistry const& registry, FilterRecipe const& recipe)
{
    for (FilterRecipeEntry const& entry : recipe.entries) {
        if (!entry_valid(registry, entry)) {
            throw std::invalid_argument("Unsupported filter recipe");
        }
    }
}

int active_count(FilterRecipe const& recipe)
{
    return int(std::count_if(recipe.entries.begin(), recipe.entries.end(), entry_active));
}

// The pixels of `local` (inside the buffer) as a buffer of their own.
PixelBuffer copy_region(PixelBuffer const& pixels, Rect local)
{
    if (local.x == 0 && local.y == 0 && local.width == pixels.width() && local.height == pixels.height()) {
        return pixels;
    }
    // A negative size becomes an empty buffer here, which the next test returns before any row is
    // copied.
    PixelBuffer result(std::max(local.width, 0), std::max(local.height, 0), pixels.format());
    if (result.empty()) {
        return result;
    }
    std::size_t row_bytes = std::size_t(local.width) * bytes_per_pixel(pixels.format());
    for (int j = 0; j < local.height; ++j) {
        std::memcpy(result.pixel(0, j), pixels.pixel(local.x, local.y + j), row_bytes);
    }
    return result;
}

// Alpha is the fourth channel, at index 3. Code that reads that index has to ask here first or
// make the same test.
bool has_alpha(PixelBuffer const& pixels)
{
    return pixels.format().channels >= 4;
}

// The union of two bounds, with its edges checked in 64 bits.
Rect union_bounds(Rect a, Rect b)
{
    // An empty rectangle has no say in the union; otherwise its position alone would stretch the
    // result.
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    std::int64_t left = std::min<std::int64_t>(a.x, b.x);
    std::int64_t top = std::min<std::int64_t>(a.y, b.y);
    // The sum x + width can pass the 32-bit range, so it is widened before adding. Bounds (10, 10,
    // 4, 4) and (-2, 12, 5, 5) give left -2, top 10, right 14, bottom 17, hence a size of 16 x 7.
    std::int64_t right = std::max<std::int64_t>(std::int64_t(a.x) + a.width, std::int64_t(b.x) + b.width);
    std::int64_t bottom = std::max<std::int64_t>(std::int64_t(a.y) + a.height, std::int64_t(b.y) + b.height);
    // The size needs its own test: edges at -2000000000 and 2000000000 both fit in 32 bits, but
    // the width between them does not.
    if (right > INT_MAX || bottom > INT_MAX || right - left > INT_MAX || bottom - top > INT_MAX) {
        throw std::overflow_error("Filter result bounds overflow");
    }
    return Rect{std::int32_t(left), std::int32_t(top), std::int32_t(right - left), std::int32_t(bottom - top)};
}

// Gives both blend operands the same size and origin, so that one index addresses the same place
// in each. The pixels of a result must be as large as its bounds, because equal bounds return them
// without looking at the buffer's size.
PixelBuffer brought_to(FilterRenderResult const& result, Rect target)
{
    if (result.bounds == target) {
        return result.pixels;
    }
    PixelBuffer canvas(target.width, target.height, result.pixels.format());
    paste_pixels_at(canvas, result.pixels, result.bounds.x - target.x, result.bounds.y - target.y);
    return canvas;
}

// Moves centres and band widths onto a canvas enlarged by m on every side, so
// they stay on the same source pixels.
void move_geometry_onto_canvas(
    FilterInvocation& invocation, std::vector<FilterParameterSpec> const& specs, int m, int width, int height)
{
    for (FilterParameterSpec const& spec : specs) {
        auto it = invocation.parameters.find(spec.key);
        if (it == invocation.parameters.end()) {
            continue;
        }
        FilterValue& value = it->second;
        switch (spec.role) {
        case FilterParameterRole::focus_half_width:
        case FilterParameterRole::transition_width:
            if (auto* v = std::get_if<double>(&value)) {
                // These widths are relative to the shorter side, which grows from s to s + 2m.
                // With s = 100 and m = 50, a value of 40 becomes 40 x 100 / 200 = 20, the same
                // number of pixels as before.
                double s = std::max(std::min(width, height), 1);
                double grown = std::max(2.0 * m + s, 1.0);
                *v = *v * s / grown;
            }
            break;
        case FilterParameterRole::center_x:
        case FilterParameterRole::center_y: {
            int extent = spec.role == FilterParameterRole::center_x ? width : height;
            double grown = 2.0 * m + extent;
            // An enlarged extent of 1 would make the division by grown - 1 a division by zero, so
            // the centre is left as it is.
            if (grown < 2) {
                break;
            }
            // Percent to pixels, shifted by the margin, then back to percent of the larger span.
            // With extent 101 and m = 50, a centre of 0 lies at pixel 50 of 201 and becomes 50 x
            // 100 / 200 = 25.
            auto moved = [&](double v) {
                return (std::clamp(v, 0.0, 100.0) * std::max(extent - 1, 0) / 100.0 + m) * 100.0 / (grown - 1);
            };
            // An integer centre is rounded to a whole percent, so it can end up to half a percent
            // of the enlarged span away from its source pixel.
            if (auto* real = std::get_if<double>(&value)) {
                *real = moved(*real);
            } else if (auto* integer = std::get_if<std::int64_t>(&value)) {
                *integer = std::int64_t(std::round(moved(double(*integer))));
            }
            break;
        }
        default:
            break;
        }
    }
}

// Edges are inclusive. The starting values are inverted so that the first visible pixel sets all
// four, and a right edge still at -1 means that none was found.
struct Box {
    int left = INT_MAX;
    int top = INT_MAX;
    int right = -1;
    int bottom = -1;
    bool empty() const { return right < 0; }
};

Box visible_box(PixelBuffer const& pixels)
{
    Box box;
    int channels = pixels.format().channels;
    auto bytes = pixels.data();
    std::size_t stride = pixels.stride_bytes();
    for (int y = 0; y < pixels.height(); ++y) {
        std::uint8_t const* row = bytes.data() + std::size_t(y) * stride;
        for (int x = 0; x < pixels.width(); ++x) {
            // Reads index 3 without a test, so the buffer must have an alpha channel. An alpha of
            // 1 already counts as visible.
            if (row[std::size_t(x) * channels + 3] != 0) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = y;
            }
        }
    }
    return box;
}

} // namespace

void FilterRegistry::apply(FilterInvocation const& invocation, PixelBuffer& pixels, FilterProgress const* progress) const
{
    std::optional<FilterInvocation> normalized = normalize(invocation);
    // The lookup depends on the normalized copy, so a refused invocation and a missing definition
    // end in the same exception.
    FilterDefinition const* definition = normalized ? catalogued(normalized->filter_id) : nullptr;
    if (definition == nullptr) {
        throw std::invalid_argument("Unsupported filter invocation");
    }
    // Filter a copy and commit it only on success: a cancelled or failed run
    // must not leave half-filtered rows in the caller's pixels.
    PixelBuffer working = pixels;
    // The registry passes itself along, which lets a catalogue function run other registered
    // filters.
    definition->catalog.apply(*this, *normalized, working, progress);
    pixels = std::move(working);
}

// Expects a checked recipe and a buffer that may be lost: when a later entry throws, the results
// of the earlier ones are already in it. The public overload therefore passes a working copy.
void FilterRegistry::apply_in_place(FilterRecipe const& recipe, PixelBuffer& pixels, FilterProgress const* progress) const
{
    int phases = std::max(active_count(recipe), 1);
    int phase = 0;
    for (FilterRecipeEntry const& entry : recipe.entries) {
        if (!entry_active(entry)) {
            continue;
        }
        // Without an outer callback this is an empty function, and the non-null &step below still
        // counts as no progress. It is not called after its iteration, so it does not outlive the
        // pointer it holds.
        FilterProgress step = filter_progress_phase(progress, phase++, phases);
        if (replaces_input(entry)) {
            apply(entry.invocation, pixels, &step);
            continue;
        }
        // Filtering overwrites pixels, so the blend's base has to be saved beforehand.
        PixelBuffer input = pixels;
        apply(entry.invocation, pixels, &step);
        Rect whole = Rect::from_size(pixels.width(), pixels.height());
        pixels = blend_filter_result({input, whole}, {pixels, whole}, entry.blend_mode, entry.opacity).pixels;
    }
}

void FilterRegistry::apply(FilterRecipe const& recipe, PixelBuffer& pixels, FilterProgress const* progress) const
{
    // Checking before any work means that a bad last entry fails at once, not after the earlier
    // filters have run.
    require_valid(*this, recipe);
    PixelBuffer working = pixels;
    apply_in_place(recipe, working, progress);
    pixels = std::move(working);
}

bool FilterRegistry::supports(FilterRecipe const& recipe) const
{
    // An empty recipe is supported; applying it leaves the pixels as they were.
    return std::all_of(recipe.entries.begin(), recipe.entries.end(),
        [this](FilterRecipeEntry const& entry) { return entry_valid(*this, entry); });
}

std::optional<FilterInvocation> FilterRegistry::scale(FilterInvocation const& invocation, double factor) const
{
    if (!std::isfinite(factor) || factor <= 0) {
        return std::nullopt;
    }
    std::optional<FilterInvocation> result = normalize(invocation);
    if (!result) {
        return std::nullopt;
    }
    for (FilterParameterSpec const& spec : catalogued(result->filter_id)->catalog.parameters) {
        if (spec.scaling != FilterParameterScaling::with_image) {
            continue;
        }
        FilterValue& value = result->parameters[spec.key];
        if (auto* real = std::get_if<double>(&value)) {
            // Limits are applied after multiplying, so scaling is not always reversible: 10 with a
            // minimum of 1 and a factor of 0.05 gives 0.5, raised to 1, and a factor of 20 then
            // gives 20.
            double v = *real * factor;
            if (spec.minimum) {
                v = std::max(v, *spec.minimum);
            }
            if (spec.maximum) {
                v = std::min(v, *spec.maximum);
            }
            *real = v;
        } else if (auto* integer = std::get_if<std::int64_t>(&value)) {
            double v = double(*integer) * factor;
            // The constant is 2 to the power 63, the first double above the 64-bit range, where
            // the conversion below would be undefined. The test comes before the limits, so a
            // product this large fails even if the maximum would have capped it.
            if (std::abs(v) >= 9223372036854775808.0) {
                return std::nullopt;
            }
            // round() is halves away from zero.
            double rounded = std::round(v);
            // Fractional limits round inwards as they do when normalizing, so the scaled value is
            // accepted again.
            if (spec.minimum) {
                rounded = std::max(rounded, std::ceil(*spec.minimum));
            }
            if (spec.maximum) {
                rounded = std::min(rounded, std::floor(*spec.maximum));
            }
            *integer = std::int64_t(rounded);
        }
    }
    return result;
}

std::optional<FilterRecipe> FilterRegistry::scale(FilterRecipe const& recipe, double factor) const
{
    if (!std::isfinite(factor) || factor <= 0 || !supports(recipe)) {
        return std::nullopt;
    }
    FilterRecipe result = recipe;
    // Disabled entries are scaled too and so match the new size if they are switched on later. One
    // entry that cannot be scaled empties the whole result.
    for (FilterRecipeEntry& entry : result.entries) {
        std::optional<FilterInvocation> scaled = scale(entry.invocation, factor);
        if (!scaled) {
            return std::nullopt;
        }
        entry.invocation = std::move(*scaled);
    }
    return result;
}

int FilterRegistry::output_margin(FilterInvocation const& invocation, int width, int height) const
{
    std::optional<FilterInvocation> normalized = normalize(invocation);
    if (!normalized) {
        throw std::invalid_argument("Unsupported filter invocation");
    }
    auto const& margin = catalogued(normalized->filter_id)->catalog.output_margin;
    // A filter without a margin function, or with a negative answer, does not grow its output.
    return margin ? std::max(0, margin(*normalized, width, height)) : 0;
}

std::optional<int> FilterRegistry::translation_invariant_support(FilterInvocation const& invocation) const
{
    std::optional<FilterInvocation> normalized = normalize(invocation);
    if (!normalized) {
        return std::nullopt;
    }
    auto const& support = catalogued(normalized->filter_id)->catalog.translation_invariant_support;
    // Empty has two sources: no support function, or a function that gives no radius for these
    // particular settings.
    return support ? support(*normalized) : std::nullopt;
}

std::optional<int> FilterRegistry::translation_invariant_support(FilterRecipe const& recipe) const
{
    if (!supports(recipe)) {
        return std::nullopt;
    }
    // Radii add up because each pixel an entry reads depends in turn on a neighbourhood of the
    // entry before: 3 followed by 5 needs 8. Blending reads only the same position and adds
    // nothing. With no active entry the answer is 0, which is not the same as empty.
    std::int64_t sum = 0;
    for (FilterRecipeEntry const& entry : recipe.entries) {
        if (!entry_active(entry)) {
            continue;
        }
        std::optional<int> support = translation_invariant_support(entry.invocation);
        if (!support || *support < 0) {
            return std::nullopt;
        }
        sum += *support;
        if (sum > INT_MAX) {
            return std::nullopt;
        }
    }
    return int(sum);
}

FilterRenderResult FilterRegistry::render(FilterInvocation const& invocation, PixelBuffer const& source, Rect bounds,
    bool expand_bounds, FilterProgress const* progress) const
{
    std::optional<FilterInvocation> normalized = normalize(invocation);
    if (!normalized) {
        throw std::invalid_argument("Unsupported filter invocation");
    }
    FilterDefinition const* definition = catalogued(normalized->filter_id);
    int const width = source.width();
    int const height = source.height();
    int m = 0;
    // Without alpha the added border could not be told from the picture and trimmed away, so such
    // sources keep their size.
    if (expand_bounds && has_alpha(source)) {
        m = output_margin(*normalized, width, height);
    }
    if (m == 0) {
        PixelBuffer copy = source;
        definition->catalog.apply(*this, *normalized, copy, progress);
        return {std::move(copy), bounds};
    }

    std::int64_t grown_width = 2 * std::int64_t(m) + width;
    std::int64_t grown_height = 2 * std::int64_t(m) + height;
    if (grown_width > INT_MAX || grown_height > INT_MAX) {
        throw std::overflow_error("Filter result dimensions overflow");
    }
    PixelBuffer canvas(int(grown_width), int(grown_height), source.format());
    paste_pixels_at(canvas, source, m, m);
    FilterInvocation moved = *normalized;
    // The moved values are not normalized again: a band width that shrank below its minimum would
    // be clamped back and cover more pixels than intended.
    move_geometry_onto_canvas(moved, definition->catalog.parameters, m, width, height);
    definition->catalog.apply(*this, moved, canvas, progress);

    // Source pixel (0, 0) was pasted at (m, m), so starting the canvas m earlier keeps it at
    // bounds.x, bounds.y. Only the lower limit needs a test, since m is positive here.
    std::int64_t origin_x = std::int64_t(bounds.x) - m;
    std::int64_t origin_y = std::int64_t(bounds.y) - m;
    if (origin_x < INT_MIN || origin_y < INT_MIN) {
        throw std::overflow_error("Filter result bounds overflow");
    }
    Rect canvas_bounds{std::int32_t(origin_x), std::int32_t(origin_y), canvas.width(), canvas.height()};
    if (!has_alpha(canvas) || canvas.empty()) {
        return {std::move(canvas), canvas_bounds};
    }
    Box box = visible_box(canvas);
    // A fully transparent result has no visible box to trim to, so it takes the source's own
    // bounds instead of shrinking to nothing. The size test keeps copy_region inside the canvas.
    if (box.empty()) {
        if (!bounds.empty() && m + std::int64_t(bounds.width) <= canvas.width()
            && m + std::int64_t(bounds.height) <= canvas.height()) {
            return {copy_region(canvas, Rect{m, m, bounds.width, bounds.height}), bounds};
        }
        return {std::move(canvas), canvas_bounds};
    }
    // Both edges are inclusive, hence the + 1: left 3 and right 7 make a width of 5.
    Rect local{box.left, box.top, box.right - box.left + 1, box.bottom - box.top + 1};
    if (local.width == canvas.width() && local.height == canvas.height()) {
        return {std::move(canvas), canvas_bounds};
    }
    // With bounds.x = 100, m = 10 and box.left = 7, the result starts at 90 + 7 = 97, three pixels
    // left of the source.
    Rect placed{canvas_bounds.x + local.x, canvas_bounds.y + local.y, local.width, local.height};
    return {copy_region(canvas, local), placed};
}

FilterRenderResult FilterRegistry::render(FilterRecipe const& recipe, PixelBuffer const& source, Rect bounds,
    bool expand_bounds, FilterProgress const* progress, FilterRecipeRenderTrace* trace) const
{
    require_valid(*this, recipe);
    if (trace != nullptr) {
        trace->input_bounds.clear();
        trace->input_bounds.reserve(recipe.entries.size());
    }
    FilterRenderResult running{source, bounds};
    int phases = std::max(active_count(recipe), 1);
    int phase = 0;
    for (FilterRecipeEntry const& entry : recipe.entries) {
        // Recorded before the skip test so that positions in the trace match positions in the
        // recipe. A skipped entry gets the bounds the next one will see as well.
        if (trace != nullptr) {
            trace->input_bounds.push_back(running.bounds);
        }
        if (!entry_active(entry)) {
            continue;
        }
        FilterProgress step = filter_progress_phase(progress, phase++, phases);
        // The margin is worked out from the running size, not the source's, so growth accumulates
        // from entry to entry.
        FilterRenderResult result = render(entry.invocation, running.pixels, running.bounds, expand_bounds, &step);
        if (replaces_input(entry)) {
            running = std::move(result);
        } else {
            // The result may have been trimmed to less than its input. Blending on the union keeps
            // the input's pixels outside it.
            running = blend_filter_result(running, result, entry.blend_mode, entry.opacity);
        }
    }
    return running;
}

FilterRenderResult FilterRegistry::render_region(FilterInvocation const& invocation, PixelBuffer const& source,
    Rect bounds, Rect region, FilterProgress const* progress) const
{
    std::optional<FilterInvocation> normalized = normalize(invocation);
    if (!normalized) {
        throw std::invalid_argument("Unsupported filter invocation");
    }
    FilterDefinition const* definition = catalogued(normalized->filter_id);
    // The size comes from the source buffer; only the position is taken from bounds.
    Rect whole{bounds.x, bounds.y, source.width(), source.height()};
    Rect target = intersect_rect(region, whole);
    // A region that misses the source returns an empty buffer without running the filter or
    // reporting progress.
    if (target.empty()) {
        return {PixelBuffer(0, 0, source.format()), Rect{target.x, target.y, 0, 0}};
    }
    std::optional<int> support = translation_invariant_support(*normalized);
    Rect crop = whole;
    // The invocation is passed on without adapting it to the crop, so a filter whose settings are
    // relative to the image size must report no support and run on the whole source.
    if (support) {
        int s = std::clamp(*support, 0, 1 << 20);
        // Clipping to the source makes the crop end where the image ends, so the filter meets the
        // real border there.
        crop = intersect_rect(outset_rect(target, s), whole);
    }
    PixelBuffer pixels = copy_region(source, Rect{crop.x - whole.x, crop.y - whole.y, crop.width, crop.height});
    definition->catalog.apply(*this, *normalized, pixels, progress);
    // The target in crop coordinates: a target at x = 40 with a support of 5 has its crop at 35,
    // so the cut starts at 5.
    Rect cut{target.x - crop.x, target.y - crop.y, target.width, target.height};
    return {copy_region(pixels, cut), target};
}

FilterRenderResult blend_filter_result(
    FilterRenderResult const& base, FilterRenderResult const& layer, BlendMode mode, double opacity)
{
    if (opacity <= 0) {
        return base;
    }
    if (opacity >= 1 && mode == BlendMode::normal) {
        return layer;
    }
    // Tested after the two shortcuts, so a step that fully replaces its input may change the
    // format, while a blended one may not.
    if (base.pixels.format() != layer.pixels.format()) {
        throw std::invalid_argument("Filter recipe changed the pixel format");
    }
    // Opacity as an integer weight from 0 to 65535; 0.5 becomes 32768. An opacity too small to
    // reach 1 leaves the base untouched.
    std::int64_t a = std::int64_t(std::round(std::min(opacity, 1.0) * 65535.0));
    if (a == 0) {
        return base;
    }
    Rect united = union_bounds(base.bounds, layer.bounds);
    // The base copy doubles as the output. Each pixel's base colours are therefore read into bc
    // before they are overwritten.
    PixelBuffer result = brought_to(base, united);
    PixelBuffer top = brought_to(layer, united);

    int const channels = result.format().channels;
    int const colours = std::max(std::min(channels, 3), 1);
    bool const alpha = channels >= 4;
    auto out = result.data();
    auto in = top.data();
    std::size_t const count = std::size_t(std::max(united.width, 0)) * std::size_t(std::max(united.height, 0));
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* b = out.data() + i * channels;
        std::uint8_t const* l = in.data() + i * channels;
        std::int64_t base_alpha = alpha ? b[3] : 255;
        std::int64_t layer_alpha = alpha ? l[3] : 255;
        std::array<std::uint8_t, 3> lc{l[0], colours > 1 ? l[1] : std::uint8_t(0), colours > 2 ? l[2] : std::uint8_t(0)};
        std::array<std::uint8_t, 3> bc{b[0], colours > 1 ? b[1] : std::uint8_t(0), colours > 2 ? b[2] : std::uint8_t(0)};
        // A fully transparent side has no meaningful colour to mix with, so there the layer's own
        // colour stays as it is.
        if (mode != BlendMode::normal && base_alpha != 0 && layer_alpha != 0) {
            lc = blend_rgb(lc, bc, mode);
        }
        // 64 bits: wb x value reaches 255 x 65535 x 255, past 32 bits.
        std::int64_t wb = base_alpha * (65535 - a);
        // Each side weighs as much as its alpha times its share of the opacity. For opaque pixels
        // of 100 and 200 with a = 32768, the weighted mean below comes to 150.
        std::int64_t wl = layer_alpha * a;
        std::int64_t d = wb + wl;
        for (int c = 0; c < colours; ++c) {
            // Dividing by the combined weight keeps colours unmultiplied by alpha, so a
            // transparent base does not darken the layer. Adding d / 2 rounds to nearest, and when
            // both sides weigh nothing the colour is set to 0.
            b[c] = d == 0 ? 0 : std::uint8_t(std::min<std::int64_t>(255, (d / 2 + wb * bc[c] + wl * lc[c]) / d));
        }
        if (alpha) {
            // Alpha cross-fades as well: base 0 and layer 255 with a = 32768 give 8355840 / 65535,
            // rounded to 128.
            b[3] = std::uint8_t(std::min<std::int64_t>(255, (d + 32767) / 65535));
        }
    }
    return {std::move(result), united};
}

} // namespace velmor
