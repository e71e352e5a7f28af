#pragma once

#include "core/pixels/colors.h"
#include "core/model/document_channel.h"
#include "core/model/layer.h"
#include "core/model/pattern_store.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/pixel_format.h"
#include "core/model/smart_filter_effects_store.h"
#include "core/model/smart_object_store.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmor {

struct DocumentColorState {
    ColorModel color_model = ColorModel::rgb;
    BitDepth bit_depth = BitDepth::bits_8;
    std::vector<std::uint8_t> icc_profile; // empty when none is embedded
};

// Document-level values and everything a Photoshop file carries that is kept
// for writing back.
struct DocumentMetadata {
    std::map<std::string, std::string> values;
    std::vector<UnknownPsdBlock> global_psd_blocks;
    SmartObjectStore smart_objects;
    SmartFilterEffectsStore smart_filter_effects;
    PatternStore patterns;
    std::vector<std::uint8_t> raw_global_layer_mask_info;
    std::vector<std::uint8_t> raw_image_resources;
    std::optional<PixelBuffer> composite;
};

// The values and unit codes of the PSD resolution resource: resolution unit 1
// is pixels per inch, width and height unit 1 are inches.
struct DocumentPrintSettings {
    double horizontal_resolution = 300.0;
    double vertical_resolution = 300.0;
    std::uint16_t horizontal_resolution_unit = 1;
    std::uint16_t vertical_resolution_unit = 1;
    std::uint16_t width_unit = 1;
    std::uint16_t height_unit = 1;
};

// The palette index a file gave each pixel of one layer, for the layer's
// bounds at the time. Shared by document copies: it is never written to.
struct LayerIndexPlane {
    Rect bounds;
    std::shared_ptr<std::vector<std::uint8_t> const> indices; // bounds' width x height, rows top first
};

struct IndexedPalette {
    std::vector<RgbColor> colors;
    std::uint16_t bits_per_index = 8; // 2, 4 or 8
    // The entry the file marks transparent; it stays in `colors` where the
    // file put it, so every other index keeps its place. -1 when none.
    std::int32_t transparent_index = -1;
    // Each entry's alpha in palette order, as the file lists it; an entry
    // past the end is opaque, except the transparent one, which is clear.
    std::vector<std::uint8_t> alphas;
    // By layer id: what keeps two entries of one colour apart. Writers trust
    // an index only where the pixel still shows its entry.
    std::map<unsigned long long, LayerIndexPlane> layer_indices;
};

struct PaletteEditing {
    std::vector<RgbColor> colors;
    std::uint8_t alpha_threshold = 128; // 1..255
    std::uint64_t revision = 0;         // renewed whenever the colours change
};

// In 1/32 pixel; the default 576 is 18 pixels.
struct GridSettings {
    std::int32_t horizontal_cycle = 576;
    std::int32_t vertical_cycle = 576;
};

enum class GuideOrientation : std::int32_t {
    vertical = 0,   // positioned along the width
    horizontal = 1, // positioned along the height
};

struct Guide {
    GuideOrientation orientation = GuideOrientation::vertical;
    std::int32_t position = 0; // 1/32 pixel from the left or top edge, never negative

    friend bool operator==(Guide const&, Guide const&) = default;
};

// The whole edited image, a plain value. Copies are cheap (pixel bytes,
// composites and smart-filter stacks are shared) and independent from then on.
class Document {
public:
    Document();
    // Throws std::invalid_argument for a negative width or height.
    Document(int width, int height, PixelFormat format);

    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat format() const { return format_; }
    void set_format(PixelFormat format) { format_ = format; }
    // Sets only the size. Throws std::invalid_argument for a negative value.
    void resize_canvas(int width, int height);

    DocumentColorState const& color_state() const { return color_state_; }
    DocumentColorState& color_state() { return color_state_; }
    DocumentMetadata const& metadata() const { return metadata_; }
    DocumentMetadata& metadata() { return metadata_; }
    DocumentPrintSettings const& print_settings() const { return print_settings_; }
    DocumentPrintSettings& print_settings() { return print_settings_; }
    std::optional<IndexedPalette> const& indexed_palette() const { return indexed_palette_; }
    std::optional<IndexedPalette>& indexed_palette() { return indexed_palette_; }
    std::optional<PaletteEditing> const& palette_editing() const { return palette_editing_; }
    std::optional<PaletteEditing>& palette_editing() { return palette_editing_; }
    GridSettings const& grid_settings() const { return grid_settings_; }
    GridSettings& grid_settings() { return grid_settings_; }
    std::vector<Guide> const& guides() const { return guides_; }
    std::vector<Guide>& guides() { return guides_; }
    std::vector<Layer> const& layers() const { return layers_; }
    std::vector<Layer>& layers() { return layers_; }
    std::vector<DocumentChannel> const& channels() const { return channels_; }
    std::vector<DocumentChannel>& channels() { return channels_; }
    std::optional<unsigned long long> active_layer_id() const { return active_layer_id_; }
    unsigned long long next_layer_id() const { return next_layer_id_; }
    unsigned long long next_channel_id() const { return next_channel_id_; }

    // Throws std::overflow_error when no id is left.
    unsigned long long allocate_layer_id();
    // The buffer must have the document's size; the new layer goes on top and
    // becomes active.
    Layer& add_pixel_layer(std::string name, PixelBuffer pixels);
    // Id 0 is refused; the id is not checked for uniqueness.
    Layer& add_layer(Layer layer);
    Layer* find_layer(unsigned long long id);
    Layer const* find_layer(unsigned long long id) const;
    void set_active_layer(unsigned long long id);
    void clear_active_layer() { active_layer_id_.reset(); }
    // Moves the active layer to the top-most remaining one when it went with
    // the removed layer, and drops the smart-filter records nothing uses any more.
    bool remove_layer(unsigned long long id);

    DocumentChannel& add_channel(DocumentChannel channel);
    DocumentChannel* find_channel(unsigned long long id);
    DocumentChannel const* find_channel(unsigned long long id) const;
    bool remove_channel(unsigned long long id);
    bool rename_channel(unsigned long long id, std::string name);
    bool reorder_channel(unsigned long long id, unsigned long index);
    unsigned long long allocate_channel_id();
    std::string next_alpha_channel_name() const;
    // Photoshop's 56 channels minus the colour channels of the format, and
    // one fewer when `reserve_one` is true.
    std::size_t maximum_saved_channel_count(bool reserve_one) const;

private:
    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::rgb8();
    DocumentColorState color_state_;
    DocumentMetadata metadata_;
    DocumentPrintSettings print_settings_;
    std::optional<IndexedPalette> indexed_palette_;
    std::optional<PaletteEditing> palette_editing_;
    GridSettings grid_settings_;
    std::vector<Guide> guides_;
    std::vector<Layer> layers_;
    std::vector<DocumentChannel> channels_;
    std::optional<unsigned long long> active_layer_id_;
    unsigned long long next_layer_id_ = 1;
    unsigned long long next_channel_id_ = 1;
};

} // namespace velmor
