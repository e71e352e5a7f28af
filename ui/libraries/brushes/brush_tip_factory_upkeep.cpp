// Installing, restoring and upgrading the factory tips. A library entry
// stands for a factory tip while it keeps the factory folder and name; ids
// play no part, so a factory tip the user renamed is theirs from then on.

#include "ui/libraries/brushes/brush_tip_library.h"

#include "ui/libraries/brushes/brush_dynamics_json.h"
#include "ui/libraries/brushes/brush_tip_images.h"
#include "ui/libraries/brushes/default_brush_tips.h"
#include "ui/libraries/shared/library_files.h"

namespace velmor::ui {

// Both texts must match exactly, case included, and the first match wins. The pointer refers to an
// element of entries_, so it must not be kept across changes to that container.
BrushTipEntry const* BrushTipLibrary::find_factory_entry(QString const& folder, QString const& name) const
{
    for (BrushTipEntry const& entry : entries_) {
        if (entry.folder == folder && entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// Adds the factory tips that came after since_version and have no entry now; the result is how
// many were saved. With since_version 2, a tip introduced in 2 is skipped and one introduced in 3
// is added. A renamed factory tip no longer matches, so its original can be added beside it.
int BrushTipLibrary::restore_default_tips(int since_version)
{
    QString const folder = default_brush_tips_folder_name();
    int added = 0;
    for (DefaultBrushTip const& record : generate_default_brush_tips()) {
        if (record.introduced_in_version <= since_version || find_factory_entry(folder, record.name) != nullptr) {
            continue;
        }
        QImage const image = coverage_image_from_brush_tip(record.tip);
        if (!add_tip_internal(record.name, image, record.spacing, folder, record.dynamics, 0.0, 100.0).isEmpty()) {
            ++added;
        }
    }
    if (added > 0) {
        sort_entries();
        emit changed();
    }
    return added;
}

// Compares an entry with its factory record, and leaves the cropped factory tip in trimmed for the
// caller to reuse. Pixels are compared against that cropped form, so empty borders in the record
// do not count as an edit.
BrushTipLibrary::FactoryDifference BrushTipLibrary::factory_difference(
    BrushTipEntry const& entry, DefaultBrushTip const& record, BrushTip& trimmed) const
{
    FactoryDifference difference;
    trimmed = record.tip;
    if (trim_brush_tip_to_coverage(trimmed)) {
        auto const current = tip(entry.id);
        // A tip that cannot be loaded counts as different, which lets a reset write its image
        // again.
        difference.pixels = !current || current->width != trimmed.width || current->height != trimmed.height
            || current->coverage != trimmed.coverage;
    }
    difference.spacing = entry.spacing != record.spacing;
    difference.any = difference.pixels || difference.spacing || entry.base_angle_degrees != 0.0
        || entry.base_roundness != 100.0 || !brush_dynamics_settings_equal(entry.dynamics, record.dynamics);
    return difference;
}

QStringList BrushTipLibrary::edited_default_tip_names() const
{
    QString const folder = default_brush_tips_folder_name();
    QStringList names;
    for (DefaultBrushTip const& record : generate_default_brush_tips()) {
        BrushTipEntry const* entry = find_factory_entry(folder, record.name);
        BrushTip trimmed;
        if (entry != nullptr && factory_difference(*entry, record, trimmed).any) {
            names << record.name;
        }
    }
    return names;
}

// Puts edited factory tips back to their records and returns how many were rewritten. Missing tips
// are left missing; restore_default_tips() adds those.
int BrushTipLibrary::reset_default_tips_to_factory()
{
    QString const folder = default_brush_tips_folder_name();
    int rewritten = 0;
    for (DefaultBrushTip const& record : generate_default_brush_tips()) {
        BrushTipEntry const* entry = find_factory_entry(folder, record.name);
        if (entry == nullptr) {
            continue;
        }
        BrushTip trimmed;
        FactoryDifference const difference = factory_difference(*entry, record, trimmed);
        if (!difference.any) {
            continue;
        }
        bool const pixels_differ = difference.pixels;
        bool const spacing_differs = difference.spacing;
        // Changes go into a copy, so the entry in the library stays as it was if saving the image
        // fails.
        BrushTipEntry copy = *entry;
        copy.spacing = record.spacing;
        copy.base_angle_degrees = 0.0;
        copy.base_roundness = 100.0;
        copy.dynamics = record.dynamics;
        // The image is written before the entry is replaced. If that fails, the tip is skipped and
        // its old settings stay with its old image.
        if (pixels_differ) {
            if (!save_png_atomically(png_path(copy.id), coverage_image_from_brush_tip(trimmed))) {
                continue;
            }
            copy.size = QSize(trimmed.width, trimmed.height);
            copy.thumbnail = brush_tip_thumbnail(trimmed, brush_tip_thumbnail_size);
        }
        // A BrushTip holds its spacing as well as its coverage, so a change to either makes a
        // cached one stale. Angle, roundness and dynamics live in the entry and need no drop.
        if (pixels_differ || spacing_differs) {
            drop_cached(copy.id);
        }
        if (replace_entry(copy)) {
            ++rewritten;
        }
    }
    // No sort is needed, as folder, name and id, the sort keys, were not touched.
    if (rewritten > 0) {
        emit changed();
    }
    return rewritten;
}

// Gives factory dynamics to factory tips that have none. An entry with any dynamics, or its own
// base angle or roundness, is passed over, so the user's settings survive. Running it again finds
// the tips already done and skips them.
int BrushTipLibrary::apply_default_tip_dynamics()
{
    QString const folder = default_brush_tips_folder_name();
    int applied = 0;
    for (DefaultBrushTip const& record : generate_default_brush_tips()) {
        if (brush_dynamics_is_default(record.dynamics)) {
            continue;
        }
        BrushTipEntry const* entry = find_factory_entry(folder, record.name);
        if (entry == nullptr || brush_tip_entry_has_dynamics(*entry)) {
            continue;
        }
        BrushTipEntry copy = *entry;
        copy.dynamics = record.dynamics;
        if (replace_entry(copy)) {
            ++applied;
        }
    }
    if (applied > 0) {
        emit changed();
    }
    return applied;
}

} // namespace velmor::ui
