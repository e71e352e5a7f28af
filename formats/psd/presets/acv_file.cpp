#include "formats/psd/presets/acv_file.h"

#include "formats/shared/file_io.h"

#include <array>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace velmor::acv {

namespace {

constexpr std::size_t max_bytes = 4096;
constexpr std::size_t max_points = 19;
constexpr std::size_t channel_count = 19;

[[noreturn]] void fail(const char* message)
{
    throw std::runtime_error(message);
}

class Cursor {
public:
    explicit Cursor(std::span<const unsigned char> data) : data_(data) {}

    std::size_t remaining() const { return data_.size() - position_; }
    bool has(std::size_t n) const { return remaining() >= n; }

    std::uint16_t u16()
    {
        if (!has(2)) {
            fail("Curves preset data ended unexpectedly");
        }
        const std::uint16_t v = static_cast<std::uint16_t>((data_[position_] << 8) | data_[position_ + 1]);
        position_ += 2;
        return v;
    }

    std::uint32_t u32()
    {
        if (!has(4)) {
            fail("Curves preset data ended unexpectedly");
        }
        const std::uint32_t high = u16();
        return (high << 16) | u16();
    }

    bool next_is(const char (&text)[5]) const
    {
        return has(4) && std::equal(text, text + 4, data_.begin() + static_cast<std::ptrdiff_t>(position_));
    }
    void skip(std::size_t n) { position_ += n; }

    // True when what is left is at most three zero bytes.
    bool only_padding_left() const
    {
        if (remaining() > 3) {
            return false;
        }
        for (std::size_t i = position_; i < data_.size(); ++i) {
            if (data_[i] != 0) {
                return false;
            }
        }
        return true;
    }

private:
    std::span<const unsigned char> data_;
    std::size_t position_ = 0;
};

void check_points(const CurvePoints& points)
{
    if (points.size() < 2 || points.size() > max_points) {
        fail("Curves preset has an invalid point count");
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CurveControlPoint& point = points[i];
        if (point.input < 0 || point.input > 255 || point.output < 0 || point.output > 255) {
            fail("Curves preset point values must be between 0 and 255");
        }
        if (i > 0 && point.input <= points[i - 1].input) {
            fail("Curves preset inputs must be strictly increasing");
        }
    }
}

CurvePoints read_curve(Cursor& cursor)
{
    const std::uint16_t count = cursor.u16();
    if (count < 2 || count > max_points) {
        fail("Curves preset has an invalid point count");
    }
    CurvePoints points;
    for (std::uint16_t i = 0; i < count; ++i) {
        CurveControlPoint point;
        point.output = cursor.u16();
        point.input = cursor.u16();
        if (point.input > 255 || point.output > 255) {
            fail("Curves preset point values must be between 0 and 255");
        }
        if (!points.empty() && point.input <= points.back().input) {
            fail("Curves preset inputs must be strictly increasing");
        }
        points.push_back(point);
    }
    return points;
}

void store(CurvesAdjustment& curves, std::size_t channel, CurvePoints points)
{
    CurvePoints* slots[] = {&curves.rgb, &curves.red, &curves.green, &curves.blue};
    if (channel < 4) {
        *slots[channel] = std::move(points);
    }
}

// One reading of a version 1 payload with a bitmap of the given width.
std::optional<CurvesAdjustment> read_bitmap_form(Cursor cursor, bool wide)
{
    try {
        CurvesAdjustment curves;
        std::uint32_t bitmap = 0;
        std::size_t bits = 16;
        if (wide) {
            bitmap = cursor.u32();
            if (bitmap >= 0x80000) {
                fail("Curves preset has an invalid curve bitmap");
            }
            bits = channel_count;
        } else {
            bitmap = cursor.u16();
        }
        for (std::size_t channel = 0; channel < bits; ++channel) {
            if (bitmap & (1u << channel)) {
                store(curves, channel, read_curve(cursor));
            }
        }
        if (cursor.remaining() == 0) {
            if (bitmap == 0) {
                fail("Curves preset has an empty curve bitmap");
            }
            return curves;
        }
        if (!cursor.next_is("Crv ")) {
            fail("Curves preset has invalid extra curve data");
        }
        cursor.skip(4);
        if (cursor.u16() != 4) {
            fail("Curves preset has an unsupported extra curve version");
        }
        const std::uint32_t count = cursor.u32();
        if (count >= 20) {
            fail("Curves preset has an invalid extra curve count");
        }
        std::array<bool, channel_count> seen{};
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint16_t channel = cursor.u16();
            if (channel >= channel_count || seen[channel]) {
                fail("Curves preset has a duplicate or invalid channel index");
            }
            seen[channel] = true;
            store(curves, channel, read_curve(cursor));
        }
        if (!cursor.only_padding_left()) {
            fail("Curves preset has trailing data");
        }
        return curves;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

} // namespace

CurvesAdjustment read(std::span<const unsigned char> data)
{
    if (data.size() > max_bytes) {
        fail("Curves preset is too large");
    }
    Cursor cursor(data);
    const std::uint16_t version = cursor.u16();
    if (version == 1) {
        if (auto curves = read_bitmap_form(cursor, true)) {
            return *curves;
        }
        if (auto curves = read_bitmap_form(cursor, false)) {
            return *curves;
        }
        fail("Curves preset has malformed version-1 data");
    }
    if (version != 4) {
        fail("Unsupported Curves preset version");
    }
    const std::uint16_t count = cursor.u16();
    if (count < 1 || count > channel_count) {
        fail("Curves preset has an invalid curve count");
    }
    CurvesAdjustment curves;
    for (std::size_t channel = 0; channel < count; ++channel) {
        store(curves, channel, read_curve(cursor));
    }
    if (!cursor.only_padding_left()) {
        fail("Curves preset has trailing data");
    }
    return curves;
}

CurvesAdjustment read_file(std::filesystem::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail("Could not open Curves preset");
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) {
        fail("Could not read Curves preset");
    }
    if (static_cast<std::uint64_t>(size) > max_bytes) {
        fail("Curves preset is too large");
    }
    in.seekg(0, std::ios::beg);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        fail("Could not read Curves preset");
    }
    return read(bytes);
}

std::vector<unsigned char> write(CurvesAdjustment const& curves)
{
    const CurvePoints* lists[] = {&curves.rgb, &curves.red, &curves.green, &curves.blue};
    for (const CurvePoints* points : lists) {
        check_points(*points);
    }
    std::vector<unsigned char> out;
    out.reserve(4 + 5 * (2 + max_points * 4));
    auto put = [&](std::uint32_t v) {
        out.push_back(static_cast<unsigned char>(v >> 8));
        out.push_back(static_cast<unsigned char>(v & 0xFF));
    };
    auto put_curve = [&](const CurvePoints& points) {
        put(static_cast<std::uint32_t>(points.size()));
        for (const CurveControlPoint& point : points) {
            put(static_cast<std::uint32_t>(point.output));
            put(static_cast<std::uint32_t>(point.input));
        }
    };
    put(4);
    put(5);
    for (const CurvePoints* points : lists) {
        put_curve(*points);
    }
    put_curve(CurvePoints{{0, 0}, {255, 255}});
    return out;
}

void write_file(std::filesystem::path const& path, CurvesAdjustment const& curves)
{
    const std::vector<unsigned char> bytes = write(curves);
    formats::write_file_atomically(path, bytes, "Could not open Curves preset for writing", "Could not write Curves preset");
}

} // namespace velmor::acv
