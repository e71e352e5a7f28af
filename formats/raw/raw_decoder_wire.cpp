/*
 * Turns frame headers, metadata, settings, image headers and error sentences into bytes and back,
 * checking values as they are read. Writer appends fields without names or tags and Reader takes
 * them in the same order, so each encode and decode pair must change together. A failed check goes
 * through require and throws WireError. Decoders for field lists end with finish(), which catches
 * a sender that wrote more fields than the receiver knows.
 */
#include "formats/raw/raw_decoder_wire.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velmor::raw::wire {

namespace {

// Three full text fields take 3 * (4 + 1024) = 3084 bytes and the numbers 188 more, so the 4096
// leaves room for added fields.
constexpr std::size_t max_metadata_bytes = 3 * (4 + max_text_field_bytes) + 4096;
// The settings now take 124 bytes: eleven 4-byte integers and ten doubles.
constexpr std::size_t max_settings_bytes = 1024;

void require(bool condition, char const* what)
{
    if (!condition) {
        throw WireError(what);
    }
}

// A new Kind must be added here and in max_payload; otherwise decode_header rejects its frames, or
// allows them only an empty payload.
bool known_kind(std::uint32_t kind)
{
    switch (static_cast<Kind>(kind)) {
    case Kind::opened:
    case Kind::failed:
    case Kind::metadata:
    case Kind::thumbnail:
    case Kind::image:
    case Kind::develop:
    case Kind::open: return true;
    }
    return false;
}

std::int32_t flag(Reader& in)
{
    std::int32_t const value = in.i32();
    require(value == 0 || value == 1, "a flag is neither 0 nor 1");
    return value;
}

std::int32_t ranged(Reader& in, std::int32_t low, std::int32_t high)
{
    std::int32_t const value = in.i32();
    require(value >= low && value <= high, "a whole number is out of range");
    return value;
}

float ranged_float(Reader& in, double low, double high)
{
    double const value = in.f64();
    // The range is checked before narrowing, so the cast to float cannot overflow with the bounds
    // used below.
    require(value >= low && value <= high, "a number is out of range");
    return static_cast<float>(value);
}

} // namespace

std::uint64_t max_payload(Kind kind)
{
    switch (kind) {
    case Kind::opened: return 0;
    case Kind::failed: return max_message_bytes;
    case Kind::metadata: return max_metadata_bytes;
    case Kind::thumbnail: return max_thumbnail_bytes;
    // The worst case is three colours of two bytes each: 12 + 268435456 * 6 = 1610612748 bytes.
    case Kind::image: return image_header_bytes + max_image_pixels * 3 * 2;
    case Kind::develop: return max_settings_bytes;
    case Kind::open: return open_flags_bytes + max_file_bytes;
    }
    return 0;
}

// Magic at byte 0, kind at 4, length at 8. The length is not checked here; a payload past its
// bound is refused by the receiver's decode_header.
std::array<std::uint8_t, header_size> encode_header(Kind kind, std::uint64_t length)
{
    std::array<std::uint8_t, header_size> bytes{};
    std::uint32_t const magic = frame_magic;
    auto const kind_value = static_cast<std::uint32_t>(kind);
    std::memcpy(bytes.data(), &magic, 4);
    std::memcpy(bytes.data() + 4, &kind_value, 4);
    std::memcpy(bytes.data() + 8, &length, 8);
    return bytes;
}

Header decode_header(std::span<const std::uint8_t, header_size> bytes)
{
    std::uint32_t magic = 0;
    std::uint32_t kind = 0;
    std::uint64_t length = 0;
    std::memcpy(&magic, bytes.data(), 4);
    std::memcpy(&kind, bytes.data() + 4, 4);
    std::memcpy(&length, bytes.data() + 8, 8);
    // The kind is checked before it selects a bound, and the length before read_frame allocates
    // that much.
    require(magic == frame_magic, "a frame does not start with the magic number");
    require(known_kind(kind), "a frame has an unknown kind");
    require(length <= max_payload(static_cast<Kind>(kind)), "a frame is longer than its kind allows");
    return Header{static_cast<Kind>(kind), length};
}

void Writer::put(void const* data, std::size_t size)
{
    auto const* from = static_cast<std::uint8_t const*>(data);
    bytes_.insert(bytes_.end(), from, from + size);
}

void Writer::text(std::string_view value)
{
    // Cutting here keeps a long camera or lens name from making Reader::text reject the whole
    // payload.
    value = value.substr(0, std::min(value.size(), max_text_field_bytes));
    u32(static_cast<std::uint32_t>(value.size()));
    put(value.data(), value.size());
}

void Reader::take(void* out, std::size_t size)
{
    // at_ never passes the size, so the subtraction cannot wrap, whereas at_ + size could for a
    // huge size. The copy also avoids reading numbers at unaligned addresses, which follow a text
    // of odd length.
    require(size <= bytes_.size() - at_, "a payload ends early");
    std::memcpy(out, bytes_.data() + at_, size);
    at_ += size;
}

std::uint32_t Reader::u32()
{
    std::uint32_t value = 0;
    take(&value, sizeof value);
    return value;
}

std::int32_t Reader::i32()
{
    std::int32_t value = 0;
    take(&value, sizeof value);
    return value;
}

std::int64_t Reader::i64()
{
    std::int64_t value = 0;
    take(&value, sizeof value);
    return value;
}

double Reader::f64()
{
    double value = 0;
    take(&value, sizeof value);
    // For fields without a range of their own, such as cam_xyz and cam_mul, this is the only check
    // on the value.
    require(std::isfinite(value), "a number is not finite");
    return value;
}

std::string Reader::text()
{
    std::uint32_t const size = u32();
    require(size <= max_text_field_bytes, "a text field is too long");
    // Checked before the string is built: a size of 1000 with 10 bytes left would otherwise read
    // past the payload.
    require(size <= bytes_.size() - at_, "a payload ends early");
    std::string value(reinterpret_cast<char const*>(bytes_.data() + at_), size);
    at_ += size;
    return value;
}

void Reader::finish() const
{
    require(at_ == bytes_.size(), "a payload is longer than its fields");
}

std::vector<std::uint8_t> encode_metadata(DecoderMetadata const& m)
{
    Writer out;
    out.text(m.make);
    out.text(m.model);
    out.text(m.lens);
    out.f64(m.iso);
    out.f64(m.shutter_seconds);
    out.f64(m.aperture);
    out.f64(m.focal_length_mm);
    out.i64(m.timestamp);
    out.i32(m.flip);
    out.i32(m.width);
    out.i32(m.height);
    out.i32(m.x_trans ? 1 : 0);
    out.i32(m.foveon ? 1 : 0);
    for (auto const& row : m.cam_xyz) {
        for (double value : row) {
            out.f64(value);
        }
    }
    for (double value : m.cam_mul) {
        out.f64(value);
    }
    // bytes() returns a reference, so without the move the return would copy the buffer.
    return std::move(out.bytes());
}

DecoderMetadata decode_metadata(std::span<const std::uint8_t> payload)
{
    Reader in(payload);
    DecoderMetadata m;
    m.make = in.text();
    m.model = in.text();
    m.lens = in.text();
    m.iso = in.f64();
    m.shutter_seconds = in.f64();
    m.aperture = in.f64();
    m.focal_length_mm = in.f64();
    m.timestamp = in.i64();
    // The flip, the sizes and the flags are bounded here; the other numbers only have to be
    // finite.
    m.flip = ranged(in, 0, 7);
    m.width = ranged(in, 0, 65535);
    m.height = ranged(in, 0, 65535);
    m.x_trans = flag(in) != 0;
    m.foveon = flag(in) != 0;
    for (auto& row : m.cam_xyz) {
        for (double& value : row) {
            value = in.f64();
        }
    }
    for (double& value : m.cam_mul) {
        value = in.f64();
    }
    in.finish();
    return m;
}

std::vector<std::uint8_t> encode_settings(DecoderSettings const& s)
{
    Writer out;
    out.i32(s.output_bps);
    out.i32(s.output_color);
    out.f64(s.gamma_power);
    out.f64(s.gamma_slope);
    out.i32(s.user_flip);
    out.i32(s.use_camera_wb);
    out.i32(s.use_auto_wb);
    for (float value : s.user_mul) {
        // Floats travel as doubles, which hold every float exactly, so ranged_float gets the same
        // value back.
        out.f64(value);
    }
    out.i32(s.exp_correc);
    out.f64(s.exp_shift);
    out.f64(s.exp_preser);
    out.i32(s.highlight);
    out.i32(s.no_auto_bright);
    out.f64(s.bright);
    out.i32(s.user_qual);
    out.f64(s.threshold);
    out.i32(s.fbdd_noiserd);
    out.i32(s.half_size);
    return std::move(out.bytes());
}

DecoderSettings decode_settings(std::span<const std::uint8_t> payload)
{
    Reader in(payload);
    DecoderSettings s;
    // Equal bounds accept a single value. Changing such a setting on the sending side needs a
    // change here too, or the develop is refused.
    s.output_bps = ranged(in, 16, 16);
    s.output_color = ranged(in, 1, 1);
    s.gamma_power = in.f64();
    s.gamma_slope = in.f64();
    require(s.gamma_power > 0 && s.gamma_power <= 1 && s.gamma_slope >= 0 && s.gamma_slope <= 100,
            "the tone curve is out of range");
    s.user_flip = ranged(in, -1, -1);
    s.use_camera_wb = flag(in);
    s.use_auto_wb = flag(in);
    for (float& value : s.user_mul) {
        value = ranged_float(in, 0.0, 1.0e6);
    }
    s.exp_correc = flag(in);
    // A linear factor, 2 to the power of the stops: -2 stops give 0.25 and +3 give 8.
    s.exp_shift = ranged_float(in, 0.25, 8.0);
    s.exp_preser = ranged_float(in, 0.0, 1.0);
    s.highlight = ranged(in, 0, 9);
    s.no_auto_bright = flag(in);
    s.bright = ranged_float(in, 0.25, 4.0);
    s.user_qual = ranged(in, 0, 12);
    s.threshold = ranged_float(in, 0.0, 1000.0);
    s.fbdd_noiserd = ranged(in, 0, 2);
    s.half_size = flag(in);
    in.finish();
    return s;
}

void check_image_header(ImageHeader const& h)
{
    require(h.width >= 1 && h.width <= max_image_side && h.height >= 1 && h.height <= max_image_side,
            "an image side is zero or too large");
    // The side limits alone would allow 65535 * 65535 pixels, about 16 times this bound.
    require(std::uint64_t{h.width} * h.height <= max_image_pixels, "an image has too many pixels");
    require(h.colors == 1 || h.colors == 3, "an image has neither one nor three colours");
}

// Expects a header that passed check_image_header, as unchecked fields could wrap the product. A 4
// x 2 image in three colours gives 12 + 4 * 2 * 3 * 2 = 60 bytes.
std::uint64_t image_payload_bytes(ImageHeader const& h)
{
    return image_header_bytes + std::uint64_t{h.width} * h.height * h.colors * 2;
}

std::array<std::uint8_t, image_header_bytes> encode_image_header(ImageHeader const& h)
{
    std::array<std::uint8_t, image_header_bytes> bytes{};
    std::memcpy(bytes.data(), &h.width, 4);
    std::memcpy(bytes.data() + 4, &h.height, 4);
    std::memcpy(bytes.data() + 8, &h.colors, 4);
    return bytes;
}

ImageHeader decode_image_header(std::span<const std::uint8_t> payload)
{
    require(payload.size() >= image_header_bytes, "an image payload ends early");
    ImageHeader h;
    std::memcpy(&h.width, payload.data(), 4);
    std::memcpy(&h.height, payload.data() + 4, 4);
    std::memcpy(&h.colors, payload.data() + 8, 4);
    check_image_header(h);
    // Equality matters in both directions: too few bytes would let a reader of the samples run
    // past the end, and extra ones mean that header and data disagree.
    require(payload.size() == image_payload_bytes(h), "an image payload does not hold exactly its samples");
    return h;
}

std::string decode_message(std::span<const std::uint8_t> payload)
{
    require(!payload.empty() && payload.size() <= max_message_bytes, "a message is empty or too long");
    std::string message(reinterpret_cast<char const*>(payload.data()), payload.size());
    // rfind from position 0 tests only the start of the text.
    require(message.rfind("Camera raw ", 0) == 0, "a message is not a camera raw error");
    require(message.find('\0') == std::string::npos, "a message holds a zero byte");
    return message;
}

} // namespace velmor::raw::wire
