#include "ui/canvas/input/every_pointer_sample.h"

#include <QCoreApplication>

namespace velmor::ui {

EveryPointerSample::EveryPointerSample()
    : joined_before_(QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents))
{
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
}

EveryPointerSample::~EveryPointerSample()
{
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, joined_before_);
}

} // namespace velmor::ui
