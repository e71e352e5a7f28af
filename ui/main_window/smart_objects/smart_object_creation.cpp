// The smart-object commands that make embedded contents: Place Embedded,
// Replace Contents, Convert to Smart Object and New Smart Object via Copy.
// Each builds its result on a working copy and takes its undo step only
// once nothing can fail, so a refusal keeps the redo history too.
#include "ui/main_window/smart_objects/smart_object_commands.h"

#include "core/model/document.h"
#include "core/model/layer_bounds.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/layer_tree.h"
#include "core/model/pattern_store.h"
#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_placement.h"
#include "core/model/smart_object_store.h"
#include "formats/bridge/image_bridge.h"
#include "formats/psd/document_io.h"
#include "formats/psd/smart_objects/placed_layer_authoring.h"
#include "render/screen/document_render.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/canvas_waited_work.h"
#include "ui/main_window/smart_objects/smart_object_files.h"
#include "ui/main_window/smart_objects/smart_object_previews.h"
#include "ui/main_window/smart_objects/smart_object_rebinding.h"
#include "ui/main_window/smart_objects/smart_object_texts.h"
#include "ui/shell/localization/window_texts.h"
#include "ui/shell/helpers/layer_predicates.h"
#include "ui/shell/helpers/layer_tree_clone.h"
#include "ui/shell/smart_objects/smart_object_contents.h"
#include "ui/shell/smart_objects/smart_object_decode.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <utility>

namespace velmor::ui {

namespace {

constexpr char const* blank_creator = "    ";

// A pixel layer showing `picture` that is an embedded smart object placed
// as given, with a freshly authored placed-layer block of its own.
Layer embedded_smart_object_layer(
    unsigned long long id, std::string name, QImage const& picture, Rect bounds, SmartObjectPlacement const& placement)
{
    Layer layer(id, std::move(name), pixels_from_image_rgba(picture));
    layer.set_bounds(bounds);
    std::string const placed = generate_smart_object_uuid();
    set_layer_smart_object_metadata(layer, placement, placed, "SoLd", "", "velmor_raster");
    psd::Bytes payload = psd::author_placed_layer_sold_payload(placement, placed, nullptr);
    layer.unknown_psd_blocks().push_back(UnknownPsdBlock{"SoLd", std::move(payload), false, -1});
    return layer;
}

SmartObjectPlacement rectangle_placement(std::string uuid, double x, double y, double w, double h, double width,
    double height, double resolution)
{
    SmartObjectPlacement placement;
    placement.source_uuid = std::move(uuid);
    placement.transform = {x, y, x + w, y, x + w, y + h, x, y + h};
    placement.width = width;
    placement.height = height;
    placement.resolution = resolution;
    return placement;
}

// Moves a copied layer and what it positions in canvas coordinates.
void move_copied_layer(Layer& layer, int dx, int dy, int width, int height)
{
    Rect bounds = layer.bounds();
    bounds.x += dx;
    bounds.y += dy;
    layer.set_bounds(bounds);
    // A linked mask is moved with the layer's stored transforms below; moving
    // it here as well would shift it twice.
    if (std::as_const(layer).mask() && !layer_mask_linked(layer)) {
        layer.mask()->bounds.x += dx;
        layer.mask()->bounds.y += dy;
    }
    translate_moved_layer_metadata(layer, dx, dy, width, height);
    if (!std::as_const(layer).children().empty()) {
        for (Layer& child : layer.children()) {
            move_copied_layer(child, dx, dy, width, height);
        }
    }
}

// A layer before its children, each list bottom to top: the order in which
// converted layers are stacked in their new contents.
void collect_roots_in_order(std::vector<Layer> const& layers, std::vector<std::uint64_t> const& roots,
    std::vector<Layer const*>& out)
{
    for (Layer const& layer : layers) {
        if (std::find(roots.begin(), roots.end(), layer.id()) != roots.end()) {
            out.push_back(&layer);
        }
        collect_roots_in_order(layer.children(), roots, out);
    }
}

Layer const* active_layer_of(Document const& document)
{
    return document.active_layer_id() ? document.find_layer(*document.active_layer_id()) : nullptr;
}

} // namespace

void SmartObjectCommands::place_embedded()
{
    if (!services_.has_active_document()) {
        return;
    }
    QString const path = services_.choose_embeddable_file(
        SmartObjectTexts::tr("Place Embedded"), QStringLiteral("placeEmbeddedFileDialog"));
    if (!path.isEmpty()) {
        place_embedded_with_path(path);
    }
}

void SmartObjectCommands::place_embedded_with_path(QString const& path)
{
    if (!services_.has_active_document()) {
        return;
    }
    QString const failed_title = SmartObjectTexts::tr("Place failed");
    QString const failed_name = QStringLiteral("placeEmbeddedFailedMessageBox");
    QFileInfo const info(path);
    // The file dialog closes before the file is read, and a large picture is
    // read, decoded and resampled while the canvas shows it is working.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Document& document = services_.document();
    struct Placed {
        std::optional<SharedBytes> bytes;
        SmartObjectSource source;
        std::optional<SmartObjectPlacement> placement;
        std::optional<SmartObjectImage> rendered;
        bool decoded = false;
    };
    Placed placed = run_while_canvas_waits(services_.canvas(),
        [path, name = info.fileName().toStdString(), uuid = generate_smart_object_uuid(), width = document.width(), height = document.height(),
            resolution = document.print_settings().horizontal_resolution] {
            Placed out;
            out.bytes = read_smart_object_file(path);
            if (!out.bytes) {
                return out;
            }
            out.source.name = name;
            out.source.file_type = file_type_for_extension(out.source.name);
            out.source.data = *out.bytes;
            std::optional<QImage> const picture
                = classify_smart_object_contents(out.source) == SmartObjectContentsKind::unavailable
                ? std::nullopt
                : decode_smart_object_source_image(out.source);
            if (!picture) {
                return out;
            }
            out.decoded = true;
            double const d = smart_object_source_dpi(out.source);
            double const r = resolution > 0 ? resolution : 72.0;
            double const canvas_width = r * picture->width() / d;
            double const canvas_height = r * picture->height() / d;
            double scale = 1.0;
            if (canvas_width > width || canvas_height > height) {
                scale = std::min(width / canvas_width, height / canvas_height);
            }
            double const w = canvas_width * scale;
            double const h = canvas_height * scale;
            out.placement = rectangle_placement(uuid, (width - w) / 2.0, (height - h) / 2.0,
                w, h, picture->width(), picture->height(), d);
            out.rendered = render_smart_object_pixels(*picture, *out.placement, TransformInterpolation::Bicubic);
            return out;
        });
    if (!placed.bytes) {
        services_.show_critical(failed_title, SmartObjectTexts::tr("Could not read %1").arg(path), failed_name);
        return;
    }
    if (!placed.decoded || !placed.rendered) {
        services_.show_critical(failed_title, SmartObjectTexts::tr("Could not decode %1").arg(info.fileName()), failed_name);
        return;
    }
    if (!services_.has_active_document()) {
        return;
    }
    SmartObjectSource const& source = placed.source;
    SharedBytes const* bytes = &*placed.bytes;
    SmartObjectPlacement const& placement = *placed.placement;
    std::optional<SmartObjectImage> const& rendered = placed.rendered;
    std::string const uuid = placement.source_uuid;

    Document working = document;
    SmartObjectSource& added = working.metadata().smart_objects.add_embedded(uuid, source.name, source.file_type, *bytes);
    added.creator = blank_creator;
    Layer layer = embedded_smart_object_layer(working.allocate_layer_id(), info.completeBaseName().toStdString(),
        rendered->image, rendered->bounds, placement);
    std::uint64_t const id = working.add_layer(std::move(layer)).id();
    working.set_active_layer(id);
    services_.push_undo_snapshot(SmartObjectTexts::tr("Place Embedded"));
    document = std::move(working);
    show_committed(SmartObjectTexts::tr("Placed %1 as a smart object").arg(info.fileName()));
}

bool SmartObjectCommands::replace_guard(std::string& source_uuid, bool report)
{
    Document const& document = services_.document();
    Layer const* layer = active_layer_of(document);
    auto refuse = [&](char const* text) {
        if (report) {
            services_.show_status(SmartObjectTexts::tr(text));
        }
        return false;
    };
    if (layer == nullptr || !layer_is_smart_object(*layer)) {
        return refuse(QT_TRANSLATE_NOOP("SmartObjectCommands", "Select a smart object layer first"));
    }
    if (!smart_object_lock_reason(*layer).empty()) {
        return refuse(QT_TRANSLATE_NOOP("SmartObjectCommands", "This smart object can only be preserved, not edited"));
    }
    SmartObjectSource const* source = document.metadata().smart_objects.find(smart_object_source_uuid(*layer));
    if (source == nullptr || source->kind != SmartObjectSourceKind::embedded || !source->data) {
        return refuse(
            QT_TRANSLATE_NOOP("SmartObjectCommands", "This smart object's contents are not embedded in the document"));
    }
    source_uuid = source->uuid;
    return true;
}

void SmartObjectCommands::replace_contents()
{
    if (!services_.has_active_document()) {
        return;
    }
    std::string uuid;
    if (!replace_guard(uuid, true)) {
        return;
    }
    QString const path = services_.choose_embeddable_file(
        SmartObjectTexts::tr("Replace Smart Object Contents"), QStringLiteral("replaceSmartObjectContentsFileDialog"));
    if (!path.isEmpty()) {
        replace_contents_with_path(path);
    }
}

void SmartObjectCommands::replace_contents_with_path(QString const& path)
{
    if (!services_.has_active_document()) {
        return;
    }
    std::string old_uuid;
    if (!replace_guard(old_uuid, false)) {
        return;
    }
    QString const failed_title = SmartObjectTexts::tr("Replace failed");
    QString const failed_name = QStringLiteral("replaceSmartObjectFailedMessageBox");
    std::optional<SharedBytes> const bytes = read_smart_object_file(path);
    if (!bytes || (*bytes)->empty()) {
        services_.show_critical(failed_title, SmartObjectTexts::tr("Could not read %1").arg(path), failed_name);
        return;
    }
    QFileInfo const info(path);
    SmartObjectSource source;
    source.name = info.fileName().toStdString();
    source.file_type = file_type_for_extension(source.name);
    source.data = *bytes;
    SmartObjectContentsKind const kind = classify_smart_object_contents(source);
    if (kind == SmartObjectContentsKind::readable_only || kind == SmartObjectContentsKind::unavailable) {
        services_.show_critical(failed_title,
            SmartObjectTexts::tr("%1 is not a file type Velmor can embed and edit").arg(info.fileName()), failed_name);
        return;
    }
    std::optional<QImage> const picture = decode_smart_object_source_image(source);
    if (!picture) {
        services_.show_critical(
            failed_title, SmartObjectTexts::tr("Could not decode %1").arg(info.fileName()), failed_name);
        return;
    }
    Document& document = services_.document();
    SmartObjectRebind rebind;
    rebind.mode = SmartObjectRebindMode::replace;
    rebind.source_uuid = old_uuid;
    rebind.picture = *picture;
    rebind.source_dpi = smart_object_source_dpi(source);
    rebind.new_source_uuid = generate_smart_object_uuid();
    rebind.old_base = smart_object_file_base_name(document.metadata().smart_objects.find(old_uuid)->name);
    rebind.new_base = info.completeBaseName().toStdString();

    Document working = document;
    working.metadata().smart_objects.add_embedded(rebind.new_source_uuid, source.name, source.file_type, *bytes).creator
        = blank_creator;
    if (!rebind_smart_object_layers(working, rebind)) {
        services_.show_status(SmartObjectTexts::tr("Could not rebuild the Smart Filter preview and cache"));
        return;
    }
    working.metadata().smart_objects.remove(old_uuid);
    services_.push_undo_snapshot(SmartObjectTexts::tr("Replace Smart Object Contents"));
    document = std::move(working);
    show_committed(SmartObjectTexts::tr("Replaced smart object contents with %1").arg(info.fileName()));
}

void SmartObjectCommands::convert_for_smart_filters()
{
    if (!services_.has_active_document()) {
        return;
    }
    Document const& document = services_.document();
    Layer const* layer = document.active_layer_id() ? document.find_layer(*document.active_layer_id()) : nullptr;
    if (layer == nullptr || layer->kind() != LayerKind::pixel || layer_is_smart_object(*layer)) {
        services_.show_status(WindowTexts::tr("Select a normal pixel layer to convert for Smart Filters"));
        return;
    }
    convert_to_smart_object();
}

void SmartObjectCommands::convert_to_smart_object()
{
    if (!services_.has_active_document() || services_.refuse_while_preview_locked()) {
        return;
    }
    services_.finish_active_text_editor();
    Document& document = services_.document();
    std::vector<std::uint64_t> const selected = services_.selected_or_active_layer_ids();
    std::vector<unsigned long long> const roots
        = root_drop_layer_ids(document.layers(), std::vector<unsigned long long>(selected.begin(), selected.end()));
    if (roots.empty()) {
        services_.show_status(SmartObjectTexts::tr("Select layers to convert to a smart object"));
        return;
    }
    for (unsigned long long id : roots) {
        Layer const* root = std::as_const(document).find_layer(id);
        if (root != nullptr && layer_tree_contains_smart_filters(*root)) {
            services_.show_status(
                SmartObjectTexts::tr("Smart Objects with Smart Filters cannot be wrapped in another Smart Object yet"));
            return;
        }
    }
    std::vector<Layer const*> ordered;
    collect_roots_in_order(std::as_const(document).layers(), std::vector<std::uint64_t>(roots.begin(), roots.end()),
        ordered);
    Rect area{};
    for (Layer const* root : ordered) {
        area = unite_rect(area, layer_render_bounds(*root));
    }
    if (ordered.empty() || area.empty()) {
        services_.show_status(SmartObjectTexts::tr("The selected layers have no pixels to convert"));
        return;
    }
    Layer const& topmost = *ordered.back();
    std::uint64_t const top_id = topmost.id();
    std::string const top_name = topmost.name();

    // One layer keeps how it meets the layers below: its blend mode, opacity
    // and clipping go to the smart object, and its contents hold it plain.
    // Inside the contents there is nothing below to blend with or clip to.
    bool const single_layer = ordered.size() == 1 && topmost.kind() != LayerKind::group;
    Document contents(area.width, area.height, document.format());
    contents.print_settings() = document.print_settings();
    for (Layer const* root : ordered) {
        Layer copy = *root;
        if (single_layer) {
            copy.set_blend_mode(BlendMode::normal);
            copy.set_opacity(1.0f);
            copy.set_clipped(false);
        }
        move_copied_layer(copy, -area.x, -area.y, area.width, area.height);
        std::vector<SmartObjectSource> sources;
        collect_referenced_smart_object_sources(copy, document.metadata().smart_objects, sources);
        for (SmartObjectSource const& source : sources) {
            contents.metadata().smart_objects.adopt(source);
        }
        std::vector<PatternResource> patterns;
        collect_referenced_pattern_resources(copy, document.metadata().patterns, patterns);
        for (PatternResource const& pattern : patterns) {
            contents.metadata().patterns.adopt(pattern);
        }
        contents.add_layer(std::move(copy));
    }
    psd::WriteOptions options;
    options.psb = true;
    SharedBytes bytes;
    try {
        bytes = std::make_shared<std::vector<std::uint8_t> const>(psd::DocumentIo::write_layered_rgb8(contents, options));
    } catch (std::exception const& error) {
        services_.show_critical(SmartObjectTexts::tr("Convert failed"), QString::fromUtf8(error.what()),
            QStringLiteral("convertSmartObjectFailedMessageBox"));
        return;
    }
    QImage const picture = qimage_from_document(contents, true).convertToFormat(QImage::Format_RGBA8888);
    if (picture.isNull()) {
        services_.show_status(SmartObjectTexts::tr("The selected layers have no pixels to convert"));
        return;
    }

    Document working = document;
    std::string const uuid = generate_smart_object_uuid();
    working.metadata().smart_objects.add_embedded(
        uuid, (top_name.empty() ? std::string("Layer") : top_name) + ".psb", "8BPB", bytes);
    SmartObjectPlacement const placement = rectangle_placement(uuid, area.x, area.y, area.width, area.height,
        area.width, area.height, document.print_settings().horizontal_resolution);
    Layer converted = embedded_smart_object_layer(top_id, top_name, picture, area, placement);
    if (single_layer) {
        converted.set_blend_mode(topmost.blend_mode());
        converted.set_opacity(topmost.opacity());
        converted.set_clipped(topmost.clipped());
    }
    LayerLocation<std::vector<Layer>> const location = find_layer_location(working.layers(), top_id);
    if (!location) {
        services_.show_status(SmartObjectTexts::tr("The selected layers have no pixels to convert"));
        return;
    }
    (*location->first)[location->second] = std::move(converted);
    for (Layer const* root : ordered) {
        if (root->id() != top_id) {
            working.remove_layer(root->id());
        }
    }
    working.set_active_layer(top_id);
    services_.push_undo_snapshot(SmartObjectTexts::tr("Convert to Smart Object"));
    document = std::move(working);
    show_committed(SmartObjectTexts::tr("Converted to a smart object; click its badge to edit its contents"));
}

void SmartObjectCommands::new_via_copy()
{
    if (!services_.has_active_document()) {
        return;
    }
    Document& document = services_.document();
    Layer const* layer = active_layer_of(document);
    if (layer == nullptr || !layer_is_smart_object(*layer)) {
        services_.show_status(SmartObjectTexts::tr("Select a smart object layer first"));
        return;
    }
    SmartObjectSource const* source = document.metadata().smart_objects.find(smart_object_source_uuid(*layer));
    if (source == nullptr || source->kind != SmartObjectSourceKind::embedded || !source->data) {
        services_.show_status(SmartObjectTexts::tr("This smart object's contents are not embedded in the document"));
        return;
    }
    std::optional<SmartObjectPlacement> placement = smart_object_placement_from_layer(*layer);
    if (!placement) {
        services_.show_status(SmartObjectTexts::tr("This smart object can only be preserved, not edited"));
        return;
    }
    QString const cannot_copy = SmartObjectTexts::tr("Smart Filter cache data could not be duplicated safely");
    if (!smart_filter_records_available_for_clone(*layer, document.metadata().smart_filter_effects, nullptr)) {
        services_.show_status(cannot_copy);
        return;
    }
    std::uint64_t const layer_id = layer->id();
    Document working = document;
    std::string const uuid = generate_smart_object_uuid();
    SmartObjectSource const old_source = *source;
    working.metadata().smart_objects.add_embedded(uuid, old_source.name, old_source.file_type, old_source.data).creator
        = old_source.creator;
    std::optional<Layer> copy
        = clone_layer_tree_with_document_ids(working, *std::as_const(working).find_layer(layer_id), nullptr, nullptr);
    LayerLocation<std::vector<Layer>> const location = find_layer_location(working.layers(), layer_id);
    if (!copy || !location) {
        services_.show_status(cannot_copy);
        return;
    }
    copy->set_name(layer->name() + " copy");
    placement->source_uuid = uuid;
    store_smart_object_placement(*copy, *placement);
    mark_layer_smart_object_block_dirty(*copy);
    std::uint64_t const copy_id = copy->id();
    location->first->insert(location->first->begin() + static_cast<std::ptrdiff_t>(location->second) + 1,
        std::move(*copy));
    working.set_active_layer(copy_id);
    services_.push_undo_snapshot(SmartObjectTexts::tr("New Smart Object via Copy"));
    document = std::move(working);
    show_committed(SmartObjectTexts::tr("Created an independent smart object copy"));
}

} // namespace velmor::ui
