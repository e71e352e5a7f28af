// The image-resources section: parsing, the channel resources, the count of
// kept unknown resources and rebuilding the section for writing.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "formats/psd/image_resources.h"
#include "fuzz/formats/psd_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velmor::psd;
    ByteSpan section(data, size);
    // A whole file is narrowed to its image resources; input that does not split is taken as a
    // bare section, so both kinds reach the same parsers.
    if (auto sections = fuzz::split_sections(section)) {
        section = sections->image_resources;
    }
    (void)parse_image_resource_blocks(section);
    (void)parse_composite_channel_resources(section);
    (void)kept_unknown_image_resource_count(section);
    velmor::Document document(4, 4, velmor::PixelFormat::rgb8());
    document.metadata().raw_image_resources.assign(section.begin(), section.end());
    // Each payload found goes to all three readers whichever id it came from, so a reader also
    // meets data laid out for another resource.
    for (std::uint16_t id : {1005, 1032, 4210}) {
        if (auto payload = find_image_resource_payload(section, id)) {
            (void)print_settings_from_resolution_resource(*payload);
            (void)grid_guides_from_resource(*payload);
            apply_velmor_palette_resource(document, *payload);
        }
    }
    // Only the rebuild may reject its input with std::runtime_error; the calls above stand outside
    // the try, so an exception from them ends the run.
    try {
        (void)image_resources_for_document(document, {});
    } catch (const std::runtime_error&) {
    }
    return 0;
}
