#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace velmor::ui {

// Message boxes that remember their position (by object name). In the
// warning box Y and N without modifiers answer Yes and No.
QMessageBox::StandardButton show_warning_message(QWidget* parent, QString const& title, QString const& text,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    QMessageBox::StandardButton default_button = QMessageBox::NoButton, QString const& object_name = {});
void show_information_message(
    QWidget* parent, QString const& title, QString const& text, QString const& object_name = {});
void show_critical_message(QWidget* parent, QString const& title, QString const& text, QString const& object_name = {});

// Makes Y and N click the box's Yes and No buttons (when present and enabled).
void install_yes_no_keys(QMessageBox& box);

} // namespace velmor::ui
