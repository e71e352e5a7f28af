// Layer Style on an 800 x 600 screen, in English and in Japanese: the dialog
// lies on the screen, and on every page the value fields show beside the
// effect list's check boxes; the pages scroll down, never sideways (the
// sliders and the Blend If rows give way first).
#include "ui/dialogs/layer_style/layer_style_dialog.h"

#include "tests/support/language_for_test.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/dialogs/layer_style/support/layer_style_dialog_parts.h"
#include "tests/ui/main_window/support/wide_screen.h"
#include "ui/main_window/frame/window_style_sheet.h"
#include "ui/shell/dialogs/dialog_screen_fit.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

class LayerStyleOnASmallScreen : public ::testing::TestWithParam<char const*> {};

TEST_P(LayerStyleOnASmallScreen, FieldsAndCheckBoxesShowTogetherOnEveryPage)
{
    // On false the body returns before any widget is built, so none of the checks below run in
    // that case.
    if (!test::run_on_test_screen(QSize(800, 600))) {
        return;
    }
    // Declared before the window and the dialog, so it outlives both: their texts are made,
    // measured and destroyed while this object is still there.
    test::LanguageForTest const language(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(language.chosen());
    QRect const area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    // Set on the parent before the dialog is built, because a child widget takes its parent's
    // style sheet and the widths below depend on it.
    window.setStyleSheet(main_window_style_sheet());
    LayerStyleDialog dialog(&window, Layer(4, "Layer", LayerKind::pixel), [](LayerStyleSettings const&) {}, nullptr,
        nullptr, nullptr, {}, nullptr, RgbColor{0, 0, 0}, RgbColor{255, 255, 255});
    keep_dialog_on_screen(dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto const [list, stack, scroll] = test::layer_style_dialog_parts(dialog);
    ASSERT_TRUE(list != nullptr && stack != nullptr && scroll != nullptr);
    for (int row = 0; row < list->count(); ++row) {
        // The row change must reach the stack through the dialog's own handling; the page is read
        // only after the short wait, which also lets the new layout settle.
        list->setCurrentRow(row);
        QTest::qWait(20);
        QWidget* page = stack->currentWidget();
        SCOPED_TRACE(page->objectName().toStdString());
        EXPECT_TRUE(area.contains(dialog.frameGeometry()));
        for (QScrollArea const* area_of_dialog : dialog.findChildren<QScrollArea*>()) {
            EXPECT_FALSE(area_of_dialog->horizontalScrollBar()->isVisible()) << "the dialog scrolls sideways";
        }
        EXPECT_EQ(list->visibleRegion(), QRegion(list->rect())) << "the effect list with its check boxes is cut";
        QWidget* viewport = scroll->viewport();
        for (QSpinBox* field : page->findChildren<QSpinBox*>()) {
            // Skips fields the page itself hides. A field that is merely scrolled out of view
            // still counts as visible here and gets checked.
            if (!field->isVisibleTo(page)) {
                continue;
            }
            QRect const shown(field->mapTo(&dialog, QPoint(0, 0)), field->size());
            // Only the horizontal position is tested. In viewport coordinates a field 60 wide at x
            // 700 needs a viewport of at least 760, and a negative x means its left edge is cut
            // off.
            int const left = field->mapTo(viewport, QPoint(0, 0)).x();
            EXPECT_TRUE(left >= 0 && left + field->width() <= viewport->width() && shown.right() < dialog.width())
                << field->objectName().toStdString() << " lies past the view's side";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LayerStyleOnASmallScreen, ::testing::Values("en", "ja"));

} // namespace
