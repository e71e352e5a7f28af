/*
 * Words the reasons a smart object's source blocks a transform or warp: one function turns a
 * problem code into a translated sentence, and the other looks up a linked layer's source and
 * borrows the not-found sentence when the link leads to no file.
 */
#include "ui/canvas/transform/smart_object_transform_refusals.h"

#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_store.h"
#include "ui/shell/smart_objects/smart_object_paths.h"

#include <QCoreApplication>

namespace velmor::ui {

namespace {

// The canvas's own texts share its translation context.
} // namespace

QString smart_object_source_problem_message(SmartObjectSourceProblem problem, SmartObjectSource const& source,
    QString const& linked_path)
{
    switch (problem) {
    case SmartObjectSourceProblem::none:
        return {};
    case SmartObjectSourceProblem::linked_file_not_found:
        // The name comes from the source record here, while the next two cases insert linked_path;
        // that is why the refusal below can pass an empty path.
        return QCoreApplication::translate("velmor::ui::CanvasWidget", "Linked file %1 was not found. Use Relink to File... to point it at a new location")
            .arg(QString::fromStdString(source.name));
    case SmartObjectSourceProblem::linked_file_unreadable:
        return QCoreApplication::translate("velmor::ui::CanvasWidget", "Could not read %1").arg(linked_path);
    case SmartObjectSourceProblem::linked_file_too_large:
        return QCoreApplication::translate("velmor::ui::CanvasWidget", "Linked file %1 is larger than 2 GiB and was not read").arg(linked_path);
    case SmartObjectSourceProblem::undecodable:
        // Leaves the switch for the closing return, which also words any value not listed above.
        break;
    }
    return QCoreApplication::translate("velmor::ui::CanvasWidget", "This smart object's contents can't be decoded for warping");
}

std::optional<QString> linked_smart_object_transform_refusal(Document const& document, Layer const& layer,
    QString const& document_folder)
{
    if (!smart_object_is_linked(layer)) {
        return std::nullopt;
    }
    SmartObjectSource const* source = document.metadata().smart_objects.find(smart_object_source_uuid(layer));
    // A uuid that finds no source is let through like embedded contents; the null test comes first
    // so that kind is never read through a null pointer.
    if (source == nullptr || source->kind == SmartObjectSourceKind::embedded) {
        return std::nullopt;
    }
    // Only an external source gets a path lookup; a kind that is neither embedded nor external
    // skips it and is refused below.
    if (source->kind == SmartObjectSourceKind::external && resolve_smart_object_external_path(*source, document_folder)) {
        return std::nullopt;
    }
    return smart_object_source_problem_message(SmartObjectSourceProblem::linked_file_not_found, *source, {});
}

} // namespace velmor::ui
