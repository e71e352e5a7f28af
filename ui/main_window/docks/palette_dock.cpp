// The Palette dock: its panel wired to the palette workbench, which holds
// the palette commands and their state.
#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/docks/dock_column.h"
#include "ui/main_window/docks/dock_title_bar.h"
#include "ui/panels/palette/palette_panel.h"
#include "ui/panels/palette/palette_swatch_grid.h"
#include "ui/shell/color/color_dialogs.h"
#include "ui/shell/color/color_picker_palettes.h"
#include "ui/shell/localization/translation_binding.h"

#include <QDockWidget>
#include <QScrollArea>

namespace velmor::ui {

PalettePanel* MainWindow::palette_panel() const
{
    return findChild<PalettePanel*>(QStringLiteral("palettePanel"));
}

void MainWindow::create_palette_dock()
{
    PaletteWindowServices hooks;
    hooks.set_foreground = [this](QColor const& color) {
        if (canvas_ == nullptr) {
            return;
        }
        canvas_->set_primary_color(color);
        apply_primary_color_to_active_text_editor(color);
        apply_color_to_open_color_picker(color);
        tool_workbench().show_palette_color_in_color_panel(color);
        refresh_color_buttons();
    };
    hooks.set_background = [this](QColor const& color) {
        if (canvas_ == nullptr) {
            return;
        }
        canvas_->set_secondary_color(color);
        refresh_color_buttons();
    };
    hooks.widgets = [this] {
        return PaletteWindowWidgets{palette_panel(), status_bar_.palette_mode_chip, palette_actions_.image_mode_rgb,
            palette_actions_.image_mode_indexed, palette_actions_.snap_layer_to_palette, palette_actions_.snap_image_to_palette};
    };
    PaletteWorkbench* const palette = new PaletteWorkbench(*this, *this, std::move(hooks));
    palette->setObjectName(QStringLiteral("paletteWorkbench"));
    palette_ = palette;

    auto* dock = new ColumnDock(this);
    dock->setObjectName(QStringLiteral("paletteDock"));
    bind_widget_text(dock, QT_TR_NOOP("Palette"));
    auto* panel = new PalettePanel(dock);
    connect(panel, &PalettePanel::entry_clicked, palette,
        [palette](int index) { palette->foreground_from_palette_entry(index); });
    connect(panel, &PalettePanel::entry_edit_requested, palette, [palette](int index) { palette->edit_palette_entry(index); });
    connect(panel, &PalettePanel::entry_swap_requested, palette,
        [palette](int first, int second) { palette->swap_palette_entries(first, second); });
    connect(panel, &PalettePanel::add_from_foreground_requested, palette,
        [palette] { palette->add_palette_entry_from_foreground(); });
    connect(panel, &PalettePanel::remove_entry_requested, palette,
        [palette](int index) { palette->remove_palette_entry(index); });
    connect(panel, &PalettePanel::copy_color_requested, palette,
        [palette](int index) { palette->copy_palette_entry(index); });
    connect(panel, &PalettePanel::preset_requested, palette,
        [palette](QString const& id) { palette->set_builtin_palette(id); });
    connect(panel, &PalettePanel::load_from_file_requested, palette, [palette] { palette->load_palette_from_file(); });
    connect(panel, &PalettePanel::save_to_file_requested, palette, [palette] { palette->save_palette_to_file(); });
    connect(panel, &PalettePanel::extract_from_image_requested, palette,
        [palette] { palette->extract_palette_from_image(); });
    connect(panel, &PalettePanel::convert_requested, palette, [palette] { palette->convert_document_to_indexed(); });
    set_color_picker_document_palette_editor(
        [palette](int index, QColor color) { palette->edit_entry_from_color_picker(index, color); });

    // A long palette's swatches scroll when the column has less room than
    // they need; the dock's own background shows behind them.
    auto* scroll = new SectionScrollArea(dock);
    scroll->setObjectName(QStringLiteral("paletteScrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(panel);
    show_section_rows_whole(scroll, panel->swatch_grid(), PaletteSwatchGrid::pitch,
        PaletteSwatchGrid::pitch - PaletteSwatchGrid::swatch_size);
    scroll->viewport()->setAutoFillBackground(false);
    panel->setAutoFillBackground(false);
    dock->setWidget(scroll);
    // Collapsed at first, as History, Properties and Info are.
    install_dock_title_bar(dock, scroll, QStringLiteral("palette"), 0, QWIDGETSIZE_MAX, false);
    fit_scroll_section_to_content(dock, scroll, QWIDGETSIZE_MAX);
    addDockWidget(Qt::RightDockWidgetArea, dock);
}

} // namespace velmor::ui
