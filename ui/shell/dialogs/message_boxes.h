#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace velmor::ui {

// Message boxes that open centred over their parent's window, or where the
// user last moved a box of that object name. In the warning and question
// boxes Y and N without modifiers answer Yes and No. Every message box of the
// window goes through these (or through exec_dialog for a box built by hand),
// so none opens wherever the platform puts a parentless-looking window.
QMessageBox::StandardButton show_warning_message(QWidget* parent, QString const& title, QString const& text,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    QMessageBox::StandardButton default_button = QMessageBox::NoButton, QString const& object_name = {});
QMessageBox::StandardButton show_question_message(QWidget* parent, QString const& title, QString const& text,
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
    QMessageBox::StandardButton default_button = QMessageBox::NoButton, QString const& object_name = {});
void show_information_message(
    QWidget* parent, QString const& title, QString const& text, QString const& object_name = {});
void show_critical_message(QWidget* parent, QString const& title, QString const& text, QString const& object_name = {});

// While one lives (on the GUI thread), the boxes above are not shown: an
// unattended run has nobody to answer them. Each box's title and text go to
// the collector, and the box answers Cancel, else No, else its default
// button, else OK, so nothing is saved or discarded on the user's behalf.
class UnattendedMessageScope {
public:
    explicit UnattendedMessageScope(std::function<void(QString const& title, QString const& text)> collect);
    ~UnattendedMessageScope();
    UnattendedMessageScope(UnattendedMessageScope const&) = delete;
    UnattendedMessageScope& operator=(UnattendedMessageScope const&) = delete;

private:
    std::function<void(QString const&, QString const&)> collect_;
    UnattendedMessageScope* outer_ = nullptr;
    friend int run_message_box(QMessageBox& box, QString const& object_name);
};

// Runs a box built by hand (its own button texts) as the boxes above run:
// placed where its kind was last moved, answered unattended while a scope
// lives. Gives the box's result.
int run_message_box(QMessageBox& box, QString const& object_name);

// Gives the box `details` behind its "Show Details..." button, in a field
// that opens some lines high and wide enough for a line of a report, where
// the toolkit's own field opens about one line high.
void set_message_details(QMessageBox& box, QString const& details);

// Makes Y and N click the box's Yes and No buttons (when present and enabled).
void install_yes_no_keys(QMessageBox& box);

} // namespace velmor::ui
