#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace velmor::ui {

class VelmorColorPicker;

// Asks for a colour in a dialog while the rest of the application stays
// usable; the callback sees every change live. Returns the colour after OK;
// nothing after Cancel, closing, the parent's destruction, or when another
// request is open already (that one is raised instead). The request never
// undoes what the callback did.
std::optional<QColor> request_velmor_color(
    QWidget* parent, QColor initial, QString const& title, std::function<void(QColor)> on_change = {});

// A free-standing colour window reporting every change; it deletes itself
// when closed. Not yet shown.
QDialog* create_velmor_color_panel(
    QWidget* parent, QColor initial, QString const& title, std::function<void(QColor)> on_change = {});

// Gives the colour to the open, visible request dialog's picker (not to
// panels); false when there is none.
bool apply_color_to_open_color_picker(QColor color);

// The widget itself or its nearest ancestor that is a picker; null otherwise.
VelmorColorPicker* color_picker_ancestor_of(QWidget* widget);

// A colour swatch push button, labelled black on light colours and white on
// dark ones.
QString color_button_style(QColor color);
// The on-canvas text editor in the text colour; `pixel_size` is not part of
// the style.
QString inline_text_editor_style(QColor text_color, int pixel_size);

} // namespace velmor::ui
