#pragma once

// The merged picture at the end of every file, and CMYK to RGB conversion.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/color/cmyk_transform.h"
#include "core/model/document.h"
#include "core/pixels/colors.h"
#include "core/pixels/pixel_buffer.h"
#include "formats/psd/header.h"

namespace velmor::psd {

// The picture a writer stores: RGB8 colours and, unless fully opaque, one
// transparency byte per pixel.
struct MergedComposite {
    PixelBuffer pixels;
    Bytes transparency;
    std::string_view channel_name;
};

// The optional embedded-profile transform handed to every reader of CMYK
// colour values; without one the plain formula applies.
struct CmykColorConverter {
    const CmykToRgbTransform* transform = nullptr;

    // Inks are fractions of full ink.
    RgbColor convert(double c, double m, double y, double k) const;
};

// Reads the section after its compression word: one plane per header channel.
// RLE rows are decoded on up to `threads` of the shared workers (0: the machine's).
std::vector<Bytes> read_flat_image_channels(BigEndianReader& reader, const Header& header, std::uint16_t compression,
                                            unsigned threads = 0);
// Only channels first_channel.. ; the earlier planes are skipped undecoded.
std::vector<Bytes> read_flat_image_channels_from(BigEndianReader& reader, const Header& header,
                                                 std::uint16_t compression, std::uint16_t first_channel,
                                                 unsigned threads = 0);
// As read_flat_image_channels, but RLE channels 0 .. 2 decode straight into
// `rgb8` (allocated here, once their data have been checked) and come back
// as empty planes; raw planes come back whole and `rgb8` empty, to be
// interleaved by the caller.
std::vector<Bytes> read_flat_image_channels_into_rgb8(BigEndianReader& reader, const Header& header,
                                                      std::uint16_t compression, PixelBuffer& rgb8,
                                                      unsigned threads = 0);

void write_rgb8_image_data(BigEndianWriter& writer, const PixelBuffer& rgb8, bool psb);
void write_rgb8_image_data_with_extra_channels(BigEndianWriter& writer, const PixelBuffer& rgb8,
                                               std::span<const ByteSpan> extra_planes, bool psb);

// The picture of a document that is one flat layer holding the file's alpha.
std::optional<MergedComposite> document_alpha_composite(const Document& document);
// The flattened document. Where it is not fully covered the colour is matted
// on white (colour x alpha + 255 x (1 - alpha)), the form other readers show
// when they ignore the transparency plane, which is stored beside it.
MergedComposite merged_flatten_composite(const Document& document);

RgbColor rgb_from_cmyk_ink_fractions(double c, double m, double y, double k);

// Stored CMYK planes (255 means no ink) into the first three bytes of each
// pixel of `out`. With a transform, large images are converted in chunks of
// 65,536 pixels that up to one thread per hardware thread take in turn,
// joined before returning.
void convert_cmyk_planes_to_rgb(PixelBuffer& out, const std::uint8_t* c, const std::uint8_t* m,
                                const std::uint8_t* y, const std::uint8_t* k, std::size_t count,
                                const CmykToRgbTransform* transform);

} // namespace velmor::psd
