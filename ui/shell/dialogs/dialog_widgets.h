#pragma once

#include <QRect>
#include <QSizeGrip>
#include <QString>

class QDialog;
class QDoubleSpinBox;
class QFormLayout;
class QMenu;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace velmor::ui {

// Toolbar spin boxes: no arrows, text right-aligned, fixed width.
void configure_toolbar_spinbox(QSpinBox* spin, int width);
void configure_toolbar_spinbox(QDoubleSpinBox* spin, int width);
// Dialog spin boxes: no arrows, text right-aligned, at least min_width x 24.
void configure_dialog_spinbox(QSpinBox* spin, int min_width);
void configure_dialog_spinbox(QDoubleSpinBox* spin, int min_width);
// The shared style of spin boxes that show their minus and plus buttons (the
// right-hand button always raises the value).
QString dialog_spinbox_button_style();
// The plus and minus symbols of the spin boxes matching `selector`, `size`
// pixels square, dimmed when the box is disabled or its value at that end.
QString spinbox_symbol_rules(QString const& selector, int size);

// A slider and a spin box kept in step, added to the form under `label`;
// returns the spin box. A negative spacing keeps the layout's default.
QSpinBox* add_dialog_slider_spin_row(QFormLayout* form, QWidget* parent, QString const& label,
    QString const& slider_name, QString const& spin_name, int minimum, int maximum, int value,
    QString const& suffix = {}, int spin_min_width = 64, int spacing = -1);

// The length a dialog's slider has at the least, so that a drag sets a value
// by hand (a hue's 361 steps at under two a pixel); the width a small dialog
// would leave it is a stub that jumps tens of steps a pixel.
inline constexpr int dialog_slider_working_length = 240;
void give_slider_working_length(QSlider* slider);

// Holds a small dialog of fields at the size its controls take, as it
// shows: a window manager gives a window of one size no resize handle (a
// bar along its bottom edge), and more room would only add empty space. A
// dialog that does not fit its screen whole is left free to shrink and
// scroll.
void hold_small_dialog_at_its_size(QDialog& dialog);

// Keeps the dialog at least as wide as its title needs beside the icon and
// buttons a window frame puts in the title bar, so the window manager shows
// the title whole; a new title (a language switch) is measured again. The
// dialog's layout, a vertical box, a grid or a form, is given the room; a
// dialog without one is left as it is.
void keep_dialog_title_in_view(QDialog& dialog);
// The same for every dialog the application shows from now on, the toolkit's
// own message boxes and prompts too.
void keep_every_dialog_title_in_view();

// A 22 x 22 button; a "+" or "-" text becomes a drawn symbol.
void configure_compact_symbol_button(QPushButton* button);

// Where a popup of `wanted` size opens at `anchor` (global coordinates)
// inside the screen's available `area`: below the anchor, or above it when
// only there is room; when neither side has room, on the roomier side,
// shortened to it down to `least`, and inside the area in every case.
QRect popup_geometry_at(QRect const& anchor, QSize wanted, QSize least, QRect const& area);
// Moves (and if need be shortens) the popup to that place at the anchor.
void position_popup_below(QWidget const& anchor, QWidget& popup);

// A size grip that draws its three diagonal strokes on any style.
class VisibleSizeGrip : public QSizeGrip {
public:
    explicit VisibleSizeGrip(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

void suppress_native_tab_bar_base(QTabWidget& tabs);
// Hides the icons of every action of the menu and of its submenus.
void hide_menu_action_icons(QMenu* menu);

} // namespace velmor::ui
