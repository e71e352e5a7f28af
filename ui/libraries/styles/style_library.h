#pragma once

#include "ui/libraries/styles/style_library_entry.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace velmor::ui {

// The user's saved layer styles: per style a one-style ASL file (with the
// patterns it uses), a JSON sidecar (style id, name, folder) and a 96-pixel
// PNG preview, named by its storage id, in one folder. Loaded once when made;
// every edit writes its files first and changes the entry only after they
// were written. GUI thread only, reads included (they fill the pattern cache).
class StyleLibrary : public QObject {
    Q_OBJECT

public:
    // An empty folder means "styles" beside the settings file; it is created
    // by the first add, not here.
    explicit StyleLibrary(QString folder = {}, QObject* parent = nullptr);

    void reload();
    QString const& storage_dir() const { return folder_; }
    std::vector<StyleLibraryEntry> const& entries() const { return entries_; }
    StyleLibraryEntry const* find_entry(QString const& storage_id) const;
    StyleLibraryEntry const* find_entry_by_style_id(QString const& style_id) const;
    QString asl_path(QString const& storage_id) const;
    QString json_path(QString const& storage_id) const;
    QString thumbnail_path(QString const& storage_id) const;
    QList<QString> folders() const;
    void sort_entries();

    // Sentences about files that could not be used at the last load (an ASL
    // skipped, a sidecar that gave defaults, a repeated style id). Loading
    // never deletes or overwrites an ASL file or a sidecar.
    QStringList const& load_warnings() const { return load_warnings_; }

    std::optional<psd::AslReadResult> read_entry_asl(QString const& storage_id) const;
    std::vector<PatternResource> patterns_for_entry(QString const& storage_id) const;
    void invalidate_cached_patterns(QString const& storage_id) const;
    void refresh_thumbnail(StyleLibraryEntry& entry, std::span<PatternResource const> patterns, bool save) const;

    bool write_sidecar(StyleLibraryEntry const& entry) const;
    bool write_entry_asl(StyleLibraryEntry const& entry, std::span<PatternResource const> available) const;

    QString add_style_internal(QString const& name, LayerStyle const& style,
        std::optional<psd::AslBlendSettings> const& blend, std::span<PatternResource const> patterns,
        QString const& folder, QString const& style_id, QString const& source_id);
    QString add_style(QString const& name, LayerStyle const& style, std::optional<psd::AslBlendSettings> const& blend,
        std::span<PatternResource const> patterns, QString const& folder = {}, QString const& style_id = {});
    QString import_asl(QString const& path, QString& error, QList<QString>& warnings);
    bool export_asl(QList<QString> const& storage_ids, QString const& path, QString& error) const;
    QString duplicate_style(QString const& storage_id);
    bool rename_style(QString const& storage_id, QString const& name);
    bool set_style_folder(QString const& storage_id, QString const& folder);
    bool remove_style_internal(QString const& storage_id);
    bool remove_style(QString const& storage_id);
    int remove_styles(QList<QString> const& storage_ids);

    int restore_default_styles(int version);
    bool has_all_default_styles_introduced_after(int version) const;
    bool default_styles_match_factory() const;
    int reset_default_styles_to_factory();

    static constexpr int thumbnail_size = 96;
    static constexpr qint64 largest_asl_bytes = 33554432;
    static constexpr std::size_t pattern_cache_count = 8;

signals:
    void changed();

private:
    StyleLibraryEntry* find_mutable(QString const& storage_id);
    QString generate_style_id() const;
    QString new_storage_id() const;
    bool replace_sidecar(StyleLibraryEntry const& copy);

    QString folder_;
    std::vector<StyleLibraryEntry> entries_;
    QStringList load_warnings_;
    mutable std::vector<std::pair<QString, std::vector<PatternResource>>> pattern_cache_;
};

// The patterns a style names, in reference order: each from `available`
// when there, else the built-in pattern of that id; ids neither has are left out.
std::vector<PatternResource> patterns_referenced_by_style(LayerStyle const& style,
    std::span<PatternResource const> available);

// Equal when they encode to the same effects block.
bool layer_styles_equal(LayerStyle const& a, LayerStyle const& b);

} // namespace velmor::ui
