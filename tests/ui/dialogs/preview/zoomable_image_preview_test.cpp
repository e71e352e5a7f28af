/*
 * Sends mouse, wheel and key events to a shown preview widget and checks how its zoom, pan and
 * overlay handles answer. Each test builds its own harness, gives the widget an image or leaves it
 * null, acts on it, and reads the outcome from accessors, dynamic properties or a counting
 * callback. Handle drags only produce requests through the callback; the overlay on show changes
 * when a setter is called. The image has to be set before the zoom, because an image of another
 * size puts the widget back into fit mode.
 */
#include "ui/dialogs/preview/zoomable_image_preview.h"

#include "tests/support/qt_test_application.h"

#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace velmor::ui;

namespace {

// The tests' pixel positions rest on this widget being 400 x 300, with its middle at (200, 150).
struct PreviewHarness {
    PreviewHarness()
    {
        // Dropping the minimum size first keeps it from enlarging the 400 x 300 asked for on the
        // next line.
        preview.setMinimumSize(0, 0);
        preview.resize(400, 300);
        preview.show();
    }

    QImage image(int width, int height)
    {
        // A new QImage holds uninitialised pixels, so it is filled before use.
        QImage picture(width, height, QImage::Format_RGBA8888);
        picture.fill(Qt::gray);
        return picture;
    }

    // The application comes first: a widget needs one before it is made.
    QApplication& application = velmor::test::test_application();
    ZoomableImagePreview preview;
};

// Keeps one callback call, so that the order and the values of several calls can be compared
// afterwards.
struct CenterReport {
    NormalizedCenterRadiusOverlay overlay;
    bool final;
};

} // namespace

TEST(ZoomableImagePreview, ZoomStepsAndClampsFollowThePresets)
{
    PreviewHarness h;
    h.preview.set_image(h.image(200, 100));
    struct Case {
        double from;
        int direction;
        double expected;
    };
    // A step goes to the nearest preset strictly beyond the current zoom: 0.999 goes up to 1.0,
    // while 1.0 itself goes on to 1.5. The value 5.0 lies between presets and reaches 6.0 or 4.0.
    // At 16.0 and 0.0625 a further step outwards changes nothing.
    for (Case const c : {Case{1.0, 1, 1.5}, Case{0.999, 1, 1.0}, Case{1.0, -1, 2.0 / 3}, Case{16.0, 1, 16.0},
             Case{0.0625, -1, 0.0625}, Case{5.0, 1, 6.0}, Case{5.0, -1, 4.0}}) {
        h.preview.zoom_to(c.from);
        h.preview.zoom_step(c.direction);
        EXPECT_DOUBLE_EQ(h.preview.zoom(), c.expected) << c.from << " " << c.direction;
    }
    // Direct zooming is held to the same ends as stepping: 100 becomes 16, shown as 1600 percent,
    // and 0.001 becomes 0.0625. A clamped request still counts as a chosen zoom, so fit mode stays
    // off.
    h.preview.zoom_to(100);
    EXPECT_EQ(h.preview.zoom(), 16.0);
    EXPECT_EQ(h.preview.property("previewZoomPercent").toInt(), 1600);
    h.preview.zoom_to(0.001);
    EXPECT_EQ(h.preview.zoom(), 0.0625);
    EXPECT_FALSE(h.preview.property("previewFitMode").toBool());
}

TEST(ZoomableImagePreview, NullImageFitsAtOneHundredPercentAndHitsNothing)
{
    PreviewHarness h;
    EXPECT_EQ(h.preview.fit_zoom(), 1.0);
    EXPECT_TRUE(h.preview.displayed_rect().isEmpty());
    EXPECT_EQ(h.preview.property("previewZoomPercent").toInt(), 100);
    EXPECT_TRUE(h.preview.property("previewFitMode").toBool());
    int calls = 0;
    // The overlay centre and the press below are both in the middle of the widget, where the same
    // press starts a centre drag once an image is set. Without an image there is no handle to hit,
    // so the callback stays silent.
    h.preview.set_center_radius_overlay(NormalizedCenterRadiusOverlay{{0.5, 0.5}, 0.5});
    h.preview.set_center_radius_changed_callback([&](NormalizedCenterRadiusOverlay, bool) { ++calls; });
    QTest::mousePress(&h.preview, Qt::LeftButton, {}, QPoint(200, 150));
    QTest::mouseRelease(&h.preview, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(h.preview.property("previewPanOffset").toPoint(), QPoint(0, 0));
}

TEST(ZoomableImagePreview, PanIsHeldWithinTheImageAndAnImageOfTheSameSizeKeepsTheView)
{
    PreviewHarness h;
    h.preview.set_image(h.image(100, 50));
    h.preview.zoom_to(1.0);
    // At zoom 1 the 100 x 50 image fits inside the 400 x 300 view on both axes, which leaves no
    // room to pan, however far the mouse goes.
    QTest::mousePress(&h.preview, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&h.preview, QPoint(200, 200));
    QTest::mouseRelease(&h.preview, Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(h.preview.property("previewPanOffset").toPoint(), QPoint(0, 0)) << "a small image stays centred";

    h.preview.set_image(h.image(800, 300));
    EXPECT_TRUE(h.preview.fit_mode()) << "another size returns to fit mode";
    h.preview.zoom_to(1.0);
    QTest::mousePress(&h.preview, Qt::LeftButton, {}, QPoint(300, 150));
    // Built by hand so that the move states the held left button and can lie far outside the
    // widget: 1300 - 300 asks for a pan of 1000 pixels.
    QMouseEvent drag(QEvent::MouseMove, QPointF(1300, 150), h.preview.mapToGlobal(QPointF(1300, 150)),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&h.preview, &drag);
    QTest::mouseRelease(&h.preview, Qt::LeftButton, {}, QPoint(300, 150));
    // The image is 800 - 400 = 400 pixels wider than the view, 200 on each side, so the 1000
    // pixels are cut to 200. The heights are equal, so y stays 0.
    EXPECT_EQ(h.preview.property("previewPanOffset").toPoint(), QPoint(200, 0)) << "twice the width pans half of it";

    // This is a newly made picture; equal dimensions are enough to keep zoom, pan and mode.
    h.preview.set_image(h.image(800, 300));
    EXPECT_FALSE(h.preview.fit_mode());
    EXPECT_EQ(h.preview.zoom(), 1.0);
    EXPECT_EQ(h.preview.property("previewPanOffset").toPoint(), QPoint(200, 0));
}

TEST(ZoomableImagePreview, WheelZoomsOnlyOnVerticalDeltas)
{
    PreviewHarness h;
    h.preview.set_image(h.image(200, 100));
    h.preview.zoom_to(1.0);
    QPointF const at(200, 150);
    // The angle delta is (120, 0). The event must stay unaccepted, as Qt offers an ignored wheel
    // event to the parent widget.
    QWheelEvent horizontal(at, h.preview.mapToGlobal(at), {}, QPoint(120, 0), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(&h.preview, &horizontal);
    EXPECT_FALSE(horizontal.isAccepted());
    EXPECT_EQ(h.preview.zoom(), 1.0);
    // A delta of 1 already gives a whole preset step, from 1.0 to 1.5, so the sign counts and not
    // the size.
    QWheelEvent up(at, h.preview.mapToGlobal(at), {}, QPoint(0, 1), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
        false);
    QApplication::sendEvent(&h.preview, &up);
    EXPECT_TRUE(up.isAccepted());
    EXPECT_EQ(h.preview.zoom(), 1.5);
}

TEST(ZoomableImagePreview, HandleDragsReportRequestsAndEscapeRestoresTheStart)
{
    PreviewHarness h;
    h.preview.set_image(h.image(400, 300)); // fit zoom 1: image pixels are widget pixels
    NormalizedCenterRadiusOverlay const shown{{0.5, 0.5}, 0.5};
    h.preview.set_center_radius_overlay(shown);
    std::vector<CenterReport> reports;
    h.preview.set_center_radius_changed_callback(
        [&](NormalizedCenterRadiusOverlay overlay, bool final) { reports.push_back({overlay, final}); });

    // Pressed and released unmoved: the unchanged value, false then true.
    QTest::mousePress(&h.preview, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_EQ(h.preview.property("filterSpatialDragHandle").toString(), "center");
    QTest::mouseRelease(&h.preview, Qt::LeftButton, {}, QPoint(200, 150));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[0].overlay == shown && !reports[0].final);
    EXPECT_TRUE(reports[1].overlay == shown && reports[1].final);
    EXPECT_EQ(h.preview.property("filterSpatialDragHandle").toString(), "none");

    // The radius handle sits to the right (more room); dragging it reports the
    // distance, and Escape reports the start value twice.
    reports.clear();
    // A radius is a share of half the shorter image side, here 300 / 2 = 150. The handle is
    // therefore 0.5 * 150 = 75 pixels from the centre, at x = 275.
    QTest::mousePress(&h.preview, Qt::LeftButton, {}, QPoint(275, 150));
    EXPECT_EQ(h.preview.property("filterSpatialDragHandle").toString(), "radius");
    QMouseEvent move(QEvent::MouseMove, QPointF(290, 150), h.preview.mapToGlobal(QPointF(290, 150)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&h.preview, &move);
    // The press made the first report and the move the second; the pointer is now 290 - 200 = 90
    // pixels from the centre.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_DOUBLE_EQ(*reports[1].overlay.radius, 90.0 / 150.0);
    EXPECT_EQ(h.preview.center_radius_overlay()->radius, 0.5) << "the widget never shows its own request";
    QTest::keyClick(&h.preview, Qt::Key_Escape);
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_TRUE(reports[2].overlay == shown && !reports[2].final);
    EXPECT_TRUE(reports[3].overlay == shown && reports[3].final);

    // Taking the overlay away mid-drag ends the drag without a final report.
    reports.clear();
    QTest::mousePress(&h.preview, Qt::LeftButton, {}, QPoint(200, 150));
    h.preview.set_center_radius_overlay(std::nullopt);
    QTest::mouseRelease(&h.preview, Qt::LeftButton, {}, QPoint(220, 150));
    // The single report comes from the press. The release, 20 pixels further on, finds no drag to
    // finish, and the centre percentage reads -1 while there is no overlay.
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_FALSE(h.preview.property("filterSpatialDragging").toBool());
    EXPECT_EQ(h.preview.property("filterCenterXPercent").toInt(), -1);
}

TEST(ZoomableImagePreview, OnlyCenterRadiusHandlesReactWhenBothOverlaysShow)
{
    PreviewHarness h;
    h.preview.set_image(h.image(400, 300));
    // At x = 1 the radius handle goes to the left of the centre.
    h.preview.set_center_radius_overlay(NormalizedCenterRadiusOverlay{{1.0, 0.5}, 0.2});
    // The tilt centre lies at 0.25 * 400 = 100 and 0.5 * 300 = 150, well away from the radius
    // handle, so a press there can only mean the tilt overlay.
    h.preview.set_tilt_shift_overlay(NormalizedTiltShiftOverlay{{0.25, 0.5}, 0.0, 0.1, 0.2});
    EXPECT_TRUE(h.preview.property("filterTiltShiftOverlayVisible").toBool());
    int tilt_calls = 0;
    h.preview.set_tilt_shift_changed_callback([&](NormalizedTiltShiftOverlay, bool) { ++tilt_calls; });
    QTest::mousePress(&h.preview, Qt::LeftButton, {}, QPoint(100, 150)); // the tilt centre
    QTest::mouseRelease(&h.preview, Qt::LeftButton, {}, QPoint(100, 150));
    EXPECT_EQ(tilt_calls, 0);
    QTest::mousePress(&h.preview, Qt::LeftButton, {}, QPoint(370, 150)); // 400 - 0.2 * 150
    EXPECT_EQ(h.preview.property("filterSpatialDragHandle").toString(), "radius");
    QTest::mouseRelease(&h.preview, Qt::LeftButton, {}, QPoint(370, 150));

    // With the centre and radius overlay gone, the same press reaches the tilt handle. Press and
    // release report once each, which makes two calls.
    h.preview.set_center_radius_overlay(std::nullopt);
    QTest::mousePress(&h.preview, Qt::LeftButton, {}, QPoint(100, 150));
    EXPECT_EQ(h.preview.property("filterTiltShiftDragHandle").toString(), "tiltCenter");
    QTest::mouseRelease(&h.preview, Qt::LeftButton, {}, QPoint(100, 150));
    EXPECT_EQ(tilt_calls, 2);
}

TEST(ZoomableImagePreview, ClampsIncomingOverlays)
{
    NormalizedTiltShiftOverlay wild{{-1, 2}, 540.0, 3.0, -1.0};
    NormalizedTiltShiftOverlay const tame = clamped_overlay(wild);
    EXPECT_EQ(tame.center, QPointF(0, 1));
    // 540 / 360 is 1.5, midway between 1 and 2 turns; the even 2 is taken off, and 540 - 720 =
    // -180.
    EXPECT_EQ(tame.angle_degrees, -180.0) << "540 is a tie, which the IEEE remainder rounds to even";
    EXPECT_EQ(tame.focus_half_width, 1.0);
    EXPECT_EQ(tame.transition_width, 0.0);
    // One turn is added here: -190 + 360 = 170. A NaN angle becomes 0 and is not passed on.
    EXPECT_EQ(clamped_overlay(NormalizedTiltShiftOverlay{{0, 0}, -190.0, 0, 0}).angle_degrees, 170.0);
    EXPECT_EQ(clamped_overlay(NormalizedTiltShiftOverlay{{0, 0}, std::nan(""), 0, 0}).angle_degrees, 0.0);
}
