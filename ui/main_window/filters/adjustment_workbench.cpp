#include "ui/main_window/filters/adjustment_workbench.h"

#include <QWidget>

namespace velmor::ui {

AdjustmentWorkbench::AdjustmentWorkbench(QWidget& window, AdjustmentWindowServices services)
    : QObject(&window), window_(window), services_(std::move(services))
{
}

AdjustmentWorkbench::~AdjustmentWorkbench()
{
    // A preview still rendering posts its result to this object: it must
    // have finished before the object goes.
    pool_.waitForDone();
}

} // namespace velmor::ui
