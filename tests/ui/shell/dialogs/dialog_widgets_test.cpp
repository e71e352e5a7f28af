#include "ui/shell/dialogs/dialog_widgets.h"

#include "tests/support/qt_test_application.h"

#include <QDialog>
#include <QFormLayout>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

using namespace velmor::ui;

TEST(DialogWidgets, CompactSymbolButtons)
{
    velmor::test::test_application();
    struct Case {
        char const* text;
        char const* remaining;
        bool icon;
    };
    Case const cases[] = {{" + ", "", true}, {"-", "", true}, {"Add", "Add", false}};
    for (Case const& c : cases) {
        QPushButton button(c.text);
        configure_compact_symbol_button(&button);
        EXPECT_EQ(button.text(), c.remaining) << c.text;
        EXPECT_EQ(!button.icon().isNull(), c.icon) << c.text;
        EXPECT_EQ(button.minimumSize(), QSize(22, 22));
        EXPECT_EQ(button.maximumSize(), QSize(22, 22));
        EXPECT_TRUE(button.property("compactSymbolButton").toBool());
    }
    configure_compact_symbol_button(nullptr);
}

// A small dialog of fields shows at one size (the window manager then draws
// no resize handle along its bottom); one taller than its screen stays free
// to shrink and scroll.
TEST(DialogWidgets, ASmallDialogIsHeldAtItsSize)
{
    velmor::test::test_application();
    struct Case {
        int rows;
        bool held;
    };
    for (Case const c : {Case{1, true}, Case{200, false}}) {
        QDialog dialog;
        auto* form = new QFormLayout(&dialog);
        for (int row = 0; row < c.rows; ++row) {
            form->addRow(QStringLiteral("Field %1").arg(row), new QSpinBox(&dialog));
        }
        hold_small_dialog_at_its_size(dialog);
        dialog.show();
        EXPECT_EQ(dialog.minimumSize() == dialog.maximumSize(), c.held) << c.rows << " rows";
        if (c.held) {
            EXPECT_EQ(dialog.size(), dialog.layout()->totalSizeHint());
        }
    }
}

TEST(DialogWidgets, SliderAndSpinBoxStayInStep)
{
    velmor::test::test_application();
    QWidget parent;
    auto* form = new QFormLayout(&parent);
    QSpinBox* spin = add_dialog_slider_spin_row(form, &parent, "Radius", "radiusSlider", "radiusSpin", 0, 250, 10, " px", 64, -1);
    auto* slider = parent.findChild<QSlider*>("radiusSlider");
    ASSERT_TRUE(spin && slider);
    EXPECT_EQ(spin->objectName(), "radiusSpin");
    EXPECT_EQ(spin->suffix(), " px");
    EXPECT_EQ(spin->buttonSymbols(), QAbstractSpinBox::NoButtons);
    slider->setValue(40);
    EXPECT_EQ(spin->value(), 40);
    spin->setValue(7);
    EXPECT_EQ(slider->value(), 7);
    QLayout* row = slider->parentWidget()->layout();
    QWidget reference;
    auto* plain = new QHBoxLayout(&reference);
    plain->setContentsMargins(0, 0, 0, 0);
    EXPECT_EQ(row->spacing(), plain->spacing()); // negative keeps the default

    QSpinBox* tight = add_dialog_slider_spin_row(form, &parent, "Amount", "a", "b", 0, 10, 0, {}, 64, 0);
    EXPECT_EQ(tight->parentWidget()->layout()->spacing(), 0);
    EXPECT_EQ(form->rowCount(), 2);
}

} // namespace
