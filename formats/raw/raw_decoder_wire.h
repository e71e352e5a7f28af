#pragma once

// The messages between a DevelopSession and its decoder process: plain data
// in a small framed format, checked on both ends. Every frame is a 16-byte
// header (magic, kind, payload length) and its payload; both processes are
// the same program on the same machine, so numbers travel in host order.
// A short frame, an unknown kind, a length past the kind's bound or a payload
// that does not read back exactly is a WireError, never trusted.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmor::raw::wire {

struct WireError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Kind : std::uint32_t {
    // decoder to session
    opened = 1,    // the file opened; empty
    failed = 2,    // a stage failed: the full sentence to show
    metadata = 3,  // the sensor data unpacked: DecoderMetadata
    thumbnail = 4, // the embedded JPEG preview, empty when there is none
    image = 5,     // a develop: ImageHeader then 16-bit samples
    // session to decoder
    develop = 16, // DecoderSettings
    open = 17,    // a u32 (1: send the thumbnail too), then the whole file
};

inline constexpr std::uint32_t frame_magic = 0x31575256; // "VRW1"
inline constexpr std::size_t header_size = 16;

// Bounds of what either side accepts.
inline constexpr std::size_t max_message_bytes = 4096;
inline constexpr std::size_t max_text_field_bytes = 1024;
inline constexpr std::size_t max_thumbnail_bytes = std::size_t{256} << 20;
inline constexpr std::uint32_t max_image_side = 65535;
inline constexpr std::uint64_t max_image_pixels = std::uint64_t{1} << 28;
inline constexpr std::size_t image_header_bytes = 12;
inline constexpr std::uint64_t max_file_bytes = std::uint64_t{16} << 30;
inline constexpr std::size_t open_flags_bytes = 4;

struct Header {
    Kind kind{};
    std::uint64_t length = 0;
};

// The largest payload a frame of this kind may carry.
std::uint64_t max_payload(Kind kind);

std::array<std::uint8_t, header_size> encode_header(Kind kind, std::uint64_t length);
// Throws WireError on a wrong magic, an unknown kind or a length past max_payload.
Header decode_header(std::span<const std::uint8_t, header_size> bytes);

class Writer {
public:
    void u32(std::uint32_t value) { put(&value, sizeof value); }
    void i32(std::int32_t value) { put(&value, sizeof value); }
    void i64(std::int64_t value) { put(&value, sizeof value); }
    void f64(double value) { put(&value, sizeof value); }
    void text(std::string_view value); // u32 length, then the bytes; cut at max_text_field_bytes
    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    void put(void const* data, std::size_t size);
    std::vector<std::uint8_t> bytes_;
};

// Every read past the end throws WireError; finish() throws when bytes are left.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint32_t u32();
    std::int32_t i32();
    std::int64_t i64();
    double f64(); // a NaN or an infinity throws
    std::string text();
    void finish() const;

private:
    void take(void* out, std::size_t size);
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// What the decoder reads from the file after unpacking; the session makes
// its RawFileInfo of it.
struct DecoderMetadata {
    std::string make;
    std::string model;
    std::string lens;
    double iso = 0;
    double shutter_seconds = 0;
    double aperture = 0;
    double focal_length_mm = 0;
    std::int64_t timestamp = 0;
    std::int32_t flip = 0;
    std::int32_t width = 0; // the decoder's output size before the flip
    std::int32_t height = 0;
    bool x_trans = false;
    bool foveon = false;
    std::array<std::array<double, 3>, 4> cam_xyz{};
    std::array<double, 4> cam_mul{};
};

std::vector<std::uint8_t> encode_metadata(DecoderMetadata const& metadata);
// Also checks the sizes (0..65535) and the flip code (0..7).
DecoderMetadata decode_metadata(std::span<const std::uint8_t> payload);

// The decoder's output parameters of one develop, exactly as it sets them.
struct DecoderSettings {
    std::int32_t output_bps = 16;
    std::int32_t output_color = 1;
    double gamma_power = 1.0 / 2.4;
    double gamma_slope = 12.92;
    std::int32_t user_flip = -1;
    std::int32_t use_camera_wb = 0;
    std::int32_t use_auto_wb = 0;
    std::array<float, 4> user_mul{};
    std::int32_t exp_correc = 0;
    float exp_shift = 1.0f;
    float exp_preser = 0.8f;
    std::int32_t highlight = 0;
    std::int32_t no_auto_bright = 1;
    float bright = 1.0f;
    std::int32_t user_qual = 3;
    float threshold = 0.0f;
    std::int32_t fbdd_noiserd = 0;
    std::int32_t half_size = 0;
};

std::vector<std::uint8_t> encode_settings(DecoderSettings const& settings);
// Also checks every field against the range the session sends.
DecoderSettings decode_settings(std::span<const std::uint8_t> payload);

// The first 12 bytes of an image payload; 16-bit samples in host order follow.
struct ImageHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t colors = 0; // 1 or 3
};

// Throws WireError for a zero or oversized side, a pixel count past
// max_image_pixels or colours other than 1 and 3.
void check_image_header(ImageHeader const& header);
std::uint64_t image_payload_bytes(ImageHeader const& header);
std::array<std::uint8_t, image_header_bytes> encode_image_header(ImageHeader const& header);
// Checks the header and that the payload holds exactly its samples.
ImageHeader decode_image_header(std::span<const std::uint8_t> payload);

// A failed frame's sentence: non-empty, bounded, starts with "Camera raw ".
std::string decode_message(std::span<const std::uint8_t> payload);

} // namespace velmor::raw::wire
