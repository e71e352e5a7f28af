// The workbench's colour swatches and panel, and the brush tip commands.
#include "ui/main_window/tools/tool_workbench.h"

#include "render/screen/document_render.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/libraries/brushes/abr_import_summary.h"
#include "ui/libraries/brushes/brush_dynamics_button.h"
#include "ui/libraries/brushes/brush_presets.h"
#include "ui/libraries/brushes/brush_tip_library.h"
#include "ui/libraries/brushes/brush_tip_manager.h"
#include "ui/libraries/brushes/brush_tip_picker.h"
#include "ui/libraries/gradients/gradient_library.h"
#include "ui/main_window/tools/brush_tip_source.h"
#include "ui/main_window/tools/gradient_stops_dialog.h"
#include "ui/main_window/tools/tool_settings.h"
#include "ui/shell/color/color_dialogs.h"
#include "ui/shell/color/color_picker.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/helpers/input_dialogs.h"
#include "ui/shell/localization/window_texts.h"
#include "ui/shell/settings/app_settings.h"
#include "ui/text/text_editor_formats.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <cmath>

namespace velmor::ui {

namespace {

// Gives the tooltips their colour text. Alpha is left out and the digits are upper case, so
// QColor(255, 128, 0, 90) reads "#FF8000".
QString hex_name(QColor const& color)
{
    return color.name(QColor::HexRgb).toUpper();
}

// Stops at the first non-zero byte. Each pixel is read as one byte, so the image has to be in an
// 8-bit format, and the row pointer is fetched anew for each line because QImage pads its scan
// lines. A null image has height 0 and gives false.
bool coverage_paints(QImage const& coverage)
{
    for (int y = 0; y < coverage.height(); ++y) {
        std::uint8_t const* row = coverage.constScanLine(y);
        for (int x = 0; x < coverage.width(); ++x) {
            if (row[x] != 0) {
                return true;
            }
        }
    }
    return false;
}

// The round tip has two spellings, the empty id and the built-in id. Testing for one alone would
// send the other to the library lookup in apply_brush_tip_to_canvas.
bool is_round_tip(QString const& id)
{
    return id.isEmpty() || id == builtin_round_brush_tip_id();
}

} // namespace

// Colours -----------------------------------------------------------------

void ToolWorkbench::choose_primary_color()
{
    show_color_panel(true);
}

void ToolWorkbench::choose_secondary_color()
{
    show_color_panel(false);
}

// One panel serves foreground, background and text, told apart by its "velmor.colorTarget"
// property. A panel already on the wanted target is brought forward; one on another target is
// closed before the new one is made. Without a canvas nothing opens, as there is no colour to
// start from.
void ToolWorkbench::show_color_panel(bool foreground)
{
    CanvasWidget* active = canvas();
    if (active == nullptr) {
        return;
    }
    QString const target = foreground ? QStringLiteral("foreground") : QStringLiteral("background");
    if (color_panel_ != nullptr) {
        if (color_panel_->property("velmor.colorTarget").toString() == target) {
            color_panel_->show();
            color_panel_->raise();
            return;
        }
        color_panel_->close();
    }
    QDialog* panel
        = create_velmor_color_panel(&window_, foreground ? active->primary_color() : active->secondary_color(),
            foreground ? WindowTexts::tr("Foreground Color") : WindowTexts::tr("Background Color"),
            [this, foreground](QColor color) {
                // The canvas is looked up on each change, not captured: the panel stays open
                // beside the window, so the active canvas can change or go away under it. A change
                // lands on the canvas that is active at that moment.
                CanvasWidget* now = canvas();
                if (now == nullptr) {
                    return;
                }
                // Whatever opacity the panel reports, the canvas receives an opaque colour.
                color.setAlpha(255);
                if (foreground) {
                    now->set_primary_color(color);
                    // An indexed document keeps the palette's colour for it.
                    primary_color_changed(now->primary_color());
                    status(WindowTexts::tr("Foreground color changed"));
                } else {
                    now->set_secondary_color(color);
                    status(WindowTexts::tr("Background color changed"));
                }
                refresh_color_buttons();
            });
    // A later call compares this property to choose between raising and replacing the panel;
    // without it, even a panel on the right target would be closed and rebuilt. color_panel_ is a
    // QPointer and turns null by itself when the dialog is deleted.
    panel->setProperty("velmor.colorTarget", target);
    color_panel_ = panel;
    panel->show();
    panel->raise();
}

// Sets no colour itself: what a change does is up to the caller's callback. When a text panel is
// already open, the new `on_change` is not used and the panel keeps the callback it was made with.
void ToolWorkbench::show_text_color_panel(std::function<void(QColor)> on_change)
{
    if (canvas() == nullptr) {
        return;
    }
    QString const target = QStringLiteral("text");
    if (color_panel_ != nullptr) {
        if (color_panel_->property("velmor.colorTarget").toString() == target) {
            color_panel_->show();
            color_panel_->raise();
            color_panel_->activateWindow();
            return;
        }
        color_panel_->close();
    }
    QDialog* panel = create_velmor_color_panel(
        &window_, current_text_color(), WindowTexts::tr("Text Color"), std::move(on_change));
    panel->setProperty("velmor.colorTarget", target);
    color_panel_ = panel;
    panel->show();
    panel->raise();
    panel->activateWindow();
}

void ToolWorkbench::swap_colors()
{
    CanvasWidget* active = canvas();
    if (active == nullptr) {
        return;
    }
    // A copy by value, taken before the foreground is overwritten. With red in front and blue
    // behind, the foreground becomes blue and the background then takes the saved red; asking the
    // canvas again after the first setter would give blue twice.
    QColor const primary = active->primary_color();
    active->set_primary_color(active->secondary_color());
    active->set_secondary_color(primary);
    primary_color_changed(active->primary_color());
    refresh_color_buttons();
    status(WindowTexts::tr("Swapped foreground/background"));
}

void ToolWorkbench::default_colors()
{
    CanvasWidget* active = canvas();
    if (active == nullptr) {
        return;
    }
    active->set_primary_color(Qt::black);
    active->set_secondary_color(Qt::white);
    primary_color_changed(active->primary_color());
    refresh_color_buttons();
    status(WindowTexts::tr("Default colors"));
}

void ToolWorkbench::primary_color_changed(QColor const& color)
{
    if (services_.primary_color_changed) {
        services_.primary_color_changed(color);
    }
}

// Reads the colours back from the canvas, so it has to run after the setters. Without a canvas it
// shows black and white. The labels are set again as well, which puts them in the language in
// force, and buttons the palette does not have yet are passed over.
void ToolWorkbench::refresh_color_buttons()
{
    CanvasWidget const* active = canvas();
    QColor const foreground = active != nullptr ? active->primary_color() : QColor(Qt::black);
    QColor const background = active != nullptr ? active->secondary_color() : QColor(Qt::white);
    if (QPushButton* button = palette_.primary_color_button) {
        button->setText(WindowTexts::tr("FG"));
        button->setToolTip(WindowTexts::tr("Foreground color %1").arg(hex_name(foreground)));
        button->setStyleSheet(color_button_style(foreground));
    }
    if (QPushButton* button = palette_.secondary_color_button) {
        button->setText(WindowTexts::tr("BG"));
        button->setToolTip(WindowTexts::tr("Background color %1").arg(hex_name(background)));
        button->setStyleSheet(color_button_style(background));
    }
    // The text colour can fall back on the foreground, so its button has to follow a foreground
    // change too.
    refresh_text_color_button();
    if (services_.refresh_gradient_controls) {
        services_.refresh_gradient_controls();
    }
    if (services_.colors_shown) {
        services_.colors_shown();
    }
}

void ToolWorkbench::refresh_text_color_button()
{
    // Without a canvas this button keeps its last look, whereas the foreground and background
    // buttons go to black and white.
    if (type_.color_button == nullptr || canvas() == nullptr) {
        return;
    }
    QColor const text = current_text_color();
    type_.color_button->setText(WindowTexts::tr("T"));
    type_.color_button->setToolTip(WindowTexts::tr("Text color %1").arg(hex_name(text)));
    type_.color_button->setStyleSheet(color_button_style(text));
}

QColor ToolWorkbench::current_text_color() const
{
    CanvasWidget const* active = canvas();
    if (active == nullptr) {
        return Qt::black;
    }
    // The lookup rests on the object name. An editor under another name would be missed and the
    // foreground shown instead.
    auto const* editor = active->findChild<QTextEdit*>(QStringLiteral("inlineTextEditor"));
    if (editor == nullptr) {
        return active->primary_color();
    }
    QTextCursor cursor = editor->textCursor();
    if (cursor.hasSelection()) {
        // The format of the first selected character.
        int const first = cursor.selectionStart();
        // charFormat() describes the character before the cursor's position, so the position has
        // to sit just after the first selected one. For a selection from 4 to 9 the cursor is
        // anchored at 4 and moved to 5, which reads character 4. The cursor is a copy, and the
        // editor's own selection stays as it is.
        cursor.setPosition(first);
        cursor.setPosition(first + 1, QTextCursor::KeepAnchor);
    }
    if (std::optional<QColor> const color = text_format_foreground_color(cursor.charFormat())) {
        return *color;
    }
    // A property that was not set yields an invalid colour, which leads on to the foreground.
    QColor const stored = editor->property("velmor.documentTextColor").value<QColor>();
    return stored.isValid() ? stored : active->primary_color();
}

void ToolWorkbench::show_picked_color_in_color_panel(QColor const& color)
{
    if (color_panel_ == nullptr || color_panel_->property("velmor.colorTarget").toString() != QLatin1String("foreground")) {
        return;
    }
    if (auto* picker = color_panel_->findChild<VelmorColorPicker*>()) {
        // The panel reports the change back, which sets the same colour again.
        picker->setCurrentColor(color);
    }
}

void ToolWorkbench::show_palette_color_in_color_panel(QColor const& color)
{
    if (color_panel_ == nullptr) {
        return;
    }
    QString const target = color_panel_->property("velmor.colorTarget").toString();
    if (target != QLatin1String("foreground") && target != QLatin1String("text")) {
        return;
    }
    if (auto* picker = color_panel_->findChild<VelmorColorPicker*>(QStringLiteral("velmorAdvancedColorPicker"))) {
        // Silences the picker until the end of this block. Without it the new colour would run
        // through the panel's change callback, as it does in show_picked_color_in_color_panel.
        QSignalBlocker const quiet(picker);
        picker->setCurrentColor(color);
    }
}

// Brush tips --------------------------------------------------------------

BrushTipLibrary* ToolWorkbench::brush_tip_library()
{
    // Made on first use, with the workbench as its QObject parent, which deletes it. The upgrade
    // of the factory tips follows construction directly, so it runs once per workbench and before
    // a caller gets to see the library.
    if (brush_tips_ == nullptr) {
        brush_tips_ = new BrushTipLibrary(services_.brush_tip_folder, this);
        QSettings settings = app_settings();
        upgrade_factory_brush_tips(*brush_tips_, settings);
    }
    return brush_tips_;
}

// Past the null check, each path sets tip, dynamics and base shape together, so nothing of the
// previous tip lingers. A library tip brings its entry's values; a tip without an entry gets
// default dynamics, angle 0 and roundness 100. The round tip takes the session values kept in the
// round_tip_ members.
void ToolWorkbench::apply_brush_tip_to_canvas(CanvasWidget* target)
{
    if (target == nullptr) {
        return;
    }
    if (!is_round_tip(active_brush_tip_id_)) {
        std::shared_ptr<BrushTip const> tip = brush_tip_library()->tip(active_brush_tip_id_);
        if (tip) {
            target->set_brush_tip(tip, active_brush_tip_id_);
            if (BrushTipEntry const* entry = brush_tip_library()->find_entry(active_brush_tip_id_)) {
                target->set_brush_dynamics(entry->dynamics);
                // The canvas takes a whole number, while the entry can hold a fraction. lround
                // goes to the nearest and sends halves away from zero: 62.4 becomes 62 and 62.5
                // becomes 63.
                target->set_brush_base_shape(entry->base_angle_degrees, static_cast<int>(std::lround(entry->base_roundness)));
                return;
            }
        } else {
            // The fallback concerns the canvas alone; active_brush_tip_id_ keeps the id that gave
            // no tip.
            target->set_brush_tip(nullptr, QString());
        }
        target->set_brush_dynamics(BrushDynamics{});
        target->set_brush_base_shape(0.0, 100);
        return;
    }
    target->set_brush_tip(nullptr, QString());
    target->set_brush_dynamics(round_tip_dynamics_);
    target->set_brush_base_shape(round_tip_base_angle_, static_cast<int>(std::lround(round_tip_base_roundness_)));
}

// An empty or unknown id ends up as the round tip. The id is stored before the rest because
// apply_brush_tip_to_canvas and bind_dynamics_button read the member and take no id.
void ToolWorkbench::set_active_brush_tip(QString const& requested, bool show_message)
{
    QString id = requested.isEmpty() ? builtin_round_brush_tip_id() : requested;
    BrushTipEntry const* entry = brush_tip_library()->find_entry(id);
    if (id != builtin_round_brush_tip_id() && entry == nullptr) {
        id = builtin_round_brush_tip_id();
    }
    active_brush_tip_id_ = id;
    apply_brush_tip_to_canvas(canvas());
    // Either control may be missing, since the tool settings are loaded before the options bar is
    // built.
    if (brush_.tip_picker != nullptr) {
        brush_.tip_picker->set_current_tip_id(id);
    }
    if (brush_.dynamics_button != nullptr) {
        bind_dynamics_button(brush_.dynamics_button);
    }
    schedule_save_tool_settings();
    // `entry` was looked up before the fallback, so it is null after one and the message then
    // names the round tip.
    if (show_message) {
        status(
            entry != nullptr ? WindowTexts::tr("Brush tip: %1").arg(entry->name) : WindowTexts::tr("Brush tip: Round"));
    }
}

// An id whose entry is gone is treated like the round tip: the button gets the session values
// under the built-in id, the same id round_tip_dynamics_edited tests for.
void ToolWorkbench::bind_dynamics_button(BrushDynamicsButton* button)
{
    if (button == nullptr) {
        return;
    }
    BrushTipEntry const* entry
        = is_round_tip(active_brush_tip_id_) ? nullptr : brush_tip_library()->find_entry(active_brush_tip_id_);
    if (entry != nullptr) {
        button->set_active_entry(entry);
    } else {
        button->set_round_session(
            builtin_round_brush_tip_id(), round_tip_dynamics_, round_tip_base_angle_, round_tip_base_roundness_);
    }
}

// Handles library tips too, and `id` need not be the active one. Round tip values go to the
// members, other values to the library; the canvas is touched only when the edited tip is the one
// it paints with.
void ToolWorkbench::round_tip_dynamics_edited(
    QString const& id, BrushDynamics const& dynamics, double angle, double roundness)
{
    CanvasWidget* active = canvas();
    if (id == builtin_round_brush_tip_id()) {
        round_tip_dynamics_ = dynamics;
        round_tip_base_angle_ = angle;
        round_tip_base_roundness_ = roundness;
        // is_round_tip and not a plain comparison, because an empty active id means the round tip
        // as well.
        if (active != nullptr && is_round_tip(active_brush_tip_id_)) {
            active->set_brush_dynamics(dynamics);
            active->set_brush_base_shape(angle, static_cast<int>(std::lround(roundness)));
        }
        return;
    }
    if (active != nullptr && active_brush_tip_id_ == id) {
        active->set_brush_dynamics(dynamics);
        active->set_brush_base_shape(angle, static_cast<int>(std::lround(roundness)));
    }
    brush_tip_library()->set_tip_dynamics(id, dynamics, angle, roundness);
}

void ToolWorkbench::import_brush_tips_from_abr()
{
    QString const path = QFileDialog::getOpenFileName(
        &window_, WindowTexts::tr("Import Photoshop Brushes"), QString(), WindowTexts::tr("Photoshop Brushes (*.abr)"));
    if (path.isEmpty()) {
        return;
    }
    BrushTipLibrary* library = brush_tip_library();
    // Counted beforehand because import_abr returns just one id. With 12 entries before and 20
    // after, the summary reports 8.
    auto const before = library->entries().size();
    QString error;
    QList<QString> notes;
    QString const first = library->import_abr(path, error, notes);
    // An empty id is the sign of failure, and `error` is then what the user reads. `notes` are
    // shown for an import that went through, in the box's details.
    if (first.isEmpty()) {
        show_warning_message(&window_, WindowTexts::tr("Import Brushes"), error);
        return;
    }
    auto const added = static_cast<int>(library->entries().size() - before);
    // No status message here, since the box below reports the import.
    set_active_brush_tip(first, false);
    QMessageBox box(QMessageBox::Information, WindowTexts::tr("Import Brushes"), abr_import_summary(added, notes),
        QMessageBox::Ok, &window_);
    if (!notes.isEmpty()) {
        set_message_details(box, notes.join(QLatin1Char('\n')));
    }
    exec_dialog(box);
}

void ToolWorkbench::open_brush_tip_manager()
{
    std::function<QImage()> source;
    // The capture runs when the function is called, not now: it sees the selection of that moment
    // and gives a null image if no canvas is left. Without a canvas at this point the function
    // stays empty.
    if (canvas() != nullptr) {
        source = [this] { return capture_brush_tip_define_source(); };
    }
    request_brush_tip_manager(&window_, *brush_tip_library(), active_brush_tip_id_, std::move(source),
        [this](QString const& id) { set_active_brush_tip(id, true); });
}

// A null image stands for each early way out: no canvas or document, an empty area, or a render
// that gave nothing. Callers test isNull() and cannot tell these apart.
QImage ToolWorkbench::capture_brush_tip_define_source() const
{
    CanvasWidget const* active = canvas();
    if (active == nullptr || active->document() == nullptr) {
        return {};
    }
    Document const& document = *active->document();
    std::optional<QRect> const selection = active->selected_document_rect();
    QRect const area = brush_tip_define_area(QSize(document.width(), document.height()), selection);
    if (area.isEmpty()) {
        return {};
    }
    QImage const rendered = qimage_from_document_rect(document, area, true);
    if (rendered.isNull()) {
        return {};
    }
    // Stays empty when there is no selection to weigh the pixels by. Otherwise it holds the bare
    // canvas pointer, so it must not be kept beyond this call.
    std::function<int(QPoint)> strength;
    if (selection.has_value()) {
        strength = [active](QPoint point) { return active->selection_alpha_at(point); };
    }
    // The area's corner goes along because the rendered image starts at (0, 0) while the selection
    // is asked in document points: with the area at (120, 80), image pixel (5, 3) is document
    // point (125, 83).
    return brush_tip_coverage(rendered, area.topLeft(), strength);
}

void ToolWorkbench::define_brush_tip_from_selection()
{
    if (canvas() == nullptr) {
        return;
    }
    // Captured before the name is asked, so the tip shows the selection as it was when the command
    // started.
    QImage const image = capture_brush_tip_define_source();
    if (image.isNull()) {
        status(WindowTexts::tr("The selection is empty or too large to use as a brush tip (max 4096px)"));
        return;
    }
    if (!coverage_paints(image)) {
        // A tip without a single painting pixel could never be stamped.
        status(WindowTexts::tr("The selection has no dark pixels to use as a brush tip."));
        return;
    }
    BrushTipLibrary* library = brush_tip_library();
    // The suggestion counts on from the library's size: with 7 tips it is "Brush 8".
    std::optional<QString> const answer = request_text_input(&window_, QStringLiteral("defineBrushTipDialog"),
        WindowTexts::tr("Define Brush Tip"), WindowTexts::tr("Name:"),
        WindowTexts::tr("Brush %1").arg(library->entries().size() + 1));
    // Cancel and a name of nothing but spaces both end as an empty string and stop here without a
    // message.
    QString const name = answer.value_or(QString()).trimmed();
    if (name.isEmpty()) {
        return;
    }
    QString const id = library->add_tip(name, image, 0.25);
    if (id.isEmpty()) {
        // The image was usable; what failed is writing the tip's files.
        status(WindowTexts::tr("The brush tip \"%1\" could not be saved to the brush library.").arg(name));
        return;
    }
    set_active_brush_tip(id, false);
    status(WindowTexts::tr("Defined brush tip: %1").arg(name));
}

// Gradients ----------------------------------------------------------------

void ToolWorkbench::edit_gradient_stops()
{
    // The canvas is settled when the dialog opens; the result goes to it even if another has
    // become active meanwhile. A bare pointer would not turn null if that canvas were deleted, and
    // the test after the dialog would miss it.
    QPointer<CanvasWidget> const active = canvas();
    if (active == nullptr) {
        return;
    }
    GradientLibrary* library = services_.gradient_library ? services_.gradient_library() : nullptr;
    // The third argument tells the dialog that the canvas has no stops of its own.
    // effective_gradient_stops() is handed over in that case too.
    std::optional<GradientStopsDialogResult> const result = request_gradient_stops_dialog(&window_,
        active->effective_gradient_stops(), !active->gradient_stops().has_value(), active->primary_color(),
        active->secondary_color(), library);
    // The canvas may have closed while the dialog waited without modality.
    if (!result || active == nullptr) {
        return;
    }
    // nullopt stores no colours: it returns the canvas to having no stops of its own, the state
    // has_value() tests for above.
    if (result->use_foreground_background) {
        active->set_gradient_stops(std::nullopt);
    } else {
        active->set_gradient_stops(result->stops);
    }
    // The stops have to be on the canvas before this, because the controls are refreshed from it.
    refresh_gradient_controls_from_canvas();
    save_tool_settings();
    document_info();
}

} // namespace velmor::ui
