#pragma once

#include "core/model/document.h"
#include "ui/main_window/window_services.h"

#include <QString>

#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

namespace velmor::ui {

// Runs `change` on a copy of the active document (cheap: pixel bytes are
// shared until written), then takes the undo step `label` and swaps the copy
// in. When memory runs out, or a size no buffer can hold comes up, the
// document stays as it was, no undo step is taken, the status bar says so
// and the result is empty; otherwise it is what `change` returned.
template <typename Change>
auto change_document_copy(WindowServices& window, QString const& label, QString const& memory_text, Change&& change)
    -> std::optional<decltype(change(std::declval<Document&>()))>
{
    Document work = window.document();
    std::optional<decltype(change(std::declval<Document&>()))> result;
    try {
        result.emplace(change(work));
    } catch (std::bad_alloc const&) {
        window.show_status(memory_text);
        return std::nullopt;
    } catch (std::overflow_error const& error) {
        window.show_status(QString::fromUtf8(error.what()));
        return std::nullopt;
    }
    window.push_undo_snapshot(label);
    window.document() = std::move(work);
    return result;
}

} // namespace velmor::ui
