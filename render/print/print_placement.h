#pragma once

#include "core/model/document.h"

#include <QPageLayout>
#include <QRect>

#include <optional>

// Where a printed document lands on the page. All page geometry is in
// PostScript points (72 to the inch) from the paper's top-left corner.
namespace velmor::ui {

enum class PrintScaleMode : int {
    actual_size = 0,
    fit_to_media = 1,
    percent = 2,
};

struct PrintSettings {
    bool use_region = false; // print only `region`
    QRect region;            // document pixels
    PrintScaleMode scale_mode = PrintScaleMode::actual_size;
    double scale_percent = 100; // used in percent mode, clamped to 1..1000
    bool center = true;         // else the offsets place the image
    double offset_x_inches = 0; // from the printable area's left edge
    double offset_y_inches = 0; // from the printable area's top edge
    bool crop_marks = false;
};

struct PrintPlacement {
    QRect source_rect; // the document pixels printed
    double x = 0;      // top-left corner on the page, points
    double y = 0;
    double width = 0; // size on the page, points
    double height = 0;
    double scale_percent = 100; // 100 at actual size, else the applied scale
    double width_inches = 0;
    double height_inches = 0;
};

// ISO A4 portrait with half-inch margins, margin unit inch.
QPageLayout default_print_page_layout();
// `layout` when it is valid, else the default: every print function takes
// its layout through this.
QPageLayout print_layout_or_default(QPageLayout const& layout);

// The defaults of `PrintSettings`; a selection becomes the region (clipped to
// the document) without being used yet.
PrintSettings default_print_settings(Document const& document, std::optional<QRect> selection);

// A print resolution in pixels per inch, 300 when it is not a positive finite number.
double usable_print_resolution(double pixels_per_inch);

// The document (or its region, when used and overlapping it) at its print
// resolution, scaled by the settings and centred or offset in the layout's
// printable area. Bad values are absorbed: an empty or outside region prints
// the whole document, a non-finite percentage is 100, an out-of-range one
// the nearest of 1 and 1000.
PrintPlacement calculate_print_placement(
    Document const& document, PrintSettings const& settings, QPageLayout const& layout);

// How much of a placed picture lands on the paper: a picture beyond the
// paper's edges prints only where it overlaps it.
enum class PaperOverlap {
    whole,
    partly,
    none,
};
PaperOverlap placement_on_paper(PrintPlacement const& placement, QPageLayout const& layout);

// Whether the layout's margins leave a printable area on its paper; margins
// that meet or cross each other leave none.
bool margins_fit_paper(QPageLayout const& layout);

} // namespace velmor::ui
