#pragma once

#include <string>
#include <string_view>
#include <vector>

enum VelmorPluginKind {
    VelmorPluginKindFilter = 1,
    VelmorPluginKindFileFormat = 2,
};

namespace velmor {

struct PluginDescriptor {
    VelmorPluginKind kind = VelmorPluginKindFilter;
    std::string id;           // unique, such as "legacy.photoshop.Sharpen"
    std::string display_name; // the file's name without its last extension
    std::string path;         // UTF-8
};

// The plug-ins accepted this run, in registration order. Nothing here loads
// code: it only remembers which files may be offered.
class PluginHost {
public:
    // Throws std::invalid_argument for an empty or an already registered id
    // (compared byte for byte); the list is unchanged then.
    void register_plugin(PluginDescriptor descriptor);
    PluginDescriptor const* find(std::string_view id) const;
    std::vector<PluginDescriptor> const& plugins() const { return plugins_; }
    std::vector<PluginDescriptor> plugins_by_kind(VelmorPluginKind kind) const;
    void clear() { plugins_.clear(); }

private:
    std::vector<PluginDescriptor> plugins_;
};

} // namespace velmor
