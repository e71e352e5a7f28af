/*
 * Serves two fixed tables of patterns, one whose tiles are computed pixel by pixel and one whose
 * textures are read from the application's image resources. An id is looked up by a linear scan,
 * and the position of a procedural row then selects its size and its generator from two parallel
 * tables. Each generator is a pure function of x and y, so a tile comes out the same on every
 * call. Both kinds end as a PatternResource with RGBA8 pixels, and an unknown id gives an empty
 * result instead of an error.
 */
#include "core/presets/builtin_patterns.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace velmor {
namespace {

// Every id in both tables is a UUID in text form: 32 hex digits and 4 hyphens. find_row turns away
// any other length, so a new row with a shorter or longer id could never be found.
constexpr std::size_t preset_id_length = 36;

// The row order matters, because a row's index also selects its entry in tile_sizes and
// tile_generators. The names are only marked for translation here; the stored text stays English.
constexpr BuiltinPatternPreset builtin_rows[] = {
    {"c4a11e00-0001-4b1d-9c3e-7a7c9e55b001", QT_TRANSLATE_NOOP("QObject", "Checkerboard")},
    {"c4a11e00-0002-4b1d-9c3e-7a7c9e55b002", QT_TRANSLATE_NOOP("QObject", "Diagonal Stripes")},
    {"c4a11e00-0003-4b1d-9c3e-7a7c9e55b003", QT_TRANSLATE_NOOP("QObject", "Polka Dots")},
    {"c4a11e00-0004-4b1d-9c3e-7a7c9e55b004", QT_TRANSLATE_NOOP("QObject", "Grid")},
    {"c4a11e00-0005-4b1d-9c3e-7a7c9e55b005", QT_TRANSLATE_NOOP("QObject", "Fine Grain")},
    {"c4a11e00-0006-4b1d-9c3e-7a7c9e55b006", QT_TRANSLATE_NOOP("QObject", "Canvas Weave")},
    {"c4a11e00-0007-4b1d-9c3e-7a7c9e55b007", QT_TRANSLATE_NOOP("QObject", "Wood Grain")},
    {"c4a11e00-0008-4b1d-9c3e-7a7c9e55b008", QT_TRANSLATE_NOOP("QObject", "Brushed Metal")},
    {"c4a11e00-0009-4b1d-9c3e-7a7c9e55b009", QT_TRANSLATE_NOOP("QObject", "Bumps")},
    {"c4a11e00-000a-4b1d-9c3e-7a7c9e55b00a", QT_TRANSLATE_NOOP("QObject", "Bricks")},
    {"c4a11e00-000b-4b1d-9c3e-7a7c9e55b00b", QT_TRANSLATE_NOOP("QObject", "Scales")},
    {"c4a11e00-000c-4b1d-9c3e-7a7c9e55b00c", QT_TRANSLATE_NOOP("QObject", "Basketweave")},
};

struct TileSize {
    int width;
    int height;
};

// Each size must hold a whole number of the pattern's periods, or the tile shows a seam when
// repeated. The stripes, for example, repeat every 8 pixels and fit 32 exactly four times.
constexpr TileSize tile_sizes[] = {
    {16, 16}, {32, 32}, {32, 32}, {32, 32}, {64, 64}, {64, 64},
    {128, 128}, {128, 128}, {64, 64}, {64, 32}, {64, 64}, {64, 64},
};

constexpr PhotoPatternPreset photo_rows[] = {
    {"f0705a00-0001-4c8b-9e3d-2a5b6c77e001", QT_TRANSLATE_NOOP("QObject", "Fine Wood Grain"), "fine_grained_wood.png",
        2},
    {"f0705a00-0002-4c8b-9e3d-2a5b6c77e002", QT_TRANSLATE_NOOP("QObject", "Dark Walnut"), "dark_wood.png", 2},
    {"f0705a00-0003-4c8b-9e3d-2a5b6c77e003", QT_TRANSLATE_NOOP("QObject", "Oak Veneer"), "oak_veneer_01.png", 2},
    {"f0705a00-0004-4c8b-9e3d-2a5b6c77e004", QT_TRANSLATE_NOOP("QObject", "Weathered Wood"), "rough_wood.png", 2},
    {"f0705a00-0005-4c8b-9e3d-2a5b6c77e005", QT_TRANSLATE_NOOP("QObject", "Old Planks"), "old_planks_02.png", 2},
    {"f0705a00-0006-4c8b-9e3d-2a5b6c77e006", QT_TRANSLATE_NOOP("QObject", "Medieval Wood"), "medieval_wood.png", 2},
    {"f0705a00-0007-4c8b-9e3d-2a5b6c77e007", QT_TRANSLATE_NOOP("QObject", "Tree Bark"), "bark_brown_01.png", 2},
    {"f0705a00-0008-4c8b-9e3d-2a5b6c77e008", QT_TRANSLATE_NOOP("QObject", "Weathered Marble"), "marble_rock_01.png", 2},
    {"f0705a00-0009-4c8b-9e3d-2a5b6c77e009", QT_TRANSLATE_NOOP("QObject", "Slate Slabs"), "slab_tiles.png", 2},
    {"f0705a00-000a-4c8b-9e3d-2a5b6c77e00a", QT_TRANSLATE_NOOP("QObject", "Granite Blocks"), "japanese_stone_wall.png",
        2},
    {"f0705a00-000b-4c8b-9e3d-2a5b6c77e00b", QT_TRANSLATE_NOOP("QObject", "Rock Face"), "rock_face.png", 2},
    {"f0705a00-000c-4c8b-9e3d-2a5b6c77e00c", QT_TRANSLATE_NOOP("QObject", "Coarse Rust"), "rust_coarse_01.png", 2},
    {"f0705a00-000d-4c8b-9e3d-2a5b6c77e00d", QT_TRANSLATE_NOOP("QObject", "Steel Plate"), "metal_plate.png", 2},
    {"f0705a00-000e-4c8b-9e3d-2a5b6c77e00e", QT_TRANSLATE_NOOP("QObject", "Brown Leather"), "brown_leather.png", 2},
    {"f0705a00-000f-4c8b-9e3d-2a5b6c77e00f", QT_TRANSLATE_NOOP("QObject", "Denim Weave"), "denim_fabric.png", 2},
    {"f0705a00-0010-4c8b-9e3d-2a5b6c77e010", QT_TRANSLATE_NOOP("QObject", "Burlap"), "hessian_230.png", 2},
    {"f0705a00-0011-4c8b-9e3d-2a5b6c77e011", QT_TRANSLATE_NOOP("QObject", "Rippled Sand"), "damp_sand.png", 2},
    {"f0705a00-0012-4c8b-9e3d-2a5b6c77e012", QT_TRANSLATE_NOOP("QObject", "Snow"), "snow_02.png", 2},
    {"f0705a00-0013-4c8b-9e3d-2a5b6c77e013", QT_TRANSLATE_NOOP("QObject", "Cracked Earth"), "mud_cracked_dry_03.png",
        2},
    {"f0705a00-0014-4c8b-9e3d-2a5b6c77e014", QT_TRANSLATE_NOOP("QObject", "Mossy Forest Floor"), "forest_leaves_02.png",
        2},
};

// Shared by both tables; Row only needs an id member. The result points into the constant table,
// so it stays valid for the whole run and must not be freed.
template <typename Row>
Row const* find_row(std::span<Row const> rows, std::string_view id)
{
    if (id.size() != preset_id_length)
        return nullptr;
    for (auto const& row : rows) {
        if (id == row.id)
            return &row;
    }
    return nullptr;
}

// --- building blocks of the procedural tiles, all in double precision ---

double pattern_tile_hash(std::uint32_t n)
{
    // Unsigned arithmetic wraps by definition, so the mixing gives the same value on every
    // platform. The low 24 bits divided by 2^24 yield a number from 0 up to but not including 1.
    std::uint32_t x = n ^ (n >> 13);
    x = x * 0x7FEB352Du;
    x = x ^ (x >> 15);
    return static_cast<double>(x & 0xFFFFFFu) / 16777216.0;
}

double pattern_point_hash(std::uint32_t seed, int i, int j)
{
    // Each axis has its own odd multiplier, so (1, 2) and (2, 1) feed different numbers to the
    // hash. Different seeds give patterns that share a position unrelated noise.
    return pattern_tile_hash(seed + static_cast<std::uint32_t>(i) * 0x8DA6B343u
                             + static_cast<std::uint32_t>(j) * 0xD8163841u);
}

double smoothstep(double t)
{
    // Expects t in 0..1 and does not clamp. It maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope
    // at both ends, which hides the cell borders in the value noise.
    return t * t * (3.0 - 2.0 * t);
}

double triangle(double t)
{
    // A wave of period 1 that rises from 0 to 1 and falls back: 0.25 gives 0.5, 0.5 gives 1 and
    // 0.75 gives 0.5.
    double const f = t - std::floor(t);
    return f < 0.5 ? 2.0 * f : 2.0 - 2.0 * f;
}

// Value noise on a lattice of cw x ch pixel cells that repeats every px x py
// cells, so a tile of exactly that period is seamless.
double pattern_value_noise(std::uint32_t seed, int x, int y, int cw, int ch, int px, int py)
{
    // The integer part picks the lattice cell and the eased fraction is the blend weight inside
    // it. x and y must not be negative, since the remainders below would then be negative too.
    double const fx = static_cast<double>(x) / cw;
    double const fi = std::floor(fx);
    double const tx = smoothstep(fx - fi);
    double const fy = static_cast<double>(y) / ch;
    double const fj = std::floor(fy);
    double const ty = smoothstep(fy - fj);
    int const i = static_cast<int>(fi);
    int const j = static_cast<int>(fj);
    // The modulo on the far corners closes the tile. With cw = 32 and px = 4, x = 127 lies in cell
    // 3, whose right neighbour 4 wraps to 0, the column the next tile starts with.
    double const c00 = pattern_point_hash(seed, i % px, j % py);
    double const c10 = pattern_point_hash(seed, (i + 1) % px, j % py);
    double const c01 = pattern_point_hash(seed, i % px, (j + 1) % py);
    double const c11 = pattern_point_hash(seed, (i + 1) % px, (j + 1) % py);
    return (1 - ty) * ((1 - tx) * c00 + tx * c10) + ty * ((1 - tx) * c01 + tx * c11);
}

std::uint8_t tile_channel(double value)
{
    // Rounding comes before the clamp, and the clamp before the cast, because converting an
    // out-of-range double to an 8-bit integer is undefined.
    double const rounded = std::round(value); // halves away from zero
    return static_cast<std::uint8_t>(std::clamp(rounded, 0.0, 255.0));
}

struct TileColor {
    double r;
    double g;
    double b;
};

TileColor grey(double v)
{
    return {v, v, v};
}

TileColor checkerboard(int x, int y)
{
    // Equal answers mean the top-left or bottom-right quarter, which get the dark 64; the other
    // two 8 x 8 squares get 192.
    return grey((x < 8) == (y < 8) ? 64 : 192);
}

TileColor diagonal_stripes(int x, int y)
{
    // Bit 2 of x + y flips every 4 pixels along a row: sums 0 to 3 are dark, 4 to 7 light, and 8
    // starts over.
    return grey(((x + y) & 4) != 0 ? 185 : 70);
}

TileColor polka_dots(int x, int y)
{
    // Measures distance around the 32-pixel tile, so a dot would continue across an edge: 30
    // pixels apart one way is only 2 the other way.
    auto folded = [](double d) {
        d = std::abs(d);
        return std::min(d, 32.0 - d);
    };
    auto cover = [&](double cx, double cy) {
        double const dx = folded(x + 0.5 - cx);
        double const dy = folded(y + 0.5 - cy);
        double const distance = std::sqrt(dx * dx + dy * dy);
        // Gives a soft rim one pixel wide: full cover up to distance 5, half at 5.5 and none from
        // 6 on. The 0.5 added to x and y measures from pixel centres.
        return std::clamp(6.0 - distance, 0.0, 1.0);
    };
    double const v = std::max(cover(8, 8), cover(24, 24));
    return grey(215 - 155 * v);
}

TileColor grid(int x, int y)
{
    return grey(x % 16 == 0 || y % 16 == 0 ? 85 : 205);
}

TileColor fine_grain(int x, int y)
{
    double const h = pattern_point_hash(0x2188AB3Bu, x, y);
    // The hash is centred on zero first, so the grey stays within 45 of 128.
    return grey(128 + 90 * (h - 0.5));
}

TileColor canvas_weave(int x, int y)
{
    // Blocks of 8 x 8 pixels alternate between threads shaded along x and along y, which gives the
    // over-and-under look.
    int const a = ((x >> 3) + (y >> 3)) % 2 == 1 ? x : y;
    // The half pixel makes the thread symmetric: positions 3 and 4 both give 0.875 before
    // smoothing.
    double const w = smoothstep(triangle(((a % 8) + 0.5) / 8));
    double const h = pattern_point_hash(0x43115676u, x, y);
    return grey(142 + 52 * w + 14 * (h - 0.5));
}

TileColor wood_grain(int x, int y)
{
    double const n = pattern_value_noise(0x649A01B1u, x, y, 32, 16, 4, 8);
    // The 5 must stay a whole number: x = 128 then adds exactly five periods of triangle and meets
    // x = 0 without a seam. The noise term bends the rings by up to 1.1 periods.
    double const u = 5.0 * x / 128 + 1.1 * n;
    double const w = smoothstep(smoothstep(triangle(u)));
    double const g = 12 * (pattern_point_hash(0x2FB4B4D0u, x, y) - 0.5);
    // One grain value drives all three channels with falling weights, so the speckle changes
    // brightness more than hue.
    return {107 + 49 * w + g, 74 + 48 * w + 0.8 * g, 43 + 36 * w + 0.6 * g};
}

TileColor brushed_metal(int x, int y)
{
    // Cells much wider than high stretch the noise into horizontal streaks. Cell size times period
    // must equal the tile: 16 x 8 and 2 x 64 both give 128.
    double const coarse = pattern_value_noise(0x513D600Bu, x, y, 16, 2, 8, 64);
    double const fine = pattern_value_noise(0x1C58132Au, x, y, 8, 2, 16, 64);
    double const p = pattern_point_hash(0xE772C649u, x, y);
    // The weights add up to 1, so subtracting 0.5 centres the sum and keeps the grey within 48 of
    // 150.
    return grey(150 + 96 * (0.55 * coarse + 0.3 * fine + 0.15 * p - 0.5));
}

TileColor bumps(int x, int y)
{
    // Two octaves, 16 x 4 and 8 x 8, both repeat after 64 pixels, the tile's size.
    double const coarse = pattern_value_noise(0x08FB7184u, x, y, 16, 16, 4, 4);
    double const fine = pattern_value_noise(0xD41624A3u, x, y, 8, 8, 8, 8);
    return grey(70 + 130 * (0.7 * coarse + 0.3 * fine));
}

// Two courses of 30 x 14 bricks between 2-pixel mortar joints; odd courses
// are offset by half a brick.
TileColor bricks(int x, int y)
{
    TileColor const mortar{198, 193, 186};
    int const row_in_course = y % 16;
    if (row_in_course <= 1)
        return mortar;
    int const course = y >> 4;
    // Darkens each brick downwards, from 0 at its first row (2) to -8 at its last (15).
    double const shade = -8.0 * (row_in_course - 2) / 13;
    int const u = 16 * course + x;
    if (u % 32 <= 1)
        return mortar;
    int const brick = ((u >> 5) - course) & 7;
    double const j = 26 * (pattern_point_hash(0xF59ECFDEu, brick, course) - 0.5);
    return {165 + shade + j, 88 + shade + 0.6 * j, 72 + shade + 0.4 * j};
}

// Rows of overlapping round scales 8 pixels apart, every other row shifted by
// 8 pixels; the scale above (row k) lies over the one below it (row k - 1).
TileColor scales(int x, int y)
{
    constexpr double radius = 11.5;
    int const k = static_cast<int>(std::floor(y / 8.0));
    for (int r : {k, k - 1}) {
        double const offset = (r % 2 != 0) ? 8.0 : 0.0; // r = -1 counts as odd
        double const dy = (y + 0.5) - 8.0 * r;
        if (r != k && dy > radius)
            break;
        double dx = (x + 0.5) - offset;
        // Wraps dx into 0..16, so the next line can take the nearer of two neighbouring centres.
        // For x = 0 and offset 8, dx goes from -7.5 to 8.5 and d becomes 7.5.
        dx = dx - 16 * std::floor(dx / 16);
        double const d = std::min(dx, 16 - dx);
        double const distance = std::sqrt(dy * dy + d * d);
        if (distance <= radius) {
            double const q = distance / radius;
            // The grey falls with the square of the distance: halfway out it is 205 - 23.75 =
            // 181.25.
            double v = 205 - 95 * (q * q);
            if (distance > 10.1)
                v = v - 55 * (distance - 10.1) / 1.4;
            return grey(v);
        }
    }
    return grey(205);
}

TileColor basketweave(int x, int y)
{
    bool const q = (((x >> 4) + (y >> 4)) & 1) == 1;
    // a runs across the strands and b along them; swapping the two in alternate 16-pixel blocks
    // turns the strands by 90 degrees.
    int const a = q ? x : y;
    int const b = q ? y : x;
    if (a % 8 == 0)
        return grey(95);
    double v = 148 + 44 * smoothstep(triangle(((a % 8) + 0.5) / 8));
    // The first pixel along each block is darkened, as if the strand dipped under its neighbour
    // there.
    if (b % 16 == 0)
        v = v - 40;
    return grey(v);
}

using TileGenerator = TileColor (*)(int x, int y);

constexpr TileGenerator tile_generators[] = {
    checkerboard, diagonal_stripes, polka_dots, grid, fine_grain, canvas_weave,
    wood_grain, brushed_metal, bumps, bricks, scales, basketweave,
};

// These checks catch a missing entry but not a wrong order, so a new pattern must go to the same
// position in all three tables.
static_assert(std::size(builtin_rows) == std::size(tile_sizes));
static_assert(std::size(builtin_rows) == std::size(tile_generators));

} // namespace

std::span<BuiltinPatternPreset const> builtin_pattern_presets()
{
    return builtin_rows;
}

BuiltinPatternPreset const* find_builtin_pattern_preset(std::string_view id)
{
    return find_row(builtin_pattern_presets(), id);
}

PixelBuffer generate_builtin_pattern_tile(std::string_view id)
{
    BuiltinPatternPreset const* row = find_builtin_pattern_preset(id);
    if (!row)
        return {};
    // The subtraction is valid only because the lookup returns a pointer into builtin_rows itself.
    auto const index = static_cast<std::size_t>(row - builtin_rows);
    TileSize const size = tile_sizes[index];
    TileGenerator const generate = tile_generators[index];
    PixelBuffer tile(size.width, size.height, PixelFormat::rgba8());
    for (int y = 0; y < size.height; ++y) {
        // The row pointer is fetched anew for each y, so nothing here depends on how rows are
        // spaced in memory.
        std::uint8_t* out = tile.row(y).data();
        for (int x = 0; x < size.width; ++x) {
            TileColor const color = generate(x, y);
            out[0] = tile_channel(color.r);
            out[1] = tile_channel(color.g);
            out[2] = tile_channel(color.b);
            out[3] = 255;
            out += 4;
        }
    }
    return tile;
}

PatternResource builtin_pattern_resource(std::string_view id)
{
    BuiltinPatternPreset const* row = find_builtin_pattern_preset(id);
    if (!row)
        return {};
    PatternResource resource;
    resource.id = row->id;
    resource.name = row->name;
    resource.pixels = generate_builtin_pattern_tile(id);
    resource.origin = 1;
    return resource;
}

std::span<PhotoPatternPreset const> photo_pattern_presets()
{
    return photo_rows;
}

PhotoPatternPreset const* find_photo_pattern_preset(std::string_view id)
{
    return find_row(photo_pattern_presets(), id);
}

PatternResource load_photo_pattern_resource(std::string_view id)
{
    PhotoPatternPreset const* row = find_photo_pattern_preset(id);
    if (!row)
        return {};
    QImage image(QStringLiteral(":/velmor/textures/") + QString::fromUtf8(row->file_name));
    if (image.isNull())
        return {};
    // This format stores bytes in the order R, G, B, A on any machine and uses 4 bytes per pixel,
    // which the raw copy below relies on.
    image = image.convertToFormat(QImage::Format_RGBA8888);
    PatternResource resource;
    resource.id = row->id;
    resource.name = row->name;
    resource.pixels = PixelBuffer(image.width(), image.height(), PixelFormat::rgba8());
    auto const row_bytes = static_cast<std::size_t>(image.width()) * 4;
    // Copies row by row because the two images may pad their rows differently; only the visible
    // pixels are moved.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(resource.pixels.row(y).data(), image.constScanLine(y), row_bytes);
    return resource;
}

} // namespace velmor
