#include "ui/main_window/frame/window_style_sheet.h"

#include "tests/support/picture_measures.h"
#include "tests/support/qt_test_application.h"
#include "ui/shell/dialogs/dialog_widgets.h"

#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Spin boxes that keep their buttons, under the window's style sheet: each
// button shows its symbol, not a blank dark square, whether the box is plain,
// fractional, disabled or at the end of its range, and a dialog's own
// side-by-side buttons keep theirs.
TEST(SpinBoxLook, EverySpinBoxButtonUnderTheWindowSheetShowsItsSymbol)
{
    test::test_application();
    struct Case {
        std::string name;
        // The contrast of each button's symbol: full, or dimmed where that
        // button does nothing (a disabled box, the end of the range).
        int up_step;
        int down_step;
        std::function<QAbstractSpinBox*(QWidget*)> make;
    };
    std::vector<Case> const cases{
        {"spin box", 60, 60,
            [](QWidget* parent) {
                auto* spin = new QSpinBox(parent);
                spin->setRange(0, 500);
                spin->setValue(250);
                return spin;
            }},
        {"fractional spin box", 60, 60,
            [](QWidget* parent) {
                auto* spin = new QDoubleSpinBox(parent);
                spin->setSuffix(QStringLiteral(" px"));
                spin->setValue(1.5);
                return spin;
            }},
        {"disabled spin box", 30, 30,
            [](QWidget* parent) {
                auto* spin = new QSpinBox(parent);
                spin->setValue(3);
                spin->setEnabled(false);
                return spin;
            }},
        {"spin box at its maximum", 30, 60,
            [](QWidget* parent) {
                auto* spin = new QSpinBox(parent);
                spin->setRange(0, 10);
                spin->setValue(10);
                return spin;
            }},
        {"dialog's spin box", 60, 60,
            [](QWidget* parent) {
                auto* box = new QWidget(parent);
                box->setStyleSheet(dialog_spinbox_button_style());
                auto* spin = new QDoubleSpinBox(box);
                spin->setValue(2.0);
                spin->setMinimumWidth(120);
                return spin;
            }},
    };
    QWidget window;
    window.setStyleSheet(main_window_style_sheet());
    auto* layout = new QVBoxLayout(&window);
    std::vector<QAbstractSpinBox*> spins;
    for (Case const& one : cases) {
        QAbstractSpinBox* spin = one.make(&window);
        QWidget* row = spin;
        while (row->parentWidget() != &window) {
            row = row->parentWidget();
        }
        layout->addWidget(row);
        spins.push_back(spin);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        std::vector<QImage> const buttons = test::spin_button_pictures(*spins[i]);
        ASSERT_EQ(buttons.size(), 2u);
        // Inside the button's frame, whose edge alone would read as a mark.
        auto inside = [](QImage const& button) { return button.copy(button.rect().adjusted(2, 2, -2, -2)); };
        EXPECT_TRUE(test::shows_a_mark(inside(buttons[0]), cases[i].up_step)) << "the up button";
        EXPECT_TRUE(test::shows_a_mark(inside(buttons[1]), cases[i].down_step)) << "the down button";
    }
}

} // namespace
