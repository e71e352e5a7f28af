// Draws the twenty factory texture tiles of the pattern library into
// resources/textures/: 512 x 512 RGB PNGs, seamless, from seeded value noise,
// so the pictures are ours and rebuild the same every time.
//
// Build and run from the project root:
//   g++ -std=c++20 -O2 -fPIC scripts/textures/generate_textures.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o /tmp/generate_textures
//   /tmp/generate_textures resources/textures
#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int side = 512;

// Unsigned arithmetic wraps on overflow by definition, so the same coordinates and seed give the
// same bits on every run.
std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed)
{
    std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// A repeatable value from 0 to 1, both ends included, for a lattice point. The period must be
// above zero.
double lattice(int x, int y, int period, std::uint32_t seed)
{
    // The second modulo folds negative coordinates too: with period 8, -1 becomes 7 and 8 becomes
    // 0. That is what joins opposite tile edges.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    return double(hash(std::uint32_t(x), std::uint32_t(y), seed) & 0xffffu) / 65535.0;
}

// Eases 0 to 1 with zero slope at both ends, so noise shows no creases where lattice cells meet;
// 0.25 gives about 0.156.
double smooth(double t)
{
    return t * t * (3 - 2 * t);
}

// Value noise that wraps at the tile edge: `cells` lattice cells across the tile.
double noise(double u, double v, int cells, std::uint32_t seed)
{
    double const x = u * cells;
    double const y = v * cells;
    int const x0 = int(std::floor(x));
    int const y0 = int(std::floor(y));
    double const fx = smooth(x - x0);
    double const fy = smooth(y - y0);
    double const a = lattice(x0, y0, cells, seed);
    double const b = lattice(x0 + 1, y0, cells, seed);
    double const c = lattice(x0, y0 + 1, cells, seed);
    double const d = lattice(x0 + 1, y0 + 1, cells, seed);
    // Blends along x on the two lattice rows, then between those results along y. All four corners
    // lie in 0 to 1, so the result does too.
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Adds layers of noise, each twice as fine and half as strong as the one before. At least one
// octave is needed, or the final division is zero by zero.
double fractal(double u, double v, int cells, int octaves, std::uint32_t seed)
{
    double sum = 0;
    double weight = 0.5;
    double total = 0;
    for (int i = 0; i < octaves; ++i) {
        // Doubling keeps the cell count whole, so each octave still wraps at the tile edge. The
        // seed step keeps octaves from sharing one set of lattice values.
        sum += weight * noise(u, v, cells << i, seed + std::uint32_t(i) * 101u);
        total += weight;
        weight *= 0.5;
    }
    // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875; dividing by that brings the sum back to the
    // range 0 to 1.
    return sum / total;
}

QColor mix(QColor const& a, QColor const& b, double t)
{
    // Some shaders overshoot on purpose or by their weights: stone can reach 1.2, and a strong
    // speckle contrast goes below zero. Such values settle on one of the two end colours.
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

using Shader = std::function<QColor(double u, double v)>;

Shader wood(QColor dark, QColor light, double rings, int grain_cells, std::uint32_t seed)
{
    // Captured by value, here and in the other shaders, because the returned function runs long
    // after these parameters are gone.
    return [=](double u, double v) {
        double const warp = fractal(u, v, 4, 3, seed) * 2.0;
        // Noise bends the rings by shifting their phase by up to two whole turns. A whole number
        // of rings makes the sine meet itself at the top and bottom edges.
        double const ring = 0.5 + 0.5 * std::sin((v * rings + warp) * 2 * M_PI);
        double const grain = fractal(u, v, grain_cells, 2, seed + 7);
        return mix(dark, light, ring * 0.75 + grain * 0.25);
    };
}

Shader planks(QColor dark, QColor light, int count, double wear, std::uint32_t seed)
{
    return [=](double u, double v) {
        // v stays below 1, so the index runs from 0 to count - 1, and local is the position across
        // that plank from 0 to 1.
        int const plank = int(v * count);
        double const local = v * count - plank;
        // The offset and the seed both depend on the plank, so neighbouring planks don't continue
        // each other's grain.
        double const grain = fractal(u, v * 0.25 + plank * 0.37, 8, 3, seed + std::uint32_t(plank));
        // Depends on the plank alone, so a whole plank gets one shade. With the grain's 0.7 the
        // weights add up to 1.
        double const tone = lattice(plank, 0, count, seed) * 0.3;
        QColor colour = mix(dark, light, grain * 0.7 + tone);
        // Darkens both sides of each plank to form the gap. With 4 planks of 128 pixels, that is 4
        // rows at one side and 3 at the other.
        if (local < 0.03 || local > 0.97) {
            colour = colour.darker(220);
        }
        double const scratch = fractal(u, v, 32, 2, seed + 3);
        // A larger wear lowers the threshold and marks more of the surface: 0.08 darkens only
        // where the noise exceeds 0.92.
        return scratch > 1.0 - wear ? colour.darker(140) : colour;
    };
}

Shader stone(QColor dark, QColor light, int cells, double veins, std::uint32_t seed)
{
    return [=](double u, double v) {
        double const base = fractal(u, v, cells, 5, seed);
        // The absolute value gives one crest per half turn, so 3 veins cross the tile before noise
        // bends them. The eighth power below thins each crest to a streak: 0.9 keeps about 0.43,
        // while 0.5 keeps about 0.004.
        double const vein = std::abs(std::sin((u + fractal(u, v, 3, 4, seed + 9) * 1.5) * veins * M_PI));
        return mix(dark, light, base * 0.8 + std::pow(vein, 8.0) * 0.4);
    };
}

Shader blocks(QColor mortar, QColor dark, QColor light, int rows, int columns, std::uint32_t seed)
{
    return [=](double u, double v) {
        int const row = int(v * rows);
        // Moves every odd row by half a block, as in brickwork; with 4 columns that is 0.125 of
        // the tile, or 64 pixels.
        double const shift = (row % 2) * 0.5 / columns;
        // The modulo lets a block cut by the right edge carry on at the left with the same column
        // number, and so the same tone.
        double const x = std::fmod(u + shift, 1.0) * columns;
        int const column = int(x);
        double const lx = x - column;
        double const ly = v * rows - row;
        // Only the low sides of a block carry mortar, since the next block supplies the joint on
        // the other sides.
        if (lx < 0.04 || ly < 0.06) {
            return mortar;
        }
        // The period must cover the larger count: with 8 rows and 4 columns, a period of 4 would
        // give row 7 the tone of row 3.
        double const tone = lattice(column, row, std::max(rows, columns), seed);
        return mix(dark, light, tone * 0.5 + fractal(u, v, 16, 3, seed + 5) * 0.5);
    };
}

Shader speckle(QColor dark, QColor light, int cells, double contrast, std::uint32_t seed)
{
    return [=](double u, double v) {
        double const n = fractal(u, v, cells, 5, seed);
        // Stretches the noise around its middle: at contrast 2.2, 0.6 becomes 0.72, and 0.75
        // becomes 1.05, which mix clamps.
        return mix(dark, light, 0.5 + (n - 0.5) * contrast);
    };
}

Shader weave(QColor warp, QColor weft, int threads, std::uint32_t seed)
{
    return [=](double u, double v) {
        int const tx = int(u * threads);
        int const ty = int(v * threads);
        double const lx = u * threads - tx;
        double const ly = v * threads - ty;
        // Alternates the thread on top like a chessboard. An even thread count keeps the pattern
        // alternating across the tile edges.
        bool const over = (tx + ty) % 2 == 0;
        double const shade = over ? std::sin(ly * M_PI) : std::sin(lx * M_PI);
        double const fibre = fractal(u, v, 64, 1, seed);
        // The factor is a percentage: 100 at the middle of a thread leaves the colour alone, and
        // 160 at its ends darkens it, which makes the thread look rounded.
        return mix(over ? warp : weft, QColor(255, 255, 255), 0.15 * fibre).darker(int(160 - 60 * shade));
    };
}

Shader ripples(QColor dark, QColor light, double count, std::uint32_t seed)
{
    return [=](double u, double v) {
        double const warp = fractal(u, v, 4, 3, seed);
        // The warp shifts the phase by up to 0.6 * count waves, so the ripples wander instead of
        // running straight.
        double const wave = 0.5 + 0.5 * std::sin((u + v * 0.3 + warp * 0.6) * count * 2 * M_PI);
        return mix(dark, light, wave * 0.7 + fractal(u, v, 64, 2, seed + 1) * 0.3);
    };
}

Shader cracks(QColor ground, QColor crack, int cells, std::uint32_t seed)
{
    return [=](double u, double v) {
        // Distance to the nearest cell border of a wrapped jittered grid.
        double const x = u * cells;
        double const y = v * cells;
        // Larger than any distance the nine neighbours can have, which stays below 3 cells, so
        // both values are replaced during the search.
        double best = 9;
        double second = 9;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                int const cx = int(std::floor(x)) + dx;
                int const cy = int(std::floor(y)) + dy;
                // The lattice wraps the cell number but px keeps the unwrapped one, so a point
                // beyond the tile edge has the jitter of its twin on the far side at the right
                // distance.
                double const px = cx + lattice(cx, cy, cells, seed);
                double const py = cy + lattice(cx, cy, cells, seed + 1);
                double const d = std::hypot(px - x, py - y);
                if (d < best) {
                    // The old nearest point must move down before it is overwritten, or the
                    // runner-up would be lost.
                    second = best;
                    best = d;
                } else if (d < second) {
                    second = d;
                }
            }
        }
        // Zero where two points are equally near, which is the border between their cells, and
        // growing towards the inside. The limit of 0.06 below is in cell widths.
        double const edge = second - best;
        QColor const soil = mix(ground.darker(130), ground, fractal(u, v, 16, 3, seed + 2));
        return edge < 0.06 ? crack : soil;
    };
}

struct Texture {
    char const* file_name;
    Shader shader;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    QString const folder = QString::fromLocal8Bit(argv[1]);
    // The last argument of each shader is its seed, different for every entry; changing it or the
    // other numbers redraws that picture.
    std::vector<Texture> const textures{
        {"fine_grained_wood.png", wood(QColor(150, 105, 60), QColor(205, 160, 110), 24, 32, 1)},
        {"dark_wood.png", wood(QColor(45, 28, 18), QColor(95, 62, 38), 14, 16, 2)},
        {"oak_veneer_01.png", wood(QColor(170, 125, 75), QColor(215, 175, 120), 9, 24, 3)},
        {"rough_wood.png", planks(QColor(95, 85, 75), QColor(160, 148, 130), 4, 0.08, 4)},
        {"old_planks_02.png", planks(QColor(90, 60, 35), QColor(150, 110, 70), 6, 0.05, 5)},
        {"medieval_wood.png", planks(QColor(60, 40, 25), QColor(120, 85, 55), 3, 0.12, 6)},
        {"bark_brown_01.png", ripples(QColor(40, 28, 20), QColor(115, 85, 60), 10, 7)},
        {"marble_rock_01.png", stone(QColor(175, 172, 168), QColor(235, 233, 228), 6, 3, 8)},
        {"slab_tiles.png", blocks(QColor(40, 42, 45), QColor(70, 75, 80), QColor(110, 115, 120), 4, 4, 9)},
        {"japanese_stone_wall.png", blocks(QColor(55, 55, 50), QColor(105, 100, 92), QColor(160, 155, 145), 8, 4, 10)},
        {"rock_face.png", stone(QColor(70, 66, 60), QColor(150, 142, 130), 8, 1, 11)},
        {"rust_coarse_01.png", speckle(QColor(90, 40, 15), QColor(190, 100, 45), 16, 2.2, 12)},
        {"metal_plate.png", blocks(QColor(70, 72, 75), QColor(140, 143, 148), QColor(175, 178, 182), 2, 2, 13)},
        {"brown_leather.png", speckle(QColor(80, 45, 25), QColor(140, 85, 50), 32, 1.6, 14)},
        {"denim_fabric.png", weave(QColor(50, 70, 120), QColor(150, 160, 185), 64, 15)},
        {"hessian_230.png", weave(QColor(150, 120, 80), QColor(185, 155, 110), 40, 16)},
        {"damp_sand.png", ripples(QColor(150, 130, 95), QColor(200, 180, 140), 8, 17)},
        {"snow_02.png", speckle(QColor(205, 212, 225), QColor(250, 252, 255), 16, 1.4, 18)},
        {"mud_cracked_dry_03.png", cracks(QColor(165, 130, 95), QColor(60, 45, 30), 8, 19)},
        {"forest_leaves_02.png", speckle(QColor(45, 60, 25), QColor(120, 110, 50), 24, 2.0, 20)},
    };
    for (Texture const& texture : textures) {
        QImage image(side, side, QImage::Format_RGB888);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // Samples run from 0 to 511/512 and never reach 1, which would repeat the first
                // column or row and push the plank, block and thread indices past their last
                // value.
                QColor const c = texture.shader(double(x) / side, double(y) / side);
                image.setPixelColor(x, y, c);
            }
        }
        QString const path = folder + QLatin1Char('/') + QLatin1String(texture.file_name);
        // The first failed write ends the run with status 1; tiles saved before it stay in the
        // folder. Saving doesn't create the folder, so it has to exist already.
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
