#pragma once

#include "formats/raw/raw_tone.h"
#include "formats/raw/raw_white_balance.h"
#include "formats/registry/format_registry.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmor::raw {

enum class WhiteBalanceMode : int { as_shot = 0, automatic = 1, custom = 2 };
enum class HighlightMode : int { clip = 0, unclip = 1, blend = 2, rebuild = 3 };
enum class DemosaicMethod : int { linear = 0, vng = 1, ppg = 2, ahd = 3, dcb = 4, dht = 5, aahd = 6 };
enum class FbddMode : int { off = 0, light = 1, full = 2 };

struct DevelopParams {
    WhiteBalanceMode white_balance_mode = WhiteBalanceMode::as_shot;
    WhiteBalance white_balance{}; // custom mode only; held to 1667..25000 K
    double exposure_ev = 0.0;     // takes effect from -2 to +3 stops
    HighlightMode highlights = HighlightMode::clip;
    bool auto_brighten = false;
    double brightness = 1.0; // 0.25..4
    ToneParams tone{};
    double saturation = 0.0; // -100..100
    double vibrance = 0.0;   // -100..100
    DemosaicMethod demosaic = DemosaicMethod::ahd;
    int denoise = 0; // wavelet threshold, 0..1000
    FbddMode fbdd = FbddMode::off;
    bool half_size = false;
};

struct RawFileInfo {
    std::string make;
    std::string model;
    std::string lens;
    double iso = 0;
    double shutter_seconds = 0;
    double aperture = 0;
    double focal_length_mm = 0;
    std::int64_t timestamp = 0;
    int width = 0; // output size, swapped for a quarter-turn orientation
    int height = 0;
    int orientation = 0; // the decoder's flip code: 0, 3, 5, 6
    bool x_trans = false;
    bool foveon = false;
    std::optional<WhiteBalance> as_shot;
    std::vector<std::uint8_t> thumbnail_jpeg;
};

struct DevelopedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // rows top first
};

// The 24 extensions, lower case without dots.
const std::vector<std::string>& camera_raw_extensions();
// Exact and case-sensitive: callers pass the suffix lower-cased, without dot.
bool is_camera_raw_extension(std::string_view extension);

// How long the decoder process may take to open and unpack a file (with its
// thumbnail), and for one develop. Past it the process is stopped and the
// stage fails with a sentence. The defaults are generous; the fuzz target
// and the tests lower them.
struct DecoderTimeLimits {
    std::chrono::milliseconds open{std::chrono::minutes(2)};
    std::chrono::milliseconds develop{std::chrono::minutes(10)};
};
DecoderTimeLimits decoder_time_limits();
void set_decoder_time_limits(DecoderTimeLimits limits);

// One camera raw file, opened and unpacked once and developed as often as the
// settings change. Not safe for concurrent use: one decoder state serves
// every develop.
//
// The decoder (LibRaw) runs in a child process of the session's own, started
// when the session opens and killed when it goes (raw_decoder_process.h): a
// crash, abort or hang on a damaged file ends that process, and the open or
// develop fails with a full sentence instead. A develop after such a failure
// starts a fresh process over the same bytes.
class DevelopSession {
public:
    // Throws std::runtime_error when the file cannot be opened or decoded.
    explicit DevelopSession(std::vector<std::uint8_t> file_bytes);
    ~DevelopSession();
    DevelopSession(const DevelopSession&) = delete;
    DevelopSession& operator=(const DevelopSession&) = delete;

    const RawFileInfo& info() const;
    // A failure leaves the session usable for another try.
    // Throws std::runtime_error when the develop fails.
    DevelopedImage develop(const DevelopParams& params);
    // An RGB8 document with one pixel layer "Background"; no warnings.
    FormatReadResult develop_document(const DevelopParams& params);
    // The decoder process's id while one runs, else 0: for tests that stop
    // or kill it from outside.
    int decoder_process_id() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

FormatReadResult read_camera_raw(std::span<const std::uint8_t> bytes, const DevelopParams& params);

} // namespace velmor::raw
