/*
 * Builds the widget that covers a row of the Layers panel and fills the list item under it, both
 * from a layer and its row state. The item carries the id, depth, check state and height; the
 * widget carries the buttons, thumbnails, text and badges. Changes travel back by layer id: the
 * eye sets the item's check state at once, while the other buttons of the main row post their
 * callback to run from the event loop. No handler connected here keeps the layer itself.
 */
#include "ui/panels/layers/layer_row_widget.h"

#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/smart_object_metadata.h"
#include "ui/panels/layers/layer_list_widget.h"
#include "ui/panels/layers/layer_row_room.h"
#include "ui/panels/layers/layer_thumbnails.h"
#include "ui/shell/dialogs/blend_mode_names.h"
#include "ui/shell/icons/app_icons.h"
#include "ui/shell/localization/window_texts.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace velmor::ui {
namespace {

int percent(float opacity)
{
    // Rounded, not truncated: 0.29 stored as a float is slightly below 0.29, so truncation would
    // show 28% where this gives 29%.
    return static_cast<int>(std::lround(static_cast<double>(opacity) * 100.0));
}

// Draws one faint line per level of nesting, so deep trees stay readable.
class LayerTreeIndentWidget final : public QWidget {
public:
    LayerTreeIndentWidget(int depth, QWidget* parent)
        : QWidget(parent)
        , depth(std::max(depth, 0))
    {
        setObjectName(QStringLiteral("layerTreeIndent"));
        // The constructor's parameter hides the member, so this-> is needed to get the clamped
        // value. A depth of -1 would otherwise ask for a negative width.
        setFixedWidth(22 * this->depth);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        // Presses on the indent pass through to the main row beneath it, so the indent needs no
        // mouse handling of its own.
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
    ~LayerTreeIndentWidget() override = default;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QWidget::paintEvent(event);
        if (depth <= 0) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor(68, 74, 82, 125), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // Each line stands in the middle of its 22-pixel step: a depth of 3 gives a width of 66
        // and lines at x = 11, 33 and 55.
        for (int i = 0; i < depth; ++i) {
            painter.drawLine(11 + 22 * i, 4, 11 + 22 * i, height() - 4);
        }
    }

private:
    int depth = 0;
};

} // namespace

// A label that cuts its text at the right with "…" instead of wrapping or
// widening the row.
class LayerRowElidingLabel final : public QLabel {
public:
    LayerRowElidingLabel(QString const& text, QWidget* parent)
        : QLabel(text, parent)
    {
        // The Ignored policy keeps a long text from asking for width, so the layout hands the
        // label whatever is left. The minimum of one ellipsis is only a starting value;
        // keep_layer_row_text_room raises it once the row is fitted.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("\u2026")));
    }
    ~LayerRowElidingLabel() override = default;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawFrame(&painter);
        int const m = margin();
        QRect const area = contentsRect().adjusted(m, m, -m, -m);
        if (area.isEmpty()) {
            return;
        }
        // The text is cut only while painting. text() keeps the full string, which the room keeper
        // measures, and a wider label shows more without being given its text again.
        QString const shown = painter.fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
        int const flags = QStyle::visualAlignment(layoutDirection(), alignment()) | Qt::TextSingleLine;
        style()->drawItemText(&painter, area, flags, palette(), isEnabled(), shown, foregroundRole());
    }
};

// A layer's thumbnail. Greyed when its own layer is hidden (it is disabled
// itself then); while the whole panel is disabled, as when a filter's dialog
// holds the document, it shows its picture as it is.
class LayerThumbnailLabel final : public QLabel {
public:
    using QLabel::QLabel;
    ~LayerThumbnailLabel() override = default;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPixmap const picture = pixmap();
        // isEnabled() is also false when only an ancestor is disabled, while WA_ForceDisabled is
        // set when the label itself was disabled. Just the first case, without the second, goes on
        // to the plain drawing below; QLabel's own painting would grey the picture.
        if (isEnabled() || testAttribute(Qt::WA_ForceDisabled) || picture.isNull()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        drawFrame(&painter);
        QRect const area = contentsRect();
        // The size is in device-independent pixels: a 60 by 60 picture with a pixel ratio of 2
        // takes up 30 by 30 here. Using the raw size would draw it twice as large on such a
        // screen.
        QSize const size = picture.deviceIndependentSize().toSize();
        painter.drawPixmap(QStyle::alignedRect(layoutDirection(), alignment(), size, area), picture);
    }
};

QLabel* make_layer_row_eliding_label(QString const& text, QWidget* parent)
{
    return new LayerRowElidingLabel(text, parent);
}

void post_row_action(QListWidget* list, std::function<void()> action)
{
    if (list == nullptr || !action) {
        return;
    }
    // The action runs on a later turn of the event loop, after the button's signal has returned.
    // An action that rebuilds the rows would otherwise delete the button in the middle of its own
    // click. The list is the timer's context object, so the action is dropped if the list is
    // destroyed first.
    QTimer::singleShot(0, Qt::PreciseTimer, list, std::move(action));
}

// The mark means that the row shows a state its layer may not have yet. It is a property of the
// row widget, so it goes away with the row; a null row is ignored.
void mark_layer_row_unsynced(QWidget* row)
{
    if (row != nullptr) {
        row->setProperty("layerRowUnsynced", true);
    }
}

bool layer_row_unsynced(QWidget const* row)
{
    // A row that was never marked has no such property, and the invalid value reads as false.
    return row != nullptr && row->property("layerRowUnsynced").toBool();
}

unsigned int effective_row_lock_flags(Layer const& layer, LayerRowState const& state)
{
    return layer_lock_flags(layer) | state.inherited_lock_flags;
}

int layer_row_height(Layer const& layer)
{
    if (SmartFilterStack const* stack = layer.smart_filter_stack()) {
        // A stack adds one filter-height row more than it has entries: three entries add four such
        // rows, and an empty stack still adds one. The item's size hint uses this height, so it
        // has to agree with what the row widget lays out.
        return layer_main_row_height + layer_smart_filter_row_height
            + layer_smart_filter_row_height * static_cast<int>(stack->entries.size());
    }
    return layer_main_row_height;
}

QString layer_row_tooltip(Layer const& layer, LayerRowState const& state)
{
    bool const group = layer.kind() == LayerKind::group;
    QString folder;
    if (group) {
        // Chained arg() calls are harmless here, because the first one inserts only digits and
        // cannot bring in a new placeholder. For a layer that is not a group the string stays
        // empty and adds no line to the tooltip.
        folder = WindowTexts::tr("\nFolder with %1 layers%2")
                     .arg(static_cast<qulonglong>(layer_descendant_count(layer)))
                     .arg(state.expanded ? QString() : WindowTexts::tr("\nCollapsed"));
    }
    // Filled in one pass: a name holding "%2" must not take the opacity.
    return WindowTexts::tr("%1\n%2% opacity%3%4%5%6%7%8")
        .arg(QString::fromStdString(layer.name()), QString::number(percent(layer.opacity())),
            state.parent_visible ? QString() : WindowTexts::tr("\nHidden by parent folder"),
            effective_row_lock_flags(layer, state) != 0 ? WindowTexts::tr("\nLocked") : QString(),
            layer_locks_transparent_pixels(layer) ? WindowTexts::tr("\nTransparent pixels locked") : QString(),
            layer.mask() ? WindowTexts::tr("\nLayer mask") : QString(), folder,
            state.clip_badge ? WindowTexts::tr("\nClipped to the layer below") : QString());
}

QString layer_row_details(Layer const& layer, LayerRowState const& state)
{
    // For a blend mode named "Normal", an opacity of 0.5, a mask and clipping, the line reads
    // "Normal  50%  mask  clipped".
    QString text = QStringLiteral("%1  %2%").arg(blend_mode_name(layer.blend_mode())).arg(percent(layer.opacity()));
    if (layer.mask()) {
        text += QStringLiteral("  %1").arg(WindowTexts::tr("mask"));
    }
    if (state.clip_badge) {
        text += QStringLiteral("  %1").arg(WindowTexts::tr("clipped"));
    }
    return text;
}

void configure_layer_list_item(QListWidgetItem* item, Layer const& layer, LayerRowState const& state)
{
    bool const group = layer.kind() == LayerKind::group;
    // This drives the text colour alone, and includes the parents. The check state below takes the
    // layer's own flag, so a shown layer in a hidden folder stays checked but is drawn grey.
    bool const visible = state.parent_visible && layer.visible();
    item->setData(Qt::DisplayRole, QString::fromStdString(layer.name()));
    item->setData(layer_id_role, QVariant::fromValue<qulonglong>(layer.id()));
    item->setData(layer_depth_role, state.depth);
    item->setData(layer_is_group_role, group);
    item->setData(layer_expanded_role, group ? state.expanded : true);
    // Without ItemIsUserCheckable the view does not toggle the check state itself on a click or
    // key. The eye button of the row sets it from code, which needs no such flag.
    item->setFlags((item->flags() & ~Qt::ItemIsUserCheckable) | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    item->setData(Qt::CheckStateRole, layer.visible() ? Qt::Checked : Qt::Unchecked);
    item->setToolTip(layer_row_tooltip(layer, state));
    // Only the height matters; the width of 0 asks for no room, so a long name cannot widen the
    // list through its item.
    item->setData(Qt::SizeHintRole, QSize(0, layer_row_height(layer)));
    item->setForeground(visible ? QColor(226, 230, 237) : QColor(126, 132, 142));
    if (state.active) {
        QFont font = item->font();
        font.setWeight(QFont::Bold);
        item->setFont(font);
    } else {
        // Clearing the role brings back the list's own font. An item that was active before and is
        // configured again would otherwise stay bold.
        item->setData(Qt::FontRole, QVariant());
    }
}

void apply_layer_eye_state(QWidget* widget, bool visible)
{
    // A null widget or one that is not a tool button ends up null here and is left alone, so the
    // result of a failed lookup may be passed in.
    auto* button = qobject_cast<QToolButton*>(widget);
    if (button == nullptr) {
        return;
    }
    button->setIcon(visible ? simple_icon(QStringLiteral("eye"), QColor(228, 236, 246))
                            : simple_icon(QStringLiteral("eyeOff"), QColor(118, 126, 136)));
    button->setToolTip(
        visible ? WindowTexts::tr("Layer visible. Click to hide.") : WindowTexts::tr("Layer hidden. Click to show."));
}

namespace {

void apply_mask_link_state(QToolButton* button, bool linked)
{
    button->setIcon(linked ? simple_icon(QStringLiteral("link"), QColor(220, 226, 235))
                           : simple_icon(QStringLiteral("off"), QColor(112, 120, 130)));
    button->setToolTip(linked ? WindowTexts::tr("Layer and mask are linked. Click to unlink.")
                              : WindowTexts::tr("Layer and mask are unlinked. Click to link."));
}

QToolButton* add_badge_button(QWidget* parent, QHBoxLayout* layout, QString const& name, QString const& icon,
    QString const& tooltip, bool enabled, QListWidget* list, std::function<void(std::uint64_t)> const& callback,
    std::uint64_t id)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(simple_icon(icon, QColor(220, 226, 235)));
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setFixedSize(20, 20);
    // A click on a badge leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tooltip);
    button->setEnabled(enabled);
    // The handler holds copies of the callback and the id, because the references passed in need
    // not live as long as the button. An empty callback makes the click do nothing.
    QObject::connect(button, &QToolButton::clicked, button, [list, callback, id] {
        if (callback) {
            post_row_action(list, [callback, id] { callback(id); });
        }
    });
    layout->addWidget(button, 0, Qt::AlignVCenter);
    return button;
}

QString content_thumbnail_tooltip(Layer const& layer)
{
    if (layer.kind() == LayerKind::group) {
        return WindowTexts::tr("Folder layer");
    }
    if (layer.kind() == LayerKind::adjustment) {
        return WindowTexts::tr("Adjustment Layer");
    }
    // The order decides for layers that fit several cases: a text layer with a mask is described
    // as text, before the test for masked pixels is reached.
    if (layer_is_text(layer)) {
        return WindowTexts::tr("Text layer");
    }
    if (layer.kind() == LayerKind::pixel && layer.mask()) {
        return WindowTexts::tr("Layer pixels. Click to edit them instead of the mask.");
    }
    return WindowTexts::tr("Layer thumbnail");
}

} // namespace

// Lays out a vertical root with the fixed-height main row on top and any smart filter rows below.
// The main row runs from left to right: eye, indent, clipping badge, folder arrow or gap,
// thumbnail, mask link and mask, text, locks. The list may be null; the root then has no parent,
// and the caller must take ownership of it.
QWidget* create_layer_row_widget(Layer const& layer, QListWidgetItem* item, QListWidget* list,
    LayerRowState const& state, LayerRowCallbacks const& callbacks)
{
    (void)item;
    // Handlers capture this id rather than the layer, which may be gone or replaced by the time of
    // a click.
    std::uint64_t const id = layer.id();
    bool const group = layer.kind() == LayerKind::group;
    bool const visible = state.parent_visible && layer.visible();
    QVariant const revision = QVariant::fromValue<qulonglong>(layer.content_revision());

    // Made in the viewport, where the list puts item widgets: moving a row
    // there later would resolve its font, palette and style all over again.
    auto* root = new QWidget(list != nullptr ? list->viewport() : nullptr);
    root->setObjectName(QStringLiteral("layerRowWidget"));
    root->setAttribute(Qt::WA_StyledBackground, true);
    root->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    auto* root_layout = new QVBoxLayout(root);
    root_layout->setContentsMargins(0, 0, 0, 0);
    root_layout->setSpacing(0);

    auto* main_row = new QWidget(root);
    main_row->setObjectName(QStringLiteral("layerMainRow"));
    main_row->setFixedHeight(layer_main_row_height);
    main_row->setAutoFillBackground(false);
    auto* row_layout = new QHBoxLayout(main_row);
    row_layout->setContentsMargins(6, 4, 8, 4);
    row_layout->setSpacing(6);
    root_layout->addWidget(main_row);

    auto* eye = new QToolButton(main_row);
    eye->setObjectName(QStringLiteral("layerVisibilityCheck"));
    eye->setCheckable(true);
    eye->setChecked(layer.visible());
    eye->setToolButtonStyle(Qt::ToolButtonIconOnly);
    eye->setIconSize(QSize(16, 16));
    eye->setFixedSize(22, 22);
    // Depends on the parents alone: if the layer's own visibility counted too, a hidden layer
    // could not be shown again from its eye.
    eye->setEnabled(state.parent_visible);
    apply_layer_eye_state(eye, layer.visible());
    // Not deferred: the item's check state reaches the window through the
    // list's item-changed signal, which changes the layer.
    QObject::connect(eye, &QToolButton::toggled, eye, [eye, list, id](bool checked) {
        apply_layer_eye_state(eye, checked);
        auto* layers = dynamic_cast<LayerListWidget*>(list);
        // The item is looked up by id at each toggle, so the handler holds no pointer to an item
        // that may have been deleted since. With a list of another type, or no row for the id,
        // only the icon and tooltip change.
        QListWidgetItem* row_item = layers != nullptr ? layers->item_for_layer_id(id) : nullptr;
        Qt::CheckState const wanted = checked ? Qt::Checked : Qt::Unchecked;
        // An item that already has the wanted state is not set again, so bringing the eye in line
        // with its item does not start a second change.
        if (row_item != nullptr && row_item->checkState() != wanted) {
            row_item->setCheckState(wanted);
        }
    });
    row_layout->addWidget(eye, 0, Qt::AlignVCenter);

    auto* indent = new LayerTreeIndentWidget(state.depth, main_row);
    // A top-level row's indent has no width; shown, it would still take the
    // layout's spacing twice, room the name and details need.
    indent->setVisible(state.depth > 0);
    row_layout->addWidget(indent);

    if (state.clip_badge) {
        auto* clip = new QToolButton(main_row);
        // The room keeper finds its badges by object name, so a name changed here must change in
        // its list as well, or the badge will no longer give way.
        clip->setObjectName(QStringLiteral("layerClippingBadgeButton"));
        clip->setIcon(simple_icon(QStringLiteral("clip"), QColor(150, 205, 255)));
        clip->setIconSize(QSize(20, 20));
        clip->setToolButtonStyle(Qt::ToolButtonIconOnly);
        clip->setFixedSize(24, 24);
        clip->setFocusPolicy(Qt::NoFocus);
        clip->setToolTip(WindowTexts::tr("Clipped to the layer below. Click to release."));
        clip->setEnabled(visible);
        auto const callback = callbacks.on_toggle_clipping;
        QObject::connect(clip, &QToolButton::clicked, clip, [list, callback, id] {
            if (callback) {
                post_row_action(list, [callback, id] { callback(id); });
            }
        });
        row_layout->addWidget(clip, 0, Qt::AlignVCenter);
    }

    if (group) {
        bool const has_children = !layer.children().empty();
        auto* disclosure = new QToolButton(main_row);
        disclosure->setObjectName(QStringLiteral("layerFolderDisclosureButton"));
        disclosure->setCheckable(true);
        disclosure->setChecked(state.expanded);
        disclosure->setArrowType(state.expanded ? Qt::DownArrow : Qt::RightArrow);
        disclosure->setToolButtonStyle(Qt::ToolButtonIconOnly);
        disclosure->setFixedSize(18, 20);
        disclosure->setEnabled(has_children);
        disclosure->setToolTip(!has_children ? WindowTexts::tr("Folder is empty")
                : state.expanded             ? WindowTexts::tr("Collapse folder")
                                             : WindowTexts::tr("Expand folder"));
        auto const callback = callbacks.on_toggle_folder;
        // The click posts only the id and leaves the arrow as it was: the arrow shows the expanded
        // state the row was built with, and the receiver of the callback decides the new one.
        QObject::connect(disclosure, &QToolButton::clicked, disclosure, [list, callback, id] {
            if (callback) {
                post_row_action(list, [callback, id] { callback(id); });
            }
        });
        row_layout->addWidget(disclosure, 0, Qt::AlignVCenter);
    } else {
        row_layout->addSpacing(18);
    }

    auto* content = new LayerThumbnailLabel(main_row);
    content->setObjectName(QStringLiteral("layerContentThumbnail"));
    content->setFixedSize(30, 30);
    content->setPixmap(callbacks.content_thumbnail ? callbacks.content_thumbnail(layer) : render_layer_thumbnail(layer));
    // Records which content revision the picture was made from. The mask thumbnail gets the same
    // number, so both stamps can be compared with the layer's current revision.
    content->setProperty("velmorContentRevision", revision);
    content->setProperty("layerTargetActive", state.content_target);
    content->setEnabled(visible);
    content->setToolTip(content_thumbnail_tooltip(layer));
    row_layout->addWidget(content, 0, Qt::AlignVCenter);

    if (layer.mask()) {
        auto* link = new QToolButton(main_row);
        link->setObjectName(QStringLiteral("layerMaskLinkButton"));
        link->setCheckable(true);
        link->setText(QString());
        bool const linked = layer_mask_linked(layer);
        // Set before the handler is connected; otherwise building a row with a linked mask would
        // mark it unsynced and post a callback nobody asked for.
        link->setChecked(linked);
        apply_mask_link_state(link, linked);
        link->setIconSize(QSize(19, 19));
        link->setToolButtonStyle(Qt::ToolButtonIconOnly);
        link->setFixedSize(24, 24);
        link->setEnabled(visible);
        auto const callback = callbacks.on_mask_link_toggled;
        QObject::connect(link, &QToolButton::toggled, link, [root, link, list, callback, id](bool checked) {
            apply_mask_link_state(link, checked);
            // The icon already shows the new state, while the layer has yet to hear of it through
            // the posted callback. Capturing root is sound because the button is its descendant
            // and cannot outlive it.
            mark_layer_row_unsynced(root);
            if (callback) {
                post_row_action(list, [callback, id, checked] { callback(id, checked); });
            }
        });
        row_layout->addWidget(link, 0, Qt::AlignVCenter);

        auto* mask = new LayerThumbnailLabel(main_row);
        mask->setObjectName(QStringLiteral("layerMaskThumbnail"));
        mask->setFixedSize(30, 30);
        mask->setPixmap(callbacks.mask_thumbnail ? callbacks.mask_thumbnail(layer)
                                                 : render_layer_mask_thumbnail(*layer.mask()));
        mask->setProperty("velmorMaskRevision", revision);
        mask->setToolTip(WindowTexts::tr("Layer mask. Click to edit it with the paint tools, Alt-click to view it, "
                                         "Shift-click to disable it."));
        mask->setProperty("layerTargetActive", state.mask_target);
        mask->setEnabled(visible);
        row_layout->addWidget(mask, 0, Qt::AlignVCenter);
    }

    auto* text_column = new QVBoxLayout;
    text_column->setContentsMargins(0, 0, 0, 0);
    text_column->setSpacing(0);
    auto* name = new LayerRowElidingLabel(QString::fromStdString(layer.name()), main_row);
    name->setObjectName(QStringLiteral("layerRowName"));
    // Keeps the label from taking a layer name such as "<b>x</b>" for rich text.
    name->setTextFormat(Qt::PlainText);
    name->setEnabled(visible);
    text_column->addWidget(name);
    auto* details_line = new QHBoxLayout;
    details_line->setContentsMargins(0, 0, 0, 0);
    details_line->setSpacing(3);
    auto* details = new LayerRowElidingLabel(layer_row_details(layer, state), main_row);
    details->setObjectName(QStringLiteral("layerRowDetails"));
    details->setTextFormat(Qt::PlainText);
    details->setEnabled(visible);
    // The stretch gives the details all the width the badges leave, which puts the badges at the
    // right end of the line.
    details_line->addWidget(details, 1, Qt::AlignVCenter);
    if (!layer.layer_style().empty()) {
        add_badge_button(main_row, details_line, QStringLiteral("layerFxBadgeButton"), QStringLiteral("badge-fx"),
            WindowTexts::tr("Layer styles. Click to edit them."), visible, list, callbacks.on_edit_layer_style, id);
    }
    if (layer_is_smart_object(layer)) {
        bool const linked_file = smart_object_lock_reason(layer) == "external";
        QToolButton* badge = add_badge_button(main_row, details_line, QStringLiteral("layerSmartObjectBadgeButton"),
            linked_file ? QStringLiteral("smart-object-linked") : QStringLiteral("smart-object"),
            linked_file ? WindowTexts::tr("Linked smart object. Click to open the linked file.")
                        : WindowTexts::tr("Smart object. Click to edit its contents."),
            visible, list, callbacks.on_open_smart_object, id);
        badge->setProperty("smartObjectLinked", linked_file);
    }
    text_column->addLayout(details_line);
    row_layout->addLayout(text_column, 1);

    auto* locks = new QHBoxLayout;
    locks->setContentsMargins(0, 0, 0, 0);
    locks->setSpacing(2);
    unsigned int const own = layer_lock_flags(layer);
    unsigned int const effective = own | state.inherited_lock_flags;
    struct LockBadge {
        unsigned int bit;
        char const* text;
        char const* icon;
    };
    // The macro only marks the texts for translation. The array is static and built once, so the
    // lookup itself happens further down, each time a row is made.
    static constexpr LockBadge badges[]
        = {{1, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Transparent pixels locked"), "AL"},
            {2, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Image pixels locked"), "fill"},
            {4, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Position locked"), "TR"}};
    for (LockBadge const& badge : badges) {
        if ((effective & badge.bit) == 0) {
            continue;
        }
        // A lock the layer has itself wins over the same lock from a folder. With own = 1 and
        // inherited = 5, effective is 5: bit 1 gets the bright badge, bit 2 none, and bit 4 the
        // grey one marked as coming from the folder.
        bool const inherited = (state.inherited_lock_flags & badge.bit) != 0 && (own & badge.bit) == 0;
        auto* lock = new QLabel(main_row);
        lock->setObjectName(QStringLiteral("layerLockBadge"));
        lock->setFixedSize(18, 18);
        lock->setAlignment(Qt::AlignCenter);
        QColor const tint = inherited ? QColor(126, 132, 140) : QColor(242, 215, 125);
        lock->setPixmap(simple_icon(QString::fromLatin1(badge.icon), tint).pixmap(14, 14, QIcon::Normal, QIcon::Off));
        lock->setToolTip(
            inherited ? WindowTexts::tr("%1 by folder").arg(WindowTexts::tr(badge.text)) : WindowTexts::tr(badge.text));
        lock->setProperty("inherited", inherited);
        locks->addWidget(lock);
    }
    row_layout->addLayout(locks);
    // Has to follow the last badge of the main row, since the keeper collects them when it is
    // made. Smart filter rows hang from root, outside the main row, and are not affected.
    keep_layer_row_text_room(main_row, name, details);

    if (layer.smart_filter_stack() != nullptr) {
        add_smart_filter_rows(root, layer, list, state, callbacks);
    }

    root->setAttribute(Qt::WA_MouseTracking, true);
    // LayerListWidget declares no Q_OBJECT, so qobject_cast cannot identify it and dynamic_cast is
    // used.
    auto* filter_list = dynamic_cast<LayerListWidget*>(list);
    if (filter_list != nullptr) {
        root->installEventFilter(filter_list);
    }
    // Runs last so that the smart filter rows are covered too; a child added after this loop would
    // be missed. The child widgets lie over the viewport and receive the mouse events there, so
    // the list sees those events only as their event filter. Tracking makes moves arrive with no
    // button held, as a cursor change on hover needs.
    for (QWidget* child : root->findChildren<QWidget*>()) {
        child->setAttribute(Qt::WA_MouseTracking, true);
        if (filter_list != nullptr) {
            child->installEventFilter(filter_list);
        }
    }
    return root;
}

} // namespace velmor::ui
