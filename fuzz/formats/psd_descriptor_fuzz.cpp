// Action descriptors and the layer-effects blocks built on them, from bytes.
// An input starting with "8BPS" is a whole document: every effects block in
// it is fed to the effects readers, so the fixture documents seed every
// descriptor they hold. Any other input is one raw descriptor and also the
// payload of each effects block kind.

#include "formats/psd/descriptors/descriptor_io.h"
#include "formats/psd/layer_styles/layer_style_blocks.h"
#include "formats/psd/layer_styles/layer_style_reader.h"
#include "formats/psd/layer_styles/layer_style_writer.h"
#include "formats/psd/layer_styles/legacy_layer_style.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

using namespace velmor::psd;
using velmor::UnknownPsdBlock;

namespace {

std::vector<std::uint8_t> written(DescriptorObject const& object)
{
    BigEndianWriter writer;
    write_descriptor(writer, object);
    return writer.bytes();
}

// A descriptor that reads must write, and what it writes must read back and
// write again to the same bytes.
void check_descriptor(ByteSpan bytes)
{
    DescriptorObject object;
    try {
        BigEndianReader reader(bytes);
        object = read_descriptor(reader);
    } catch (std::runtime_error const&) {
        return;
    }
    std::vector<std::uint8_t> const once = written(object);
    BigEndianReader again(once);
    if (written(read_descriptor(again)) != once || again.remaining() != 0) {
        __builtin_trap();
    }
}

void check_effects_block(std::string key, ByteSpan payload)
{
    std::vector<UnknownPsdBlock> const blocks{
        UnknownPsdBlock{std::move(key), std::vector<std::uint8_t>(payload.begin(), payload.end()), false, -1}};
    std::vector<std::string> warnings;
    std::optional<velmor::LayerStyle> style
        = layer_style_from_psd_blocks(blocks, CmykColorConverter{}, GlobalLight{}, "fuzz", &warnings);
    if (style) {
        (void)photoshop_lfx2_layer_style_payload(*style);
        style->drop_shadows.emplace_back(); // an edit: the blocks are regenerated
        (void)psd_blocks_with_layer_style(blocks, *style, GlobalLight{});
    }
}

void scan_document(ByteSpan data)
{
    for (std::size_t i = 0; i + 12 <= data.size(); ++i) {
        if (std::memcmp(&data[i], "8BIM", 4) != 0) {
            continue;
        }
        std::string const key(reinterpret_cast<char const*>(&data[i + 4]), 4);
        if (!is_layer_effects_block_key(key)) {
            continue;
        }
        std::uint32_t const length = (std::uint32_t(data[i + 8]) << 24) | (std::uint32_t(data[i + 9]) << 16)
            | (std::uint32_t(data[i + 10]) << 8) | std::uint32_t(data[i + 11]);
        if (length > data.size() - i - 12) {
            continue;
        }
        ByteSpan const payload = data.subspan(i + 12, length);
        check_effects_block(key, payload);
        if (key != "lrFX" && key != "vmFX" && payload.size() > 8) {
            check_descriptor(payload.subspan(8));
        }
        i += 11 + length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    ByteSpan const input(data, size);
    if (size >= 4 && std::memcmp(data, "8BPS", 4) == 0) {
        scan_document(input);
        return 0;
    }
    check_descriptor(input);
    std::vector<std::uint8_t> payload{0, 0, 0, 0, 0, 0, 0, 16};
    payload.insert(payload.end(), input.begin(), input.end());
    check_effects_block("lfx2", payload);
    check_effects_block("lrFX", input);
    check_effects_block("vmFX", input);
    return 0;
}
