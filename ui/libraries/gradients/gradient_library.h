#pragma once

#include "formats/psd/presets/grd_file.h"
#include "ui/libraries/gradients/gradient_library_entry.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace velmor::ui {

// The user's gradients: per gradient a one-gradient GRD file and a JSON
// sidecar (name and folder) named by its id, in one folder. Loaded once when
// made; every edit writes through at once, each file replaced whole.
//
// A GRD file the library could not write back byte for byte (several
// gradients, or one gradient as another program wrote it) is never
// rewritten: each of its gradients is an entry of its own, with the id
// "<base name>/<number from 1>", and their names, folders and removals live
// in the file's sidecar. Removing the last of them deletes the file.
// GUI thread only.
class GradientLibrary : public QObject {
    Q_OBJECT

public:
    // An empty folder means "gradients" beside the settings file; it is
    // created by the first save, not here.
    explicit GradientLibrary(QString folder = {}, QObject* parent = nullptr);

    void reload();
    QString const& storage_dir() const { return folder_; }
    // Sentences about files the library could not use: a GRD skipped at the
    // last load, a sidecar that gave way to the GRD's own name and group, an
    // add refused because a file of its id did not load. Never a file changed.
    QStringList const& load_warnings() const { return load_warnings_; }
    std::vector<GradientLibraryEntry> const& entries() const { return entries_; }
    GradientLibraryEntry const* find_entry(QString const& id) const;
    QString grd_path(QString const& id) const;
    QString json_path(QString const& id) const;
    void sort_entries();
    bool save_entry(GradientLibraryEntry const& entry) const;
    bool write_sidecar(GradientLibraryEntry const& entry) const;

    QString add_gradient(QString const& name, GradientDefinition const& definition, QString const& folder = {},
        QString const& id = {});
    QString duplicate_gradient(QString const& id);
    bool rename_gradient(QString const& id, QString const& name);
    bool set_gradient_folder(QString const& id, QString const& folder);
    bool remove_gradient(QString const& id);
    int remove_gradients(QList<QString> const& ids);
    bool remove_internal(QString const& id);
    QString import_grd(QString const& path, QString& error, QList<QString>& warnings);
    bool export_grd(QList<QString> const& ids, QString const& path, QString& error) const;

    int restore_default_gradients(int version);
    int reset_default_gradients_to_factory();
    bool has_all_default_gradients_introduced_after(int version) const;
    bool default_gradients_match_factory() const;

signals:
    void changed();

private:
    struct KeptGradient {
        QString base; // base name of the file that holds it
        int number;   // 1 for the file's first gradient
    };

    GradientLibraryEntry* find_mutable(QString const& id);
    void load_kept_file(QString const& base, QString const& file_name, std::vector<psd::GrdGradient> const& gradients);
    std::optional<KeptGradient> kept_gradient(QString const& id) const;
    bool write_kept_file_sidecar(QString const& base, GradientLibraryEntry const* changed) const;

    QString folder_;
    // The files kept as they are, by base name, with how many gradients each holds.
    std::map<QString, int> kept_files_;
    std::vector<GradientLibraryEntry> entries_;
    QStringList load_warnings_;
};

} // namespace velmor::ui
