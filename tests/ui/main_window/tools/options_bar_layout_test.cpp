/*
 * Checks the geometry of the flow layout that wraps the options bar's controls, the size its
 * container asks for, the painting of the check box and the filter for double clicks. The layout
 * tests add controls of fixed size, run the layout by hand at a chosen width and compare exact
 * pixels. Their numbers come from 5 pixels between controls, 4 between rows and a margin of 3
 * above and below.
 */
#include "ui/main_window/tools/options_bar_layout.h"

#include "tests/support/qt_test_application.h"
#include "tests/support/user_input.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace velmor::ui;

// A control of fixed preferred size, as the options bar's spin boxes are.
class FixedControl : public QWidget {
public:
    FixedControl(QSize size, QWidget* parent)
        : QWidget(parent)
        , size_(size)
    {
    }
    // Both hints return the same size, so the layout has no smaller size to fall back on and the
    // expected positions are exact.
    QSize sizeHint() const override { return size_; }
    QSize minimumSizeHint() const override { return size_; }

private:
    QSize size_;
};

struct FlowBar {
    std::unique_ptr<OptionsFlowContainer> container = std::make_unique<OptionsFlowContainer>();
    // Owned by the container it is created on, hence the plain pointer.
    FlowLayout* layout = new FlowLayout(container.get());
    std::vector<QWidget*> controls;

    FlowBar() { layout->setContentsMargins(0, 3, 0, 3); }
    QWidget* add(int width, int height = 24)
    {
        auto* control = new FixedControl(QSize(width, height), container.get());
        layout->addWidget(control);
        controls.push_back(control);
        return control;
    }
    // Runs the layout directly, with no window shown and no resize event needed; the height is the
    // one the layout itself asks for at that width.
    void lay_out(int width) { layout->setGeometry(QRect(0, 0, width, layout->heightForWidth(width))); }
};

TEST(FlowLayout, WrapsAControlThatPassesTheRightEdgeByOnePixel)
{
    velmor::test::test_application();
    struct Case {
        int third_width;
        QPoint third_position;
        int height;
    };
    // The third control starts at 120 + 5 + 120 + 5 = 250. With 50 pixels it ends at 300 and fits;
    // with 51 it wraps to y = 3 + 24 + 4 = 31, and the height grows from 30 to 31 + 24 + 3 = 58.
    for (Case const c : {Case{50, {250, 3}, 30}, Case{51, {0, 31}, 58}}) {
        FlowBar bar;
        bar.add(120);
        bar.add(120);
        bar.add(c.third_width);
        EXPECT_EQ(bar.layout->heightForWidth(300), c.height) << c.third_width;
        bar.lay_out(300);
        EXPECT_EQ(bar.controls[0]->geometry().topLeft(), QPoint(0, 3));
        EXPECT_EQ(bar.controls[1]->geometry().topLeft(), QPoint(125, 3));
        EXPECT_EQ(bar.controls[2]->geometry().topLeft(), c.third_position) << c.third_width;
        EXPECT_EQ(bar.controls[2]->size(), QSize(c.third_width, 24));
    }
}

TEST(FlowLayout, HiddenControlsTakeNoRoomAndTheNextRowMovesUp)
{
    velmor::test::test_application();
    FlowBar bar;
    QWidget* a = bar.add(200);
    QWidget* b = bar.add(90);
    QWidget* c = bar.add(140);
    // The first two controls take 200 + 5 + 90 = 295 pixels, so the third starts a second row.
    EXPECT_EQ(bar.layout->heightForWidth(300), 58);
    a->hide();
    b->hide();
    EXPECT_EQ(bar.layout->heightForWidth(300), 30);
    bar.lay_out(300);
    EXPECT_EQ(c->geometry().topLeft(), QPoint(0, 3));
    // Hiding leaves an item in the list, so the third control is still at index 2.
    EXPECT_TRUE(flow_item_visible(bar.layout->itemAt(2)));
    c->hide();
    // With nothing visible, the size starts as an invalid QSize of -1 x -1 and only the margins
    // are added: -1 + 0 and -1 + 6.
    EXPECT_EQ(bar.layout->minimumSize(), QSize(-1, 5));
    EXPECT_EQ(bar.layout->heightForWidth(300), 6);
    c->show();
    EXPECT_EQ(bar.layout->minimumSize(), QSize(140, 30));
}

TEST(FlowLayout, AnItemWiderThanTheRowSitsAloneAndZeroHeightItemsNeverWrap)
{
    velmor::test::test_application();
    FlowBar bar;
    QWidget* wide = bar.add(400);
    QWidget* flat = bar.add(10, 0);
    QWidget* next = bar.add(30);
    // The 400-pixel control starts an empty row, so it stays there although it is too wide. That
    // row has height, so the flat control wraps to y = 31, and the next one joins it at x = 10 + 5
    // = 15. The row is then 24 high, with its middle at 31 + 12 = 43.
    bar.lay_out(300);
    EXPECT_EQ(wide->geometry(), QRect(0, 3, 400, 24));
    EXPECT_EQ(flat->geometry().topLeft(), QPoint(0, 43)); // on the middle of its 24-pixel row
    EXPECT_EQ(next->geometry().topLeft(), QPoint(15, 31));

    FlowBar flat_only;
    flat_only.add(200, 0);
    QWidget* after = flat_only.add(200, 0);
    flat_only.lay_out(300);
    // 200 + 5 + 200 passes the 300-pixel edge, but a row wraps only once it has some height, so
    // the control stays at x = 205.
    EXPECT_EQ(after->geometry().topLeft(), QPoint(205, 3)); // the row holds no height yet
    EXPECT_EQ(flat_only.layout->count(), 2);
    EXPECT_EQ(flat_only.layout->itemAt(2), nullptr);
    EXPECT_EQ(flat_only.layout->takeAt(-1), nullptr);
    // takeAt() hands the layout item to the caller, who must delete it; the widget stays with the
    // container.
    delete flat_only.layout->takeAt(0);
    EXPECT_EQ(flat_only.layout->count(), 1);
}

// Controls of different heights share their row's line: a label beside a
// field, a check box and a slider all centred on the tallest one's middle.
TEST(FlowLayout, CentresEveryItemOnItsRowsLine)
{
    velmor::test::test_application();
    FlowBar bar;
    QWidget* field = bar.add(80, 26);
    QWidget* check = bar.add(90, 24);
    QWidget* slider = bar.add(100, 22);
    // The row so far ends at 280, so 285 + 200 = 485 passes 400 and this control wraps. It is then
    // moved down for the taller control added after it, so a row must be complete before its items
    // can be placed.
    QWidget* wrapped = bar.add(200, 21);
    QWidget* beside = bar.add(40, 26);
    bar.lay_out(400);
    EXPECT_EQ(field->geometry(), QRect(0, 3, 80, 26));
    // Centring in the 26-pixel row adds half the difference in height: (26 - 24) / 2 = 1 here and
    // (26 - 22) / 2 = 2 for the slider.
    EXPECT_EQ(check->geometry(), QRect(85, 4, 90, 24));
    EXPECT_EQ(slider->geometry(), QRect(180, 5, 100, 22));
    EXPECT_EQ(wrapped->geometry(), QRect(0, 35, 200, 21)); // (26 - 21) / 2 below the second row's top
    EXPECT_EQ(beside->geometry(), QRect(205, 33, 40, 26));
    EXPECT_EQ(bar.layout->heightForWidth(400), 3 + 26 + 4 + 26 + 3);
}

TEST(OptionsFlowContainer, AsksForTheHeightItsWidthNeeds)
{
    velmor::test::test_application();
    FlowBar bar;
    for (int i = 0; i < 10; ++i) {
        bar.add(115);
    }
    // No width yet: laid out for 1200 pixels, ten controls in one row.
    bar.container->resize(0, 0);
    // Ten controls and nine gaps take 10 * 115 + 9 * 5 = 1195 pixels, which just fits in 1200.
    EXPECT_EQ(bar.container->sizeHint(), QSize(1200, 30));
    bar.container->resize(300, 10);
    // Two controls take 235 pixels and a third would end at 355, so 300 pixels hold two per row
    // and five rows are needed.
    EXPECT_EQ(bar.container->sizeHint(), QSize(300, 3 + 5 * 24 + 4 * 4 + 3));
    // The minimum width is that of the widest control, while the minimum height follows the
    // current width.
    EXPECT_EQ(bar.container->minimumSizeHint(), QSize(115, bar.container->sizeHint().height()));
    OptionsFlowContainer bare;
    bare.resize(0, 0);
    // A container without a layout still reports the 1200-pixel fallback width, but no height.
    EXPECT_EQ(bare.sizeHint(), QSize(1200, 0));
    EXPECT_EQ(bare.minimumSizeHint(), QSize(0, 0));
}

TEST(CheckGlyphBox, SizesAndPaintsItsOwnIndicator)
{
    velmor::test::test_application();
    CheckGlyphBox fill("Fill");
    // The object name alone separates the two boxes: with the same text, this one is 58 wide and
    // the other 92. Renaming the control would therefore change its size.
    fill.setObjectName("shapeFillCheck");
    CheckGlyphBox other("Fill");
    EXPECT_EQ(fill.sizeHint(), QSize(58, 24));
    EXPECT_EQ(other.sizeHint(), QSize(92, 24));
    CheckGlyphBox longer("Show Transform Controls and more");
    // Long text outgrows the 92 pixels, and the width becomes the text's advance plus 34.
    EXPECT_EQ(longer.sizeHint().width(), longer.fontMetrics().horizontalAdvance(longer.text()) + 34);

    // The 14-pixel square is centred vertically: (24 - 14) / 2 = 5.
    EXPECT_EQ(check_glyph_indicator_rect(24), QRect(7, 5, 14, 14));
    QList<QPointF> const mark = check_glyph_mark_points(24);
    EXPECT_EQ(mark, (QList<QPointF>{{10, 11.5}, {13, 15}, {18, 8}}));

    other.resize(92, 24);
    other.setChecked(true);
    QImage const checked = other.grab().toImage();
    EXPECT_EQ(checked.pixelColor(9, 16), QColor(20, 115, 230)); // inside the square, off the mark
    // The mark's second stroke runs from (13, 15) to (18, 8) and passes through (15.5, 11.5), the
    // centre of this pixel. The test asks for a bright colour, not an exact one, so blending at
    // the stroke's edge is allowed.
    QColor const on_mark = checked.pixelColor(15, 11);
    EXPECT_GT(std::min({on_mark.red(), on_mark.green(), on_mark.blue()}), 200);
    other.setChecked(false);
    QImage const unchecked = other.grab().toImage();
    EXPECT_EQ(unchecked.pixelColor(9, 16), QColor(31, 31, 31));
    fill.resize(58, 24);
    EXPECT_EQ(fill.grab().toImage().pixelColor(40, 20), QColor(41, 41, 41)); // the framed cell
}

TEST(MouseDoubleClickFilter, SwallowsOnlyTheLeftButtonsDoubleClick)
{
    velmor::test::test_application();
    struct Button : QToolButton {
        int double_clicks = 0;
        Qt::MouseButtons held_at_last_press;
        void mousePressEvent(QMouseEvent* event) override
        {
            // Qt's default double-click handler calls the press handler, so this also records the
            // second press of a double click that gets through.
            held_at_last_press = event->buttons();
            QToolButton::mousePressEvent(event);
        }
        void mouseDoubleClickEvent(QMouseEvent* event) override
        {
            ++double_clicks;
            QToolButton::mouseDoubleClickEvent(event);
        }
    };
    auto* button = new Button;
    button->resize(40, 30);
    button->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(button));
    int calls = 0;
    // Parented to the button, so deleting the button deletes the filter; the QPointer turns null
    // when that happens.
    QPointer<QObject> filter = new MouseDoubleClickFilter([&] { ++calls; }, button);
    button->installEventFilter(filter);
    // Double clicks as a person gives them, through the window: each ends
    // with its release, so no button stays counted as held.
    ASSERT_TRUE(velmor::test::double_click_as_user(button, Qt::RightButton));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(button->double_clicks, 1);
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
    ASSERT_TRUE(velmor::test::double_click_as_user(button, Qt::LeftButton));
    EXPECT_EQ(calls, 1);
    // Still 1 from the right button: the left double click went to the callback and never reached
    // the button.
    EXPECT_EQ(button->double_clicks, 1);
    EXPECT_EQ(button->held_at_last_press, Qt::MouseButtons(Qt::LeftButton)) << "the right button was let go";
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
    delete button;
    EXPECT_TRUE(filter.isNull()); // dies with what it watches
    MouseDoubleClickFilter empty({}, nullptr);
    QMouseEvent left(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, {});
    // An empty callback must be skipped, since calling an empty std::function throws, but the
    // event is swallowed all the same.
    EXPECT_TRUE(empty.eventFilter(nullptr, &left));
}

} // namespace
