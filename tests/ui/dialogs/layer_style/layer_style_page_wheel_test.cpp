// The wheel over Layer Style's long pages scrolls the page, also over a
// slider, a value field or a drop-down list; one the person clicked into
// takes the wheel.
#include "ui/dialogs/layer_style/layer_style_dialog.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/dialogs/layer_style/support/layer_style_dialog_parts.h"
#include "ui/main_window/frame/window_style_sheet.h"
#include "ui/shell/dialogs/scrolled_page_wheel.h"

#include <QComboBox>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace velmor;
using namespace velmor::ui;

// A turn of the wheel over the control, delivered to it as the window gives
// it to the widget under the pointer.
void turn_wheel_over(QWidget& control, int angle)
{
    QPointF const at = control.rect().center();
    QWheelEvent wheel(at, control.mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&control, &wheel);
    QCoreApplication::processEvents();
}

TEST(LayerStylePageWheel, ScrollsThePageUnlessTheControlWasClickedInto)
{
    test::test_application();
    QWidget window;
    window.setStyleSheet(main_window_style_sheet());
    let_scrolled_dialog_pages_take_the_wheel(window);
    LayerStyleDialog dialog(&window, Layer(4, "Layer", LayerKind::pixel), [](LayerStyleSettings const&) {}, nullptr,
        nullptr, nullptr, {}, nullptr, RgbColor{0, 0, 0}, RgbColor{255, 255, 255});
    dialog.resize(dialog.width(), 420);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto const [list, stack, scroll] = test::layer_style_dialog_parts(dialog);
    ASSERT_TRUE(list != nullptr && stack != nullptr && scroll != nullptr);
    list->setCurrentRow(2); // Bevel & Emboss, the longest page
    QCoreApplication::processEvents();
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the page scrolls at this height";

    // The first control of each kind in view at the page's top.
    auto first_in_view = [&](auto* sample) -> QWidget* {
        using Control = std::remove_pointer_t<decltype(sample)>;
        for (Control* control : stack->currentWidget()->findChildren<Control*>()) {
            QPoint const at = control->mapTo(scroll->viewport(), QPoint(0, 0));
            if (control->isVisible() && at.y() >= 0 && at.y() + control->height() < scroll->viewport()->height() / 2) {
                return control;
            }
        }
        return nullptr;
    };
    struct Case {
        char const* what;
        QWidget* control;
        std::function<int()> value;
    };
    auto* slider = static_cast<QSlider*>(first_in_view(static_cast<QSlider*>(nullptr)));
    auto* field = static_cast<QSpinBox*>(first_in_view(static_cast<QSpinBox*>(nullptr)));
    auto* choice = static_cast<QComboBox*>(first_in_view(static_cast<QComboBox*>(nullptr)));
    ASSERT_TRUE(slider != nullptr && field != nullptr && choice != nullptr);
    for (Case const& c : {Case{"slider", slider, [&] { return slider->value(); }},
             Case{"field", field, [&] { return field->value(); }},
             Case{"list", choice, [&] { return choice->currentIndex(); }}}) {
        SCOPED_TRACE(c.what);
        dialog.setFocus();
        bar->setValue(0);
        int const before = c.value();
        turn_wheel_over(*c.control, -120);
        EXPECT_EQ(c.value(), before) << "the wheel changed a value on its way down the page";
        EXPECT_GT(bar->value(), 0) << "the page did not scroll";

        bar->setValue(0);
        c.control->setFocus(Qt::MouseFocusReason); // clicked into
        turn_wheel_over(*c.control, c.control == choice ? -120 : 120);
        EXPECT_NE(c.value(), before) << "a control clicked into keeps the wheel";
        EXPECT_EQ(bar->value(), 0);
    }
}

} // namespace
