#include "formats/psd/type/text_previews.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace velmor::psd {

namespace {

using GlyphRows = std::array<std::uint8_t, 7>;

const std::map<char, GlyphRows>& placeholder_glyphs()
{
    // Built once; a function-local static is initialised safely when two
    // threads arrive together.
    static const std::map<char, GlyphRows> glyphs = {
        {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
        {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1E, 0x01, 0x01, 0x0E, 0x01, 0x01, 0x1E}},
        {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x10, 0x1E, 0x01, 0x01, 0x1E}},
        {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
        {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
        {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
        {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
        {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
        {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
        {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x12, 0x12, 0x0C}},
        {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
        {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
        {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
        {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
        {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
        {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
        {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
        {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
        {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}}, {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
        {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
        {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
        {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
    };
    return glyphs;
}

bool is_8bit(const PixelBuffer& pixels)
{
    return pixels.format().bit_depth == BitDepth::bits_8;
}

} // namespace

PixelBuffer render_placeholder_text(std::string_view text, int width, int height)
{
    const int needed = 14 * static_cast<int>(std::min<std::size_t>(text.size(), 64)) + 8;
    const int w = std::max(width, needed);
    const int h = std::max(height, 28);
    PixelBuffer pixels(w, h, PixelFormat::rgba8());
    pixels.clear(0);
    const auto& glyphs = placeholder_glyphs();
    int x = 2;
    int y = 4;
    for (char c : text) {
        if (c == ' ') {
            x += 12;
            continue;
        }
        if (c == '\r') {
            continue;
        }
        if (c == '\n') {
            x = 2;
            y += 18;
            continue;
        }
        if (x >= w - 10) {
            x = 2;
            y += 18;
        }
        if (y >= h - 14) {
            break;
        }
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (auto glyph = glyphs.find(upper); glyph != glyphs.end()) {
            for (int r = 0; r < 7; ++r) {
                for (int k = 0; k < 5; ++k) {
                    if ((glyph->second[r] & (16 >> k)) == 0) {
                        continue;
                    }
                    for (int dy = 0; dy < 2; ++dy) {
                        for (int dx = 0; dx < 2; ++dx) {
                            const int px = x + 2 * k + dx;
                            if (px < 0 || px >= w) {
                                continue;
                            }
                            std::uint8_t* pixel = pixels.pixel(px, y + 2 * r + dy);
                            pixel[0] = pixel[1] = pixel[2] = 0;
                            pixel[3] = 255;
                        }
                    }
                }
            }
        }
        x += 12;
    }
    return pixels;
}

bool has_visible_alpha(const PixelBuffer& pixels)
{
    if (pixels.empty() || !is_8bit(pixels)) {
        return false;
    }
    const auto bytes = pixels.data();
    const std::size_t channels = pixels.format().channels;
    if (channels >= 4) {
        if (bytes.size() <= 3) {
            return false;
        }
        for (std::size_t i = 3; i < bytes.size(); i += channels) {
            if (bytes[i] != 0) {
                return true;
            }
        }
        return false;
    }
    return std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; });
}

std::optional<Rect> visible_pixel_local_bounds(const PixelBuffer& pixels)
{
    if (pixels.empty() || !is_8bit(pixels) || pixels.format().channels < 3) {
        return std::nullopt;
    }
    if (pixels.format().channels == 3) {
        return Rect{0, 0, pixels.width(), pixels.height()};
    }
    const std::size_t channels = pixels.format().channels;
    int left = pixels.width();
    int top = pixels.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto row = pixels.row(y);
        for (int x = 0; x < pixels.width(); ++x) {
            if (row[static_cast<std::size_t>(x) * channels + 3] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return std::nullopt;
    }
    return Rect{left, top, right - left + 1, bottom - top + 1};
}

std::optional<PsdTextBoundsD> visible_text_local_bounds_from_layer_pixels(const Layer& layer, const Rect& rect,
    const std::array<double, 6>& transform)
{
    // Named apart rather than bound together: the lambda below captures
    // them, which structured bindings allow only from C++20 compilers newer
    // than the fuzz build's clang.
    const double xx = transform[0];
    const double xy = transform[1];
    const double yx = transform[2];
    const double yy = transform[3];
    const double tx = transform[4];
    const double ty = transform[5];
    const double determinant = xx * yy - yx * xy;
    if (!std::isfinite(determinant) || std::abs(determinant) < 1e-6) {
        return std::nullopt;
    }
    const PixelBuffer& pixels = layer.pixels();
    const bool alpha = !pixels.empty() && is_8bit(pixels) && pixels.format().channels >= 4;
    const std::size_t channels = alpha ? pixels.format().channels : 0;
    PsdTextBoundsD bounds{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    bool finite = true;
    auto take = [&](double px, double py) {
        const double u = (yy * (px - tx) - yx * (py - ty)) / determinant;
        const double v = (xx * (py - ty) - xy * (px - tx)) / determinant;
        finite = finite && std::isfinite(u) && std::isfinite(v);
        bounds.left = std::min(bounds.left, u);
        bounds.top = std::min(bounds.top, v);
        bounds.right = std::max(bounds.right, u);
        bounds.bottom = std::max(bounds.bottom, v);
    };
    // The corners of the inked pixels, not of the rectangle around them: a
    // turned text's rectangle holds empty corners that lie far outside its
    // lines. Along a row the mapping is linear, so the row's first and last
    // inked pixels hold its extremes.
    const double x0 = static_cast<double>(layer.bounds().x);
    const double y0 = static_cast<double>(layer.bounds().y);
    const int row_end = std::min(rect.y + rect.height, alpha ? pixels.height() : rect.y + rect.height);
    const int column_end = std::min(rect.x + rect.width, alpha ? pixels.width() : rect.x + rect.width);
    for (int y = std::max(rect.y, 0); y < row_end; ++y) {
        int first = column_end;
        int last = -1;
        if (alpha) {
            const auto row = pixels.row(y);
            for (int x = std::max(rect.x, 0); x < column_end; ++x) {
                if (row[static_cast<std::size_t>(x) * channels + 3] != 0) {
                    first = std::min(first, x);
                    last = x;
                }
            }
        } else {
            first = std::max(rect.x, 0);
            last = column_end - 1;
        }
        if (last < first) {
            continue;
        }
        for (const int x : {first, last + 1}) {
            take(x0 + x, y0 + y);
            take(x0 + x, y0 + y + 1);
        }
    }
    if (!finite || !(bounds.left < bounds.right && bounds.top < bounds.bottom)) {
        return std::nullopt;
    }
    return bounds;
}

int estimate_text_size_from_alpha(const PixelBuffer& pixels)
{
    if (pixels.empty() || !is_8bit(pixels) || pixels.format().channels < 4 || pixels.height() == 0) {
        return 48;
    }
    const std::size_t channels = pixels.format().channels;
    std::vector<int> heights;
    int first = -1;
    int last = -1;
    int blank = 0;
    auto close = [&] {
        heights.push_back(std::max(1, last - first + 1));
        first = -1;
        blank = 0;
    };
    for (int y = 0; y < pixels.height(); ++y) {
        const auto row = pixels.row(y);
        bool inked = false;
        for (int x = 0; x < pixels.width() && !inked; ++x) {
            inked = row[static_cast<std::size_t>(x) * channels + 3] > 7;
        }
        if (inked) {
            if (first < 0) {
                first = y;
            }
            last = y;
            blank = 0;
        } else if (first >= 0 && ++blank == 3) {
            close();
        }
    }
    if (first >= 0) {
        close();
    }
    if (heights.empty()) {
        return 48;
    }
    std::sort(heights.begin(), heights.end());
    const double size = std::round(heights[heights.size() / 2] * 1.35);
    return static_cast<int>(std::clamp(size, 8.0, 220.0));
}

} // namespace velmor::psd
