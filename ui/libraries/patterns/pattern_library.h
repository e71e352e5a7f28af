#pragma once

#include "ui/libraries/patterns/pattern_library_entry.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace velmor::ui {

// The user's patterns: per pattern an RGBA PNG and a JSON sidecar (pattern
// id, name, folder) named by its storage id, in one folder. Loaded once when
// made; every edit writes its files first and changes the entry only after
// they were written. Pixels are read on demand through a small tile cache.
// GUI thread only, reads included (they fill the cache).
class PatternLibrary : public QObject {
    Q_OBJECT

public:
    // An empty folder means "patterns" beside the settings file; it is
    // created by the first add, not here.
    explicit PatternLibrary(QString folder = {}, QObject* parent = nullptr);

    void reload();
    QString const& storage_dir() const { return folder_; }
    std::vector<PatternLibraryEntry> const& entries() const { return entries_; }
    PatternLibraryEntry const* find_entry(QString const& storage_id) const;
    PatternLibraryEntry const* find_entry_by_pattern_id(QString const& pattern_id) const;
    QString png_path(QString const& storage_id) const;
    QString json_path(QString const& storage_id) const;
    QStringList folders() const;
    void sort_entries();

    // Sentences about files that could not be used at the last load (a PNG
    // skipped, a sidecar that gave defaults, a repeated pattern id). Loading
    // never changes or deletes a file.
    QStringList const& load_warnings() const { return load_warnings_; }

    bool write_sidecar(PatternLibraryEntry const& entry) const;

    std::optional<PixelBuffer> tile_for_entry(PatternLibraryEntry const& entry) const;
    void cache_tile(QString const& storage_id, PixelBuffer tile) const;
    void invalidate_cached_tile(QString const& storage_id) const;
    std::optional<PatternResource> resource_for_entry(QString const& storage_id) const;
    std::optional<PatternResource> resource(QString const& pattern_id) const;

    // An empty pattern id asks for a fresh one.
    QString add_pattern(QString const& name, PixelBuffer const& pixels, QString const& folder = {},
        QString const& pattern_id = {});
    QString add_pattern_internal(QString const& name, PixelBuffer const& pixels, QString const& folder,
        QString const& pattern_id, QString const& source_id);
    QString import_pat(QString const& path, QString& error, QList<QString>& warnings);
    QString import_image(QString const& path, QString& error, QList<QString>& warnings);
    QString duplicate_pattern(QString const& storage_id);
    bool rename_pattern(QString const& storage_id, QString const& name);
    bool set_pattern_folder(QString const& storage_id, QString const& folder);
    bool remove_pattern(QString const& storage_id);
    int remove_patterns(QList<QString> const& storage_ids);
    bool remove_pattern_internal(QString const& storage_id);

    int restore_default_patterns(int version);
    bool has_all_default_patterns_introduced_after(int version) const;
    bool default_patterns_match_factory() const;
    int reset_default_patterns_to_factory();

    static constexpr int thumbnail_size = 48;
    static constexpr int largest_side = 30000;
    static constexpr qint64 largest_image_pixels = 8388608;
    static constexpr qint64 largest_pat_bytes = 33554432;
    static constexpr int tile_cache_count = 16;
    static constexpr std::size_t tile_cache_bytes = 67108864;

signals:
    void changed();

private:
    PatternLibraryEntry* find_mutable(QString const& storage_id);
    QString new_pattern_id() const;
    QString new_storage_id() const;
    // Writes the copy's sidecar and, when that worked, puts it in place of the entry.
    bool replace_entry(PatternLibraryEntry const& copy);

    QString folder_;
    std::vector<PatternLibraryEntry> entries_;
    QStringList load_warnings_;
    mutable std::vector<std::pair<QString, PixelBuffer>> tile_cache_;
};

} // namespace velmor::ui
