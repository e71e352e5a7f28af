/*
 * Checks that a RegionLookup gives the same answer as the QRegion it was built from, point by
 * point, for empty, single-pixel, curved, holed and concave regions.
 */
#include "ui/shell/helpers/region_lookup.h"

#include <QPolygon>

#include <gtest/gtest.h>

namespace {

using velmor::ui::RegionLookup;

TEST(RegionLookup, AnswersAsTheRegionDoesEverywhere)
{
    QRegion holed = QRegion(QRect(0, 0, 40, 30)).subtracted(QRegion(QRect(10, 5, 8, 12), QRegion::Ellipse));
    holed += QRect(-7, 35, 3, 2);
    QPolygon lasso;
    lasso << QPoint(2, 2) << QPoint(38, 6) << QPoint(12, 14) << QPoint(36, 28) << QPoint(4, 25);
    std::vector<QRegion> const regions = {
        QRegion(),
        QRegion(QRect(5, 5, 1, 1)),
        QRegion(QRect(0, 0, 45, 38), QRegion::Ellipse),
        holed,
        QRegion(lasso, Qt::OddEvenFill),
    };
    for (std::size_t i = 0; i < regions.size(); ++i) {
        RegionLookup const lookup(regions[i]);
        int mismatches = 0;
        // The scan reaches beyond every region on all sides, so outside points and negative
        // coordinates are compared too.
        for (int y = -10; y < 45; ++y) {
            for (int x = -10; x < 50; ++x) {
                mismatches += lookup.contains(x, y) != regions[i].contains(QPoint(x, y)) ? 1 : 0;
            }
        }
        EXPECT_EQ(mismatches, 0) << "region " << i;
    }
}

} // namespace
