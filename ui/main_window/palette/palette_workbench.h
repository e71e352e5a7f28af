#pragma once

#include "core/pixels/colors.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QColor;
class QTimer;
class QToolButton;
class QWidget;

namespace velmor {
class Document;
}

namespace velmor::ui {

class CanvasWidget;
class PalettePanel;
class WindowServices;

// The window's widgets that show the palette state; any may be missing.
struct PaletteWindowWidgets {
    PalettePanel* panel = nullptr;
    QToolButton* mode_chip = nullptr;
    QAction* mode_rgb = nullptr;
    QAction* mode_indexed = nullptr;
    QAction* snap_layer = nullptr;
    QAction* snap_image = nullptr;
};

// What the palette commands need of the window beyond the window's
// services. Empty hooks do nothing and give no widgets.
struct PaletteWindowServices {
    // The foreground everywhere it shows: canvas, text editor, colour
    // pickers and colour buttons.
    std::function<void(QColor const&)> set_foreground;
    // The background on the canvas and the colour buttons.
    std::function<void(QColor const&)> set_background;
    std::function<PaletteWindowWidgets()> widgets;
};

// The document palette's commands: editing the palette entry by entry,
// palette files and presets, the conversions into and out of palette mode,
// snapping, the adoption of an opened image's palette and the timed check
// that the layers keep to the palette. Each change is one undo step.
// Owned by the main window (a child object).
class PaletteWorkbench : public QObject {
public:
    PaletteWorkbench(QWidget& window, WindowServices& services, PaletteWindowServices hooks);

    // Process-wide, starting at 1: revisions never repeat between documents.
    static std::uint64_t next_palette_revision();

    std::vector<RgbColor> displayed_palette_colors() const;
    void set_document_palette(std::vector<RgbColor> colors, QString const& undo_label, QString const& status_text);
    void schedule_palette_compliance_check();
    void refresh_palette_panel();
    // The panel's ring and its "Index n" read-out mark the foreground's entry.
    void refresh_palette_highlight();
    void edit_palette_entry(int index);
    // False only when refused (the refusal shown); an unchanged colour is
    // no refusal.
    bool apply_palette_entry_color(int index, RgbColor color, bool remap, QString const& undo_label);
    void swap_palette_entries(int first, int second);
    void copy_selected_palette_color();
    void copy_palette_entry(int index);
    void paste_clipboard_color_to_palette();
    void add_palette_entry_from_foreground();
    void remove_palette_entry(int index);
    void extract_palette_from_image();
    void load_palette_from_file();
    void save_palette_to_file();
    void set_builtin_palette(QString const& preset_id);
    void foreground_from_palette_entry(int index);
    // The colour pickers' hook: always remaps in palette mode.
    void edit_entry_from_color_picker(int index, QColor const& color);

    void convert_document_to_indexed();
    void convert_document_to_rgb();
    void snap_layers_to_palette(bool active_layer_only);
    void maybe_offer_indexed_palette_adoption();
    void refresh_palette_mode_chip();
    void run_palette_compliance_check();

    QTimer* compliance_timer() const { return compliance_timer_; }
    // The last compliance check found every layer clean.
    bool compliant() const { return compliant_; }

    // What the window filled in for this family.
    PaletteWindowServices const& services() const { return services_; }

private:
    // Replaces the palette as set_document_palette does, marking entry
    // `transparent_index` (-1: none) as the transparent one.
    void replace_document_palette(std::vector<RgbColor> colors, std::int32_t transparent_index,
        QString const& undo_label, QString const& status_text);
    // In palette mode, a foreground or background of colour `from` takes
    // `to`; with no `to`, each takes its nearest colour of the palette.
    void keep_colors_on_palette(std::optional<RgbColor> from, std::optional<RgbColor> to);
    Document* document() const;
    CanvasWidget* canvas() const;
    bool valid_index(int index) const;
    void status(QString const& text) const;
    void push_undo(QString const& label) const;
    void set_compliant(bool value) { compliant_ = value; }

    QWidget& window_;
    WindowServices& window_services_;
    PaletteWindowServices services_;
    bool compliant_ = true;
    QTimer* compliance_timer_ = nullptr;
    // The document whose palette the panel last showed; compared, never
    // dereferenced.
    Document const* shown_document_ = nullptr;
};

} // namespace velmor::ui
