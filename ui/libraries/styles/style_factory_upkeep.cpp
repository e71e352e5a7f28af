// The 39 factory styles of the style library: added by version, checked and repaired.
#include "ui/libraries/styles/style_library.h"

#include "core/presets/builtin_style_presets.h"
#include "core/pixels/pixel_buffers_identical.h"

namespace velmor::ui {
namespace {

// Whether every built-in pattern the preset needs is among the entry's
// patterns with the same pixels.
bool holds_patterns(std::vector<PatternResource> const& held, std::vector<PatternResource> const& needed)
{
    for (PatternResource const& pattern : needed) {
        auto it = std::find_if(held.begin(), held.end(), [&](PatternResource const& p) { return p.id == pattern.id; });
        if (it == held.end() || !pixel_buffers_identical(it->pixels, pattern.pixels)) {
            return false;
        }
    }
    return true;
}

} // namespace

int StyleLibrary::restore_default_styles(int version)
{
    int added = 0;
    for (BuiltinStylePreset const& preset : builtin_style_presets()) {
        QString const id = QString::fromLatin1(preset.id);
        if (preset.version <= version || find_entry_by_style_id(id) != nullptr) {
            continue;
        }
        LayerStyle const style = builtin_style_preset_style(preset.id);
        std::vector<PatternResource> const patterns = patterns_referenced_by_style(style, {});
        if (!add_style_internal(QString::fromLatin1(preset.name), style, std::nullopt, patterns,
                style_preset_folder_display_name(preset.category), id, QString())
                 .isEmpty()) {
            ++added;
        }
    }
    if (added > 0) {
        sort_entries();
        emit changed();
    }
    return added;
}

bool StyleLibrary::has_all_default_styles_introduced_after(int version) const
{
    for (BuiltinStylePreset const& preset : builtin_style_presets()) {
        if (preset.version > version && find_entry_by_style_id(QString::fromLatin1(preset.id)) == nullptr) {
            return false;
        }
    }
    return true;
}

bool StyleLibrary::default_styles_match_factory() const
{
    for (BuiltinStylePreset const& preset : builtin_style_presets()) {
        StyleLibraryEntry const* entry = find_entry_by_style_id(QString::fromLatin1(preset.id));
        if (entry == nullptr || !entry->source_id.isEmpty() || entry->name != QLatin1String(preset.name)
            || entry->folder != style_preset_folder_display_name(preset.category) || entry->blend_settings) {
            return false;
        }
        LayerStyle const style = builtin_style_preset_style(preset.id);
        if (!layer_styles_equal(entry->style, style)
            || !holds_patterns(patterns_for_entry(entry->storage_id), patterns_referenced_by_style(style, {}))) {
            return false;
        }
    }
    return true;
}

int StyleLibrary::reset_default_styles_to_factory()
{
    int reset = 0;
    for (BuiltinStylePreset const& preset : builtin_style_presets()) {
        StyleLibraryEntry const* found = find_entry_by_style_id(QString::fromLatin1(preset.id));
        if (found == nullptr) {
            continue;
        }
        QString const name = QString::fromLatin1(preset.name);
        QString const folder = style_preset_folder_display_name(preset.category);
        LayerStyle const style = builtin_style_preset_style(preset.id);
        std::vector<PatternResource> const patterns = patterns_referenced_by_style(style, {});
        bool const asl_differs = !layer_styles_equal(found->style, style) || found->blend_settings.has_value()
            || !holds_patterns(patterns_for_entry(found->storage_id), patterns);
        bool const sidecar_differs = found->name != name || found->folder != folder || !found->source_id.isEmpty();
        if (!asl_differs && !sidecar_differs) {
            continue;
        }
        StyleLibraryEntry copy = *found;
        copy.name = name;
        copy.folder = folder;
        copy.style = style;
        copy.blend_settings.reset();
        copy.source_id.clear();
        if (asl_differs && !write_entry_asl(copy, patterns)) {
            continue;
        }
        if (sidecar_differs && !write_sidecar(copy)) {
            continue;
        }
        invalidate_cached_patterns(copy.storage_id);
        if (asl_differs) {
            refresh_thumbnail(copy, patterns, true);
        }
        *find_mutable(copy.storage_id) = copy;
        ++reset;
    }
    if (reset > 0) {
        sort_entries();
        emit changed();
    }
    return reset;
}

} // namespace velmor::ui
