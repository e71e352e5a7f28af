// The view aids (rulers, grid, guides, snapping) and pen input settings that
// outlive one canvas and are handed to every canvas, the guide dialogs and
// the window's part of the pen barrel buttons.

#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/frame/view_settings_store.h"
#include "ui/shell/dialogs/dialog_chrome.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/helpers/brush_steps.h"
#include "ui/shell/settings/app_settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

// Keeps the window's own copies of the view aids and pen input settings, canvas_aids_ and
// pen_input_, in step with the stored settings and the canvases. Loading replaces the copy from
// the store and pushes it to the active canvas; a new ruler unit travels the other way, into the
// copy, out to the canvas of each session and then to the store. The guide dialogs ask for ruler
// units or counts and hand on positions in 32nds of a pixel or a finished layout. Pen button
// actions work on the active canvas and the window's current tool.
void MainWindow::load_pen_input_settings()
{
    QSettings settings = app_settings();
    pen_input_ = read_pen_input_preferences(settings, pen_input_);
    if (canvas_ != nullptr) {
        apply_pen_input_settings(canvas_);
    }
}

void MainWindow::save_pen_input_settings() const
{
    QSettings settings = app_settings();
    write_pen_input_preferences(settings, pen_input_);
}

// Also called by configure_canvas() for a new canvas, so a setting that is pushed from somewhere
// else but not from here would be absent from canvases opened later. Null is accepted and does
// nothing.
void MainWindow::apply_pen_input_settings(CanvasWidget* canvas) const
{
    if (canvas != nullptr) {
        canvas->set_pen_input_settings(pen_input_.pen);
        canvas->set_wheel_zooms(pen_input_.wheel_zooms);
    }
}

// The stored values replace canvas_aids_ first; the menu checks and the active canvas are then
// both set from that one copy, so they cannot disagree about what was read.
void MainWindow::load_view_settings()
{
    QSettings settings = app_settings();
    canvas_aids_ = read_canvas_aid_preferences(settings, canvas_aids_);
    ViewAidSettings const& view = canvas_aids_.view;
    struct Check {
        char const* name;
        bool on;
    };
    // Each Check holds its bool by value and the whole list is built before the first
    // setChecked(). A slot that reacts to a toggle by writing canvas_aids_ therefore cannot change
    // the states still waiting in the list.
    for (Check const& check : {Check{"viewToggleRulersAction", view.rulers_visible},
             Check{"viewToggleGridAction", view.grid_visible}, Check{"viewToggleGuidesAction", view.guides_visible},
             Check{"viewToggleSnapAction", view.snap_enabled}, Check{"viewLockGuidesAction", view.guides_locked},
             Check{"viewSnapToGuidesAction", view.snap_to_guides}, Check{"viewSnapToGridAction", view.snap_to_grid},
             Check{"viewSnapToDocumentAction", view.snap_to_document},
             Check{"viewSnapToLayersAction", view.snap_to_layers},
             Check{"viewSnapToSelectionAction", view.snap_to_selection}}) {
        // The names must match the actions' object names exactly; an action that is not found is
        // skipped without a message.
        if (auto* action = findChild<QAction*>(QLatin1String(check.name))) {
            action->setChecked(check.on);
        }
    }
    // Reaches the active canvas alone, and canvas_ may still be null here because the callee
    // checks for it. Other open canvases are served by apply_canvas_aids_to_every_canvas().
    apply_canvas_aid_settings(canvas_);
}

void MainWindow::save_view_settings() const
{
    QSettings settings = app_settings();
    write_canvas_aid_preferences(settings, canvas_aids_);
}

// Pushes the full set of view values instead of a single change, so callers need not say what
// changed. A new field of ViewAidSettings needs a line here to reach the canvases. The grid
// spacing is not pushed; it is read through grid_spacing_preference().
void MainWindow::apply_canvas_aid_settings(CanvasWidget* canvas) const
{
    if (canvas == nullptr) {
        return;
    }
    ViewAidSettings const& view = canvas_aids_.view;
    canvas->set_rulers_visible(view.rulers_visible);
    canvas->set_ruler_unit(view.ruler_unit);
    canvas->set_grid_visible(view.grid_visible);
    canvas->set_guides_visible(view.guides_visible);
    canvas->set_guides_locked(view.guides_locked);
    canvas->set_snap_enabled(view.snap_enabled);
    canvas->set_snap_to_guides(view.snap_to_guides);
    canvas->set_snap_to_grid(view.snap_to_grid);
    canvas->set_snap_to_document(view.snap_to_document);
    canvas->set_snap_to_layers(view.snap_to_layers);
    canvas->set_snap_to_selection(view.snap_to_selection);
    canvas->set_grid_subdivisions(view.grid_subdivisions);
    canvas->set_grid_style(view.grid_style);
    canvas->set_grid_color(view.grid_color);
    canvas->set_guide_color(view.guide_color);
}

void MainWindow::apply_canvas_aids_to_every_canvas() const
{
    for (std::unique_ptr<DocumentSession> const& session : sessions()) {
        apply_canvas_aid_settings(session->canvas);
    }
}

// Also the target of a canvas's own unit request, wired in configure_canvas(). An unchanged unit
// returns early, which spares the settings write and the refresh of every canvas.
void MainWindow::set_ruler_unit_preference(MeasurementUnit unit)
{
    if (unit == canvas_aids_.view.ruler_unit) {
        return;
    }
    canvas_aids_.view.ruler_unit = unit;
    apply_canvas_aids_to_every_canvas();
    save_view_settings();
    refresh_document_info();
}

std::int32_t MainWindow::grid_spacing_preference() const
{
    return canvas_aids_.grid_spacing32;
}

void MainWindow::new_guide_dialog()
{
    if (!has_active_document()) {
        return;
    }
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("newGuideDialog"));
    auto* outer = new QVBoxLayout(&dialog);
    QVBoxLayout* content = install_dark_dialog_chrome(dialog, outer, tr("New Guide"));
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(8);
    auto* orientation = new QComboBox(&dialog);
    orientation->setObjectName(QStringLiteral("newGuideOrientationCombo"));
    // The item data 0 and 1 are cast straight back to GuideOrientation after the dialog closes, so
    // they must equal the enum's values for vertical and horizontal.
    orientation->addItem(tr("Vertical"), 0);
    orientation->addItem(tr("Horizontal"), 1);
    form->addRow(tr("Orientation:"), orientation);
    // The position is asked in the rulers' unit, along the ruler the guide
    // crosses: a vertical guide is measured on the horizontal ruler.
    MeasurementUnit const unit = canvas_aids_.view.ruler_unit;
    // Read once before the dialog runs, so the range below and the conversion at the end use the
    // same factors. The fallback of 1.0 keeps the divisions valid when there is no canvas.
    double const across = canvas_ != nullptr ? canvas_->ruler_pixels_per_unit(true) : 1.0;
    double const down = canvas_ != nullptr ? canvas_->ruler_pixels_per_unit(false) : 1.0;
    auto* position = new QDoubleSpinBox(&dialog);
    position->setObjectName(QStringLiteral("newGuidePositionSpin"));
    position->setDecimals(3);
    // One box serves both orientations, so its limit is the larger of the two extents. An 800 by
    // 600 document at 100 pixels per unit gives 8.0 and 6.0, hence a range of 0 to 8.
    position->setRange(0.0, std::max(document().width() / across, document().height() / down));
    position->setSuffix(unit == MeasurementUnit::Pixels ? tr(" px") : QLatin1Char(' ') + measurement_unit_suffix(unit));
    position->setValue(0.0);
    form->addRow(tr("Position:"), position);
    content->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->setObjectName(QStringLiteral("newGuideButtonBox"));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    content->addWidget(buttons);
    // The dialog runs its own event loop, so canvas_ is tested after it returns and not only
    // before.
    if (exec_dialog(dialog) != QDialog::Accepted || canvas_ == nullptr) {
        return;
    }
    auto const chosen = static_cast<GuideOrientation>(orientation->currentData().toInt());
    double const pixels = position->value() * (chosen == GuideOrientation::vertical ? across : down);
    // Guide positions are whole 32nds of a pixel. With 100 pixels per unit, 2.5 units become 250
    // pixels and are passed as 8000; lround() picks the nearest 32nd instead of cutting off.
    canvas_->add_guide(chosen, static_cast<int>(std::lround(pixels * 32.0)));
}

void MainWindow::new_guide_layout_dialog()
{
    if (!has_active_document()) {
        return;
    }
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("newGuideLayoutDialog"));
    auto* outer = new QVBoxLayout(&dialog);
    QVBoxLayout* content = install_dark_dialog_chrome(dialog, outer, tr("New Guide Layout"));
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(8);
    auto* columns = new QSpinBox(&dialog);
    columns->setObjectName(QStringLiteral("newGuideLayoutColumnsSpin"));
    columns->setRange(0, 64);
    columns->setValue(2);
    form->addRow(tr("Columns:"), columns);
    auto* rows = new QSpinBox(&dialog);
    rows->setObjectName(QStringLiteral("newGuideLayoutRowsSpin"));
    rows->setRange(0, 64);
    rows->setValue(2);
    form->addRow(tr("Rows:"), rows);
    auto* clear_existing = new QCheckBox(tr("Clear existing guides"), &dialog);
    clear_existing->setObjectName(QStringLiteral("newGuideLayoutClearExistingCheck"));
    form->addRow(clear_existing);
    content->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->setObjectName(QStringLiteral("newGuideLayoutButtonBox"));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    content->addWidget(buttons);
    if (exec_dialog(dialog) != QDialog::Accepted || !has_active_document()) {
        return;
    }
    add_guide_layout(columns->value(), rows->value(), clear_existing->isChecked());
}

void MainWindow::add_guide_layout(int columns, int rows, bool clear_existing)
{
    if (!has_active_document()) {
        return;
    }
    // Taken before the first change to the list, so a single undo brings back the cleared guides
    // and removes the new ones together.
    push_undo_snapshot(tr("New Guide Layout"));
    Document& doc = document();
    if (clear_existing) {
        doc.guides().clear();
    }
    for (std::int32_t const position : guide_layout_positions(doc.width(), columns)) {
        doc.guides().push_back(Guide{GuideOrientation::vertical, position});
    }
    for (std::int32_t const position : guide_layout_positions(doc.height(), rows)) {
        doc.guides().push_back(Guide{GuideOrientation::horizontal, position});
    }
    // The guides were written straight into the document, past the canvas, so the canvas has to be
    // told.
    canvas_->document_changed();
}

void MainWindow::clear_guides()
{
    if (canvas_ != nullptr) {
        canvas_->clear_guides();
    }
}

void MainWindow::clear_selected_guides()
{
    if (canvas_ != nullptr) {
        canvas_->clear_selected_guides();
    }
}

// Any canvas may report a pen button, but the colours, size and tool changed are those of the
// active canvas and the window.
void MainWindow::handle_pen_button_action(PenButtonAction action)
{
    switch (action) {
    case PenButtonAction::SwapColors:
        if (canvas_ != nullptr) {
            // Held in a copy because the next line overwrites the primary colour.
            QColor const primary = canvas_->primary_color();
            canvas_->set_primary_color(canvas_->secondary_color());
            canvas_->set_secondary_color(primary);
            refresh_color_buttons();
        }
        break;
    case PenButtonAction::Undo:
        undo();
        break;
    case PenButtonAction::Redo:
        redo();
        break;
    case PenButtonAction::ToggleEraser:
        // The tool is remembered only on the way into the eraser. From the brush, one press stores
        // the brush and selects the eraser, and the next press returns to the brush.
        if (current_tool_ == CanvasTool::Eraser) {
            activate_tool(tool_before_eraser_);
        } else {
            tool_before_eraser_ = current_tool_;
            activate_tool(CanvasTool::Eraser);
        }
        break;
    case PenButtonAction::IncreaseBrushSize:
    case PenButtonAction::DecreaseBrushSize:
        if (auto* size = findChild<QSpinBox*>(QStringLiteral("brushSizeSpin"))) {
            int const direction = action == PenButtonAction::IncreaseBrushSize ? 1 : -1;
            // Changing the spin box instead of the canvas keeps the result inside the box's range
            // and lets its own signal carry the new size on. If the step at size 50 were 5, the
            // two buttons would give 55 and 45.
            size->setValue(size->value() + direction * proportional_brush_step(size->value(), direction, false));
        }
        break;
    default:
        // Pan, zoom, colour picking and the clone source the canvas does itself.
        break;
    }
}

} // namespace velmor::ui
