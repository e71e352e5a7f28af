#pragma once

#include "filters/engine/filter_types.h"

#include <QEventLoop>
#include <QString>

#include <functional>

class QProgressDialog;

namespace velmor::ui {

// A progress dialog as a filter's progress: the bar and its label move, and
// events are processed, only when the whole percent changes; `tick` (may be
// empty) runs on every report; Cancel answers false.
FilterProgress progress_dialog_filter_progress(QProgressDialog& dialog, std::function<QString(QString const&)> label,
    QFlags<QEventLoop::ProcessEventsFlag> flags, std::function<void()> tick);

} // namespace velmor::ui
