#pragma once

#include "core/model/document.h"
#include "render/screen/document_render.h"

#include <QRegion>

#include <functional>
#include <vector>

namespace velmor::ui {

// Renders the patches of a region: one patch per rectangle of whatever
// region it is handed.
using PatchRenderer = std::function<std::vector<RenderedDocumentPatch>(Document const&, QRegion const&)>;

// Splits the region into bands and renders them on several threads at once:
// the compositor uses one thread for areas below a few megapixels, and a
// dab or a Move step is far smaller. The patches together cover the region.
// Band heights are multiples of `row_alignment`, so a region of aligned
// blocks splits into aligned blocks.
std::vector<RenderedDocumentPatch> render_patches_in_parallel(
    Document const& document, QRegion const& region, PatchRenderer const& render, int row_alignment = 1);

// Copies of the parts of `patches` that lie inside `region`, one patch per
// rectangle of each overlap; what no patch covers is left out.
std::vector<RenderedDocumentPatch> patch_parts_within(
    std::vector<RenderedDocumentPatch> const& patches, QRegion const& region);

} // namespace velmor::ui
