/*
 * Keeps a list of patterns in step with a folder of files. reload() builds the list from the PNGs
 * and their sidecars; edits find an entry by storage id, write or delete files, then touch the
 * list and emit changed(). The _internal methods leave sorting and signalling to their caller, so
 * that a batch ends in one signal. Pixels come through tile_for_entry(), which fills a small cache
 * from disk, so code that rewrites or removes a PNG must also update that cache.
 */
#include "ui/libraries/patterns/pattern_library.h"

#include "core/model/pattern_store.h"
#include "ui/libraries/shared/library_entry_order.h"
#include "ui/libraries/shared/library_entry_sidecar.h"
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

bool entry_less(PatternLibraryEntry const& a, PatternLibraryEntry const& b)
{
    return library_entry_less(a.folder, a.name, a.storage_id, b.folder, b.name, b.storage_id);
}

// A failed read gives a null image, which the conversion turns into nullopt, so callers have one
// result to test.
std::optional<PixelBuffer> read_png_pixels(QString const& path)
{
    QImageReader reader(path);
    return pattern_pixels_from_image(reader.read());
}

} // namespace

PatternLibrary::PatternLibrary(QString folder, QObject* parent)
    : QObject(parent)
    , folder_(folder.isEmpty() ? QFileInfo(app_settings().fileName()).absolutePath() + QStringLiteral("/patterns")
                               : std::move(folder))
{
    reload();
}

// Emits nothing, so whoever calls it after construction must refresh views itself. A missing
// folder gives an empty list without a warning. Pointers to the old entries are dead afterwards.
void PatternLibrary::reload()
{
    entries_.clear();
    tile_cache_.clear();
    load_warnings_.clear();
    QDir const dir(folder_);
    if (!dir.exists()) {
        return;
    }
    for (QFileInfo const& file : dir.entryInfoList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        std::optional<PixelBuffer> const pixels = read_png_pixels(file.absoluteFilePath());
        if (!pixels) {
            load_warnings_ << tr("The pattern image \"%1\" could not be read and was skipped.").arg(file.fileName());
            continue;
        }
        PatternLibraryEntry entry;
        // Defaults for a PNG without a sidecar: oak.v2.png gets oak.v2 as storage id, pattern id
        // and name, since only the last extension is dropped.
        entry.storage_id = file.completeBaseName();
        entry.pattern_id = entry.storage_id;
        entry.name = entry.storage_id;
        QFile sidecar(json_path(entry.storage_id));
        if (sidecar.exists()) {
            bool const read = sidecar.open(QIODevice::ReadOnly) && read_library_entry_sidecar(
                                     sidecar.readAll(), entry.pattern_id, entry.source_id, entry.name, entry.folder);
            if (!read) {
                load_warnings_ << tr("The settings of the pattern \"%1\" could not be read; it keeps its file name.")
                                      .arg(file.fileName());
            }
        }
        // Pattern ids must be unique, as a lookup returns the first match. Files come in name
        // order, so if a.png and b.png share an id, a.png is kept and b.png is skipped.
        if (entry.pattern_id.isEmpty() || find_entry_by_pattern_id(entry.pattern_id) != nullptr) {
            load_warnings_ << tr("The pattern \"%1\" repeats the id of another pattern and was skipped.")
                                  .arg(file.fileName());
            continue;
        }
        entry.size = QSize(pixels->width(), pixels->height());
        entry.thumbnail = pattern_thumbnail(*pixels, thumbnail_size);
        entries_.push_back(std::move(entry));
    }
    sort_entries();
}

// The pointer leads into entries_: adding, removing or sorting can leave it dangling or on another
// entry, so copy what is needed before that.
PatternLibraryEntry const* PatternLibrary::find_entry(QString const& storage_id) const
{
    auto it = std::find_if(entries_.begin(), entries_.end(),
        [&](PatternLibraryEntry const& e) { return e.storage_id == storage_id; });
    return it == entries_.end() ? nullptr : &*it;
}

PatternLibraryEntry const* PatternLibrary::find_entry_by_pattern_id(QString const& pattern_id) const
{
    auto it = std::find_if(entries_.begin(), entries_.end(),
        [&](PatternLibraryEntry const& e) { return e.pattern_id == pattern_id; });
    return it == entries_.end() ? nullptr : &*it;
}

PatternLibraryEntry* PatternLibrary::find_mutable(QString const& storage_id)
{
    return const_cast<PatternLibraryEntry*>(find_entry(storage_id));
}

QString PatternLibrary::png_path(QString const& storage_id) const
{
    return folder_ + QLatin1Char('/') + storage_id + QStringLiteral(".png");
}

QString PatternLibrary::json_path(QString const& storage_id) const
{
    return folder_ + QLatin1Char('/') + storage_id + QStringLiteral(".json");
}

// Lists a folder once, in the order of its first entry, and leaves out the top level. Case counts:
// Wood and wood are two folders.
QStringList PatternLibrary::folders() const
{
    QStringList result;
    for (PatternLibraryEntry const& entry : entries_) {
        if (!entry.folder.isEmpty() && !result.contains(entry.folder, Qt::CaseSensitive)) {
            result << entry.folder;
        }
    }
    return result;
}

void PatternLibrary::sort_entries()
{
    std::sort(entries_.begin(), entries_.end(), entry_less);
}

// Size and thumbnail are not stored; reload() derives them from the PNG.
bool PatternLibrary::write_sidecar(PatternLibraryEntry const& entry) const
{
    return save_file_atomically(json_path(entry.storage_id),
        library_entry_sidecar_bytes(entry.pattern_id, entry.source_id, entry.name, entry.folder));
}

// A failed read is not cached, so a later call tries the file again.
std::optional<PixelBuffer> PatternLibrary::tile_for_entry(PatternLibraryEntry const& entry) const
{
    for (auto const& [id, tile] : tile_cache_) {
        if (id == entry.storage_id) {
            return tile;
        }
    }
    std::optional<PixelBuffer> pixels = read_png_pixels(png_path(entry.storage_id));
    if (pixels) {
        cache_tile(entry.storage_id, *pixels);
    }
    return pixels;
}

// New tiles go to the end and eviction takes from the front, so the oldest insertion leaves first;
// a cache hit does not renew a tile's place.
void PatternLibrary::cache_tile(QString const& storage_id, PixelBuffer tile) const
{
    // Drops the old copy even when the new tile is too big to cache; otherwise tile_for_entry()
    // would go on returning the former pixels.
    invalidate_cached_tile(storage_id);
    std::size_t const bytes = tile.byte_size();
    if (bytes > tile_cache_bytes) {
        return;
    }
    auto cached_bytes = [&] {
        std::size_t total = 0;
        for (auto const& cached : tile_cache_) {
            total += cached.second.byte_size();
        }
        return total;
    };
    // Makes room before adding: at most 15 tiles may remain, so the new one is at most the 16th.
    // With 40 MiB cached, a 30 MiB tile would make 70, so old tiles go until the sum is at most 64
    // MiB.
    while (!tile_cache_.empty()
        && (tile_cache_.size() > std::size_t(tile_cache_count - 1) || cached_bytes() + bytes > tile_cache_bytes)) {
        tile_cache_.erase(tile_cache_.begin());
    }
    tile_cache_.emplace_back(storage_id, std::move(tile));
}

void PatternLibrary::invalidate_cached_tile(QString const& storage_id) const
{
    std::erase_if(tile_cache_, [&](auto const& cached) { return cached.first == storage_id; });
}

std::optional<PatternResource> PatternLibrary::resource_for_entry(QString const& storage_id) const
{
    PatternLibraryEntry const* entry = find_entry(storage_id);
    if (entry == nullptr) {
        return std::nullopt;
    }
    std::optional<PixelBuffer> pixels = tile_for_entry(*entry);
    if (!pixels) {
        return std::nullopt;
    }
    PatternResource resource;
    resource.id = entry->pattern_id.toStdString();
    resource.name = entry->name.toStdString();
    resource.pixels = std::move(*pixels);
    return resource;
}

std::optional<PatternResource> PatternLibrary::resource(QString const& pattern_id) const
{
    PatternLibraryEntry const* entry = find_entry_by_pattern_id(pattern_id);
    return entry == nullptr ? std::nullopt : resource_for_entry(entry->storage_id);
}

QString PatternLibrary::new_pattern_id() const
{
    QString id;
    do {
        id = QString::fromStdString(generate_pattern_uuid());
    } while (find_entry_by_pattern_id(id) != nullptr);
    return id;
}

// Asks the disk, not the list: a file skipped at load or a sidecar left behind has no entry but
// still occupies its name and would be overwritten.
QString PatternLibrary::new_storage_id() const
{
    QString id;
    do {
        id = new_library_entry_id();
    } while (QFileInfo::exists(png_path(id)) || QFileInfo::exists(json_path(id)));
    return id;
}

// Returns the storage id, or an empty string when no entry was added. A given pattern id already
// in use is refused, not replaced. Callers must sort and emit changed() afterwards.
QString PatternLibrary::add_pattern_internal(QString const& name, PixelBuffer const& pixels, QString const& folder,
    QString const& pattern_id, QString const& source_id)
{
    if (pixels.empty() || pixels.format() != PixelFormat::rgba8() || pixels.width() > largest_side
        || pixels.height() > largest_side) {
        return {};
    }
    if (!pattern_id.isEmpty() && find_entry_by_pattern_id(pattern_id) != nullptr) {
        return {};
    }
    if (!QDir().mkpath(folder_)) {
        return {};
    }
    PatternLibraryEntry entry;
    entry.storage_id = new_storage_id();
    entry.pattern_id = pattern_id.isEmpty() ? new_pattern_id() : pattern_id;
    entry.source_id = source_id;
    entry.name = name.trimmed().isEmpty() ? tr("Untitled Pattern") : name.trimmed();
    entry.folder = folder.trimmed();
    entry.size = QSize(pixels.width(), pixels.height());
    entry.thumbnail = pattern_thumbnail(pixels, thumbnail_size);
    // Sidecar before PNG: reload() looks for PNGs, so a lone sidecar makes no entry, whereas a
    // lone PNG would come back with its storage id as name and pattern id.
    if (!write_sidecar(entry)) {
        return {};
    }
    if (!save_png_atomically(png_path(entry.storage_id), pattern_image_from_pixels(pixels))) {
        QFile::remove(json_path(entry.storage_id));
        return {};
    }
    QString const storage_id = entry.storage_id;
    entries_.push_back(std::move(entry));
    cache_tile(storage_id, pixels);
    return storage_id;
}

QString PatternLibrary::add_pattern(QString const& name, PixelBuffer const& pixels, QString const& folder,
    QString const& pattern_id)
{
    QString const storage_id = add_pattern_internal(name, pixels, folder, pattern_id, QString());
    if (!storage_id.isEmpty()) {
        sort_entries();
        emit changed();
    }
    return storage_id;
}

// The copy gets a fresh pattern id and takes its name from the displayed one, so a translated
// factory name carries over into the copy's stored name.
QString PatternLibrary::duplicate_pattern(QString const& storage_id)
{
    PatternLibraryEntry const* entry = find_entry(storage_id);
    if (entry == nullptr) {
        return {};
    }
    std::optional<PatternResource> const source = resource_for_entry(storage_id);
    if (!source) {
        return {};
    }
    // Name and folder are copied out before the add, whose push_back may reallocate entries_ and
    // leave entry dangling.
    QString const name = tr("%1 Copy").arg(pattern_library_entry_display_name(*entry));
    QString const folder = entry->folder;
    QString const copy = add_pattern_internal(name, source->pixels, folder, QString(), QString());
    if (!copy.isEmpty()) {
        sort_entries();
        emit changed();
    }
    return copy;
}

// The copy must carry the storage id of an existing entry, as the lookup result is not checked.
// After a failed write the entry keeps its old values.
bool PatternLibrary::replace_entry(PatternLibraryEntry const& copy)
{
    if (!write_sidecar(copy)) {
        return false;
    }
    *find_mutable(copy.storage_id) = copy;
    sort_entries();
    emit changed();
    return true;
}

// A blank name is refused. An unchanged one, compared after trimming, succeeds without a write or
// a signal.
bool PatternLibrary::rename_pattern(QString const& storage_id, QString const& name)
{
    PatternLibraryEntry const* entry = find_entry(storage_id);
    QString const trimmed = name.trimmed();
    if (entry == nullptr || trimmed.isEmpty()) {
        return false;
    }
    if (trimmed == entry->name) {
        return true;
    }
    PatternLibraryEntry copy = *entry;
    copy.name = trimmed;
    return replace_entry(copy);
}

// Unlike a name, a blank folder is accepted and moves the pattern to the top level.
bool PatternLibrary::set_pattern_folder(QString const& storage_id, QString const& folder)
{
    PatternLibraryEntry const* entry = find_entry(storage_id);
    if (entry == nullptr) {
        return false;
    }
    QString const trimmed = folder.trimmed();
    if (trimmed == entry->folder) {
        return true;
    }
    PatternLibraryEntry copy = *entry;
    copy.folder = trimmed;
    return replace_entry(copy);
}

bool PatternLibrary::remove_pattern_internal(QString const& storage_id)
{
    auto it = std::find_if(entries_.begin(), entries_.end(),
        [&](PatternLibraryEntry const& e) { return e.storage_id == storage_id; });
    if (it == entries_.end()) {
        return false;
    }
    QString const png = png_path(storage_id);
    // A PNG already gone counts as removed, and the second check covers one that vanished in
    // between. Only a PNG that stays stops the removal, with sidecar and entry untouched.
    if (QFileInfo::exists(png) && !QFile::remove(png) && QFileInfo::exists(png)) {
        return false;
    }
    // The result is ignored: without its PNG a leftover sidecar is not loaded, and
    // new_storage_id() avoids its name.
    QFile::remove(json_path(storage_id));
    invalidate_cached_tile(storage_id);
    // Erased last, because storage_id may refer to the string inside this very entry. Erasing
    // keeps the order, so callers need not sort.
    entries_.erase(it);
    return true;
}

bool PatternLibrary::remove_pattern(QString const& storage_id)
{
    if (!remove_pattern_internal(storage_id)) {
        return false;
    }
    emit changed();
    return true;
}

// Unknown and repeated ids add nothing to the count: for a, a, b with both present and deletable
// the result is 2.
int PatternLibrary::remove_patterns(QList<QString> const& storage_ids)
{
    int removed = 0;
    for (QString const& id : storage_ids) {
        removed += remove_pattern_internal(id) ? 1 : 0;
    }
    if (removed > 0) {
        emit changed();
    }
    return removed;
}

} // namespace velmor::ui
