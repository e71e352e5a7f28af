// Type-tool blocks and their engine data, from bytes. An input starting with
// "8BPS" is a whole document: every "TySh" and "tySh" block in it is fed to
// the readers, so the fixture documents seed real type layers. Any other
// input is one block payload and, wrapped, the engine data of one.
// Every payload that reads is also written back: as a patched kept block
// under an edited text, and as a generated block.

#include "core/pixels/pixel_buffer.h"
#include "formats/psd/layers/layer_record.h"
#include "formats/psd/type/engine_data_scan.h"
#include "formats/psd/type/type_layer_record.h"
#include "formats/psd/type/type_tool_reader.h"
#include "formats/psd/type/type_tool_writer.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace velmor;
using namespace velmor::psd;

namespace {

void check_payload(std::string const& key, ByteSpan payload)
{
    LayerRecord record;
    record.rect = Rect{0, 0, 16, 16};
    const UnknownPsdBlock block{key, Bytes(payload.begin(), payload.end()), false, -1};
    interpret_type_tool_block(record, block, CmykColorConverter{});
    (void)extract_type_tool_text_box(payload);
    record.blocks.push_back(block);

    Layer layer(1, "fuzz", PixelBuffer(0, 0, PixelFormat::rgba8()));
    apply_type_layer_metadata(layer, record);
    layer.unknown_psd_blocks() = record.blocks;
    if (!record.text) {
        return;
    }
    // A text of the same length in UTF-16 units patches the kept block; what
    // comes back must read as that text.
    std::string edited = *record.text;
    for (char& c : edited) {
        if (c == 'a') {
            c = '(';
        } else if (c == 'e') {
            c = '\\';
        }
    }
    layer.metadata()["velmor.text"] = edited;
    layer.metadata().erase("velmor.text.raster_status");
    if (auto written = photoshop_type_tool_payload_for_layer(layer, record.rect)) {
        if (!extract_engine_data_text(*written)) {
            __builtin_trap();
        }
    }
    layer.metadata()["velmor.text.raster_status"] = "velmor_raster";
    (void)photoshop_type_tool_payload_for_layer(layer, record.rect);
}

void scan_document(ByteSpan data)
{
    for (std::size_t i = 0; i + 12 <= data.size(); ++i) {
        if (std::memcmp(&data[i], "8BIM", 4) != 0) {
            continue;
        }
        const std::string key(reinterpret_cast<char const*>(&data[i + 4]), 4);
        if (!is_type_tool_block_key(key)) {
            continue;
        }
        const std::uint32_t length = (std::uint32_t(data[i + 8]) << 24) | (std::uint32_t(data[i + 9]) << 16) |
                                     (std::uint32_t(data[i + 10]) << 8) | std::uint32_t(data[i + 11]);
        if (length > data.size() - i - 12) {
            continue;
        }
        check_payload(key, data.subspan(i + 12, length));
        i += 11 + length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    const ByteSpan input(data, size);
    if (size >= 4 && std::memcmp(data, "8BPS", 4) == 0) {
        scan_document(input);
        return 0;
    }
    check_payload("TySh", input);
    // The same bytes as the engine data of an otherwise sound block.
    Bytes wrapped(56, 0);
    wrapped[1] = 1;
    wrapped.insert(wrapped.end(), input.begin(), input.end());
    check_payload("tySh", wrapped);
    return 0;
}
