#include "ui/main_window/floating/float_window_transience.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if defined(VELMOR_HAVE_XCB)
#include <xcb/xcb.h>
#endif

namespace velmor::ui {

namespace {

#if defined(VELMOR_HAVE_XCB)
// WM_TRANSIENT_FOR (ICCCM 4.1.2.6) names the window this one belongs to.
void write_transient_for(QWindow const& window, QWindow const& parent)
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return;
    }
    auto const owner = static_cast<xcb_window_t>(parent.winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &owner);
    xcb_flush(connection);
}
#endif

} // namespace

void mark_transient_for_parent_window(QWidget& window)
{
    QWidget* parent = window.parentWidget();
    QWindow* handle = window.windowHandle();
    QWindow* parent_handle = parent != nullptr ? parent->window()->windowHandle() : nullptr;
    if (!window.isWindow() || handle == nullptr || parent_handle == nullptr) {
        return;
    }
    if (handle->transientParent() != parent_handle) {
        handle->setTransientParent(parent_handle);
    }
#if defined(VELMOR_HAVE_XCB)
    if (QGuiApplication::platformName() == QLatin1String("xcb") && window.isVisible()) {
        write_transient_for(*handle, *parent_handle);
    }
#endif
}

} // namespace velmor::ui
