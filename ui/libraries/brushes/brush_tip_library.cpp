/*
 * Keeps a list of brush tip entries in memory in step with a folder of PNG and JSON pairs. A
 * setter works on a copy of the entry: the sidecar is written first, the list takes the copy only
 * if that worked, and changed() follows. Entries hold a thumbnail and settings but no full pixels;
 * tip() decodes the PNG on demand and caches the result. The methods ending in _internal neither
 * sort nor emit, which leaves both to their callers.
 */
#include "ui/libraries/brushes/brush_tip_library.h"

#include "ui/libraries/brushes/brush_presets.h"
#include "ui/libraries/brushes/brush_tip_images.h"
#include "ui/libraries/brushes/brush_tip_sidecar.h"
#include "ui/libraries/shared/library_files.h"
#include "ui/shell/settings/app_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSettings>

#include <algorithm>

namespace velmor::ui {
namespace {

QString default_folder()
{
    return QFileInfo(app_settings().fileName()).absolutePath() + QStringLiteral("/brushes");
}

// By the file's bytes, not its name: a tip file renamed by hand still loads.
QImage read_image_by_content(QString const& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

} // namespace

BrushTipLibrary::BrushTipLibrary(QString folder, QObject* parent)
    : QObject(parent)
    , folder_(folder.isEmpty() ? default_folder() : std::move(folder))
{
    reload();
}

// Emits nothing, and makes pointers from find_entry() invalid. The tip cache goes too, because the
// files behind it may have changed. A missing folder gives an empty library without a warning.
void BrushTipLibrary::reload()
{
    entries_.clear();
    tip_cache_.clear();
    load_warnings_.clear();
    QDir const dir(folder_);
    if (!dir.exists()) {
        return;
    }
    QFileInfoList const files =
        dir.entryInfoList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (QFileInfo const& file : files) {
        // Cuts only the last suffix: "soft.round.png" gives the id "soft.round", from which
        // png_path() and json_path() build the matching file names again.
        QString const id = file.completeBaseName();
        QImage const image = read_image_by_content(file.absoluteFilePath());
        if (image.isNull()) {
            load_warnings_ << tr("The brush tip image \"%1\" could not be read and was skipped.").arg(file.fileName());
            continue;
        }
        BrushTipEntry entry;
        entry.id = id;
        // The id serves as the name until a sidecar supplies another.
        entry.name = id;
        QFile sidecar(json_path(id));
        if (sidecar.exists()) {
            if (!sidecar.open(QIODevice::ReadOnly) || !read_brush_tip_sidecar(sidecar.readAll(), entry)) {
                load_warnings_ << tr("The settings of the brush tip \"%1\" could not be read; it keeps its defaults.")
                                      .arg(QFileInfo(sidecar.fileName()).fileName());
            }
        }
        // Comes after the sidecar, so the size is that of the real image and the thumbnail is
        // built with the spacing just read.
        entry.size = image.size();
        entry.thumbnail =
            brush_tip_thumbnail(brush_tip_from_coverage_image(image, entry.spacing), brush_tip_thumbnail_size);
        entries_.push_back(std::move(entry));
    }
    sort_entries();
}

// The pointer leads into entries_. Adding, removing, sorting or reloading can make it dangle or
// point at another tip, so keep the id for longer use.
BrushTipEntry const* BrushTipLibrary::find_entry(QString const& id) const
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](BrushTipEntry const& e) { return e.id == id; });
    return it == entries_.end() ? nullptr : &*it;
}

BrushTipEntry* BrushTipLibrary::find_mutable(QString const& id)
{
    return const_cast<BrushTipEntry*>(find_entry(id));
}

QString BrushTipLibrary::png_path(QString const& id) const
{
    return folder_ + QLatin1Char('/') + id + QStringLiteral(".png");
}

QString BrushTipLibrary::json_path(QString const& id) const
{
    return folder_ + QLatin1Char('/') + id + QStringLiteral(".json");
}

void BrushTipLibrary::sort_entries()
{
    // Stable, so tips that compare equal keep their order from one sort to the next.
    std::stable_sort(entries_.begin(), entries_.end(), brush_tip_entry_less);
}

// Each folder name appears once, in the order its first tip has in the list. Tips outside folders
// add nothing.
QStringList BrushTipLibrary::folders() const
{
    QStringList result;
    for (BrushTipEntry const& entry : entries_) {
        if (!entry.folder.isEmpty() && !result.contains(entry.folder)) {
            result << entry.folder;
        }
    }
    return result;
}

std::shared_ptr<BrushTip const> BrushTipLibrary::tip(QString const& id) const
{
    if (id.isEmpty() || id == builtin_round_brush_tip_id()) {
        return {};
    }
    // The cache is asked before the entry list, so a removed tip must also leave the cache or its
    // id would still yield a tip.
    for (auto const& [cached_id, cached] : tip_cache_) {
        if (cached_id == id) {
            return cached;
        }
    }
    BrushTipEntry const* entry = find_entry(id);
    if (entry == nullptr) {
        return {};
    }
    QImage const image = read_image_by_content(png_path(id));
    if (image.isNull()) {
        return {};
    }
    // The spacing becomes part of the tip here, which is why set_tip_spacing() drops the cached
    // one.
    auto made = std::make_shared<BrushTip const>(brush_tip_from_coverage_image(image, entry->spacing));
    // Failures are not cached: the next call for this id reads the file again.
    if (made->width < 1 || made->height < 1 || made->coverage.empty()) {
        return {};
    }
    // With 16 tips held, the 17th pushes out the one at the front, and a hit does not move a tip
    // back. Painting code that still holds the evicted tip keeps it alive through its shared
    // pointer.
    if (tip_cache_.size() >= std::size_t(tip_cache_size)) {
        tip_cache_.erase(tip_cache_.begin());
    }
    tip_cache_.emplace_back(id, made);
    return made;
}

void BrushTipLibrary::drop_cached(QString const& id)
{
    std::erase_if(tip_cache_, [&](auto const& pair) { return pair.first == id; });
}

bool BrushTipLibrary::write_sidecar(BrushTipEntry const& entry)
{
    return save_file_atomically(json_path(entry.id), brush_tip_sidecar_bytes(entry));
}

// Returns the new id, or an empty string with the list unchanged.
QString BrushTipLibrary::add_tip_internal(QString const& name, QImage const& coverage, double spacing,
    QString const& folder, BrushDynamics const& dynamics, double base_angle_degrees, double base_roundness)
{
    BrushTip trimmed = brush_tip_from_coverage_image(coverage, spacing);
    if (trimmed.width < 1 || trimmed.height < 1 || trimmed.coverage.empty()) {
        return {};
    }
    if (!trim_brush_tip_to_coverage(trimmed)) {
        return {};
    }
    // Checked after trimming, so only the size that trimming leaves counts against the limit of
    // 4096 per side.
    if (trimmed.width > largest_tip_side || trimmed.height > largest_tip_side) {
        return {};
    }
    if (!QDir().mkpath(folder_)) {
        return {};
    }
    QString const id = new_library_entry_id();
    if (!save_png_atomically(png_path(id), coverage_image_from_brush_tip(trimmed))) {
        return {};
    }
    BrushTipEntry entry;
    entry.id = id;
    entry.name = name;
    entry.folder = folder.trimmed();
    entry.spacing = clamp_brush_tip_spacing(spacing);
    entry.base_angle_degrees = clamp_brush_tip_base_angle(base_angle_degrees);
    entry.base_roundness = clamp_brush_tip_base_roundness(base_roundness);
    entry.dynamics = dynamics;
    entry.size = QSize(trimmed.width, trimmed.height);
    entry.thumbnail = brush_tip_thumbnail(trimmed, brush_tip_thumbnail_size);
    // A PNG without its sidecar would turn up at the next load as a tip named by its id, so it is
    // taken away again when the sidecar fails.
    if (!write_sidecar(entry)) {
        QFile::remove(png_path(id));
        return {};
    }
    entries_.push_back(std::move(entry));
    return id;
}

QString BrushTipLibrary::add_tip(QString const& name, QImage const& coverage, double spacing, QString const& folder)
{
    QString const id = add_tip_internal(name, coverage, spacing, folder, BrushDynamics{}, 0.0, 100.0);
    if (!id.isEmpty()) {
        sort_entries();
        emit changed();
    }
    return id;
}

// The entry keeps its place in the list, so callers that change the name or folder sort
// afterwards.
bool BrushTipLibrary::replace_entry(BrushTipEntry const& copy)
{
    BrushTipEntry* entry = find_mutable(copy.id);
    if (entry == nullptr || !write_sidecar(copy)) {
        return false;
    }
    *entry = copy;
    return true;
}

bool BrushTipLibrary::rename_tip(QString const& id, QString const& name)
{
    BrushTipEntry const* entry = find_entry(id);
    QString const trimmed = name.trimmed();
    if (entry == nullptr || trimmed.isEmpty()) {
        return false;
    }
    // A copy, so that a failed write leaves the entry in the list as it was.
    BrushTipEntry copy = *entry;
    copy.name = trimmed;
    if (!replace_entry(copy)) {
        return false;
    }
    sort_entries();
    emit changed();
    return true;
}

bool BrushTipLibrary::set_tip_folder(QString const& id, QString const& folder)
{
    BrushTipEntry const* entry = find_entry(id);
    if (entry == nullptr) {
        return false;
    }
    QString const trimmed = folder.trimmed();
    // True means the tip is in that folder, not that anything was written. The unchanged case
    // emits no changed().
    if (trimmed == entry->folder) {
        return true;
    }
    BrushTipEntry copy = *entry;
    copy.folder = trimmed;
    if (!replace_entry(copy)) {
        return false;
    }
    sort_entries();
    emit changed();
    return true;
}

bool BrushTipLibrary::set_tip_spacing(QString const& id, double spacing)
{
    BrushTipEntry const* entry = find_entry(id);
    if (entry == nullptr) {
        return false;
    }
    BrushTipEntry copy = *entry;
    copy.spacing = clamp_brush_tip_spacing(spacing);
    if (!replace_entry(copy)) {
        return false;
    }
    drop_cached(id);
    emit changed();
    return true;
}

// The cached tip may stay, since it is built from the PNG and the spacing alone.
bool BrushTipLibrary::set_tip_dynamics(QString const& id, BrushDynamics const& dynamics, double base_angle_degrees,
    double base_roundness)
{
    BrushTipEntry const* entry = find_entry(id);
    if (entry == nullptr) {
        return false;
    }
    BrushTipEntry copy = *entry;
    copy.dynamics = dynamics;
    copy.base_angle_degrees = clamp_brush_tip_base_angle(base_angle_degrees);
    copy.base_roundness = clamp_brush_tip_base_roundness(base_roundness);
    if (!replace_entry(copy)) {
        return false;
    }
    emit changed();
    return true;
}

bool BrushTipLibrary::remove_tip_internal(QString const& id)
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](BrushTipEntry const& e) { return e.id == id; });
    if (it == entries_.end()) {
        return false;
    }
    // A PNG that stays would bring the tip back at the next load: keep the
    // entry and its sidecar then, so what the user sees matches the folder.
    QString const png = png_path(id);
    // A PNG that is already gone counts as removed, so its entry can still be deleted.
    if (QFile::exists(png) && !QFile::remove(png)) {
        return false;
    }
    // The result does not matter: reload() looks for PNG files, so a JSON left alone brings no tip
    // back.
    QFile::remove(json_path(id));
    entries_.erase(it);
    drop_cached(id);
    return true;
}

bool BrushTipLibrary::remove_tip(QString const& id)
{
    if (!remove_tip_internal(id)) {
        return false;
    }
    emit changed();
    return true;
}

// Unknown and repeated ids count nothing: {a, a, x} with only a in the library returns 1. The
// whole batch emits one changed().
int BrushTipLibrary::remove_tips(QList<QString> const& ids)
{
    int removed = 0;
    for (QString const& id : ids) {
        removed += remove_tip_internal(id) ? 1 : 0;
    }
    if (removed > 0) {
        emit changed();
    }
    return removed;
}

} // namespace velmor::ui
