// The type options bar on the open text edit: each control's value merged
// into the selection or the typing format, the editor's own font brought
// along, and the change mark that hands a stored raster over to the live
// preview on the first change.
#include "ui/main_window/text/type_tool_editor.h"

#include "core/model/layer_bounds.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/text/text_edit_opening.h"
#include "ui/shell/helpers/text_size_units.h"
#include "ui/text/font_matching.h"
#include "ui/text/font_picker_combo.h"
#include "ui/text/inline_text_edit.h"
#include "ui/text/text_character_edit.h"
#include "ui/text/text_edit_history.h"
#include "ui/text/text_editor_formats.h"
#include "ui/text/text_format_properties.h"
#include "ui/text/text_layer_metadata.h"
#include "ui/text/text_run_strings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QMainWindow>
#include <QPointer>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

void TypeToolEditor::mark_text_editor_changed(QTextEdit* editor)
{
    if (editor == nullptr || canvas() == nullptr || editor->property("velmor.textEditorFinished").toBool()
        || editor->property("velmor.relayoutingTextEditor").toBool()) {
        return;
    }
    editor->setProperty("velmor.textEditorChanged", true);
    editor->setProperty("velmor.caretLayoutGeneration", editor->property("velmor.caretLayoutGeneration").toInt() + 1);
    if (TextEditHistory* history = TextEditHistory::of(editor)) {
        history->record();
        window_services_.update_undo_redo_actions();
    }
    if (!editor->property("velmor.sourceRasterPreview").toBool()) {
        return;
    }
    editor->setProperty("velmor.sourceRasterPreview", false);
    bool forced = false;
    if (!is_box_text_flow(editor->property("velmor.documentTextFlow").toString())
        && !editor->property("velmor.usesPsdTextFrame").toBool()
        && !editor->property("velmor.textPreviewEnabled").toBool()) {
        editor->setProperty("velmor.forceBakedPreview", true);
        editor->setProperty("velmor.textPreviewEnabled", true);
        editor->setProperty("velmor.previewPaintsText", true);
        forced = true;
    } else {
        editor->setProperty("velmor.previewPaintsText",
            editor->property("velmor.extendedBoxPreview").toBool() || editor->property("velmor.lineAwareBoxPreview").toBool());
    }
    update_text_editor_transform_overlay(editor);
    clear_text_editor_preview_geometry(editor);
    remove_text_editor_preview(editor);
    QVariant const id = editor->property("velmor.editingLayerId");
    Document* doc = document();
    if (Layer* layer = id.isValid() && doc != nullptr ? doc->find_layer(id.toULongLong()) : nullptr;
        layer != nullptr && layer->visible()) {
        layer->set_visible(false);
        repaint_layer(layer->id());
        refresh_layers();
    }
    if (forced) {
        update_text_editor_preview(editor);
    }
}

bool TypeToolEditor::is_text_option_widget(QWidget* widget) const
{
    if (widget == nullptr) {
        return false;
    }
    if (widget->property("velmor.textResizeHandle").toBool()
        || widget->objectName() == QLatin1String("transformedTextEditOverlay")) {
        return true;
    }
    static constexpr char const* option_names[] = {"textFontCombo", "textSizeSpin", "textBoldButton",
        "textItalicButton", "textSmoothingCombo", "textColorButton", "textAlignLeftButton", "textAlignCenterButton",
        "textAlignRightButton", "textApplyButton", "textCancelButton", "textCharacterButton", "foregroundColorButton"};
    // Up through the windows too: a control's own popup (the smoothing
    // list) is a window of its own that the control parents.
    for (char const* name : option_names) {
        QWidget* control = option<QWidget>(name);
        for (QWidget* w = widget; control != nullptr && w != nullptr; w = w->parentWidget()) {
            if (w == control) {
                return true;
            }
        }
    }
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (w->objectName() == QLatin1String("textCharacterDialog")
            || w->objectName() == QLatin1String(kFontPickerPopupObjectName)) {
            return true;
        }
    }
    return false;
}

void TypeToolEditor::finish_option_change(QTextEdit* editor)
{
    mark_text_editor_changed(editor);
    relayout_text_editor(editor, true);
    schedule_text_editor_preview(editor);
    // A new size is a new automatic leading.
    sync_text_character_dialog_from_editor();
}

void TypeToolEditor::apply_text_alignment_to_active_editor(Qt::Alignment alignment)
{
    QTextEdit* editor = active_editor();
    if (editor == nullptr) {
        return;
    }
    editor->setAlignment(alignment);
    mark_text_editor_changed(editor);
    sync_text_alignment_buttons_from_editor();
    schedule_text_editor_preview(editor);
}

void TypeToolEditor::apply_text_family_to_active_editor()
{
    QTextEdit* editor = active_editor();
    if (editor == nullptr) {
        return;
    }
    auto* combo = option<QFontComboBox>("textFontCombo");
    QString const family = combo != nullptr
        ? combo->currentFont().family()
        : text_format_family(text_editor_char_format_at_cursor(editor), editor->property("velmor.documentTextFamily").toString());
    QStringList const families = text_family_list(family);
    QTextCharFormat format;
    format.setFontFamilies(families);
    set_text_format_family(format, family);
    merge_text_editor_char_format(editor, format);
    QFont font = editor->font();
    font.setFamilies(families);
    editor->setFont(font);
    editor->document()->setDefaultFont(font);
    editor->setProperty("velmor.documentTextFamily", family);
    finish_option_change(editor);
}

void TypeToolEditor::apply_text_size_to_active_editor()
{
    QTextEdit* editor = active_editor();
    CanvasWidget* view = canvas();
    if (editor == nullptr || view == nullptr) {
        return;
    }
    // The size as typed, in layer pixels before any rounding: 110 pt at
    // 300 ppi are 458.33 pixels, and 458 would come back as 109.92 pt.
    double exact = std::max(editor->property("velmor.documentTextSize").toInt(), 1);
    auto* spin = option<QDoubleSpinBox>("textSizeSpin");
    if (spin != nullptr && document() != nullptr) {
        double const pixels = std::max(spin->value(), 0.01) * text_size_ppi(*document()) / 72.0;
        exact = std::clamp(pixels / text_editor_size_display_scale(editor), 1.0, double(max_text_pixel_size));
    }
    int const size = held_text_pixel_size(exact);
    bool const fractional = std::abs(exact - size) > 1e-6;
    double const unrounded = view->zoom() * exact;
    int const view_size = editor_text_pixel_size(unrounded);
    QTextCharFormat format;
    format.setProperty(QTextFormat::FontPixelSize, view_size);
    format.setProperty(TextUnroundedPixelSizeProperty, unrounded);
    // One undo step in the editor for the size and the exact sizes below.
    QTextCursor group(editor->document());
    group.beginEditBlock();
    merge_text_editor_char_format(editor, format);
    // The size is the runs' own, before their vertical scales: a scaled run
    // gets glyphs of the size times its scale. A run that keeps an exact
    // size (fractional, or vertically scaled) is laid out, scaled and stored
    // from that size, not from the font's: it takes the new size too, or the
    // commit would bring the old one back.
    apply_text_selection_edit(editor, [unrounded, fractional](QTextCharFormat& edited) {
        if (fractional) {
            edited.setProperty(TextExactSizeProperty, unrounded);
        }
        set_text_format_exact_size_from_pixel_size(edited, unrounded);
    });
    group.endEditBlock();
    QFont font = editor->font();
    font.setPixelSize(view_size);
    editor->setFont(font);
    editor->document()->setDefaultFont(font);
    editor->setProperty("velmor.documentTextSize", size);
    finish_option_change(editor);
    refresh_text_color_button();
}

void TypeToolEditor::apply_text_bold_to_active_editor()
{
    QTextEdit* editor = active_editor();
    if (editor == nullptr) {
        return;
    }
    auto* button = option<QAbstractButton>("textBoldButton");
    int const weight = button != nullptr && button->isChecked() ? 700 : 400;
    QTextCharFormat format;
    format.setFontWeight(weight);
    merge_text_editor_char_format(editor, format);
    QFont font = editor->font();
    font.setWeight(QFont::Weight(weight));
    editor->setFont(font);
    editor->document()->setDefaultFont(font);
    finish_option_change(editor);
    refresh_text_color_button();
}

void TypeToolEditor::apply_text_italic_to_active_editor()
{
    QTextEdit* editor = active_editor();
    if (editor == nullptr) {
        return;
    }
    auto* button = option<QAbstractButton>("textItalicButton");
    bool const italic = button != nullptr && button->isChecked();
    QTextCharFormat format;
    format.setFontItalic(italic);
    merge_text_editor_char_format(editor, format);
    QFont font = editor->font();
    font.setStyle(italic ? QFont::StyleItalic : QFont::StyleNormal);
    editor->setFont(font);
    editor->document()->setDefaultFont(font);
    finish_option_change(editor);
    refresh_text_color_button();
}

void TypeToolEditor::apply_text_color_to_active_editor()
{
    QTextEdit* editor = active_editor();
    CanvasWidget* view = canvas();
    if (editor == nullptr || view == nullptr) {
        return;
    }
    QColor color = editor->property("velmor.documentTextColor").value<QColor>();
    if (!color.isValid()) {
        color = view->primary_color();
    }
    QTextCharFormat format;
    format.setForeground(QBrush(color));
    merge_text_editor_char_format(editor, format);
    finish_option_change(editor);
    refresh_text_color_button();
}

void TypeToolEditor::apply_text_smoothing_to_active_editor()
{
    QTextEdit* editor = active_editor();
    if (editor == nullptr) {
        return;
    }
    int const value = smoothing_combo_value(option<QComboBox>("textSmoothingCombo"));
    QFont font = editor->font();
    apply_text_anti_alias_mode(font, value);
    editor->setFont(font);
    editor->document()->setDefaultFont(font);
    QTextCursor const cursor = editor->textCursor();
    apply_text_anti_alias_to_document(editor->document(), value);
    editor->setTextCursor(cursor);
    // Only the smoothing of the typing format: setting the whole format
    // would put the run at the cursor over every selected run.
    QFont typing_font = editor->currentCharFormat().font();
    apply_text_anti_alias_mode(typing_font, value);
    QTextCharFormat smoothing;
    smoothing.setFontStyleStrategy(typing_font.styleStrategy());
    smoothing.setFontHintingPreference(typing_font.hintingPreference());
    editor->mergeCurrentCharFormat(smoothing);
    editor->setProperty("velmor.documentTextAntiAlias", value);
    finish_option_change(editor);
}

void TypeToolEditor::apply_primary_color_to_active_text_editor(QColor const& color)
{
    QTextEdit* editor = active_editor();
    if (editor == nullptr) {
        return;
    }
    QColor opaque = color;
    opaque.setAlpha(255);
    editor->setProperty("velmor.documentTextColor", opaque);
    apply_text_color_to_active_editor();
}

void TypeToolEditor::choose_text_color()
{
    if (canvas() == nullptr) {
        return;
    }
    sync_text_options_from_active_editor();
    if (!services_.show_text_color_panel) {
        return;
    }
    // The panel stays open while the user types on; each colour picked goes
    // to the edit that was open when it opened, as long as that edit lasts.
    QPointer<QTextEdit> editor = active_editor();
    services_.show_text_color_panel([this, editor](QColor color) {
        CanvasWidget* view = canvas();
        if (view == nullptr) {
            return;
        }
        color.setAlpha(255);
        view->set_primary_color(color);
        if (editor && !editor->property("velmor.textEditorFinished").toBool()) {
            editor->setProperty("velmor.documentTextColor", color);
            if (editor == active_editor()) {
                apply_text_color_to_active_editor();
            }
        }
        // The pick became the foreground colour too: its swatch shows it.
        if (services_.refresh_color_buttons) {
            services_.refresh_color_buttons();
        }
        status(QCoreApplication::translate("velmor::ui::MainWindow", "Text color changed"));
    });
}

} // namespace velmor::ui
