#include "ui/shell/dialogs/dialog_anchor.h"

#include "tests/support/qt_test_application.h"

#include <QDialog>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

// Only macOS needs its dialogs tied to the main window; everywhere else a
// parented dialog already stays above, and nothing is installed.
TEST(DialogAnchor, OffCocoaNothingIsInstalled)
{
    velmor::test::test_application();
    ASSERT_NE(QGuiApplication::platformName().toLower(), "cocoa");
    QWidget parent;
    QDialog dialog(&parent);
    int const filters_before = dialog.children().size();
    velmor::ui::keep_dialog_above_parent_window(dialog);
    velmor::ui::keep_dialog_above_parent_window(dialog);
    EXPECT_FALSE(dialog.property("velmor.macDialogAnchorInstalled").isValid());
    EXPECT_EQ(dialog.children().size(), filters_before);
}

} // namespace
