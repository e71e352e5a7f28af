#pragma once

#include <QPoint>
#include <QPointer>

class QAction;
class QTimer;
class QToolButton;
class QWidget;

namespace velmor::ui {

class CanvasWidget;
class ZoomPercentEdit;
class ZoomStatusBar;

// The status bar and what sits in it: the zoom field and the chips of the
// edit target and of palette mode.
struct StatusBarWidgets {
    ZoomStatusBar* bar = nullptr;
    ZoomPercentEdit* zoom_edit = nullptr;
    QToolButton* mask_edit_chip = nullptr;
    QToolButton* palette_mode_chip = nullptr;
};

// What the application-wide event routing remembers between events: the
// spacebar pan, the pen's cursor and hover tooltip, the canvas press the
// text editor swallows and the pan begun over it, and the drags of the menu bar and of a document tab.
struct CanvasEventRouting {
    bool space_held = false;
    bool pan_dragging = false;
    bool pan_cursor_active = false;
    bool pen_cursor_active = false;
    QPointer<QWidget> pen_hover_widget;
    QPoint pen_hover_position;
    QTimer* pen_hover_timer = nullptr;
    bool swallow_next_canvas_press = false;
    // The right or middle button that pans the canvas from over the text editor.
    Qt::MouseButton text_editor_pan_button = Qt::NoButton;
    bool menu_bar_dragging = false;
    QPoint menu_bar_drag_offset;
    int pressed_tab_index = -1;
    QPoint pressed_tab_position;
};

// A drag of the dock column's edge, and the window edge's resize cursor.
struct WindowResizeState {
    bool right_dock_resizing = false;
    int right_dock_press_x = 0;
    int right_dock_start_width = 0;
    QWidget* window_chrome_controls = nullptr;
    bool resize_cursor_active = false;
};

// The View menu's aids, kept in step with Preferences and the settings.
struct ViewAidActions {
    QAction* rulers = nullptr;
    QAction* grid = nullptr;
    QAction* guides = nullptr;
    QAction* snap = nullptr;
    QAction* lock_guides = nullptr;
    QAction* snap_to_guides = nullptr;
    QAction* snap_to_grid = nullptr;
    QAction* snap_to_document = nullptr;
    QAction* snap_to_layers = nullptr;
    QAction* snap_to_selection = nullptr;
};

// Image > Mode and the palette snaps, whose state the palette family sets.
struct PaletteModeActions {
    QAction* image_mode_rgb = nullptr;
    QAction* image_mode_indexed = nullptr;
    QAction* snap_layer_to_palette = nullptr;
    QAction* snap_image_to_palette = nullptr;
};

// The preview-dialog edit lock's depth, and the canvas the dialog previews
// on, brought back to the front when the lock refuses an edit elsewhere.
struct PreviewEditLockState {
    int depth = 0;
    QPointer<CanvasWidget> canvas;
};

} // namespace velmor::ui
