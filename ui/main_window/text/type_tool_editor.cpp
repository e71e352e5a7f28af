// Opening an on-canvas text edit: the editor over the canvas, its starting
// state read from the options bar or the edited layer, and the wiring that
// keeps the options bar and the canvas in step with it.
#include "ui/main_window/text/type_tool_editor.h"

#include "core/model/layer_bounds.h"
#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/text_layer_keys.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/input/text_press_hit.h"
#include "ui/main_window/text/text_edit_opening.h"
#include "ui/main_window/window_services.h"
#include "ui/shell/color/color_dialogs.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"
#include "ui/shell/helpers/layer_row_styles.h"
#include "ui/shell/helpers/text_size_units.h"
#include "ui/shell/localization/window_texts.h"
#include "ui/text/font_matching.h"
#include "ui/text/inline_text_edit.h"
#include "ui/text/missing_font_prompt.h"
#include "ui/text/text_character_edit.h"
#include "ui/text/text_document_scaling.h"
#include "ui/text/text_edit_history.h"
#include "ui/text/text_editor_formats.h"
#include "ui/text/text_editor_fitting.h"
#include "ui/text/text_format_properties.h"
#include "ui/text/text_layer_geometry.h"
#include "ui/text/text_layer_metadata.h"
#include "ui/text/text_run_strings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <cmath>
#include <memory>

namespace velmor::ui {

namespace {

std::optional<std::uint64_t> id_property(QObject const* object, char const* name)
{
    QVariant const value = object->property(name);
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toULongLong();
}

} // namespace

namespace {

TextLayerServices text_layer_services(WindowServices& window)
{
    TextLayerServices services;
    services.document_for_canvas = [&window](CanvasWidget const* canvas) -> Document* {
        DocumentSession* session = window.session_for_canvas(canvas);
        return session != nullptr ? &session->document : nullptr;
    };
    return services;
}

} // namespace

TypeToolEditor::TypeToolEditor(QMainWindow& window, WindowServices& services, TypeToolServices hooks)
    : QObject(&window)
    , window_(window)
    , window_services_(services)
    , services_(std::move(hooks))
    , text_layers_(text_layer_services(services))
{
    setObjectName(QStringLiteral("typeToolEditor"));
}

TypeToolEditor::~TypeToolEditor() = default;

CanvasWidget* TypeToolEditor::canvas() const
{
    return window_services_.active_canvas();
}

Document* TypeToolEditor::document() const
{
    return window_services_.has_active_document() ? &window_services_.document() : nullptr;
}

void TypeToolEditor::status(QString const& text) const
{
    window_services_.show_status(text);
}

void TypeToolEditor::clear_stale_history_status() const
{
    // An undo or redo of the text says so until the next keystroke; a step
    // of the text history sets it again after the change it made.
    QString const shown = window_.statusBar()->currentMessage();
    if (shown == QCoreApplication::translate("velmor::ui::MainWindow", "Undo")
        || shown == QCoreApplication::translate("velmor::ui::MainWindow", "Redo")) {
        window_.statusBar()->clearMessage();
    }
}

void TypeToolEditor::refresh_layers() const
{
    window_services_.refresh_layer_list();
    window_services_.refresh_layer_controls();
}

void TypeToolEditor::refresh_options_bar() const
{
    if (services_.refresh_options_bar) {
        services_.refresh_options_bar();
    }
}

void TypeToolEditor::refresh_text_color_button() const
{
    if (services_.refresh_text_color_button) {
        services_.refresh_text_color_button();
    }
}

void TypeToolEditor::repaint_layer(std::uint64_t layer_id) const
{
    CanvasWidget* view = canvas();
    Document* doc = document();
    Layer const* layer = doc != nullptr ? doc->find_layer(layer_id) : nullptr;
    if (view != nullptr && layer != nullptr) {
        Rect const r = layer_render_bounds(*layer);
        view->document_changed_effect_bounds(QRect(r.x, r.y, r.width, r.height));
    }
}

QTextEdit* TypeToolEditor::active_editor() const
{
    CanvasWidget* view = canvas();
    if (view == nullptr) {
        return nullptr;
    }
    auto* editor = view->findChild<QTextEdit*>(QStringLiteral("inlineTextEditor"));
    return editor != nullptr && !editor->property("velmor.textEditorFinished").toBool() ? editor : nullptr;
}

void TypeToolEditor::add_text_at(QPoint point, QRect rect)
{
    CanvasWidget* view = canvas();
    if (view == nullptr) {
        return;
    }
    if (view->free_transform_active()) {
        view->finish_free_transform();
    }
    if (services_.select_type_tool) {
        services_.select_type_tool();
    }
    if (active_editor() != nullptr && commit_active_text_editor()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    Document* doc = document();
    if (doc == nullptr) {
        return;
    }
    double const zoom = view->zoom();
    std::optional<std::uint64_t> const restore_id = doc->active_layer_id();

    // Starting values from the options bar.
    TextEditStart start;
    auto* font_combo = option<QFontComboBox>("textFontCombo");
    start.family = font_combo != nullptr ? font_combo->currentFont().family() : window_.font().family();
    auto* size_spin = option<QDoubleSpinBox>("textSizeSpin");
    start.size = size_spin != nullptr ? text_points_to_pixels(size_spin->value(), *doc) : 48;
    auto* bold_button = option<QAbstractButton>("textBoldButton");
    auto* italic_button = option<QAbstractButton>("textItalicButton");
    start.bold = bold_button != nullptr && bold_button->isChecked();
    start.italic = italic_button != nullptr && italic_button->isChecked();
    start.anti_alias = smoothing_combo_value(option<QComboBox>("textSmoothingCombo"));
    start.color = view->primary_color();
    place_new_text(start, point, rect, doc->width());

    Layer* edited = nullptr;
    if (restore_id) {
        Layer* active = doc->find_layer(*restore_id);
        // The press opens the active text only where the canvas would:
        // on its glyphs or in its box, not in the empty rows below it.
        if (active != nullptr && layer_is_text(*active) && type_press_opens_text(*active, point)) {
            edited = active;
        }
    }
    TextEditOpening opening;
    if (edited != nullptr) {
        if ((layer_effective_lock_flags(doc->layers(), edited->id()) & layer_lock_image_pixels) != 0) {
            status(WindowTexts::tr("Layer pixels are locked."));
            return;
        }
        read_text_edit_start_from_layer(*edited, start);
        opening = analyse_text_layer_opening(*edited, start, QPointF(point));
        if (opening.needs_font_check) {
            QStringList const missing = missing_text_layer_fonts(start.family, start.runs);
            if (!confirm_missing_psd_text_fonts(&window_, missing)) {
                status(WindowTexts::tr("Canceled text edit"));
                return;
            }
            opening.source_raster = true;
        }
        // Load the options bar from the layer.
        if (font_combo != nullptr) {
            QSignalBlocker const block(font_combo);
            font_combo->setCurrentFont(font_for_stored_family(start.family));
        }
        if (size_spin != nullptr) {
            QSignalBlocker const block(size_spin);
            size_spin->setValue(
                text_pixels_to_points(std::max(int(std::round(start.display_scale * start.size)), 1), *doc));
        }
        for (auto [button, on] : {std::pair{bold_button, start.bold}, std::pair{italic_button, start.italic}}) {
            if (button != nullptr) {
                QSignalBlocker const block(button);
                button->setChecked(on);
            }
        }
        if (auto* smoothing = option<QComboBox>("textSmoothingCombo")) {
            QSignalBlocker const block(smoothing);
            set_text_smoothing_combo_value(smoothing, start.anti_alias);
        }
    } else {
        Layer layer(doc->allocate_layer_id(), WindowTexts::tr("Type").toStdString(),
            make_solid_pixels(1, 1, Qt::transparent, PixelFormat::rgba8()));
        layer.set_bounds(Rect{start.x, start.y, 1, 1});
        TextLayerData data;
        data.text = WindowTexts::tr("Type");
        data.font_family = start.family;
        data.size = std::max(start.size, 1);
        data.bold = start.bold;
        data.italic = start.italic;
        data.anti_alias = start.anti_alias;
        data.box_flow = start.box_flow;
        data.box_width = start.width;
        data.box_height = start.height;
        write_text_layer_metadata(layer, data, start.color, QString(), QString(), start.width, start.height);
        layer.metadata()["velmor.internal.provisional_text"] = "true";
        opening.provisional_id = layer.id();
        doc->add_layer(std::move(layer));
        refresh_layers();
        view->document_changed(QRect(start.x, start.y, 1, 1));
    }

    // The editor.
    auto* editor = new InlineTextEdit(view);
    QFont font = make_text_run_font(start.family, editor_text_pixel_size(zoom * start.size), start.bold,
        start.italic, start.anti_alias);
    editor->setFont(font);
    editor->document()->setDocumentMargin(0);
    editor->document()->setDefaultFont(font);
    editor->setFrameShape(QFrame::NoFrame);
    editor->setAttribute(Qt::WA_TranslucentBackground);
    editor->viewport()->setAttribute(Qt::WA_TranslucentBackground);
    editor->viewport()->setAutoFillBackground(false);
    editor->setLineWrapMode(start.box_flow ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    set_text_edit_properties(editor, start, opening, edited, zoom, restore_id, *doc);
    // Hidden only once the edit has recorded how it was shown.
    if (edited != nullptr && !opening.source_raster) {
        edited->set_visible(false);
        repaint_layer(edited->id());
    }
    // A style sheet set after the font would polish the font back to the
    // application's.
    editor->setStyleSheet(inline_text_editor_style(start.color, font.pixelSize()));
    editor->setFont(font);
    fill_text_editor_content(editor, start, font, zoom, WindowTexts::tr("Type"));
    if (edited != nullptr) {
        fit_imported_text_editor(editor, *edited, start, opening, QPointF(point), zoom);
    }
    if (edited == nullptr) {
        editor->selectAll();
    }
    editor->setGeometry(text_editor_frame_geometry(editor,
        view->widget_position_for_document_point(QPoint(start.x, start.y)),
        QSize(std::max(int(std::round(zoom * start.width)), 80), std::max(int(std::round(zoom * start.height)), 32))));
    connect_editor(editor);
    editor->show();
    editor->installEventFilter(&window_);
    editor->viewport()->installEventFilter(&window_);
    relayout_text_editor(editor, true);
    reset_text_editor_scroll(editor);
    if (edited != nullptr) {
        QPoint at;
        if (opening.local_click) {
            QPointF local = *opening.local_click;
            // On bent text the click is followed back through the warp to
            // the letter it bent there.
            std::optional<TextWarp> const warp = opening.warped ? text_warp_from_layer(*edited) : std::nullopt;
            if (std::optional<WarpPoint> const flat
                = warp ? text_warp_source_point(*warp, {local.x(), local.y()}) : std::nullopt) {
                local = QPointF(flat->first, flat->second);
            }
            at = QPoint(int(std::round(zoom * local.x())), int(std::round(zoom * local.y())));
        } else {
            at = editor->viewport()->mapFrom(view, view->widget_position_for_document_point(point));
        }
        editor->setTextCursor(editor->cursorForPosition(at));
    }
    new TextEditHistory(editor);
    update_text_editor_handles(editor);
    if (editor->property("velmor.textPreviewEnabled").toBool()
        && (!editor->property("velmor.expensiveTextStylePreview").toBool() || opening.transformed)) {
        update_text_editor_preview(editor);
    }
    schedule_text_editor_preview(editor);
    editor->setFocus(Qt::OtherFocusReason);
    sync_text_options_from_active_editor();
    sync_text_alignment_buttons_from_editor();
    update_text_editor_preview_geometry(editor);
    refresh_text_color_button();
    install_edit_endings(editor);
    refresh_options_bar();
    window_services_.update_undo_redo_actions();
    // What the status bar said belonged to an edit or a step before this one.
    window_.statusBar()->clearMessage();
}

void TypeToolEditor::connect_editor(QTextEdit* editor)
{
    // The editor may outlive this object while the window is torn down.
    QPointer<TypeToolEditor> self(this);
    QPointer<QTextEdit> guarded = editor;
    connect(editor, &QTextEdit::textChanged, editor, [this, self, guarded] {
        if (!self || !guarded) {
            return;
        }
        clear_stale_history_status();
        mark_text_editor_changed(guarded);
        if (!guarded->property("velmor.relayoutingTextEditor").toBool()) {
            relayout_text_editor(guarded, true);
            reset_text_editor_scroll(guarded);
            schedule_text_editor_preview(guarded);
        }
    });
    for (QScrollBar* bar : {editor->horizontalScrollBar(), editor->verticalScrollBar()}) {
        auto reset = [guarded] { reset_text_editor_scroll(guarded); };
        connect(bar, &QScrollBar::valueChanged, editor, reset);
        connect(bar, &QScrollBar::rangeChanged, editor, reset);
    }
    connect(editor, &QTextEdit::cursorPositionChanged, editor, [this, self, guarded] {
        if (!self || !guarded || guarded->property("velmor.textEditorFinished").toBool()) {
            return;
        }
        reset_text_editor_scroll(guarded);
        sync_text_options_from_active_editor();
        sync_text_alignment_buttons_from_editor();
        update_text_editor_preview_geometry(guarded);
        update_text_editor_transform_overlay(guarded);
    });
    connect(editor, &QTextEdit::selectionChanged, editor, [this, self, guarded] {
        if (!self || !guarded || guarded->property("velmor.textEditorFinished").toBool()) {
            return;
        }
        sync_text_options_from_active_editor();
        update_text_editor_preview_geometry(guarded);
        update_text_editor_transform_overlay(guarded);
    });
}

void TypeToolEditor::install_edit_endings(QTextEdit* editor)
{
    // The first of the shortcuts and the focus handler to end the edit wins;
    // the teardown's own focus changes then find the flag set.
    auto ended = std::make_shared<bool>(false);
    QPointer<TypeToolEditor> self(this);
    QPointer<QTextEdit> guarded = editor;
    auto commit = [this, self, guarded, ended] {
        if (!self || !guarded || *ended) {
            return;
        }
        *ended = true;
        QPoint const position(
            guarded->property("velmor.documentTextX").toInt(), guarded->property("velmor.documentTextY").toInt());
        commit_text_editor(guarded, position, id_property(guarded, "velmor.editingLayerId"));
    };
    auto* commit_shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), editor);
    commit_shortcut->setContext(Qt::WindowShortcut);
    connect(commit_shortcut, &QShortcut::activated, editor, commit);
    auto* cancel_shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), editor);
    cancel_shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(cancel_shortcut, &QShortcut::activated, editor, [this, self, guarded, ended] {
        if (!self || !guarded || *ended) {
            return;
        }
        *ended = true;
        cancel_text_editor(guarded, id_property(guarded, "velmor.editingLayerId"));
    });
    connect(qApp, &QApplication::focusChanged, editor, [this, self, guarded, commit](QWidget* old, QWidget* now) {
        if (!self || !guarded || guarded->property("velmor.textEditorFinished").toBool()
            || (services_.closing && services_.closing())) {
            return;
        }
        CanvasWidget* view = canvas();
        auto inside = [](QWidget* widget, QWidget* container) {
            return widget != nullptr && container != nullptr && (widget == container || container->isAncestorOf(widget));
        };
        bool const now_in_editor = inside(now, guarded);
        bool const now_on_canvas = inside(now, view);
        if (now_in_editor || !(now_on_canvas || inside(old, guarded))) {
            return;
        }
        // The colour panel picking the text colour keeps the edit open.
        for (QWidget* widget : {old, now}) {
            for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
                QString const target = w->property("velmor.colorTarget").toString();
                if (target == QLatin1String("text") || target == QLatin1String("foreground")) {
                    return;
                }
            }
        }
        // A press on a corner handle, or on the transformed-text overlay
        // where it takes the press, moves the focus to the canvas (neither
        // takes focus itself) but goes on editing. The overlay's text is
        // kept too: a click there places the caret.
        // A press of the right or middle button pans the canvas, which
        // the toolkit gave the focus on the press: the keys go back to the
        // text, and the edit goes on.
        if (now == view && view != nullptr
            && (QGuiApplication::mouseButtons() & (Qt::RightButton | Qt::MiddleButton)) != 0) {
            guarded->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (now == view && view != nullptr) {
            QPoint const pointer = view->mapFromGlobal(QCursor::pos());
            if (text_editor_resize_handle_at(pointer) != nullptr
                || transform_overlay_takes_press(guarded, pointer, false)) {
                return;
            }
        }
        if (is_text_option_widget(now)) {
            return;
        }
        // The menu bar holds the keys only while its menus are walked (a
        // menu closed with Escape leaves it so) and gives them back to the
        // edit when it is left.
        if (qobject_cast<QMenuBar*>(now) != nullptr) {
            return;
        }
        if (now_on_canvas && QGuiApplication::mouseButtons().testFlag(Qt::LeftButton)
            && services_.set_swallow_next_canvas_press) {
            services_.set_swallow_next_canvas_press(true);
        }
        commit();
    });
}

bool TypeToolEditor::commit_active_text_editor()
{
    CanvasWidget* view = canvas();
    auto* editor = view != nullptr ? view->findChild<QTextEdit*>(QStringLiteral("inlineTextEditor")) : nullptr;
    if (editor == nullptr) {
        return false;
    }
    QPoint const position(editor->property("velmor.documentTextX").toInt(), editor->property("velmor.documentTextY").toInt());
    commit_text_editor(editor, position, id_property(editor, "velmor.editingLayerId"));
    return true;
}

bool TypeToolEditor::cancel_active_text_editor()
{
    CanvasWidget* view = canvas();
    auto* editor = view != nullptr ? view->findChild<QTextEdit*>(QStringLiteral("inlineTextEditor")) : nullptr;
    if (editor == nullptr) {
        return false;
    }
    cancel_text_editor(editor, id_property(editor, "velmor.editingLayerId"));
    return true;
}

void TypeToolEditor::finish_active_text_editor()
{
    if (commit_active_text_editor()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void TypeToolEditor::sync_text_options_from_active_editor()
{
    QTextEdit* editor = active_editor();
    CanvasWidget* view = canvas();
    if (editor == nullptr || view == nullptr) {
        return;
    }
    QTextCharFormat const format = text_editor_char_format_at_cursor(editor);
    QFont const font = format.font();
    QString const family = text_format_family(format, editor->property("velmor.documentTextFamily").toString());
    if (!family.trimmed().isEmpty()) {
        if (auto* combo = option<QFontComboBox>("textFontCombo")) {
            QSignalBlocker const block(combo);
            combo->setCurrentFont(font_for_stored_family(family));
        }
        editor->setProperty("velmor.documentTextFamily", family);
    }
    double const zoom = std::max(view->zoom(), 0.001);
    double size = 0;
    if (font.pixelSize() >= 1 || format.hasProperty(TextExactSizeProperty)) {
        // The run's own size, before its vertical scale and before the
        // zoom's rounding: 100 pixels shown at 81.45 % are 81, and 81 taken
        // back would be 99.
        size = text_format_exact_size(format) / zoom;
    } else if (font.pointSizeF() > 0 && std::round(font.pointSizeF()) >= 1) {
        size = std::round(font.pointSizeF()) / zoom;
    } else {
        size = std::max(editor->property("velmor.documentTextSize").toInt(), 1);
    }
    if (auto* spin = option<QDoubleSpinBox>("textSizeSpin"); spin != nullptr && document() != nullptr) {
        double const scale = text_editor_size_display_scale(editor);
        double const points = std::max(scale * std::max(size, 1.0), 1.0) * 72.0 / text_size_ppi(*document());
        QSignalBlocker const block(spin);
        spin->setValue(std::clamp(points, spin->minimum(), spin->maximum()));
    }
    if (auto* bold = option<QAbstractButton>("textBoldButton")) {
        QSignalBlocker const block(bold);
        bold->setChecked(font.weight() > 500);
    }
    if (auto* italic = option<QAbstractButton>("textItalicButton")) {
        QSignalBlocker const block(italic);
        italic->setChecked(font.style() != QFont::StyleNormal);
    }
    if (auto* smoothing = option<QComboBox>("textSmoothingCombo")) {
        QSignalBlocker const block(smoothing);
        set_text_smoothing_combo_value(
            smoothing, std::clamp(editor->property("velmor.documentTextAntiAlias").toInt(), 0, max_text_anti_alias));
    }
    if (std::optional<QColor> const color = text_format_foreground_color(format)) {
        editor->setProperty("velmor.documentTextColor", *color);
    }
    refresh_text_color_button();
    sync_text_character_dialog_from_editor();
}

void TypeToolEditor::sync_text_alignment_buttons_from_editor()
{
    auto* left = option<QAbstractButton>("textAlignLeftButton");
    auto* center = option<QAbstractButton>("textAlignCenterButton");
    auto* right = option<QAbstractButton>("textAlignRightButton");
    if (left == nullptr || center == nullptr || right == nullptr || canvas() == nullptr) {
        return;
    }
    QTextEdit* editor = active_editor();
    Qt::Alignment const a = editor != nullptr ? editor->alignment() : Qt::AlignLeft;
    for (auto [button, on] : {std::pair{left, !a.testFlag(Qt::AlignRight) && !a.testFlag(Qt::AlignHCenter)},
             std::pair{center, a.testFlag(Qt::AlignHCenter)}, std::pair{right, a.testFlag(Qt::AlignRight)}}) {
        QSignalBlocker const block(button);
        button->setChecked(on);
    }
}

} // namespace velmor::ui
