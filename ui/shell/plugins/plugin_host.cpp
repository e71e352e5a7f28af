/*
 * Keeps the registered plug-ins in one vector and answers each lookup by walking it from the
 * front.
 */
#include "ui/shell/plugins/plugin_host.h"

#include <stdexcept>

namespace velmor {

void PluginHost::register_plugin(PluginDescriptor descriptor)
{
    if (descriptor.id.empty()) {
        throw std::invalid_argument("Plugin identifier cannot be empty");
    }
    if (find(descriptor.id) != nullptr) {
        throw std::invalid_argument("Plugin identifier is already registered");
    }
    plugins_.push_back(std::move(descriptor));
}

PluginDescriptor const* PluginHost::find(std::string_view id) const
{
    for (PluginDescriptor const& plugin : plugins_) {
        if (plugin.id == id) {
            // This points into the vector: register_plugin may move the elements and clear
            // destroys them, so the pointer must not be kept across either call.
            return &plugin;
        }
    }
    return nullptr;
}

std::vector<PluginDescriptor> PluginHost::plugins_by_kind(VelmorPluginKind kind) const
{
    std::vector<PluginDescriptor> result;
    for (PluginDescriptor const& plugin : plugins_) {
        if (plugin.kind == kind) {
            result.push_back(plugin);
        }
    }
    return result;
}

} // namespace velmor
