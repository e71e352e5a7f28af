#pragma once

#include "core/paint/brush_tip.h"
#include "ui/libraries/brushes/brush_tip_entry.h"
#include "ui/libraries/brushes/default_brush_tips.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace velmor::ui {

// The user's brush tips: per tip an 8-bit grey PNG and a JSON sidecar named by
// its id, in one folder. Loaded once when made; every change is written
// through at once (each file replaced whole, never truncated in place) and
// followed by one changed(). Hands out shared, immutable tips for painting
// through a small first-in-first-out cache. GUI thread only.
class BrushTipLibrary : public QObject {
    Q_OBJECT

public:
    // An empty folder means "brushes" beside the settings file. The folder is
    // created by the first write, not here.
    explicit BrushTipLibrary(QString folder = {}, QObject* parent = nullptr);

    void reload();
    QString const& storage_dir() const { return folder_; }
    std::vector<BrushTipEntry> const& entries() const { return entries_; }
    BrushTipEntry const* find_entry(QString const& id) const;
    QString png_path(QString const& id) const;
    QString json_path(QString const& id) const;
    void sort_entries();
    QStringList folders() const;

    // Sentences about files that could not be read at the last load (a PNG
    // skipped, a sidecar that gave defaults). Loading never changes a file.
    QStringList const& load_warnings() const { return load_warnings_; }

    // Null for an empty id, "builtin.round", an unknown id or an unreadable PNG.
    std::shared_ptr<BrushTip const> tip(QString const& id) const;

    bool write_sidecar(BrushTipEntry const& entry);
    QString add_tip_internal(QString const& name, QImage const& coverage, double spacing, QString const& folder,
        BrushDynamics const& dynamics, double base_angle_degrees, double base_roundness);
    QString add_tip(QString const& name, QImage const& coverage, double spacing, QString const& folder = {});
    QString import_abr(QString const& path, QString& error, QList<QString>& notes);

    int restore_default_tips(int since_version);
    // The factory tips still in the library whose tip, spacing, angle,
    // roundness or dynamics differ from the factory's, by name: what a
    // reset to factory settings would change.
    QStringList edited_default_tip_names() const;
    int reset_default_tips_to_factory();
    int apply_default_tip_dynamics();

    bool rename_tip(QString const& id, QString const& name);
    bool set_tip_folder(QString const& id, QString const& folder);
    bool set_tip_spacing(QString const& id, double spacing);
    bool set_tip_dynamics(QString const& id, BrushDynamics const& dynamics, double base_angle_degrees,
        double base_roundness);
    bool remove_tip(QString const& id);
    bool remove_tip_internal(QString const& id);
    int remove_tips(QList<QString> const& ids);

    static constexpr int tip_cache_size = 16;
    static constexpr int brush_tip_thumbnail_size = 48;
    static constexpr int largest_tip_side = 4096;

signals:
    void changed();

private:
    BrushTipEntry* find_mutable(QString const& id);
    void drop_cached(QString const& id);
    // Writes the copy's sidecar and, when that worked, puts it in place of the entry.
    bool replace_entry(BrushTipEntry const& copy);
    // The first entry in the factory folder with this exact name.
    BrushTipEntry const* find_factory_entry(QString const& folder, QString const& name) const;
    // How an entry differs from its factory record; `trimmed` takes the
    // factory tip cut to its coverage.
    struct FactoryDifference {
        bool pixels = false;
        bool spacing = false;
        bool any = false;
    };
    FactoryDifference factory_difference(BrushTipEntry const& entry, DefaultBrushTip const& record, BrushTip& trimmed) const;

    QString folder_;
    std::vector<BrushTipEntry> entries_;
    QStringList load_warnings_;
    mutable std::vector<std::pair<QString, std::shared_ptr<BrushTip const>>> tip_cache_;
};

} // namespace velmor::ui
