/*
 * Turns a set of adjustment values into a small slider dialog and back. Each request function
 * describes its settings as rows plus a reader; the shared template builds the widgets from the
 * rows, sends previews through the scheduler while the dialog runs, and calls the reader a last
 * time on OK. Rows and reader are tied only by position: spin box 0 belongs to the first row, and
 * so on. For Hue/Saturation two sets of rows share one set of widgets, and the Colorize switch
 * exchanges their ranges and values.
 */
#include "ui/dialogs/adjustments/adjustment_settings_dialogs.h"

#include "ui/dialogs/adjustments/adjustment_preview_scheduler.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/dialog_widgets.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPointer>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace velmor::ui {
namespace {

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct AdjustmentDialogText {
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

// One slider-and-spin-box row of an adjustment dialog.
struct SliderRowSpec {
    QString label;
    QString object_name; // the slider is this + "Slider", the spin box + "Spin"
    int minimum = 0;
    int maximum = 0;
    int value = 0;
    QString suffix;
};

using SpinBoxes = std::vector<QSpinBox*>;

// Builds the rows, a Preview check box and OK and Cancel, sends live
// previews through the scheduler and returns the settings read on OK.
// `extra_rows` may add controls below the rows; it gets a function that
// sends a preview at once.
template <class Settings>
std::optional<Settings> request_adjustment_settings_dialog(QWidget* parent, QString const& object_name,
    QString const& title, QString const& preview_name, std::vector<SliderRowSpec> const& rows,
    std::function<Settings(SpinBoxes const&)> read_settings, std::function<void(bool, Settings const&)> on_preview,
    std::function<void(QDialog&, QFormLayout&, SpinBoxes const&, std::function<void()>)> extra_rows)
{
    // On the heap and watched: the parent window may be destroyed during the
    // wait, taking its child dialog with it.
    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setObjectName(object_name);
    dialog->setWindowTitle(title);
    auto* layout = new QVBoxLayout(dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // Filled in the order of `rows`; the readers index it by that order, so a row moved or
    // inserted needs its reader changed too.
    SpinBoxes spins;
    for (SliderRowSpec const& row : rows) {
        spins.push_back(add_dialog_slider_spin_row(form, dialog, row.label, row.object_name + QStringLiteral("Slider"),
            row.object_name + QStringLiteral("Spin"), row.minimum, row.maximum, row.value, row.suffix, 72, -1));
        // The row helper hands back only the spin box, so the slider is looked up again by the
        // object name it was just given.
        give_slider_working_length(dialog->findChild<QSlider*>(row.object_name + QStringLiteral("Slider")));
    }
    auto* preview = new QCheckBox(AdjustmentDialogText::tr("Preview"), dialog);
    preview->setObjectName(preview_name);
    preview->setChecked(true);
    layout->addWidget(preview);

    // Lives on this stack frame while its timer belongs to the dialog. The handlers below hold
    // references to this frame's locals; they are connected with the dialog as context, so they
    // end with it, and the dialog is gone on both ways out of this function.
    AdjustmentPreviewScheduler<Settings> scheduler(dialog, adjustment_preview_delivery(std::move(on_preview)));
    // Reads the widgets at the moment of the call, so a request carries the values of that moment.
    // With Preview off a request is still sent, with the flag false, so the caller can take its
    // preview back.
    auto request = [&] { return AdjustmentPreviewRequest<Settings>{preview->isChecked(), read_settings(spins)}; };
    for (QSpinBox* spin : spins) {
        // Dragging a slider changes the value many times; each change restarts the 33 ms wait.
        // Changes at 0, 10 and 20 ms give one preview at about 53 ms, with the last values.
        QObject::connect(spin, &QSpinBox::valueChanged, dialog, [&](int) { scheduler.schedule(request()); });
    }
    // A switch is a single act and needs no wait. emit_now also stops the timer, so a slider
    // change still waiting is not delivered a second time afterwards.
    QObject::connect(preview, &QCheckBox::toggled, dialog, [&](bool) { scheduler.emit_now(request()); });
    // Runs before the first request is read, so a control that the reader depends on exists by
    // then. Rows added to the form stand above the Preview box, because the form was put in the
    // layout first.
    if (extra_rows) {
        extra_rows(*dialog, *form, spins, [&] { scheduler.emit_now(request()); });
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    hold_small_dialog_at_its_size(*dialog);
    keep_dialog_title_in_view(*dialog);

    // Queued before the wait starts and run by the event loop inside it. The shot is tied to the
    // dialog, so it is dropped if the dialog goes first.
    post_first_preview(dialog, scheduler, request);
    int const result = run_non_modal_dialog(*dialog);
    // The spin boxes went with the dialog, so the pointers in `spins` are dead here and nothing
    // may be read from them.
    if (!dialog) {
        return std::nullopt;
    }
    std::optional<Settings> chosen;
    if (result == QDialog::Accepted) {
        // Read straight from the spin boxes and before the delete: a change whose preview is still
        // waiting is included in the result.
        chosen = read_settings(spins);
    }
    // Takes the timer with it, so a waiting preview is dropped. The scheduler's own guard is then
    // null and its destructor leaves the timer alone.
    delete dialog.data();
    return chosen;
}

// Rows for the mode with Colorize off, where the three values are signed shifts. The order hue,
// saturation, lightness is the one the reader and the switch index by.
std::vector<SliderRowSpec> hue_saturation_rows(HueSaturationSettings const& s)
{
    return {{AdjustmentDialogText::tr("Hue"), QStringLiteral("hueSaturationHue"), -180, 180, s.hue_shift, {}},
        {AdjustmentDialogText::tr("Saturation"), QStringLiteral("hueSaturationSaturation"), -100, 100,
            s.saturation_delta, {}},
        {AdjustmentDialogText::tr("Lightness"), QStringLiteral("hueSaturationLightness"), -100, 100, s.lightness_delta,
            {}}};
}

// Rows for the mode with Colorize on: hue is an angle from 0 to 360 and saturation starts at 0.
// The object names equal those of hue_saturation_rows, since the switch uses them to find the
// existing sliders.
std::vector<SliderRowSpec> hue_saturation_colorize_rows(HueSaturationSettings const& s)
{
    return {{AdjustmentDialogText::tr("Hue"), QStringLiteral("hueSaturationHue"), 0, 360, s.colorize_hue, {}},
        {AdjustmentDialogText::tr("Saturation"), QStringLiteral("hueSaturationSaturation"), 0, 100,
            s.colorize_saturation, {}},
        {AdjustmentDialogText::tr("Lightness"), QStringLiteral("hueSaturationLightness"), -100, 100,
            s.colorize_lightness, {}}};
}

} // namespace

std::optional<HueSaturationSettings> request_hue_saturation_settings(QWidget* parent,
    std::function<void(bool, HueSaturationSettings const&)> on_preview, HueSaturationSettings initial)
{
    // Shared by the reader and the Colorize switch for the dialog's life: the
    // trio not shown lives here.
    HueSaturationSettings current = clamp_hue_saturation_settings(initial);
    // Null until `extra` builds the box. The reader captures the pointer by reference and so sees
    // it once it is set.
    QCheckBox* colorize = nullptr;
    auto read = [&current, &colorize](SpinBoxes const& spins) {
        // Starts from the stored settings, so the trio not on screen comes back unchanged. With
        // Colorize on and the boxes at 200, 50 and 0, the result has colorize_hue 200 and the
        // hue_shift last stored in `current`.
        HueSaturationSettings settings = current;
        settings.colorize = colorize != nullptr && colorize->isChecked();
        if (settings.colorize) {
            settings.colorize_hue = spins[0]->value();
            settings.colorize_saturation = spins[1]->value();
            settings.colorize_lightness = spins[2]->value();
        } else {
            settings.hue_shift = spins[0]->value();
            settings.saturation_delta = spins[1]->value();
            settings.lightness_delta = spins[2]->value();
        }
        return settings;
    };
    auto extra = [&current, &colorize](
                     QDialog& dialog, QFormLayout& form, SpinBoxes const& spins, std::function<void()> request_now) {
        colorize = new QCheckBox(AdjustmentDialogText::tr("Colorize"), &dialog);
        colorize->setObjectName(QStringLiteral("hueSaturationColorizeCheck"));
        // Set before the handler is connected, so the starting state does not swap the rows; they
        // were already chosen by the same flag.
        colorize->setChecked(current.colorize);
        form.addRow(QString(), colorize);
        QObject::connect(colorize, &QCheckBox::toggled, &dialog,
            [&current, &dialog, spins, request_now = std::move(request_now)](bool on) {
                std::vector<SliderRowSpec> rows;
                if (on) {
                    // The outgoing trio is stored before the ranges change. A hue of -120 would be
                    // clamped to 0 by the range 0..360; stored first, it returns when Colorize
                    // goes off.
                    current.hue_shift = spins[0]->value();
                    current.saturation_delta = spins[1]->value();
                    current.lightness_delta = spins[2]->value();
                    rows = hue_saturation_colorize_rows(current);
                } else {
                    current.colorize_hue = spins[0]->value();
                    current.colorize_saturation = spins[1]->value();
                    current.colorize_lightness = spins[2]->value();
                    rows = hue_saturation_rows(current);
                }
                for (std::size_t i = 0; i < rows.size() && i < spins.size(); ++i) {
                    if (auto* slider = dialog.findChild<QSlider*>(rows[i].object_name + QStringLiteral("Slider"))) {
                        // Slider and spin box are both set by hand with their signals blocked.
                        // Otherwise the first changed row would schedule a preview mixing values
                        // of the two modes.
                        QSignalBlocker const quiet(slider);
                        // Range before value: a colorize hue of 300 set while the range is still
                        // -180..180 would end as 180.
                        slider->setRange(rows[i].minimum, rows[i].maximum);
                        slider->setValue(rows[i].value);
                    }
                    QSignalBlocker const quiet(spins[i]);
                    spins[i]->setRange(rows[i].minimum, rows[i].maximum);
                    spins[i]->setValue(rows[i].value);
                }
                // One request for the whole swap, sent when the three rows agree with the check
                // box.
                request_now();
            });
    };
    return request_adjustment_settings_dialog<HueSaturationSettings>(parent,
        QStringLiteral("velmorHueSaturationDialog"), AdjustmentDialogText::tr("Hue/Saturation"),
        QStringLiteral("hueSaturationPreviewCheck"),
        current.colorize ? hue_saturation_colorize_rows(current) : hue_saturation_rows(current), read,
        std::move(on_preview), extra);
}

std::optional<ColorBalanceSettings> request_color_balance_settings(QWidget* parent,
    std::function<void(bool, ColorBalanceSettings const&)> on_preview, ColorBalanceSettings initial)
{
    // Clamped here so that a value out of range starts at the nearest end: 150 is shown, and
    // returned on OK, as 100.
    std::vector<SliderRowSpec> const rows{
        {AdjustmentDialogText::tr("Cyan / Red"), QStringLiteral("colorBalanceCyanRed"), -100, 100,
            std::clamp(initial.cyan_red, -100, 100), {}},
        {AdjustmentDialogText::tr("Magenta / Green"), QStringLiteral("colorBalanceMagentaGreen"), -100, 100,
            std::clamp(initial.magenta_green, -100, 100), {}},
        {AdjustmentDialogText::tr("Yellow / Blue"), QStringLiteral("colorBalanceYellowBlue"), -100, 100,
            std::clamp(initial.yellow_blue, -100, 100), {}}};
    auto read = [](SpinBoxes const& spins) {
        // Filled by position: the rows above and the fields of ColorBalanceSettings have to keep
        // the same order.
        return ColorBalanceSettings{spins[0]->value(), spins[1]->value(), spins[2]->value()};
    };
    return request_adjustment_settings_dialog<ColorBalanceSettings>(parent, QStringLiteral("velmorColorBalanceDialog"),
        AdjustmentDialogText::tr("Color Balance"), QStringLiteral("colorBalancePreviewCheck"), rows, read,
        std::move(on_preview), {});
}

} // namespace velmor::ui
