/*
 * Turns an image size or canvas size request into a change holding an edited copy of the document,
 * leaving the open one untouched. Both entry points first weed out requests with nothing to do and
 * those refused because of smart objects, then copy the document and run the transform on the
 * copy. A result without a document means there is nothing to apply, and its status, if any, tells
 * the user why. In palette mode the helpers bring resampled pixels and the extension colour back
 * onto the palette.
 */
#include "ui/main_window/setup_dialogs/document_geometry_change.h"

#include "core/palette/palette_entries.h"
#include "core/palette/palette_mapping.h"
#include "core/palette/palette_lut.h"
#include "core/transform/document_transforms.h"
#include "ui/shell/helpers/layer_predicates.h"
#include "ui/shell/imaging/image_conversion.h"
#include "ui/shell/localization/window_texts.h"

#include <QCoreApplication>

#include <cmath>
#include <new>
#include <set>
#include <stdexcept>

namespace velmor::ui {
namespace {

QString smart_object_refusal() { return WindowTexts::tr("Rasterize Smart Objects before changing document geometry"); }

void set_print_resolution(Document& document, double resolution)
{
    document.print_settings().horizontal_resolution = resolution;
    document.print_settings().vertical_resolution = resolution;
}

// Runs the transform on the change's copy; a failure drops the copy and
// says why, so the open document never sees half a resize.
template <typename Transform>
bool transform_copy(DocumentGeometryChange& change, QString const& failure, Transform transform)
{
    // The change must already hold its copy, which is dereferenced unchecked. Just these three
    // exception types become a status message; others pass through to the caller.
    try {
        transform(*change.document);
        return true;
    } catch (std::bad_alloc const&) {
    } catch (std::length_error const&) {
    } catch (std::overflow_error const&) {
    }
    // Everything set up ahead of the transform is undone, so a failed change looks like a refused
    // one: a status and no document.
    change.document.reset();
    change.history_label.clear();
    change.size_changed = false;
    change.status = failure;
    return false;
}

// The document's palette as paint snaps to it; none outside palette mode.
std::optional<PaletteLut> palette_lookup(Document const& document)
{
    // An empty colour list counts as no palette, since there would be nothing to snap to.
    std::optional<PaletteEditing> const& palette = document.palette_editing();
    if (!palette || palette->colors.empty()) {
        return std::nullopt;
    }
    PaletteLut lut;
    build_palette_editing_lut(lut, document);
    return lut;
}

// Guards both the palette test and the snapping: adjustment layers, empty buffers, buffers with
// fewer than three channels and depths other than 8 bits are passed over.
bool has_mappable_pixels(Layer const& layer)
{
    PixelBuffer const& pixels = layer.pixels();
    return layer.kind() != LayerKind::adjustment && pixels.width() >= 1 && pixels.height() >= 1
        && pixels.format().channels >= 3 && pixels.format().bit_depth == BitDepth::bits_8;
}

// The layers whose every pixel is on the palette: whatever else such a layer
// shows after a resample, the resample made.
void collect_palette_clean_layers(
    std::vector<Layer> const& layers, PaletteLut const& lut, std::set<unsigned long long>& clean)
{
    for (Layer const& layer : layers) {
        if (layer.kind() == LayerKind::group) {
            // Groups are searched through their children and never enter the set themselves.
            collect_palette_clean_layers(layer.children(), lut, clean);
        } else if (has_mappable_pixels(layer) && pixels_are_palette_clean(layer.pixels(), lut)) {
            clean.insert(layer.id());
        }
    }
}

// Layers are matched by id, which lets a set gathered before the resample pick them out
// afterwards. Groups are entered whether or not their id is listed.
void snap_layers(std::vector<Layer>& layers, PaletteLut const& lut, std::uint8_t threshold,
    std::set<unsigned long long> const& which)
{
    for (Layer& layer : layers) {
        if (layer.kind() == LayerKind::group) {
            snap_layers(layer.children(), lut, threshold, which);
        } else if (which.contains(layer.id()) && has_mappable_pixels(layer)) {
            apply_palette_to_pixels(layer.pixels(), lut, PaletteDither::none, threshold);
        }
    }
}

// In palette mode the new pixels a resample blends are snapped as paint is,
// so that a layer on the palette stays on it whatever the method. A layer
// that already held colours or soft alpha off the palette keeps them (they
// are what Convert to RGB's Restore Original Colors gives back), resampled
// like any other picture.
void resize_keeping_palette(Document& document, int width, int height, ResampleMethod method)
{
    std::optional<PaletteLut> const lut = palette_lookup(document);
    std::set<unsigned long long> clean;
    if (lut) {
        // This must run before the resize. Blending two palette colours can give one off the
        // palette, and a layer that was clean could then no longer be told from one that was not.
        collect_palette_clean_layers(document.layers(), *lut, clean);
    }
    resize_image_and_layers(document, width, height, method);
    if (lut) {
        // A lookup table exists just when palette editing is set, which is what allows the
        // dereference; it relies on the resize keeping that setting.
        snap_layers(document.layers(), *lut, std::as_const(document).palette_editing()->alpha_threshold, clean);
    }
}

// The colour a Background grows with; in palette mode the palette colour
// that paint of the chosen colour would leave.
EditColor extension_color_for(Document const& document, QColor const& chosen)
{
    EditColor color = edit_color(chosen);
    // Only red, green and blue are replaced, so the rest of the colour stays as edit_color made
    // it.
    if (std::optional<PaletteLut> const lut = palette_lookup(document)) {
        RgbColor const snapped = lut->snap(color.r, color.g, color.b);
        color.r = snapped.r;
        color.g = snapped.g;
        color.b = snapped.b;
    }
    return color;
}

} // namespace

DocumentGeometryChange image_size_change(Document const& document, ImageSizeRequest const& request)
{
    DocumentGeometryChange change;
    DocumentPrintSettings const& print = document.print_settings();
    // Differences up to 0.01 count as equal, so 300 and 300.005 are the same resolution. The
    // isfinite tests are needed for NaN, whose comparisons are all false and would pass for
    // unchanged.
    bool const resolution_changed = std::abs(print.horizontal_resolution - request.resolution) > 0.01 ||
                                    std::abs(print.vertical_resolution - request.resolution) > 0.01 ||
                                    !std::isfinite(print.horizontal_resolution) ||
                                    !std::isfinite(print.vertical_resolution);
    // Without resampling the requested width and height are ignored. The status is filled in
    // either way, but a document is attached only when the resolution differs.
    if (!request.resample) {
        if (resolution_changed) {
            change.document = document;
            change.history_label = WindowTexts::tr("Print resolution");
            set_print_resolution(*change.document, request.resolution);
        }
        change.status = WindowTexts::tr("Image size unchanged; print resolution set to %1 ppi")
                            .arg(QString::number(request.resolution));
        return change;
    }
    bool const size_changed = request.width != document.width() || request.height != document.height();
    if (!size_changed && !resolution_changed) {
        return change;
    }
    // Smart objects block a change of pixel size only; a new resolution alone still goes through.
    if (size_changed && document_contains_smart_objects(document)) {
        change.status = smart_object_refusal();
        return change;
    }
    change.document = document;
    change.history_label = WindowTexts::tr("Image size");
    change.size_changed = size_changed;
    // When just the resolution changes, the first test fails and the transform is skipped, leaving
    // the copy's pixels as they are.
    if (size_changed
        && !transform_copy(change,
            WindowTexts::tr("Not enough memory to resize the image to %1 x %2 px.")
                .arg(request.width)
                .arg(request.height),
            [&](Document& copy) { resize_keeping_palette(copy, request.width, request.height, request.method); })) {
        return change;
    }
    set_print_resolution(*change.document, request.resolution);
    // Inches are pixels divided by resolution: 3000 px at 300 ppi reads 10.00.
    change.status = WindowTexts::tr("Image %1 x %2 px (%3 x %4 in) at %5 ppi")
                        .arg(request.width)
                        .arg(request.height)
                        .arg(request.width / request.resolution, 0, 'f', 2)
                        .arg(request.height / request.resolution, 0, 'f', 2)
                        .arg(QString::number(request.resolution));
    return change;
}

DocumentGeometryChange canvas_size_change(Document const& document, CanvasSizeRequest const& request)
{
    DocumentGeometryChange change;
    // An equal size returns an empty change with no status, whatever anchor or colour was chosen.
    if (request.width == document.width() && request.height == document.height()) {
        return change;
    }
    if (document_contains_smart_objects(document)) {
        change.status = smart_object_refusal();
        return change;
    }
    change.document = document;
    change.history_label = WindowTexts::tr("Canvas size");
    change.size_changed = true;
    if (!transform_copy(change,
            WindowTexts::tr("Not enough memory to resize the canvas to %1 x %2 px.")
                .arg(request.width)
                .arg(request.height),
            [&](Document& copy) {
                // The colour is worked out inside the transform, so running out of memory while
                // building the palette table is reported like a failed resize.
                resize_canvas_and_layers(copy, request.width, request.height, request.anchor,
                    extension_color_for(document, request.extension_color));
            })) {
        return change;
    }
    change.status = WindowTexts::tr("Canvas %1 x %2").arg(request.width).arg(request.height);
    return change;
}

} // namespace velmor::ui
