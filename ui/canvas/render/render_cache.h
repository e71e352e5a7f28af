#pragma once

#include "ui/canvas/render/display_mips.h"

#include "core/model/document.h"
#include "render/screen/document_render.h"

#include <QImage>
#include <QRegion>
#include <QSize>

#include <cstdint>
#include <vector>

namespace velmor::ui {

// Counters of the canvas's render work, reported by the stress test.
struct RenderCacheDiagnostics {
    std::int32_t full_refreshes = 0;
    std::int32_t partial_patches = 0;
    std::int32_t move_precommit_patches = 0;
    std::int32_t forced_refreshes = 0;
    std::int32_t dirty_region_batches = 0;
    std::int32_t dirty_region_rects = 0;
    std::int64_t dirty_region_pixels = 0;
    std::int32_t move_preview_patch_reuses = 0;
    std::int32_t processing_overlays_shown = 0;
    std::int32_t processing_overlay_frames = 0;
    std::int32_t move_outline_previews = 0;
};

// The composite of the whole document that the canvas paints from, with the
// halved copies drawn below 100 %. It never renders by itself: the canvas
// hands it full images and patches.
class RenderCache {
public:
    QImage const& image() const { return image_; }
    bool stale() const { return stale_; }
    void mark_stale();
    // Current: not stale and of the document's size.
    bool current(QSize document_size) const;
    RenderCacheDiagnostics const& diagnostics() const { return diagnostics_; }
    RenderCacheDiagnostics& diagnostics() { return diagnostics_; }

    // Forgets the image and the counters; the cache is stale.
    void reset();
    // Takes a full render: a null image leaves the cache stale.
    void set_full_image(QImage image);
    // Seeds the cache from the merged image a file carried, when it has the
    // document's size, 8 bits and at least four channels, so a picture shows
    // before any render. The stored composite is removed from the metadata
    // either way: it goes stale with the first edit.
    bool seed_from_stored_composite(Document& document);
    // Copies the patches that lie wholly inside the document and match their
    // rectangles' sizes; returns whether any was copied.
    bool patch(std::vector<RenderedDocumentPatch> const& patches, QSize document_size);

    void invalidate_display_mips();
    // The image to draw at this zoom: the cache itself from 100 %, else the
    // halved copy for the zoom's mip level, built on first use.
    QImage const& display_image_for_zoom(double zoom);
    std::size_t display_mip_count() const { return mips_.size(); }
    // The image to paint at this zoom: below 50 % a premultiplied copy of
    // the halved level, made on first use and patched with it. A painter
    // scales that format about twice as fast and to the same pixels, since
    // it premultiplies any other format before it interpolates.
    QImage const& painter_image_for_zoom(double zoom);
    // Off, painter_image_for_zoom hands out the levels themselves.
    void set_painter_copies_enabled_for_testing(bool enabled) { painter_copies_enabled_ = enabled; }

private:
    void patch_painter_mips(QRect changed);

    QImage image_;
    bool stale_ = true;
    RenderCacheDiagnostics diagnostics_;
    std::vector<QImage> mips_;
    std::vector<QImage> painter_mips_; // null where not asked for yet
    QSize mips_source_size_{-1, -1};
    bool painter_copies_enabled_ = true;
};

// Where a change notification leads: patches of `region` (padded for layer
// effects and clipped to the document), a full re-render, or nothing at all
// when the change lies outside the document.
struct DocumentChangePlan {
    enum class Kind { nothing, patch, full };
    Kind kind = Kind::full;
    QRegion region;
};

// A change of more than half the document, or of more than 64 rectangles, is
// cheaper to render whole than patch by patch.
DocumentChangePlan plan_document_change(QRegion const& region, QSize document_size, int effect_padding);


} // namespace velmor::ui
