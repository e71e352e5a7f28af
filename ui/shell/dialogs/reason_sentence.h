#pragma once

#include <QString>

namespace velmor::ui {

// A file reader's reason ended as a sentence. Readers name what is wrong in a
// short phrase ("Not a Photoshop GRD file"); a message shows it after a
// sentence of its own, so it must end like one too.
QString reason_sentence(QString const& reason);

} // namespace velmor::ui
