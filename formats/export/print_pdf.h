#pragma once

#include "render/print/print_placement.h"

#include <QPageLayout>
#include <QString>

namespace velmor::ui {

// Writes the printed page as a one-page PDF ("Velmor Print" by "Velmor") at
// `path`, through the atomic writer: the page is made in memory first, so a
// failure leaves any file already there as it was. False for an empty path
// or a page that could not be painted; throws std::runtime_error with a full
// sentence when the image cannot be rendered or the file cannot be written.
bool write_print_pdf(
    QString const& path, Document const& document, PrintSettings const& settings, QPageLayout const& layout);

} // namespace velmor::ui
