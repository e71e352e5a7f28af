#include "tests/ui/text/text_test_support.h"

#include <gtest/gtest.h>

namespace {

// The whole ui test binary shares one application: a text test's 12 px font
// left behind makes every later widget test read point sizes of -1.
TEST(TextTestApplication, PutsTheWidgetTestFontBackWhenTheTestEnds)
{
    velmor::test::test_application();
    QFont const before = QGuiApplication::font();
    {
        auto const text_font = velmor::text_test::use_text_test_application();
        EXPECT_EQ(QGuiApplication::font().pixelSize(), 12);
        EXPECT_EQ(QGuiApplication::font().family(), QStringLiteral("DejaVu Sans"));
    }
    EXPECT_EQ(QGuiApplication::font(), before);
    EXPECT_DOUBLE_EQ(QGuiApplication::font().pointSizeF(), before.pointSizeF());
    EXPECT_GT(QGuiApplication::font().pointSizeF(), 0.0);
}

} // namespace
