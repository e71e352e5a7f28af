#pragma once

#include "core/pixels/colors.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"
#include "filters/engine/filter_recipe.h"
#include "filters/engine/filter_registry.h"

#include <QRegion>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace velmor::ui {

class FilterLookLibrary;

enum class VisualFilterGalleryOutcome : std::int32_t {
    Cancelled = 0, // the dialog was rejected
    NoEffects = 1, // "Apply" with an empty stack
    Recipe = 2,    // "Apply" with at least one applied effect
};

struct VisualFilterGalleryResult {
    VisualFilterGalleryOutcome outcome = VisualFilterGalleryOutcome::Cancelled;
    // Only for Recipe: every applied effect, bottom first, disabled entries
    // and entries at zero opacity included; the caller decides what counts.
    std::optional<FilterRecipe> recipe;
};

// What the live canvas preview callback receives: the "Live Canvas Preview"
// check and the whole stack (none when it is empty).
struct VisualFilterGalleryPreview {
    bool enabled = true;
    std::optional<FilterRecipe> recipe;
};

// A full-resolution result of the caller's exact renderer, in the
// coordinates of the caller's source.
struct VisualFilterGalleryExactPreview {
    bool enabled = true;
    FilterRecipe recipe;
    std::shared_ptr<FilterRenderResult const> result;
};

using VisualFilterGalleryLivePreview = std::function<void(VisualFilterGalleryPreview const&)>;
// Called on the gallery's worker threads; no result means "render the proxy".
using VisualFilterGalleryExactRenderer =
    std::function<std::optional<FilterRenderResult>(FilterRecipe const&, FilterProgress const*)>;
using VisualFilterGalleryExactPreviewCallback = std::function<void(VisualFilterGalleryExactPreview const&)>;

// The "Visual Filters & Looks" dialog over the source pixels (8-bit RGB or
// RGBA) that lie at `source_rect`'s left and top in document coordinates,
// where `selection` lies too (empty: none). Runs non-modally until the user
// applies or cancels, saves the gallery settings and returns the recipe.
// Without a look library the dialog uses its own over the default folder.
// The callbacks may be empty; the exact renderer must be safe to call from
// worker threads.
VisualFilterGalleryResult request_visual_filter_gallery(QWidget* parent, PixelBuffer const& source, Rect source_rect,
    QRegion const& selection, FilterRegistry const& registry, RgbColor foreground, RgbColor background,
    VisualFilterGalleryLivePreview live_canvas_preview, FilterLookLibrary* look_library,
    VisualFilterGalleryExactRenderer exact_renderer, VisualFilterGalleryExactPreviewCallback exact_preview);

} // namespace velmor::ui
