#include "ui/dialogs/layer_style/layer_style_settings.h"

namespace velmor::ui {

namespace {

LayerStyleDialogRunner& runner()
{
    static LayerStyleDialogRunner installed;
    return installed;
}

} // namespace

void set_layer_style_dialog_runner(LayerStyleDialogRunner installed)
{
    runner() = std::move(installed);
}

bool layer_style_dialog_available()
{
    return static_cast<bool>(runner());
}

std::optional<LayerStyleSettings> request_layer_style_settings(QWidget*, Layer const& layer,
    LayerStylePreview const& preview, PatternStore const&, PatternLibrary*, StyleLibrary*,
    OpenPatternAsImage const& open_pattern, GradientLibrary*, RgbColor, RgbColor)
{
    if (!runner()) {
        return std::nullopt;
    }
    return runner()(layer, preview, open_pattern);
}

} // namespace velmor::ui
