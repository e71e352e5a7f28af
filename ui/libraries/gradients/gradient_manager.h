#pragma once

#include "core/paint/gradient_definition.h"

#include <QString>

#include <optional>

class QWidget;

namespace velmor::ui {

class GradientLibrary;

// The non-modal "Gradient Manager": organises the library, imports and
// exports GRD files, restores the built-in set, and stores the caller's
// current gradient ("New from Current", disabled without one). Every edit is
// written to the library at once. Returns the id of the gradient the user
// chose to use, or an empty id when the dialog was closed.
QString request_gradient_manager(QWidget* parent, GradientLibrary& library, QString const& current_gradient_id,
    std::optional<GradientDefinition> current_gradient);

} // namespace velmor::ui
