/*
 * Runs LibRaw over one camera raw file and answers the session in wire frames. run_libraw_decoder
 * opens and unpacks the bytes once, sends the metadata and, if asked, a thumbnail, then hands
 * develop frames to develop() in a loop. One processor is shared by all these steps, so their
 * order matters: the metadata and the develops work from what unpack() left in it. LibRaw's codes
 * become sentences through stage_error, and a false from a frame write means the session has gone
 * and ends the work.
 */
#include "formats/raw/decoder_program/libraw_decoder.h"

#include "formats/raw/raw_decoder_process.h"
#include "formats/raw/raw_decoder_wire.h"

#include <libraw/libraw.h>

#include <algorithm>
#include <memory>
#include <string>

namespace velmor::raw {

namespace {

// Begins with a space because it is appended directly to a finished reason.
constexpr char unsupported_note[] =
    " (lossy- and deflate-compressed DNG variants and a few newest proprietary compressions are not supported)";

// Codes without a case of their own fall back to LibRaw's own text. For example, stage "open" with
// LIBRAW_IO_ERROR gives "Camera raw open failed: the file appears damaged or truncated".
std::string stage_error(char const* stage, int code)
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
    return std::string("Camera raw ") + stage + " failed: " + reason;
}

// Both pointers must be non-null, as LibRaw's fixed char arrays are. The result is empty only when
// both texts are.
std::string text_field(char const* preferred, char const* fallback)
{
    return preferred[0] != '\0' ? std::string(preferred) : std::string(fallback);
}

// LibRaw 0.20 with a denoise threshold works on a half-size picture until
// its pre-interpolation step puts the full-size Bayer mosaic back, but leaves
// the working size (iheight, iwidth) at half. The built-in demosaics read the
// full size and come out right; DHT and Modified AHD read the working size
// and so demosaic a quarter of the mosaic with the wrong row length: coloured
// tiles and a green cast. Just before the demosaic the working size is the
// full size again, as it is without a threshold.
class Decoder : public LibRaw {
public:
    // LibRaw calls this hook with its own object as the context, which is why restore_working_size
    // can cast it back to LibRaw.
    Decoder() { callbacks.pre_interpolate_cb = &restore_working_size; }

private:
    static void restore_working_size(void* context)
    {
        libraw_data_t& data = static_cast<LibRaw*>(context)->imgdata;
        // With half_size set the picture is meant to stay small, so the halved working size is
        // correct and must be left alone.
        if (data.params.half_size == 0) {
            data.sizes.iheight = data.sizes.height;
            data.sizes.iwidth = data.sizes.width;
        }
    }
};

// The image block is allocated by LibRaw and has to go back through LibRaw, not through delete.
struct MemImageRelease {
    void operator()(libraw_processed_image_t* image) const { LibRaw::dcraw_clear_mem(image); }
};

// The result tells whether the frame was written, not whether the develop worked. develop() passes
// it on, so a failed develop leaves the decoder ready for the next request.
bool send_failure(int fd, std::string const& message)
{
    std::string const text = message.substr(0, wire::max_message_bytes);
    return write_frame(fd, wire::Kind::failed,
                       {reinterpret_cast<std::uint8_t const*>(text.data()), text.size()});
}

// Call it after unpack(), when the sensor data and its colour values have been read. Width and
// height go out unrotated beside the flip; the session swaps them for a quarter turn.
wire::DecoderMetadata metadata_of(libraw_data_t const& d)
{
    wire::DecoderMetadata m;
    m.make = text_field(d.idata.normalized_make, d.idata.make);
    m.model = text_field(d.idata.normalized_model, d.idata.model);
    m.lens = d.lens.Lens;
    m.iso = d.other.iso_speed;
    m.shutter_seconds = d.other.shutter;
    m.aperture = d.other.aperture;
    m.focal_length_mm = d.other.focal_len;
    m.timestamp = static_cast<std::int64_t>(d.other.timestamp);
    m.flip = d.sizes.flip;
    m.width = d.sizes.width;
    m.height = d.sizes.height;
    m.x_trans = d.idata.filters == 9;
    m.foveon = d.idata.is_foveon != 0;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            m.cam_xyz[r][c] = d.color.cam_xyz[r][c];
        }
    }
    for (int c = 0; c < 4; ++c) {
        m.cam_mul[c] = d.color.cam_mul[c];
    }
    // The decoder keeps whatever the file says; the wire carries finite
    // numbers in their ranges only.
    auto const finite = [](double& value) {
        // Written as a negated range test so that NaN, which fails both comparisons, is replaced
        // by 0 along with the infinities.
        if (!(value > -1e300 && value < 1e300)) {
            value = 0;
        }
    };
    for (double* value : {&m.iso, &m.shutter_seconds, &m.aperture, &m.focal_length_mm}) {
        finite(*value);
    }
    for (auto& row : m.cam_xyz) {
        for (double& value : row) {
            finite(value);
        }
    }
    for (double& value : m.cam_mul) {
        finite(value);
    }
    if (m.flip < 0 || m.flip > 7) {
        m.flip = 0;
    }
    return m;
}

// The same params object serves one develop after another, so a field skipped here would keep the
// value of the previous request.
void apply(wire::DecoderSettings const& s, libraw_output_params_t& out)
{
    out.output_bps = s.output_bps;
    out.output_color = s.output_color;
    out.gamm[0] = s.gamma_power;
    out.gamm[1] = s.gamma_slope;
    out.user_flip = s.user_flip;
    out.use_camera_wb = s.use_camera_wb;
    out.use_auto_wb = s.use_auto_wb;
    std::copy(s.user_mul.begin(), s.user_mul.end(), std::begin(out.user_mul));
    out.exp_correc = s.exp_correc;
    out.exp_shift = s.exp_shift;
    out.exp_preser = s.exp_preser;
    out.highlight = s.highlight;
    out.no_auto_bright = s.no_auto_bright;
    out.bright = s.bright;
    out.user_qual = s.user_qual;
    out.threshold = s.threshold;
    out.fbdd_noiserd = s.fbdd_noiserd;
    out.half_size = s.half_size;
}

// One develop; false when the session has gone.
bool develop(int fd, LibRaw& processor, std::span<const std::uint8_t> request)
{
    wire::DecoderSettings settings;
    try {
        settings = wire::decode_settings(request);
    } catch (wire::WireError const&) {
        return false; // not the session's request: stop
    }
    apply(settings, processor.imgdata.params);
    // LibRaw can process the unpacked data repeatedly, so a new set of settings needs no second
    // unpack().
    if (int const code = processor.dcraw_process(); code != LIBRAW_SUCCESS) {
        return send_failure(fd, stage_error("develop", code));
    }
    int code = LIBRAW_SUCCESS;
    // A null image carries its reason in code, which is why code is passed in and read again
    // below.
    std::unique_ptr<libraw_processed_image_t, MemImageRelease> image(processor.dcraw_make_mem_image(&code));
    if (!image) {
        return send_failure(fd, stage_error("develop", code));
    }
    // The session reads two bytes per sample and handles one or three channels, so another layout
    // must not reach it.
    if (image->type != LIBRAW_IMAGE_BITMAP || image->bits != 16 || (image->colors != 1 && image->colors != 3)) {
        return send_failure(fd, "Camera raw develop failed: unexpected decoder output format");
    }
    wire::ImageHeader const header{image->width, image->height, static_cast<std::uint32_t>(image->colors)};
    try {
        // Has to come before the payload size is computed from the same header, so that the size
        // is worked out from accepted dimensions.
        wire::check_image_header(header);
    } catch (wire::WireError const&) {
        return send_failure(fd, "Camera raw develop failed: the developed image is larger than the editor accepts");
    }
    std::uint64_t const sample_bytes = wire::image_payload_bytes(header) - wire::image_header_bytes;
    // The write below reads sample_bytes from image->data; a shorter block would be read past its
    // end.
    if (image->data_size < sample_bytes) {
        return send_failure(fd, "Camera raw develop failed: decoder returned a short image");
    }
    auto const head = wire::encode_image_header(header);
    return write_frame(fd, wire::Kind::image, head, {image->data, static_cast<std::size_t>(sample_bytes)});
}

} // namespace

void run_libraw_decoder(int fd, std::span<const std::uint8_t> bytes, bool with_thumbnail)
{
    auto processor = std::make_unique<Decoder>();
    // The buffer is only read (and this process's copy of it at that).
    void* const buffer = const_cast<std::uint8_t*>(bytes.data());
    // LibRaw reads from this buffer in place, also during the later unpack steps, so the caller
    // must keep bytes alive until this function returns.
    if (int const code = processor->open_buffer(buffer, bytes.size()); code != LIBRAW_SUCCESS) {
        send_failure(fd, stage_error("open", code));
        return;
    }
    if (!write_frame(fd, wire::Kind::opened, {})) {
        return;
    }
    if (int const code = processor->unpack(); code != LIBRAW_SUCCESS) {
        send_failure(fd, stage_error("decode", code));
        return;
    }
    if (!write_frame(fd, wire::Kind::metadata, wire::encode_metadata(metadata_of(processor->imgdata)))) {
        return;
    }
    if (with_thumbnail) {
        std::span<const std::uint8_t> jpeg;
        // A thumbnail that is missing, not a JPEG or too large is no failure: jpeg stays empty and
        // an empty frame is still sent, because the session waits for one. It comes after the
        // metadata, so trouble here cannot cost the session what it already has.
        if (processor->unpack_thumb() == LIBRAW_SUCCESS) {
            libraw_thumbnail_t const& thumb = processor->imgdata.thumbnail;
            if (thumb.tformat == LIBRAW_THUMBNAIL_JPEG && thumb.thumb != nullptr && thumb.tlength > 0 &&
                thumb.tlength <= wire::max_thumbnail_bytes) {
                jpeg = {reinterpret_cast<std::uint8_t const*>(thumb.thumb), thumb.tlength};
            }
        }
        if (!write_frame(fd, wire::Kind::thumbnail, jpeg)) {
            return;
        }
    }
    Frame request;
    // A closed socket, a failed read or a frame of another kind ends the loop, and with it the
    // decoder's work.
    while (read_frame(fd, request, nullptr) == FrameRead::ok && request.kind == wire::Kind::develop) {
        if (!develop(fd, *processor, request.payload)) {
            return;
        }
    }
}

} // namespace velmor::raw
