#pragma once

#include "core/model/document.h"
#include "core/model/layer.h"

#include <QHash>
#include <QPixmap>

#include <cstdint>

class QListWidget;

namespace velmor::ui {

// Layer rows show 28 x 28 thumbnails, drawn by hand (never a scaled
// composite): a checkerboard under the layer's own pixels, a folder, a "T"
// for text or the icon of an adjustment.
inline constexpr int layer_thumbnail_size = 28;

QPixmap render_layer_thumbnail(Layer const& layer);
QPixmap render_layer_mask_thumbnail(LayerMask const& mask);

// One cached layer: both pixmaps with the content revision each was made
// from (the content revision moves on mask changes too). Revisions come
// from a process-wide counter, so the cache is keyed by id alone.
struct LayerThumbnailEntry {
    std::uint64_t content_revision = 0;
    QPixmap content;
    std::uint64_t mask_revision = 0;
    QPixmap mask;
};

class LayerThumbnailCache {
public:
    // The cached pixmap, rendered again only when the layer's content
    // revision moved.
    QPixmap content(Layer const& layer);
    // Null, without touching the cache, for a layer without a mask.
    QPixmap mask(Layer const& layer);

    // Drops the entries whose id is neither in `shown` nor a layer of the
    // document (layers in collapsed folders keep their entries).
    void prune(Document const& document, std::vector<std::uint64_t> const& shown);
    void clear() { entries_.clear(); }

    std::size_t size() const { return static_cast<std::size_t>(entries_.size()); }
    bool contains(std::uint64_t id) const { return entries_.contains(id); }
    // How many thumbnails were drawn: what a cache hit saves.
    std::uint64_t renders() const { return renders_; }

private:
    QHash<std::uint64_t, LayerThumbnailEntry> entries_;
    std::uint64_t renders_ = 0;
};

struct LayerThumbnailRefreshCounts {
    int content_refreshed = 0;
    int content_skipped = 0;
    int mask_refreshed = 0;
    int mask_skipped = 0;
};

// Swaps the thumbnails of the Layers list's existing rows in place, by the
// labels' revision properties, without rebuilding a row; then prunes the
// cache. Only pixel and text layers' content thumbnails follow the pixels.
LayerThumbnailRefreshCounts refresh_layer_row_thumbnails(QListWidget* list, Document const& document,
    LayerThumbnailCache& cache);

// "content_refreshed=N content_skipped=N mask_refreshed=N mask_skipped=N".
QString layer_thumbnail_refresh_detail(LayerThumbnailRefreshCounts const& counts);

} // namespace velmor::ui
