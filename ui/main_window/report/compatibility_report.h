#pragma once

#include "core/model/document.h"

#include <QList>
#include <QString>

class QWidget;

namespace velmor::ui {

// What an opened Photoshop document holds that may differ here from
// Photoshop or other editors: one sentence each, in the order the document's
// own checks and then its layers (bottom to top, each group's children after
// the group's own lines) produce them, without duplicates or blank entries.
// Empty when there is nothing to say.
QList<QString> compatibility_warnings_for_document(Document const& document);

// How many of the layer's kept Photoshop blocks the program neither reads nor
// writes itself (an "iOpa" counts only when it is not the 4-byte form).
int unknown_psd_layer_block_count(Layer const& layer);

// Shows the warnings in a modal dialog under the header "Compatibility:
// <name>" ("document" for an empty name); shows nothing when there are none.
// The name is a file name, so it is shown as plain text, never as markup.
void show_compatibility_report(QWidget* parent, Document const& document, QString const& name);

} // namespace velmor::ui
