// ASL style files. A whole document's "lfx2" effects descriptors are
// wrapped as the effects of a one-style file; any other input is a file.
// A file that reads must write and read back with as many styles.

#include "formats/psd/descriptors/descriptor_io.h"
#include "formats/psd/presets/asl_file.h"
#include "psd_fuzz_blocks.h"

#include <memory>
#include <stdexcept>
#include <string>

using namespace velmor;
using namespace velmor::psd;

namespace {

void check_file(ByteSpan file)
{
    std::string error;
    const auto read = read_asl(file, error, nullptr);
    if (read.has_value() == !error.empty()) {
        __builtin_trap();
    }
    if (!read) {
        return;
    }
    const auto again = read_asl(write_asl(read->styles, read->patterns), error, nullptr);
    if (!again || again->styles.size() != read->styles.size()) {
        __builtin_trap();
    }
}

// One style whose effects are the block's descriptor.
void check_effects(ByteSpan payload)
{
    if (payload.size() < 8) {
        return;
    }
    DescriptorObject effects;
    try {
        BigEndianReader reader(payload.subspan(8));
        effects = read_descriptor(reader);
    } catch (const std::runtime_error&) {
        return;
    }
    DescriptorObject information;
    information.class_id = "null";
    DescriptorValue name;
    name.kind = DescriptorValueKind::Text;
    name.text = "Fixture";
    set_descriptor_item(information, "Nm  ", name);
    DescriptorObject style;
    style.class_id = "Styl";
    DescriptorValue lefx;
    lefx.kind = DescriptorValueKind::Object;
    lefx.object = std::make_shared<DescriptorObject>(std::move(effects));
    set_descriptor_item(style, "Lefx", lefx);
    BigEndianWriter record;
    record.write_u32(16);
    write_descriptor(record, information);
    record.write_u32(16);
    write_descriptor(record, style);
    BigEndianWriter file;
    file.write_u16(2);
    write_signature(file, make_key("8BSL"));
    file.write_u16(3);
    file.write_u32(0);
    file.write_u32(1);
    write_length_prefixed_block(file, record.bytes());
    check_file(file.bytes());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ByteSpan input(data, size);
    if (fuzz::is_psd_document(input)) {
        fuzz::for_each_block(input, {"lfx2"}, check_effects);
        return 0;
    }
    check_file(input);
    return 0;
}
