#include "ui/main_window/window_services.h"

#include <utility>

namespace velmor::ui {

PreviewDialogEditLock::PreviewDialogEditLock(WindowServices* window)
    : window_(window)
{
    if (window_ != nullptr) {
        window_->begin_preview_dialog_edit_lock();
    }
}

PreviewDialogEditLock::PreviewDialogEditLock(PreviewDialogEditLock&& other) noexcept
    : window_(std::exchange(other.window_, nullptr))
{
}

PreviewDialogEditLock& PreviewDialogEditLock::operator=(PreviewDialogEditLock&& other) noexcept
{
    if (this != &other) {
        release();
        window_ = std::exchange(other.window_, nullptr);
    }
    return *this;
}

PreviewDialogEditLock::~PreviewDialogEditLock()
{
    release();
}

void PreviewDialogEditLock::release()
{
    if (WindowServices* window = std::exchange(window_, nullptr)) {
        window->end_preview_dialog_edit_lock();
    }
}

} // namespace velmor::ui
