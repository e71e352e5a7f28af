/*
 * Keeps the saved Looks of one folder in memory, sorted by name, with one JSON file for each.
 * Loading fills the list, the map from id to file path and the warnings for skipped files; adding,
 * renaming and removing work on that same list and map. An edit reaches the disk first and memory
 * second, so a failed write or removal leaves the list as it was, and changed() is emitted after
 * both succeeded.
 */
#include "ui/libraries/looks/filter_look_library.h"

#include "ui/libraries/shared/library_files.h"
#include "ui/shell/settings/app_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace velmor::ui {

namespace {

QString default_looks_folder()
{
    return QFileInfo(app_settings().fileName()).absolutePath() + QStringLiteral("/looks");
}

// Callers may pass null when they do not need the reason.
void set_look_error(FilterLookLibraryError* error, FilterLookLibraryError value)
{
    if (error) {
        *error = value;
    }
}

// At most the format's limit; a file that grows while it is read, or a
// read that fails, gives nothing.
std::optional<QByteArray> read_bounded_look_file(QString const& path)
{
    QFile file(path);
    // The size is tested before opening, and the read asks for one byte more than the limit,
    // 1048577, so a file that has grown since then shows up as too large.
    if (file.size() > look_file_max_bytes || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray const bytes = file.read(look_file_max_bytes + 1);
    if (bytes.size() > look_file_max_bytes || file.error() != QFileDevice::NoError || !file.atEnd()) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

// An empty folder means the "looks" folder beside the settings file. Loading happens here, so
// entries and warnings are ready once construction ends.
FilterLookLibrary::FilterLookLibrary(QString folder, QObject* parent)
    : QObject(parent), folder_(folder.isEmpty() ? default_looks_folder() : std::move(folder))
{
    reload();
}

// Starts from nothing and does not emit changed(). A missing folder is an empty library, not a
// warning; add_look creates it when needed.
void FilterLookLibrary::reload()
{
    entries_.clear();
    loaded_files_.clear();
    load_warnings_.clear();
    QDir const dir(folder_);
    if (!dir.exists()) {
        return;
    }
    // QDir matches the pattern without regard to case, so "x.json" and "x.JSON" can both turn up
    // on a case-sensitive file system. They share a base name and thus an id; sorting by name
    // decides which one is kept.
    QFileInfoList const files = dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (QFileInfo const& info : files) {
        std::optional<QByteArray> const bytes = read_bounded_look_file(info.absoluteFilePath());
        std::optional<FilterLookLibraryEntry> entry =
            bytes ? read_look_file(*bytes, info.completeBaseName()) : std::nullopt;
        if (!entry) {
            load_warnings_.append(tr("The Look file \"%1\" could not be read and was skipped.").arg(info.fileName()));
            continue;
        }
        if (find_entry(entry->id)) {
            load_warnings_.append(
                tr("The Look file \"%1\" repeats the id of another Look and was skipped.").arg(info.fileName()));
            continue;
        }
        // The path is recorded before the entry is moved away, since the id is read from it.
        loaded_files_[entry->id] = info.absoluteFilePath();
        entries_.push_back(std::move(*entry));
    }
    sort_entries();
}

// The pointer leads into entries_, so it must not be kept across a reload or an edit, which can
// move or destroy the entry.
FilterLookLibraryEntry const* FilterLookLibrary::find_entry(QString const& id) const
{
    auto const found = std::find_if(entries_.begin(), entries_.end(), [&](auto const& entry) { return entry.id == id; });
    return found == entries_.end() ? nullptr : &*found;
}

QString FilterLookLibrary::json_path(QString const& id) const
{
    return folder_ + QLatin1Char('/') + id + QStringLiteral(".json");
}

// A Look loaded from "x.JSON" has to be rewritten or removed under that very name; json_path alone
// would point to a different file on a case-sensitive system.
QString FilterLookLibrary::file_of(QString const& id) const
{
    auto const loaded = loaded_files_.find(id);
    return loaded == loaded_files_.end() ? json_path(id) : loaded->second;
}

void FilterLookLibrary::sort_entries()
{
    // "Warm" and "warm" compare equal here, so the id breaks the tie and keeps the order stable
    // between runs.
    std::sort(entries_.begin(), entries_.end(), [](auto const& a, auto const& b) {
        int const by_name = a.name.compare(b.name, Qt::CaseInsensitive);
        return by_name != 0 ? by_name < 0 : a.id < b.id;
    });
}

// False covers both an entry the format refuses and a failed save, so a recipe whose file would
// exceed the size limit is reported as WriteFailed.
bool FilterLookLibrary::write_entry(FilterLookLibraryEntry const& entry)
{
    std::optional<QByteArray> const bytes = look_file_bytes(entry);
    return bytes && save_file_atomically(file_of(entry.id), *bytes);
}

QString FilterLookLibrary::add_look(QString const& name, FilterRecipe const& recipe, FilterLookLibraryError* error)
{
    set_look_error(error, FilterLookLibraryError::None);
    QString const trimmed = name.trimmed();
    if (!is_valid_look_text(trimmed, look_name_max_bytes)) {
        set_look_error(error, FilterLookLibraryError::InvalidName);
        return {};
    }
    // Serialized only as a test, before the folder is created, so a refused recipe leaves nothing
    // on disk.
    if (!look_recipe_to_json(recipe)) {
        set_look_error(error, FilterLookLibraryError::SerializeFailed);
        return {};
    }
    if (!QDir().mkpath(folder_)) {
        set_look_error(error, FilterLookLibraryError::CreateFolderFailed);
        return {};
    }
    // A new Look never takes the name of a file already there.
    QString id;
    do {
        // The file test matters beside find_entry: a file that reload skipped is not in the list,
        // yet must not be overwritten.
        id = new_library_entry_id();
    } while (find_entry(id) || QFileInfo::exists(json_path(id)));
    FilterLookLibraryEntry entry{id, trimmed, recipe};
    if (!write_entry(entry)) {
        set_look_error(error, FilterLookLibraryError::WriteFailed);
        return {};
    }
    loaded_files_[id] = json_path(id);
    entries_.push_back(std::move(entry));
    sort_entries();
    emit changed();
    return id;
}

bool FilterLookLibrary::rename_look(QString const& id, QString const& name, FilterLookLibraryError* error)
{
    set_look_error(error, FilterLookLibraryError::None);
    auto const found = std::find_if(entries_.begin(), entries_.end(), [&](auto const& entry) { return entry.id == id; });
    if (found == entries_.end()) {
        set_look_error(error, FilterLookLibraryError::NotFound);
        return false;
    }
    QString const trimmed = name.trimmed();
    if (!is_valid_look_text(trimmed, look_name_max_bytes)) {
        set_look_error(error, FilterLookLibraryError::InvalidName);
        return false;
    }
    // The comparison is case-sensitive, so "warm" to "Warm" is still written. An unchanged name
    // succeeds without a write or a signal.
    if (trimmed == found->name) {
        return true;
    }
    // The new name goes into a copy, so a failed write leaves the listed entry untouched.
    FilterLookLibraryEntry renamed = *found;
    renamed.name = trimmed;
    if (!write_entry(renamed)) {
        set_look_error(error, FilterLookLibraryError::WriteFailed);
        return false;
    }
    // Must come before sorting, after which the iterator may refer to another Look.
    found->name = trimmed;
    sort_entries();
    emit changed();
    return true;
}

bool FilterLookLibrary::remove_look(QString const& id, FilterLookLibraryError* error)
{
    set_look_error(error, FilterLookLibraryError::None);
    auto const found = std::find_if(entries_.begin(), entries_.end(), [&](auto const& entry) { return entry.id == id; });
    if (found == entries_.end()) {
        set_look_error(error, FilterLookLibraryError::NotFound);
        return false;
    }
    QString const path = file_of(id);
    // A file that is already gone counts as removed. The second existence test covers one that
    // disappeared between the first test and the removal.
    if (QFileInfo::exists(path) && !QFile::remove(path) && QFileInfo::exists(path)) {
        set_look_error(error, FilterLookLibraryError::RemoveFailed);
        return false;
    }
    entries_.erase(found);
    loaded_files_.erase(id);
    emit changed();
    return true;
}

} // namespace velmor::ui
