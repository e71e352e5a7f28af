// Values typed into the window's numeric fields and its dialogs', as a person
// types them: a click into the field (or a Tab to it), the keys, then Enter,
// all through the field's shown window.
#include "ui/main_window/main_window.h"

#include "tests/ui/main_window/support/dialog_driver.h"
#include "tests/ui/main_window/support/window_suite.h"
#include "ui/canvas/canvas_widget.h"

#include <QAbstractSpinBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace velmor;
using namespace velmor::ui;

class NumericFieldsByHand : public test::WindowSuite<NumericFieldsByHand> {
protected:
    static void SetUpTestSuite()
    {
        test::WindowSuite<NumericFieldsByHand>::SetUpTestSuite();
        window->resize(1280, 860);
        window->show();
        QApplication::setActiveWindow(window);
        (void)QTest::qWaitForWindowActive(window);
    }
    void SetUp() override
    {
        window->reset_document(200, 150, Qt::white, "Typed values", 72);
        window->activate_tool(CanvasTool::Brush);
    }

    // A click into the field through its window; a triple click when asked.
    static void click_into(QAbstractSpinBox* field, bool triple)
    {
        QWidget* top = field->window();
        QLineEdit* edit = field->findChild<QLineEdit*>();
        QPoint const at = edit->mapTo(top, edit->rect().center());
        if (triple) {
            QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, at);
        }
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    // The characters, then Enter, as key presses on the field's window.
    static void type_and_enter(QAbstractSpinBox* field, QString const& text)
    {
        QWindow* handle = field->window()->windowHandle();
        for (QChar const c : text) {
            QTest::keyClick(handle, c.toLatin1());
        }
        QTest::keyClick(handle, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static double value_of(QAbstractSpinBox const* field)
    {
        if (auto const* spin = qobject_cast<QSpinBox const*>(field)) {
            return spin->value();
        }
        return qobject_cast<QDoubleSpinBox const*>(field)->value();
    }
};

TEST_F(NumericFieldsByHand, AValueTypedBeyondTheRangeBecomesItsEnd)
{
    struct Case {
        char const* field;
        char const* typed;
        double value;
    };
    Case const cases[] = {
        {"layerOpacitySpin", "150", 100},
        {"brushSizeSpin", "1500", 1024},
        {"brushSizeSpin", "0", 1},
        {"brushOpacitySpin", "250", 100},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.field);
        auto* field = window->findChild<QAbstractSpinBox*>(QLatin1String(c.field));
        ASSERT_TRUE(field != nullptr && field->isVisible());
        click_into(field, false);
        QTest::keyClick(window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        type_and_enter(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(value_of(field), c.value) << c.typed;
    }

    // The same in a filter's dialog: Gaussian Blur's radius.
    double radius = 0;
    double maximum = -1;
    {
        auto driver = test::when_dialog_shown(QStringLiteral("velmorFilterDialog"), [&](QDialog& dialog) {
            auto* field = dialog.findChild<QAbstractSpinBox*>();
            ASSERT_NE(field, nullptr);
            QApplication::setActiveWindow(&dialog);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            maximum = qobject_cast<QDoubleSpinBox*>(field) != nullptr ? qobject_cast<QDoubleSpinBox*>(field)->maximum()
                                                                       : qobject_cast<QSpinBox*>(field)->maximum();
            click_into(field, true);
            for (QChar const c : QStringLiteral("30")) {
                QTest::keyClick(dialog.windowHandle(), c.toLatin1());
            }
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Tab);
            radius = value_of(field);
            dialog.reject();
        });
        window->apply_filter(QStringLiteral("velmor.filters.gaussian_blur"));
    }
    EXPECT_LT(maximum, 30);
    EXPECT_EQ(radius, maximum);
}

TEST_F(NumericFieldsByHand, ADecimalTypedOverTheWholeValueIsTakenAsTyped)
{
    struct Case {
        char const* how;
        std::function<void(QAbstractSpinBox*)> select;
        char const* typed;
        int percent;
    };
    Case const cases[] = {
        {"triple click", [](QAbstractSpinBox* field) { click_into(field, true); }, "2.5", 250},
        {"Tab", [](QAbstractSpinBox* field) {
             auto* before = field->window()->findChild<QSpinBox*>(QStringLiteral("levelsBlackInputSpin"));
             before->setFocus(Qt::MouseFocusReason);
             QTest::keyClick(field->window()->windowHandle(), Qt::Key_Tab);
         },
            "0.5", 50},
        {"triple click, beyond", [](QAbstractSpinBox* field) { click_into(field, true); }, "25", 999},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.how);
        int gamma = 0;
        bool focused = false;
        auto driver = test::when_dialog_shown(QStringLiteral("velmorLevelsDialog"), [&](QDialog& dialog) {
            auto* field = dialog.findChild<QSpinBox*>(QStringLiteral("levelsGammaSpin"));
            ASSERT_NE(field, nullptr);
            QApplication::setActiveWindow(&dialog);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            c.select(field);
            focused = field->hasFocus();
            EXPECT_EQ(field->findChild<QLineEdit*>()->selectedText(), field->text()) << "the whole value";
            type_and_enter(field, QString::fromLatin1(c.typed));
            gamma = field->value();
            dialog.reject();
        });
        window->levels_dialog();
        EXPECT_TRUE(focused);
        EXPECT_EQ(gamma, c.percent) << c.typed;
    }
}

} // namespace
