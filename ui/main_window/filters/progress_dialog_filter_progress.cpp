#include "ui/main_window/filters/progress_dialog_filter_progress.h"

#include "ui/dialogs/filters/filter_display_names.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>
#include <memory>

namespace velmor::ui {

FilterProgress progress_dialog_filter_progress(QProgressDialog& dialog, std::function<QString(QString const&)> label,
    QFlags<QEventLoop::ProcessEventsFlag> flags, std::function<void()> tick)
{
    auto last_percent = std::make_shared<int>(-1);
    return [&dialog, label = std::move(label), flags, tick = std::move(tick), last_percent](
               int done, int total, FilterProgressStage stage) {
        int const percent = total < 1 ? 100 : std::clamp(static_cast<int>(static_cast<long long>(done) * 100 / total), 0, 100);
        if (percent != *last_percent) {
            dialog.setValue(percent);
            if (label) {
                dialog.setLabelText(label(filter_progress_stage_text(stage)));
            }
            *last_percent = percent;
            QCoreApplication::processEvents(flags);
        }
        if (tick) {
            tick();
        }
        return !dialog.wasCanceled();
    };
}

} // namespace velmor::ui
