#pragma once

#include <QSizeGrip>
#include <QString>

class QDoubleSpinBox;
class QFormLayout;
class QMenu;
class QPushButton;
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

// A 22 x 22 button; a "+" or "-" text becomes a drawn symbol.
void configure_compact_symbol_button(QPushButton* button);

// Moves the popup under the anchor, kept on the anchor's screen, or above the
// anchor when there is no room below.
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
