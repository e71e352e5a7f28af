/*
 * Walks a layer list onto the screen target, drawing some styled layers from kept images, and
 * profiles the single-layer steps when asked. composite_screen_layers separates clipping groups
 * from single layers; composite_screen_layer filters and dispatches by kind, and returns to the
 * list walk for simple pass-through groups. For a pixel layer, layer_image_cacheable decides
 * first, and only a layer it accepts goes to composite_through_cache, which finds the image, or
 * renders and stores it, and blends it through composite_cached_layer_image. Kept images are made
 * at full opacity, so the layer's opacity is applied in that last blend.
 */
#include "render/screen_compositor.h"

#include "render/layer_tree_compositor.h"
#include "render/layer_image_cache.h"

#include "core/layer_bounds.h"

#include <bit>
#include <chrono>

namespace velmor::render_detail {

namespace {

char const* kind_name(LayerKind kind)
{
    switch (kind) {
    case LayerKind::pixel:
        return "pixel";
    case LayerKind::group:
        return "group";
    case LayerKind::adjustment:
        return "adjustment";
    case LayerKind::text:
        return "text";
    case LayerKind::vector:
        return "vector";
    case LayerKind::smart_object:
        return "smart_object";
    }
    return "unknown";
}

std::int64_t rect_area(Rect r)
{
    return r.empty() ? 0 : std::int64_t(r.width) * std::int64_t(r.height);
}

bool style_is_shown(LayerStyle const& style)
{
    return style.show_effects && !style.empty();
}

// Style and pixel values enter the key only through content_revision, so a change to either must
// change it, or the old image is found. The effects bounds give their size but not their position,
// as the image is placed by the bounds passed when it is drawn.
LayerImageKey cache_key(Layer const& layer, Rect effects_bounds, std::uint64_t document_key)
{
    LayerImageKey key;
    key.document_key = document_key;
    key.layer_id = layer.id();
    key.content_revision = layer.content_revision();
    key.opacity_bits = std::bit_cast<std::uint32_t>(layer.opacity());
    key.fill_opacity_bits = std::bit_cast<std::uint32_t>(layer.fill_opacity());
    key.blend_mode = std::int32_t(layer.blend_mode());
    key.pixel_width = layer.pixels().width();
    key.pixel_height = layer.pixels().height();
    key.effects_width = effects_bounds.width;
    key.effects_height = effects_bounds.height;
    return key;
}

// Draws a cacheable layer from the cache, or renders and stores it when it
// lies wholly in the clip. False when it was drawn directly instead.
bool composite_through_cache(ui::QImageRenderTarget& target, Layer const& layer, ScreenWalk const& walk)
{
    Rect const b = layer_bounds_with_effects(layer, layer_pixel_bounds(layer));
    Rect const r = intersect_rect(walk.context.clip, b);
    LayerImageKey const key = cache_key(layer, b, walk.document_key);
    // Looked up before the clip is tested: a kept image also serves a layer that is partly in
    // view, since only the part inside the clip is blended.
    if (std::optional<QImage> const hit = find_cached_layer_image(key)) {
        composite_cached_layer_image(target, *hit, b, walk.context.clip, layer.opacity());
        return true;
    }
    // Only a layer wholly in the clip gets an image. With bounds 100 wide and a clip that shows 64
    // of those columns, r differs from b, so the layer is drawn directly and nothing is stored.
    if (r != b) {
        composite_pixel_layer(target, layer, walk.context, nullptr);
        return false;
    }
    QImage image(b.width, b.height, QImage::Format_RGBA8888);
    if (image.isNull()) {
        // No memory for the layer's own image: draw it directly.
        composite_pixel_layer(target, layer, walk.context, nullptr);
        return false;
    }
    // A new QImage has uninitialised memory and the layer is blended over what is there, so it
    // must start out transparent.
    image.fill(Qt::transparent);
    {
        // The image is rendered at full opacity and the layer's opacity is
        // applied when it is drawn: a layer's own pixels then give the same
        // bytes from the cache as drawn directly, instead of passing through
        // an alpha byte rounded at the layer's opacity.
        Layer opaque = layer;
        opaque.set_opacity(1.0f);
        // The origin b.x, b.y lets the layer be drawn at its document coordinates, with that point
        // on the image's first pixel. The block ends this target before the image is read and
        // moved away.
        ui::QImageRenderTarget layer_target(&image, b.x, b.y);
        WalkContext const own{b, walk.context.overrides, false, nullptr, nullptr};
        composite_pixel_layer(layer_target, opaque, own, nullptr);
    }
    composite_cached_layer_image(target, image, b, walk.context.clip, layer.opacity());
    store_cached_layer_image(key, std::move(image));
    return true;
}

} // namespace

// True when an effect that would draw is of a kind the kept images do not hold; colour overlays
// and strokes are left to layer_image_cacheable. An effect that is disabled or at opacity 0 does
// not count, so a switched-off shadow does not keep a layer out of the cache.
bool style_has_uncacheable_effects(LayerStyle const& style)
{
    for (DropShadowEffect const& e : style.drop_shadows) {
        if (e.enabled && e.opacity > 0.0f) {
            return true;
        }
    }
    for (GradientOverlayEffect const& e : style.gradient_overlays) {
        if (e.enabled && e.opacity > 0.0f) {
            return true;
        }
    }
    for (PatternOverlayEffect const& e : style.pattern_overlays) {
        if (e.enabled && e.opacity > 0.0f) {
            return true;
        }
    }
    for (InnerShadowEffect const& e : style.inner_shadows) {
        if (e.enabled && e.opacity > 0.0f && e.size > 0.0f) {
            return true;
        }
    }
    for (OuterGlowEffect const& e : style.outer_glows) {
        if (e.enabled && e.opacity > 0.0f && e.size > 0.0f) {
            return true;
        }
    }
    for (InnerGlowEffect const& e : style.inner_glows) {
        if (e.enabled && e.opacity > 0.0f && e.size > 0.0f) {
            return true;
        }
    }
    for (BevelEffect const& e : style.bevels) {
        // Either opacity is enough: a highlight at 0 with a shadow at 0.5 still counts.
        if (e.enabled && e.size > 0.0f && (e.highlight_opacity > 0.0f || e.shadow_opacity > 0.0f)) {
            return true;
        }
    }
    for (SatinEffect const& e : style.satins) {
        if (e.enabled && e.opacity > 0.0f && e.size > 0.0f) {
            return true;
        }
    }
    return false;
}

// Accepts a pixel layer only when its own image can stand for it and at least one colour overlay
// or solid stroke draws. A layer without a shown style, or whose only effect is a stroke of size
// 0, is refused and so drawn directly.
bool layer_image_cacheable(Layer const& layer, LayerBoundsOverrides const* overrides)
{
    if (layer.kind() != LayerKind::pixel || find_override(overrides, layer.id()) != nullptr
        || layer.blend_mode() != BlendMode::normal || blend_if_active(layer)) {
        return false;
    }
    // The cached image keeps the layer's alpha as bytes; a fill opacity below 1
    // would be rounded into them and show one level off the direct drawing
    // beside tiles where the layer is drawn directly.
    if (layer.fill_opacity() != 1.0f) {
        return false;
    }
    if (layer.mask().has_value() && !layer.mask()->disabled) {
        return false;
    }
    PixelBuffer const& pixels = layer.pixels();
    if (pixels.empty() || !pixels_are_compositable(pixels)) {
        return false;
    }
    LayerStyle const& style = layer.layer_style();
    if (!style_is_shown(style) || style_has_uncacheable_effects(style)) {
        return false;
    }
    bool any = false;
    for (ColorOverlayEffect const& e : style.color_overlays) {
        if (e.enabled && e.opacity > 0.0f) {
            // The image is rendered over transparency, not over the real backdrop, so a blend mode
            // that depends on the backdrop cannot be kept in it. An overlay in such a mode at
            // opacity 0 never gets to this test.
            if (e.blend_mode != BlendMode::normal) {
                return false;
            }
            any = true;
        }
    }
    for (StrokeEffect const& e : style.strokes) {
        if (e.enabled && e.opacity > 0.0f && e.size > 0.0f) {
            if (e.blend_mode != BlendMode::normal || e.fill_type != StrokeFillType::color) {
                return false;
            }
            any = true;
        }
    }
    return any;
}

// Blends a kept image with its top left corner at bounds.x, bounds.y. The size comes from the
// image, not from bounds; a null image or one in another format draws nothing.
void composite_cached_layer_image(
    ui::QImageRenderTarget& target, QImage const& image, Rect bounds, Rect clip, float opacity)
{
    if (image.isNull() || image.format() != QImage::Format_RGBA8888) {
        return;
    }
    Rect const placed{bounds.x, bounds.y, image.width(), image.height()};
    Rect const rows = intersect_rect(intersect_rect(clip, placed), target.rect());
    if (rows.empty()) {
        return;
    }
    for (int y = rows.y; y < rows.y + rows.height; ++y) {
        // Steps over the columns left of the visible part at 4 bytes each: an image placed at x 10
        // whose first visible column is 14 starts 16 bytes into its line.
        std::uint8_t const* line = image.constScanLine(y - placed.y) + std::size_t(rows.x - placed.x) * 4;
        target.blend_rgba8_row(rows.x, y, line, rows.width, 4, opacity);
    }
}

// Joins a layer's name to its parent's path: "A", a tab and "B" under "Root" give "Root/A B". The
// name is cut to 140 bytes before joining, so the limit holds for each part and not for the whole
// path.
std::string profile_path(std::string const& parent_path, std::string const& name)
{
    std::string own = name.substr(0, 140);
    for (char& c : own) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    if (own.empty()) {
        own = "<unnamed>";
    }
    return parent_path.empty() ? own : parent_path + "/" + own;
}

void composite_screen_layer(ui::QImageRenderTarget& target, Layer const& layer, ScreenWalk const& walk,
    std::string const& parent_path)
{
    RenderProfile* const profile = walk.profile;
    WalkContext const& context = walk.context;
    auto const started = std::chrono::steady_clock::now();
    std::string path;
    if (profile != nullptr) {
        ++profile->visited_layers;
        path = profile_path(parent_path, layer.name());
    }
    auto record = [&](char const* outcome, Rect rect, bool counts_area) {
        if (profile == nullptr) {
            return;
        }
        auto const elapsed = std::chrono::steady_clock::now() - started;
        profile->entries.push_back(RenderProfileEntry{path, kind_name(layer.kind()), outcome, rect,
            counts_area ? rect_area(rect) : 0, std::chrono::duration<double, std::milli>(elapsed).count()});
    };

    auto skipped_for_empty_clip = [&](Rect work) {
        if (!work.empty()) {
            return false;
        }
        if (profile != nullptr) {
            ++profile->skipped_empty_clip;
        }
        record("skip_empty_clip", work, false);
        return true;
    };

    if (!layer_visible_in_render(layer, context.overrides)) {
        if (profile != nullptr) {
            ++profile->skipped_invisible;
        }
        record("skip_invisible", context.clip, false);
        return;
    }
    // Written as a negation so that a NaN opacity is skipped along with zero and negative ones.
    if (!(layer.opacity() > 0.0f)) {
        if (profile != nullptr) {
            ++profile->skipped_zero_opacity;
        }
        record("skip_zero_opacity", context.clip, false);
        return;
    }

    switch (layer.kind()) {
    case LayerKind::group: {
        if (profile != nullptr) {
            ++profile->group_layers;
        }
        if (layer.blend_mode() != BlendMode::pass_through || blend_if_active(layer)) {
            composite_isolated_group(target, layer, context);
        } else if (layer.opacity() < 1.0f || layer_has_enabled_mask(layer)) {
            composite_faded_pass_through_group(target, layer, context);
        } else {
            composite_screen_layers(target, layer.children(), walk, path);
        }
        record("group", context.clip, true);
        return;
    }
    case LayerKind::adjustment: {
        LayerBoundsOverride const* over = find_override(context.overrides, layer.id());
        // An override takes the place of the layer's bounds even when it is empty, and then the
        // adjustment covers the whole clip.
        Rect const bounds = over != nullptr ? over->bounds : layer.bounds();
        Rect const work = bounds.empty() ? context.clip : intersect_rect(context.clip, bounds);
        if (skipped_for_empty_clip(work)) {
            return;
        }
        if (profile != nullptr) {
            ++profile->adjustment_layers;
            profile->pixel_area += rect_area(work);
        }
        composite_adjustment_layer(target, layer, context);
        record("adjustment", work, true);
        return;
    }
    case LayerKind::pixel: {
        Rect const work = intersect_rect(
            context.clip, layer_bounds_with_effects(layer, layer_bounds_with_override(layer, context.overrides)));
        if (skipped_for_empty_clip(work)) {
            return;
        }
        if (profile != nullptr) {
            ++profile->pixel_layers;
            profile->pixel_area += rect_area(work);
            target.set_label(path);
        }
        char const* outcome = style_is_shown(layer.layer_style()) ? "pixel_style" : "pixel";
        if (layer_image_cacheable(layer, context.overrides)) {
            // composite_through_cache has drawn the layer whichever value it returns, so no second
            // draw may follow. True covers an image made just now as well as one found; false
            // means the layer was drawn directly and keeps its outcome.
            if (composite_through_cache(target, layer, walk)) {
                outcome = "pixel_cached_or_empty";
            }
        } else {
            composite_pixel_layer(target, layer, context, nullptr);
        }
        record(outcome, work, true);
        return;
    }
    default:
        // Text, vector and smart object layers end here: counted and recorded, with nothing drawn.
        if (profile != nullptr) {
            ++profile->skipped_unsupported;
        }
        record("skip_unsupported", context.clip, true);
        return;
    }
}

void composite_screen_layers(ui::QImageRenderTarget& target, std::vector<Layer> const& layers,
    ScreenWalk const& walk, std::string const& parent_path)
{
    std::size_t const n = layers.size();
    std::size_t i = 0;
    while (i < n) {
        Layer const& layer = layers[i];
        std::size_t const j = clipping_group_end(layers, i);
        // With pixel layer 2 as the base and 3 and 4 clipped onto it, j is 5: the three are drawn
        // together and the walk goes on at 5. On a base of another kind the walk moves up by one,
        // and the next layer starts a step of its own.
        if (j == i + 1 || layer.kind() != LayerKind::pixel) {
            composite_screen_layer(target, layer, walk, parent_path);
            ++i;
            continue;
        }
        composite_clipping_group(target, layers, i, j, walk.context);
        i = j;
    }
}

} // namespace velmor::render_detail
