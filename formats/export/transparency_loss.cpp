/*
 * Tells what a flat save in a given format would lose of a document's transparency, or of its
 * colors when a full palette must also hold a clear entry. The format and palette first suggest a
 * possible loss, which is reported only if the flattened picture has pixels it would affect. Cheap
 * tests on the document come before flattening where they can settle the answer.
 */
#include "formats/export/transparency_loss.h"

#include "core/palette/palette_entries.h"
#include "core/palette/palette_lut.h"
#include "core/pixels/layer_alpha.h"

#include "formats/registry/format_registry.h"
#include "render/flatten/flatten_rgba8.h"
#include "render/flatten/indexed_flatten.h"

#include <string>

namespace velmor::ui {

namespace {

// A bottom layer of opaque RGB over the whole canvas, drawn plainly, leaves
// no pixel transparent whatever lies above it: the flattening is spared.
bool picture_is_surely_opaque(Document const& document)
{
    // False means only that the answer is unknown, and the caller then looks at the pixels.
    if (document.layers().empty()) {
        return false;
    }
    Layer const& bottom = document.layers().front();
    Rect const canvas = Rect::from_size(document.width(), document.height());
    return bottom.kind() == LayerKind::pixel && bottom.visible() && !bottom.mask() && !bottom.clipped()
        && bottom.opacity() >= 1.0f && bottom.fill_opacity() >= 1.0f && bottom.blend_mode() == BlendMode::normal
        && bottom.pixels().format().channels == 3 && intersect_rect(bottom.bounds(), canvas) == canvas;
}

// A full palette whose indexed palette marks one of its entries transparent
// still has a place for transparent pixels.
bool marks_transparent_entry(Document const& document)
{
    auto const& indexed = document.indexed_palette();
    return indexed && indexed->transparent_index >= 0 && std::size_t(indexed->transparent_index) < 256;
}

bool marks_only_clear_or_opaque(std::string const& extension)
{
    return extension == "gif" || extension == "lbm" || extension == "iff" || extension == "bbm";
}

// Whether the window shows some pixel of the flattened picture neither clear
// nor opaque: in palette mode those of translucent entries, else any.
bool shows_half_transparency(Document const& document, PixelBuffer const& rgba)
{
    bool const palette_mode = document.palette_editing() && !document.palette_editing()->colors.empty();
    PaletteLut lut;
    if (palette_mode) {
        build_palette_editing_lut(lut, document);
        // With no translucent entry no pixel can count, so the scan is skipped.
        if (lut.translucent_entries.empty()) {
            return false;
        }
    }
    auto const bytes = rgba.data();
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        std::uint8_t const a = bytes[i + 3];
        if (a != 0 && a != 255 && (!palette_mode || lut.holds_translucent(bytes[i], bytes[i + 1], bytes[i + 2], a))) {
            return true;
        }
    }
    return false;
}

} // namespace

TransparencyLoss flat_save_transparency_loss(
    Document const& document, std::string_view format, ImageSaveOptions const& options)
{
    std::string const e = normalize_extension(format, false);
    auto const& editing = document.palette_editing();
    bool const palette_mode = editing && !editing->colors.empty();
    bool const palette_writer = e == "gif" || e == "png" || e == "tga" || e == "lbm" || e == "iff" || e == "bbm";
    TransparencyLoss loss = TransparencyLoss::none;
    // A candidate only, confirmed against the pixels at the end. A format that drops alpha takes
    // precedence over a full palette.
    if (e == "jpg" || e == "jpeg" || e == "pcx" || e == "ppm" || e == "pgm" || e == "pbm"
        || (e == "bmp" && options.bmp_encoding != bmp::Encoding::rgba32)) {
        loss = TransparencyLoss::format;
    } else if (palette_mode && editing->colors.size() >= 256 && !marks_transparent_entry(document) && palette_writer) {
        loss = TransparencyLoss::full_palette;
    }
    if (document.width() < 1 || document.height() < 1) {
        return TransparencyLoss::none;
    }
    // Reached with a full palette only when an entry is marked transparent, since otherwise the
    // loss is already set. It must come before the opaque shortcut below, which would return none
    // for a picture that still loses colors.
    if (loss == TransparencyLoss::none && palette_writer && palette_mode && editing->colors.size() >= 256
        && indexed_flatten_for_palette_mode(document).lost_colors) {
        return TransparencyLoss::full_palette_colors;
    }
    if (picture_is_surely_opaque(document)) {
        return TransparencyLoss::none;
    }
    // Nothing is lost outright here, but the formats that mark pixels only clear or opaque can
    // still lose the alphas between. The extension is tested first, which spares other formats the
    // flattening.
    if (loss == TransparencyLoss::none) {
        return marks_only_clear_or_opaque(e) && shows_half_transparency(document, flatten_document_rgba8(document))
            ? TransparencyLoss::partial_alpha
            : TransparencyLoss::none;
    }
    // In palette mode the document's own threshold decides which alphas count as transparent.
    // Otherwise the cut is 255, so even an alpha of 254 is a loss.
    std::uint8_t const cut = palette_mode ? editing->alpha_threshold : 255;
    return rgba8_has_alpha_below(flatten_document_rgba8(document), cut) ? loss : TransparencyLoss::none;
}

} // namespace velmor::ui
