#include "ui/main_window/floating/float_pointer.h"

#include <QCursor>
#include <QGuiApplication>

#if defined(VELMOR_HAVE_XCB)
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#endif

namespace velmor::ui {

namespace {

FloatPointerSource& pointer_source()
{
    static FloatPointerSource source;
    return source;
}

// The buttons held as the X server knows them (QueryPointer's mask): while
// the window manager drags a window by its title bar, the program sees
// neither the press nor the release. The toolkit's own record elsewhere.
Qt::MouseButtons held_buttons()
{
#if defined(VELMOR_HAVE_XCB)
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    xcb_screen_t const* screen
        = connection != nullptr ? xcb_setup_roots_iterator(xcb_get_setup(connection)).data : nullptr;
    if (screen != nullptr) {
        std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> const reply(
            xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr), &std::free);
        if (reply) {
            Qt::MouseButtons buttons;
            buttons.setFlag(Qt::LeftButton, (reply->mask & XCB_KEY_BUT_MASK_BUTTON_1) != 0);
            buttons.setFlag(Qt::MiddleButton, (reply->mask & XCB_KEY_BUT_MASK_BUTTON_2) != 0);
            buttons.setFlag(Qt::RightButton, (reply->mask & XCB_KEY_BUT_MASK_BUTTON_3) != 0);
            return buttons;
        }
    }
#endif
    return QGuiApplication::mouseButtons();
}

} // namespace

FloatPointerState current_float_pointer_state()
{
    if (FloatPointerSource const& source = pointer_source()) {
        return source();
    }
    return FloatPointerState{held_buttons(), QCursor::pos()};
}

void set_float_pointer_source(FloatPointerSource source)
{
    pointer_source() = std::move(source);
}

} // namespace velmor::ui
