#pragma once

#include "ui/libraries/looks/filter_look_json.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

namespace velmor::ui {

enum class FilterLookLibraryError : std::uint8_t {
    None = 0,
    InvalidName = 1,        // empty after trimming, a NUL, or above 512 UTF-8 bytes
    SerializeFailed = 2,    // the recipe breaks a limit of the file format
    CreateFolderFailed = 3,
    WriteFailed = 4,        // writing failed, or the file would exceed 1 MiB
    NotFound = 5,
    RemoveFailed = 6,       // the file exists and could not be deleted
};

// The user's saved Looks: one JSON file per Look in a folder beside the
// settings file. Files that break the format are skipped whole; the list
// changes only after the file operation succeeded, and each successful add,
// rename and remove emits changed() once.
class FilterLookLibrary : public QObject {
    Q_OBJECT

public:
    // An empty folder means "looks" beside the settings file; it is created
    // by the first add, not here.
    explicit FilterLookLibrary(QString folder = {}, QObject* parent = nullptr);

    // Rebuilds the entries from the folder; emits nothing.
    void reload();
    QString const& storage_dir() const { return folder_; }
    // Sorted by name without regard to case, equal names by id.
    std::vector<FilterLookLibraryEntry> const& entries() const { return entries_; }
    // Sentences about the files the last load skipped; none is ever changed.
    QStringList const& load_warnings() const { return load_warnings_; }
    FilterLookLibraryEntry const* find_entry(QString const& id) const;
    // The folder, "/", the id and ".json"; the id is not checked.
    QString json_path(QString const& id) const;
    void sort_entries();
    bool write_entry(FilterLookLibraryEntry const& entry);

    // The new Look's id, or empty on failure.
    QString add_look(QString const& name, FilterRecipe const& recipe, FilterLookLibraryError* error = nullptr);
    bool rename_look(QString const& id, QString const& name, FilterLookLibraryError* error = nullptr);
    bool remove_look(QString const& id, FilterLookLibraryError* error = nullptr);

signals:
    void changed();

private:
    // Where an entry lives: the file it was loaded from (whose extension may
    // be ".JSON" or any other spelling), else json_path(id).
    QString file_of(QString const& id) const;

    QString folder_;
    std::vector<FilterLookLibraryEntry> entries_;
    std::map<QString, QString> loaded_files_;
    QStringList load_warnings_;
};

} // namespace velmor::ui
