#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace velmor::ui {

// A modal one-line text prompt; no value when cancelled or closed.
std::optional<QString> request_text_input(QWidget* parent, QString const& object_name, QString const& title,
    QString const& label, QString const& initial_text);
// A modal number prompt (spin box "integerInputSpin"); the value is clamped
// into the range, a step below 2 steps by 1. No value when cancelled.
std::optional<int> request_integer_input(QWidget* parent, QString const& object_name, QString const& title,
    QString const& label, int value, int minimum, int maximum, int step);

} // namespace velmor::ui
