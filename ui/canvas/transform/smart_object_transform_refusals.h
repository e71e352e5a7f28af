#pragma once

// Why a smart object's contents keep a transform or a warp from starting,
// worded for the canvas's status line.

#include "core/model/document.h"
#include "ui/shell/smart_objects/smart_object_decode.h"

#include <QString>

#include <optional>

namespace velmor::ui {

// The sentence for a source whose picture could not be had: the linked file
// missing, unreadable or too large, or (for `undecodable`) the warp's own
// refusal. Empty for `none`.
QString smart_object_source_problem_message(SmartObjectSourceProblem problem, SmartObjectSource const& source,
    QString const& linked_path);

// A free transform resamples a linked smart object's pixels and leaves the
// host to render it again from its file at the new placement; when that file
// cannot be found the result could never be rendered from its contents, so
// the transform is refused with the linked-file sentence. Nothing for other
// layers and for links whose file exists.
std::optional<QString> linked_smart_object_transform_refusal(Document const& document, Layer const& layer,
    QString const& document_folder);

} // namespace velmor::ui
