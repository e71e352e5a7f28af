#pragma once

// Asks before an imported Photoshop text preview is replaced by a rendering
// in substitute fonts.

#include <QStringList>

class QWidget;

namespace velmor::ui {

// True at once for an empty list. Otherwise a modal warning box
// "missingPsdTextFontMessageBox" naming the families (as plain text: names
// come from files) with "Continue" (the default) and Cancel; true only for
// Continue, and closing the box counts as Cancel.
bool confirm_missing_psd_text_fonts(QWidget* parent, QStringList const& missing);

} // namespace velmor::ui
