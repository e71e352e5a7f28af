/*
 * Builds the gradient rows of a dialog and keeps them in step with working copies of the colour
 * and opacity stops. An edit in the stops bar or a stop field changes `color_stops` or
 * `opacity_stops`, `refresh` writes the lists back to the stop widgets, and `notify` tells the
 * owner, with false for values that may still be moving. The other settings stay in their controls
 * until `gradient_from_editor_form` reads them. `load` fills everything while `syncing` keeps
 * `notify` quiet. The handlers hold a raw pointer to the form, so it has to live as long as its
 * controls can send signals.
 */
#include "ui/dialogs/layer_style/gradient_editor_form.h"

#include "ui/dialogs/layer_style/gradient_preset_popup.h"
#include "ui/dialogs/layer_style/gradient_stops_editor_widget.h"
#include "ui/dialogs/layer_style/layer_style_controls.h"
#include "ui/shell/color/color_dialogs.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/helpers/numeric_field_typing.h"
#include "ui/shell/localization/dialog_retranslation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace velmor::ui {

namespace {

// `findData` gives -1 for a value the box does not offer. The first item is shown then, and its
// value is what `gradient_from_editor_form` reads back.
void select_gradient_combo_data(QComboBox* combo, int value)
{
    int const index = combo->findData(value);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

// Rounds to the nearest whole number with halves away from zero, so 12.5 gives 13 and -12.5 gives
// -13. Angles and offsets pass through here too, not just percentages.
int whole_percent(double value)
{
    return static_cast<int>(std::lround(value));
}

// Alpha is dropped: a colour stop is opaque, and opacity has its own track.
RgbColor rgb_of_color(QColor const& color)
{
    return RgbColor{static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
        static_cast<std::uint8_t>(color.blue())};
}

// The selected stop of either track has a predecessor at a strictly smaller
// position in the track's stable position order.
template <class Stop>
bool has_earlier_neighbour(std::vector<Stop> const& stops, int row)
{
    if (row < 0 || row >= static_cast<int>(stops.size())) {
        return false;
    }
    // Row numbers are sorted instead of the stops, so that `row` can still be found after sorting.
    // With positions 0.5, 0, 0.5 the order becomes 1, 0, 2.
    std::vector<int> order(stops.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    std::stable_sort(order.begin(), order.end(),
        [&](int a, int b) { return stops[static_cast<std::size_t>(a)].location < stops[static_cast<std::size_t>(b)].location; });
    auto const at = std::find(order.begin(), order.end(), row);
    if (at == order.begin()) {
        return false;
    }
    // Stops at the same position have no gap between them. With 0.5, 0, 0.5, row 0 follows the
    // stop at 0 and gives true, while row 2 follows row 0 at the same 0.5 and gives false.
    return stops[static_cast<std::size_t>(*(at - 1))].location < stops[static_cast<std::size_t>(row)].location;
}

// Works on its own copy, so the form's list keeps its order. The stable sort leaves stops that
// share a position in list order; swapping them would turn a hard colour edge around.
template <class Stop>
std::vector<Stop> sorted_by_location(std::vector<Stop> stops)
{
    std::stable_sort(stops.begin(), stops.end(), [](Stop const& a, Stop const& b) { return a.location < b.location; });
    return stops;
}

// Solid gradients show their stops, noise gradients their noise options.
void show_rows_for_form(GradientEditorForm& form)
{
    bool const noise = form.form_combo->currentData().toInt() == static_cast<int>(LayerStyleGradientForm::noise);
    // The smoothness row has no pointer of its own in the form and is reached through the parent
    // of its spin box. Hiding a parent hides its children, so the slider goes with it.
    for (QWidget* row : {form.gradient_row, form.selected_stop_row, form.midpoint_row, form.stop_buttons_row,
             form.smoothness_spin->parentWidget()}) {
        row->setVisible(!noise);
    }
    form.noise_options->setVisible(noise);
}

// The bar reports gestures; the form changes its working lists and hands
// them back through the refresh.
void wire_stops_editor(GradientEditorForm& form)
{
    // The callbacks stored in the bar keep this address, so the form must not move in memory once
    // they are set. `add_gradient_editor_form` allocates it on the heap for its whole life.
    GradientEditorForm* self = &form;
    GradientStopsEditorWidget* bar = form.stops_editor;
    auto color_row = [self](int row) { return row >= 0 && row < static_cast<int>(self->color_stops.size()); };
    auto opacity_row = [self](int row) { return row >= 0 && row < static_cast<int>(self->opacity_stops.size()); };
    // At most one of the two row numbers is 0 or more. The rest of the form decides by
    // `current_opacity_row` which track an edit goes to, so picking a stop in one track has to
    // clear the other.
    auto select_color = [self](int row) {
        self->current_color_row = row;
        self->current_opacity_row = -1;
    };
    auto select_opacity = [self](int row) {
        self->current_opacity_row = row;
        self->current_color_row = -1;
    };
    // A selection changes what the fields show and not the gradient, so there is no `notify`. The
    // row is not tested here because `refresh` brings it into range.
    bar->stop_selected = [self, select_color](int row) {
        select_color(row);
        self->refresh();
    };
    bar->opacity_stop_selected = [self, select_opacity](int row) {
        select_opacity(row);
        self->refresh();
    };
    // Rows are not sorted again when a stop passes a neighbour, so the row the bar is dragging
    // stays valid for the whole gesture. A percent of 37 is stored as 0.37.
    bar->stop_location_changed = [self, color_row](int row, int percent) {
        if (color_row(row)) {
            self->color_stops[static_cast<std::size_t>(row)].location = std::clamp(percent, 0, 100) / 100.0f;
            self->refresh();
            self->notify(false);
        }
    };
    bar->opacity_stop_location_changed = [self, opacity_row](int row, int percent) {
        if (opacity_row(row)) {
            self->opacity_stops[static_cast<std::size_t>(row)].location = std::clamp(percent, 0, 100) / 100.0f;
            self->refresh();
            self->notify(false);
        }
    };
    bar->stop_midpoint_changed = [self, color_row, select_color](int row, int percent) {
        if (color_row(row)) {
            // The limits of 5 and 95 are those of the midpoint spin box, so a drag in the bar
            // cannot store a value the field could not show.
            self->color_stops[static_cast<std::size_t>(row)].midpoint = std::clamp(percent, 5, 95) / 100.0f;
            // Moving a midpoint also selects its stop; otherwise the midpoint field would go on
            // showing another one.
            select_color(row);
            self->refresh();
            self->notify(false);
        }
    };
    bar->opacity_midpoint_changed = [self, opacity_row, select_opacity](int row, int percent) {
        if (opacity_row(row)) {
            self->opacity_stops[static_cast<std::size_t>(row)].midpoint = std::clamp(percent, 5, 95) / 100.0f;
            select_opacity(row);
            self->refresh();
            self->notify(false);
        }
    };
    bar->stop_color_picked = [self, color_row](int row, QColor color) {
        // An invalid colour leaves the stop as it was and tells the owner nothing.
        if (color_row(row) && color.isValid()) {
            self->color_stops[static_cast<std::size_t>(row)].color = rgb_of_color(color);
            self->refresh();
            self->notify(true);
        }
    };
    // The new stop goes to the end of the list, whatever its position, so the rows of the other
    // stops do not shift. Its row is returned to the bar, and `refresh` leaves that number alone
    // because it is the last valid one.
    bar->stop_add_requested = [self, select_color](GradientStop stop) {
        self->color_stops.push_back({std::clamp(stop.location, 0.0f, 1.0f),
            RgbColor{stop.color.r, stop.color.g, stop.color.b}, 0.5f, StyleGradientStopKind::user_color});
        int const row = static_cast<int>(self->color_stops.size()) - 1;
        select_color(row);
        self->refresh();
        self->notify(true);
        return row;
    };
    // Same steps as for a colour stop, with the opacity held to 0 to 1 as well and the midpoint
    // starting halfway.
    bar->opacity_stop_add_requested = [self, select_opacity](GradientAlphaStop stop) {
        self->opacity_stops.push_back(
            {std::clamp(stop.location, 0.0f, 1.0f), std::clamp(stop.opacity, 0.0f, 1.0f), 0.5f});
        int const row = static_cast<int>(self->opacity_stops.size()) - 1;
        select_opacity(row);
        self->refresh();
        self->notify(true);
        return row;
    };
    bar->stop_remove_requested = [self, color_row, select_color](int row) {
        // Two stops are the least a track keeps, so a removal needs three or more. `refresh`
        // disables the Remove button by the same limit, but this request comes from the bar and
        // needs its own test.
        if (color_row(row) && self->color_stops.size() >= 3) {
            self->color_stops.erase(self->color_stops.begin() + row);
            // The selection stays on the same row number, which now holds the stop that came
            // after. Removing the last of three, row 2, selects row 1.
            select_color(std::min(row, static_cast<int>(self->color_stops.size()) - 1));
            self->refresh();
            self->notify(true);
        }
    };
    bar->opacity_stop_remove_requested = [self, opacity_row, select_opacity](int row) {
        if (opacity_row(row) && self->opacity_stops.size() >= 3) {
            self->opacity_stops.erase(self->opacity_stops.begin() + row);
            select_opacity(std::min(row, static_cast<int>(self->opacity_stops.size()) - 1));
            self->refresh();
            self->notify(true);
        }
    };
    bar->current_stop_clicked = [self, color_row, select_color](int row) {
        if (color_row(row)) {
            // The chooser works on `current_color_row`, so the clicked stop has to be selected
            // before it opens.
            select_color(row);
            self->refresh();
            open_stop_color_chooser(*self);
        }
    };
}

// Duplicates the selected stop ten points further on, in the track that has the selection. A stop
// at 0.3 gives one at 0.4, and one at 0.95 is held at 1.0. The white or fully opaque stop at the
// middle is used only when the list is empty.
void add_stop(GradientEditorForm& form)
{
    if (form.current_opacity_row >= 0) {
        GradientAlphaStop stop{0.5f, 1.0f, 0.5f};
        if (!form.opacity_stops.empty()) {
            // The row is brought into range first, so a row number left over from a longer list
            // cannot read past the end.
            int const row = std::clamp(form.current_opacity_row, 0, static_cast<int>(form.opacity_stops.size()) - 1);
            stop = form.opacity_stops[static_cast<std::size_t>(row)];
            stop.location = std::clamp(stop.location + 0.1f, 0.0f, 1.0f);
        }
        form.opacity_stops.push_back(stop);
        form.current_opacity_row = static_cast<int>(form.opacity_stops.size()) - 1;
        form.current_color_row = -1;
    } else {
        StyleGradientColorStop stop{0.5f, RgbColor{255, 255, 255}, 0.5f, StyleGradientStopKind::user_color};
        if (!form.color_stops.empty()) {
            int const row = std::clamp(form.current_color_row, 0, static_cast<int>(form.color_stops.size()) - 1);
            stop = form.color_stops[static_cast<std::size_t>(row)];
            stop.location = std::clamp(stop.location + 0.1f, 0.0f, 1.0f);
        }
        form.color_stops.push_back(stop);
        form.current_color_row = static_cast<int>(form.color_stops.size()) - 1;
    }
    form.refresh();
    form.notify(true);
}

void remove_stop(GradientEditorForm& form)
{
    // Handles either list. `row` is a reference to the form's own selection, so the new selection
    // is stored directly. False means the track was at its minimum of two and nothing changed, and
    // then neither `refresh` nor `notify` runs.
    auto remove_from = [](auto& stops, int& row) {
        if (stops.size() < 3) {
            return false;
        }
        int const at = std::clamp(row, 0, static_cast<int>(stops.size()) - 1);
        stops.erase(stops.begin() + at);
        row = std::min(at, static_cast<int>(stops.size()) - 1);
        return true;
    };
    bool const removed = form.current_opacity_row >= 0 ? remove_from(form.opacity_stops, form.current_opacity_row)
                                                      : remove_from(form.color_stops, form.current_color_row);
    if (removed) {
        form.refresh();
        form.notify(true);
    }
}

// Applies the typed colour to the selected colour stop. It does nothing while an opacity stop is
// selected, since the edit is hidden then and its text belongs to no current stop.
void apply_hex_text(GradientEditorForm& form)
{
    if (form.syncing || form.current_opacity_row >= 0 || form.current_color_row < 0
        || form.current_color_row >= static_cast<int>(form.color_stops.size())) {
        return;
    }
    QString text = form.hex_edit->text().trimmed();
    // Six digits without the sign are accepted, so "ff8800" is read as "#ff8800". Other lengths go
    // to the parser as typed.
    if (!text.startsWith(QLatin1Char('#')) && text.size() == 6) {
        text.prepend(QLatin1Char('#'));
    }
    QColor const color = QColor::fromString(text);
    if (!color.isValid()) {
        form.refresh(); // puts the stop's colour back into the edit
        return;
    }
    form.color_stops[static_cast<std::size_t>(form.current_color_row)].color = rgb_of_color(color);
    form.refresh();
    form.notify(true);
}

} // namespace

// Turns the stored scale of 0 to 4096 into whole percent; roughness uses it too. 2048 gives 50 and
// 1351 gives 32.98, shown as 33. Larger stored values count as 4096, so the result stays within 0
// to 100.
int smoothness_percent(std::uint16_t smoothness)
{
    return whole_percent(std::clamp(static_cast<int>(smoothness), 0, 4096) * 100.0 / 4096.0);
}

// The inverse of `smoothness_percent` for whole percentages. Truncation loses less than one part
// in 4096, under 0.025 percent, so rounding on the way back returns the same percentage.
std::uint16_t smoothness_from_percent(int percent)
{
    // Integer arithmetic, truncated: 33 % is 1351, 100 % is 4096.
    return static_cast<std::uint16_t>(std::clamp(percent, 0, 100) * 4096 / 100);
}

std::vector<StyleGradientColorStop> default_gradient_color_stops()
{
    return default_gradient_overlay_gradient().color_stops;
}

std::vector<GradientAlphaStop> default_gradient_opacity_stops()
{
    return default_gradient_overlay_gradient().opacity_stops;
}

// The one way out to the owner. Nothing is sent while `load` fills the controls, and a form
// without a `changed` callback is allowed.
void GradientEditorForm::notify(bool immediate) const
{
    if (!syncing && changed) {
        changed(immediate);
    }
}

void GradientEditorForm::load(LayerStyleGradient const& loaded)
{
    // Set before the first control changes. Each `setValue` or `setChecked` below may emit a
    // signal, and without the flag the owner would receive a series of half-loaded gradients.
    syncing = true;
    gradient = loaded;
    // The lists are working copies with an order of their own; `gradient` keeps the loaded record
    // as the base for the result.
    color_stops = loaded.color_stops;
    opacity_stops = loaded.opacity_stops;
    current_color_row = 0;
    current_opacity_row = -1;
    seed_edited = false;
    reverse_check->setChecked(loaded.reverse);
    dither_check->setChecked(loaded.dither);
    align_check->setChecked(loaded.align_with_layer);
    select_gradient_combo_data(form_combo, static_cast<int>(loaded.form));
    smoothness_spin->setValue(smoothness_percent(loaded.smoothness));
    // Files keep the seed unsigned; the box shows what it can.
    std::uint32_t const seed = static_cast<std::uint32_t>(loaded.noise_seed);
    seed_spin->setValue(static_cast<int>(std::min<std::uint32_t>(seed, INT_MAX)));
    roughness_spin->setValue(smoothness_percent(loaded.noise_roughness));
    transparency_check->setChecked(loaded.noise_add_transparency);
    restrict_colors_check->setChecked(loaded.noise_restrict_colors);
    select_gradient_combo_data(color_model_combo, static_cast<int>(loaded.noise_color_model));
    for (std::size_t channel = 0; channel < 4; ++channel) {
        // The two ends can be set one after the other because their handlers return early during
        // `syncing`. Otherwise a new minimum could push up the old maximum before it is replaced.
        channel_minimum_spins[channel]->setValue(loaded.noise_minimum[channel]);
        channel_maximum_spins[channel]->setValue(loaded.noise_maximum[channel]);
    }
    select_gradient_combo_data(interpolation_combo, static_cast<int>(loaded.interpolation));
    select_gradient_combo_data(style_combo, static_cast<int>(loaded.gradient_style));
    angle_spin->setValue(whole_percent(loaded.angle));
    scale_spin->setValue(whole_percent(static_cast<double>(loaded.scale) * 100.0));
    offset_x_spin->setValue(whole_percent(loaded.offset_x));
    offset_y_spin->setValue(whole_percent(loaded.offset_y));
    // Called directly because the combo box sends no signal when the loaded form is the one it
    // already shows.
    show_rows_for_form(*this);
    refresh();
    seed_edited = false;
    // Cleared last, after `refresh`, so nothing done while loading reaches the owner.
    syncing = false;
}

// Writes the working lists to the bar and the selected stop to the fields, after repairing empty
// lists and row numbers out of range. Code that changes a list or the selection calls this
// afterwards, and before `notify`, so the owner is told when the widgets already agree.
void GradientEditorForm::refresh()
{
    if (color_stops.empty()) {
        color_stops = default_gradient_color_stops();
    }
    if (opacity_stops.empty()) {
        opacity_stops = default_gradient_opacity_stops();
    }
    // An opacity row of 0 or more decides for the opacity track, whatever the colour row says. In
    // the other case the colour row is forced to a valid one, so some stop is selected after each
    // refresh.
    bool const opacity_selected = current_opacity_row >= 0;
    if (opacity_selected) {
        current_opacity_row = std::min(current_opacity_row, static_cast<int>(opacity_stops.size()) - 1);
        current_color_row = -1;
    } else {
        current_color_row = std::clamp(current_color_row, 0, static_cast<int>(color_stops.size()) - 1);
    }

    std::vector<GradientStop> bar_stops;
    std::vector<float> midpoints;
    for (StyleGradientColorStop const& stop : color_stops) {
        bar_stops.push_back({stop.location, EditColor{stop.color.r, stop.color.g, stop.color.b, 255}});
        midpoints.push_back(stop.midpoint);
    }
    // The lists go to the bar before the row numbers, because the numbers refer to the new lists.
    stops_editor->set_stops(std::move(bar_stops));
    stops_editor->set_color_midpoints(std::move(midpoints));
    stops_editor->set_opacity_stops(opacity_stops);
    stops_editor->set_current_row(current_color_row);
    stops_editor->set_current_opacity_row(current_opacity_row);

    color_label->setVisible(!opacity_selected);
    hex_edit->setVisible(!opacity_selected);
    swatch_button->setVisible(!opacity_selected);
    opacity_label->setVisible(opacity_selected);
    opacity_spin->setVisible(opacity_selected);

    // The blockers last until the end of the function. Without them, showing a rounded value would
    // count as an edit: a stop at 0.333 shows 33, and the handler would store 0.33, refresh again
    // and notify the owner.
    QSignalBlocker b0(location_spin), b1(hex_edit), b2(opacity_spin), b3(midpoint_spin);
    float location = 0.0f;
    float midpoint = 0.5f;
    bool has_predecessor = false;
    if (opacity_selected) {
        GradientAlphaStop const& stop = opacity_stops[static_cast<std::size_t>(current_opacity_row)];
        location = stop.location;
        midpoint = stop.midpoint;
        opacity_spin->setValue(whole_percent(std::clamp(stop.opacity, 0.0f, 1.0f) * 100.0));
        remove_stop_button->setEnabled(opacity_stops.size() > 2);
        has_predecessor = has_earlier_neighbour(opacity_stops, current_opacity_row);
    } else {
        StyleGradientColorStop const& stop = color_stops[static_cast<std::size_t>(current_color_row)];
        location = stop.location;
        midpoint = stop.midpoint;
        // Each channel is two hexadecimal digits filled with a zero, so 255, 136, 5 gives
        // "#FF8805". Without the fill, 5 would take one digit and the text would no longer parse
        // as the same colour.
        hex_edit->setText(QStringLiteral("#%1%2%3")
                              .arg(stop.color.r, 2, 16, QLatin1Char('0'))
                              .arg(stop.color.g, 2, 16, QLatin1Char('0'))
                              .arg(stop.color.b, 2, 16, QLatin1Char('0'))
                              .toUpper());
        apply_color_swatch_style(swatch_button, stop.color.r, stop.color.g, stop.color.b);
        remove_stop_button->setEnabled(color_stops.size() > 2);
        has_predecessor = has_earlier_neighbour(color_stops, current_color_row);
    }
    location_spin->setValue(whole_percent(std::clamp(location, 0.0f, 1.0f) * 100.0));
    // Values outside 0.05 to 0.95 are shown at the nearest limit, while the stop itself keeps its
    // stored midpoint until someone edits it.
    midpoint_spin->setValue(midpoint < 0.05f ? 5 : midpoint > 0.95f ? 95 : whole_percent(midpoint * 100.0));
    // A midpoint lies between a stop and the one before it. The first stop by position has none
    // before it, so there is nothing to adjust.
    midpoint_label->setEnabled(has_predecessor);
    midpoint_spin->setEnabled(has_predecessor);
}

// The library may be null; the button is then disabled. The button has to exist before this is
// called.
void set_gradient_form_library(GradientEditorForm& form, GradientLibrary* library)
{
    form.context.library = library;
    form.preset_button->setEnabled(library != nullptr);
}

LayerStyleGradient gradient_from_editor_form(GradientEditorForm const& form)
{
    // Starts from the loaded record, so whatever has no control in the form is passed on as it
    // came in.
    LayerStyleGradient result = form.gradient;
    result.form = static_cast<LayerStyleGradientForm>(form.form_combo->currentData().toInt());
    result.smoothness = smoothness_from_percent(form.smoothness_spin->value());
    // The box cannot show every seed, so it is read only after the user has changed it. Otherwise
    // a seed above `INT_MAX` would be replaced by the capped number on display.
    if (form.seed_edited) {
        result.noise_seed = form.seed_spin->value();
    }
    result.noise_roughness = smoothness_from_percent(form.roughness_spin->value());
    result.noise_add_transparency = form.transparency_check->isChecked();
    result.noise_restrict_colors = form.restrict_colors_check->isChecked();
    // Combo boxes carry the numeric enum value as item data, so the cast depends on the numbers
    // given in `add_gradient_editor_form` and not on the order of the items.
    result.noise_color_model = static_cast<NoiseColorModel>(form.color_model_combo->currentData().toInt());
    for (std::size_t channel = 0; channel < 4; ++channel) {
        result.noise_minimum[channel] = static_cast<std::uint16_t>(form.channel_minimum_spins[channel]->value());
        result.noise_maximum[channel] = static_cast<std::uint16_t>(form.channel_maximum_spins[channel]->value());
    }
    result.gradient_style = static_cast<LayerStyleGradientStyle>(form.style_combo->currentData().toInt());
    result.angle = static_cast<float>(form.angle_spin->value());
    // The scale is shown in percent and stored as a factor: 150 gives 1.5.
    result.scale = static_cast<float>(form.scale_spin->value()) / 100.0f;
    result.reverse = form.reverse_check->isChecked();
    result.dither = form.dither_check->isChecked();
    result.interpolation = static_cast<GradientInterpolation>(form.interpolation_combo->currentData().toInt());
    result.align_with_layer = form.align_check->isChecked();
    result.offset_x = static_cast<float>(form.offset_x_spin->value());
    result.offset_y = static_cast<float>(form.offset_y_spin->value());
    // The working lists keep the user's order so rows stay put while dragging;
    // the gradient lists its stops by position.
    result.color_stops
        = sorted_by_location(form.color_stops.empty() ? default_gradient_color_stops() : form.color_stops);
    // An empty list is replaced by the default stops here as well, so the result has stops even if
    // no `refresh` came before.
    result.opacity_stops
        = sorted_by_location(form.opacity_stops.empty() ? default_gradient_opacity_stops() : form.opacity_stops);
    return result;
}

// Lets the user choose a colour for the selected colour stop, with each interim choice shown in
// the form. It returns without a dialog when an opacity stop is selected or the row is out of
// range.
void open_stop_color_chooser(GradientEditorForm& form)
{
    if (form.current_opacity_row >= 0 || form.current_color_row < 0
        || form.current_color_row >= static_cast<int>(form.color_stops.size())) {
        return;
    }
    // Row and colour are remembered now. Interim colours overwrite the stop while the dialog is
    // open, so a cancel can be undone only from this copy.
    int const row = form.current_color_row;
    RgbColor const before = form.color_stops[static_cast<std::size_t>(row)].color;
    GradientEditorForm* self = &form;
    auto set_color = [self, row](RgbColor color) {
        // The row is tested again at each call, since the list may have become shorter since the
        // chooser opened.
        if (row < static_cast<int>(self->color_stops.size())) {
            self->color_stops[static_cast<std::size_t>(row)].color = color;
            self->refresh();
        }
    };
    std::optional<QColor> const chosen = request_velmor_color(form.context.dialog, QColor(before.r, before.g, before.b),
        form.context.color_dialog_title, [self, set_color](QColor color) {
            if (color.isValid()) {
                set_color(rgb_of_color(color));
            }
            self->notify(false);
        });
    // A valid choice is stored and a cancel puts the first colour back. The closing `notify(true)`
    // runs in both cases, so after a cancel the owner also drops the interim colour it was shown.
    if (chosen && chosen->isValid()) {
        set_color(rgb_of_color(*chosen));
    } else if (!chosen) {
        set_color(before);
    }
    form.notify(true);
}

// Creates the rows in `layout`, connects them and loads `initial`. The widgets belong to their Qt
// parents and the form only points to them; the caller owns the returned form. Object names start
// with `prefix`, which keeps two forms in one dialog apart.
std::unique_ptr<GradientEditorForm> add_gradient_editor_form(QFormLayout* layout, QWidget* parent,
    QString const& prefix, LayerStyleGradient const& initial, GradientEditorContext context)
{
    auto form = std::make_unique<GradientEditorForm>();
    GradientEditorForm* self = form.get();
    if (context.dialog == nullptr) {
        context.dialog = parent;
    }
    if (context.color_dialog_title.isEmpty()) {
        context.color_dialog_title = QObject::tr("Choose Gradient Stop Color");
    }
    form->context = context;
    // Makes a handler with a fixed `immediate` flag. It takes no arguments, so it can be connected
    // to signals of different types; Qt drops the arguments a slot does not take.
    auto notify_on = [self](bool immediate) { return [self, immediate] { self->notify(immediate); }; };
    auto combo = [&](QWidget* owner, QString const& name, std::initializer_list<std::pair<QString, int>> items) {
        auto* box = new QComboBox(owner);
        box->setObjectName(prefix + name);
        for (auto const& [text, value] : items) {
            box->addItem(text, value);
        }
        return box;
    };
    // Items whose English word names more than one thing ("Linear", "Angle")
    // keep their source and context, so a language switch shows each in its
    // own sense.
    struct BoundItem {
        char const* context;
        char const* source;
        int value;
    };
    auto bound_combo = [&](QWidget* owner, QString const& name, std::initializer_list<BoundItem> items) {
        auto* box = new QComboBox(owner);
        box->setObjectName(prefix + name);
        for (BoundItem const& item : items) {
            add_bound_item(box, item.source, item.value, item.context);
        }
        return box;
    };
    auto check = [&](QWidget* owner, QString const& text, QString const& name) {
        auto* box = new QCheckBox(text, owner);
        box->setObjectName(prefix + name);
        QObject::connect(box, &QCheckBox::toggled, parent, notify_on(true));
        return box;
    };
    // Leaves the signal unconnected, unlike `check` and `slider`: the stop, seed and channel boxes
    // have work to do before the owner is told, so each gets its own handler.
    auto plain_spin = [&](QWidget* owner, QString const& name, int minimum, int maximum, QString const& suffix,
                          int width) {
        auto* spin = new QSpinBox(owner);
        spin->setObjectName(prefix + name);
        spin->setRange(minimum, maximum);
        if (!suffix.isEmpty()) {
            spin->setSuffix(suffix);
        }
        configure_dialog_spinbox(spin, width);
        return spin;
    };
    auto slider = [&](QString const& label, QString const& name, int minimum, int maximum, QString const& suffix) {
        QString const spin_name = prefix + name;
        QSpinBox* spin = add_dialog_slider_spin_row(layout, parent, label, slider_object_name_for_spin(spin_name),
            spin_name, minimum, maximum, minimum, suffix, 72, 8);
        // Dragging a slider produces a stream of values, hence false; check boxes and combo boxes
        // change in one step and send true.
        QObject::connect(spin, &QSpinBox::valueChanged, parent, notify_on(false));
        return spin;
    };
    auto hbox_row = [&](QString const& name, int spacing) {
        auto* row = new QWidget(parent);
        if (!name.isEmpty()) {
            row->setObjectName(prefix + name);
        }
        auto* row_layout = new QHBoxLayout(row);
        row_layout->setContentsMargins(0, 0, 0, 0);
        row_layout->setSpacing(spacing);
        return std::pair{row, row_layout};
    };
    QString const percent = QStringLiteral("%");

    form->preset_button = new QPushButton(QObject::tr("Preset..."), parent);
    form->preset_button->setObjectName(prefix + QStringLiteral("PresetButton"));
    // Needs `preset_button`, so it follows the button's creation.
    set_gradient_form_library(*form, context.library);
    // Connected even without a library: one can be given later, and the
    // button stays disabled until then.
    QObject::connect(form->preset_button, &QPushButton::clicked, parent, [self] {
        if (self->context.library != nullptr) {
            show_gradient_preset_popup(*self);
        }
    });
    layout->addRow(QObject::tr("Preset"), form->preset_button);

    form->form_combo = combo(parent, QStringLiteral("FormCombo"),
        {{QObject::tr("Solid"), static_cast<int>(LayerStyleGradientForm::solid)},
            {QObject::tr("Noise"), static_cast<int>(LayerStyleGradientForm::noise)}});
    // Connected only after the items are in. The first item added to an empty box changes its
    // index, and the handler would then reach for rows that do not exist yet.
    QObject::connect(form->form_combo, &QComboBox::currentIndexChanged, parent, [self] {
        show_rows_for_form(*self);
        self->notify(true);
    });
    layout->addRow(QObject::tr("Gradient Type"), form->form_combo);

    form->gradient_row = new QWidget(parent);
    auto* gradient_layout = new QVBoxLayout(form->gradient_row);
    gradient_layout->setContentsMargins(0, 0, 0, 0);
    gradient_layout->setSpacing(6);
    form->stops_editor = new GradientStopsEditorWidget(form->gradient_row);
    form->stops_editor->setObjectName(prefix + QStringLiteral("StopsEditor"));
    form->stops_editor->set_opacity_track_enabled(true);
    gradient_layout->addWidget(form->stops_editor);
    wire_stops_editor(*form);
    layout->addRow(QObject::tr("Gradient"), form->gradient_row);

    {
        auto [row, row_layout] = hbox_row(QStringLiteral("SelectedStopRow"), 8);
        form->selected_stop_row = row;
        row_layout->addWidget(new QLabel(QObject::tr("Location"), row));
        form->location_spin = plain_spin(row, QStringLiteral("StopLocationSpin"), 0, 100, percent, 64);
        row_layout->addWidget(form->location_spin);
        // The colour and the opacity fields share this row. `refresh` shows one group and hides
        // the other to suit the selected track.
        form->color_label = new QLabel(QObject::tr("Color"), row);
        row_layout->addWidget(form->color_label);
        form->hex_edit = new QLineEdit(row);
        form->hex_edit->setObjectName(prefix + QStringLiteral("StopHexEdit"));
        form->hex_edit->setFixedWidth(72);
        // Room for the sign and six digits.
        form->hex_edit->setMaxLength(7);
        row_layout->addWidget(form->hex_edit);
        form->swatch_button = new QPushButton(row);
        form->swatch_button->setObjectName(prefix + QStringLiteral("StopSwatchButton"));
        form->swatch_button->setFixedSize(34, 24);
        form->swatch_button->setToolTip(QObject::tr("Choose Color..."));
        row_layout->addWidget(form->swatch_button);
        form->opacity_label = new QLabel(QObject::tr("Opacity"), row);
        row_layout->addWidget(form->opacity_label);
        form->opacity_spin = plain_spin(row, QStringLiteral("StopOpacitySpin"), 0, 100, percent, 64);
        row_layout->addWidget(form->opacity_spin);
        row_layout->addStretch(1);
        layout->addRow(QString(), row);
    }
    {
        auto [row, row_layout] = hbox_row({}, 8);
        form->midpoint_row = row;
        form->midpoint_label = new QLabel(QObject::tr("Midpoint"), row);
        row_layout->addWidget(form->midpoint_label);
        form->midpoint_spin = plain_spin(row, QStringLiteral("StopMidpointSpin"), 5, 95, percent, 64);
        row_layout->addWidget(form->midpoint_spin);
        row_layout->addStretch(1);
        layout->addRow(QString(), row);
    }
    {
        auto [row, row_layout] = hbox_row({}, 6);
        form->stop_buttons_row = row;
        form->add_stop_button = new QPushButton(QObject::tr("Add Stop"), row);
        form->add_stop_button->setObjectName(prefix + QStringLiteral("AddStopButton"));
        form->remove_stop_button = new QPushButton(QObject::tr("Remove Stop"), row);
        form->remove_stop_button->setObjectName(prefix + QStringLiteral("RemoveStopButton"));
        row_layout->addWidget(form->add_stop_button);
        row_layout->addWidget(form->remove_stop_button);
        row_layout->addStretch(1);
        layout->addRow(QString(), row);
    }
    // Writes to the selected stop of whichever track is active. The signal comes from the user's
    // edits, since `refresh` blocks it when it fills the box itself.
    QObject::connect(form->location_spin, &QSpinBox::valueChanged, parent, [self](int value) {
        if (self->syncing) {
            return;
        }
        float const location = std::clamp(value, 0, 100) / 100.0f;
        if (self->current_opacity_row >= 0 && self->current_opacity_row < static_cast<int>(self->opacity_stops.size())) {
            self->opacity_stops[static_cast<std::size_t>(self->current_opacity_row)].location = location;
        } else if (self->current_color_row >= 0 && self->current_color_row < static_cast<int>(self->color_stops.size())) {
            self->color_stops[static_cast<std::size_t>(self->current_color_row)].location = location;
        }
        self->refresh();
        self->notify(false);
    });
    QObject::connect(form->midpoint_spin, &QSpinBox::valueChanged, parent, [self](int value) {
        // A disabled box means the stop has no earlier neighbour, so a change is not stored as its
        // midpoint.
        if (self->syncing || !self->midpoint_spin->isEnabled()) {
            return;
        }
        float const midpoint = std::clamp(value, 5, 95) / 100.0f;
        if (self->current_opacity_row >= 0 && self->current_opacity_row < static_cast<int>(self->opacity_stops.size())) {
            self->opacity_stops[static_cast<std::size_t>(self->current_opacity_row)].midpoint = midpoint;
        } else if (self->current_color_row >= 0 && self->current_color_row < static_cast<int>(self->color_stops.size())) {
            self->color_stops[static_cast<std::size_t>(self->current_color_row)].midpoint = midpoint;
        }
        self->refresh();
        self->notify(false);
    });
    QObject::connect(form->opacity_spin, &QSpinBox::valueChanged, parent, [self](int value) {
        if (self->syncing || self->current_opacity_row < 0
            || self->current_opacity_row >= static_cast<int>(self->opacity_stops.size())) {
            return;
        }
        self->opacity_stops[static_cast<std::size_t>(self->current_opacity_row)].opacity
            = std::clamp(value, 0, 100) / 100.0f;
        self->refresh();
        self->notify(false);
    });
    // Waits until editing ends. Reacting to each key would find half-typed colours invalid and put
    // the old text back while the user types.
    QObject::connect(form->hex_edit, &QLineEdit::editingFinished, parent, [self] { apply_hex_text(*self); });
    QObject::connect(form->swatch_button, &QPushButton::clicked, parent, [self] { open_stop_color_chooser(*self); });
    QObject::connect(form->add_stop_button, &QPushButton::clicked, parent, [self] { add_stop(*self); });
    QObject::connect(form->remove_stop_button, &QPushButton::clicked, parent, [self] { remove_stop(*self); });

    form->smoothness_spin = slider(QObject::tr("Smoothness"), QStringLiteral("SmoothnessSpin"), 0, 100, percent);

    form->noise_options = new QWidget(parent);
    auto* noise_form = new QFormLayout(form->noise_options);
    noise_form->setContentsMargins(0, 0, 0, 0);
    // The box holds an `int`, so it stops at `INT_MAX`; `load` caps larger seeds to fit.
    form->seed_spin = plain_spin(form->noise_options, QStringLiteral("NoiseSeedSpin"), 0, INT_MAX, {}, 92);
    QObject::connect(form->seed_spin, &QSpinBox::valueChanged, parent, [self] {
        if (!self->syncing) {
            // From now on the number in the box replaces the loaded seed in the result. Setting
            // this during `load` would lose a seed the box cannot show.
            self->seed_edited = true;
            self->notify(false);
        }
    });
    noise_form->addRow(QObject::tr("Seed"), form->seed_spin);
    form->roughness_spin = plain_spin(form->noise_options, QStringLiteral("NoiseRoughnessSpin"), 0, 100, percent, 92);
    QObject::connect(form->roughness_spin, &QSpinBox::valueChanged, parent, notify_on(false));
    noise_form->addRow(QObject::tr("Roughness"), form->roughness_spin);
    form->color_model_combo = combo(form->noise_options, QStringLiteral("NoiseColorModelCombo"),
        {{QStringLiteral("RGB"), 0}, {QStringLiteral("HSB"), 1}, {QStringLiteral("Lab"), 2}});
    QObject::connect(form->color_model_combo, &QComboBox::currentIndexChanged, parent, notify_on(true));
    noise_form->addRow(QObject::tr("Color Model"), form->color_model_combo);
    form->transparency_check
        = check(form->noise_options, QObject::tr("Add Transparency"), QStringLiteral("NoiseTransparencyCheck"));
    noise_form->addRow(QString(), form->transparency_check);
    form->restrict_colors_check
        = check(form->noise_options, QObject::tr("Restrict Colors"), QStringLiteral("NoiseRestrictColorsCheck"));
    noise_form->addRow(QString(), form->restrict_colors_check);
    for (int channel = 0; channel < 4; ++channel) {
        auto* row = new QWidget(form->noise_options);
        auto* row_layout = new QHBoxLayout(row);
        row_layout->setContentsMargins(0, 0, 0, 0);
        row_layout->setSpacing(6);
        QString const number = QString::number(channel + 1);
        QSpinBox* minimum = plain_spin(row, QStringLiteral("NoiseChannel%1MinimumSpin").arg(number), 0, 100, percent, 64);
        QSpinBox* maximum = plain_spin(row, QStringLiteral("NoiseChannel%1MaximumSpin").arg(number), 0, 100, percent, 64);
        row_layout->addWidget(minimum);
        row_layout->addWidget(new QLabel(QObject::tr("to"), row));
        row_layout->addWidget(maximum);
        row_layout->addStretch(1);
        noise_form->addRow(QObject::tr("Channel %1 Range").arg(number), row);
        form->channel_minimum_spins[static_cast<std::size_t>(channel)] = minimum;
        form->channel_maximum_spins[static_cast<std::size_t>(channel)] = maximum;
        // A range never ends before it starts: the other end follows.
        QObject::connect(minimum, &QSpinBox::valueChanged, parent, [self, maximum](int value) {
            if (self->syncing) {
                return;
            }
            // With a range of 20 to 40, a minimum of 60 lifts the maximum to 60. That fires the
            // other handler, which finds the minimum not above 60 and leaves it, so the two do not
            // chase each other.
            if (maximum->value() < value) {
                maximum->setValue(value);
            }
            self->notify(false);
        });
        QObject::connect(maximum, &QSpinBox::valueChanged, parent, [self, minimum](int value) {
            if (self->syncing) {
                return;
            }
            if (minimum->value() > value) {
                minimum->setValue(value);
            }
            self->notify(false);
        });
    }
    layout->addRow(QString(), form->noise_options);

    form->reverse_check = check(parent, QObject::tr("Reverse"), QStringLiteral("ReverseCheck"));
    layout->addRow(QString(), form->reverse_check);
    form->dither_check = check(parent, QObject::tr("Dither"), QStringLiteral("DitherCheck"));
    layout->addRow(QString(), form->dither_check);
    form->align_check = check(parent, QObject::tr("Align with Layer"), QStringLiteral("AlignCheck"));
    layout->addRow(QString(), form->align_check);
    // The numbers are cast to `GradientInterpolation` when the gradient is read, so they have to
    // match its values. The style items below follow the same rule with `LayerStyleGradientStyle`.
    form->interpolation_combo = bound_combo(parent, QStringLiteral("InterpolationCombo"),
        {{"QObject", QT_TRANSLATE_NOOP("QObject", "Classic"), 0},
            {"QObject", QT_TRANSLATE_NOOP("QObject", "Perceptual"), 1},
            {"gradient interpolation", QT_TRANSLATE_NOOP("gradient interpolation", "Linear"), 2}});
    QObject::connect(form->interpolation_combo, &QComboBox::currentIndexChanged, parent, notify_on(true));
    layout->addRow(QObject::tr("Method"), form->interpolation_combo);
    form->style_combo = bound_combo(parent, QStringLiteral("StyleCombo"),
        {{"gradient style", QT_TRANSLATE_NOOP("gradient style", "Linear"), 0},
            {"gradient style", QT_TRANSLATE_NOOP("gradient style", "Radial"), 1},
            {"gradient style", QT_TRANSLATE_NOOP("gradient style", "Angle"), 2},
            {"QObject", QT_TRANSLATE_NOOP("QObject", "Reflected"), 3},
            {"QObject", QT_TRANSLATE_NOOP("QObject", "Diamond"), 4}});
    QObject::connect(form->style_combo, &QComboBox::currentIndexChanged, parent, notify_on(true));
    layout->addRow(QObject::tr("Style"), form->style_combo);
    form->angle_spin = slider(QObject::tr("Angle"), QStringLiteral("AngleSpin"), -180, 180, {});
    wrap_typed_angles(form->angle_spin);
    // Starting at 1 percent keeps the scale above zero; the range gives factors from 0.01 to 10.
    form->scale_spin = slider(QObject::tr("Scale"), QStringLiteral("ScaleSpin"), 1, 1000, percent);
    form->offset_x_spin = slider(QObject::tr("Horizontal Offset"), QStringLiteral("OffsetXSpin"), -100, 100, percent);
    form->offset_y_spin = slider(QObject::tr("Vertical Offset"), QStringLiteral("OffsetYSpin"), -100, 100, percent);
    form->reset_alignment_button = new QPushButton(QObject::tr("Reset Alignment"), parent);
    form->reset_alignment_button->setObjectName(prefix + QStringLiteral("ResetAlignmentButton"));
    // Each offset that really changes sends its own interim notice through the slider handler. The
    // last call marks the step as finished and is sent even if both were already 0.
    QObject::connect(form->reset_alignment_button, &QPushButton::clicked, parent, [self] {
        self->offset_x_spin->setValue(0);
        self->offset_y_spin->setValue(0);
        self->notify(true);
    });
    layout->addRow(QString(), form->reset_alignment_button);

    // The element type is spelled out because the pointers have different widget types and none
    // could be deduced from the braces. Labels and row containers are left out of `controls`; a
    // new input has to be added here to be part of it.
    for (QWidget* control : std::initializer_list<QWidget*>{form->stops_editor, form->location_spin, form->hex_edit,
             form->swatch_button, form->opacity_spin, form->midpoint_spin, form->add_stop_button,
             form->remove_stop_button, form->form_combo, form->smoothness_spin, form->seed_spin, form->roughness_spin,
             form->transparency_check, form->restrict_colors_check, form->color_model_combo, form->reverse_check,
             form->dither_check, form->align_check, form->interpolation_combo, form->style_combo, form->angle_spin,
             form->scale_spin, form->offset_x_spin, form->offset_y_spin, form->reset_alignment_button,
             form->preset_button}) {
        form->controls.push_back(control);
    }
    for (std::size_t channel = 0; channel < 4; ++channel) {
        form->controls.push_back(form->channel_minimum_spins[channel]);
        form->controls.push_back(form->channel_maximum_spins[channel]);
    }
    // Comes last because `load` writes to nearly every control made above and also sets which rows
    // are visible.
    form->load(initial);
    return form;
}

} // namespace velmor::ui
