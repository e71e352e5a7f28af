// GRD gradient files. A whole document's gradient fills ("GdFl") are
// wrapped as a one-gradient list; any other input is a file. A file that
// reads must write and read back to the same gradients.

#include "formats/psd/descriptors/descriptor_io.h"
#include "formats/psd/presets/grd_file.h"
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
    const auto read = read_grd(file, error);
    if (read.has_value() == !error.empty()) {
        __builtin_trap();
    }
    if (!read) {
        return;
    }
    const Bytes written = write_grd(read->gradients);
    const auto again = read_grd(written, error);
    if (!again || again->gradients.size() != read->gradients.size() || write_grd(again->gradients) != written) {
        __builtin_trap();
    }
}

void check_fill(ByteSpan payload)
{
    DescriptorObject fill;
    try {
        BigEndianReader reader(payload);
        if (reader.read_u32() != 16) {
            return;
        }
        fill = read_descriptor(reader);
    } catch (const std::runtime_error&) {
        return;
    }
    const DescriptorValue* grad = descriptor_value(fill, "Grad");
    if (!grad || grad->kind != DescriptorValueKind::Object) {
        return;
    }
    DescriptorObject element;
    element.class_id = "Grdn";
    set_descriptor_item(element, "Grad", *grad);
    DescriptorValue wrapped;
    wrapped.kind = DescriptorValueKind::Object;
    wrapped.object = std::make_shared<DescriptorObject>(std::move(element));
    DescriptorValue list;
    list.kind = DescriptorValueKind::List;
    list.list.push_back(wrapped);
    DescriptorObject root;
    root.class_id = "null";
    set_descriptor_item(root, "GrdL", list);
    BigEndianWriter file;
    write_signature(file, make_key("8BGR"));
    file.write_u16(5);
    file.write_u32(16);
    write_descriptor(file, root);
    check_file(file.bytes());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ByteSpan input(data, size);
    if (fuzz::is_psd_document(input)) {
        fuzz::for_each_block(input, {"GdFl"}, check_fill);
        return 0;
    }
    check_file(input);
    return 0;
}
