/*
 * Checks that the number of threads used for reading does not change what the layers decode to.
 * Both tests flatten the layer tree into one list of names and one of byte vectors with
 * collect_decoded_layer_bytes, then compare the lists entry by entry. The first reads fixture
 * files twice, with one thread and with six, and compares the two results. The second builds a
 * large document, writes it as PSD and PSB and compares each reading with the bytes it started
 * from, so an error common to both thread counts is caught as well.
 */
#include "formats/psd/layers/layer_channel_decoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/psd/document_io.h"

using namespace velmor;
using namespace velmor::psd;

namespace {

// Every layer's pixel and mask bytes, in tree order, with its name.
void collect_decoded_layer_bytes(const std::vector<Layer>& layers, std::vector<std::string>& names,
                                 std::vector<std::vector<std::uint8_t>>& bytes)
{
    for (const Layer& layer : layers) {
        names.push_back(layer.name());
        const auto pixels = layer.pixels().data();
        bytes.emplace_back(pixels.begin(), pixels.end());
        if (layer.mask()) {
            const auto mask = layer.mask()->pixels.data();
            bytes.emplace_back(mask.begin(), mask.end());
        } else {
            // A layer without a mask still adds an empty entry. That keeps two entries for each
            // name, so entry i belongs to name i / 2 and odd entries are masks.
            bytes.emplace_back();
        }
        collect_decoded_layer_bytes(layer.children(), names, bytes);
    }
}

// Multi-layer RLE files with masks, a PSB's 32-bit row counts and CMYK planes.
class LayerChannelDecodingWorkers : public testing::TestWithParam<const char*> {};

TEST_P(LayerChannelDecodingWorkers, SeveralWorkersDecodeTheSameBytesAsOne)
{
    const std::filesystem::path path = std::filesystem::path(VELMOR_FIXTURES_DIR) / "psd" / GetParam();
    ReadOptions one;
    one.threads = 1;
    one.keep_merged_composite = true;
    // Copied after the other options are set, so the two readings differ in the thread count
    // alone.
    ReadOptions several = one;
    several.threads = 6;
    const Document single = DocumentIo::read_file(path, one);
    const Document parallel = DocumentIo::read_file(path, several);

    std::vector<std::string> single_names, parallel_names;
    std::vector<std::vector<std::uint8_t>> single_bytes, parallel_bytes;
    collect_decoded_layer_bytes(single.layers(), single_names, single_bytes);
    collect_decoded_layer_bytes(parallel.layers(), parallel_names, parallel_bytes);
    ASSERT_GE(single_names.size(), 3u);
    // Equal names also mean equally long byte lists, so the loop below can index both with i.
    ASSERT_EQ(single_names, parallel_names);
    for (std::size_t i = 0; i < single_bytes.size(); ++i) {
        EXPECT_EQ(single_bytes[i], parallel_bytes[i]) << single_names[i / 2] << (i % 2 ? " mask" : " pixels");
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LayerChannelDecodingWorkers,
                         testing::Values("masks2.psd", "masks2.psb", "advanced-blending.psd", "broken-groups.psd"));

// Layers wide and tall enough that every plane is decoded in several row
// bands, in a PSD and a PSB, with masks; both reads must give the layers'
// own bytes back.
TEST(LayerChannelDecodingBands, RowBandsOfLargeLayersDecodeToTheirOwnBytes)
{
    Document document(1600, 900, PixelFormat::rgb8());
    std::uint32_t noise = 977u;
    for (int index = 0; index < 3; ++index) {
        PixelBuffer pixels(1500, 700, PixelFormat::rgba8());
        std::uint8_t* bytes = pixels.data().data();
        for (std::size_t i = 0; i < pixels.byte_size(); ++i) {
            // Unsigned arithmetic wraps around, so the sequence is the same in each run, and the
            // top byte is used as the sample.
            noise = noise * 1664525u + 1013904223u;
            // A row is 1500 pixels of 4 bytes, or 6000 bytes, so flat and noisy rows alternate,
            // and the second layer starts with a noisy one. Rows that pack well next to rows that
            // do not give very uneven packed lengths.
            const bool flat = (i / 6000) % 2 == static_cast<std::size_t>(index % 2);
            bytes[i] = flat ? static_cast<std::uint8_t>(i / 4000 + index) : static_cast<std::uint8_t>(noise >> 24);
        }
        Layer& layer = document.add_pixel_layer("Banded " + std::to_string(index), PixelBuffer(1600, 900, PixelFormat::rgb8()));
        // Replaces the canvas-sized RGB buffer the layer was created with, so the bounds have to
        // be set to the new size as well.
        layer.set_pixels(pixels);
        // The last layer starts at 80, 60 and ends at 1580, 760, still inside the canvas of 1600
        // by 900.
        layer.set_bounds(Rect{index * 40, index * 30, 1500, 700});
        LayerMask mask;
        mask.bounds = Rect{index * 40 + 10, index * 30 + 5, 1200, 600};
        mask.pixels = PixelBuffer(1200, 600, PixelFormat::gray8());
        std::uint8_t* mask_bytes = mask.pixels.data().data();
        for (std::size_t i = 0; i < mask.pixels.byte_size(); ++i) {
            // Runs of five equal bytes from 0 to 239 along the row, plus 0 to 2 depending on the
            // row, so the largest value is 241 and fits a byte.
            mask_bytes[i] = static_cast<std::uint8_t>((i % 1200) / 5 + (i / 1200) % 3);
        }
        layer.set_mask(std::move(mask));
    }
    std::vector<std::string> names;
    std::vector<std::vector<std::uint8_t>> expected;
    // Taken from the document in memory, before anything is written.
    collect_decoded_layer_bytes(document.layers(), names, expected);
    for (const bool psb : {false, true}) {
        const Bytes file = DocumentIo::write_layered_rgb8(document, WriteOptions{psb, 1});
        for (const unsigned threads : {1u, 6u}) {
            ReadOptions options;
            options.threads = threads;
            const Document read = DocumentIo::read(file, options);
            std::vector<std::string> read_names;
            std::vector<std::vector<std::uint8_t>> read_bytes;
            collect_decoded_layer_bytes(read.layers(), read_names, read_bytes);
            ASSERT_EQ(read_names, names) << "psb " << psb << ", threads " << threads;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                EXPECT_TRUE(read_bytes[i] == expected[i])
                    << names[i / 2] << (i % 2 ? " mask" : " pixels") << ", psb " << psb << ", threads " << threads;
            }
        }
    }
}

} // namespace
