// The Character dialog and the text colour chooser: what the options bar has
// no room for, applied live to the open text edit.
#include "ui/main_window/text/type_tool_editor.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/helpers/text_size_units.h"
#include "ui/shell/localization/window_texts.h"
#include "ui/text/inline_text_edit.h"
#include "ui/text/text_character_edit.h"
#include "ui/text/text_format_properties.h"
#include "ui/text/text_layer_char_format.h"
#include "ui/text/text_layer_metadata.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

double finite_property_or(QTextCharFormat const& format, int property, double fallback)
{
    QVariant const value = format.property(property);
    bool ok = false;
    double const number = value.toDouble(&ok);
    return value.isValid() && ok && std::isfinite(number) ? number : fallback;
}

} // namespace

void TypeToolEditor::open_text_character_dialog()
{
    if (character_dialog_ && !character_dialog_->isVisible()) {
        // Closed and waiting for its deletion: a new one takes its place.
        character_dialog_->deleteLater();
        character_dialog_ = nullptr;
    }
    if (character_dialog_) {
        character_dialog_->show();
        character_dialog_->raise();
        character_dialog_->activateWindow();
        sync_text_character_dialog_from_editor();
        return;
    }
    auto* dialog = new QDialog(&window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("textCharacterDialog"));
    dialog->setWindowTitle(WindowTexts::tr("Character"));
    auto* form = new QFormLayout(dialog);
    auto_leading_check_ = new QCheckBox(WindowTexts::tr("Auto leading"), dialog);
    auto_leading_check_->setObjectName(QStringLiteral("textCharacterAutoLeading"));
    form->addRow(auto_leading_check_);
    leading_spin_ = new QDoubleSpinBox(dialog);
    leading_spin_->setObjectName(QStringLiteral("textCharacterLeadingSpin"));
    leading_spin_->setDecimals(2);
    leading_spin_->setRange(0.01, 10000);
    leading_spin_->setSingleStep(0.5);
    leading_spin_->setSuffix(WindowTexts::tr(" pt"));
    configure_dialog_spinbox(leading_spin_, 92);
    form->addRow(WindowTexts::tr("Leading:"), leading_spin_);
    tracking_spin_ = new QSpinBox(dialog);
    tracking_spin_->setObjectName(QStringLiteral("textCharacterTrackingSpin"));
    tracking_spin_->setRange(-1000, 1000);
    tracking_spin_->setSingleStep(10);
    tracking_spin_->setToolTip(WindowTexts::tr("Space between characters, in 1/1000 em (Photoshop tracking)"));
    configure_dialog_spinbox(tracking_spin_, 92);
    form->addRow(WindowTexts::tr("Tracking:"), tracking_spin_);
    horizontal_scale_spin_ = new QSpinBox(dialog);
    horizontal_scale_spin_->setObjectName(QStringLiteral("textCharacterHScaleSpin"));
    vertical_scale_spin_ = new QSpinBox(dialog);
    vertical_scale_spin_->setObjectName(QStringLiteral("textCharacterVScaleSpin"));
    for (QSpinBox* spin : {horizontal_scale_spin_, vertical_scale_spin_}) {
        spin->setRange(1, 1000);
        spin->setSuffix(WindowTexts::tr(" %"));
        configure_dialog_spinbox(spin, 92);
    }
    form->addRow(WindowTexts::tr("Horizontal scale:"), horizontal_scale_spin_);
    form->addRow(WindowTexts::tr("Vertical scale:"), vertical_scale_spin_);
    dialog->setStyleSheet(dialog_spinbox_button_style());
    connect(auto_leading_check_, &QCheckBox::toggled, dialog, [this] { apply_text_character_leading_to_active_editor(); });
    connect(leading_spin_, &QDoubleSpinBox::valueChanged, dialog, [this] { apply_text_character_leading_to_active_editor(); });
    connect(tracking_spin_, &QSpinBox::valueChanged, dialog, [this] { apply_text_character_tracking_to_active_editor(); });
    connect(horizontal_scale_spin_, &QSpinBox::valueChanged, dialog,
        [this] { apply_text_character_glyph_scales_to_active_editor(Qt::Horizontal); });
    connect(vertical_scale_spin_, &QSpinBox::valueChanged, dialog,
        [this] { apply_text_character_glyph_scales_to_active_editor(Qt::Vertical); });
    character_dialog_ = dialog;
    sync_text_character_dialog_from_editor();
    run_non_modal_dialog(*dialog);
}

void TypeToolEditor::sync_text_character_dialog_from_editor()
{
    if (character_dialog_.isNull() || auto_leading_check_ == nullptr || leading_spin_ == nullptr || tracking_spin_ == nullptr
        || horizontal_scale_spin_ == nullptr || vertical_scale_spin_ == nullptr) {
        return;
    }
    QTextEdit* editor = active_editor();
    bool const enabled = editor != nullptr;
    for (QWidget* control : std::initializer_list<QWidget*>{
             auto_leading_check_, tracking_spin_, horizontal_scale_spin_, vertical_scale_spin_}) {
        control->setEnabled(enabled);
    }
    // Without an edit there is nothing to apply a change to, but the values
    // shown are still the active text layer's, as they would be once edited.
    QTextCharFormat format;
    double z = 1.0;
    double s = 1.0;
    if (enabled) {
        format = text_editor_char_format_at_cursor(editor);
        CanvasWidget* view = canvas();
        z = std::max(view != nullptr ? view->zoom() : 1.0, 0.01);
        s = text_editor_size_display_scale(editor);
    } else {
        Document* doc = document();
        Layer const* layer = doc != nullptr && doc->active_layer_id() ? doc->find_layer(*doc->active_layer_id()) : nullptr;
        std::optional<QTextCharFormat> const stored = layer != nullptr ? text_layer_first_char_format(*layer) : std::nullopt;
        if (!stored) {
            leading_spin_->setEnabled(false);
            return;
        }
        format = *stored;
        s = text_layer_size_display_scale(*layer);
    }
    double leading = finite_property_or(format, TextLeadingProperty, 0.0);
    bool const leading_valid = leading > 0;
    QVariant const auto_value = format.property(TextAutoLeadingProperty);
    bool const automatic = auto_value.isValid() ? auto_value.toBool() : !leading_valid;
    QSignalBlocker const b1(auto_leading_check_);
    QSignalBlocker const b2(leading_spin_);
    QSignalBlocker const b3(tracking_spin_);
    QSignalBlocker const b4(horizontal_scale_spin_);
    QSignalBlocker const b5(vertical_scale_spin_);
    auto_leading_check_->setChecked(automatic);
    leading_spin_->setEnabled(enabled && !automatic);
    // In the layer's own pixels: the editor's whole-pixel font sizes are
    // the layer's at the zoom, so its auto leading is taken from the size
    // the commit brings back, not from the zoomed pixels.
    leading = !leading_valid || automatic ? 1.2 * text_format_exact_size_scaled(format, 1.0 / z) : leading / z;
    double const ppi = document() != nullptr ? text_size_ppi(*document()) : 72.0;
    leading_spin_->setValue(std::clamp(leading * s * 72.0 / ppi, leading_spin_->minimum(), leading_spin_->maximum()));
    double const tracking = finite_property_or(format, TextTrackingProperty, 0.0);
    tracking_spin_->setValue(std::clamp(int(std::round(tracking)), -1000, 1000));
    horizontal_scale_spin_->setValue(
        std::clamp(int(std::round(text_format_glyph_scale(format, TextHorizontalScaleProperty) * 100)), 1, 1000));
    vertical_scale_spin_->setValue(
        std::clamp(int(std::round(text_format_glyph_scale(format, TextVerticalScaleProperty) * 100)), 1, 1000));
}

void TypeToolEditor::apply_text_character_leading_to_active_editor()
{
    QTextEdit* editor = active_editor();
    CanvasWidget* view = canvas();
    if (view == nullptr || auto_leading_check_ == nullptr || leading_spin_ == nullptr || editor == nullptr) {
        return;
    }
    bool const automatic = auto_leading_check_->isChecked();
    leading_spin_->setEnabled(!automatic);
    double leading = 0.0;
    if (!automatic) {
        double const z = std::max(view->zoom(), 0.01);
        double const s = text_editor_size_display_scale(editor);
        double const ppi = document() != nullptr ? text_size_ppi(*document()) : 72.0;
        leading = z * (leading_spin_->value() * ppi / 72.0 / s);
        if (!(leading > 0)) {
            leading = 0.0;
        }
    }
    apply_text_character_edit(editor, [automatic, leading](QTextCharFormat& format) {
        format.setProperty(TextAutoLeadingProperty, automatic);
        format.setProperty(TextLeadingProperty, leading);
    });
    editor->setProperty("velmor.textLayoutMode", QStringLiteral("photoshop"));
    mark_text_editor_changed(editor);
    schedule_text_editor_preview(editor);
}

void TypeToolEditor::apply_text_character_tracking_to_active_editor()
{
    QTextEdit* editor = active_editor();
    if (canvas() == nullptr || tracking_spin_ == nullptr || editor == nullptr) {
        return;
    }
    double const tracking = tracking_spin_->value();
    apply_text_character_edit(editor, [tracking](QTextCharFormat& format) { set_text_format_tracking(format, tracking); });
    mark_text_editor_changed(editor);
    schedule_text_editor_preview(editor);
}

void TypeToolEditor::apply_text_character_glyph_scales_to_active_editor(std::optional<Qt::Orientation> only)
{
    QTextEdit* editor = active_editor();
    if (canvas() == nullptr || horizontal_scale_spin_ == nullptr || vertical_scale_spin_ == nullptr || editor == nullptr) {
        return;
    }
    double const h = std::clamp(horizontal_scale_spin_->value(), 1, 1000) / 100.0;
    double const v = std::clamp(vertical_scale_spin_->value(), 1, 1000) / 100.0;
    // The boxes show the scales at the cursor: a run of other scales keeps
    // its own on the axis that was not changed.
    apply_text_character_edit(editor, [h, v, only](QTextCharFormat& format) {
        set_text_format_glyph_scales(format,
            only == Qt::Vertical ? text_format_glyph_scale(format, TextHorizontalScaleProperty) : h,
            only == Qt::Horizontal ? text_format_glyph_scale(format, TextVerticalScaleProperty) : v);
    });
    mark_text_editor_changed(editor);
    schedule_text_editor_preview(editor);
}

} // namespace velmor::ui
