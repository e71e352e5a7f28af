/*
 * Builds the form for a tip's base shape and dynamics, and converts between its whole-number
 * widgets and the fractions of a BrushDynamics record. The widgets are the only store: set_values
 * loads them, and dynamics, base_angle_degrees and base_roundness read them back. A user change
 * runs through on_control_changed, which updates the dependent widgets and then emits edited
 * without values, so the receiver has to ask for them. While set_values runs, the loading_ flag
 * keeps that path silent. Helpers build the repeated rows, and a shared column watcher lines them
 * up across three groups.
 */
#include "ui/libraries/brushes/brush_dynamics_panel.h"

#include "ui/shell/dialogs/combo_choice_width.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/helpers/numeric_field_typing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace velmor::ui {
namespace {

using Control = BrushDynamicsControl;

// The box and the widgets put into its grid are created without a parent; adding them to a layout
// that belongs to a widget gives them one, and with it an owner.
QGridLayout* add_group(QVBoxLayout* outer, QString const& title)
{
    auto* group = new QGroupBox(title);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->setContentsMargins(9, 4, 9, 9);
    outer->addWidget(group);
    return grid;
}

// Builds a slider and a number field that follow each other and returns only the field. The slider
// can be found later by its object name, which is the given name plus "Slider":
// "dynamicsScatterSpin" goes with "dynamicsScatterSpinSlider".
QSpinBox* add_percent_slider_row(QGridLayout* grid, int row, QString const& label, char const* name, int max)
{
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, max);
    slider->setMinimumWidth(120);
    slider->setObjectName(QString::fromLatin1(name) + QStringLiteral("Slider"));
    auto* spin = new QSpinBox;
    spin->setRange(0, max);
    spin->setSuffix(QStringLiteral("%"));
    spin->setObjectName(QString::fromLatin1(name));
    // The two connections do not loop: setValue emits valueChanged only when the value really
    // changes, so the echo from the other widget ends the exchange. Both need the same range, or
    // one would clamp what the other sent.
    QObject::connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
    QObject::connect(spin, &QSpinBox::valueChanged, slider, &QSlider::setValue);
    grid->addWidget(new QLabel(label), row, 0);
    grid->addWidget(slider, row, 1);
    grid->addWidget(spin, row, 2);
    return spin;
}

QSpinBox* make_fade_spin(char const* name)
{
    auto* fade = new QSpinBox;
    fade->setObjectName(QString::fromLatin1(name));
    fade->setRange(1, 9999);
    fade->setValue(25);
    fade->setToolTip(BrushDynamicsPanel::tr("Spacing steps to fade over"));
    // Starts hidden; refresh_control_dependent_widgets shows it while the control beside it is set
    // to Fade.
    fade->setVisible(false);
    return fade;
}

void add_combo_row(QGridLayout* grid, int row, QString const& label, QComboBox* combo, QSpinBox* fade)
{
    auto* box = new QHBoxLayout;
    box->addWidget(combo);
    box->addWidget(fade);
    box->addStretch();
    grid->addWidget(new QLabel(label), row, 0);
    // The combo and its fade field span the slider and number columns as a nested layout, so their
    // widths do not count when SharedColumns measures the number column.
    grid->addLayout(box, row, 1, 1, 2);
}

// Each item carries its control value as data, so these combos are read with control_of and not by
// index. The first item is the global setting when with_global is true and Off otherwise, and it
// is also what select_control falls back to. The fade field goes out through the last parameter.
QComboBox* add_control_source_row(QGridLayout* grid, int row, QString const& label, char const* combo_name,
    char const* fade_name, bool with_global, QSpinBox*& fade)
{
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(combo_name));
    if (with_global) {
        combo->addItem(BrushDynamicsPanel::tr("Use Global Pen Setting"), int(Control::global));
    }
    combo->addItem(BrushDynamicsPanel::tr("Off"), int(Control::off));
    combo->addItem(BrushDynamicsPanel::tr("Fade"), int(Control::fade));
    combo->addItem(BrushDynamicsPanel::tr("Pen Pressure"), int(Control::pen_pressure));
    combo->addItem(BrushDynamicsPanel::tr("Pen Tilt"), int(Control::pen_tilt));
    combo->addItem(BrushDynamicsPanel::tr("Stylus Wheel"), int(Control::stylus_wheel));
    combo->addItem(BrushDynamicsPanel::tr("Pen Rotation"), int(Control::pen_rotation));
    fade = make_fade_spin(fade_name);
    add_combo_row(grid, row, label, combo, fade);
    return combo;
}

int percent_of(double fraction)
{
    double const percent = std::round(fraction * 100.0);
    // Written as a negated comparison because NaN makes percent >= 0.0 false; a plain percent <
    // 0.0 would let it through.
    if (!(percent >= 0.0)) { // NaN too
        return 0;
    }
    return int(std::min(percent, 1000.0));
}

void select_control(QComboBox* combo, Control control)
{
    // findData returns -1 for a source this combo does not offer, such as a direction on the size
    // control; the first item is then chosen.
    int const index = combo->findData(int(control));
    combo->setCurrentIndex(index < 0 ? 0 : index);
}

Control control_of(QComboBox const* combo)
{
    return Control(combo->currentData().toInt());
}

// Keeps the label column and the number column of several grids one width
// each, the widest of what they hold, so that the sliders of every group
// start and end at one x. Measured again whenever a widget there takes its
// style's font.
class SharedColumns final : public QObject {
public:
    // The grids are scanned once, so every row must be in place before this object is made. It
    // belongs to the owner widget, which also holds the grids and the measured widgets.
    SharedColumns(QWidget* owner, std::initializer_list<QGridLayout*> grids)
        : QObject(owner)
        , grids_(grids)
    {
        for (QGridLayout* grid : grids_) {
            for (int index = 0; index < grid->count(); ++index) {
                int row = 0;
                int column = 0;
                int rows = 0;
                int columns = 0;
                grid->getItemPosition(index, &row, &column, &rows, &columns);
                QWidget* widget = grid->itemAt(index)->widget();
                // Nested layouts have no widget, and an item spanning several columns says nothing
                // about the width of one, so both are left out. The Both Axes box, for example,
                // starts in the label column but spans two.
                if (widget != nullptr && columns == 1 && (column == label_column || column == number_column)) {
                    (column == label_column ? labels_ : numbers_) << widget;
                    widget->installEventFilter(this);
                }
            }
        }
        fit();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        QEvent::Type const type = event->type();
        if (type == QEvent::Polish || type == QEvent::FontChange || type == QEvent::StyleChange) {
            fit();
        }
        // The event is only observed; returning true would keep it from the widget, which could
        // then not take its new font or style.
        return false;
    }

private:
    static constexpr int label_column = 0;
    static constexpr int number_column = 2;

    static int widest(QList<QWidget*> const& widgets)
    {
        int width = 0;
        for (QWidget* widget : widgets) {
            width = std::max(width, widget->sizeHint().width());
        }
        return width;
    }

    void fit()
    {
        int const labels = widest(labels_);
        int const numbers = widest(numbers_);
        // The widths are set as minimums, the same in each grid. If the widest labels need 90, 120
        // and 70 pixels, all three label columns get at least 120.
        for (QGridLayout* grid : grids_) {
            grid->setColumnMinimumWidth(label_column, labels);
            grid->setColumnMinimumWidth(number_column, numbers);
        }
    }

    QList<QGridLayout*> grids_;
    QList<QWidget*> labels_;
    QList<QWidget*> numbers_;
};

} // namespace

// The order matters in two places: the column watcher is made after the rows it scans, and the
// change signals are connected after the starting values are set, so building the panel emits no
// edited.
BrushDynamicsPanel::BrushDynamicsPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("brushDynamicsPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(6);

    QGridLayout* shape = add_group(outer, tr("Tip Shape"));
    base_angle_ = new QSpinBox;
    base_angle_->setObjectName(QStringLiteral("dynamicsBaseAngleSpin"));
    base_angle_->setRange(-180, 180);
    wrap_typed_angles(base_angle_);
    base_angle_->setSuffix(QStringLiteral("°"));
    base_roundness_ = new QSpinBox;
    base_roundness_->setObjectName(QStringLiteral("dynamicsBaseRoundnessSpin"));
    base_roundness_->setRange(1, 100);
    base_roundness_->setSuffix(QStringLiteral("%"));
    base_roundness_->setValue(100);
    shape->addWidget(new QLabel(tr("Angle:")), 0, 0);
    shape->addWidget(base_angle_, 0, 1);
    shape->addWidget(new QLabel(tr("Roundness:")), 0, 2);
    shape->addWidget(base_roundness_, 0, 3);
    // The empty fifth column takes the spare width, which keeps the two labelled fields together
    // at the left.
    shape->setColumnStretch(4, 1);

    QGridLayout* dynamics = add_group(outer, tr("Shape Dynamics"));
    size_jitter_ = add_percent_slider_row(dynamics, 0, tr("Size Jitter:"), "dynamicsSizeJitterSpin", 100);
    minimum_diameter_ =
        add_percent_slider_row(dynamics, 1, tr("Minimum Diameter:"), "dynamicsMinimumDiameterSpin", 100);
    size_control_ = add_control_source_row(dynamics, 2, tr("Size Control:"), "dynamicsSizeControlCombo",
        "dynamicsSizeFadeStepsSpin", true, size_fade_);
    angle_jitter_ = add_percent_slider_row(dynamics, 3, tr("Angle Jitter:"), "dynamicsAngleJitterSpin", 100);
    angle_control_ = new QComboBox;
    angle_control_->setObjectName(QStringLiteral("dynamicsAngleControlCombo"));
    // No item data: an item's index is its control value.
    angle_control_->addItems({tr("Off"), tr("Fade"), tr("Pen Pressure"), tr("Pen Tilt"), tr("Pen Rotation"),
        tr("Initial Direction"), tr("Direction"), tr("Stylus Wheel")});
    angle_fade_ = make_fade_spin("dynamicsFadeStepsSpin");
    add_combo_row(dynamics, 4, tr("Angle Control:"), angle_control_, angle_fade_);
    roundness_jitter_ =
        add_percent_slider_row(dynamics, 5, tr("Roundness Jitter:"), "dynamicsRoundnessJitterSpin", 100);
    minimum_roundness_ =
        add_percent_slider_row(dynamics, 6, tr("Minimum Roundness:"), "dynamicsMinimumRoundnessSpin", 100);
    minimum_roundness_->setValue(25);
    roundness_control_ = add_control_source_row(dynamics, 7, tr("Roundness Control:"),
        "dynamicsRoundnessControlCombo", "dynamicsRoundnessFadeStepsSpin", true, roundness_fade_);
    flip_x_ = new QCheckBox(tr("Flip X Jitter"));
    flip_x_->setObjectName(QStringLiteral("dynamicsFlipXCheck"));
    flip_y_ = new QCheckBox(tr("Flip Y Jitter"));
    flip_y_->setObjectName(QStringLiteral("dynamicsFlipYCheck"));
    auto* flips = new QHBoxLayout;
    // Two boxes a word space apart read as one "Flip X Jitter Flip Y Jitter".
    flips->setSpacing(24);
    flips->addWidget(flip_x_);
    flips->addWidget(flip_y_);
    flips->addStretch();
    dynamics->addLayout(flips, 8, 0, 1, 3);

    QGridLayout* scattering = add_group(outer, tr("Scattering"));
    // Runs to 1000% because a scatter fraction can reach 10.0, the limit that
    // brush_dynamics_from_json also applies.
    scatter_ = add_percent_slider_row(scattering, 0, tr("Scatter:"), "dynamicsScatterSpin", 1000);
    scatter_control_ = add_control_source_row(scattering, 1, tr("Scatter Control:"), "dynamicsScatterControlCombo",
        "dynamicsScatterFadeStepsSpin", false, scatter_fade_);
    both_axes_ = new QCheckBox(tr("Both Axes"));
    both_axes_->setObjectName(QStringLiteral("dynamicsBothAxesCheck"));
    scattering->addWidget(both_axes_, 2, 0, 1, 2);
    count_ = new QSpinBox;
    count_->setObjectName(QStringLiteral("dynamicsCountSpin"));
    count_->setRange(1, 16);
    count_->setValue(1);
    scattering->addWidget(new QLabel(tr("Count:")), 3, 0);
    scattering->addWidget(count_, 3, 1, Qt::AlignLeft);
    count_jitter_ = add_percent_slider_row(scattering, 4, tr("Count Jitter:"), "dynamicsCountJitterSpin", 100);
    count_control_ = add_control_source_row(scattering, 5, tr("Count Control:"), "dynamicsCountControlCombo",
        "dynamicsCountFadeStepsSpin", false, count_fade_);

    QGridLayout* transfer = add_group(outer, tr("Transfer"));
    opacity_jitter_ = add_percent_slider_row(transfer, 0, tr("Opacity Jitter:"), "dynamicsOpacityJitterSpin", 100);
    minimum_opacity_ =
        add_percent_slider_row(transfer, 1, tr("Minimum Opacity:"), "dynamicsMinimumOpacitySpin", 100);
    opacity_control_ = add_control_source_row(transfer, 2, tr("Opacity Control:"), "dynamicsOpacityControlCombo",
        "dynamicsOpacityFadeStepsSpin", true, opacity_fade_);

    // The Tip Shape grid is left out because its third column holds the Roundness label and not a
    // number field.
    new SharedColumns(this, {dynamics, scattering, transfer});

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* reset = new QPushButton(tr("Reset"));
    reset->setObjectName(QStringLiteral("dynamicsResetButton"));
    reset->setToolTip(tr("Reset the tip shape and all dynamics to defaults"));
    bottom->addWidget(reset);
    outer->addLayout(bottom);

    // The sliders are not connected here: moving one sets its number field, whose signal then
    // reports the change once.
    for (QSpinBox* spin : {base_angle_, base_roundness_, size_jitter_, minimum_diameter_, angle_jitter_,
             roundness_jitter_, minimum_roundness_, scatter_, count_jitter_, opacity_jitter_, minimum_opacity_, count_,
             size_fade_, angle_fade_, roundness_fade_, scatter_fade_, count_fade_, opacity_fade_}) {
        connect(spin, &QSpinBox::valueChanged, this, &BrushDynamicsPanel::on_control_changed);
    }
    for (QComboBox* combo :
        {size_control_, angle_control_, roundness_control_, scatter_control_, count_control_, opacity_control_}) {
        keep_wide_enough_for_choices(combo);
        connect(combo, &QComboBox::currentIndexChanged, this, &BrushDynamicsPanel::on_control_changed);
    }
    for (QCheckBox* check : {flip_x_, flip_y_, both_axes_}) {
        connect(check, &QCheckBox::toggled, this, &BrushDynamicsPanel::on_control_changed);
    }
    connect(reset, &QPushButton::clicked, this, &BrushDynamicsPanel::reset_to_defaults);
    setStyleSheet(dialog_spinbox_button_style());
    // Brings the fade fields and the minimum opacity row in line with the starting choices, as no
    // change signal has done so yet.
    refresh_control_dependent_widgets();
}

void BrushDynamicsPanel::on_control_changed()
{
    // set_values changes many widgets in a row; without this check each change would emit edited
    // and let the receiver read a half-loaded form.
    if (loading_) {
        return;
    }
    // Runs before the signal, so the form already matches the new choice when receivers react to
    // it.
    refresh_control_dependent_widgets();
    emit edited();
}

void BrushDynamicsPanel::refresh_control_dependent_widgets()
{
    // The angle combo has no item data, so its index is compared directly; control_of would read 0
    // for each of its items.
    angle_fade_->setVisible(angle_control_->currentIndex() == int(Control::fade));
    std::pair<QComboBox*, QSpinBox*> const rows[] = {{size_control_, size_fade_}, {roundness_control_, roundness_fade_},
        {scatter_control_, scatter_fade_}, {count_control_, count_fade_}, {opacity_control_, opacity_fade_}};
    for (auto const& [combo, fade] : rows) {
        fade->setVisible(control_of(combo) == Control::fade);
    }
    Control const opacity = control_of(opacity_control_);
    // The minimum opacity row can be edited only under a source listed here; Off and the global
    // pen setting disable it. Its value is kept while disabled, and dynamics() still returns it.
    bool const scaled = opacity == Control::fade || opacity == Control::pen_pressure || opacity == Control::pen_tilt
        || opacity == Control::pen_rotation || opacity == Control::stylus_wheel;
    minimum_opacity_->setEnabled(scaled);
    // add_percent_slider_row returned only the number field, so the slider is looked up by its
    // derived name. Renaming the row without changing this text would leave the slider enabled.
    if (auto* slider = findChild<QSlider*>(QStringLiteral("dynamicsMinimumOpacitySpinSlider"))) {
        slider->setEnabled(scaled);
    }
}

// Loads the form without emitting edited. Values are rounded to whole numbers and brought into
// each field's range, so reading the form back may differ slightly from what was passed in.
void BrushDynamicsPanel::set_values(BrushDynamics const& d, double base_angle_degrees, double base_roundness)
{
    loading_ = true;
    // fmod keeps the sign and leaves a value between -360 and 360, and one more turn brings it
    // within -180 to 180: 270 becomes -90, -200 becomes 160, and 725 becomes 5. An infinite or NaN
    // angle comes out as NaN, fails both comparisons and is shown as 0.
    double angle = std::fmod(base_angle_degrees, 360.0);
    if (angle > 180.0) {
        angle -= 360.0;
    } else if (angle < -180.0) {
        angle += 360.0;
    }
    base_angle_->setValue(std::isfinite(angle) ? int(std::round(angle)) : 0);
    double const roundness = std::round(base_roundness);
    // NaN needs its own case because clamp does not catch it; it shows as a full 100. Other values
    // are limited after rounding, so 0.3 becomes 0 and then 1.
    base_roundness_->setValue(std::isnan(roundness) ? 100 : int(std::clamp(roundness, 1.0, 100.0)));

    auto steps = [](std::int32_t value) { return std::clamp(value, 1, 9999); };
    size_jitter_->setValue(percent_of(d.size_jitter));
    minimum_diameter_->setValue(percent_of(d.minimum_diameter));
    select_control(size_control_, d.size_control);
    size_fade_->setValue(steps(d.size_fade_steps));
    angle_jitter_->setValue(percent_of(d.angle_jitter));
    // Only the eight angle sources exist; anything else shows Off rather than a blank combo.
    int const angle_index = int(d.angle_control);
    angle_control_->setCurrentIndex(angle_index >= 0 && angle_index < angle_control_->count() ? angle_index : 0);
    angle_fade_->setValue(steps(d.angle_fade_steps));
    roundness_jitter_->setValue(percent_of(d.roundness_jitter));
    minimum_roundness_->setValue(percent_of(d.minimum_roundness));
    select_control(roundness_control_, d.roundness_control);
    roundness_fade_->setValue(steps(d.roundness_fade_steps));
    flip_x_->setChecked(d.flip_x_jitter);
    flip_y_->setChecked(d.flip_y_jitter);
    scatter_->setValue(percent_of(d.scatter));
    both_axes_->setChecked(d.scatter_both_axes);
    select_control(scatter_control_, d.scatter_control);
    scatter_fade_->setValue(steps(d.scatter_fade_steps));
    count_->setValue(std::clamp(d.count, 1, 16));
    count_jitter_->setValue(percent_of(d.count_jitter));
    select_control(count_control_, d.count_control);
    count_fade_->setValue(steps(d.count_fade_steps));
    opacity_jitter_->setValue(percent_of(d.opacity_jitter));
    minimum_opacity_->setValue(percent_of(d.minimum_opacity));
    select_control(opacity_control_, d.opacity_control);
    opacity_fade_->setValue(steps(d.opacity_fade_steps));
    // Called directly because on_control_changed returned early for each change above. It has to
    // run even if nothing changed, and loading_ is cleared only after it.
    refresh_control_dependent_widgets();
    loading_ = false;
}

// Starts from a default record, so whatever the form does not show, such as the stylus inputs, is
// left at its default. Every setting is read from its widget, not just the edited one: a size
// jitter loaded as 0.254 comes back as 0.25 after an edit elsewhere in the form.
BrushDynamics BrushDynamicsPanel::dynamics() const
{
    BrushDynamics d;
    d.size_jitter = size_jitter_->value() / 100.0;
    d.minimum_diameter = minimum_diameter_->value() / 100.0;
    d.size_control = control_of(size_control_);
    d.size_fade_steps = size_fade_->value();
    d.angle_jitter = angle_jitter_->value() / 100.0;
    // A combo without a selection has index -1, which the clamp turns into 0, Off; 7 is the last
    // item, Stylus Wheel.
    d.angle_control = Control(std::clamp(angle_control_->currentIndex(), 0, 7));
    d.angle_fade_steps = angle_fade_->value();
    d.roundness_jitter = roundness_jitter_->value() / 100.0;
    d.minimum_roundness = minimum_roundness_->value() / 100.0;
    d.roundness_control = control_of(roundness_control_);
    d.roundness_fade_steps = roundness_fade_->value();
    d.flip_x_jitter = flip_x_->isChecked();
    d.flip_y_jitter = flip_y_->isChecked();
    d.scatter = scatter_->value() / 100.0;
    d.scatter_both_axes = both_axes_->isChecked();
    d.scatter_control = control_of(scatter_control_);
    d.scatter_fade_steps = scatter_fade_->value();
    d.count = count_->value();
    d.count_jitter = count_jitter_->value() / 100.0;
    d.count_control = control_of(count_control_);
    d.count_fade_steps = count_fade_->value();
    d.opacity_jitter = opacity_jitter_->value() / 100.0;
    d.minimum_opacity = minimum_opacity_->value() / 100.0;
    d.opacity_control = control_of(opacity_control_);
    d.opacity_fade_steps = opacity_fade_->value();
    return d;
}

double BrushDynamicsPanel::base_angle_degrees() const
{
    return base_angle_->value();
}

double BrushDynamicsPanel::base_roundness() const
{
    return base_roundness_->value();
}

void BrushDynamicsPanel::reset_to_defaults()
{
    set_values(BrushDynamics{}, 0.0, 100.0);
    // set_values is silent, so the reset is announced here, once for the whole form and even when
    // it already showed the defaults.
    emit edited();
}

} // namespace velmor::ui
