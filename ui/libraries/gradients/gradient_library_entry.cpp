#include "ui/libraries/gradients/gradient_library_entry.h"

#include "core/adjust/style_gradient_sampling.h"
#include "core/presets/builtin_gradient_presets.h"

#include <QCoreApplication>
#include <QImage>

#include <algorithm>

namespace velmor::ui {

QPixmap gradient_thumbnail(GradientDefinition const& definition, int width, int height)
{
    int const w = std::max(width, 16);
    int const h = std::max(height, 8);
    QImage image(w, h, QImage::Format_RGB32);
    LayerStyleGradient const gradient = to_layer_style_gradient(definition);
    for (int x = 0; x < w; ++x) {
        auto const c = gradient_color(gradient, float(double(x) / double(w - 1)));
        QRgb const pixel = qRgb(c.r, c.g, c.b);
        for (int y = 0; y < h; ++y) {
            reinterpret_cast<QRgb*>(image.scanLine(y))[x] = pixel;
        }
    }
    return QPixmap::fromImage(image);
}

QString gradient_library_entry_display_name(GradientLibraryEntry const& entry)
{
    BuiltinGradientPreset const* preset = find_builtin_gradient_preset(entry.id.toStdString());
    if (preset != nullptr && entry.name == QLatin1String(preset->name)) {
        return QCoreApplication::translate("QObject", preset->name);
    }
    return entry.name;
}

QString gradient_folder_display_name(QString const& folder)
{
    for (BuiltinGradientPreset const& preset : builtin_gradient_presets()) {
        if (folder == QLatin1String(preset.category)) {
            return QCoreApplication::translate("QObject", preset.category);
        }
    }
    return folder;
}

} // namespace velmor::ui
