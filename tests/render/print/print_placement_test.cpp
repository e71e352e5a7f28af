/*
 * Checks where and how large a document lands on the printed page, in points of 1/72 inch. Most
 * cases build a document that has a size and a resolution but no layers, run it through the
 * placement calculation with some settings and a page layout, and compare the result with sums
 * done by hand. The rest cover the default layout and settings, the fallbacks for unusable input,
 * and the two questions asked of a finished placement or layout: whether the picture lies on the
 * paper, and whether the margins leave room to print.
 */
#include "render/print/print_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Sizes only: placement never reads pixels.
Document placement_document(int width, int height, double ppi_x, double ppi_y)
{
    Document document(width, height, PixelFormat::rgba8());
    // The two axes take separate resolutions, so a printed length is pixels / ppi * 72 points on
    // its own axis.
    document.print_settings().horizontal_resolution = ppi_x;
    document.print_settings().vertical_resolution = ppi_y;
    return document;
}

// The toolkit measures A4 in whole points, 595 x 842.
QRectF const a4_printable(36, 36, 595 - 72, 842 - 72);

TEST(PrintPlacement, DefaultLayoutIsA4PortraitWithHalfInchMargins)
{
    QPageLayout const layout = default_print_page_layout();
    EXPECT_EQ(layout.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(layout.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(layout.units(), QPageLayout::Inch);
    EXPECT_EQ(layout.margins(), QMarginsF(0.5, 0.5, 0.5, 0.5));
    // Zero minimum margins let a user bring the margins down to the paper's edge.
    EXPECT_EQ(layout.minimumMargins(), QMarginsF(0, 0, 0, 0));
    // Half an inch is 36 points a side, which leaves 523 x 770 of the 595 x 842 page.
    EXPECT_EQ(layout.paintRect(QPageLayout::Point), a4_printable);
}

TEST(PrintPlacement, ActualSizeFollowsThePrintResolutionAndFitUsesTheTighterRatio)
{
    Document const document = placement_document(3000, 2400, 300, 300);
    PrintSettings settings;
    // Default settings print at actual size and centred: 3000 pixels at 300 ppi are 10 inches or
    // 720 points, 2400 are 8 inches or 576. With 523 points of printable width, x becomes 36 +
    // (523 - 720) / 2 = -62.5, so a picture that is too wide starts off the paper instead of being
    // shrunk or pushed to the margin.
    PrintPlacement const actual = calculate_print_placement(document, settings, default_print_page_layout());
    EXPECT_DOUBLE_EQ(actual.width, 720);
    EXPECT_DOUBLE_EQ(actual.height, 576);
    EXPECT_DOUBLE_EQ(actual.width_inches, 10);
    EXPECT_DOUBLE_EQ(actual.height_inches, 8);
    EXPECT_DOUBLE_EQ(actual.scale_percent, 100);
    EXPECT_EQ(actual.source_rect, QRect(0, 0, 3000, 2400));
    // Centred: larger than the printable width, it overhangs both sides alike.
    EXPECT_NEAR(actual.x, 36 + (a4_printable.width() - 720) / 2, 1e-3);

    settings.scale_mode = PrintScaleMode::fit_to_media;
    // The width allows 523 / 720, about 0.73, and the height 770 / 576, about 1.34. The smaller
    // ratio wins, giving 72.6 percent and a height near 418 points; the larger would run over the
    // sides.
    PrintPlacement const fitted = calculate_print_placement(document, settings, default_print_page_layout());
    EXPECT_NEAR(fitted.width, a4_printable.width(), 1e-3);
    EXPECT_NEAR(fitted.height, 576 * a4_printable.width() / 720, 1e-3);
    EXPECT_NEAR(fitted.scale_percent, 100 * a4_printable.width() / 720, 1e-3);
    EXPECT_LT(fitted.scale_percent, 100);
    EXPECT_NEAR(fitted.x, 36, 1e-3);

    // A small image is enlarged to fit as well.
    Document const small = placement_document(100, 100, 72, 72);
    // 100 points grow to 523, about 523 percent, again bound by the width.
    PrintPlacement const enlarged = calculate_print_placement(small, settings, default_print_page_layout());
    EXPECT_NEAR(enlarged.width, a4_printable.width(), 1e-3);
    EXPECT_GT(enlarged.scale_percent, 100);
}

TEST(PrintPlacement, UnusableResolutionsPrintAt300)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    for (double ppi : {0.0, -72.0, nan, inf}) {
        // Only the horizontal resolution is unusable here. 600 pixels at the fallback of 300 and
        // 300 pixels at the given 150 both make 2 inches, 144 points. If one bad axis reset both,
        // the height would come out as 72.
        Document const document = placement_document(600, 300, ppi, 150);
        PrintPlacement const placement = calculate_print_placement(document, {}, default_print_page_layout());
        EXPECT_DOUBLE_EQ(placement.width, 144) << ppi;
        EXPECT_DOUBLE_EQ(placement.height, 144) << ppi;
        EXPECT_DOUBLE_EQ(usable_print_resolution(ppi), 300) << ppi;
    }
}

TEST(PrintPlacement, PercentagesAreClampedAndNaNIsAHundred)
{
    Document const document = placement_document(720, 720, 72, 72);
    struct Case {
        double asked;
        double applied;
    };
    // The accepted range is 1 to 1000 percent, and zero or negative requests end at 1. NaN needs a
    // rule of its own, because its comparisons are all false and an ordinary clamp would let it
    // through into the width.
    for (Case const c : {Case{0.2, 1}, Case{5000, 1000}, Case{std::numeric_limits<double>::quiet_NaN(), 100},
             Case{50, 50}, Case{-10, 1}}) {
        PrintSettings settings;
        settings.scale_mode = PrintScaleMode::percent;
        settings.scale_percent = c.asked;
        PrintPlacement const placement = calculate_print_placement(document, settings, default_print_page_layout());
        EXPECT_DOUBLE_EQ(placement.scale_percent, c.applied) << c.asked;
        EXPECT_DOUBLE_EQ(placement.width, 720 * c.applied / 100) << c.asked;
    }
}

TEST(PrintPlacement, ARegionPrintsItsOverlapWithTheDocument)
{
    // At 72 ppi a pixel is one point, so the printed width below equals the width of the source
    // rect.
    Document const document = placement_document(200, 100, 72, 72);
    struct Case {
        char const* name;
        bool use;
        QRect region;
        QRect source;
    };
    for (Case const& c : {Case{"inside", true, QRect(10, 20, 30, 40), QRect(10, 20, 30, 40)},
             Case{"half outside", true, QRect(150, 50, 100, 100), QRect(150, 50, 50, 50)},
             Case{"wholly outside", true, QRect(500, 500, 10, 10), QRect(0, 0, 200, 100)},
             Case{"inverted", true, QRect(QPoint(40, 40), QPoint(10, 10)), QRect(0, 0, 200, 100)},
             Case{"not used", false, QRect(10, 20, 30, 40), QRect(0, 0, 200, 100)}}) {
        PrintSettings settings;
        settings.use_region = c.use;
        settings.region = c.region;
        // A region that overlaps the document is trimmed to it: 100 pixels from x = 150 in a
        // document 200 wide leave 50. One without any overlap, or with its corners inverted, falls
        // back to the whole document, not to an empty print.
        PrintPlacement const placement = calculate_print_placement(document, settings, default_print_page_layout());
        EXPECT_EQ(placement.source_rect, c.source) << c.name;
        EXPECT_DOUBLE_EQ(placement.width, c.source.width()) << c.name;
    }
    // Unlike an inverted region in the settings, a selection dragged leftwards is put upright
    // first: 250 with width -100 spans 150 to 250, and the document's edges cut it to 50 x 20. The
    // region is merely filled in; printing it still takes use_region.
    PrintSettings const from_selection = default_print_settings(document, QRect(250, 80, -100, 40));
    EXPECT_EQ(from_selection.region, QRect(150, 80, 50, 20));
    EXPECT_FALSE(from_selection.use_region);
    EXPECT_TRUE(default_print_settings(document, std::nullopt).region.isNull());
}

TEST(PrintPlacement, OffsetsCountFromThePrintableCorner)
{
    Document const document = placement_document(72, 72, 72, 72);
    PrintSettings settings;
    // Centring is on by default and has to be off for the offsets to decide the position.
    settings.center = false;
    PrintPlacement placement = calculate_print_placement(document, settings, default_print_page_layout());
    EXPECT_DOUBLE_EQ(placement.x, 36);
    EXPECT_DOUBLE_EQ(placement.y, 36);
    // An inch is 72 points, so x = 36 - 72 = -36 and y = 36 + 144 = 180. Negative offsets are
    // kept, even where they lead off the paper.
    settings.offset_x_inches = -1;
    settings.offset_y_inches = 2;
    placement = calculate_print_placement(document, settings, default_print_page_layout());
    EXPECT_DOUBLE_EQ(placement.x, -36);
    EXPECT_DOUBLE_EQ(placement.y, 180);
}

TEST(PrintPlacement, AnInvalidLayoutActsAsTheDefault)
{
    Document const document = placement_document(3000, 2400, 300, 300);
    PrintSettings settings;
    // Fitting makes the size as well as the position depend on the printable area, so a different
    // fallback layout would show in the width and scale too.
    settings.scale_mode = PrintScaleMode::fit_to_media;
    PrintPlacement const given = calculate_print_placement(document, settings, QPageLayout());
    PrintPlacement const fallback = calculate_print_placement(document, settings, default_print_page_layout());
    EXPECT_DOUBLE_EQ(given.x, fallback.x);
    EXPECT_DOUBLE_EQ(given.y, fallback.y);
    EXPECT_DOUBLE_EQ(given.width, fallback.width);
    EXPECT_DOUBLE_EQ(given.scale_percent, fallback.scale_percent);
    EXPECT_TRUE(print_layout_or_default(QPageLayout()).isEquivalentTo(default_print_page_layout()));

    // A landscape letter page places by its own printable area.
    QPageLayout const letter(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(1, 1, 1, 1), QPageLayout::Inch);
    // Landscape letter is 11 x 8.5 inches, and one-inch margins leave 9 x 6.5. For a picture of 10
    // x 8 inches the height is now the tighter side, 0.8125 against 0.9, so it fills the printable
    // height and starts at the top margin of 72 points.
    PrintPlacement const wide = calculate_print_placement(document, settings, letter);
    EXPECT_NEAR(wide.height, 6.5 * 72, 1e-6);
    EXPECT_NEAR(wide.y, 72, 1e-6);
}

// A picture touching the paper's edge is on it; one crossing an edge is
// partly off; one beyond an edge, or with nothing to show, is off it.
TEST(PrintPlacement, TellsHowMuchOfThePictureLiesOnThePaper)
{
    struct Case {
        double x, y, width, height;
        PaperOverlap expected;
    };
    for (Case const& c : {Case{36, 36, 72, 36, PaperOverlap::whole}, Case{0, 0, 595, 842, PaperOverlap::whole},
             Case{560, 100, 72, 36, PaperOverlap::partly}, Case{-10, 100, 72, 36, PaperOverlap::partly},
             Case{100, 830, 72, 36, PaperOverlap::partly}, Case{-50, -50, 700, 950, PaperOverlap::partly},
             Case{595, 100, 72, 36, PaperOverlap::none}, Case{-72, 100, 72, 36, PaperOverlap::none},
             Case{100, -36, 72, 36, PaperOverlap::none}, Case{100, 900, 72, 36, PaperOverlap::none},
             Case{100, 100, 0, 36, PaperOverlap::none}}) {
        // Set by hand, so that just the rectangle is tested against the paper. The margins play no
        // part: 595 x 842 from the corner counts as whole. A picture larger than the paper on all
        // sides is partly off, and one that starts at x = 595 or ends at x = 0 shares no more than
        // an edge and is off.
        PrintPlacement placement;
        placement.x = c.x;
        placement.y = c.y;
        placement.width = c.width;
        placement.height = c.height;
        EXPECT_EQ(placement_on_paper(placement, default_print_page_layout()), c.expected)
            << c.x << ", " << c.y << " (" << c.width << " x " << c.height << ")";
    }
}

TEST(PrintPlacement, MarginsFitThePaperOnlyWhileTheyLeaveAPrintableArea)
{
    struct Case {
        QMarginsF inches;
        bool fits;
    };
    // A4 is 8.26 x 11.69 in (595 x 842 pt).
    for (Case const& c : {Case{{0.5, 0.5, 0.5, 0.5}, true}, Case{{0, 0, 0, 0}, true}, Case{{4, 0.5, 4, 0.5}, true},
             Case{{4.2, 0.5, 4.2, 0.5}, false}, Case{{8.3, 0, 0, 0}, false}, Case{{0.5, 6, 0.5, 6}, false},
             Case{{0.5, 11.7, 0.5, 0}, false}}) {
        QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Inch,
            QMarginsF(0, 0, 0, 0));
        // In the standard mode setMargins refuses margins outside the page's limits and keeps the
        // old ones, so the cases that must not fit would never reach the check. Full page mode
        // accepts them and has to be set first.
        layout.setMode(QPageLayout::FullPageMode);
        layout.setMargins(c.inches);
        // Opposite margins count together: 4 + 4 inches leave about a quarter inch of the 8.26,
        // while 4.2 + 4.2 exceed it. A single margin can use up the paper too, as 11.7 inches at
        // the top do against 11.69.
        EXPECT_EQ(margins_fit_paper(layout), c.fits) << c.inches.left() << " " << c.inches.top() << " "
                                                      << c.inches.right() << " " << c.inches.bottom();
    }
    EXPECT_TRUE(margins_fit_paper(QPageLayout())) << "an invalid layout stands for the default";
}

} // namespace

