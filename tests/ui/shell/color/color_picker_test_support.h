#pragma once

#include "tests/support/qt_test_application.h"
#include "ui/shell/color/color_picker.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace velmor::test {

// A shown picker on an empty settings store; widgets are found by name.
class ColorPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_application();
        clear_test_settings();
    }

    std::unique_ptr<velmor::ui::VelmorColorPicker> make_picker(QColor initial = QColor(0, 0, 0))
    {
        auto picker = std::make_unique<velmor::ui::VelmorColorPicker>(initial);
        picker->resize(560, 400);
        picker->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
        return picker;
    }

    template <typename T = QWidget>
    static T* named(QWidget& root, char const* name)
    {
        T* found = root.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

// Delivers a drop of `data` at `point`, after the drag enter that a real
// drag sends first; returns whether the enter was accepted.
inline bool drop_on(QWidget* target, QMimeData* data, QPoint point)
{
    QDragEnterEvent enter(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    bool const accepted = enter.isAccepted();
    QDropEvent drop(QPointF(point), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return accepted;
}

inline QMimeData* text_mime(QString const& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

} // namespace velmor::test
