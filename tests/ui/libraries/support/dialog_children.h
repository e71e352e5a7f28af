#pragma once

// Finding and clicking the named widgets of a dialog under test.
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace velmor::test {

template <typename T>
T* child(QWidget& dialog, char const* name)
{
    T* found = dialog.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

inline void click(QWidget& dialog, char const* name)
{
    if (auto* button = child<QPushButton>(dialog, name)) {
        QTest::mouseClick(button, Qt::LeftButton);
    }
}

} // namespace velmor::test
