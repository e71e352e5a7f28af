#include "ui/main_window/filters/adjustment_command_support.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/shell/dialogs/dialog_position.h"

#include <QCoreApplication>

namespace velmor::ui {

QString adjustment_command_text(char const* text)
{
    // The callers mark their literals for lupdate in this context.
    return QCoreApplication::translate("QMainWindow", text);
}

RgbColor rgb_color_from_qcolor(QColor const& color)
{
    return RgbColor{static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
        static_cast<std::uint8_t>(color.blue())};
}

Document* AdjustmentCommandTarget::document() const
{
    if (services == nullptr || !services->session_document || session_id == 0) {
        return nullptr;
    }
    return services->session_document(session_id);
}

CanvasWidget* AdjustmentCommandTarget::canvas() const
{
    if (services == nullptr || !services->session_canvas || session_id == 0) {
        return nullptr;
    }
    return services->session_canvas(session_id);
}

Layer* AdjustmentCommandTarget::layer() const
{
    Document* open = document();
    return open != nullptr && layer_id != 0 ? open->find_layer(layer_id) : nullptr;
}

void AdjustmentCommandTarget::show_status(QString const& text) const
{
    if (services != nullptr && services->show_status) {
        services->show_status(text);
    }
}

void AdjustmentCommandTarget::refresh(QRect const& rect) const
{
    if (CanvasWidget* view = canvas()) {
        view->document_changed(rect);
    }
}

void AdjustmentCommandTarget::refresh_whole_document() const
{
    if (CanvasWidget* view = canvas()) {
        view->document_changed();
    }
}

AdjustmentCommandTarget active_adjustment_target(AdjustmentWindowServices const& services)
{
    AdjustmentCommandTarget target;
    target.services = &services;
    target.session_id = services.active_session_id ? services.active_session_id() : 0;
    if (Document* open = target.document(); open != nullptr && open->active_layer_id()) {
        target.layer_id = *open->active_layer_id();
    }
    return target;
}

ProcessingOperationScope::ProcessingOperationScope(CanvasWidget* canvas) : canvas_(canvas)
{
    if (canvas_) {
        canvas_->begin_processing_operation(QString());
    }
}

ProcessingOperationScope::~ProcessingOperationScope()
{
    if (canvas_) {
        canvas_->end_processing_operation();
    }
}

void ProcessingOperationScope::tick() const
{
    if (canvas_) {
        canvas_->tick_processing_operation();
    }
}

std::unique_ptr<QProgressDialog> make_apply_progress_dialog(
    QWidget& window, QString const& name, QString const& object_name)
{
    auto dialog = std::make_unique<QProgressDialog>(
        QCoreApplication::translate("QMainWindow", "Applying %1...").arg(name), QCoreApplication::translate("QMainWindow", "Cancel"), 0, 100, &window);
    dialog->setObjectName(object_name);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(1000);
    remember_dialog_position(*dialog);
    dialog->setValue(0);
    return dialog;
}

} // namespace velmor::ui

#include "ui/dialogs/adjustments/adjustment_pixel_routines.h"

#include <algorithm>

namespace velmor::ui {

LevelsAdjustment normalized_levels(LevelsAdjustment levels)
{
    LevelsRecord const master = levels_master_record(levels);
    set_levels_master_record(levels, master);
    levels.red = clamp_levels_record(levels.red);
    levels.green = clamp_levels_record(levels.green);
    levels.blue = clamp_levels_record(levels.blue);
    return levels;
}

AdjustmentSettings levels_adjustment_settings(LevelsAdjustment const& levels)
{
    AdjustmentSettings settings;
    settings.kind = AdjustmentKind::levels;
    settings.levels = normalized_levels(levels);
    return settings;
}

AdjustmentSettings curves_adjustment_settings(CurvesAdjustment const& curves)
{
    AdjustmentSettings settings;
    settings.kind = AdjustmentKind::curves;
    settings.curves = curves;
    return settings;
}

AdjustmentSettings hue_saturation_adjustment_settings(HueSaturationSettings const& values)
{
    AdjustmentSettings settings;
    settings.kind = AdjustmentKind::hue_saturation;
    settings.hue_saturation = to_hue_saturation_adjustment(values);
    return settings;
}

AdjustmentSettings color_balance_adjustment_settings(ColorBalanceSettings const& values)
{
    AdjustmentSettings settings;
    settings.kind = AdjustmentKind::color_balance;
    settings.cyan_red = std::clamp(values.cyan_red, -100, 100);
    settings.magenta_green = std::clamp(values.magenta_green, -100, 100);
    settings.yellow_blue = std::clamp(values.yellow_blue, -100, 100);
    return settings;
}

QString adjustment_command_name(AdjustmentKind kind)
{
    switch (kind) {
    case AdjustmentKind::curves:
        return QCoreApplication::translate("QMainWindow", "Curves");
    case AdjustmentKind::hue_saturation:
        return QCoreApplication::translate("QMainWindow", "Hue/Saturation");
    case AdjustmentKind::color_balance:
        return QCoreApplication::translate("QMainWindow", "Color Balance");
    default:
        return QCoreApplication::translate("QMainWindow", "Levels");
    }
}

} // namespace velmor::ui
