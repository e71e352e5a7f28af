// The factory set of the pattern library: 12 generated patterns and 20
// photographic textures, added by version, checked and repaired.
#include "core/pixels/pixel_buffers_identical.h"
#include "ui/libraries/patterns/pattern_library.h"
#include "ui/libraries/shared/library_files.h"

#include "core/presets/builtin_patterns.h"

#include <functional>

namespace velmor::ui {
namespace {

// The factory's version of one pattern, against which library entries are compared. The id is
// matched with an entry's pattern id, so a pattern the user renamed or moved still counts as
// present.
struct FactoryPattern {
    QString id;
    QString name; // English; translated only for display
    QString folder;
    int introduced_in = 1;
    std::function<PixelBuffer()> make_pixels; // empty when the pixels are not available
};

// Built afresh each time: the folders are in the language in use now.
std::vector<FactoryPattern> factory_pattern_roster()
{
    std::vector<FactoryPattern> roster;
    for (BuiltinPatternPreset const& preset : builtin_pattern_presets()) {
        // The closure below owns a copy of this id and makes pixels only when called, so building
        // the roster generates and decodes nothing.
        std::string const id = preset.id;
        roster.push_back({QString::fromLatin1(preset.id), QString::fromLatin1(preset.name),
            default_patterns_folder_name(), 1, [id] { return builtin_pattern_resource(id).pixels; }});
    }
    for (PhotoPatternPreset const& preset : photo_pattern_presets()) {
        std::string const id = preset.id;
        roster.push_back({QString::fromLatin1(preset.id), QString::fromLatin1(preset.name),
            photo_patterns_folder_name(), int(preset.version), [id] {
                // An empty buffer stands for a texture that could not be loaded; restore and reset
                // skip it, and the factory check treats it as a mismatch.
                std::optional<PatternResource> resource = photo_pattern_resource(id);
                return resource ? resource->pixels : PixelBuffer();
            }});
    }
    return roster;
}

} // namespace

// Adds the absent patterns introduced after the given version and returns how many were added.
// With version 0 the generated patterns, all marked 1, qualify; with version 1 they are passed
// over, so one the user deleted does not come back.
int PatternLibrary::restore_default_patterns(int version)
{
    int added = 0;
    for (FactoryPattern const& record : factory_pattern_roster()) {
        if (record.introduced_in <= version || find_entry_by_pattern_id(record.id) != nullptr) {
            continue;
        }
        PixelBuffer const pixels = record.make_pixels();
        if (pixels.empty()) {
            continue;
        }
        // The internal add neither sorts nor emits, so listeners hear of the whole batch once,
        // below, when the list is in order.
        if (!add_pattern_internal(record.name, pixels, record.folder, record.id, QString()).isEmpty()) {
            ++added;
        }
    }
    if (added > 0) {
        sort_entries();
        emit changed();
    }
    return added;
}

// Tests presence by pattern id alone; edited pixels, names or folders do not matter here. Also
// true when no pattern is newer than the version.
bool PatternLibrary::has_all_default_patterns_introduced_after(int version) const
{
    for (FactoryPattern const& record : factory_pattern_roster()) {
        if (record.introduced_in > version && find_entry_by_pattern_id(record.id) == nullptr) {
            return false;
        }
    }
    return true;
}

bool PatternLibrary::default_patterns_match_factory() const
{
    for (FactoryPattern const& record : factory_pattern_roster()) {
        PatternLibraryEntry const* entry = find_entry_by_pattern_id(record.id);
        // The cheap comparisons come first, since reading the tile may mean decoding a PNG. An
        // entry with a source id does not count as the factory's own.
        if (entry == nullptr || !entry->source_id.isEmpty() || entry->name != record.name
            || entry->folder != record.folder) {
            return false;
        }
        std::optional<PixelBuffer> const tile = tile_for_entry(*entry);
        PixelBuffer const factory = record.make_pixels();
        if (!tile || factory.empty() || !pixel_buffers_identical(*tile, factory)) {
            return false;
        }
    }
    return true;
}

// Repairs only entries that exist; absent patterns are left to restore_default_patterns(). Returns
// the number of patterns whose differing parts were all written.
int PatternLibrary::reset_default_patterns_to_factory()
{
    int repaired = 0;
    bool wrote = false;
    for (FactoryPattern const& record : factory_pattern_roster()) {
        PatternLibraryEntry const* found = find_entry_by_pattern_id(record.id);
        if (found == nullptr) {
            continue;
        }
        PixelBuffer const factory = record.make_pixels();
        if (factory.empty()) {
            continue;
        }
        std::optional<PixelBuffer> const tile = tile_for_entry(*found);
        bool const pixels_differ = !tile || !pixel_buffers_identical(*tile, factory);
        bool const metadata_differ
            = found->name != record.name || found->folder != record.folder || !found->source_id.isEmpty();
        if (!pixels_differ && !metadata_differ) {
            continue;
        }
        QString const storage_id = found->storage_id;
        bool all_written = true;
        if (pixels_differ) {
            if (save_png_atomically(png_path(storage_id), pattern_image_from_pixels(factory))) {
                PatternLibraryEntry* entry = find_mutable(storage_id);
                entry->size = QSize(factory.width(), factory.height());
                entry->thumbnail = pattern_thumbnail(factory, thumbnail_size);
                cache_tile(storage_id, factory);
                wrote = true;
            } else {
                all_written = false;
            }
        }
        if (metadata_differ) {
            // Fetched after the pixel step, so the copy carries the new size and thumbnail and
            // writing it back does not undo them.
            PatternLibraryEntry copy = *find_entry(storage_id);
            copy.name = record.name;
            copy.folder = record.folder;
            copy.source_id.clear();
            if (write_sidecar(copy)) {
                *find_mutable(storage_id) = copy;
                wrote = true;
            } else {
                all_written = false;
            }
        }
        // A half repaired pattern, say new pixels but a failed sidecar, is not counted, yet wrote
        // is true and listeners still learn of it.
        if (all_written) {
            ++repaired;
        }
    }
    if (wrote) {
        sort_entries();
        emit changed();
    }
    return repaired;
}

} // namespace velmor::ui
