#pragma once

#include "core/warp/homography.h"
#include "core/pixels/pixel_buffer.h"
#include "core/warp/warp_mesh.h"
#include "render/screen/layer_substitution_render.h"
#include "ui/canvas/render/display_mips.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

namespace velmor::ui {

// An open warp: the 4 x 4 mesh in the layer's own pixel space, its placement
// on the document, and the images its preview draws from.
struct WarpState {
    bool active = false;
    bool handle_drag = false;
    int drag_handle = -1;
    std::optional<std::uint64_t> layer_id;
    WarpMeshGrid mesh;
    WarpMeshGrid start_mesh;
    Homography placement{};
    Homography inverse_placement{};
    double source_width = 0.0;
    double source_height = 0.0;
    QString style = QStringLiteral("warpCustom");
    double style_value = 0.0;
    QImage source_image;
    // The linked mask over the source image's area, warped with it: null
    // when the layer's mask stays where it is.
    QImage mask_source;
    QImage background_image;
    QImage preview_image;
    // Zoomed out, the shown image's halved copies.
    mutable KeyedDisplayMips preview_mips;
    // The resampled layer the last preview substituted, its memory used
    // again by the next drag step of the same size.
    PixelBuffer preview_pixels;
    // The document under the warped layer, kept for the previews of one
    // warp; made with the background.
    LayerSubstitutionRender preview_render;
    bool is_smart_object = false;
    // A free transform was folded into the placement, so even an unchanged
    // mesh has something to commit.
    bool free_transform_folded = false;
};

// A changed warp kept while a free transform works on its result; the final
// commit bakes it once from its own source with the free transform folded in.
struct PendingWarp {
    bool present = false;
    bool changed = false;
    bool is_smart_object = false;
    WarpMeshGrid mesh;
    WarpMeshGrid start_mesh;
    Homography placement{};
    double source_width = 0.0;
    double source_height = 0.0;
    QString style = QStringLiteral("warpCustom");
    double style_value = 0.0;
    QImage source_image;
    QImage mask_source;
};

} // namespace velmor::ui
