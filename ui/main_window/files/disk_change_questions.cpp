/*
 * Asks the warning questions that arise when a tab and its file on disk disagree. The public
 * functions choose only the wording and an object name; one shared helper builds the box, runs it
 * and reduces the answer to a bool. True means the step that discards or overwrites something goes
 * ahead, and No is the default button in each question.
 */
#include "ui/main_window/files/disk_change_questions.h"

#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/localization/window_texts.h"

#include <QMessageBox>
#include <QPushButton>

namespace velmor::ui {

namespace {

// Yes and No under the question's own words, so Y and N, the unattended
// answer (No) and the default all keep the standard buttons' roles.
bool answered_yes(QWidget* parent, QString const& title, QString const& text, QString const& yes_text,
    QString const& no_text, QString const& object_name)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    // Only the labels change: the buttons stay the standard Yes and No, which the comparison with
    // Yes below relies on.
    box.button(QMessageBox::Yes)->setText(yes_text);
    box.button(QMessageBox::No)->setText(no_text);
    box.setDefaultButton(QMessageBox::No);
    install_yes_no_keys(box);
    // Any result other than Yes gives false, so the destructive step needs an explicit choice.
    return run_message_box(box, object_name) == QMessageBox::Yes;
}

} // namespace

bool answered_reload_changed_file(QWidget* parent, QString const& file_name)
{
    return answered_yes(parent, WindowTexts::tr("File Changed on Disk"),
        WindowTexts::tr("%1 has been changed on disk by another program since it was opened here. Reload it and "
                        "lose the changes made in this tab, or keep the tab as it is?")
            .arg(file_name),
        WindowTexts::tr("Reload"), WindowTexts::tr("Keep"), QStringLiteral("reloadChangedFileMessageBox"));
}

bool answered_overwrite_changed_file(QWidget* parent, QString const& file_name)
{
    return answered_yes(parent, WindowTexts::tr("File Changed on Disk"),
        WindowTexts::tr("%1 has been changed on disk by another program since it was opened or saved here. "
                        "Overwrite it with this document?")
            .arg(file_name),
        WindowTexts::tr("Overwrite"), WindowTexts::tr("Cancel"), QStringLiteral("overwriteChangedFileMessageBox"));
}

bool answered_save_over_open_tab(QWidget* parent, QString const& file_name, bool other_tab_has_changes)
{
    // The flag only picks the wording; carrying out what the sentence promises about the other tab
    // is left to the caller. Both sentences hold a single %1, so the name is filled in once, after
    // the choice.
    QString const text = other_tab_has_changes
        ? WindowTexts::tr("%1 is open in another tab, which has unsaved changes. Save over the file anyway? The "
                          "other tab keeps its changes but no longer belongs to the file.")
        : WindowTexts::tr("%1 is open in another tab. Save over the file anyway? The other tab will be closed.");
    return answered_yes(parent, WindowTexts::tr("File Is Open in Another Tab"), text.arg(file_name),
        WindowTexts::tr("Save"), WindowTexts::tr("Cancel"), QStringLiteral("saveOverOpenTabMessageBox"));
}

} // namespace velmor::ui
