#include "ui/main_window/tools/options_bar_builder.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/tools/options_bar_layout.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/localization/translation_binding.h"

#include <QFrame>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

namespace velmor::ui {

void OptionsBarHooks::save() const
{
    if (save_tool_settings) {
        save_tool_settings();
    }
}

void OptionsBarHooks::schedule_save() const
{
    if (schedule_save_tool_settings) {
        schedule_save_tool_settings();
    }
}

void OptionsBarHooks::document_info() const
{
    if (refresh_document_info) {
        refresh_document_info();
    }
}

void OptionsBarHooks::options_bar() const
{
    if (refresh_options_bar) {
        refresh_options_bar();
    }
}

void OptionsBarHooks::status(QString const& text) const
{
    if (show_status) {
        show_status(text);
    }
}

void OptionsBarHooks::retranslation(std::function<void()> function) const
{
    if (register_retranslation) {
        register_retranslation(std::move(function));
    } else if (function) {
        function();
    }
}

void apply_tool_memory(ToolOptionsMemory const& memory, CanvasWidget* canvas)
{
    if (canvas == nullptr) {
        return;
    }
    for (int index = 0; index < 6; ++index) {
        canvas->set_selection_mode_for_tool(
            static_cast<CanvasTool>(index + 1), memory.selection_mode_by_tool[static_cast<std::size_t>(index)]);
    }
    canvas->set_marquee_style(memory.marquee_style);
    canvas->set_marquee_fixed_size(memory.marquee_fixed_width, memory.marquee_fixed_height);
    canvas->set_marquee_corner_radius(memory.marquee_corner_radius);
    canvas->set_selection_feather_radius(memory.selection_feather_radius);
    canvas->set_selection_antialias(memory.selection_antialias);
    canvas->set_fill_shapes(memory.shape_fill_enabled);
    canvas->set_shape_corner_radius(memory.shape_corner_radius);
    canvas->set_shape_style(memory.shape_drag_style);
    canvas->set_shape_fixed_size(memory.shape_fixed_width, memory.shape_fixed_height);
}

QWidget* OptionsBarBuilder::add(QWidget* widget, std::vector<CanvasTool> tools) const
{
    layout->addWidget(widget);
    registry->register_option(widget, std::move(tools));
    return widget;
}

QLabel* OptionsBarBuilder::add_label(char const* source, std::vector<CanvasTool> tools) const
{
    auto* label = new QLabel(content);
    bind_widget_text(label, source);
    label->setProperty("optionLabel", true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    add(label, std::move(tools));
    return label;
}

QFrame* OptionsBarBuilder::add_separator(std::vector<CanvasTool> tools) const
{
    auto* line = new QFrame(content);
    line->setObjectName(QStringLiteral("optionSeparator"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(24);
    add(line, std::move(tools));
    return line;
}

CheckGlyphBox* OptionsBarBuilder::add_check(QString const& text, char const* name, std::vector<CanvasTool> tools) const
{
    auto* check = new CheckGlyphBox(text, content);
    check->setObjectName(QLatin1String(name));
    check->setMinimumHeight(24);
    add(check, std::move(tools));
    return check;
}

QSpinBox* OptionsBarBuilder::add_spin(char const* name, int minimum, int maximum, int width, QString const& suffix,
    std::vector<CanvasTool> tools) const
{
    auto* spin = new QSpinBox(content);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, maximum);
    spin->setSuffix(suffix);
    configure_toolbar_spinbox(spin, width);
    add(spin, std::move(tools));
    return spin;
}

QSlider* OptionsBarBuilder::add_paired_slider(QSpinBox* spin, char const* name, int width, std::vector<CanvasTool> tools) const
{
    auto* slider = new QSlider(Qt::Horizontal, content);
    slider->setObjectName(QLatin1String(name));
    slider->setRange(spin->minimum(), spin->maximum());
    slider->setValue(spin->value());
    slider->setFixedWidth(width);
    QObject::connect(spin, &QSpinBox::valueChanged, slider, &QSlider::setValue);
    QObject::connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
    add(slider, std::move(tools));
    return slider;
}

std::vector<CanvasTool> selection_tools()
{
    return {CanvasTool::Marquee, CanvasTool::EllipticalMarquee, CanvasTool::Lasso, CanvasTool::MagneticLasso,
        CanvasTool::MagicWand, CanvasTool::QuickSelect};
}

std::vector<CanvasTool> painting_tools()
{
    return {CanvasTool::Brush, CanvasTool::CloneStamp, CanvasTool::Smudge, CanvasTool::Eraser, CanvasTool::Line,
        CanvasTool::Rectangle, CanvasTool::Ellipse};
}

} // namespace velmor::ui
