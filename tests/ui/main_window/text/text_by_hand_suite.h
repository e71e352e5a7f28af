#pragma once

// A shown window for typing as a person does: clicks go to the window at the
// canvas point's position, keys to the window's focus, and the open text
// editor is found by its name.
#include "tests/support/user_input.h"
#include "tests/ui/main_window/shown_window_suite.h"
#include "ui/canvas/canvas_widget.h"

#include <QApplication>
#include <QTest>
#include <QTextEdit>

#include <optional>
#include <vector>

namespace velmor::test {

template <typename Suite>
class TextByHandSuite : public ShownWindowSuite<Suite> {
protected:
    using ShownWindowSuite<Suite>::window;

    // A new 600 x 400 document at 72 ppi and 100 %, black as the primary
    // colour, the keys with the canvas.
    static void start_on_a_new_document(char const* name)
    {
        window->reset_document(600, 400, Qt::white, name, 72);
        canvas()->set_zoom_centered(1.0);
        canvas()->set_primary_color(Qt::black);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        canvas()->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }

    static ui::CanvasWidget* canvas() { return window->active_canvas(); }
    static QTextEdit* editor()
    {
        auto* open = canvas()->template findChild<QTextEdit*>("inlineTextEditor");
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
        click_in_window(canvas(), canvas()->widget_position(document_point));
        QCoreApplication::processEvents();
    }
    // A press at one document point, a move and a release at another.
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
    // The bounds of each run of rows that hold pixels darker than `below`.
    static std::vector<QRect> dark_rows_of(QImage const& image, int below = 128)
    {
        std::vector<QRect> bands;
        for (int y = 0; y < image.height(); ++y) {
            int left = -1;
            int right = -1;
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < below) {
                    left = left < 0 ? x : left;
                    right = x;
                }
            }
            if (left < 0) {
                continue;
            }
            QRect const row(left, y, right - left + 1, 1);
            if (!bands.empty() && bands.back().bottom() == y - 1) {
                bands.back() = bands.back().united(row);
            } else {
                bands.push_back(row);
            }
        }
        return bands;
    }
    static Layer* active_layer()
    {
        std::optional<std::uint64_t> const id = window->document().active_layer_id();
        return id ? window->document().find_layer(*id) : nullptr;
    }
};

} // namespace velmor::test
