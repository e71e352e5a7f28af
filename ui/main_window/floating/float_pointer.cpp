#include "ui/main_window/floating/float_pointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace velmor::ui {

namespace {

FloatPointerSource& pointer_source()
{
    static FloatPointerSource source;
    return source;
}

} // namespace

FloatPointerState current_float_pointer_state()
{
    if (FloatPointerSource const& source = pointer_source()) {
        return source();
    }
    return FloatPointerState{QGuiApplication::mouseButtons(), QCursor::pos()};
}

void set_float_pointer_source(FloatPointerSource source)
{
    pointer_source() = std::move(source);
}

} // namespace velmor::ui
