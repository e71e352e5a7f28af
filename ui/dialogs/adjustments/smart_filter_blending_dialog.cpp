#include "ui/dialogs/adjustments/smart_filter_blending_dialog.h"

#include "ui/dialogs/adjustments/adjustment_preview_scheduler.h"
#include "ui/shell/dialogs/blend_mode_names.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/dialog_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace velmor::ui {
namespace {

// Every text of this file is translated in one context; a class of its own
// lets the translation tools read the context at each call.
struct BlendingOptionsText {
    Q_DECLARE_TR_FUNCTIONS(QObject)
};

} // namespace

std::optional<SmartFilterBlendingSettings> request_smart_filter_blending_settings(QWidget* parent,
    std::function<void(bool, SmartFilterBlendingSettings const&)> on_preview, SmartFilterBlendingSettings initial)
{
    // On the heap and watched: the parent window may be destroyed during the
    // wait, taking its child dialog with it.
    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("smartFilterBlendingDialog"));
    dialog->setWindowTitle(BlendingOptionsText::tr("Smart Filter Blending Options"));
    dialog->setStyleSheet(dialog->styleSheet() + dialog_spinbox_button_style());
    auto* layout = new QVBoxLayout(dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    auto* mode = new QComboBox(dialog);
    mode->setObjectName(QStringLiteral("smartFilterBlendModeCombo"));
    add_blend_mode_items(mode);
    int const initial_index = mode->findData(int(initial.blend_mode));
    mode->setCurrentIndex(initial_index >= 0 ? initial_index : std::max(0, mode->findData(int(BlendMode::normal))));
    form->addRow(BlendingOptionsText::tr("Mode:"), mode);

    auto* row = new QWidget(dialog);
    auto* row_layout = new QHBoxLayout(row);
    row_layout->setContentsMargins(0, 0, 0, 0);
    auto* slider = new QSlider(Qt::Horizontal, row);
    slider->setObjectName(QStringLiteral("smartFilterOpacitySlider"));
    slider->setRange(0, 100);
    give_slider_working_length(slider);
    auto* spin = new QDoubleSpinBox(row);
    spin->setObjectName(QStringLiteral("smartFilterOpacitySpin"));
    spin->setRange(0.0, 100.0);
    spin->setDecimals(0);
    spin->setSingleStep(1.0);
    spin->setSuffix(BlendingOptionsText::tr("%"));
    configure_dialog_spinbox(spin, 90);
    double const opacity = std::isfinite(initial.opacity) ? std::clamp(initial.opacity, 0.0, 1.0) : 1.0;
    spin->setValue(opacity * 100.0);
    slider->setValue(int(std::lround(opacity * 100.0)));
    row_layout->addWidget(slider, 1);
    row_layout->addWidget(spin);
    form->addRow(BlendingOptionsText::tr("Opacity:"), row);

    auto* preview = new QCheckBox(BlendingOptionsText::tr("Preview"), dialog);
    preview->setObjectName(QStringLiteral("smartFilterBlendingPreviewCheck"));
    preview->setChecked(true);
    layout->addWidget(preview);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->setObjectName(QStringLiteral("smartFilterBlendingButtonBox"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    auto read = [mode, spin] {
        return SmartFilterBlendingSettings{
            BlendMode(mode->currentData().toInt()), std::clamp(spin->value() / 100.0, 0.0, 1.0)};
    };
    AdjustmentPreviewScheduler<SmartFilterBlendingSettings> scheduler(
        dialog, adjustment_preview_delivery(std::move(on_preview)));
    auto request = [&] { return AdjustmentPreviewRequest<SmartFilterBlendingSettings>{preview->isChecked(), read()}; };
    QObject::connect(slider, &QSlider::valueChanged, dialog, [spin](int value) { spin->setValue(value); });
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, dialog, [&, slider](double value) {
        {
            QSignalBlocker const quiet(slider);
            slider->setValue(int(std::lround(value)));
        }
        scheduler.schedule(request());
    });
    QObject::connect(mode, &QComboBox::currentIndexChanged, dialog, [&](int) { scheduler.schedule(request()); });
    QObject::connect(preview, &QCheckBox::toggled, dialog, [&](bool) { scheduler.emit_now(request()); });
    keep_dialog_title_in_view(*dialog);

    post_first_preview(dialog, scheduler, request);
    int const result = run_non_modal_dialog(*dialog);
    if (!dialog) {
        return std::nullopt;
    }
    std::optional<SmartFilterBlendingSettings> chosen;
    if (result == QDialog::Accepted) {
        chosen = read();
    }
    delete dialog.data();
    return chosen;
}

} // namespace velmor::ui
