// Text edited again and again as a person does it in a shown window: a click
// into the text, a few keys, Ctrl+Return, and the committed ink where the
// text was and as the live edit showed it.
#include "tests/support/user_input.h"
#include "tests/ui/main_window/shown_window_suite.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "core/pixels/visible_alpha.h"
#include "ui/canvas/canvas_widget.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <ostream>

namespace velmor {
inline void PrintTo(Rect const& r, std::ostream* out)
{
    *out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
} // namespace velmor

namespace {

using namespace velmor;
using namespace velmor::ui;

class TextReeditsByHand : public test::ShownWindowSuite<TextReeditsByHand> {
protected:
    void SetUp() override
    {
        window->reset_document(600, 400, Qt::white, "Edited again", 72);
        canvas()->set_zoom_centered(1.0);
        canvas()->set_primary_color(Qt::black);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        canvas()->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        if (QTextEdit* open = editor()) {
            QTest::keyClick(open, Qt::Key_Escape);
        }
        QCoreApplication::processEvents();
    }

    static CanvasWidget* canvas() { return window->active_canvas(); }
    static QTextEdit* editor()
    {
        auto* open = canvas()->findChild<QTextEdit*>("inlineTextEditor");
        return open != nullptr && open->isVisible() ? open : nullptr;
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window->windowHandle(), k, modifiers);
        QCoreApplication::processEvents();
    }
    static void type_text(QString const& text)
    {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QCoreApplication::processEvents();
    }
    static void click_document(QPoint document_point)
    {
        test::click_in_window(canvas(), canvas()->widget_position(document_point));
        QCoreApplication::processEvents();
    }
    static Layer* active_layer()
    {
        std::optional<std::uint64_t> const id = window->document().active_layer_id();
        return id ? window->document().find_layer(*id) : nullptr;
    }
    // The layer's inked pixels in document coordinates.
    static std::optional<Rect> ink_of(Layer const* layer)
    {
        std::optional<Rect> ink = layer != nullptr ? visible_alpha_local_bounds(layer->pixels()) : std::nullopt;
        if (ink) {
            ink->x += layer->bounds().x;
            ink->y += layer->bounds().y;
        }
        return ink;
    }
    static Layer* text_typed_at(QPoint at, QString const& text)
    {
        key(Qt::Key_T);
        click_document(at);
        EXPECT_NE(editor(), nullptr) << "a click with the Type tool opens an editor";
        type_text(text);
        key(Qt::Key_Return, Qt::ControlModifier);
        return active_layer();
    }
    static void drag_document(QPoint from, QPoint to)
    {
        QPoint const a = canvas()->mapTo(window, canvas()->widget_position(from));
        QPoint const b = canvas()->mapTo(window, canvas()->widget_position(to));
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, a);
        QTest::mouseMove(window->windowHandle(), (a + b) / 2);
        QTest::mouseMove(window->windowHandle(), b);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, b);
        QCoreApplication::processEvents();
    }
    // Warp Text from the options bar with a style and a bend.
    static void warp_active_text(QString const& style, int bend)
    {
        auto driver = test::when_dialog_shown("warpTextDialog", [&](QDialog& dialog) {
            auto* styles = dialog.findChild<QComboBox*>("warpTextStyleCombo");
            styles->setCurrentIndex(styles->findData(style));
            test::type_into(dialog.findChild<QSpinBox*>("warpTextBendSpin"), QString::number(bend));
            dialog.accept();
        });
        test::click_in_window(window->findChild<QPushButton*>("textWarpButton"));
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
};

TEST_F(TextReeditsByHand, AWarpedTextStaysWhereItIsThroughItsEdits)
{
    struct Case {
        char const* what;
        QRect box; // empty: point text at its top-left
        char const* style;
    };
    Case const cases[] = {
        {"point text, Arch", QRect(100, 150, 0, 0), "warpArch"},
        {"box text, Flag", QRect(80, 120, 320, 110), "warpFlag"},
    };
    window->findChild<QDoubleSpinBox*>("textSizeSpin")->setValue(36);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        window->reset_document(600, 400, Qt::white, "Edited again", 72);
        key(Qt::Key_T);
        if (c.box.isEmpty()) {
            click_document(c.box.topLeft());
        } else {
            drag_document(c.box.topLeft(), c.box.bottomRight());
        }
        ASSERT_NE(editor(), nullptr);
        type_text(QStringLiteral("Warp drift test"));
        key(Qt::Key_Return, Qt::ControlModifier);
        warp_active_text(QString::fromLatin1(c.style), 50);
        std::optional<Rect> const warped = ink_of(active_layer());
        ASSERT_TRUE(warped);
        for (int edit = 1; edit <= 3; ++edit) {
            click_document(QPoint(warped->x + warped->width / 2, warped->y + warped->height / 2));
            ASSERT_NE(editor(), nullptr) << "edit " << edit;
            // The last letter typed again: the text is the same, so its ink
            // must be too.
            key(Qt::Key_End, Qt::ControlModifier);
            key(Qt::Key_Backspace);
            type_text(QStringLiteral("t"));
            key(Qt::Key_Return, Qt::ControlModifier);
            EXPECT_EQ(ink_of(active_layer()), warped) << "edit " << edit;
        }
    }
}

} // namespace
