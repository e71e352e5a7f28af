/*
 * Shows a document's channels as a list with check boxes above a bar of six tool buttons, and
 * turns clicks, ticks and drags into callbacks. set_rows fills the list from plain Row values and
 * keeps them, so that a refused drag can be undone. List signals and an event filter on the
 * viewport lead to handlers that bring check boxes, current row and action states into line before
 * they call out. rebuilding_ and the signal blockers keep changes made by the code itself from
 * being reported as the user's. The buttons do nothing until set_actions has bound actions to
 * them.
 */
#include "ui/panels/channels/channel_panel.h"

#include "ui/shell/icons/app_icons.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmor::ui {

namespace {

// These values index buttons_, actions_, button_object_names and the enabled array in
// refresh_action_states, and they match the argument order of set_actions. A new button has to
// take the same position in all of them, and the array sizes of 6 have to grow with it.
enum ButtonIndex : std::size_t {
    new_button = 0,
    save_selection_button = 1,
    load_selection_button = 2,
    rename_button = 3,
    invert_button = 4,
    delete_button = 5,
};

constexpr std::array<char const*, 6> button_object_names{
    "channelNewButton",
    "channelSaveSelectionButton",
    "channelLoadSelectionButton",
    "channelRenameButton",
    "channelInvertButton",
    "channelDeleteButton",
};

QString button_fallback_text(std::size_t index)
{
    switch (index) {
    case new_button:
        return ChannelPanel::tr("New alpha channel");
    case save_selection_button:
        return ChannelPanel::tr("Save selection as channel");
    case load_selection_button:
        return ChannelPanel::tr("Load channel as selection");
    case rename_button:
        return ChannelPanel::tr("Rename channel");
    case invert_button:
        return ChannelPanel::tr("Invert channel");
    default:
        return ChannelPanel::tr("Delete channel");
    }
}

QString row_tool_tip(ChannelPanel::RowKind kind)
{
    QString first;
    switch (kind) {
    case ChannelPanel::Composite:
        first = ChannelPanel::tr("Show the normal composite image.");
        break;
    case ChannelPanel::Red:
    case ChannelPanel::Green:
    case ChannelPanel::Blue:
        first = ChannelPanel::tr("Preview this component as grayscale. Component channels are read-only.");
        break;
    case ChannelPanel::Alpha:
        first = ChannelPanel::tr("Select for a grayscale view. Check to show a colored overlay.");
        break;
    case ChannelPanel::Spot:
        first = ChannelPanel::tr("Spot channels can be previewed but not edited.");
        break;
    case ChannelPanel::QuickMask:
        return ChannelPanel::tr(
            "Temporary selection mask. White selects, black masks, and gray creates partial selection.");
    }
    return first + QLatin1Char('\n') + ChannelPanel::tr("Ctrl-click to load this channel as a selection.");
}

// No row has ItemIsDropEnabled, so a drop goes between rows rather than onto one. Spot rows can't
// be dragged themselves, but an alpha row dropped above one still shifts it, which
// drag_keeps_fixed_rows catches afterwards.
Qt::ItemFlags row_flags(ChannelPanel::RowKind kind)
{
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (kind == ChannelPanel::Alpha) {
        flags |= Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled;
    } else if (kind == ChannelPanel::Spot) {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

} // namespace

ChannelPanel::ChannelPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("channelPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(5);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("channelList"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setDragEnabled(true);
    list_->setAcceptDrops(true);
    list_->setDropIndicatorShown(true);
    list_->setDragDropOverwriteMode(false);
    list_->setDefaultDropAction(Qt::MoveAction);
    list_->setDragDropMode(QAbstractItemView::InternalMove);
    list_->setIconSize(QSize(42, 30));
    list_->setSpacing(1);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse events of a scroll area arrive at its viewport, so a filter on list_ itself would miss
    // the presses.
    list_->viewport()->installEventFilter(this);
    // The overlay boxes must show whatever the window's style sheet says of
    // list indicators elsewhere: a rule on the list itself wins.
    ensure_icon_resources();
    list_->setStyleSheet(QStringLiteral(
        "QListWidget#channelList::indicator { width: 13px; height: 13px; background: #5a5a5a; border: 1px solid #8a8a8a; }"
        "QListWidget#channelList::indicator:checked { background: #2f75bd; border-color: #9abbe7;"
        " image: url(:/velmor/icons/checkmark.svg); }"));
    layout->addWidget(list_, 1);

    auto* action_bar = new QWidget(this);
    action_bar->setObjectName(QStringLiteral("channelActionBar"));
    auto* bar_layout = new QHBoxLayout(action_bar);
    bar_layout->setContentsMargins(0, 0, 0, 0);
    bar_layout->setSpacing(4);
    for (std::size_t index = 0; index < buttons_.size(); ++index) {
        if (index == rename_button) {
            bar_layout->addSpacing(4);
        }
        auto* button = new QToolButton(action_bar);
        button->setObjectName(QLatin1String(button_object_names[index]));
        button->setProperty("channelActionButton", true);
        button->setAutoRaise(false);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(34, 30);
        button->setIconSize(QSize(20, 20));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        bar_layout->addWidget(button);
        buttons_[index] = button;
    }
    bar_layout->addStretch(1);
    layout->addWidget(action_bar, 0);

    connect(list_, &QListWidget::currentItemChanged, this,
        [this](QListWidgetItem* current, QListWidgetItem*) { handle_current_item_changed(current); });
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { handle_item_changed(item); });
    // The model reports the move while the drop is still running; the check
    // and any rebuild wait for the next turn of the event loop.
    connect(list_->model(), &QAbstractItemModel::rowsMoved, this,
        [this] { QTimer::singleShot(0, this, [this] { handle_rows_moved(); }); });
    connect(list_, &QWidget::customContextMenuRequested, this,
        [this](QPoint const& pos) { show_context_menu(pos); });

    retranslate_ui();
    refresh_action_states();
}

// Works in two passes over kept_rows_: the first records where the spot channels stand, the second
// creates the items.
void ChannelPanel::set_rows(std::vector<Row> rows, std::optional<Row> selected)
{
    rebuilding_ = true;
    kept_rows_ = std::move(rows);

    spot_positions_.clear();
    // Counts alpha and spot rows alone. For Composite, Red, Green, Blue, Alpha 7, Spot 9, Alpha 12
    // the spot gets index 1, so spot_positions_ holds the single pair (1, 9).
    std::size_t saved_index = 0;
    for (Row const& row : kept_rows_) {
        if (!is_saved_channel_row(row.kind)) {
            continue;
        }
        if (row.kind == Spot) {
            spot_positions_.emplace_back(saved_index, row.channel_id);
        }
        ++saved_index;
    }

    // Clearing and refilling would otherwise emit currentItemChanged and send target_callback_ a
    // row the user never picked.
    QSignalBlocker const blocker(list_);
    // Resets the flag on every way out, an exception included; if it stayed true, the handlers
    // would ignore the user from then on.
    struct RebuildEnd {
        bool& flag;
        ~RebuildEnd() { flag = false; }
    } const rebuild_end{rebuilding_};

    list_->clear();
    QListWidgetItem* to_select = nullptr;
    for (Row const& row : kept_rows_) {
        auto* item = new QListWidgetItem(picture_icon(row.thumbnail), row.name);
        item->setData(kind_role, static_cast<int>(row.kind));
        item->setData(channel_id_role, QVariant::fromValue<qulonglong>(row.channel_id));
        item->setToolTip(row_tool_tip(row.kind));
        item->setFlags(row_flags(row.kind));
        if (is_saved_channel_row(row.kind)) {
            item->setCheckState(row.overlay ? Qt::Checked : Qt::Unchecked);
        }
        list_->addItem(item);
        if (to_select == nullptr && selected && selected->kind == row.kind && selected->channel_id == row.channel_id) {
            to_select = item;
        }
    }
    if (to_select == nullptr && list_->count() > 0) {
        to_select = list_->item(0);
    }
    list_->setCurrentItem(to_select);

    rebuilding_ = false;
    refresh_action_states();
}

void ChannelPanel::set_document_available(bool available)
{
    document_available_ = available;
    if (!available) {
        // The flag isn't restored when a document comes back: after false and then true,
        // set_channel_creation_available has to be called again before New and Save can be
        // enabled.
        channel_creation_available_ = false;
    }
    list_->setEnabled(available);
    refresh_action_states();
}

void ChannelPanel::set_channel_creation_available(bool available)
{
    channel_creation_available_ = available;
    refresh_action_states();
}

void ChannelPanel::set_actions(QAction* new_channel, QAction* save_selection, QAction* load_selection,
    QAction* rename, QAction* invert, QAction* remove)
{
    std::array<QAction*, 6> const actions{new_channel, save_selection, load_selection, rename, invert, remove};
    for (std::size_t index = 0; index < actions.size(); ++index) {
        // Drops the old connection first, so that binding the same action twice doesn't leave two
        // lambdas on it and a replaced action no longer renames the button.
        if (actions_[index]) {
            disconnect(actions_[index], &QAction::changed, this, nullptr);
        }
        actions_[index] = actions[index];
        QToolButton* button = buttons_[index];
        QAction* action = actions[index];
        if (action == nullptr) {
            continue;
        }
        button->setDefaultAction(action);
        button->setAccessibleName(action->text());
        connect(action, &QAction::changed, this, [button, action] { button->setAccessibleName(action->text()); });
    }
    retranslate_ui();
    refresh_action_states();
}

std::optional<ChannelPanel::Row> ChannelPanel::selected_row() const
{
    QListWidgetItem const* item = list_->currentItem();
    if (item == nullptr) {
        return std::nullopt;
    }
    return row_from_item(item);
}

ChannelPanel::Row ChannelPanel::row_from_item(QListWidgetItem const* item) const
{
    Row row;
    if (item == nullptr) {
        return row;
    }
    row.kind = static_cast<RowKind>(item->data(kind_role).toInt());
    row.channel_id = item->data(channel_id_role).toULongLong();
    row.name = item->text();
    row.thumbnail = item->icon().pixmap(list_->iconSize());
    row.overlay = (item->flags() & Qt::ItemIsUserCheckable) && item->checkState() == Qt::Checked;
    return row;
}

// Reads the list widget rather than kept_rows_, since after a drag the new order exists there
// alone.
std::vector<std::uint64_t> ChannelPanel::saved_channel_order() const
{
    std::vector<std::uint64_t> order;
    for (int index = 0; index < list_->count(); ++index) {
        QListWidgetItem const* item = list_->item(index);
        if (is_saved_channel_row(item->data(kind_role).toInt())) {
            order.push_back(item->data(channel_id_role).toULongLong());
        }
    }
    return order;
}

// On the rows, tool tips are all that changes here; the names come in through set_rows and keep
// the old language until it is called again.
void ChannelPanel::retranslate_ui()
{
    for (std::size_t index = 0; index < buttons_.size(); ++index) {
        QToolButton* button = buttons_[index];
        if (QAction const* action = button->defaultAction()) {
            button->setToolTip(action->toolTip());
            button->setAccessibleName(action->text());
        } else {
            QString const text = button_fallback_text(index);
            button->setToolTip(text);
            button->setAccessibleName(text);
        }
    }
    for (int index = 0; index < list_->count(); ++index) {
        QListWidgetItem* item = list_->item(index);
        // setToolTip changes item data and would emit itemChanged; for a current alpha or spot row
        // handle_item_changed would then call target_callback_ although nothing was picked.
        QSignalBlocker const blocker(list_);
        item->setToolTip(row_tool_tip(static_cast<RowKind>(item->data(kind_role).toInt())));
    }
}

void ChannelPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate_ui();
    }
    QWidget::changeEvent(event);
}

bool ChannelPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_->viewport()) {
        // Qt sends a double-click in place of the second press, so handling both makes two quick
        // clicks on a box toggle it twice.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            press_consumed_ = false;
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A click on an overlay box toggles it here: left to the list,
            // the press would pick the row first, the window would rebuild
            // the list, and the release would no longer tick the box.
            if (mouse->button() == Qt::LeftButton && !(mouse->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
                QListWidgetItem* item = list_->itemAt(mouse->position().toPoint());
                if (item != nullptr && (item->flags() & Qt::ItemIsUserCheckable)
                    && check_indicator_rect(item).contains(mouse->position().toPoint())) {
                    press_consumed_ = true;
                    // setCheckState emits itemChanged at once, so handle_item_changed and its
                    // callback run inside this call and may delete the item. Nothing after it
                    // touches the item.
                    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
                    event->accept();
                    return true;
                }
            }
            if (event->type() != QEvent::MouseButtonPress) {
                return QWidget::eventFilter(watched, event);
            }
            bool const control = mouse->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
            if (mouse->button() == Qt::LeftButton && control && document_available_ && load_selection_callback_) {
                QListWidgetItem const* item = list_->itemAt(mouse->position().toPoint());
                if (item != nullptr) {
                    Row const row = row_from_item(item);
                    press_consumed_ = true;
                    // A copy: the callback may rebuild the panel.
                    LoadSelectionCallback const callback = load_selection_callback_;
                    callback(row.kind, row.channel_id);
                    event->accept();
                    return true;
                }
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The list never saw the matching press, so the release is swallowed too.
            if (press_consumed_ && mouse->button() == Qt::LeftButton) {
                press_consumed_ = false;
                event->accept();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Asks the style where the box lies for this item, so the clickable area follows the 13 px
// indicator of the style sheet. The result is in viewport coordinates, the same as the mouse
// position it is compared with.
QRect ChannelPanel::check_indicator_rect(QListWidgetItem const* item) const
{
    QStyleOptionViewItem option;
    option.initFrom(list_->viewport());
    option.rect = list_->visualItemRect(item);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    if (!item->icon().isNull()) {
        option.features |= QStyleOptionViewItem::HasDecoration;
    }
    option.decorationSize = list_->iconSize();
    option.text = item->text();
    option.checkState = item->checkState();
    return list_->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list_);
}

void ChannelPanel::refresh_action_states()
{
    std::optional<Row> const current = selected_row();
    bool const creation = document_available_ && channel_creation_available_;
    bool const load = document_available_ && current && current->kind != QuickMask;
    bool const alpha = document_available_ && current && current->kind == Alpha;
    // With a document open and creation allowed, a current Spot row gives true, true, true, false,
    // false, false; a Quick Mask row turns the third off as well.
    std::array<bool, 6> const enabled{creation, creation, load, alpha, alpha, alpha};
    for (std::size_t index = 0; index < actions_.size(); ++index) {
        if (actions_[index]) {
            actions_[index]->setEnabled(enabled[index]);
        }
    }
}

// The blocker silences the list widget's own signals, while its model still tells the view to
// repaint, so the boxes clear without handle_item_changed running for each.
void ChannelPanel::uncheck_all_overlays(QListWidgetItem const* except)
{
    QSignalBlocker const blocker(list_);
    for (int index = 0; index < list_->count(); ++index) {
        QListWidgetItem* item = list_->item(index);
        if (item != except && (item->flags() & Qt::ItemIsUserCheckable) && item->checkState() != Qt::Unchecked) {
            item->setCheckState(Qt::Unchecked);
        }
    }
}

void ChannelPanel::handle_current_item_changed(QListWidgetItem* item)
{
    refresh_action_states();
    if (item == nullptr || rebuilding_ || !target_callback_) {
        return;
    }
    Row const row = row_from_item(item);
    // Picking Composite, a component or the Quick Mask ends the overlay display. With Alpha 7
    // ticked, a click on Red clears that box and reports (Red, 0, false).
    if (!is_saved_channel_row(row.kind)) {
        uncheck_all_overlays(nullptr);
    }
    // The copy keeps the function alive even if the call installs another target callback.
    TargetCallback const callback = target_callback_;
    callback(row.kind, row.channel_id, row.overlay);
}

// Ticking a box clears the others: with Alpha 7 ticked, ticking Alpha 12 unticks 7 and makes 12
// current, both silently, so target_callback_ hears (Alpha, 12, true) once.
void ChannelPanel::handle_item_changed(QListWidgetItem* item)
{
    if (item == nullptr || rebuilding_ || !(item->flags() & Qt::ItemIsUserCheckable)) {
        return;
    }
    bool const checked = item->checkState() == Qt::Checked;
    if (checked) {
        uncheck_all_overlays(item);
        QSignalBlocker const blocker(list_);
        list_->setCurrentItem(item);
    }
    refresh_action_states();
    // A ticked item has just become current; unticking a row that isn't current changes its box
    // but reports nothing.
    if (item == list_->currentItem() && target_callback_) {
        Row const row = row_from_item(item);
        TargetCallback const callback = target_callback_;
        callback(row.kind, row.channel_id, checked);
    }
}

// Checks the list after a drag. The first four rows must be in their set order, the Quick Mask
// must still be fifth if it was there, and each spot channel must hold its old place among the
// saved channels. An alpha can thus move among neighbouring alphas but not past a spot.
bool ChannelPanel::drag_keeps_fixed_rows() const
{
    constexpr std::array<RowKind, 4> fixed{Composite, Red, Green, Blue};
    if (list_->count() < 4) {
        return false;
    }
    for (int index = 0; index < 4; ++index) {
        if (list_->item(index)->data(kind_role).toInt() != fixed[static_cast<std::size_t>(index)]) {
            return false;
        }
    }
    if (kept_rows_.size() > 4 && kept_rows_[4].kind == QuickMask) {
        if (list_->count() <= 4 || list_->item(4)->data(kind_role).toInt() != QuickMask) {
            return false;
        }
    }
    std::vector<std::uint64_t> const order = saved_channel_order();
    // With the pair (1, 9) and ids 7, 9, 12, dragging 12 above 9 gives 7, 12, 9: order[1] is 12,
    // so the drag is refused.
    return std::all_of(spot_positions_.begin(), spot_positions_.end(), [&order](auto const& spot) {
        return spot.first < order.size() && order[spot.first] == spot.second;
    });
}

// A refused drag is undone by rebuilding from kept_rows_, which still has the order of the last
// set_rows. An accepted one leaves kept_rows_ and spot_positions_ unchanged; they take up the new
// order when the owner passes it to set_rows.
void ChannelPanel::handle_rows_moved()
{
    if (rebuilding_) {
        return;
    }
    if (!drag_keeps_fixed_rows()) {
        std::vector<Row> rows = kept_rows_;
        set_rows(std::move(rows), selected_row());
        return;
    }
    if (reorder_callback_) {
        ReorderCallback const callback = reorder_callback_;
        callback(saved_channel_order());
    }
}

void ChannelPanel::show_context_menu(QPoint const& pos)
{
    // Selects the row under the pointer first, so that the menu's actions apply to it; a click on
    // empty space keeps the current row. This can run target_callback_ and rebuild the list, so
    // item isn't used again and the states are worked out afresh.
    if (QListWidgetItem* item = list_->itemAt(pos)) {
        list_->setCurrentItem(item);
    }
    refresh_action_states();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("channelContextMenu"));
    auto add = [&menu, this](std::size_t index) {
        if (actions_[index]) {
            menu.addAction(actions_[index]);
        }
    };
    add(new_button);
    add(save_selection_button);
    add(load_selection_button);
    menu.addSeparator();
    add(rename_button);
    add(invert_button);
    add(delete_button);
    menu.exec(list_->viewport()->mapToGlobal(pos));
}

} // namespace velmor::ui
