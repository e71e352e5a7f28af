// The inline editor at the canvas zoom: its font, wrap, size and place
// follow the zoom and its properties, and the corner handles that resize
// the text box follow the editor.
#include "ui/main_window/text/type_tool_editor.h"
#include "ui/main_window/window_services.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/text/transformed_text_overlay.h"
#include "ui/shell/color/color_dialogs.h"
#include "ui/text/font_matching.h"
#include "ui/text/inline_text_edit.h"
#include "ui/text/text_caret_layout.h"
#include "ui/text/text_document_scaling.h"
#include "ui/text/text_editor_placement.h"
#include "ui/text/text_format_properties.h"
#include "ui/text/text_layer_metadata.h"
#include "ui/text/text_run_strings.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QPointingDevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <cmath>

namespace velmor::ui {

namespace {

// One row per corner of the text box. The name is the object name under which
// update_text_editor_handles finds a handle again. The corner string is stored on the handle, and
// the resize code later searches it for "Left", "Right", "top" and "bottom", so its spelling
// decides which edges a drag moves.
struct HandleCorner {
    char const* name;
    char const* corner;
    Qt::CursorShape cursor;
};

// Opposite corners lie on the same diagonal and so share a cursor: SizeFDiag for top left and
// bottom right, SizeBDiag for the other two.
constexpr std::array<HandleCorner, 4> handle_corners = {{
    {"textBoxResizeHandleTopLeft", "topLeft", Qt::SizeFDiagCursor},
    {"textBoxResizeHandleTopRight", "topRight", Qt::SizeBDiagCursor},
    {"textBoxResizeHandleBottomLeft", "bottomLeft", Qt::SizeBDiagCursor},
    {"textBoxResizeHandleBottomRight", "bottomRight", Qt::SizeFDiagCursor},
}};

// A corner square of the text box; the bottom-right one carries a plus
// while the box holds more text than it shows, as the usual editors mark an
// overflowing frame.
class TextBoxCornerHandle : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // A plain QWidget subclass does not draw its style sheet background by itself, so the style is
    // asked for PE_Widget first and the plus goes on top. On the 9 pixel handle the centre is 4
    // and each bar runs from pixel 2 to 6, clear of the border.
    void paintEvent(QPaintEvent*) override
    {
        QStyleOption option;
        option.initFrom(this);
        QPainter painter(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
        if (!property("velmor.textOverflow").toBool()) {
            return;
        }
        int const cx = width() / 2;
        int const cy = height() / 2;
        painter.fillRect(QRect(2, cy, width() - 4, 1), QColor(200, 30, 30));
        painter.fillRect(QRect(cx, 2, 1, height() - 4), QColor(200, 30, 30));
    }
};

// An unset property is an invalid QVariant, whose toInt reports failure, and gives the fallback. A
// stored zero or negative number converts well and comes back as it is, which is why the callers
// clamp the result again.
int int_property_or(QObject const* object, char const* name, int fallback)
{
    bool ok = false;
    int const value = object->property(name).toInt(&ok);
    return ok ? value : fallback;
}

// Flags a property for the length of a call, whichever way it returns.
class PropertyFlagScope {
public:
    // The object must outlive the scope, and the name is kept as a bare pointer, so pass a
    // literal. The destructor writes false rather than the former value: a nested scope on the
    // same flag would clear it too early.
    PropertyFlagScope(QObject* object, char const* name)
        : object_(object)
        , name_(name)
    {
        object_->setProperty(name_, true);
    }
    ~PropertyFlagScope() { object_->setProperty(name_, false); }
    PropertyFlagScope(PropertyFlagScope const&) = delete;
    PropertyFlagScope& operator=(PropertyFlagScope const&) = delete;

private:
    QObject* object_;
    char const* name_;
};

} // namespace

// Derives the editor's whole look from its document properties and the zoom, in view pixels, and
// for unboxed text writes the resulting size back in document pixels. The flag stops a nested
// call, and mark_text_editor_changed returns early while it is set, so changes made in here are
// not counted as the user's edits. allow_grow matters only for unboxed text without aligned
// paragraphs.
void TypeToolEditor::relayout_text_editor(QTextEdit* editor, bool allow_grow)
{
    CanvasWidget* view = canvas();
    if (editor == nullptr || view == nullptr || editor->property("velmor.relayoutingTextEditor").toBool()) {
        return;
    }
    PropertyFlagScope const relayouting(editor, "velmor.relayoutingTextEditor");
    // The floor keeps the divisions by k further down finite and the text from shrinking to
    // nothing.
    double const k = std::max(view->zoom(), 0.05);
    bool const box = is_box_text_flow(editor->property("velmor.documentTextFlow").toString());
    int const x = editor->property("velmor.documentTextX").toInt();
    int const y = editor->property("velmor.documentTextY").toInt();
    bool zoom_ok = false;
    // This is the zoom to which the document's formats are scaled at present. The first call only
    // records it. Later calls scale by the ratio, so going from 1.0 to 1.5 multiplies by 1.5. A
    // difference within the tolerance leaves the stored value alone, so small steps add up against
    // it until they count.
    double const stored_zoom = editor->property("velmor.editorZoom").toDouble(&zoom_ok);
    if (!zoom_ok) {
        editor->setProperty("velmor.editorZoom", k);
    } else if (stored_zoom > 0 && std::abs(stored_zoom - k) > 1e-4) {
        editor->setProperty("velmor.editorZoom", k);
        scale_text_document(editor->document(), k / stored_zoom);
    }
    QColor color = editor->property("velmor.documentTextColor").value<QColor>();
    if (!color.isValid()) {
        color = view->primary_color();
    }
    // The fallback covers an unset size, the outer maximum a stored zero or negative one.
    int const size = std::max(int_property_or(editor, "velmor.documentTextSize", 1), 1);
    int const anti_alias = std::clamp(int_property_or(editor, "velmor.documentTextAntiAlias", 3), 0, max_text_anti_alias);
    QFont font = editor->font();
    font.setPixelSize(editor_text_pixel_size(k * size));
    apply_text_anti_alias_mode(font, anti_alias);
    // The style sheet names the pixel size too: its polish otherwise puts
    // the application's font size back over the editor's own.
    editor->setStyleSheet(inline_text_editor_style(color, font.pixelSize())
        + QStringLiteral(" QTextEdit { font-size: %1px; }").arg(font.pixelSize()));
    editor->setFont(font);
    editor->document()->setDefaultFont(font);
    apply_text_anti_alias_to_document(editor->document(), anti_alias);
    QTextCursor const cursor = editor->textCursor();
    // An empty document or paragraph has no characters to carry a format, so the typing format
    // must be set anew or the next letter would come in at the old size. A block length of 1 is
    // the paragraph separator alone. A selection is left out because setCurrentCharFormat would
    // overwrite the format of the selected runs.
    if (editor->toPlainText().isEmpty()
        || (!cursor.hasSelection() && cursor.block().isValid() && cursor.block().length() <= 1)) {
        editor->document()->setDefaultFont(font);
        QTextCharFormat typing = base_text_char_format(font, color);
        // The font holds a whole number of pixels, so the exact product is kept beside it: size 15
        // at zoom 1.5 is 22.5.
        typing.setProperty(TextUnroundedPixelSizeProperty, k * size);
        editor->setCurrentCharFormat(typing);
        editor->viewport()->update();
    }
    int const w = std::max(int_property_or(editor, "velmor.documentTextWidth", min_text_box_side), min_text_box_side);
    int const h = std::max(int_property_or(editor, "velmor.documentTextHeight", min_text_box_side), min_text_box_side);
    // The document's own option is copied and changed, so that settings not touched here stay as
    // they were.
    QTextOption option = editor->document()->defaultTextOption();
    option.setWrapMode(box ? QTextOption::WordWrap : QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    editor->document()->setDefaultTextOption(option);
    int e = 0;
    int u = 0;
    if (box) {
        editor->setLineWrapMode(QTextEdit::WidgetWidth);
        // A box has its size from the properties alone, whatever text it holds: 200 by 100 at zoom
        // 1.5 becomes 300 by 150 view pixels. Unlike the other branch, this one writes nothing
        // back.
        e = std::max(int(std::round(k * w)), 1);
        editor->document()->setTextWidth(e);
        u = std::max(int(std::round(k * h)), 1);
    } else {
        editor->setLineWrapMode(QTextEdit::NoWrap);
        // A width of -1 lifts the limit on the lines, so that idealWidth gives the widest line and
        // not the width left by an earlier layout. It has to come before the measurement.
        editor->document()->setTextWidth(-1);
        double const ideal = editor->document()->idealWidth();
        int const need = int(std::ceil(ideal)) + 6;
        bool aligned = false;
        // One paragraph that is right aligned, centred or justified is enough, as such lines need
        // a definite width to align within.
        for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next()) {
            Qt::Alignment const a = block.blockFormat().alignment();
            if (a.testFlag(Qt::AlignRight) || a.testFlag(Qt::AlignHCenter) || a.testFlag(Qt::AlignJustify)) {
                aligned = true;
                break;
            }
        }
        if (aligned) {
            // Aligned text takes its width from the content on every relayout, growing or
            // shrinking even when allow_grow is false. An ideal width of 150.3 needs 151 + 6 = 157
            // pixels, which at zoom 2 is stored as 79.
            e = std::max(need, 80);
            editor->setProperty("velmor.documentTextWidth", std::max(int(std::ceil(e / k)), 1));
            // The committed text aligns its lines within its widest one:
            // so does the edit, whatever room the caret is given beside it.
            editor->setLineWrapMode(QTextEdit::FixedPixelWidth);
            editor->setLineWrapColumnOrWidth(std::max(int(std::ceil(ideal)), 1));
        } else {
            // Other unboxed text keeps its stored width unless it may grow. With width 100, zoom
            // 1.5 and a need of 180, it becomes 180 and stores 120 when allow_grow is set, and
            // otherwise stays at 150 and stores 100. The stored width is never reduced here.
            int const q = std::max(int(std::round(k * w)), 80);
            e = allow_grow ? std::max(q, need) : q;
            editor->setProperty("velmor.documentTextWidth", std::max(int(std::ceil(e / k)), w));
        }
        editor->document()->setTextWidth(e);
        // The editor holds the lines as they are drawn, which leading may
        // spread beyond its own.
        double const laid_out
            = std::max(editor->document()->size().height(), text_editor_drawn_lines_bottom(editor));
        // The height covers the drawn lines plus 2 pixels, but at least 1.45 times the text size
        // and at least 32. With size 24 at zoom 2 and 60 pixels of lines, 62 loses to 70, and 35
        // is stored as the document height.
        u = std::max(std::max(int(std::ceil(laid_out)), 30) + 2, std::max(int(std::ceil(1.45 * k * size)), 32));
        editor->setProperty("velmor.documentTextHeight", std::max(int(std::ceil(u / k)), 16));
    }
    editor->setGeometry(text_editor_frame_geometry(
        editor, view->widget_position_for_document_point(QPoint(x, y)), QSize(std::max(e, 1), u)));
    if (Document const* doc = document()) {
        // The edit is drawn only where the commit can land.
        QPoint const first = view->widget_position_for_document_point(QPoint(0, 0));
        QPoint const past = view->widget_position_for_document_point(QPoint(doc->width(), doc->height()));
        // QRect takes its bottom right corner as inclusive, hence the step back by one pixel: a
        // canvas that ends at 800 has 799 as its last column.
        editor->setProperty("velmor.documentCanvasRect", QRect(first, past - QPoint(1, 1)));
    }
    // The order matters. The overlay update sets or clears the flag that the handle update reads,
    // and both need the geometry set above.
    update_text_editor_transform_overlay(editor);
    update_text_editor_handles(editor);
    editor->updateGeometry();
    reset_text_editor_scroll(editor);
    update_text_editor_preview_geometry(editor);
    editor->viewport()->update();
}

// Changes of a canvas other than the current one are ignored. The document info is refreshed even
// when no text is being edited. The editor is laid out without allow_grow, so that a zoom does not
// widen it to its content.
void TypeToolEditor::handle_canvas_view_changed(CanvasWidget* view)
{
    if (view == nullptr || view != canvas()) {
        return;
    }
    window_services_.refresh_document_info();
    auto* editor = view->findChild<QTextEdit*>(QStringLiteral("inlineTextEditor"));
    if (editor != nullptr && !editor->property("velmor.textEditorFinished").toBool()) {
        relayout_text_editor(editor, false);
        reset_text_editor_scroll(editor);
    }
}

// Makes the four handles on first use and afterwards finds them by name and moves them. They are
// children of the canvas, not of the editor, and share its coordinates with the editor's geometry.
// While the transform overlay is active there are none.
void TypeToolEditor::update_text_editor_handles(QTextEdit* editor)
{
    CanvasWidget* view = canvas();
    if (editor == nullptr || view == nullptr) {
        return;
    }
    if (editor->property("velmor.transformedPreviewOverlayActive").toBool()) {
        remove_text_editor_handles(editor);
        return;
    }
    QRect const g = editor->geometry();
    for (HandleCorner const& corner : handle_corners) {
        auto* handle = view->findChild<QWidget*>(QLatin1String(corner.name), Qt::FindDirectChildrenOnly);
        if (handle == nullptr) {
            handle = new TextBoxCornerHandle(view);
            handle->setObjectName(QLatin1String(corner.name));
            // The removal, the hit test and is_text_option_widget know a handle by this mark, not
            // by its type or name.
            handle->setProperty("velmor.textResizeHandle", true);
            handle->setProperty("velmor.textResizeCorner", QLatin1String(corner.corner));
            handle->setCursor(corner.cursor);
            handle->setFocusPolicy(Qt::NoFocus);
            handle->setAttribute(Qt::WA_StyledBackground);
            handle->setMouseTracking(true);
            handle->setStyleSheet(
                QStringLiteral("background: rgb(245, 248, 252); border: 1px solid rgb(35, 38, 44); border-radius: 1px;"));
            // The handle class has no mouse code of its own; its events pass through the window's
            // filter first.
            handle->installEventFilter(&window_);
        }
        QString const name = QLatin1String(corner.corner);
        // The editor's right and bottom edges are inclusive coordinates.
        int const cx = name.contains(QLatin1String("Right")) ? g.right() + 1 : g.left();
        int const cy = name.contains(QLatin1String("bottom"), Qt::CaseInsensitive) ? g.bottom() + 1 : g.top();
        // Both corners of the QRect are inclusive, so this is a 9 pixel square centred on the
        // corner. An editor at 100 with width 200 has its right corner at 300, and the handle
        // covers 296 to 304.
        handle->setGeometry(QRect(QPoint(cx - 4, cy - 4), QPoint(cx + 4, cy + 4)));
        bool const overflow = name == QLatin1String("bottomRight") && text_editor_box_hides_lines(editor);
        if (handle->property("velmor.textOverflow").toBool() != overflow) {
            handle->setProperty("velmor.textOverflow", overflow);
            handle->update();
        }
        // A child added to a parent that is already shown starts hidden. Raising it on each pass
        // keeps it above the editor, which it half covers.
        handle->show();
        handle->raise();
    }
}

// Goes by the mark on the canvas's children and does not use the editor. The handles vanish at
// once, but their deletion waits for the event loop, so a handle whose event is still being
// handled stays valid.
void TypeToolEditor::remove_text_editor_handles(QTextEdit*)
{
    CanvasWidget* view = canvas();
    if (view == nullptr) {
        return;
    }
    for (QWidget* child : view->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->property("velmor.textResizeHandle").toBool()) {
            child->hide();
            child->deleteLater();
        }
    }
}

// Takes a point in canvas coordinates and gives each handle 8 more pixels on every side. In a
// small box these zones overlap, so the nearest centre wins: with centres at 100 and 120 in the
// same row, 111 is in both zones and goes to the second. On a tie the first one found stays.
QWidget* TypeToolEditor::text_editor_resize_handle_at(QPoint q) const
{
    CanvasWidget* view = canvas();
    if (view == nullptr) {
        return nullptr;
    }
    QWidget* best = nullptr;
    long long best_distance = 0;
    for (QWidget* child : view->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isHidden() || !child->property("velmor.textResizeHandle").toBool()) {
            continue;
        }
        QRect const grown = child->geometry().adjusted(-8, -8, 8, 8);
        if (!grown.contains(q)) {
            continue;
        }
        long long const cx = (grown.left() + grown.right()) / 2;
        long long const cy = (grown.top() + grown.bottom()) / 2;
        long long const distance = (cx - q.x()) * (cx - q.x()) + (cy - q.y()) * (cy - q.y());
        if (best == nullptr || distance < best_distance) {
            best = child;
            best_distance = distance;
        }
    }
    return best;
}

// Runs a drag in three steps: the press stores the start on the handle, each move computes the box
// afresh from that start, and the release clears it. It returns true only for events it has used
// up.
bool TypeToolEditor::handle_text_editor_resize_event(QWidget* handle, QTextEdit* editor, QEvent* event)
{
    CanvasWidget* view = canvas();
    if (editor == nullptr || handle == nullptr || view == nullptr) {
        return false;
    }
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (mouse == nullptr) {
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        // Global coordinates are needed because the handle itself moves with each relayout, which
        // would shift positions measured within it.
        handle->setProperty("velmor.dragStartGlobal", mouse->globalPosition().toPoint());
        handle->setProperty("velmor.dragStartX", editor->property("velmor.documentTextX").toInt());
        handle->setProperty("velmor.dragStartY", editor->property("velmor.documentTextY").toInt());
        handle->setProperty("velmor.dragStartWidth", editor->property("velmor.documentTextWidth").toInt());
        handle->setProperty("velmor.dragStartHeight", editor->property("velmor.documentTextHeight").toInt());
        editor->setProperty("velmor.activeTextResizeHandleName", handle->objectName());
        // The grab keeps the moves coming once the pointer has left the small square; the release
        // below must give it back.
        handle->grabMouse();
        event->accept();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // An invalid value stands for "no drag", and the move branch tests for it.
        handle->setProperty("velmor.dragStartGlobal", QVariant());
        editor->setProperty("velmor.activeTextResizeHandleName", QVariant());
        handle->releaseMouse();
        event->accept();
        return true;
    }
    if (event->type() != QEvent::MouseMove || !mouse->buttons().testFlag(Qt::LeftButton)
        || !handle->property("velmor.dragStartGlobal").isValid()) {
        return false;
    }
    double const z = std::max(view->zoom(), 0.05);
    QPoint const global = mouse->globalPosition().toPoint();
    QPoint const start_global = handle->property("velmor.dragStartGlobal").toPoint();
    // The pointer's way is turned into document pixels: 30 on screen at zoom 1.5 are 20. Measuring
    // from the press each time keeps rounding errors from piling up.
    int const dx = int(std::round((global.x() - start_global.x()) / z));
    int const dy = int(std::round((global.y() - start_global.y()) / z));
    int const x0 = handle->property("velmor.dragStartX").toInt();
    int const y0 = handle->property("velmor.dragStartY").toInt();
    int const w0 = handle->property("velmor.dragStartWidth").toInt();
    int const h0 = handle->property("velmor.dragStartHeight").toInt();
    int left = x0;
    int top = y0;
    int right = x0 + std::max(w0, min_text_box_side);
    int bottom = y0 + std::max(h0, min_text_box_side);
    QString const corner = handle->property("velmor.textResizeCorner").toString();
    if (corner.contains(QLatin1String("Left"))) {
        // Only the dragged edges move, and each stops at the minimum side before the opposite one,
        // so the box can't turn inside out. With x 100 and width 200, a left handle dragged by 20
        // gives left 120 while right stays at 300.
        left = std::min(x0 + dx, right - min_text_box_side);
    }
    if (corner.contains(QLatin1String("Right"))) {
        right = std::max(right + dx, left + min_text_box_side);
    }
    if (corner.contains(QLatin1String("top"), Qt::CaseInsensitive)) {
        top = std::min(y0 + dy, bottom - min_text_box_side);
    }
    if (corner.contains(QLatin1String("bottom"), Qt::CaseInsensitive)) {
        bottom = std::max(bottom + dy, top + min_text_box_side);
    }
    // This must come before the flow becomes "box": on the first change it reads the flow to
    // choose the kind of preview, and should see the text as it was before the drag.
    mark_text_editor_changed(editor);
    // Dragging a handle turns unboxed text into a box, so the relayout below wraps it at the new
    // width.
    editor->setProperty("velmor.documentTextFlow", QStringLiteral("box"));
    for (char const* name : {"velmor.sourceVisibleAnchor", "velmor.sourceVisibleSize", "velmor.textRenderLocalRect",
             "velmor.textVisibleLocalRect"}) {
        // Setting an invalid QVariant removes a dynamic property, so later readers find these
        // unset instead of holding values from before the drag.
        editor->setProperty(name, QVariant());
    }
    bool keeps_transform = text_editor_transform_override(editor).has_value();
    if (!keeps_transform) {
        QVariant const id = editor->property("velmor.editingLayerId");
        Document const* doc = document();
        Layer const* layer = id.isValid() && doc != nullptr ? doc->find_layer(id.toULongLong()) : nullptr;
        keeps_transform = layer != nullptr && text_layer_qtransform(*layer).has_value();
    }
    if (keeps_transform) {
        // When the editor or its layer carries a transform, the new place is written as an
        // override too: a unit matrix whose offset is the box's top left corner. Without one, any
        // override is cleared and the position properties stand alone.
        set_text_editor_transform_override(editor, {1, 0, 0, 1, double(left), double(top)});
    } else {
        editor->setProperty("velmor.textTransformOverride", QVariant());
    }
    editor->setProperty("velmor.documentTextX", left);
    editor->setProperty("velmor.documentTextY", top);
    editor->setProperty("velmor.documentTextWidth", std::max(right - left, min_text_box_side));
    editor->setProperty("velmor.documentTextHeight", std::max(bottom - top, min_text_box_side));
    relayout_text_editor(editor, false);
    schedule_text_editor_preview(editor);
    event->accept();
    return true;
}

TransformedTextEditOverlay* TypeToolEditor::shown_transform_overlay(QTextEdit* editor) const
{
    CanvasWidget* view = canvas();
    if (editor == nullptr || view == nullptr) {
        return nullptr;
    }
    auto* overlay = transformed_text_overlay_of(view);
    // Shown, not visible: the overlay counts as soon as it is raised, also
    // on a canvas whose window is not on screen yet.
    return overlay != nullptr && overlay->editor() == editor && !overlay->isHidden() ? overlay : nullptr;
}

// A handle wins before the text is tried, and handles_only stops there. Otherwise the point must
// lie within 2 pixels of the overlay and, mapped back through the transform, within 4 units of the
// text's viewport. A point that can't be mapped is refused.
bool TypeToolEditor::transform_overlay_takes_press(QTextEdit* editor, QPointF canvas_point, bool handles_only) const
{
    TransformedTextEditOverlay const* overlay = shown_transform_overlay(editor);
    if (overlay == nullptr) {
        return false;
    }
    QPointF const local = canvas_point - QPointF(overlay->pos());
    if (overlay->handle_at(local) != 0) {
        return true;
    }
    if (handles_only || !QRectF(overlay->rect()).adjusted(-2, -2, 2, 2).contains(local)) {
        return false;
    }
    std::optional<QPointF> const text = overlay->map_overlay_point_to_text(local);
    return text && QRectF(overlay->viewport_rect()).adjusted(-4, -4, 4, 4).contains(*text);
}

// Hands mouse events that reached another widget to the overlay, by calling its handlers directly
// with the position in overlay coordinates. True means that the overlay accepted the event.
bool TypeToolEditor::handle_text_editor_transform_overlay_event(QTextEdit* editor, QEvent* event)
{
    CanvasWidget* view = canvas();
    if (editor == nullptr || view == nullptr || event == nullptr) {
        return false;
    }
    QEvent::Type const type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick
        && type != QEvent::MouseMove) {
        return false;
    }
    TransformedTextEditOverlay* overlay = shown_transform_overlay(editor);
    if (overlay == nullptr) {
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    QPoint const at = view->mapFromGlobal(mouse->globalPosition().toPoint());
    bool forward = false;
    // A drag under way gets its moves and its release wherever the pointer is. Without one, a
    // release or a move with the left button down belongs to a gesture begun elsewhere and is left
    // alone; presses, double clicks and hovering go by position.
    if (overlay->dragging()) {
        forward = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove;
    } else if (type == QEvent::MouseButtonRelease
        || (type == QEvent::MouseMove && mouse->buttons().testFlag(Qt::LeftButton))) {
        forward = false;
    } else {
        forward = transform_overlay_takes_press(editor, at, false);
    }
    if (!forward) {
        return false;
    }
    QMouseEvent handed(type, QPointF(at - overlay->pos()), mouse->globalPosition(), mouse->button(), mouse->buttons(),
        mouse->modifiers(), QPointingDevice::primaryPointingDevice());
    // A new mouse event starts out accepted. Clearing that first makes the test after the switch
    // show what the handler decided.
    handed.ignore();
    // The overlay may be refreshed by what its handler does to the editor,
    // but never deleted inside it: its removal is deferred.
    switch (type) {
    case QEvent::MouseButtonPress:
        overlay->mousePressEvent(&handed);
        break;
    case QEvent::MouseButtonRelease:
        overlay->mouseReleaseEvent(&handed);
        break;
    case QEvent::MouseButtonDblClick:
        overlay->mouseDoubleClickEvent(&handed);
        break;
    default:
        overlay->mouseMoveEvent(&handed);
        break;
    }
    if (!handed.isAccepted()) {
        return false;
    }
    event->accept();
    return true;
}

// Brings the overlay in line with the edit: it exists only while the preview paints the text and
// the layer's transform changes the shape. In all other cases it is taken down, which also covers
// a finished or missing editor.
void TypeToolEditor::update_text_editor_transform_overlay(QTextEdit* editor)
{
    CanvasWidget* view = canvas();
    Document const* doc = document();
    std::optional<QTransform> transform;
    if (editor != nullptr && view != nullptr && doc != nullptr && !editor->property("velmor.textEditorFinished").toBool()
        && editor->property("velmor.previewPaintsText").toBool()
        && !editor->property("velmor.usesPsdTextFrame").toBool()) {
        QVariant const id = editor->property("velmor.editingLayerId");
        if (Layer const* layer = id.isValid() ? doc->find_layer(id.toULongLong()) : nullptr) {
            transform = text_editor_transform(editor, *layer);
        }
    }
    if (!transform || !transform_changes_shape(*transform)) {
        // Read before the removal, which clears the flag. The handle update then finds it false
        // and can show the upright handles.
        bool const was_active = editor != nullptr && editor->property("velmor.transformedPreviewOverlayActive").toBool();
        remove_text_editor_transform_overlay(editor);
        // The upright handles come back for the rest of the edit.
        if (was_active && !editor->property("velmor.textEditorFinished").toBool()) {
            update_text_editor_handles(editor);
        }
        return;
    }
    auto* overlay = transformed_text_overlay_of(view);
    if (overlay == nullptr) {
        overlay = new TransformedTextEditOverlay(view);
    }
    bool const was_active = editor->property("velmor.transformedPreviewOverlayActive").toBool();
    editor->setProperty("velmor.transformedPreviewOverlayActive", true);
    // The callback is kept by the overlay and may run after this object is gone, so it checks the
    // guarded pointer before touching any member.
    QPointer<TypeToolEditor> self(this);
    overlay->serve(editor, *transform, [this, self](QTextEdit* resized) {
        if (!self || resized == nullptr || resized->property("velmor.textEditorFinished").toBool()) {
            return;
        }
        mark_text_editor_changed(resized);
        relayout_text_editor(resized, false);
        schedule_text_editor_preview(resized);
    });
    overlay->sync_geometry();
    if (!was_active) {
        // The overlay draws the caret and its own handles from now on.
        remove_text_editor_handles(editor);
        editor->viewport()->update();
    }
}

// With an editor given, only the overlay serving that editor is removed; with null, whichever one
// the canvas has. The flag is cleared first, even when there is no canvas or overlay left.
void TypeToolEditor::remove_text_editor_transform_overlay(QTextEdit* editor)
{
    if (editor != nullptr) {
        bool const was_active = editor->property("velmor.transformedPreviewOverlayActive").toBool();
        editor->setProperty("velmor.transformedPreviewOverlayActive", false);
        if (was_active) {
            editor->viewport()->update();
        }
    }
    CanvasWidget* view = canvas();
    if (view == nullptr) {
        return;
    }
    auto* overlay = transformed_text_overlay_of(view);
    if (overlay == nullptr || (editor != nullptr && overlay->editor() != editor)) {
        return;
    }
    // Unnamed at once, so that a refresh before the deferred delete makes a
    // fresh overlay instead of finding this one.
    overlay->setObjectName(QString());
    overlay->hide();
    overlay->deleteLater();
}

} // namespace velmor::ui
