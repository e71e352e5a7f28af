/*
 * Builds the options bar's controls for the Move tool, free transform and warp, and keeps them in
 * step with the canvas. Edits travel from the widgets through apply_transform_controls or a
 * handler of their own to whichever canvas is active when the signal arrives;
 * sync_transform_controls brings the canvas's state back. Copies of the controls share one
 * `syncing` flag, which keeps values written by a sync from being sent back as edits. Building
 * sets starting values first and connects signals last, so construction itself changes nothing on
 * the canvas.
 */
#include "ui/main_window/tools/transform_controls.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/tools/options_bar_layout.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/icons/app_icons.h"
#include "ui/shell/localization/translation_binding.h"
#include "ui/shell/localization/window_texts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace velmor::ui {

namespace {

// `text` is the untranslated source and is kept as a bare pointer by the retranslation callback,
// so it has to be a string literal. `data` identifies the item in every language.
struct ComboItem {
    char const* text;
    QVariant data;
};

// Refills the combo with freshly translated texts, keeping the chosen item
// (or the default's when there was none); sends nothing.
void refill_combo(QComboBox* combo, std::vector<ComboItem> const& items, QVariant const& fallback)
{
    // The choice is remembered by its data, because the texts are about to change with the
    // language.
    QVariant const chosen = combo->currentIndex() >= 0 ? combo->currentData() : fallback;
    // clear() and the first addItem() both move the current index, to -1 and then to 0. Unblocked,
    // the handlers would take these for choices of the user and pass them to the canvas.
    bool const was = combo->blockSignals(true);
    combo->clear();
    for (ComboItem const& item : items) {
        combo->addItem(WindowTexts::tr(item.text), item.data);
    }
    int index = combo->findData(chosen);
    // A choice that is no longer among the items gives way to the fallback, and a fallback that is
    // missing too gives way to the first item: findData returns -1 and max turns it into 0.
    if (index < 0) {
        index = std::max(combo->findData(fallback), 0);
    }
    combo->setCurrentIndex(index);
    // Puts back the earlier state, not plain false, so a caller that had already blocked the combo
    // keeps it blocked.
    combo->blockSignals(was);
}

// The items are added nowhere but in the retranslation callback, so the combo is empty until the
// hook runs it. Appending to `list` is what enters the combo in the registry group the caller
// names.
QComboBox* add_refilled_combo(OptionsBarBuilder const& builder, char const* name, char const* tip, int min_width,
    std::vector<ComboItem> items, QVariant fallback, std::vector<QWidget*>& list)
{
    auto* combo = new QComboBox(builder.content);
    combo->setObjectName(QLatin1String(name));
    bind_tooltip(combo, tip);
    combo->setMinimumWidth(min_width);
    builder.layout->addWidget(combo);
    list.push_back(combo);
    // The callback is handed to the window and may outlive the options bar; the guarded pointer
    // turns it into a no-op once the combo is deleted.
    QPointer<QComboBox> guarded = combo;
    builder.hooks.retranslation([guarded, items = std::move(items), fallback] {
        if (guarded) {
            refill_combo(guarded, items, fallback);
        }
    });
    return combo;
}

QLabel* add_session_label(OptionsBarBuilder const& builder, char const* source, std::vector<QWidget*>& list)
{
    auto* label = new QLabel(WindowTexts::tr(source), builder.content);
    label->setProperty("optionLabel", true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bind_widget_text(label, source);
    builder.layout->addWidget(label);
    list.push_back(label);
    return label;
}

QDoubleSpinBox* add_transform_spin(OptionsBarBuilder const& builder, char const* name, char const* tip, double minimum,
    double maximum, QString const& suffix, std::vector<QWidget*>& list)
{
    auto* spin = new QDoubleSpinBox(builder.content);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, maximum);
    spin->setDecimals(2);
    // valueChanged then waits for Enter, a step or loss of focus. With tracking on, typing 150
    // would transform the layer at 1, at 15 and at 150.
    spin->setKeyboardTracking(false);
    spin->setSuffix(suffix);
    bind_tooltip(spin, tip);
    configure_dialog_spinbox(spin, 82);
    builder.layout->addWidget(spin);
    list.push_back(spin);
    return spin;
}

QPushButton* add_session_button(OptionsBarBuilder const& builder, char const* name, char const* tip, QIcon const& icon,
    std::vector<QWidget*>& list)
{
    auto* button = new QPushButton(builder.content);
    button->setObjectName(QLatin1String(name));
    bind_tooltip(button, tip);
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    button->setFixedWidth(30);
    button->setProperty("optionsSessionButton", true);
    builder.layout->addWidget(button);
    list.push_back(button);
    return button;
}

// Finds the item by its data and selects it without a signal. Data the combo does not hold leaves
// the present choice alone.
void select_data_quietly(QComboBox* combo, QVariant const& data)
{
    int const index = combo->findData(data);
    if (index >= 0) {
        bool const was = combo->blockSignals(true);
        combo->setCurrentIndex(index);
        combo->blockSignals(was);
    }
}

} // namespace

// Widgets appear in the order they are added to the layout, so moving a block here moves it on the
// bar. The result is a plain struct of pointers; the widgets themselves belong to builder.content.
TransformControls build_transform_controls(OptionsBarBuilder const& builder)
{
    TransformControls c;
    // A copy, since the handlers below capture the hooks and go on using them after this function
    // has returned.
    OptionsBarHooks const hooks = builder.hooks;
    OptionsBarRegistry& registry = *builder.registry;
    // Used for starting values alone. It can be null, and both Move checks then start switched on;
    // the handlers ask for the active canvas again each time.
    CanvasWidget const* start = hooks.active_canvas();
    std::vector<CanvasTool> const move = {CanvasTool::Move};

    c.auto_select_check = builder.add_check(WindowTexts::tr("Auto-Select"), "moveAutoSelectCheck", move);
    bind_tooltip(c.auto_select_check,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Automatically select the clicked layer while using Move"));
    c.auto_select_check->setChecked(start == nullptr || start->auto_select_layer());
    c.show_transform_controls_check
        = builder.add_check(WindowTexts::tr("Show Transform Controls"), "moveShowTransformControlsCheck", move);
    bind_tooltip(c.show_transform_controls_check,
        QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Show transform controls when selecting a layer with Move"));
    c.show_transform_controls_check->setChecked(start == nullptr || start->show_transform_controls());

    auto& transform = registry.transform_option_widgets;
    // The data is cast to CanvasAnchor in the handler, so it has to match that enum's values. The
    // numbers run row by row from the top left: the centre is row 1, column 1, or 1 * 3 + 1 = 4,
    // which is also the fallback.
    c.reference_combo = add_refilled_combo(builder, "freeTransformReferenceCombo", QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Reference point"), 96,
        {{QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Top Left"), 0}, {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Top"), 1},
            {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Top Right"), 2}, {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Left"), 3},
            {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Center"), 4}, {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Right"), 5},
            {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Bottom Left"), 6}, {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Bottom"), 7},
            {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Bottom Right"), 8}},
        4, transform);
    add_session_label(builder, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "X:"), transform);
    c.x_spin = add_transform_spin(builder, "freeTransformXSpin", QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Reference X position"), -30000, 30000, QStringLiteral(" px"), transform);
    add_session_label(builder, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Y:"), transform);
    c.y_spin = add_transform_spin(builder, "freeTransformYSpin", QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Reference Y position"), -30000, 30000, QStringLiteral(" px"), transform);
    add_session_label(builder, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "W:"), transform);
    c.scale_x_spin = add_transform_spin(builder, "freeTransformScaleXSpin", QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Horizontal scale"), -10000, 10000, QStringLiteral("%"), transform);
    c.link_scale_button = new QPushButton(builder.content);
    c.link_scale_button->setObjectName(QStringLiteral("freeTransformLinkScaleButton"));
    bind_tooltip(
        c.link_scale_button, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Link horizontal and vertical scale"));
    c.link_scale_button->setCheckable(true);
    // Set before the toggled handler is connected; otherwise it would run here and push the empty
    // fields to the canvas.
    c.link_scale_button->setChecked(true);
    c.link_scale_button->setIcon(simple_icon(QStringLiteral("link"), QColor(220, 226, 235)));
    c.link_scale_button->setFixedWidth(28);
    builder.layout->addWidget(c.link_scale_button);
    transform.push_back(c.link_scale_button);
    add_session_label(builder, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "H:"), transform);
    c.scale_y_spin = add_transform_spin(builder, "freeTransformScaleYSpin", QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Vertical scale"), -10000, 10000, QStringLiteral("%"), transform);
    add_session_label(builder, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Angle:"), transform);
    // The range allows ten full turns each way, 3600 / 360 = 10, so an angle need not be folded
    // into one turn first.
    c.rotation_spin = add_transform_spin(builder, "freeTransformRotationSpin", QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Rotation angle"), -3600, 3600, QStringLiteral(" deg"), transform);
    // As with the reference point, the data is cast to an enum, here TransformInterpolation, so it
    // has to match that enum's values. The fallback 2 is Bicubic.
    c.interpolation_combo = add_refilled_combo(builder, "freeTransformInterpolationCombo", QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Interpolation"), 132,
        {{QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Nearest Neighbor"), 0}, {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Bilinear"), 1},
            {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Bicubic"), 2}},
        2, transform);

    auto& warp = registry.warp_option_widgets;
    add_session_label(builder, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Warp:"), warp);
    std::vector<ComboItem> styles;
    // The second string is the preset id given to the canvas, so it must stay untranslated and
    // unchanged. QVariant cannot sit in a constexpr table, hence the loop that turns each row into
    // a ComboItem.
    static constexpr std::pair<char const*, char const*> style_rows[] = {
        {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Custom"), "warpCustom"}, {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Arc"), "warpArc"},
        {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Arc Lower"), "warpArcLower"}, {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Arc Upper"), "warpArcUpper"},
        {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Arch"), "warpArch"}, {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Bulge"), "warpBulge"},
        {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Shell Lower"), "warpShellLower"}, {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Shell Upper"), "warpShellUpper"},
        {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Flag"), "warpFlag"}, {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Wave"), "warpWave"},
        {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Fish"), "warpFish"}, {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Rise"), "warpRise"},
        {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Fisheye"), "warpFisheye"}, {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Inflate"), "warpInflate"},
        {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Squeeze"), "warpSqueeze"}, {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Twist"), "warpTwist"},
    };
    for (auto const& [text, id] : style_rows) {
        styles.push_back({text, QString::fromLatin1(id)});
    }
    // The fallback is a QString like the items' data, so that findData compares values of the same
    // kind.
    c.warp_style_combo = add_refilled_combo(builder, "warpStyleCombo", QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Warp style"), 110, styles,
        QStringLiteral("warpCustom"), warp);
    add_session_label(builder, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Bend:"), warp);
    c.warp_bend_spin = new QDoubleSpinBox(builder.content);
    c.warp_bend_spin->setObjectName(QStringLiteral("warpBendSpin"));
    bind_tooltip(c.warp_bend_spin, QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Warp bend"));
    c.warp_bend_spin->setRange(-100, 100);
    c.warp_bend_spin->setDecimals(0);
    c.warp_bend_spin->setSuffix(QStringLiteral("%"));
    // Comes before the connection to warp_style, so the starting bend does not apply a preset.
    c.warp_bend_spin->setValue(50);
    c.warp_bend_spin->setKeyboardTracking(false);
    configure_dialog_spinbox(c.warp_bend_spin, 74);
    builder.layout->addWidget(c.warp_bend_spin);
    warp.push_back(c.warp_bend_spin);

    auto& session = registry.transform_session_widgets;
    c.warp_mode_button = add_session_button(builder, "transformWarpModeButton", QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Switch between free transform and warp"),
        simple_icon(QStringLiteral("warp"), QColor(220, 226, 235)), session);
    c.warp_mode_button->setCheckable(true);
    c.apply_button = add_session_button(builder, "freeTransformApplyButton", QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Apply transform"),
        simple_icon(QStringLiteral("ok"), QColor(160, 220, 165)), session);
    c.cancel_button = add_session_button(builder, "freeTransformCancelButton", QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Cancel transform"),
        simple_icon(QStringLiteral("clear"), QColor(255, 150, 150)), session);

    // As the context object of the connections, the content widget ends them when it is destroyed,
    // together with the controls they use.
    QObject* const owner = builder.content;
    // Copied only now, when the widget pointers the handlers use are filled in; a copy made
    // earlier would hold pointers not yet set. `syncing` is a pointer, so these copies and the
    // returned struct still see the same flag.
    TransformControls const controls = c;
    auto syncing = c.syncing;
    QObject::connect(c.auto_select_check, &QCheckBox::toggled, owner, [hooks](bool on) {
        if (CanvasWidget* canvas = hooks.active_canvas()) {
            canvas->set_auto_select_layer(on);
        }
    });
    QObject::connect(c.show_transform_controls_check, &QCheckBox::toggled, owner, [hooks](bool on) {
        if (CanvasWidget* canvas = hooks.active_canvas()) {
            canvas->set_show_transform_controls(on);
        }
    });
    QObject::connect(c.reference_combo, &QComboBox::currentIndexChanged, owner, [hooks, controls, syncing](int index) {
        CanvasWidget* canvas = hooks.active_canvas();
        if (*syncing || index < 0 || canvas == nullptr) {
            return;
        }
        // The fields show the position of the reference point, so choosing another one changes
        // what they must read though nothing has moved. For an upright box of 100 x 50 at (10,
        // 20), Top Left reads 10, 20 and Center 60, 45.
        canvas->set_transform_reference_point(static_cast<CanvasAnchor>(controls.reference_combo->itemData(index).toInt()));
        sync_transform_controls(controls, canvas);
    });
    // Takes no argument, which Qt allows for a signal that carries one: the new value is read from
    // the spin box together with the others.
    auto apply = [hooks, controls] { apply_transform_controls(controls, hooks.active_canvas()); };
    QObject::connect(c.x_spin, &QDoubleSpinBox::valueChanged, owner, apply);
    QObject::connect(c.y_spin, &QDoubleSpinBox::valueChanged, owner, apply);
    QObject::connect(c.rotation_spin, &QDoubleSpinBox::valueChanged, owner, apply);
    // Makes the handler for one scale field, with `other` as its partner. The value is copied, not
    // the ratio: with 100% and 50%, typing 150 for the width gives 150% for both. The partner is
    // set quietly, so its own handler does not answer and the canvas gets one update holding both
    // numbers.
    auto linked = [controls, syncing, apply](QDoubleSpinBox* other) {
        return [controls, syncing, apply, other](double value) {
            // Has to come before the link test: a sync showing 120% and 80% would otherwise have
            // the first field overwrite the second.
            if (*syncing) {
                return;
            }
            if (controls.link_scale_button->isChecked()) {
                set_value_quietly(other, value);
            }
            apply();
        };
    };
    QObject::connect(c.scale_x_spin, &QDoubleSpinBox::valueChanged, owner, linked(c.scale_y_spin));
    QObject::connect(c.scale_y_spin, &QDoubleSpinBox::valueChanged, owner, linked(c.scale_x_spin));
    // Linking takes the width as the rule: 120% and 80% become 120% and 120% at once. Unlinking
    // changes no value.
    QObject::connect(c.link_scale_button, &QPushButton::toggled, owner, [controls, apply](bool on) {
        if (on) {
            set_value_quietly(controls.scale_y_spin, controls.scale_x_spin->value());
            apply();
        }
    });
    QObject::connect(c.interpolation_combo, &QComboBox::currentIndexChanged, owner, [hooks, controls, syncing](int index) {
        CanvasWidget* canvas = hooks.active_canvas();
        if (*syncing || index < 0 || canvas == nullptr) {
            return;
        }
        canvas->set_transform_interpolation(
            static_cast<TransformInterpolation>(controls.interpolation_combo->itemData(index).toInt()));
    });
    // Serves both the style combo and the bend field, as a preset is applied with the two
    // together. An index below 0 means that the combo has no item to read an id from.
    auto warp_style = [hooks, controls, syncing] {
        CanvasWidget* canvas = hooks.active_canvas();
        if (*syncing || canvas == nullptr || controls.warp_style_combo->currentIndex() < 0) {
            return;
        }
        canvas->apply_warp_style_preset(controls.warp_style_combo->currentData().toString(), controls.warp_bend_spin->value());
    };
    QObject::connect(c.warp_style_combo, &QComboBox::currentIndexChanged, owner, warp_style);
    QObject::connect(c.warp_bend_spin, &QDoubleSpinBox::valueChanged, owner, warp_style);
    // Uses clicked and not toggled, so checking the button from code does not switch modes. The
    // warp is asked about first; with neither transform running the canvas is left alone.
    QObject::connect(c.warp_mode_button, &QPushButton::clicked, owner, [hooks] {
        if (CanvasWidget* canvas = hooks.active_canvas()) {
            if (canvas->warp_transform_active()) {
                // The warp stays pending under the free transform, so that
                // one apply or one cancel settles both.
                canvas->switch_warp_to_free_transform();
            } else if (canvas->free_transform_active()) {
                canvas->begin_warp_transform();
            }
        }
        // Called after the switch, so that the options bar is refreshed from the mode now in
        // force, and also when nothing was switched.
        hooks.options_bar();
    });
    QObject::connect(c.apply_button, &QPushButton::clicked, owner, [hooks] {
        if (CanvasWidget* canvas = hooks.active_canvas()) {
            // One button ends both kinds of session, and the warp takes precedence when it is
            // active. The cancel button below decides the same way.
            canvas->warp_transform_active() ? canvas->finish_warp_transform() : canvas->finish_free_transform();
        }
    });
    QObject::connect(c.cancel_button, &QPushButton::clicked, owner, [hooks] {
        if (CanvasWidget* canvas = hooks.active_canvas()) {
            canvas->warp_transform_active() ? canvas->cancel_warp_transform() : canvas->cancel_free_transform();
        }
    });
    return c;
}

// Shows the canvas's transform state in the controls, sending nothing. A null canvas, or one
// without a state, disables the fields but leaves their last values standing. The widget pointers
// may be null where the code tests them, but `syncing` has to point to a flag in any case.
void sync_transform_controls(TransformControls const& c, CanvasWidget* canvas)
{
    // A nested call leaves the work to the one already running. From here to the end there must be
    // no early return: a flag left at true would mute the controls for good.
    if (*c.syncing) {
        return;
    }
    *c.syncing = true;
    std::optional<TransformControlsState> const state
        = canvas != nullptr ? canvas->transform_controls_state() : std::nullopt;
    for (QWidget* field : std::initializer_list<QWidget*>{c.reference_combo, c.x_spin, c.y_spin, c.scale_x_spin,
             c.scale_y_spin, c.link_scale_button, c.rotation_spin, c.interpolation_combo}) {
        if (field != nullptr) {
            field->setEnabled(state.has_value());
        }
    }
    // Narrower than having a state: the canvas can report one while no session runs, and then the
    // fields are enabled while the mode, apply and cancel buttons are not.
    bool const session = canvas != nullptr
        && (canvas->warp_transform_active() || (state.has_value() && state->free_transform_active));
    for (QWidget* button : std::initializer_list<QWidget*>{c.warp_mode_button, c.apply_button, c.cancel_button}) {
        if (button != nullptr) {
            button->setEnabled(session);
        }
    }
    if (state.has_value()) {
        select_data_quietly(c.reference_combo, static_cast<int>(state->reference));
        set_value_quietly(c.x_spin, state->reference_x);
        set_value_quietly(c.y_spin, state->reference_y);
        set_value_quietly(c.scale_x_spin, state->scale_x);
        set_value_quietly(c.scale_y_spin, state->scale_y);
        set_value_quietly(c.rotation_spin, state->angle);
        select_data_quietly(c.interpolation_combo, static_cast<int>(state->interpolation));
    }
    *c.syncing = false;
}

// Sends the five numbers as one state, so changing a single field also sends the other four as
// displayed, rounded to two decimals: a scale of 33.3333 goes back as 33.33. Reference point and
// interpolation are not included; their combos have handlers of their own.
void apply_transform_controls(TransformControls const& c, CanvasWidget* canvas)
{
    // During a sync the fields hold a mixture of old and new values, which must not reach the
    // canvas. Controls that were not built are skipped as well.
    if (*c.syncing || canvas == nullptr || c.x_spin == nullptr || c.y_spin == nullptr || c.scale_x_spin == nullptr
        || c.scale_y_spin == nullptr || c.rotation_spin == nullptr) {
        return;
    }
    canvas->set_transform_controls_state(
        QPointF(c.x_spin->value(), c.y_spin->value()), c.scale_x_spin->value(), c.scale_y_spin->value(), c.rotation_spin->value());
}

} // namespace velmor::ui
