#include "formats/ico/icon_resample.h"

#include <algorithm>
#include <cmath>

namespace velmor::ico {

namespace {

// The source pixels a target column (or row) covers, with their overlap.
struct Span {
    int first = 0;
    std::vector<double> weights;
};

std::vector<Span> coverage(int source_length, int target_length)
{
    std::vector<Span> spans(static_cast<std::size_t>(target_length));
    double const step = static_cast<double>(source_length) / target_length;
    for (int j = 0; j < target_length; ++j) {
        double const start = j * step;
        double const end = (j + 1) * step;
        int const first = static_cast<int>(std::floor(start));
        int const last = std::min(source_length, static_cast<int>(std::ceil(end)));
        Span& span = spans[static_cast<std::size_t>(j)];
        span.first = first;
        for (int s = first; s < last; ++s) {
            span.weights.push_back(std::max(0.0, std::min(end, s + 1.0) - std::max(start, static_cast<double>(s))));
        }
    }
    return spans;
}

unsigned char round_byte(double value)
{
    return static_cast<unsigned char>(std::clamp(std::lround(value), 0L, 255L));
}

// Where a W x H picture lands in a size x size square: its scaled width and
// height and the top-left corner of the centred picture.
struct Placement {
    int w = 1;
    int h = 1;
    int x0 = 0;
    int y0 = 0;
};

Placement place_in_square(int W, int H, int size)
{
    double const s = static_cast<double>(size) / std::max(W, H);
    Placement p;
    p.w = static_cast<int>(std::max(1L, std::lround(s * W)));
    p.h = static_cast<int>(std::max(1L, std::lround(s * H)));
    p.x0 = (size - p.w) / 2;
    p.y0 = (size - p.h) / 2;
    return p;
}

} // namespace

std::pair<int, int> point_in_fitted_square(int x, int y, int width, int height, int size)
{
    if (width < 1 || height < 1 || size < 1) {
        return {0, 0};
    }
    Placement const p = place_in_square(width, height, size);
    // The target pixel that holds the centre of the source pixel.
    int const column = static_cast<int>(std::floor((std::clamp(x, 0, width - 1) + 0.5) * p.w / width));
    int const row = static_cast<int>(std::floor((std::clamp(y, 0, height - 1) + 0.5) * p.h / height));
    return {p.x0 + std::clamp(column, 0, p.w - 1), p.y0 + std::clamp(row, 0, p.h - 1)};
}

RgbaImage fit_into_square(RgbaImage const& source, int size, bool nearest)
{
    int const W = source.width;
    int const H = source.height;
    RgbaImage out{size, size, std::vector<unsigned char>(static_cast<std::size_t>(size) * size * 4, 0)};
    Placement const placement = place_in_square(W, H, size);
    int const w = placement.w;
    int const h = placement.h;
    int const x0 = placement.x0;
    int const y0 = placement.y0;
    auto const src = [&](int x, int y) { return source.rgba.data() + (static_cast<std::size_t>(y) * W + x) * 4; };

    if (nearest) {
        for (int i = 0; i < h; ++i) {
            int const row = std::clamp(static_cast<int>(std::floor((i + 0.5) * H / h)), 0, H - 1);
            unsigned char* target = out.rgba.data() + (static_cast<std::size_t>(y0 + i) * size + x0) * 4;
            for (int j = 0; j < w; ++j, target += 4) {
                int const column = std::clamp(static_cast<int>(std::floor((j + 0.5) * W / w)), 0, W - 1);
                std::copy_n(src(column, row), 4, target);
            }
        }
        return out;
    }

    auto const columns = coverage(W, w);
    auto const rows = coverage(H, h);
    for (int i = 0; i < h; ++i) {
        Span const& rs = rows[static_cast<std::size_t>(i)];
        unsigned char* target = out.rgba.data() + (static_cast<std::size_t>(y0 + i) * size + x0) * 4;
        for (int j = 0; j < w; ++j, target += 4) {
            Span const& cs = columns[static_cast<std::size_t>(j)];
            double K = 0, A = 0, R = 0, G = 0, B = 0;
            for (std::size_t r = 0; r < rs.weights.size(); ++r) {
                unsigned char const* p = src(cs.first, rs.first + static_cast<int>(r));
                for (std::size_t c = 0; c < cs.weights.size(); ++c, p += 4) {
                    double const k = cs.weights[c] * rs.weights[r];
                    double const ak = p[3] * k;
                    K += k;
                    A += ak;
                    R += p[0] * ak;
                    G += p[1] * ak;
                    B += p[2] * ak;
                }
            }
            if (K == 0 || A / K == 0) {
                continue;
            }
            target[0] = round_byte(R / A);
            target[1] = round_byte(G / A);
            target[2] = round_byte(B / A);
            target[3] = round_byte(A / K);
        }
    }
    return out;
}

} // namespace velmor::ico
