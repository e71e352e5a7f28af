/*
 * Turns a pixel position into a pattern colour and alpha. Building a sampler settles the reading
 * mode once: exact texels, an averaged footprint or a bilinear mix, plus a table of sums when
 * footprints are wide. Sampling then follows those flags, brings texel indices back into the
 * pattern by wrapping, and reads bytes through a light view of the buffer. Tables come from a
 * process-wide cache behind a mutex, and samplers share ownership of them, so eviction never pulls
 * a table away from a running render.
 */
#include "render/effects/pattern_sampler.h"

#include "core/pixels/blend_mode.h"
#include "core/pixels/pixel_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <list>
#include <mutex>

namespace velmor::render_detail {

namespace {

// Texel indices beyond this are reduced with fmod; within it, with integers.
constexpr double integer_index_limit = 1e15;

// The C++ remainder takes the sign of the index, so negatives are shifted up by one size: with
// size 8, index -1 leaves -1 and becomes 7, while 17 becomes 1. The size must be positive.
int wrap_index(std::int64_t index, int size)
{
    std::int64_t const rest = index % size;
    return int(rest < 0 ? rest + size : rest);
}

// The texel column or row of a (possibly huge) coordinate already floored.
int wrap_floored(double floored, int size)
{
    // Converting a double outside the 64-bit range to an integer is undefined, so huge coordinates
    // must not reach the cast.
    if (std::abs(floored) < integer_index_limit) {
        return wrap_index(std::int64_t(floored), size);
    }
    double rest = std::fmod(floored, double(size));
    if (rest < 0.0) {
        rest += double(size);
    }
    // The clamp keeps the result a valid index whatever the floating-point remainder came to.
    return std::clamp(int(rest), 0, size - 1);
}

std::uint8_t byte_from(double value)
{
    // Written as a negated comparison so that NaN lands here too; converting NaN to an integer
    // would be undefined.
    if (!(value > 0.0)) {
        return 0;
    }
    if (value >= 255.0) {
        return 255;
    }
    return std::uint8_t(std::round(value)); // halves away from zero
}

// The bilinear mix works in float and picks this overload; the area averages work in double and
// pick the one above.
std::uint8_t byte_from(float value)
{
    return clamp_byte(value);
}

// Clamps an alpha to 0..1, with NaN becoming 0 through the negated comparison.
float unit_from(double value)
{
    if (!(value > 0.0)) {
        return 0.0f;
    }
    return value < 1.0 ? float(value) : 1.0f;
}

// Borrowed access to the bytes of a pattern. It owns nothing, so the buffer must outlive it, and
// it assumes one byte per channel, which is why callers check pattern_is_samplable first.
struct TexelView {
    std::uint8_t const* bytes = nullptr;
    std::size_t stride = 0;
    int channels = 0;
    int width = 0;
    int height = 0;

    explicit TexelView(PixelBuffer const& pattern)
        : bytes(pattern.data().data())
        , stride(pattern.stride_bytes())
        , channels(pattern.format().channels)
        , width(pattern.width())
        , height(pattern.height())
    {
    }

    // Checks no bounds: column and row must already be wrapped into the pattern. Rows are stepped
    // by the buffer's own stride rather than by width times channels.
    std::uint8_t const* at(int column, int row) const
    {
        return bytes + std::size_t(row) * stride + std::size_t(column) * std::size_t(channels);
    }

    bool has_alpha() const { return channels >= 4; }
};

PatternSample transparent_black()
{
    return {RgbColor{0, 0, 0}, 0.0f};
}

PatternSample nearest_texel(TexelView const& texels, PatternSampler const& sampler, int x, int y)
{
    int const column = wrap_floored(std::floor(double(x) + 0.5 - sampler.origin_x), texels.width);
    int const row = wrap_floored(std::floor(double(y) + 0.5 - sampler.origin_y), texels.height);
    std::uint8_t const* p = texels.at(column, row);
    float const alpha = texels.has_alpha() ? float(p[3]) / 255.0f : 1.0f;
    return {RgbColor{p[0], p[1], p[2]}, alpha};
}

// Maps the pixel back into texel space and mixes the four surrounding texels. At scale 2, origin 0
// and no rotation, x = 3 gives u = 1.5, so columns 1 and 2 count half each. Colour channels are
// mixed independently of alpha.
PatternSample bilinear_texels(TexelView const& texels, PatternSampler const& sampler, int x, int y)
{
    double const dx = double(x) - sampler.origin_x;
    double const dy = double(y) - sampler.origin_y;
    double u = dx;
    double v = dy;
    // Undoes the layout in reverse: first the rotation about the origin is turned back, then the
    // scale is divided out.
    if (sampler.rotated) {
        u = dx * sampler.cos_angle + dy * sampler.sin_angle;
        v = dy * sampler.cos_angle - dx * sampler.sin_angle;
    }
    u *= sampler.inverse_scale;
    v *= sampler.inverse_scale;
    double const u_floor = std::floor(u);
    double const v_floor = std::floor(v);
    // The fractions are taken before wrapping, from the unwrapped coordinate, and so lie in 0..1
    // for negative positions too: u = -0.25 has floor -1 and fraction 0.75.
    float const fx = float(u - u_floor);
    float const fy = float(v - v_floor);
    int const c0 = wrap_floored(u_floor, texels.width);
    int const r0 = wrap_floored(v_floor, texels.height);
    // The right and lower neighbours wrap as well, so the mix runs seamlessly across a repeat. In
    // a pattern one texel wide both columns are 0.
    int const c1 = c0 + 1 == texels.width ? 0 : c0 + 1;
    int const r1 = r0 + 1 == texels.height ? 0 : r0 + 1;
    std::uint8_t const* p00 = texels.at(c0, r0);
    std::uint8_t const* p10 = texels.at(c1, r0);
    std::uint8_t const* p01 = texels.at(c0, r1);
    std::uint8_t const* p11 = texels.at(c1, r1);
    // The four weights add up to 1, so the mix needs no division afterwards.
    float const w00 = (1.0f - fx) * (1.0f - fy);
    float const w10 = fx * (1.0f - fy);
    float const w01 = (1.0f - fx) * fy;
    float const w11 = fx * fy;
    auto const mix = [&](int c) {
        return w00 * float(p00[c]) + w10 * float(p10[c]) + w01 * float(p01[c]) + w11 * float(p11[c]);
    };
    float alpha = 1.0f;
    if (texels.has_alpha()) {
        alpha = clamp_unit(w00 * (float(p00[3]) / 255.0f) + w10 * (float(p10[3]) / 255.0f)
            + w01 * (float(p01[3]) / 255.0f) + w11 * (float(p11[3]) / 255.0f));
    }
    return {RgbColor{byte_from(mix(0)), byte_from(mix(1)), byte_from(mix(2))}, alpha};
}

// The footprint of a pixel in texel space along one axis.
struct Footprint {
    double low = 0.0;
    double high = 0.0;
};

// Pixel x covers x to x + 1 in the document. At scale 0.25 and origin 0, pixel 2 covers texels 8
// to 12. The values are not wrapped; that happens when texels are read.
Footprint footprint(int position, double origin, double inverse_scale)
{
    return {(double(position) - origin) * inverse_scale, (double(position) + 1.0 - origin) * inverse_scale};
}

// Both averaging paths cast the footprint's edges to 64-bit integers and count on index + 1 being
// exact in a double, which holds below this limit. NaN fails the comparisons as well.
bool footprint_addressable(Footprint f)
{
    return std::abs(f.low) < integer_index_limit && std::abs(f.high) < integer_index_limit;
}

// The texel-by-texel average, for footprints of a few texels.
PatternSample average_texels(TexelView const& texels, Footprint across, Footprint down)
{
    // Floor and ceil take in partly covered texels at both ends; the end indices are exclusive. A
    // footprint from 2.5 to 4.25 visits texels 2, 3 and 4.
    std::int64_t const first_row = std::int64_t(std::floor(down.low));
    std::int64_t const end_row = std::int64_t(std::ceil(down.high));
    std::int64_t const first_column = std::int64_t(std::floor(across.low));
    std::int64_t const end_column = std::int64_t(std::ceil(across.high));
    std::array<double, 4> sum{};
    double total = 0.0;
    int const start_column = wrap_index(first_column, texels.width);
    int row = wrap_index(first_row, texels.height);
    // The unwrapped index measures coverage while the wrapped one addresses the texel. They
    // advance together, which saves a division per texel, so neither may be stepped alone.
    for (std::int64_t i = first_row; i < end_row; ++i, row = row + 1 == texels.height ? 0 : row + 1) {
        double const wy = std::min(double(i + 1), down.high) - std::max(double(i), down.low);
        int column = start_column;
        for (std::int64_t j = first_column; j < end_column; ++j, column = column + 1 == texels.width ? 0 : column + 1) {
            // The covered part of this texel: for a footprint from 2.5 to 4.25, texels 2, 3 and 4
            // get 0.5, 1 and 0.25.
            double const wx = std::min(double(j + 1), across.high) - std::max(double(j), across.low);
            double const weight = wy * wx;
            if (!(weight > 0.0)) {
                continue;
            }
            std::uint8_t const* p = texels.at(column, row);
            sum[0] += weight * double(p[0]);
            sum[1] += weight * double(p[1]);
            sum[2] += weight * double(p[2]);
            sum[3] += weight * (texels.has_alpha() ? double(p[3]) / 255.0 : 1.0);
            total += weight;
        }
    }
    // Dividing by the weight actually gathered, not by the nominal area, keeps the average right
    // under rounding; with no weight there is nothing to divide by.
    if (!(total > 0.0)) {
        return transparent_black();
    }
    return {RgbColor{byte_from(sum[0] / total), byte_from(sum[1] / total), byte_from(sum[2] / total)},
        unit_from(sum[3] / total)};
}

// A run of texels along one axis that share one weight.
struct WeightedRun {
    std::int64_t start = 0;
    std::int64_t end = 0; // exclusive
    double weight = 0.0;
};

// The runs of a footprint: the partly covered first and last texels and the
// fully covered texels between them. Runs of weight <= 0 are left out.
int footprint_runs(Footprint f, std::array<WeightedRun, 3>& runs)
{
    // For a footprint from 2.5 to 4.25, first is 2 and last is 4, giving the runs [2, 3) at 0.5,
    // [3, 4) at 1 and [4, 5) at 0.25.
    std::int64_t const first = std::int64_t(std::floor(f.low));
    std::int64_t const last = std::int64_t(std::ceil(f.high)) - 1;
    int count = 0;
    auto const add = [&](std::int64_t start, std::int64_t end, double weight) {
        // Drops the middle run when the first and last texels are adjacent. The runs that remain
        // still touch each other, which run_edges relies on.
        if (end > start && weight > 0.0) {
            runs[std::size_t(count++)] = {start, end, weight};
        }
    };
    if (last < first) {
        return 0;
    }
    if (last == first) {
        // Both ends of the footprint fall in one texel, so the weight is trimmed on both sides;
        // the general case below would count that texel twice.
        add(first, first + 1, std::min(double(first + 1), f.high) - std::max(double(first), f.low));
        return count;
    }
    add(first, first + 1, double(first + 1) - std::max(double(first), f.low));
    add(first + 1, last, 1.0);
    add(last, last + 1, std::min(double(last + 1), f.high) - double(last));
    return count;
}

// Integer division rounds towards zero, so a negative value with a remainder is moved down by one:
// -1 / 8 gives 0 and becomes -1, while -8 / 8 stays -1. The divisor must be positive.
std::int64_t floor_div(std::int64_t value, int divisor)
{
    std::int64_t quotient = value / divisor;
    if (value % divisor != 0 && value < 0) {
        --quotient;
    }
    return quotient;
}

// A texel index split into whole repeats (kept modulo 2^32, as the sums are)
// and the place within the pattern.
struct RepeatPosition {
    std::uint32_t repeats = 0;
    int within = 0;
};

// With size 8, index 19 is 2 repeats and place 3; index -1 is repeat -1 and place 7. A negative
// repeat count wraps modulo 2^32 and still works in the corner sums, which use the same
// arithmetic.
RepeatPosition repeat_position(std::int64_t index, int size)
{
    std::int64_t const repeats = floor_div(index, size);
    return {std::uint32_t(repeats), int(index - repeats * size)};
}

// The edges of a footprint's runs along one axis, which are contiguous.
int run_edges(std::array<WeightedRun, 3> const& runs, int count, int size, std::array<RepeatPosition, 4>& edges)
{
    if (count == 0) {
        return 0;
    }
    // Each run starts where the previous one ends, so n runs need n + 1 edges: the first start,
    // then every end.
    edges[0] = repeat_position(runs[0].start, size);
    for (int i = 0; i < count; ++i) {
        edges[std::size_t(i) + 1] = repeat_position(runs[std::size_t(i)].end, size);
    }
    return count + 1;
}

// The same average as `average_texels`, from the area table: the footprint
// splits into at most three runs per axis, and each pair of runs sums its
// texels from the repeated sums at its four corners.
PatternSample average_from_table(PatternAreaTable const& table, Footprint across, Footprint down)
{
    std::array<WeightedRun, 3> columns{};
    std::array<WeightedRun, 3> rows{};
    int const column_count = footprint_runs(across, columns);
    int const row_count = footprint_runs(down, rows);
    std::array<RepeatPosition, 4> column_edges{};
    std::array<RepeatPosition, 4> row_edges{};
    int const column_edge_count = run_edges(columns, column_count, table.width, column_edges);
    int const row_edge_count = run_edges(rows, row_count, table.height, row_edges);
    int const channels = table.channels;
    // Each grid row has one point more than the pattern has columns, for the zero edge on the
    // left.
    std::size_t const row_points = std::size_t(table.width + 1) * std::size_t(channels);
    auto const point = [&](int column, int row) {
        return table.sums.data() + std::size_t(row) * row_points + std::size_t(column) * std::size_t(channels);
    };
    // The sums over columns [0, edge) and rows [0, edge) of the repeated pattern.
    std::uint32_t corner[4][4][4] = {};
    std::uint32_t const* whole = point(table.width, table.height);
    for (int r = 0; r < row_edge_count; ++r) {
        RepeatPosition const down_edge = row_edges[std::size_t(r)];
        std::uint32_t const* full_rows = point(table.width, down_edge.within);
        for (int c = 0; c < column_edge_count; ++c) {
            RepeatPosition const across_edge = column_edges[std::size_t(c)];
            std::uint32_t const* full_columns = point(across_edge.within, table.height);
            std::uint32_t const* inside = point(across_edge.within, down_edge.within);
            std::uint32_t const mx = across_edge.repeats;
            std::uint32_t const my = down_edge.repeats;
            for (int ch = 0; ch < channels; ++ch) {
                // The area up to an edge splits into whole patterns, a strip of rows, a strip of
                // columns and a remainder. For an 8 by 8 pattern with the edge at column 19, row
                // 10, that is 2 * 1 whole patterns, twice the top 2 rows, once the left 3 columns,
                // and the 3 by 2 corner.
                corner[r][c][ch] = mx * my * whole[ch] + mx * full_rows[ch] + my * full_columns[ch] + inside[ch];
            }
        }
    }
    std::array<double, 4> sum{};
    double total = 0.0;
    for (int r = 0; r < row_count; ++r) {
        WeightedRun const& row = rows[std::size_t(r)];
        for (int c = 0; c < column_count; ++c) {
            WeightedRun const& column = columns[std::size_t(c)];
            double const weight = row.weight * column.weight;
            for (int ch = 0; ch < channels; ++ch) {
                // Far corner minus the two side corners plus the near one leaves just the texels
                // of this block. The corner values may have wrapped, but the wraps cancel in
                // unsigned arithmetic. The minimum scale limits a footprint to about 100 texels a
                // side, so a block stays near 100 * 100 * 255 = 2,550,000.
                std::uint32_t const block =
                    corner[r + 1][c + 1][ch] - corner[r][c + 1][ch] - corner[r + 1][c][ch] + corner[r][c][ch];
                sum[std::size_t(ch)] += weight * double(block);
            }
            // All texels of a block share one weight, so it counts once per texel.
            total += weight * double(row.end - row.start) * double(column.end - column.start);
        }
    }
    if (!(total > 0.0)) {
        return transparent_black();
    }
    // The table sums alpha as bytes, hence the division by 255 here; average_texels divides per
    // texel instead.
    float const alpha = channels >= 4 ? unit_from(sum[3] / 255.0 / total) : 1.0f;
    return {RgbColor{byte_from(sum[0] / total), byte_from(sum[1] / total), byte_from(sum[2] / total)}, alpha};
}

PatternSample area_average(TexelView const& texels, PatternSampler const& sampler, int x, int y)
{
    Footprint const across = footprint(x, sampler.origin_x, sampler.inverse_scale);
    Footprint const down = footprint(y, sampler.origin_y, sampler.inverse_scale);
    if (!footprint_addressable(across) || !footprint_addressable(down)) {
        return transparent_black();
    }
    if (sampler.area_table) {
        return average_from_table(*sampler.area_table, across, down);
    }
    return average_texels(texels, across, down);
}

// Area tables of recently sampled patterns, so that the bands of one render
// and the renders after it build a pattern's table once. Keyed by the exact
// bytes the pattern holds; the least recently used go first past the budget.
class AreaTableCache {
public:
    // Returns a table the caller shares, whether or not it ends up in the cache. The mutex is free
    // while a table is being built, so a slow build does not hold up other threads; two of them
    // may then build the same table.
    std::shared_ptr<PatternAreaTable const> find_or_build(PixelBuffer const& pattern)
    {
        Key const key{pattern.bytes_identity(), pattern.write_generation(), pattern.width(), pattern.height(),
            pattern.format().channels};
        // An identity of 0 cannot serve as a key here, so the table is built afresh and never
        // stored.
        if (key.identity == 0) {
            return std::make_shared<PatternAreaTable const>(build_pattern_area_table(pattern));
        }
        if (auto found = find(key)) {
            return found;
        }
        auto table = std::make_shared<PatternAreaTable const>(build_pattern_area_table(pattern));
        std::uint64_t const bytes = std::uint64_t(table->sums.size()) * sizeof(std::uint32_t);
        std::lock_guard const lock(mutex_);
        // The key is looked up again because another thread may have stored it during the build. A
        // table larger than the whole budget must stay out, or the loop below would evict
        // everything, itself included.
        if (bytes > budget_bytes || position_of(key) != entries_.end()) {
            return table;
        }
        entries_.push_front({key, table, bytes});
        total_bytes_ += bytes;
        // The new entry is at the front and fits the budget alone, so eviction from the back stops
        // before reaching it. A 1024 by 1024 table with four channels takes 1025 * 1025 * 16 =
        // 16,810,000 bytes, so seven fit and an eighth pushes out the least recently used.
        while (total_bytes_ > budget_bytes) {
            total_bytes_ -= entries_.back().bytes;
            entries_.pop_back();
        }
        return table;
    }

private:
    static constexpr std::uint64_t budget_bytes = 134217728; // 128 MiB

    // The generation is part of the key so that a buffer written to since its table was built does
    // not match the old entry.
    struct Key {
        std::uint64_t identity = 0;
        std::uint64_t generation = 0;
        int width = 0;
        int height = 0;
        std::uint16_t channels = 0;

        friend bool operator==(Key const&, Key const&) = default;
    };
    struct Entry {
        Key key;
        std::shared_ptr<PatternAreaTable const> table;
        std::uint64_t bytes = 0;
    };

    // Walks the list, so the caller must hold the mutex.
    std::list<Entry>::iterator position_of(Key const& key)
    {
        return std::find_if(entries_.begin(), entries_.end(), [&](Entry const& e) { return e.key == key; });
    }

    // Takes the mutex itself, so it must not be called with the mutex held: std::mutex is not
    // recursive.
    std::shared_ptr<PatternAreaTable const> find(Key const& key)
    {
        std::lock_guard const lock(mutex_);
        auto const position = position_of(key);
        if (position == entries_.end()) {
            return nullptr;
        }
        // Moving the entry to the front marks it as just used; splice relinks the node without
        // copying it.
        entries_.splice(entries_.begin(), entries_, position);
        return entries_.front().table;
    }

    std::mutex mutex_;
    std::list<Entry> entries_;
    // Must equal the sum of the entries' bytes, so it changes together with every insertion and
    // removal.
    std::uint64_t total_bytes_ = 0;
};

AreaTableCache& area_table_cache()
{
    // A function-local static is initialised once even when several threads arrive together.
    static AreaTableCache cache;
    return cache;
}

double finite_or(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace

bool pattern_is_samplable(PixelBuffer const& pattern)
{
    return !pattern.empty() && pattern.format().bit_depth == BitDepth::bits_8 && pattern.format().channels >= 3;
}

// Builds the sums in one pass over the texels. For one channel with rows 1 2 and 3 4, the grid
// rows are 0 0 0, then 0 1 3, then 0 4 10. An unsamplable pattern gives an empty table.
PatternAreaTable build_pattern_area_table(PixelBuffer const& pattern)
{
    PatternAreaTable table;
    if (!pattern_is_samplable(pattern)) {
        return table;
    }
    TexelView const texels(pattern);
    table.width = texels.width;
    table.height = texels.height;
    table.channels = texels.has_alpha() ? 4 : 3;
    std::size_t const channels = std::size_t(table.channels);
    std::size_t const row_points = std::size_t(table.width + 1) * channels;
    // The zero fill is needed: row 0 and column 0 are never written below and stand for empty
    // areas.
    table.sums.assign(row_points * std::size_t(table.height + 1), 0u);
    for (int row = 0; row < table.height; ++row) {
        std::uint32_t const* above = table.sums.data() + std::size_t(row) * row_points;
        std::uint32_t* here = table.sums.data() + std::size_t(row + 1) * row_points;
        std::array<std::uint32_t, 4> running{};
        for (int column = 0; column < table.width; ++column) {
            std::uint8_t const* p = texels.at(column, row);
            for (std::size_t c = 0; c < channels; ++c) {
                running[c] += p[c];
                std::size_t const i = std::size_t(column + 1) * channels + c;
                // The sum to the left in this row plus everything above gives the full rectangle;
                // overflow wraps by design.
                here[i] = above[i] + running[c];
            }
        }
    }
    return table;
}

PatternSampler make_pattern_sampler(PixelBuffer const& pattern, double origin_x, double origin_y, float scale,
    float angle_degrees)
{
    PatternSampler sampler;
    sampler.pattern = pattern;
    sampler.origin_x = finite_or(origin_x, 0.0);
    sampler.origin_y = finite_or(origin_y, 0.0);
    // The finite check comes before the clamp so that NaN becomes 1 rather than entering std::max.
    // Zero and negative scales end at 0.01, which also keeps the division below valid.
    double const s = std::max(finite_or(double(scale), 1.0), 0.01);
    sampler.inverse_scale = 1.0 / s;
    double const angle = finite_or(double(angle_degrees), 0.0) * 3.141592653589793 / 180.0;
    sampler.rotated = std::abs(angle) > 1e-9;
    sampler.cos_angle = std::cos(angle);
    sampler.sin_angle = std::sin(angle);
    // At most one of rotated, unit_scale and area_average is set; with none set, the pattern is
    // enlarged and read bilinearly.
    sampler.unit_scale = !sampler.rotated && std::abs(s - 1.0) < 1e-6;
    sampler.area_average = !sampler.rotated && !sampler.unit_scale && s < 1.0;
    // A scale of 0.125 gives footprints of exactly 8 texels and no table; 0.1 gives about 10 and
    // gets one. The product is taken in 64 bits because two int dimensions could overflow.
    if (sampler.area_average && sampler.inverse_scale > pattern_area_table_min_footprint
        && pattern_is_samplable(pattern)
        && (long long)pattern.width() * (long long)pattern.height() <= pattern_area_table_max_texels) {
        sampler.area_table = area_table_cache().find_or_build(pattern);
    }
    return sampler;
}

PatternSample sample_pattern(PatternSampler const& sampler, int x, int y)
{
    // Has to come first: an empty pattern has no texel to read and a size of 0 to wrap by.
    if (!pattern_is_samplable(sampler.pattern)) {
        return transparent_black();
    }
    TexelView const texels(sampler.pattern);
    if (sampler.area_average) {
        return area_average(texels, sampler, x, y);
    }
    if (sampler.unit_scale) {
        return nearest_texel(texels, sampler, x, y);
    }
    return bilinear_texels(texels, sampler, x, y);
}

} // namespace velmor::render_detail
