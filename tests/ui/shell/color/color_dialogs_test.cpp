#include "ui/shell/color/color_dialogs.h"

#include "tests/support/qt_test_application.h"
#include "tests/support/user_input.h"
#include "ui/shell/settings/app_settings.h"
#include "ui/shell/color/color_picker.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace velmor::ui;

class ColorDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        velmor::test::test_application();
        velmor::test::clear_test_settings();
    }

    // The request dialog that is open now, or null.
    static QDialog* open_request()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (dialog != nullptr && dialog->isVisible() && dialog->objectName() == "velmorColorDialog"
                && dialog->property("velmor.dialogPositionMemoryId").toString() == "velmorColorRequestDialog") {
                return dialog;
            }
        }
        return nullptr;
    }

    // Runs `step` once the request dialog is showing, from inside its wait.
    static void when_request_opens(std::function<void(QDialog&)> step)
    {
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [poll, step] {
            if (QDialog* dialog = open_request()) {
                poll->stop();
                poll->deleteLater();
                step(*dialog);
            }
        });
        poll->start();
    }

    static VelmorColorPicker* picker_in(QWidget& dialog)
    {
        return dialog.findChild<VelmorColorPicker*>("velmorAdvancedColorPicker");
    }

    static void click(QDialog& dialog, QDialogButtonBox::StandardButton which)
    {
        QPushButton* button = dialog.findChild<QDialogButtonBox*>()->button(which);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

TEST_F(ColorDialogs, OkReturnsTheShownColourAndCancelNothing)
{
    for (bool ok : {true, false}) {
        std::vector<QColor> seen;
        when_request_opens([ok](QDialog& dialog) {
            EXPECT_EQ(dialog.size(), QSize(540, 450));
            VelmorColorPicker* picker = picker_in(dialog);
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(picker->currentColor(), QColor(10, 20, 30));
            picker->setCurrentColor(QColor(200, 0, 0));
            picker->setCurrentColor(QColor(0, 200, 0, 40));
            click(dialog, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        });
        std::optional<QColor> const chosen = request_velmor_color(
            nullptr, QColor(10, 20, 30, 128), "Stop Color", [&seen](QColor color) { seen.push_back(color); });
        EXPECT_EQ(seen, (std::vector<QColor>{QColor(200, 0, 0), QColor(0, 200, 0)}));
        EXPECT_EQ(chosen.has_value(), ok);
        if (ok) {
            EXPECT_EQ(*chosen, QColor(0, 200, 0));
        }
        EXPECT_EQ(open_request(), nullptr);
    }
}

TEST_F(ColorDialogs, ASecondRequestReturnsAtOnceAndTheFirstKeepsWorking)
{
    int first_calls = 0;
    int second_calls = 0;
    bool second_returned_empty = false;
    when_request_opens([&](QDialog& dialog) {
        std::optional<QColor> const second
            = request_velmor_color(nullptr, QColor(1, 1, 1), "Again", [&](QColor) { ++second_calls; });
        second_returned_empty = !second.has_value();
        EXPECT_EQ(open_request(), &dialog);
        picker_in(dialog)->setCurrentColor(QColor(5, 6, 7));
        click(dialog, QDialogButtonBox::Ok);
    });
    std::optional<QColor> const first
        = request_velmor_color(nullptr, QColor(0, 0, 0), "First", [&](QColor) { ++first_calls; });
    EXPECT_TRUE(second_returned_empty);
    EXPECT_EQ(second_calls, 0);
    EXPECT_EQ(first_calls, 1);
    EXPECT_EQ(first, QColor(5, 6, 7));
}

TEST_F(ColorDialogs, ClosingTheOuterDialogOrEscapeRejects)
{
    for (bool escape : {false, true}) {
        QDialog outer;
        outer.show();
        when_request_opens([&outer, escape](QDialog& dialog) {
            picker_in(dialog)->setCurrentColor(QColor(50, 50, 50));
            if (escape) {
                QTest::keyClick(&dialog, Qt::Key_Escape);
            } else {
                outer.reject();
            }
        });
        EXPECT_FALSE(request_velmor_color(&outer, QColor(0, 0, 0), "Effect Color", {})) << escape;
    }
}

TEST_F(ColorDialogs, AParentDestroyedDuringTheRequestEndsItWithNothing)
{
    auto* parent = new QWidget;
    parent->show();
    QPointer<QDialog> seen_dialog;
    when_request_opens([&](QDialog& dialog) {
        seen_dialog = &dialog;
        parent->close();
        delete parent;
    });
    EXPECT_FALSE(request_velmor_color(parent, QColor(1, 2, 3), "Gone", [](QColor) {}));
    EXPECT_TRUE(seen_dialog.isNull());
    EXPECT_EQ(open_request(), nullptr);
    // A later request opens normally.
    when_request_opens([](QDialog& dialog) { click(dialog, QDialogButtonBox::Ok); });
    EXPECT_EQ(request_velmor_color(nullptr, QColor(1, 2, 3), "Again", {}), QColor(1, 2, 3));
}

TEST_F(ColorDialogs, ApplyingAColourReachesOnlyTheOpenRequest)
{
    EXPECT_FALSE(apply_color_to_open_color_picker(QColor(1, 2, 3)));
    QDialog* panel = create_velmor_color_panel(nullptr, QColor(0, 0, 0), "Foreground", {});
    panel->show();
    EXPECT_FALSE(apply_color_to_open_color_picker(QColor(1, 2, 3)));
    EXPECT_EQ(picker_in(*panel)->currentColor(), QColor(0, 0, 0));

    int calls = 0;
    when_request_opens([&](QDialog& dialog) {
        EXPECT_TRUE(apply_color_to_open_color_picker(QColor(9, 9, 9)));
        EXPECT_EQ(calls, 0); // the same colour: no callback
        EXPECT_TRUE(apply_color_to_open_color_picker(QColor(40, 50, 60, 10)));
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(apply_color_to_open_color_picker(QColor())); // invalid: taken, nothing changes
        EXPECT_EQ(calls, 1);
        click(dialog, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(request_velmor_color(nullptr, QColor(9, 9, 9), "Pick", [&](QColor) { ++calls; }), QColor(40, 50, 60));
    EXPECT_FALSE(apply_color_to_open_color_picker(QColor(1, 2, 3)));
    panel->close();
}

TEST_F(ColorDialogs, PanelsReportChangesDeleteThemselvesAndRememberTheirOwnPosition)
{
    std::vector<QColor> seen;
    QPointer<QDialog> panel
        = create_velmor_color_panel(nullptr, QColor(1, 2, 3, 4), "Background", [&](QColor c) { seen.push_back(c); });
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->objectName(), "velmorColorDialog");
    EXPECT_EQ(panel->size(), QSize(540, 450));
    EXPECT_FALSE(panel->isModal());
    EXPECT_EQ(picker_in(*panel)->currentColor(), QColor(1, 2, 3));
    panel->show();
    picker_in(*panel)->setCurrentColor(QColor(7, 8, 9));
    EXPECT_EQ(seen, std::vector<QColor>{QColor(7, 8, 9)});
    velmor::test::drag_window_by(*panel, QPoint(30, 20));
    QPoint const moved = panel->pos();
    QTest::mouseClick(panel->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());
    EXPECT_EQ(app_settings().value("dialogPositions/velmorColorDialog/pos").toPoint(), moved);
    EXPECT_FALSE(app_settings().contains("dialogPositions/velmorColorRequestDialog/pos"));

    // Escape rejects, and a rejected panel is gone as well, not just hidden.
    QPointer<QDialog> escaped = create_velmor_color_panel(nullptr, QColor(0, 0, 0), "Text", {});
    escaped->show();
    QTest::keyClick(escaped, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(escaped.isNull());
}

TEST_F(ColorDialogs, PickerAncestor)
{
    VelmorColorPicker picker(QColor(0, 0, 0));
    QWidget outside;
    EXPECT_EQ(color_picker_ancestor_of(picker.findChild<QLineEdit*>("velmorColorHtmlEdit")), &picker);
    EXPECT_EQ(color_picker_ancestor_of(&picker), &picker);
    EXPECT_EQ(color_picker_ancestor_of(&outside), nullptr);
    EXPECT_EQ(color_picker_ancestor_of(nullptr), nullptr);
}

TEST_F(ColorDialogs, StyleSheets)
{
    struct Case {
        QColor color;
        char const* label;
    };
    for (Case const& c : {Case{QColor(0x80, 0x80, 0x80), "color: black"}, Case{QColor(0x7f, 0x7f, 0x7f), "color: white"},
             Case{QColor(255, 255, 0), "color: black"}, Case{QColor(0, 0, 160), "color: white"}}) {
        QString const style = color_button_style(c.color);
        EXPECT_TRUE(style.contains(c.label)) << style.toStdString();
        EXPECT_TRUE(style.contains(QStringLiteral("background: rgb(%1, %2, %3)")
                                       .arg(c.color.red())
                                       .arg(c.color.green())
                                       .arg(c.color.blue())));
    }
    QString const editor = inline_text_editor_style(QColor(0x0a, 0x14, 0x1e), 31);
    EXPECT_EQ(editor.count("rgb(10, 20, 30)"), 3);
    EXPECT_FALSE(editor.contains("31"));
    EXPECT_EQ(editor, inline_text_editor_style(QColor(0x0a, 0x14, 0x1e), 12));
}

} // namespace
