#pragma once

#include "core/model/document.h"
#include "core/transform/pixel_resample.h"

#include <QPixmap>

#include <optional>

class QWidget;

namespace velmor::ui {

// What Image > Image Size asks for: a new pixel size and print resolution,
// and whether the pixels are resampled (off: only the resolution changes).
struct ImageSizeRequest {
    int width = 1;             // 1..30000
    int height = 1;            // 1..30000
    double resolution = 300.0; // pixels per inch, 0.01..9999
    bool resample = true;
    // The method combo's choice, in its order: Bicubic Sharper, Bicubic
    // Smoother, Nearest Neighbor.
    ResampleMethod method = ResampleMethod::bicubic_sharper;
};

// The dialog's preview: the document's composite over a 12-pixel
// checkerboard, fitted into 276 x 304 and framed, scaled as `method`
// resamples: Nearest Neighbor keeps hard pixels, the others are smooth.
// Drawn when the dialog opens and again when the method changes. A composite
// that cannot be had (memory) leaves the checkerboard.
QPixmap image_size_preview_pixmap(
    Document const& document, ResampleMethod method = ResampleMethod::bicubic_sharper);

// Runs the modal Image Size dialog ("velmorImageSizeDialog") on the document;
// nothing when it is cancelled. Every opening starts from the document's size
// and resolution, Pixels, Pixels/Inch, Resample on and the link on.
std::optional<ImageSizeRequest> request_image_size(QWidget* parent, Document const& document);

} // namespace velmor::ui
