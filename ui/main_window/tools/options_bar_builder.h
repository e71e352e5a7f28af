#pragma once

#include "ui/canvas/core/canvas_tool.h"
#include "ui/canvas/core/marquee_style.h"
#include "ui/canvas/selection/selection_mode.h"
#include "ui/main_window/tools/options_bar_registry.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QSlider;
class QSpinBox;
class QWidget;

namespace velmor::ui {

class CanvasWidget;
class CheckGlyphBox;
class FlowLayout;

// What the options-bar controls ask of their window. Every hook may be
// empty; an empty one does nothing (and `canvas` then gives none).
struct OptionsBarHooks {
    std::function<CanvasWidget*()> canvas; // the active canvas, or null
    std::function<void()> save_tool_settings;          // at once, for discrete choices
    std::function<void()> schedule_save_tool_settings; // 250 ms after the last continuous change
    std::function<void()> refresh_document_info;
    std::function<void()> refresh_options_bar;
    std::function<void(QString const&)> show_status;
    // Runs the function now and again after every language change.
    std::function<void(std::function<void()>)> register_retranslation;

    CanvasWidget* active_canvas() const { return canvas ? canvas() : nullptr; }
    void save() const;
    void schedule_save() const;
    void document_info() const;
    void options_bar() const;
    void status(QString const& text) const;
    void retranslation(std::function<void()> function) const;
};

// The window's memory of the options that outlive one canvas; every canvas
// that is added or becomes active receives them (apply_tool_memory).
struct ToolOptionsMemory {
    std::array<SelectionMode, 6> selection_mode_by_tool{}; // Marquee .. Quick Select
    MarqueeStyle marquee_style = MarqueeStyle::Normal;
    int marquee_fixed_width = 1024;
    int marquee_fixed_height = 768;
    int marquee_corner_radius = 0;
    int selection_feather_radius = 0;
    bool selection_antialias = true;
    bool shape_fill_enabled = false;
    int shape_corner_radius = 0;
    MarqueeStyle shape_drag_style = MarqueeStyle::Normal;
    int shape_fixed_width = 1024;
    int shape_fixed_height = 768;
};

// Hands the remembered options to a canvas (per-tool selection modes,
// marquee and shape options, feather, anti-alias). Nothing for null.
void apply_tool_memory(ToolOptionsMemory const& memory, CanvasWidget* canvas);

// The place every options-bar control is made: the content widget, its flow
// layout and the registry that decides when each control shows.
struct OptionsBarBuilder {
    QWidget* content = nullptr;
    FlowLayout* layout = nullptr;
    OptionsBarRegistry* registry = nullptr;
    OptionsBarHooks hooks;

    // Adds to the layout and registers for the tools.
    QWidget* add(QWidget* widget, std::vector<CanvasTool> tools) const;
    // A caption box in front of a control ("optionLabel"); its text follows a
    // language change. The source is a literal of the window's context.
    QLabel* add_label(char const* source, std::vector<CanvasTool> tools) const;
    QFrame* add_separator(std::vector<CanvasTool> tools) const;
    CheckGlyphBox* add_check(QString const& text, char const* name, std::vector<CanvasTool> tools) const;
    // A spin box without buttons at a fixed width.
    QSpinBox* add_spin(char const* name, int minimum, int maximum, int width, QString const& suffix,
        std::vector<CanvasTool> tools) const;
    // A fixed-width slider kept equal to the spin box in both directions; only
    // the spin box reaches the canvas.
    QSlider* add_paired_slider(QSpinBox* spin, char const* name, int width, std::vector<CanvasTool> tools) const;
};

// Sets a control's value with its signals blocked, restoring the previous
// blocking state.
template <typename Widget, typename Value>
void set_value_quietly(Widget* widget, Value value)
{
    if (widget != nullptr) {
        bool const was = widget->blockSignals(true);
        widget->setValue(value);
        widget->blockSignals(was);
    }
}

template <typename Widget>
void set_checked_quietly(Widget* widget, bool checked)
{
    if (widget != nullptr) {
        bool const was = widget->blockSignals(true);
        widget->setChecked(checked);
        widget->blockSignals(was);
    }
}

// The tool lists the controls are registered with.
std::vector<CanvasTool> selection_tools();          // Marquee .. Quick Select
std::vector<CanvasTool> painting_tools();           // Brush, Clone, Smudge, Eraser, Line, Rect, Ellipse

} // namespace velmor::ui
