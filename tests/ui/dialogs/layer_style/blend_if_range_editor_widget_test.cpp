#include "ui/dialogs/layer_style/blend_if_range_editor_widget.h"

#include "tests/support/qt_test_application.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

struct RampReport {
    BlendIfThresholds thresholds;
    bool commit;
};

// The owner answers every report, as the dialog does: the ramp only ever
// draws what it is handed.
struct RampFixture {
    RampFixture()
    {
        ramp.resize(260, 56);
        ramp.show();
        ramp.thresholds_requested = [this](BlendIfThresholds thresholds, bool commit) {
            reports.push_back({thresholds, commit});
            if (answer) {
                ramp.set_thresholds(thresholds);
            }
        };
    }
    QApplication& application = test::test_application();
    BlendIfRangeEditorWidget ramp;
    std::vector<RampReport> reports;
    bool answer = true;

    QPoint handle_point(int value) const { return {ramp.x_from_value(value), 40}; }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(&ramp, Qt::LeftButton, modifiers, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), ramp.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
            modifiers);
        QApplication::sendEvent(&ramp, &move);
        QTest::mouseRelease(&ramp, Qt::LeftButton, modifiers, to);
    }
};

TEST(BlendIfRangeEditor, GeometryAndNormalisedValues)
{
    RampFixture f;
    EXPECT_EQ(f.ramp.x_from_value(0), 12);
    EXPECT_EQ(f.ramp.x_from_value(255), 246);
    EXPECT_EQ(f.ramp.minimumSize(), QSize(260, 56));
    f.ramp.set_thresholds({10, 5, 200, 100});
    EXPECT_EQ(f.ramp.value(), (BlendIfThresholds{10, 10, 200, 200}));
    EXPECT_TRUE(f.reports.empty()) << "setters never report";
}

TEST(BlendIfRangeEditor, JoinedPairMovesAsOneUnlessAltSplitsIt)
{
    RampFixture f;
    f.drag(f.handle_point(0), f.handle_point(40));
    ASSERT_FALSE(f.reports.empty());
    EXPECT_EQ(f.reports.back().thresholds.black_low, f.reports.back().thresholds.black_high);
    EXPECT_EQ(f.reports.back().thresholds.black_high, 40);
    EXPECT_TRUE(f.reports.back().commit);
    EXPECT_FALSE(f.reports.front().commit) << "the move reports before the release";

    RampFixture split;
    split.drag(split.handle_point(0), split.handle_point(40), Qt::AltModifier);
    ASSERT_FALSE(split.reports.empty());
    EXPECT_EQ(split.reports.back().thresholds, (BlendIfThresholds{0, 40, 255, 255}));
}

TEST(BlendIfRangeEditor, DragsStopAtTheNeighbouringHandle)
{
    RampFixture f;
    f.ramp.set_thresholds({0, 50, 100, 200});
    f.drag(f.handle_point(50), f.handle_point(180));
    ASSERT_FALSE(f.reports.empty());
    EXPECT_EQ(f.reports.back().thresholds, (BlendIfThresholds{0, 100, 100, 200}));
}

TEST(BlendIfRangeEditor, AClickSelectsAndTakesFocusWithoutAReport)
{
    RampFixture f;
    f.ramp.set_thresholds({0, 50, 100, 200});
    QTest::mouseClick(&f.ramp, Qt::LeftButton, Qt::NoModifier, f.handle_point(200));
    EXPECT_TRUE(f.reports.empty());
    EXPECT_EQ(f.ramp.selected_handle(), BlendIfRangeEditorWidget::WhiteHigh);
}

// A press just beside two close handles, in neither triangle, takes the one
// the keys selected, as a press inside both would: the nearer one only when
// the selected handle is not among them.
TEST(BlendIfRangeEditor, APressBesideCloseHandlesTakesTheSelectedOne)
{
    RampFixture f;
    f.ramp.set_thresholds({100, 104, 255, 255});
    QTest::keyClick(&f.ramp, Qt::Key_PageUp);
    ASSERT_EQ(f.ramp.selected_handle(), BlendIfRangeEditorWidget::BlackLow);
    // Above the triangles' tops, at black high's edge: nearer black high.
    QPoint const beside(f.ramp.x_from_value(104), 26);
    EXPECT_EQ(f.ramp.hit_handle(beside), BlendIfRangeEditorWidget::BlackLow);
    f.drag(beside, beside - QPoint(20, 0));
    ASSERT_FALSE(f.reports.empty());
    EXPECT_LT(f.reports.back().thresholds.black_low, 100) << "black low follows the pointer";
    EXPECT_EQ(f.reports.back().thresholds.black_high, 104);

    // With another handle selected, the nearer of the two.
    QTest::keyClick(&f.ramp, Qt::Key_PageDown);
    QTest::keyClick(&f.ramp, Qt::Key_PageDown);
    ASSERT_EQ(f.ramp.selected_handle(), BlendIfRangeEditorWidget::WhiteLow);
    EXPECT_EQ(f.ramp.hit_handle(QPoint(f.ramp.x_from_value(f.ramp.value().black_high), 26)),
        BlendIfRangeEditorWidget::BlackHigh);
}

TEST(BlendIfRangeEditor, KeysSelectAndMoveTheSelectedHandle)
{
    RampFixture f;
    f.answer = false;
    QTest::keyClick(&f.ramp, Qt::Key_PageDown);
    EXPECT_EQ(f.ramp.selected_handle(), BlendIfRangeEditorWidget::WhiteLow);
    QTest::keyClick(&f.ramp, Qt::Key_PageUp);
    QTest::keyClick(&f.ramp, Qt::Key_PageUp);
    EXPECT_EQ(f.ramp.selected_handle(), BlendIfRangeEditorWidget::BlackLow);
    QTest::keyClick(&f.ramp, Qt::Key_PageUp);
    EXPECT_EQ(f.ramp.selected_handle(), BlendIfRangeEditorWidget::WhiteHigh) << "black low wraps to white high";
    EXPECT_TRUE(f.reports.empty());

    // Left on black low at 0 has nowhere to go.
    QTest::keyClick(&f.ramp, Qt::Key_PageDown);
    QTest::keyClick(&f.ramp, Qt::Key_Left);
    EXPECT_TRUE(f.reports.empty());

    // Shift+Right on black high at 250 stops at white low, 255.
    f.ramp.set_thresholds({0, 250, 255, 255});
    QTest::keyClick(&f.ramp, Qt::Key_PageDown);
    ASSERT_EQ(f.ramp.selected_handle(), BlendIfRangeEditorWidget::BlackHigh);
    QTest::keyClick(&f.ramp, Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(f.reports.size(), 1u);
    EXPECT_EQ(f.reports.back().thresholds.black_high, 255);
    EXPECT_TRUE(f.reports.back().commit);
    QTest::keyClick(&f.ramp, Qt::Key_Home);
    EXPECT_EQ(f.reports.back().thresholds.black_high, 0);
}

} // namespace
