/*
 * Builds the status bar sentences for tabs that edit smart object contents or a linked file.
 */
#include "ui/main_window/sessions/session_status_text.h"

#include "ui/shell/localization/window_texts.h"

namespace velmor::ui {

namespace {

QString title_or_untitled(QString const& title)
{
    return title.isEmpty() ? QStringLiteral("Untitled") : title;
}

} // namespace

QString smart_object_editing_status(QString const& parent_title)
{
    return WindowTexts::tr("Editing smart object contents. Save (Ctrl+S) applies them back to %1")
        .arg(title_or_untitled(parent_title));
}

QString linked_file_editing_status(QString const& file_name, QString const& parent_title)
{
    // Both values go in with one arg() call, so a "%2" inside the file name stays as it is.
    return WindowTexts::tr("Editing linked file. Save (Ctrl+S) writes %1 and updates %2")
        .arg(file_name, title_or_untitled(parent_title));
}

} // namespace velmor::ui
