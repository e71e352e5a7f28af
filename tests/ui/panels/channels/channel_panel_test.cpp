#include "ui/panels/channels/channel_panel.h"

#include "tests/support/qt_test_application.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QListWidget>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using velmor::ui::ChannelPanel;
using Row = ChannelPanel::Row;

Row row(ChannelPanel::RowKind kind, std::uint64_t id = 0, QString name = {}, bool overlay = false)
{
    Row made;
    made.kind = kind;
    made.channel_id = id;
    made.name = name.isEmpty() ? QStringLiteral("row %1").arg(static_cast<int>(kind)) : name;
    made.overlay = overlay;
    QPixmap thumbnail(42, 30);
    thumbnail.fill(Qt::gray);
    made.thumbnail = thumbnail;
    return made;
}

// Composite, Red, Green, Blue, [Quick Mask,] Alpha 11, Spot 12, Alpha 13, Alpha 14.
std::vector<Row> standard_rows(bool quick_mask = false, bool first_overlay = false)
{
    std::vector<Row> rows{row(ChannelPanel::Composite), row(ChannelPanel::Red), row(ChannelPanel::Green),
        row(ChannelPanel::Blue)};
    if (quick_mask) {
        rows.push_back(row(ChannelPanel::QuickMask));
    }
    rows.push_back(row(ChannelPanel::Alpha, 11, QStringLiteral("Alpha 1"), first_overlay));
    rows.push_back(row(ChannelPanel::Spot, 12, QStringLiteral("Spot Blue")));
    rows.push_back(row(ChannelPanel::Alpha, 13, QStringLiteral("Alpha 2")));
    rows.push_back(row(ChannelPanel::Alpha, 14, QStringLiteral("Alpha 3")));
    return rows;
}

struct TargetReport {
    ChannelPanel::RowKind kind;
    std::uint64_t id;
    bool overlay;
    int checked_items; // check boxes still checked when the callback ran
};

// Passes on what reaches it, so a test sees whether the panel swallowed it.
class EventRecorder : public QObject {
public:
    std::vector<QEvent::Type> seen;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
            seen.push_back(event->type());
        }
        return false;
    }
};

class ChannelPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        velmor::test::test_application();
        panel = std::make_unique<ChannelPanel>();
        panel->resize(260, 420);
        list = panel->findChild<QListWidget*>(QStringLiteral("channelList"));
        ASSERT_NE(list, nullptr);
        for (auto& action : actions) {
            action = std::make_unique<QAction>(QStringLiteral("action"));
        }
        panel->set_actions(actions[0].get(), actions[1].get(), actions[2].get(), actions[3].get(),
            actions[4].get(), actions[5].get());
        panel->set_target_callback([this](ChannelPanel::RowKind kind, std::uint64_t id, bool overlay) {
            targets.push_back({kind, id, overlay, checked_count()});
        });
        panel->set_load_selection_callback(
            [this](ChannelPanel::RowKind kind, std::uint64_t id) { loads.emplace_back(kind, id); });
        panel->set_reorder_callback([this](std::vector<std::uint64_t> order) { reorders.push_back(order); });
        panel->show();
    }

    int checked_count() const
    {
        int count = 0;
        for (int index = 0; index < list->count(); ++index) {
            count += list->item(index)->checkState() == Qt::Checked ? 1 : 0;
        }
        return count;
    }

    int index_of(ChannelPanel::RowKind kind, std::uint64_t id = 0) const
    {
        for (int index = 0; index < list->count(); ++index) {
            if (list->item(index)->data(ChannelPanel::kind_role).toInt() == kind
                && list->item(index)->data(ChannelPanel::channel_id_role).toULongLong() == id) {
                return index;
            }
        }
        return -1;
    }

    QPoint centre_of(int index) const { return list->visualItemRect(list->item(index)).center(); }

    // Moves one row as a finished drag does, then lets the deferred check run.
    void drag_row(int from, int to)
    {
        ASSERT_TRUE(list->model()->moveRow(QModelIndex(), from, QModelIndex(), to));
        QCoreApplication::processEvents();
    }

    std::unique_ptr<ChannelPanel> panel;
    QListWidget* list = nullptr;
    std::array<std::unique_ptr<QAction>, 6> actions;
    std::vector<TargetReport> targets;
    std::vector<std::pair<ChannelPanel::RowKind, std::uint64_t>> loads;
    std::vector<std::vector<std::uint64_t>> reorders;
};

TEST_F(ChannelPanelTest, BuildsTheWidgetTreeAndItsButtons)
{
    EXPECT_EQ(panel->objectName(), QStringLiteral("channelPanel"));
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list->iconSize(), QSize(42, 30));
    EXPECT_EQ(list->dragDropMode(), QAbstractItemView::InternalMove);
    ASSERT_NE(panel->findChild<QWidget*>(QStringLiteral("channelActionBar")), nullptr);
    char const* const names[] = {"channelNewButton", "channelSaveSelectionButton", "channelLoadSelectionButton",
        "channelRenameButton", "channelInvertButton", "channelDeleteButton"};
    for (std::size_t index = 0; index < 6; ++index) {
        auto* button = panel->findChild<QToolButton*>(QLatin1String(names[index]));
        ASSERT_NE(button, nullptr) << names[index];
        EXPECT_EQ(button->size(), QSize(34, 30));
        EXPECT_TRUE(button->property("channelActionButton").toBool());
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(button->defaultAction(), actions[index].get());
    }
}

// A selected row is shown by its frame: its thumbnail keeps the channel's
// own grey, not the selection colour's tint.
TEST_F(ChannelPanelTest, ASelectedRowShowsItsThumbnailAsItIs)
{
    panel->set_document_available(true);
    panel->set_rows(standard_rows(), row(ChannelPanel::Alpha, 11));
    int const alpha = index_of(ChannelPanel::Alpha, 11);
    ASSERT_GE(alpha, 0);
    ASSERT_TRUE(list->item(alpha)->isSelected());
    for (QIcon::Mode const mode : {QIcon::Normal, QIcon::Selected, QIcon::Active}) {
        QImage const shown = list->item(alpha)->icon().pixmap(QSize(42, 30), mode).toImage();
        EXPECT_EQ(shown.pixelColor(21, 15), QColor(Qt::gray)) << mode;
    }
}

TEST_F(ChannelPanelTest, RowsCarryKindIdCheckBoxesAndDragFlagsByKind)
{
    panel->set_document_available(true);
    panel->set_rows(standard_rows(true, true), std::nullopt);
    ASSERT_EQ(list->count(), 9);
    struct Case {
        int index;
        int kind;
        qulonglong id;
        bool checkable;
        bool draggable;
        Qt::CheckState state;
    };
    Case const cases[] = {
        {0, ChannelPanel::Composite, 0, false, false, Qt::Unchecked},
        {3, ChannelPanel::Blue, 0, false, false, Qt::Unchecked},
        {4, ChannelPanel::QuickMask, 0, false, false, Qt::Unchecked},
        {5, ChannelPanel::Alpha, 11, true, true, Qt::Checked},
        {6, ChannelPanel::Spot, 12, true, false, Qt::Unchecked},
        {7, ChannelPanel::Alpha, 13, true, true, Qt::Unchecked},
    };
    for (Case const& c : cases) {
        QListWidgetItem const* item = list->item(c.index);
        EXPECT_EQ(item->data(ChannelPanel::kind_role).toInt(), c.kind) << c.index;
        EXPECT_EQ(item->data(ChannelPanel::channel_id_role).toULongLong(), c.id) << c.index;
        EXPECT_EQ(bool(item->flags() & Qt::ItemIsUserCheckable), c.checkable) << c.index;
        EXPECT_EQ(bool(item->flags() & Qt::ItemIsDragEnabled), c.draggable) << c.index;
        EXPECT_FALSE(item->flags() & Qt::ItemIsEditable);
        EXPECT_FALSE(item->flags() & Qt::ItemIsDropEnabled);
        if (c.checkable) {
            EXPECT_EQ(item->checkState(), c.state) << c.index;
        }
    }
    EXPECT_TRUE(list->item(0)->toolTip().endsWith(QStringLiteral("\nCtrl-click to load this channel as a selection.")));
    EXPECT_FALSE(list->item(4)->toolTip().contains(QStringLiteral("Ctrl-click")));
    EXPECT_EQ(panel->saved_channel_order(), (std::vector<std::uint64_t>{11, 12, 13, 14}));
    EXPECT_TRUE(targets.empty()) << "a rebuild reports nothing";
}

TEST_F(ChannelPanelTest, SelectionFallsBackToTheFirstRowAndActionsFollowTheCurrentRow)
{
    panel->set_rows({}, std::nullopt);
    EXPECT_EQ(list->currentItem(), nullptr);
    panel->set_document_available(true);
    panel->set_channel_creation_available(true);
    for (std::size_t index = 2; index < 6; ++index) {
        EXPECT_FALSE(actions[index]->isEnabled()) << index;
    }
    EXPECT_TRUE(actions[0]->isEnabled());

    panel->set_rows(standard_rows(true), row(ChannelPanel::Alpha, 99));
    EXPECT_EQ(list->currentRow(), 0);

    struct Case {
        ChannelPanel::RowKind kind;
        std::uint64_t id;
        bool load;
        bool alpha_actions;
    };
    Case const cases[] = {
        {ChannelPanel::Composite, 0, true, false},
        {ChannelPanel::Red, 0, true, false},
        {ChannelPanel::QuickMask, 0, false, false},
        {ChannelPanel::Spot, 12, true, false},
        {ChannelPanel::Alpha, 13, true, true},
    };
    for (Case const& c : cases) {
        panel->set_rows(standard_rows(true), row(c.kind, c.id));
        ASSERT_EQ(panel->selected_row()->kind, c.kind);
        EXPECT_EQ(actions[2]->isEnabled(), c.load) << c.kind;
        for (std::size_t index = 3; index < 6; ++index) {
            EXPECT_EQ(actions[index]->isEnabled(), c.alpha_actions) << c.kind << " action " << index;
        }
    }

    panel->set_document_available(false);
    panel->set_document_available(true);
    EXPECT_FALSE(actions[0]->isEnabled()) << "losing the document withdraws channel creation";
    EXPECT_FALSE(actions[1]->isEnabled());
}

TEST_F(ChannelPanelTest, CheckingASecondAlphaRowUnchecksTheFirstAndReportsOnce)
{
    panel->set_document_available(true);
    panel->set_rows(standard_rows(false, true), row(ChannelPanel::Alpha, 11));
    list->item(index_of(ChannelPanel::Alpha, 13))->setCheckState(Qt::Checked);
    ASSERT_EQ(targets.size(), 1U);
    EXPECT_EQ(targets[0].kind, ChannelPanel::Alpha);
    EXPECT_EQ(targets[0].id, 13U);
    EXPECT_TRUE(targets[0].overlay);
    EXPECT_EQ(list->currentRow(), index_of(ChannelPanel::Alpha, 13));
    EXPECT_EQ(list->item(index_of(ChannelPanel::Alpha, 11))->checkState(), Qt::Unchecked);

    targets.clear();
    list->item(index_of(ChannelPanel::Alpha, 13))->setCheckState(Qt::Unchecked);
    ASSERT_EQ(targets.size(), 1U);
    EXPECT_EQ(targets[0].id, 13U);
    EXPECT_FALSE(targets[0].overlay);

    targets.clear();
    panel->set_rows(standard_rows(false, true), row(ChannelPanel::Alpha, 13));
    list->item(index_of(ChannelPanel::Alpha, 11))->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(targets.empty()) << "unchecking a row that is not current reports nothing";
}

TEST_F(ChannelPanelTest, OneClickOnTheBoxOfAnotherRowChecksItEvenWhenEveryReportRebuildsTheList)
{
    panel->set_document_available(true);
    // As the window does: every report rebuilds the whole list.
    panel->set_target_callback([this](ChannelPanel::RowKind kind, std::uint64_t id, bool overlay) {
        targets.push_back({kind, id, overlay, checked_count()});
        std::vector<Row> rows = standard_rows();
        for (Row& each : rows) {
            each.overlay = overlay && each.channel_id == id;
        }
        panel->set_rows(rows, row(kind, id));
    });
    panel->set_rows(standard_rows(), row(ChannelPanel::Composite));
    int const index = index_of(ChannelPanel::Alpha, 13);
    QRect const rect = list->visualItemRect(list->item(index));
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = rect;
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay
        | QStyleOptionViewItem::HasDecoration;
    option.decorationSize = list->iconSize();
    QPoint const box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, box);
    ASSERT_EQ(targets.size(), 1U);
    EXPECT_EQ(targets[0].id, 13U);
    EXPECT_TRUE(targets[0].overlay);
    EXPECT_EQ(list->currentRow(), index);
    EXPECT_EQ(list->item(index)->checkState(), Qt::Checked);

    targets.clear();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center() + QPoint(60, 0));
    EXPECT_EQ(list->item(index)->checkState(), Qt::Checked) << "a click beside the box leaves it";
}

TEST_F(ChannelPanelTest, PickingAFixedRowClearsEveryOverlayBeforeReporting)
{
    panel->set_document_available(true);
    for (ChannelPanel::RowKind kind : {ChannelPanel::Composite, ChannelPanel::Green, ChannelPanel::QuickMask}) {
        panel->set_rows(standard_rows(true, true), row(ChannelPanel::Alpha, 11));
        targets.clear();
        list->setCurrentRow(index_of(kind));
        ASSERT_EQ(targets.size(), 1U) << kind;
        EXPECT_EQ(targets[0].kind, kind);
        EXPECT_EQ(targets[0].checked_items, 0) << kind;
        EXPECT_FALSE(targets[0].overlay);
    }
    panel->set_rows(standard_rows(true, true), row(ChannelPanel::Composite));
    targets.clear();
    list->setCurrentRow(index_of(ChannelPanel::Alpha, 11));
    ASSERT_EQ(targets.size(), 1U);
    EXPECT_TRUE(targets[0].overlay) << "picking the overlaid row keeps its box";
}

TEST_F(ChannelPanelTest, CtrlClickLoadsTheRowWithoutChangingTheCurrentRowAndSwallowsTheRelease)
{
    panel->set_document_available(true);
    panel->set_rows(standard_rows(), row(ChannelPanel::Alpha, 13));
    QWidget* viewport = list->viewport();
    // Behind the panel's filter: it sees only what the panel lets through.
    EventRecorder recorder;
    viewport->removeEventFilter(panel.get());
    viewport->installEventFilter(&recorder);
    viewport->installEventFilter(panel.get());

    int const red = index_of(ChannelPanel::Red);
    for (Qt::KeyboardModifier modifier : {Qt::ControlModifier, Qt::MetaModifier}) {
        loads.clear();
        recorder.seen.clear();
        QTest::mousePress(viewport, Qt::LeftButton, modifier, centre_of(red));
        QTest::mouseRelease(viewport, Qt::LeftButton, modifier, centre_of(red));
        ASSERT_EQ(loads.size(), 1U);
        EXPECT_EQ(loads[0].first, ChannelPanel::Red);
        EXPECT_EQ(list->currentRow(), index_of(ChannelPanel::Alpha, 13));
        EXPECT_TRUE(recorder.seen.empty()) << "press and release both swallowed";
    }
    EXPECT_TRUE(targets.empty());

    loads.clear();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, centre_of(red));
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(list->currentRow(), red) << "a plain click picks the row";
    EXPECT_EQ(recorder.seen.size(), 2U);

    panel->set_document_available(false);
    recorder.seen.clear();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::ControlModifier, centre_of(0));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::ControlModifier, centre_of(0));
    EXPECT_TRUE(loads.empty()) << "no document, no load";
    EXPECT_EQ(recorder.seen.size(), 2U);
    viewport->removeEventFilter(&recorder);
}

TEST_F(ChannelPanelTest, TheContextMenuPicksTheRowUnderThePointerAndListsTheActions)
{
    panel->set_document_available(true);
    panel->set_channel_creation_available(true);
    for (std::size_t index = 0; index < actions.size(); ++index) {
        actions[index]->setText(QStringLiteral("action %1").arg(index));
    }
    panel->set_rows(standard_rows(), row(ChannelPanel::Composite));
    int const alpha = index_of(ChannelPanel::Alpha, 11);
    QStringList shown;
    bool rename_enabled = false;
    QTimer::singleShot(0, [&shown, &rename_enabled] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), QStringLiteral("channelContextMenu"));
        for (QAction* entry : menu->actions()) {
            shown << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
            if (entry->text() == QStringLiteral("action 3")) {
                rename_enabled = entry->isEnabled();
            }
        }
        menu->close();
    });
    emit list->customContextMenuRequested(centre_of(alpha));
    EXPECT_EQ(shown.join(QLatin1Char(' ')), QStringLiteral("action 0 action 1 action 2 - action 3 action 4 action 5"));
    EXPECT_TRUE(rename_enabled) << "the alpha row under the pointer became current first";
    ASSERT_EQ(targets.size(), 1U);
    EXPECT_EQ(targets[0].id, 11U);
}

TEST_F(ChannelPanelTest, DragsThatMoveFixedOrSpotRowsAreUndoneSilently)
{
    panel->set_document_available(true);
    struct Case {
        char const* what;
        bool quick_mask;
        int from;
        int to; // destination row as moveRow takes it (before removal)
    };
    // Rows without quick mask: 0 C, 1 R, 2 G, 3 B, 4 A11, 5 S12, 6 A13, 7 A14.
    Case const cases[] = {
        {"above Blue", false, 6, 3},
        {"between Blue and Quick Mask", true, 7, 4},
        {"across the spot channel", false, 4, 7},
    };
    for (Case const& c : cases) {
        std::vector<Row> const rows = standard_rows(c.quick_mask);
        panel->set_rows(rows, row(ChannelPanel::Alpha, 13));
        targets.clear();
        drag_row(c.from, c.to);
        EXPECT_TRUE(reorders.empty()) << c.what;
        EXPECT_TRUE(targets.empty()) << c.what;
        ASSERT_EQ(list->count(), static_cast<int>(rows.size())) << c.what;
        for (std::size_t index = 0; index < rows.size(); ++index) {
            EXPECT_EQ(list->item(static_cast<int>(index))->data(ChannelPanel::channel_id_role).toULongLong(),
                rows[index].channel_id)
                << c.what;
            EXPECT_EQ(list->item(static_cast<int>(index))->data(ChannelPanel::kind_role).toInt(), rows[index].kind)
                << c.what;
        }
        EXPECT_EQ(panel->selected_row()->channel_id, 13U) << c.what << ": the current row is kept";
    }
}

TEST_F(ChannelPanelTest, AValidDragReportsTheSavedOrderWithSpotsInPlace)
{
    panel->set_document_available(true);
    panel->set_rows(standard_rows(true), std::nullopt);
    // 5 A11, 6 S12, 7 A13, 8 A14: Alpha 3 goes above Alpha 2.
    drag_row(8, 7);
    ASSERT_EQ(reorders.size(), 1U);
    EXPECT_EQ(reorders[0], (std::vector<std::uint64_t>{11, 12, 14, 13}));
}

} // namespace
