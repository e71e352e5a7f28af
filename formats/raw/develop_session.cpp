/*
 * Develops camera raw files through a separate decoder process and turns its 16-bit samples into
 * 8-bit RGB pictures. The DevelopSession constructor sends the file and collects metadata and a
 * thumbnail; develop() then sends settings, waits for an image frame and applies tone and colour
 * on this side. State keeps the file bytes, so when the decoder has been stopped the next
 * develop() can start another and repeat the opening frames first. Each of the two operations runs
 * against one deadline, taken from the shared time limits when it begins.
 */
#include "formats/raw/develop_session.h"

#include "formats/raw/raw_decoder_process.h"
#include "formats/raw/raw_decoder_wire.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace velmor::raw {

namespace {

// Shared by all sessions and stored as millisecond counts so they can be atomic. An operation
// reads its limit once at the start, so a change applies from the next operation on.
std::atomic<std::int64_t> open_limit_ms{DecoderTimeLimits{}.open.count()};
std::atomic<std::int64_t> develop_limit_ms{DecoderTimeLimits{}.develop.count()};

// Uses the steady clock, so setting the system time neither shortens nor extends a wait.
Deadline deadline_after(std::chrono::milliseconds limit)
{
    return std::chrono::steady_clock::now() + limit;
}

// The sentence for a decoder process that did not answer as it should.
std::runtime_error process_failure(char const* stage, FrameRead how, std::chrono::milliseconds limit)
{
    std::string reason;
    switch (how) {
    case FrameRead::timed_out: {
        // Rounds up to whole seconds and shows at least 1: a limit of 1500 ms reads "2 seconds",
        // one of 200 ms reads "1 second".
        auto const seconds = std::max<long long>(1, std::chrono::ceil<std::chrono::seconds>(limit).count());
        reason = "the decoder took longer than " + std::to_string(seconds) +
                 (seconds == 1 ? " second" : " seconds") + " and was stopped; the file may be damaged.";
        break;
    }
    case FrameRead::malformed: reason = "the decoder sent back data that does not check out."; break;
    case FrameRead::ended:
    // Callers here do not pass ok; it shares the sentence for a process that ended.
    case FrameRead::ok: reason = "the decoder stopped on damaged data in the file."; break;
    }
    return std::runtime_error(std::string("Camera raw ") + stage + " failed: " + reason);
}

// Converts the editor's parameters into values the wire accepts, clamping or replacing those out
// of range rather than reporting them.
wire::DecoderSettings settings_for(DevelopParams const& params, CameraMatrix const& cam_xyz)
{
    // The fields the params leave alone keep the values the struct starts
    // with: 16-bit sRGB on the sRGB curve, no flip, no multipliers and the
    // exposure shift's highlight preservation.
    wire::DecoderSettings out;
    // At most one of the two white balance switches is set. Custom mode leaves both at their
    // starting values and relies on the multipliers.
    switch (params.white_balance_mode) {
    case WhiteBalanceMode::as_shot: out.use_camera_wb = 1; break;
    case WhiteBalanceMode::automatic: out.use_auto_wb = 1; break;
    case WhiteBalanceMode::custom: {
        auto const m = multipliers_for_white_balance(params.white_balance, cam_xyz);
        for (int i = 0; i < 4; ++i) {
            float const value = static_cast<float>(m[i]);
            // What the wire refuses the decoder would have taken as "none".
            out.user_mul[i] = std::isfinite(value) && value >= 0.0f && value <= 1.0e6f ? value : 0.0f;
        }
        break;
    }
    }
    // Exposure is given in stops and sent as a linear factor: +1 gives 2.0, while -3 would give
    // 0.125 and is held at 0.25, and +4 would give 16 and is held at 8. Shifts within 0.001 of a
    // stop leave the correction off.
    out.exp_correc = std::abs(params.exposure_ev) > 0.001 ? 1 : 0;
    out.exp_shift = static_cast<float>(std::clamp(std::pow(2.0, params.exposure_ev), 0.25, 8.0));
    // std::clamp lets NaN through, since its comparisons are false for it, so NaN is caught here
    // and becomes a neutral factor. The brightness below is treated the same way.
    if (!std::isfinite(out.exp_shift)) {
        out.exp_shift = 1.0f;
    }
    switch (params.highlights) {
    case HighlightMode::clip: out.highlight = 0; break;
    case HighlightMode::unclip: out.highlight = 1; break;
    case HighlightMode::blend: out.highlight = 2; break;
    case HighlightMode::rebuild: out.highlight = 5; break;
    default: out.highlight = 0; break;
    }
    out.no_auto_bright = params.auto_brighten ? 0 : 1;
    out.bright = static_cast<float>(std::clamp(params.brightness, 0.25, 4.0));
    if (!std::isfinite(out.bright)) {
        out.bright = 1.0f;
    }
    // Maps the demosaic choice to the decoder's code by position. The codes are not contiguous:
    // choice 4 sends 4, but choice 5 sends 11. A value outside 0 to 6 sends 3.
    static constexpr int quality_codes[7] = {0, 1, 2, 3, 4, 11, 12};
    int const method = static_cast<int>(params.demosaic);
    out.user_qual = method >= 0 && method <= 6 ? quality_codes[method] : 3;
    out.threshold = static_cast<float>(std::clamp(params.denoise, 0, 1000));
    out.fbdd_noiserd = std::clamp(static_cast<int>(params.fbdd), 0, 2);
    out.half_size = params.half_size ? 1 : 0;
    return out;
}

} // namespace

// What a session keeps between develops. A null decoder is a normal state, meaning that the next
// develop has to start a process and open the file again.
struct DevelopSession::State {
    std::vector<std::uint8_t> bytes; // sent to every decoder process the session starts
    RawFileInfo info;
    // Kept from the opening metadata because a custom white balance needs it for each develop.
    CameraMatrix cam_xyz{};
    std::unique_ptr<DecoderProcess> decoder; // none after a crash until the next develop

    // Starts the decoder and hands it the file. A process that dies on the
    // way (or never reads) is found by the first frame the caller waits for.
    void start_decoder(bool with_thumbnail, char const* stage, Deadline deadline)
    {
        // Gives a failure to launch the same form as the other sentences, naming the stage the
        // caller was in.
        try {
            decoder = std::make_unique<DecoderProcess>(decoder_program_path());
        } catch (std::runtime_error const& error) {
            throw std::runtime_error(std::string("Camera raw ") + stage + " failed: " + error.what() + ".");
        }
        std::uint32_t const flags = with_thumbnail ? 1u : 0u;
        std::array<std::uint8_t, wire::open_flags_bytes> flag_bytes{};
        // Copied in host byte order, which the decoder program reverses with the same memcpy on
        // the same machine.
        std::memcpy(flag_bytes.data(), &flags, sizeof flags);
        (void)decoder->write(wire::Kind::open, flag_bytes, bytes, deadline);
    }

    void stop_decoder()
    {
        decoder.reset();
    }

    // Stops the process and throws the sentence for how it failed.
    [[noreturn]] void fail(char const* stage, FrameRead how, std::chrono::milliseconds limit)
    {
        // Dropping the process first leaves decoder null, so a later develop starts a fresh one
        // instead of talking to one in an unknown state.
        stop_decoder();
        throw process_failure(stage, how, limit);
    }

    // The next frame, of kind `wanted`. A failed frame throws its sentence; a
    // process that ends, overruns or sends something else fails (above).
    Frame receive(wire::Kind wanted, char const* stage, Deadline deadline, std::chrono::milliseconds limit)
    {
        Frame frame;
        // limit is used just for the wording of a timeout; the wait itself is bounded by deadline.
        FrameRead const got = decoder->read(frame, deadline);
        if (got != FrameRead::ok) {
            fail(stage, got, limit);
        }
        if (frame.kind == wire::Kind::failed) {
            std::string message;
            try {
                message = wire::decode_message(frame.payload);
            } catch (wire::WireError const&) {
                fail(stage, FrameRead::malformed, limit);
            }
            // The process is left running here: it answered properly, and after a failed develop
            // it waits for the next request.
            throw std::runtime_error(message);
        }
        if (frame.kind != wanted) {
            fail(stage, FrameRead::malformed, limit);
        }
        return frame;
    }

    // Reads the two opening frames in the order the decoder sends them. The opened frame separates
    // the stages, so a process that dies after it is reported under "decode" and not "open".
    wire::DecoderMetadata receive_metadata(Deadline deadline, std::chrono::milliseconds limit)
    {
        receive(wire::Kind::opened, "open", deadline, limit);
        Frame const frame = receive(wire::Kind::metadata, "decode", deadline, limit);
        try {
            return wire::decode_metadata(frame.payload);
        } catch (wire::WireError const&) {
            fail("decode", FrameRead::malformed, limit);
        }
    }
};

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& camera_raw_extensions()
{
    static std::vector<std::string> const extensions{"dng", "cr2", "cr3", "crw", "nef", "nrw", "arw", "sr2",
                                                     "srf", "orf", "raf", "rw2", "pef", "srw", "mrw", "3fr",
                                                     "fff", "iiq", "erf", "kdc", "dcr", "mos", "rwl", "x3f"};
    return extensions;
}

// The comparison is exact, so the extension must come in lower case and without a dot: "cr2"
// matches, "CR2" and ".cr2" do not.
bool is_camera_raw_extension(std::string_view extension)
{
    auto const& list = camera_raw_extensions();
    return std::find(list.begin(), list.end(), extension) != list.end();
}

DecoderTimeLimits decoder_time_limits()
{
    return DecoderTimeLimits{std::chrono::milliseconds(open_limit_ms.load()),
                             std::chrono::milliseconds(develop_limit_ms.load())};
}

void set_decoder_time_limits(DecoderTimeLimits limits)
{
    open_limit_ms.store(limits.open.count());
    develop_limit_ms.store(limits.develop.count());
}

// Throws when the file cannot be opened or decoded, so a constructed session has its metadata. The
// thumbnail may still be empty.
DevelopSession::DevelopSession(std::vector<std::uint8_t> file_bytes) : state_(std::make_unique<State>())
{
    State& s = *state_;
    s.bytes = std::move(file_bytes);
    // Checked before a process is started, so an empty file costs no launch.
    if (s.bytes.empty()) {
        throw std::runtime_error("Camera raw open failed: the file is empty");
    }
    auto const limit = decoder_time_limits().open;
    Deadline const deadline = deadline_after(limit);
    // Asks for the thumbnail, which is why a third frame is read further down.
    s.start_decoder(true, "open", deadline);
    wire::DecoderMetadata const m = s.receive_metadata(deadline, limit);
    RawFileInfo& info = s.info;
    info.make = m.make;
    info.model = m.model;
    info.lens = m.lens;
    info.iso = m.iso;
    info.shutter_seconds = m.shutter_seconds;
    info.aperture = m.aperture;
    info.focal_length_mm = m.focal_length_mm;
    info.timestamp = m.timestamp;
    info.orientation = m.flip;
    // The reported size is that of the turned picture: 6000 by 4000 with flip 6 becomes 4000 by
    // 6000.
    bool const quarter_turn = m.flip == 5 || m.flip == 6;
    info.width = quarter_turn ? m.height : m.width;
    info.height = quarter_turn ? m.width : m.height;
    info.x_trans = m.x_trans;
    info.foveon = m.foveon;
    s.cam_xyz = m.cam_xyz;
    // The decoder's multipliers are floats; the sums below are those of the
    // in-process decoder's floats.
    std::array<float, 4> mul{};
    for (int c = 0; c < 4; ++c) {
        mul[c] = static_cast<float>(m.cam_mul[c]);
    }
    // Guards the divisions by green and skips files without usable multipliers; as_shot then keeps
    // its starting value. Scaling sets green to 1: 2, 1, 1.5, 0 gives 2, 1, 1.5, 1, the last
    // because a missing fourth value counts as 1.
    if (mul[0] > 0 && mul[1] > 0 && mul[2] > 0) {
        std::array<double, 4> const multipliers{mul[0] / mul[1], 1.0, mul[2] / mul[1], mul[3] > 0 ? mul[3] / mul[1] : 1.0};
        info.as_shot = white_balance_for_multipliers(multipliers, s.cam_xyz);
    }
    // A thumbnail the decoder cannot read is no thumbnail: the picture may
    // still develop, in a fresh process.
    Frame thumbnail;
    // Uses whatever time is left of the opening deadline. An empty frame is accepted and leaves an
    // empty thumbnail. After anything else the process is dropped, since a late frame could be
    // mistaken for the answer to a develop.
    if (s.decoder->read(thumbnail, deadline) == FrameRead::ok && thumbnail.kind == wire::Kind::thumbnail) {
        info.thumbnail_jpeg = std::move(thumbnail.payload);
    } else {
        s.stop_decoder();
    }
}

DevelopSession::~DevelopSession() = default;

const RawFileInfo& DevelopSession::info() const
{
    return state_->info;
}

// Gives 0 when there is no decoder or it is no longer running.
int DevelopSession::decoder_process_id() const
{
    return state_->decoder && state_->decoder->running() ? static_cast<int>(state_->decoder->pid()) : 0;
}

// A restart, if one is needed, counts against the same deadline as the develop itself.
DevelopedImage DevelopSession::develop(const DevelopParams& params)
{
    State& s = *state_;
    auto const limit = decoder_time_limits().develop;
    Deadline const deadline = deadline_after(limit);
    if (!s.decoder) {
        // The last process died; this one opens the same bytes again.
        s.start_decoder(false, "develop", deadline);
        // The metadata is read to move past its frames and then dropped, as the constructor
        // already stored it. A failure is reported as one of the develop stage, since that is what
        // the caller asked for.
        try {
            (void)s.receive_metadata(deadline, limit);
        } catch (std::runtime_error const&) {
            s.fail("develop", FrameRead::ended, limit);
        }
    }
    // Unlike the opening write, this one is checked: a process that ended between two develops can
    // show up here.
    if (!s.decoder->write(wire::Kind::develop, wire::encode_settings(settings_for(params, s.cam_xyz)), deadline)) {
        s.fail("develop", FrameRead::ended, limit);
    }
    Frame const frame = s.receive(wire::Kind::image, "develop", deadline, limit);
    wire::ImageHeader header;
    try {
        header = wire::decode_image_header(frame.payload);
    } catch (wire::WireError const&) {
        s.fail("develop", FrameRead::malformed, limit);
    }
    int const width = static_cast<int>(header.width);
    int const height = static_cast<int>(header.height);
    std::uint8_t const* const data = frame.payload.data() + wire::image_header_bytes;

    // Built once per develop and indexed directly by 16-bit samples, so it needs an entry for each
    // value up to 65535.
    auto const lut = build_tone_lut(params.tone);
    bool const adjust_color = params.saturation != 0 || params.vibrance != 0;
    DevelopedImage result{width, height,
                          std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    // Scales 0..65535 to 0..255 with rounding: 128 gives 0, 129 gives 1 and 65535 gives 255. The
    // largest intermediate, 16744192, fits in 32 bits.
    auto const to_byte = [](std::uint32_t value) { return static_cast<std::uint8_t>((value * 255 + 32767) / 65535); };
    std::size_t const pixels = static_cast<std::size_t>(width) * height;
    // The decoder's 16-bit samples are in host byte order.
    auto const sample = [&](std::size_t i) {
        std::uint16_t value;
        // Copied bytewise because the samples follow a header and need not be aligned for 16-bit
        // reads.
        std::memcpy(&value, data + i * 2, 2);
        return value;
    };
    for (std::size_t p = 0; p < pixels; ++p) {
        std::uint8_t* o = result.rgb.data() + p * 3;
        if (header.colors == 3) {
            // Tone comes first and colour second, both at 16 bits, so rounding to 8 bits happens
            // once at the end.
            std::uint16_t triple[3] = {lut[sample(p * 3)], lut[sample(p * 3 + 1)], lut[sample(p * 3 + 2)]};
            if (adjust_color) {
                apply_color(triple, params.saturation, params.vibrance);
            }
            o[0] = to_byte(triple[0]);
            o[1] = to_byte(triple[1]);
            o[2] = to_byte(triple[2]);
        } else {
            // A one-channel image is spread to equal red, green and blue, so the result has three
            // bytes per pixel in either case; saturation and vibrance are not applied to it.
            o[0] = o[1] = o[2] = to_byte(lut[sample(p)]);
        }
    }
    return result;
}

FormatReadResult DevelopSession::develop_document(const DevelopParams& params)
{
    DevelopedImage const image = develop(params);
    Document document(image.width, image.height, PixelFormat::rgb8());
    PixelBuffer pixels(image.width, image.height, PixelFormat::rgb8());
    // A flat copy, which relies on both buffers holding the rows in the same order with three
    // bytes per pixel.
    std::copy(image.rgb.begin(), image.rgb.end(), pixels.data().begin());
    document.add_pixel_layer("Background", std::move(pixels));
    return FormatReadResult{std::move(document), {}};
}

// For a single read without later changes: the session, with its own copy of the bytes, lasts for
// this call. Failures from opening and developing reach the caller as exceptions.
FormatReadResult read_camera_raw(std::span<const std::uint8_t> bytes, const DevelopParams& params)
{
    DevelopSession session(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    return session.develop_document(params);
}

} // namespace velmor::raw
