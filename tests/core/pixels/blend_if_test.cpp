#include "core/pixels/blend_if.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmor {
namespace {

using Bytes = std::vector<std::uint8_t>;

RgbColor gray(std::uint8_t v)
{
    return RgbColor{v, v, v};
}

Bytes identity_payload()
{
    return {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
        255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
}

TEST(BlendIfGrayValue, WeightedAndRoundedDown)
{
    struct Case {
        RgbColor color;
        int expected;
    };
    Case const cases[] = {
        {{255, 255, 255}, 255},
        {{1, 1, 1}, 1},
        {{0, 0, 1}, 0},
        {{0, 0, 0}, 0},
        {{255, 0, 0}, 76},  // 76745 / 1000
        {{0, 255, 0}, 150}, // 150950 / 1000
        {{0, 0, 255}, 28},  // 28805 / 1000
        {{100, 150, 200}, 141}, // (29900 + 88500 + 22200 + 500) / 1000 = 141.1
    };
    for (auto const& c : cases) {
        EXPECT_EQ(blend_if_gray_value(c.color), c.expected)
            << int(c.color.r) << "," << int(c.color.g) << "," << int(c.color.b);
    }
}

TEST(BlendIfThresholds, ValidWhenNonDecreasing)
{
    struct Case {
        BlendIfThresholds t;
        bool valid;
    };
    Case const cases[] = {
        {{0, 0, 255, 255}, true},
        {{7, 7, 7, 7}, true},
        {{10, 20, 200, 230}, true},
        {{10, 5, 255, 255}, false},
        {{0, 100, 99, 255}, false},
        {{0, 0, 255, 254}, false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(blend_if_thresholds_are_valid(c.t), c.valid)
            << int(c.t.black_low) << " " << int(c.t.black_high) << " " << int(c.t.white_low) << " "
            << int(c.t.white_high);
    }
}

// The ramp of one range, seen through the float ramp and through the byte
// factor of a gray colour (its gray value is the colour's own level, and the
// other channels stay at the identity, so the byte factor is the gray ramp).
TEST(BlendIfRamp, BothEndsArePartlyVisible)
{
    struct Case {
        BlendIfThresholds t;
        std::uint8_t value;
        float factor;
        int byte;
    };
    Case const cases[] = {
        {{0, 10, 255, 255}, 0, 1.0f / 11.0f, 23}, // 255 / 11 = 23.2
        {{100, 100, 200, 200}, 99, 0.0f, 0},
        {{100, 100, 200, 200}, 100, 1.0f, 255},
        {{100, 100, 200, 200}, 200, 1.0f, 255},
        {{100, 100, 200, 200}, 201, 0.0f, 0},
        {{10, 20, 200, 230}, 9, 0.0f, 0},
        {{10, 20, 200, 230}, 10, 1.0f / 11.0f, 23},
        {{10, 20, 200, 230}, 15, 6.0f / 11.0f, 139}, // 1530 / 11 = 139.1
        {{10, 20, 200, 230}, 19, 10.0f / 11.0f, 231}, // 2550 / 11 = 231.8
        {{10, 20, 200, 230}, 20, 1.0f, 255},
        {{10, 20, 200, 230}, 200, 1.0f, 255},
        {{10, 20, 200, 230}, 201, 30.0f / 31.0f, 246}, // 7650 / 31 = 246.8
        {{10, 20, 200, 230}, 230, 1.0f / 31.0f, 8},
        {{10, 20, 200, 230}, 231, 0.0f, 0},
        {{0, 0, 0, 0}, 0, 1.0f, 255},
        {{0, 0, 0, 0}, 1, 0.0f, 0},
        {{255, 255, 255, 255}, 254, 0.0f, 0},
        {{255, 255, 255, 255}, 255, 1.0f, 255},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.t.black_low) << " " << int(c.t.black_high) << " "
                                        << int(c.t.white_low) << " " << int(c.t.white_high) << " at "
                                        << int(c.value));
        EXPECT_FLOAT_EQ(blend_if_threshold_factor(c.t, c.value), c.factor);
        LayerBlendIf blend_if;
        blend_if.gray_source = c.t;
        EXPECT_EQ(blend_if_source_alpha_byte(blend_if, gray(c.value)), c.byte);
        EXPECT_FLOAT_EQ(blend_if_source_factor(blend_if, gray(c.value)), c.factor);
        // The underlying ranges are untouched.
        EXPECT_EQ(blend_if_underlying_alpha_byte(blend_if, gray(c.value)), 255);
        EXPECT_EQ(blend_if_underlying_factor(blend_if, gray(c.value)), 1.0f);
    }
}

TEST(BlendIfFactor, IdentityLetsEveryColourThrough)
{
    LayerBlendIf const identity;
    EXPECT_TRUE(blend_if_is_identity(identity));
    for (int r = 0; r < 256; r += 15) {
        for (int g = 0; g < 256; g += 17) {
            for (int b = 0; b < 256; b += 51) {
                RgbColor const color{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
                ASSERT_EQ(blend_if_source_alpha_byte(identity, color), 255);
                ASSERT_EQ(blend_if_underlying_alpha_byte(identity, color), 255);
                ASSERT_EQ(blend_if_source_factor(identity, color), 1.0f);
                ASSERT_EQ(blend_if_underlying_factor(identity, color), 1.0f);
            }
        }
    }
}

TEST(BlendIfFactor, ChannelsMultiplyGrayRedGreenBlue)
{
    LayerBlendIf underlying;
    underlying.red_underlying = {0, 10, 255, 255};  // 0 -> 23 of 255
    underlying.green_underlying = {0, 4, 255, 255}; // 0 -> 51 of 255
    underlying.blue_underlying = {0, 0, 100, 200};  // 150 -> 51 / 101 of 255 = 128
    underlying.gray_underlying = {0, 0, 254, 255};  // gray 255 -> 127
    struct Case {
        RgbColor color;
        float factor;
        int byte;
    };
    Case const cases[] = {
        // gray 0 passes; 255 -> red 23 -> 23 * 51 / 255 = 4.6 -> 4 -> blue 255: 4
        {{0, 0, 0}, 1.0f / 11.0f * (1.0f / 5.0f), 4},
        // gray 17 passes; 4 as above, then blue 150: 4 * 128 / 255 = 2.007 -> 2
        {{0, 0, 150}, 1.0f / 11.0f * (1.0f / 5.0f) * (51.0f / 101.0f), 2},
        // red 5 gives 6/11 (139), but blue 255 lies above its range
        {{5, 255, 255}, 0.0f, 0},
        // gray 255 on the falling ramp gives 1/2 (127), blue 255 is hidden
        {{255, 255, 255}, 0.0f, 0},
        // gray 238 passes, red and green 255 pass, blue 100 sits at white_low
        {{255, 255, 100}, 1.0f, 255},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.color.r) << "," << int(c.color.g) << "," << int(c.color.b));
        EXPECT_FLOAT_EQ(blend_if_underlying_factor(underlying, c.color), c.factor);
        EXPECT_EQ(blend_if_underlying_alpha_byte(underlying, c.color), c.byte);
        EXPECT_EQ(blend_if_source_alpha_byte(underlying, c.color), 255);
    }
}

TEST(DecodeLayerBlendIf, ReadsTheEightRangesInPayloadOrder)
{
    Bytes payload;
    for (std::uint8_t i = 0; i < 8; ++i) {
        payload.insert(payload.end(), {std::uint8_t(i), std::uint8_t(10 + i), std::uint8_t(200 + i),
                                          std::uint8_t(240 + i)});
    }
    payload.insert(payload.end(), {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF});

    DecodedLayerBlendIf const decoded = decode_layer_blend_if(payload);
    ASSERT_EQ(decoded.status, BlendIfPayloadStatus::decoded);
    EXPECT_EQ(decoded.blend_if.gray_source, (BlendIfThresholds{0, 10, 200, 240}));
    EXPECT_EQ(decoded.blend_if.gray_underlying, (BlendIfThresholds{1, 11, 201, 241}));
    EXPECT_EQ(decoded.blend_if.red_source, (BlendIfThresholds{2, 12, 202, 242}));
    EXPECT_EQ(decoded.blend_if.red_underlying, (BlendIfThresholds{3, 13, 203, 243}));
    EXPECT_EQ(decoded.blend_if.green_source, (BlendIfThresholds{4, 14, 204, 244}));
    EXPECT_EQ(decoded.blend_if.green_underlying, (BlendIfThresholds{5, 15, 205, 245}));
    EXPECT_EQ(decoded.blend_if.blue_source, (BlendIfThresholds{6, 16, 206, 246}));
    EXPECT_EQ(decoded.blend_if.blue_underlying, (BlendIfThresholds{7, 17, 207, 247}));

    // And back to the very same bytes.
    EXPECT_EQ(encode_layer_blend_if(decoded.blend_if, payload), payload);
    EXPECT_EQ(encode_layer_blend_if(decoded.blend_if, {}), payload);
    EXPECT_TRUE(blend_if_payload_has_non_identity_or_unsupported(payload));
}

TEST(DecodeLayerBlendIf, PayloadsItCannotReadAreUnsupportedIdentity)
{
    auto with = [](std::size_t offset, std::uint8_t value) {
        Bytes payload = identity_payload();
        payload[offset] = value;
        return payload;
    };
    Bytes shorter = identity_payload();
    shorter.resize(36);
    Bytes longer = identity_payload();
    longer.push_back(0);
    Bytes bad_gray_source = identity_payload();
    bad_gray_source[0] = 10;
    bad_gray_source[1] = 5;
    struct Case {
        char const* label;
        Bytes payload;
    };
    Case const cases[] = {
        {"36 bytes", shorter},
        {"41 bytes", longer},
        {"one byte", {0}},
        {"trailing pair ends in FE", with(39, 0xFE)},
        {"trailing pair starts with 01", with(32, 0x01)},
        {"gray source 10, 5, 255, 255", bad_gray_source},
        {"blue underlying black_high above white_low", [] {
             Bytes p = identity_payload();
             p[29] = 200;
             p[30] = 100;
             return p;
         }()},
    };
    for (auto const& c : cases) {
        DecodedLayerBlendIf const decoded = decode_layer_blend_if(c.payload);
        EXPECT_EQ(decoded.status, BlendIfPayloadStatus::unsupported) << c.label;
        EXPECT_TRUE(blend_if_is_identity(decoded.blend_if)) << c.label;
        EXPECT_TRUE(blend_if_payload_has_non_identity_or_unsupported(c.payload)) << c.label;
    }

    DecodedLayerBlendIf const none = decode_layer_blend_if({});
    EXPECT_EQ(none.status, BlendIfPayloadStatus::none);
    EXPECT_TRUE(blend_if_is_identity(none.blend_if));
    EXPECT_FALSE(blend_if_payload_has_non_identity_or_unsupported({}));

    Bytes const identity = identity_payload();
    EXPECT_EQ(decode_layer_blend_if(identity).status, BlendIfPayloadStatus::decoded);
    EXPECT_FALSE(blend_if_payload_has_non_identity_or_unsupported(identity));
}

TEST(EncodeLayerBlendIf, IdentityNeedsNoPayloadUnlessOneWasThere)
{
    LayerBlendIf const identity;
    EXPECT_TRUE(encode_layer_blend_if(identity, {}).empty());
    EXPECT_EQ(encode_layer_blend_if(identity, identity_payload()), identity_payload());

    // A layer whose old payload could not be read gets a clean identity payload.
    Bytes const unreadable(36, 7);
    EXPECT_EQ(encode_layer_blend_if(identity, unreadable), identity_payload());

    LayerBlendIf edited;
    edited.green_source = {16, 32, 64, 128};
    Bytes expected = identity_payload();
    expected[16] = 16;
    expected[17] = 32;
    expected[18] = 64;
    expected[19] = 128;
    EXPECT_EQ(encode_layer_blend_if(edited, {}), expected);
}

TEST(EncodeLayerBlendIf, RefusesUnorderedThresholdsInAnyRange)
{
    BlendIfThresholds LayerBlendIf::*const ranges[] = {&LayerBlendIf::gray_source, &LayerBlendIf::gray_underlying,
        &LayerBlendIf::red_source, &LayerBlendIf::red_underlying, &LayerBlendIf::green_source,
        &LayerBlendIf::green_underlying, &LayerBlendIf::blue_source, &LayerBlendIf::blue_underlying};
    BlendIfThresholds const unordered[] = {{0, 0, 255, 254}, {10, 5, 255, 255}, {0, 200, 100, 255}};
    for (std::size_t i = 0; i < std::size(ranges); ++i) {
        for (BlendIfThresholds const& bad : unordered) {
            LayerBlendIf blend_if;
            blend_if.*ranges[i] = bad;
            try {
                encode_layer_blend_if(blend_if, identity_payload());
                ADD_FAILURE() << "range " << i << " was accepted";
            } catch (std::invalid_argument const& error) {
                EXPECT_STREQ(error.what(), "Blend If thresholds must remain ordered");
            }
        }
    }
}

// The blending-ranges payload of every layer record of a PSD or PSB file, or
// nothing when the file is not laid out as expected.
std::optional<std::vector<Bytes>> layer_blending_ranges(QByteArray const& file)
{
    auto const* data = reinterpret_cast<std::uint8_t const*>(file.constData());
    std::size_t const size = static_cast<std::size_t>(file.size());
    std::size_t pos = 0;
    bool ok = true;
    auto read = [&](std::size_t bytes) -> std::uint64_t {
        if (!ok || size - pos < bytes || pos > size) {
            ok = false;
            return 0;
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            value = (value << 8) | data[pos + i];
        }
        pos += bytes;
        return value;
    };
    auto skip = [&](std::uint64_t bytes) {
        if (!ok || bytes > size - pos) {
            ok = false;
            return;
        }
        pos += static_cast<std::size_t>(bytes);
    };

    if (read(4) != 0x38425053) { // "8BPS"
        return std::nullopt;
    }
    std::uint64_t const version = read(2);
    std::size_t const long_length = version == 2 ? 8 : 4;
    skip(20);      // reserved, channels, size, depth, colour mode
    skip(read(4)); // colour mode data
    skip(read(4)); // image resources
    std::vector<Bytes> payloads;
    if (read(long_length) == 0 || read(long_length) == 0) {
        return ok ? std::optional(payloads) : std::nullopt;
    }
    auto count = static_cast<std::int16_t>(read(2));
    int const layers = count < 0 ? -count : count;
    for (int layer = 0; layer < layers && ok; ++layer) {
        skip(16); // bounds
        std::uint64_t const channels = read(2);
        skip(channels * (2 + long_length));
        skip(12); // blend signature and key, opacity, clipping, flags, filler
        std::uint64_t const extra = read(4);
        std::size_t const extra_end = pos + static_cast<std::size_t>(extra);
        skip(read(4)); // layer mask data
        std::uint64_t const ranges = read(4);
        if (!ok || ranges > size - pos || extra_end > size) {
            return std::nullopt;
        }
        payloads.emplace_back(data + pos, data + pos + ranges);
        pos = extra_end;
    }
    return ok ? std::optional(payloads) : std::nullopt;
}

TEST(LayerBlendIfPayload, RealFilesRoundTripByteForByte)
{
    int files = 0;
    int payloads = 0;
    QDirIterator it(QString::fromUtf8(VELMOR_FIXTURES_DIR "/psd"), {"*.psd", "*.psb"}, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString const path = it.next();
        if (path.contains("/unsupported/")) {
            continue;
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        std::optional<std::vector<Bytes>> const ranges = layer_blending_ranges(file.readAll());
        if (!ranges) {
            continue;
        }
        ++files;
        for (Bytes const& payload : *ranges) {
            ++payloads;
            DecodedLayerBlendIf const decoded = decode_layer_blend_if(payload);
            if (decoded.status == BlendIfPayloadStatus::unsupported) {
                continue; // kept as bytes by the layer, never re-encoded
            }
            EXPECT_EQ(decoded.status, payload.empty() ? BlendIfPayloadStatus::none : BlendIfPayloadStatus::decoded);
            EXPECT_EQ(encode_layer_blend_if(decoded.blend_if, payload), payload) << path.toStdString();
        }
    }
    // The fixture set holds many layered files; walking none would test nothing.
    EXPECT_GT(files, 50);
    EXPECT_GT(payloads, 500);
}

} // namespace
} // namespace velmor
