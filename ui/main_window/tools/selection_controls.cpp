/*
 * Builds the options-bar controls of the selection tools: mode buttons, feather, anti-aliasing,
 * corner radius, and the marquee's style and fixed size. Each handler first records the choice in
 * ToolOptionsMemory and then passes it to the active canvas if there is one, so choices made
 * without a document are kept. The mode is remembered per tool, the other values once for all
 * tools. update_selection_mode_buttons works the other way and makes the buttons show a given
 * mode.
 */
#include "ui/main_window/tools/selection_controls.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/tools/options_bar_layout.h"
#include "ui/shell/dialogs/combo_choice_width.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/icons/app_icons.h"
#include "ui/shell/localization/translation_binding.h"
#include "ui/shell/localization/window_texts.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>
#include <QToolButton>

namespace velmor::ui {

namespace {

// Makes an icon button driven by an action and returns only the action. As the default action it
// supplies the button's icon, text, tool tip, and checked and enabled state, so callers set up the
// action and leave the button alone. The action belongs to the window, the button to the bar's
// content.
QAction* add_option_mode_button(
    OptionsBarBuilder const& builder, char const* icon, QString const& text, std::vector<CanvasTool> tools)
{
    auto* action = new QAction(simple_icon(QLatin1String(icon), QColor(220, 226, 235)), text, builder.content->window());
    auto* button = new QToolButton(builder.content);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(18, 18));
    button->setAutoRaise(true);
    button->setProperty("optionsBarButton", true);
    builder.add(button, std::move(tools));
    return action;
}

} // namespace

SelectionControls build_selection_controls(OptionsBarBuilder const& builder, ToolOptionsMemory& memory,
    std::function<CanvasTool()> current_tool, QSize document_size)
{
    SelectionControls c;
    OptionsBarHooks const hooks = builder.hooks;
    std::vector<CanvasTool> const all = selection_tools();
    // Drops the last entry of selection_tools(), so that list must not be empty and Quick Select
    // has to stay at its end. With another order a different tool would lose Intersect and
    // Anti-alias.
    std::vector<CanvasTool> const but_quick(all.begin(), all.end() - 1);
    std::vector<CanvasTool> const marquees = {CanvasTool::Marquee, CanvasTool::EllipticalMarquee};
    std::vector<CanvasTool> const marquee = {CanvasTool::Marquee};

    struct Mode {
        char const* icon;
        char const* text;
        char const* name;
    };
    // The row number is cast to SelectionMode below, so the rows must follow the enum's values.
    static constexpr Mode modes[] = {
        {"N", QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "New Selection"), "selectionNewModeAction"},
        {"+", QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Add to Selection"), "selectionAddModeAction"},
        {"-", QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Subtract from Selection"), "selectionSubtractModeAction"},
        {"Ix", QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Intersect Selection"), "selectionIntersectModeAction"},
    };
    c.mode_group = new QActionGroup(builder.content->window());
    c.mode_group->setExclusive(true);
    for (std::size_t i = 0; i < 4; ++i) {
        // The text starts empty because bind_action_text supplies it. Rows 0 to 2 are offered for
        // the whole list of selection tools; row 3, Intersect, leaves out the last one.
        QAction* action = add_option_mode_button(builder, modes[i].icon, QString(), i < 3 ? all : but_quick);
        // The button's tool tip is the action's text, so both follow a switch.
        bind_action_text(action, modes[i].text);
        action->setObjectName(QLatin1String(modes[i].name));
        action->setCheckable(true);
        c.mode_group->addAction(action);
        c.mode_actions[i] = action;
        auto const mode = static_cast<SelectionMode>(i);
        // The signal is triggered, not toggled: it comes from a click and not from setChecked, so
        // showing a mode on the buttons never stores it as a choice.
        QObject::connect(action, &QAction::triggered, builder.content, [hooks, &memory, current_tool, mode] {
            CanvasTool const tool = current_tool ? current_tool() : CanvasTool::Brush;
            if (is_selection_tool(tool)) {
                // The slot is the tool's enum value minus 1, so value 1 uses slot 0. The
                // is_selection_tool test in front keeps other tools, whose values would give a
                // wrong slot, away from the array.
                memory.selection_mode_by_tool[static_cast<std::size_t>(static_cast<int>(tool) - 1)] = mode;
            }
            if (CanvasWidget* canvas = hooks.active_canvas()) {
                canvas->set_selection_mode(mode);
            }
            // Runs last, when memory and canvas already hold the new mode, so a bar refresh reads
            // the new state.
            hooks.options_bar();
        });
    }
    // An exclusive group starts with nothing checked, so the first mode is checked by hand.
    c.mode_actions[0]->setChecked(true);
    builder.add_separator(all);

    // Label and spin box sit in a widget of their own, which the flow layout treats as one item:
    // they show and hide together and cannot be split by a row wrap.
    auto* feather_group = new QWidget(builder.content);
    feather_group->setObjectName(QStringLiteral("selectionFeatherGroup"));
    auto* feather_row = new QHBoxLayout(feather_group);
    feather_row->setContentsMargins(0, 0, 0, 0);
    feather_row->setSpacing(0);
    auto* feather_label = new QLabel(feather_group);
    bind_widget_text(feather_label, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Feather:"));
    feather_label->setAlignment(Qt::AlignCenter);
    feather_row->addWidget(feather_label);
    c.feather_spin = new QSpinBox(feather_group);
    c.feather_spin->setObjectName(QStringLiteral("selectionFeatherSpin"));
    // The range must come before the value. A new QSpinBox ends at 99, so a remembered radius of
    // 120 would be cut to 99.
    c.feather_spin->setRange(0, 250);
    c.feather_spin->setSuffix(QStringLiteral(" px"));
    c.feather_spin->setValue(memory.selection_feather_radius);
    configure_toolbar_spinbox(c.feather_spin, 64);
    feather_row->addWidget(c.feather_spin);
    builder.add(feather_group, all);
    c.antialias_check = builder.add_check(WindowTexts::tr("Anti-alias"), "selectionAntiAliasCheck", but_quick);
    c.antialias_check->setChecked(memory.selection_antialias);
    // Shared by the feather box and the check box. It reads both controls on either change, so it
    // needs no argument and fits both signals. It is connected after the start values are set,
    // which keeps the build from writing to the canvas.
    auto edge = [hooks, &memory, feather = c.feather_spin, antialias = c.antialias_check] {
        memory.selection_feather_radius = feather->value();
        memory.selection_antialias = antialias->isChecked();
        if (CanvasWidget* canvas = hooks.active_canvas()) {
            canvas->set_selection_feather_radius(memory.selection_feather_radius);
            canvas->set_selection_antialias(memory.selection_antialias);
        }
        hooks.document_info();
    };
    QObject::connect(c.feather_spin, &QSpinBox::valueChanged, builder.content, edge);
    QObject::connect(c.antialias_check, &QCheckBox::toggled, builder.content, edge);

    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Radius:"), marquee);
    c.corner_radius_spin = builder.add_spin("selectionCornerRadiusSpin", 0, 512, 64, QStringLiteral(" px"), marquee);
    bind_tooltip(c.corner_radius_spin,
        QT_TRANSLATE_NOOP(
            "velmor::ui::MainWindow", "Rounded-corner radius for the rectangular marquee (0 = sharp corners)"));
    // Set before the connection below, so the remembered radius is not sent back to the canvas
    // during the build.
    c.corner_radius_spin->setValue(memory.marquee_corner_radius);
    QObject::connect(c.corner_radius_spin, &QSpinBox::valueChanged, builder.content, [hooks, &memory](int value) {
        memory.marquee_corner_radius = value;
        if (CanvasWidget* canvas = hooks.active_canvas()) {
            canvas->set_marquee_corner_radius(value);
        }
    });

    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Style:"), marquees);
    c.style_combo = new QComboBox(builder.content);
    c.style_combo->setObjectName(QStringLiteral("selectionStyleCombo"));
    // The `style` handler below decodes these rows by position, and the retranslation callback
    // rewrites them by position, so all three places must keep one order.
    c.style_combo->addItems({QCoreApplication::translate("QObject", "Normal"),
        QCoreApplication::translate("QObject", "Fixed Ratio"), QCoreApplication::translate("QObject", "Fixed Size")});
    c.style_combo->setFixedWidth(92);
    keep_wide_enough_for_choices(c.style_combo);
    builder.add(c.style_combo, marquees);
    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Width:"), marquees);
    c.fixed_width_spin = builder.add_spin("selectionFixedWidthSpin", 1, 30000, 78, QStringLiteral(" px"), marquees);
    // The spin box limits the start value to 1 to 30000; an invalid size of -1 starts at 1.
    c.fixed_width_spin->setValue(document_size.width());
    builder.add_label(QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Height:"), marquees);
    c.fixed_height_spin = builder.add_spin("selectionFixedHeightSpin", 1, 30000, 78, QStringLiteral(" px"), marquees);
    c.fixed_height_spin->setValue(document_size.height());
    builder.add_separator(but_quick);
    // The callback may outlive the combo, and the QPointer lets it notice that and do nothing.
    QPointer<QComboBox> guarded = c.style_combo;
    hooks.retranslation([guarded] {
        if (guarded && guarded->count() > 2) {
            // Keeps listeners from hearing of the renamed rows, and afterwards restores the
            // earlier blocking state instead of always unblocking.
            bool const was = guarded->blockSignals(true);
            guarded->setItemText(0, QCoreApplication::translate("QObject", "Normal"));
            guarded->setItemText(1, QCoreApplication::translate("QObject", "Fixed Ratio"));
            guarded->setItemText(2, QCoreApplication::translate("QObject", "Fixed Size"));
            guarded->blockSignals(was);
        }
    });
    // Reads style, width and height together on any change of the three. Row 2 with 800 and 600
    // stores FixedSize and 800 by 600; row 0, or -1 for no row, stores Normal, and the size is
    // still passed on.
    auto style = [hooks, &memory, combo = c.style_combo, width = c.fixed_width_spin, height = c.fixed_height_spin] {
        int const index = combo->currentIndex();
        memory.marquee_style
            = index == 1 ? MarqueeStyle::FixedRatio : index == 2 ? MarqueeStyle::FixedSize : MarqueeStyle::Normal;
        memory.marquee_fixed_width = width->value();
        memory.marquee_fixed_height = height->value();
        if (CanvasWidget* canvas = hooks.active_canvas()) {
            canvas->set_marquee_style(memory.marquee_style);
            canvas->set_marquee_fixed_size(memory.marquee_fixed_width, memory.marquee_fixed_height);
        }
    };
    QObject::connect(c.style_combo, &QComboBox::currentIndexChanged, builder.content, style);
    QObject::connect(c.fixed_width_spin, &QSpinBox::valueChanged, builder.content, style);
    QObject::connect(c.fixed_height_spin, &QSpinBox::valueChanged, builder.content, style);
    return c;
}

// Makes the buttons show `mode` without storing it or telling the canvas. Going from Add to
// Subtract checks action 2 first and then clears 0, 1 and 3.
void update_selection_mode_buttons(SelectionControls const& controls, SelectionMode mode)
{
    // The chosen action first: an exclusive group keeps its checked action
    // from being unchecked while no other is checked.
    auto const chosen = static_cast<std::size_t>(mode);
    // A mode value beyond the array checks nothing, and the loop below then passes false to each
    // action.
    if (chosen < controls.mode_actions.size()) {
        set_checked_quietly(controls.mode_actions[chosen], true);
    }
    for (std::size_t i = 0; i < controls.mode_actions.size(); ++i) {
        if (i != chosen) {
            set_checked_quietly(controls.mode_actions[i], false);
        }
    }
}

} // namespace velmor::ui
