#include "formats/raw/develop_session.h"

#include <libraw/libraw.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace velmor::raw {

namespace {

constexpr char unsupported_note[] =
    " (lossy- and deflate-compressed DNG variants and a few newest proprietary compressions are not supported)";

std::runtime_error stage_error(char const* stage, int code)
{
    std::string reason;
    switch (code) {
    case LIBRAW_TOO_BIG: reason = "the sensor data is larger than the decoder supports"; break;
    case LIBRAW_IO_ERROR:
    case LIBRAW_DATA_ERROR: reason = "the file appears damaged or truncated"; break;
    case LIBRAW_UNSUFFICIENT_MEMORY: reason = "not enough memory to decode the sensor data"; break;
    case LIBRAW_FILE_UNSUPPORTED: reason = std::string("this is not a supported camera raw file") + unsupported_note; break;
    case LIBRAW_UNSUPPORTED_THUMBNAIL: reason = std::string(libraw_strerror(code)) + unsupported_note; break;
    default: reason = libraw_strerror(code); break;
    }
    return std::runtime_error(std::string("Camera raw ") + stage + " failed: " + reason);
}

std::string text_field(char const* preferred, char const* fallback)
{
    return preferred[0] != '\0' ? std::string(preferred) : std::string(fallback);
}

struct MemImageRelease {
    void operator()(libraw_processed_image_t* image) const { LibRaw::dcraw_clear_mem(image); }
};

} // namespace

struct DevelopSession::State {
    std::vector<std::uint8_t> bytes; // the decoder reads from them in place
    LibRaw processor;
    RawFileInfo info;
    CameraMatrix cam_xyz{};
};

const std::vector<std::string>& camera_raw_extensions()
{
    static std::vector<std::string> const extensions{"dng", "cr2", "cr3", "crw", "nef", "nrw", "arw", "sr2",
                                                     "srf", "orf", "raf", "rw2", "pef", "srw", "mrw", "3fr",
                                                     "fff", "iiq", "erf", "kdc", "dcr", "mos", "rwl", "x3f"};
    return extensions;
}

bool is_camera_raw_extension(std::string_view extension)
{
    auto const& list = camera_raw_extensions();
    return std::find(list.begin(), list.end(), extension) != list.end();
}

DevelopSession::DevelopSession(std::vector<std::uint8_t> file_bytes) : state_(std::make_unique<State>())
{
    State& s = *state_;
    s.bytes = std::move(file_bytes);
    if (s.bytes.empty()) {
        throw std::runtime_error("Camera raw open failed: the file is empty");
    }
    if (int const code = s.processor.open_buffer(s.bytes.data(), s.bytes.size()); code != LIBRAW_SUCCESS) {
        throw stage_error("open", code);
    }
    if (int const code = s.processor.unpack(); code != LIBRAW_SUCCESS) {
        throw stage_error("decode", code);
    }
    libraw_data_t const& d = s.processor.imgdata;
    RawFileInfo& info = s.info;
    info.make = text_field(d.idata.normalized_make, d.idata.make);
    info.model = text_field(d.idata.normalized_model, d.idata.model);
    info.lens = d.lens.Lens;
    info.iso = d.other.iso_speed;
    info.shutter_seconds = d.other.shutter;
    info.aperture = d.other.aperture;
    info.focal_length_mm = d.other.focal_len;
    info.timestamp = static_cast<std::int64_t>(d.other.timestamp);
    info.orientation = d.sizes.flip;
    bool const quarter_turn = d.sizes.flip == 5 || d.sizes.flip == 6;
    info.width = quarter_turn ? d.sizes.height : d.sizes.width;
    info.height = quarter_turn ? d.sizes.width : d.sizes.height;
    info.x_trans = d.idata.filters == 9;
    info.foveon = d.idata.is_foveon != 0;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            s.cam_xyz[r][c] = d.color.cam_xyz[r][c];
        }
    }
    float const* mul = d.color.cam_mul;
    if (mul[0] > 0 && mul[1] > 0 && mul[2] > 0) {
        std::array<double, 4> const m{mul[0] / mul[1], 1.0, mul[2] / mul[1], mul[3] > 0 ? mul[3] / mul[1] : 1.0};
        info.as_shot = white_balance_for_multipliers(m, s.cam_xyz);
    }
    if (s.processor.unpack_thumb() == LIBRAW_SUCCESS) {
        libraw_thumbnail_t const& thumb = s.processor.imgdata.thumbnail;
        if (thumb.tformat == LIBRAW_THUMBNAIL_JPEG && thumb.thumb != nullptr && thumb.tlength > 0) {
            info.thumbnail_jpeg.assign(thumb.thumb, thumb.thumb + thumb.tlength);
        }
    }
}

DevelopSession::~DevelopSession() = default;

const RawFileInfo& DevelopSession::info() const
{
    return state_->info;
}

DevelopedImage DevelopSession::develop(const DevelopParams& params)
{
    State& s = *state_;
    libraw_output_params_t& out = s.processor.imgdata.params;
    out.output_bps = 16;
    out.output_color = 1;
    out.gamm[0] = 1.0 / 2.4;
    out.gamm[1] = 12.92;
    out.user_flip = -1;
    out.use_camera_wb = 0;
    out.use_auto_wb = 0;
    std::fill(std::begin(out.user_mul), std::end(out.user_mul), 0.0f);
    switch (params.white_balance_mode) {
    case WhiteBalanceMode::as_shot: out.use_camera_wb = 1; break;
    case WhiteBalanceMode::automatic: out.use_auto_wb = 1; break;
    case WhiteBalanceMode::custom: {
        auto const m = multipliers_for_white_balance(params.white_balance, s.cam_xyz);
        for (int i = 0; i < 4; ++i) {
            out.user_mul[i] = static_cast<float>(m[i]);
        }
        break;
    }
    }
    out.exp_correc = std::abs(params.exposure_ev) > 0.001 ? 1 : 0;
    out.exp_shift = static_cast<float>(std::clamp(std::pow(2.0, params.exposure_ev), 0.25, 8.0));
    out.exp_preser = 0.8f;
    switch (params.highlights) {
    case HighlightMode::clip: out.highlight = 0; break;
    case HighlightMode::unclip: out.highlight = 1; break;
    case HighlightMode::blend: out.highlight = 2; break;
    case HighlightMode::rebuild: out.highlight = 5; break;
    default: out.highlight = 0; break;
    }
    out.no_auto_bright = params.auto_brighten ? 0 : 1;
    out.bright = static_cast<float>(std::clamp(params.brightness, 0.25, 4.0));
    static constexpr int quality_codes[7] = {0, 1, 2, 3, 4, 11, 12};
    int const method = static_cast<int>(params.demosaic);
    out.user_qual = method >= 0 && method <= 6 ? quality_codes[method] : 3;
    out.threshold = static_cast<float>(std::clamp(params.denoise, 0, 1000));
    out.fbdd_noiserd = std::clamp(static_cast<int>(params.fbdd), 0, 2);
    out.half_size = params.half_size ? 1 : 0;

    if (int const code = s.processor.dcraw_process(); code != LIBRAW_SUCCESS) {
        throw stage_error("develop", code);
    }
    int code = LIBRAW_SUCCESS;
    std::unique_ptr<libraw_processed_image_t, MemImageRelease> image(s.processor.dcraw_make_mem_image(&code));
    if (!image) {
        throw stage_error("develop", code);
    }
    if (image->type != LIBRAW_IMAGE_BITMAP || image->bits != 16 || (image->colors != 1 && image->colors != 3)) {
        throw std::runtime_error("Camera raw develop failed: unexpected decoder output format");
    }
    std::size_t const samples = static_cast<std::size_t>(image->colors) * image->width * image->height;
    if (image->data_size < samples * 2) {
        throw std::runtime_error("Camera raw develop failed: decoder returned a short image");
    }

    auto const lut = build_tone_lut(params.tone);
    bool const adjust_color = params.saturation != 0 || params.vibrance != 0;
    DevelopedImage result{image->width, image->height,
                          std::vector<std::uint8_t>(static_cast<std::size_t>(image->width) * image->height * 3)};
    auto const to_byte = [](std::uint32_t value) { return static_cast<std::uint8_t>((value * 255 + 32767) / 65535); };
    std::size_t const pixels = static_cast<std::size_t>(image->width) * image->height;
    // The decoder's 16-bit samples are in host byte order.
    auto const sample = [&](std::size_t i) {
        std::uint16_t value;
        std::memcpy(&value, image->data + i * 2, 2);
        return value;
    };
    for (std::size_t p = 0; p < pixels; ++p) {
        std::uint8_t* o = result.rgb.data() + p * 3;
        if (image->colors == 3) {
            std::uint16_t triple[3] = {lut[sample(p * 3)], lut[sample(p * 3 + 1)], lut[sample(p * 3 + 2)]};
            if (adjust_color) {
                apply_color(triple, params.saturation, params.vibrance);
            }
            o[0] = to_byte(triple[0]);
            o[1] = to_byte(triple[1]);
            o[2] = to_byte(triple[2]);
        } else {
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
    std::copy(image.rgb.begin(), image.rgb.end(), pixels.data().begin());
    document.add_pixel_layer("Background", std::move(pixels));
    return FormatReadResult{std::move(document), {}};
}

FormatReadResult read_camera_raw(std::span<const std::uint8_t> bytes, const DevelopParams& params)
{
    DevelopSession session(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    return session.develop_document(params);
}

} // namespace velmor::raw
