#pragma once

#include "core/transform/document_transforms.h"

#include <QColor>
#include <QIcon>
#include <QString>
#include <QStringList>

namespace velmor::ui {

// The program's icon, painted in code at 64 x 64: the window icon and the
// badge of the dark dialog chrome.
QIcon velmor_app_icon();

// Registers the embedded icon resources (":/velmor/icons/") once per process;
// safe to call from several threads at once.
void ensure_icon_resources();

// The resource name a short icon code stands for ("INV" and "inv" are
// "invert"); a code without an entry is its own resource name.
QString icon_resource_name(QString const& code);

// The embedded SVG for the code when there is one (the colour is not applied to
// it), otherwise a 32 x 32 glyph drawn in the colour.
QIcon simple_icon(QString const& code, QColor const& color);

// A thumbnail as an icon that shows its picture as it is in every state: a
// list shows a selected row by its frame, never by tinting the picture with
// the selection colour as the toolkit's selected mode does.
QIcon picture_icon(QPixmap const& picture);

// Title-bar buttons at 32 x 32: "minimize", "close" and "maximize" (compared
// case-sensitively); any other name gives a transparent icon.
QIcon window_chrome_icon(QString const& name);

// A 22 x 22 arrow from the centre towards the anchor, or a dot for the centre.
QIcon canvas_anchor_icon(CanvasAnchor anchor);

} // namespace velmor::ui
