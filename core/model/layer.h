#pragma once

#include "core/pixels/blend_if.h"
#include "core/pixels/blend_mode.h"
#include "core/model/layer_style.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"
#include "core/model/smart_filter_stack.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmor {

// Stored in documents: the numbers never change.
enum class LayerKind : std::int32_t {
    pixel = 0,
    group = 1,
    adjustment = 2,
    text = 3,
    vector = 4,
    smart_object = 5,
};

// A layer mask: 255 shows the layer, 0 hides it.
struct LayerMask {
    Rect bounds;                     // where the mask sits on the canvas
    PixelBuffer pixels;              // gray8, exactly the bounds' size
    std::uint8_t default_color = 255; // the mask value everywhere outside the bounds
    bool disabled = false;           // a disabled mask lets the whole layer through
};

// A Photoshop tagged block kept byte for byte so that a document read from a
// file writes back unchanged.
struct UnknownPsdBlock {
    std::string key;                 // four characters, such as "lyid"
    std::vector<std::uint8_t> data;  // the payload without key and length
    bool long_length = false;        // the block's length field is 64 bits wide
    std::int64_t source_index = -1;  // position among a file's global blocks; -1 for layer blocks

    friend bool operator==(UnknownPsdBlock const&, UnknownPsdBlock const&) = default;
};

using LayerMetadata = std::map<std::string, std::string>;

// One node of a document's layer tree, a plain value. Every change that can
// alter what the layer renders takes fresh numbers from the process-wide layer
// revision counter, so caches tell changes apart by comparing three integers.
// A writable accessor counts as a change when it is called, before the caller
// writes anything. Copies are deep but share pixel bytes (copy-on-write) and
// the immutable smart-filter stack, and keep their source's revisions.
class Layer {
public:
    Layer(unsigned long long id, std::string name, PixelBuffer pixels);
    Layer(unsigned long long id, std::string name, LayerKind kind);

    unsigned long long id() const { return id_; }
    std::string const& name() const { return name_; }
    LayerKind kind() const { return kind_; }
    bool visible() const { return visible_; }
    bool clipped() const { return clipped_; }
    float opacity() const { return opacity_; }
    float fill_opacity() const { return fill_opacity_; }
    BlendMode blend_mode() const { return blend_mode_; }
    unsigned int lock_flags() const { return lock_flags_; }
    Rect bounds() const { return bounds_; }
    PixelBuffer const& pixels() const { return pixels_; }
    std::vector<Layer> const& children() const { return children_; }
    LayerMetadata const& metadata() const { return metadata_; }
    std::optional<LayerMask> const& mask() const { return mask_; }
    std::vector<std::uint8_t> const& raw_psd_blending_ranges() const { return raw_psd_blending_ranges_; }
    std::vector<std::uint8_t> const& raw_psd_group_boundary_blending_ranges() const
    {
        return raw_psd_group_boundary_blending_ranges_;
    }
    bool blend_if_rgb_compatible() const { return blend_if_rgb_compatible_; }
    std::vector<UnknownPsdBlock> const& unknown_psd_blocks() const { return unknown_psd_blocks_; }
    LayerStyle const& layer_style() const { return layer_style_; }
    SmartFilterStack const* smart_filter_stack() const { return smart_filter_stack_.get(); }
    std::uint64_t render_revision() const { return render_revision_; }
    std::uint64_t content_revision() const { return content_revision_; }
    std::uint64_t pixel_revision() const { return pixel_revision_; }

    // The identity record when there is no payload or it cannot be read.
    LayerBlendIf blend_if() const;
    // A decoded non-identity payload on a layer whose payload is not RGB
    // compatible reports `unsupported`: its ranges mean other channels.
    BlendIfPayloadStatus blend_if_payload_status() const;

    // Writable accessors: each renews revisions when called.
    PixelBuffer& pixels();
    std::vector<Layer>& children();
    LayerMetadata& metadata();
    std::optional<LayerMask>& mask();
    std::vector<UnknownPsdBlock>& unknown_psd_blocks();
    LayerStyle& layer_style();
    // These two are kept for writing back only and renew nothing.
    std::vector<std::uint8_t>& raw_psd_blending_ranges() { return raw_psd_blending_ranges_; }
    std::vector<std::uint8_t>& raw_psd_group_boundary_blending_ranges()
    {
        return raw_psd_group_boundary_blending_ranges_;
    }

    // Makes the layer a pixel layer with bounds (0, 0, width, height).
    void set_pixels(PixelBuffer pixels);
    // Both throw std::out_of_range outside [0, 1] and for NaN.
    void set_opacity(float opacity);
    void set_fill_opacity(float opacity);
    void set_blend_mode(BlendMode mode);
    // Keeps only the three lock bits.
    void set_lock_flags(unsigned int flags);
    // Throws std::invalid_argument for a mask that is not gray8 or whose
    // bounds differ in size from its pixels.
    void set_mask(LayerMask mask);
    void clear_mask();
    // False, with nothing changed, when the current payload cannot be edited
    // and `force` is false; `force` rebuilds the payload from nothing.
    bool set_blend_if(LayerBlendIf const& blend_if, bool force);
    void set_blend_if_payload(std::vector<std::uint8_t> payload, bool rgb_compatible);
    void set_smart_filter_stack(SmartFilterStack stack);
    void clear_smart_filter_stack();
    // Appends at the top and makes the layer a group.
    void add_child(Layer child);
    void set_name(std::string name);
    void set_clipped(bool clipped);
    // Not checked against the pixels.
    void set_bounds(Rect bounds);
    void mark_render_changed();
    void set_visible(bool visible) { visible_ = visible; }
    void set_blend_if_rgb_compatible(bool compatible) { blend_if_rgb_compatible_ = compatible; }

    // A deep copy under another id; the revisions stay the source's.
    Layer clone_with_id(unsigned long long id) const;

private:
    void renew_render();
    void renew_render_and_content();
    void renew_all();
    void trace_change(char const* what) const;

    unsigned long long id_ = 0;
    std::string name_;
    LayerKind kind_ = LayerKind::pixel;
    bool visible_ = true;
    bool clipped_ = false;
    float opacity_ = 1.0f;
    float fill_opacity_ = 1.0f;
    BlendMode blend_mode_ = BlendMode::normal;
    unsigned int lock_flags_ = 0;
    Rect bounds_;
    PixelBuffer pixels_;
    std::vector<Layer> children_;
    LayerMetadata metadata_;
    std::optional<LayerMask> mask_;
    std::vector<std::uint8_t> raw_psd_blending_ranges_;
    std::vector<std::uint8_t> raw_psd_group_boundary_blending_ranges_;
    bool blend_if_rgb_compatible_ = true;
    std::vector<UnknownPsdBlock> unknown_psd_blocks_;
    LayerStyle layer_style_;
    std::shared_ptr<SmartFilterStack const> smart_filter_stack_;
    std::uint64_t render_revision_ = 0;
    std::uint64_t content_revision_ = 0;
    std::uint64_t pixel_revision_ = 0;
};

// The Photoshop layer id kept in the "lyid" block: the first block with
// exactly four bytes holding a non-zero big-endian value.
std::optional<std::uint32_t> photoshop_layer_id(Layer const& layer);
// Leaves exactly one "lyid" block, where the first one stood. Throws
// std::invalid_argument for 0.
void set_photoshop_layer_id(Layer& layer, std::uint32_t id);
// One above the largest id in the tree; when that is the largest 32-bit
// value, the smallest unused one (1 when all are used).
std::uint32_t next_photoshop_layer_id(std::vector<Layer> const& layers);

// The layer-effects reference point kept in the "fxrp" block as two
// big-endian doubles; (0, 0) without a 16-byte block.
std::pair<double, double> layer_effects_reference_point(Layer const& layer);
void set_layer_effects_reference_point(Layer& layer, double x, double y);

} // namespace velmor
