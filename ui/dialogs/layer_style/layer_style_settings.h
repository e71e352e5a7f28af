#pragma once

#include "core/model/layer.h"
#include "core/model/pattern_store.h"
#include "core/pixels/blend_if.h"
#include "core/pixels/blend_mode.h"
#include "core/pixels/colors.h"
#include "core/model/layer_style.h"

#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace velmor::ui {

class PatternLibrary;
class StyleLibrary;
class GradientLibrary;

// What the Layer Style dialog hands back, and passes to each live preview.
struct LayerStyleSettings {
    int opacity = 100; // percent
    BlendMode blend_mode = BlendMode::normal;
    LayerStyle layer_style;
    LayerBlendIf blend_if;
    // The user chose to replace a Blend If payload that could not be decoded.
    bool replace_unsupported_blend_if = false;
    int fill_opacity = 100; // percent
};

using LayerStylePreview = std::function<void(LayerStyleSettings const&)>;

// The three libraries the dialog offers; any may be null.
struct LayerStyleLibraries {
    PatternLibrary* patterns = nullptr;
    StyleLibrary* styles = nullptr;
    GradientLibrary* gradients = nullptr;
};

// Libraries the caller is still making while the dialog opens: `ready` says
// at once whether they are made; `wait` blocks until they are and returns
// them. The dialog's first page needs none of them.
struct DeferredLayerStyleLibraries {
    std::function<bool()> ready;
    std::function<LayerStyleLibraries()> wait;
};
using OpenPatternAsImage = std::function<void(QString const& name, PixelBuffer const& pixels)>;

// Takes the dialog's place while installed, so the window's command can be
// driven without one; empty (the default) runs the dialog.
using LayerStyleDialogRunner = std::function<std::optional<LayerStyleSettings>(
    Layer const& layer, LayerStylePreview const& preview, OpenPatternAsImage const& open_pattern)>;
void set_layer_style_dialog_runner(LayerStyleDialogRunner runner);

// Runs the "Layer Style" dialog on the layer and returns the edited settings,
// or nothing when it is cancelled. Every change is sent to `preview`; the
// dialog never changes the layer and changes the pattern store only by
// adopting patterns it re-keyed. Null libraries disable what needs them.
std::optional<LayerStyleSettings> request_layer_style_settings(QWidget* parent, Layer const& layer,
    LayerStylePreview const& preview, PatternStore* document_patterns, PatternLibrary* pattern_library,
    StyleLibrary* style_library, OpenPatternAsImage const& open_pattern, GradientLibrary* gradient_library,
    RgbColor foreground, RgbColor background);
// The same with libraries that may still be in the making: the dialog opens
// without waiting for them and takes them when they are made, or waits for
// them the moment a page or command needs them; it opens beside
// `previewed_area` (the layer on the screen) where the screen has room.
std::optional<LayerStyleSettings> request_layer_style_settings(QWidget* parent, Layer const& layer,
    LayerStylePreview const& preview, PatternStore* document_patterns, DeferredLayerStyleLibraries const& libraries,
    OpenPatternAsImage const& open_pattern, RgbColor foreground, RgbColor background,
    QRect const& previewed_area = {});

} // namespace velmor::ui
