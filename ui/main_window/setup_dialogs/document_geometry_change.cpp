#include "ui/main_window/setup_dialogs/document_geometry_change.h"

#include "core/transform/document_transforms.h"
#include "ui/shell/helpers/layer_predicates.h"
#include "ui/shell/imaging/image_conversion.h"
#include "ui/shell/localization/window_texts.h"

#include <QCoreApplication>

#include <cmath>
#include <new>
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
    try {
        transform(*change.document);
        return true;
    } catch (std::bad_alloc const&) {
    } catch (std::length_error const&) {
    } catch (std::overflow_error const&) {
    }
    change.document.reset();
    change.history_label.clear();
    change.size_changed = false;
    change.status = failure;
    return false;
}

} // namespace

DocumentGeometryChange image_size_change(Document const& document, ImageSizeRequest const& request)
{
    DocumentGeometryChange change;
    DocumentPrintSettings const& print = document.print_settings();
    bool const resolution_changed = std::abs(print.horizontal_resolution - request.resolution) > 0.01 ||
                                    std::abs(print.vertical_resolution - request.resolution) > 0.01 ||
                                    !std::isfinite(print.horizontal_resolution) ||
                                    !std::isfinite(print.vertical_resolution);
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
    if (size_changed && document_contains_smart_objects(document)) {
        change.status = smart_object_refusal();
        return change;
    }
    change.document = document;
    change.history_label = WindowTexts::tr("Image size");
    change.size_changed = size_changed;
    if (size_changed
        && !transform_copy(change,
            WindowTexts::tr("Not enough memory to resize the image to %1 x %2 px.")
                .arg(request.width)
                .arg(request.height),
            [&](Document& copy) { resize_image_and_layers(copy, request.width, request.height); })) {
        return change;
    }
    set_print_resolution(*change.document, request.resolution);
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
                resize_canvas_and_layers(copy, request.width, request.height, request.anchor,
                    edit_color(request.extension_color));
            })) {
        return change;
    }
    change.status = WindowTexts::tr("Canvas %1 x %2").arg(request.width).arg(request.height);
    return change;
}

} // namespace velmor::ui
