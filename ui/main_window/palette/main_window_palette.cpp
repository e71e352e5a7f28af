// The Palette dock and the window's palette commands, each handing over to
// the palette workbench, which holds their logic.

#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/docks/dock_title_bar.h"
#include "ui/main_window/palette/palette_workbench.h"
#include "ui/main_window/text/type_tool_editor.h"
#include "ui/panels/palette/palette_panel.h"
#include "ui/shell/color/color_dialogs.h"
#include "ui/shell/color/color_picker_palettes.h"
#include "ui/shell/localization/translation_binding.h"

#include <QDockWidget>
#include <QStatusBar>

namespace velmor::ui {

namespace {

QString const palette_workbench_name = QStringLiteral("paletteWorkbench");

} // namespace

PaletteWorkbench* MainWindow::palette_workbench() const
{
    return static_cast<PaletteWorkbench*>(findChild<QObject*>(palette_workbench_name, Qt::FindDirectChildrenOnly));
}

PalettePanel* MainWindow::palette_panel() const
{
    return findChild<PalettePanel*>(QStringLiteral("palettePanel"));
}

void MainWindow::create_palette_dock()
{
    PaletteWindowServices services;
    services.document = [this]() -> Document* { return has_active_document() ? &document() : nullptr; };
    services.canvas = [this] { return has_active_document() ? canvas_ : nullptr; };
    services.push_undo_snapshot = [this](QString const& label) { push_undo_snapshot(label); };
    services.show_status = [this](QString const& text) { statusBar()->showMessage(text); };
    services.refresh_layer_list = [this] { refresh_layer_list(); };
    services.refresh_document_info = [this] { refresh_document_info(); };
    services.set_foreground = [this](QColor const& color) {
        if (canvas_ == nullptr) {
            return;
        }
        canvas_->set_primary_color(color);
        type_tool_editor().apply_primary_color_to_active_text_editor(color);
        apply_color_to_open_color_picker(color);
        show_picked_color_in_color_panel(color);
        refresh_color_buttons();
    };
    services.widgets = [this] {
        return PaletteWindowWidgets{palette_panel(), palette_mode_chip_, image_mode_rgb_action_,
            image_mode_indexed_action_, snap_layer_to_palette_action_, snap_image_to_palette_action_};
    };
    services.compliant = &palette_compliant_;
    auto* palette = new PaletteWorkbench(*this, std::move(services));
    palette->setObjectName(palette_workbench_name);

    auto* dock = new QDockWidget(this);
    dock->setObjectName(QStringLiteral("paletteDock"));
    bind_widget_text(dock, QT_TR_NOOP("Palette"));
    auto* panel = new PalettePanel(dock);
    connect(panel, &PalettePanel::entry_clicked, palette,
        [palette](int index) { palette->foreground_from_palette_entry(index); });
    connect(panel, &PalettePanel::entry_edit_requested, this, &MainWindow::edit_palette_entry);
    connect(panel, &PalettePanel::entry_swap_requested, this, &MainWindow::swap_palette_entries);
    connect(panel, &PalettePanel::add_from_foreground_requested, this,
        &MainWindow::add_palette_entry_from_foreground);
    connect(panel, &PalettePanel::remove_entry_requested, this, &MainWindow::remove_palette_entry);
    connect(panel, &PalettePanel::copy_color_requested, palette,
        [palette](int index) { palette->copy_palette_entry(index); });
    connect(panel, &PalettePanel::preset_requested, palette,
        [palette](QString const& id) { palette->set_builtin_palette(id); });
    connect(panel, &PalettePanel::load_from_file_requested, this, &MainWindow::load_palette_from_file);
    connect(panel, &PalettePanel::save_to_file_requested, this, &MainWindow::save_palette_to_file);
    connect(panel, &PalettePanel::extract_from_image_requested, this, &MainWindow::extract_palette_from_image);
    connect(panel, &PalettePanel::convert_requested, this, &MainWindow::convert_document_to_indexed);
    set_color_picker_document_palette_editor(
        [palette](int index, QColor color) { palette->edit_entry_from_color_picker(index, color); });

    dock->setWidget(panel);
    // Collapsed at first, as History, Properties and Info are: expanded, its
    // minimum height would add to the column's and keep small windows taller.
    install_dock_title_bar(dock, panel, QStringLiteral("palette"), 0, QWIDGETSIZE_MAX, false);
    addDockWidget(Qt::RightDockWidgetArea, dock);
}

std::uint64_t MainWindow::next_palette_revision()
{
    return PaletteWorkbench::next_palette_revision();
}

std::vector<RgbColor> MainWindow::displayed_palette_colors() const
{
    PaletteWorkbench const* palette = palette_workbench();
    return palette != nullptr ? palette->displayed_palette_colors() : std::vector<RgbColor>{};
}

void MainWindow::set_document_palette(std::vector<RgbColor> colors, QString const& undo_label, QString const& status_text)
{
    palette_workbench()->set_document_palette(std::move(colors), undo_label, status_text);
}

void MainWindow::schedule_palette_compliance_check()
{
    if (PaletteWorkbench* palette = palette_workbench()) {
        palette->schedule_palette_compliance_check();
    }
}

void MainWindow::refresh_palette_panel()
{
    if (PaletteWorkbench* palette = palette_workbench()) {
        palette->refresh_palette_panel();
    }
}

void MainWindow::edit_palette_entry(int index)
{
    palette_workbench()->edit_palette_entry(index);
}

void MainWindow::apply_palette_entry_color(int index, RgbColor color, bool remap, QString const& undo_label)
{
    palette_workbench()->apply_palette_entry_color(index, color, remap, undo_label);
}

void MainWindow::swap_palette_entries(int first, int second)
{
    palette_workbench()->swap_palette_entries(first, second);
}

void MainWindow::copy_selected_palette_color()
{
    palette_workbench()->copy_selected_palette_color();
}

void MainWindow::paste_clipboard_color_to_palette()
{
    palette_workbench()->paste_clipboard_color_to_palette();
}

void MainWindow::add_palette_entry_from_foreground()
{
    palette_workbench()->add_palette_entry_from_foreground();
}

void MainWindow::remove_palette_entry(int index)
{
    palette_workbench()->remove_palette_entry(index);
}

void MainWindow::extract_palette_from_image()
{
    palette_workbench()->extract_palette_from_image();
}

void MainWindow::load_palette_from_file()
{
    palette_workbench()->load_palette_from_file();
}

void MainWindow::save_palette_to_file()
{
    palette_workbench()->save_palette_to_file();
}

void MainWindow::convert_document_to_rgb()
{
    palette_workbench()->convert_document_to_rgb();
}

void MainWindow::convert_document_to_indexed()
{
    palette_workbench()->convert_document_to_indexed();
}

void MainWindow::snap_layers_to_palette(bool active_layer_only)
{
    palette_workbench()->snap_layers_to_palette(active_layer_only);
}

void MainWindow::maybe_offer_indexed_palette_adoption()
{
    palette_workbench()->maybe_offer_indexed_palette_adoption();
}

void MainWindow::refresh_palette_mode_chip()
{
    if (PaletteWorkbench* palette = palette_workbench()) {
        palette->refresh_palette_mode_chip();
    }
}

void MainWindow::run_palette_compliance_check()
{
    palette_workbench()->run_palette_compliance_check();
}

} // namespace velmor::ui
