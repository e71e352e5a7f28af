#include "ui/text/text_editor_formats.h"

#include "tests/support/qt_test_application.h"

#include <QBrush>

#include <gtest/gtest.h>

namespace {

using namespace velmor::ui;

// The colour a run is drawn in comes back opaque, and only when the run names one.
TEST(TextEditorFormats, TheForegroundColourIsTheBrushColourMadeOpaque)
{
    velmor::test::test_application();
    QTextCharFormat unset;
    EXPECT_FALSE(text_format_foreground_color(unset).has_value());

    QTextCharFormat no_brush;
    no_brush.setForeground(QBrush(Qt::NoBrush));
    EXPECT_FALSE(text_format_foreground_color(no_brush).has_value());

    QTextCharFormat translucent;
    translucent.setForeground(QBrush(QColor(200, 40, 10, 90)));
    EXPECT_EQ(text_format_foreground_color(translucent), QColor(200, 40, 10));
}

} // namespace
