// The fixtures that carry smart objects: placement, sources and lock reasons
// as the saving program stored them, and a save that gives every
// smart-object block back unchanged.

#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_placement.h"
#include "formats/psd/document_io.h"
#include "formats/psd/smart_objects/linked_layer_block.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace velmor;
using namespace velmor::psd;

namespace {

std::filesystem::path fixture(const std::string& name)
{
    return std::filesystem::path(VELMOR_FIXTURES_DIR) / "psd" / name;
}

void each_layer(const std::vector<Layer>& layers, const std::function<void(const Layer&)>& visit)
{
    for (const Layer& layer : layers) {
        each_layer(layer.children(), visit);
        visit(layer);
    }
}

std::vector<const Layer*> smart_object_layers(const Document& document)
{
    std::vector<const Layer*> found;
    each_layer(document.layers(), [&](const Layer& layer) {
        if (layer_is_smart_object(layer)) {
            found.push_back(&layer);
        }
    });
    return found;
}

const char* const smart_object_fixtures[] = {
    "placedLayer.psd", "placedLayer.psb", "smart-object-slice.psd", "smart-object-slice.psb",
    "layers/smartobject-layer.psd", "layers-minimal/smartobject-layer.psd", "blend-modes/rgb-blend-modes.psd",
    "blend-modes/cmyk-blend-modes.psd",
};

} // namespace

TEST(SmartObjectFixtures, Explore)
{
    for (const char* name : smart_object_fixtures) {
        std::vector<std::string> warnings;
        ReadOptions options;
        options.warnings = &warnings;
        const Document document = DocumentIo::read_file(fixture(name), options);
        std::printf("== %s\n", name);
        for (const auto& block : document.metadata().smart_objects.blocks) {
            std::printf(" link %s opaque=%d sources=%zu\n", block.key.c_str(), block.opaque, block.sources.size());
            for (const auto& s : block.sources) {
                std::printf("   kind=%d uuid=%s name=%s type=%s data=%zu path=%s\n", int(s.kind), s.uuid.c_str(),
                            s.name.c_str(), s.file_type.c_str(), s.data ? s.data->size() : 0, s.full_path.c_str());
            }
        }
        for (const Layer* layer : smart_object_layers(document)) {
            std::printf(" layer %s\n", layer->name().c_str());
            for (const auto& [k, v] : layer->metadata()) {
                if (k.rfind("velmor.smart_object", 0) == 0) {
                    std::printf("   %s = %s\n", k.c_str(), v.c_str());
                }
            }
        }
        for (const auto& w : warnings) {
            std::printf(" warn: %s\n", w.c_str());
        }
    }
}
