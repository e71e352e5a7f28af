/*
 * Checks the byte layouts exchanged with the decoder child: frame headers, metadata, settings,
 * image headers and messages. The pattern is to encode a value, decode it and compare, then to
 * damage the bytes or put one value out of range and expect WireError. For out-of-range values
 * encoder and decoder run inside the same expectation, so the tests fix that the value is refused,
 * not which of the two refuses it.
 */
#include "formats/raw/raw_decoder_wire.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace velmor {
namespace {

using namespace raw::wire;

// Lays out a header by hand so that a wrong magic or an unknown kind number can be put in: magic
// at offset 0, kind at 4 and length at 8, 16 bytes in the machine's own byte order. It must follow
// the layout that decode_header reads, or the refusals below would happen for the wrong reason.
std::array<std::uint8_t, header_size> header_bytes(std::uint32_t magic, std::uint32_t kind, std::uint64_t length)
{
    std::array<std::uint8_t, header_size> bytes{};
    std::memcpy(bytes.data(), &magic, 4);
    std::memcpy(bytes.data() + 4, &kind, 4);
    std::memcpy(bytes.data() + 8, &length, 8);
    return bytes;
}

TEST(RawDecoderWire, HeadersAreCheckedForMagicKindAndLength)
{
    Header const h = decode_header(encode_header(Kind::thumbnail, 1234));
    EXPECT_EQ(h.kind, Kind::thumbnail);
    EXPECT_EQ(h.length, 1234u);
    EXPECT_THROW(decode_header(header_bytes(0x12345678, 1, 0)), WireError);
    // The magic is right and the length is 0 in this and the next line, which leaves the kind
    // number as the field under test.
    EXPECT_THROW(decode_header(header_bytes(frame_magic, 7, 0)), WireError);
    EXPECT_THROW(decode_header(header_bytes(frame_magic, 0, 0)), WireError);
    // An opened frame carries nothing; every kind has its bound.
    EXPECT_THROW(decode_header(encode_header(Kind::opened, 1)), WireError);
    EXPECT_THROW(decode_header(encode_header(Kind::failed, max_message_bytes + 1)), WireError);
    EXPECT_THROW(decode_header(encode_header(Kind::thumbnail, max_thumbnail_bytes + 1)), WireError);
    // The largest 64-bit length would wrap round to a small number if a check added anything to it
    // before comparing.
    EXPECT_THROW(decode_header(encode_header(Kind::image, std::numeric_limits<std::uint64_t>::max())), WireError);
    EXPECT_THROW(decode_header(encode_header(Kind::develop, 1 << 20)), WireError);
    // Six bytes per pixel are three colours of two bytes each. The bound itself is still allowed;
    // the pair for open below shows the exact edge, with the bound accepted and one byte more
    // refused.
    EXPECT_NO_THROW(decode_header(encode_header(Kind::image, image_header_bytes + max_image_pixels * 6)));
    EXPECT_NO_THROW(decode_header(encode_header(Kind::open, open_flags_bytes + max_file_bytes)));
    EXPECT_THROW(decode_header(encode_header(Kind::open, open_flags_bytes + max_file_bytes + 1)), WireError);
}

TEST(RawDecoderWire, MetadataRoundTripsAndRefusesShortLongAndOutOfRangePayloads)
{
    DecoderMetadata m;
    m.make = "Canon";
    m.model = "EOS Kiss X4";
    m.lens = "";
    m.iso = 200;
    m.shutter_seconds = 1.0 / 125;
    m.aperture = 5.6;
    m.focal_length_mm = 50;
    m.timestamp = 1300000000;
    m.flip = 6;
    m.width = 1734;
    m.height = 1156;
    m.x_trans = true;
    // An entry off the diagonal: an encoder and a decoder that disagree on the order of rows and
    // columns would not bring it back in the same place.
    m.cam_xyz[1][2] = -0.25;
    m.cam_mul = {2.0, 1.0, 1.5, 0.0};
    auto const bytes = encode_metadata(m);
    DecoderMetadata const back = decode_metadata(bytes);
    EXPECT_EQ(back.make, m.make);
    EXPECT_EQ(back.model, m.model);
    EXPECT_EQ(back.lens, "");
    EXPECT_EQ(back.shutter_seconds, m.shutter_seconds);
    EXPECT_EQ(back.timestamp, m.timestamp);
    EXPECT_EQ(back.flip, 6);
    EXPECT_EQ(back.width, 1734);
    EXPECT_TRUE(back.x_trans);
    EXPECT_FALSE(back.foveon);
    EXPECT_EQ(back.cam_xyz, m.cam_xyz);
    EXPECT_EQ(back.cam_mul, m.cam_mul);

    // Tries each shorter length from 0 to one byte less than the whole, so the cut falls inside
    // each field in turn. With the extra byte below, this pins down that a payload must be used up
    // exactly.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_THROW(decode_metadata({bytes.data(), cut}), WireError) << cut;
    }
    auto longer = bytes;
    longer.push_back(0);
    EXPECT_THROW(decode_metadata(longer), WireError);

    // A text field longer than it may be, a size past 16 bits, a NaN.
    auto huge_text = bytes;
    std::uint32_t const huge = 1u << 30;
    // The payload starts with the length of a text field. This one claims 1073741824 bytes, so a
    // decoder that took it at its word would run far past the end.
    std::memcpy(huge_text.data(), &huge, 4);
    EXPECT_THROW(decode_metadata(huge_text), WireError);
    DecoderMetadata wide = m;
    // Cut to 16 bits, 70000 would become 4464 and look like an ordinary width, so the value must
    // not be narrowed before it is checked.
    wide.width = 70000;
    EXPECT_THROW(decode_metadata(encode_metadata(wide)), WireError);
    DecoderMetadata nan = m;
    // Comparisons with a NaN are false, so a check that only asks whether a value is below the
    // minimum or above the maximum would let it through.
    nan.iso = std::nan("");
    EXPECT_THROW(decode_metadata(encode_metadata(nan)), WireError);
    DecoderMetadata flipped = m;
    flipped.flip = 9;
    EXPECT_THROW(decode_metadata(encode_metadata(flipped)), WireError);
}

TEST(RawDecoderWire, SettingsRoundTripExactlyAndRefuseWhatTheSessionNeverSends)
{
    DecoderSettings s;
    s.use_camera_wb = 1;
    s.user_mul = {2.125f, 1.0f, 1.4375f, 1.0f};
    s.exp_correc = 1;
    // About 1.6245, which a float can only hold rounded. The exact comparison below therefore
    // demands that the float's bits survive the trip, not a value close to it.
    s.exp_shift = static_cast<float>(std::pow(2.0, 0.7));
    s.bright = 1.3f;
    s.user_qual = 11;
    s.threshold = 100;
    s.fbdd_noiserd = 2;
    s.half_size = 1;
    DecoderSettings const back = decode_settings(encode_settings(s));
    EXPECT_EQ(back.gamma_power, s.gamma_power);
    EXPECT_EQ(back.gamma_slope, s.gamma_slope);
    EXPECT_EQ(back.user_mul, s.user_mul);
    EXPECT_EQ(back.exp_shift, s.exp_shift);
    EXPECT_EQ(back.exp_preser, s.exp_preser);
    EXPECT_EQ(back.bright, s.bright);
    EXPECT_EQ(back.user_qual, 11);
    EXPECT_EQ(back.fbdd_noiserd, 2);
    EXPECT_EQ(back.half_size, 1);

    // Starts from default settings, applies one change and encodes at once, then returns a
    // callable that decodes. The callable owns its bytes, since the settings are gone by the time
    // it runs. The last () in each expectation runs it; with a single field changed, that field is
    // the reason for the refusal.
    auto refused = [](auto change) {
        DecoderSettings bad;
        change(bad);
        return [bytes = encode_settings(bad)] { (void)decode_settings(bytes); };
    };
    EXPECT_THROW(refused([](DecoderSettings& b) { b.output_bps = 8; })(), WireError);
    EXPECT_THROW(refused([](DecoderSettings& b) { b.use_auto_wb = 2; })(), WireError);
    EXPECT_THROW(refused([](DecoderSettings& b) { b.exp_shift = 100; })(), WireError);
    EXPECT_THROW(refused([](DecoderSettings& b) { b.user_mul[0] = -1; })(), WireError);
    EXPECT_THROW(refused([](DecoderSettings& b) { b.user_qual = 13; })(), WireError);
    EXPECT_THROW(refused([](DecoderSettings& b) { b.threshold = std::numeric_limits<float>::infinity(); })(),
                 WireError);
    auto const bytes = encode_settings(s);
    EXPECT_THROW(decode_settings({bytes.data(), bytes.size() - 1}), WireError);
}

TEST(RawDecoderWire, ImagePayloadsHoldExactlyTheirSamples)
{
    ImageHeader const h{3, 2, 3};
    std::vector<std::uint8_t> payload(image_payload_bytes(h));
    // Width 3, height 2, three colours and two bytes per sample: 36 bytes after the header.
    EXPECT_EQ(payload.size(), image_header_bytes + 3 * 2 * 3 * 2);
    auto const head = encode_image_header(h);
    std::copy(head.begin(), head.end(), payload.begin());
    ImageHeader const back = decode_image_header(payload);
    EXPECT_EQ(back.width, 3u);
    EXPECT_EQ(back.height, 2u);
    EXPECT_EQ(back.colors, 3u);

    payload.pop_back();
    EXPECT_THROW(decode_image_header(payload), WireError);
    // The payload was one byte short after pop_back; two more make it one byte too long, 37 sample
    // bytes instead of 36. Both directions must be refused.
    payload.resize(payload.size() + 2);
    EXPECT_THROW(decode_image_header(payload), WireError);
    EXPECT_THROW(decode_image_header({payload.data(), 11}), WireError);
    EXPECT_THROW(check_image_header({0, 2, 3}), WireError);
    EXPECT_THROW(check_image_header({3, 2, 2}), WireError);
    EXPECT_THROW(check_image_header({65536, 1, 1}), WireError);
    // That is 4294836225 pixels. The count still fits in 32 bits, but at six bytes per pixel the
    // size does not, so the arithmetic needs 64 bits. The next line's 268435456 pixels are
    // accepted.
    EXPECT_THROW(check_image_header({65535, 65535, 3}), WireError); // past max_image_pixels
    EXPECT_NO_THROW(check_image_header({16384, 16384, 3}));
}

TEST(RawDecoderWire, MessagesAreCameraRawSentences)
{
    auto bytes = [](std::string const& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); };
    EXPECT_EQ(decode_message(bytes("Camera raw open failed: the file appears damaged or truncated")),
              "Camera raw open failed: the file appears damaged or truncated");
    EXPECT_THROW(decode_message(bytes("")), WireError);
    EXPECT_THROW(decode_message(bytes("Segmentation fault")), WireError);
    // The explicit length of 13 keeps the zero byte and the x after the 11 characters of the
    // prefix. Without it the string would end at the zero byte and the case would test only the
    // bare prefix.
    EXPECT_THROW(decode_message(bytes(std::string("Camera raw \0x", 13))), WireError);
    // The prefix comes on top of the maximum, so this message is 11 bytes too long.
    EXPECT_THROW(decode_message(bytes("Camera raw " + std::string(max_message_bytes, 'x'))), WireError);
}

} // namespace
} // namespace velmor
