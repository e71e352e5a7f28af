/*
 * Checks one parsed layer record for settings that the canvas will not show and turns each finding
 * into a sentence for the user. The functions only read the record: blocks are matched by key, a
 * few payloads are looked into, and nothing is stored between calls. unrendered_feature_notes can
 * return several sentences, while the other three return at most one, each under its own
 * condition. A blend key outside the known modes is reported by unrendered_feature_notes and keeps
 * cmyk_blending_note silent, so the two never both speak about one blend mode.
 */
#include "formats/psd/layers/unrendered_feature_notes.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string_view>
#include <utility>

#include "formats/psd/descriptors/descriptor.h"
#include "formats/psd/descriptors/descriptor_io.h"
#include "formats/psd/layers/blend_mode_keys.h"

namespace velmor::psd {

namespace {

// The modes of the saving program that have no counterpart among the 22.
constexpr std::pair<std::string_view, std::string_view> modes_drawn_as_normal[] = {
    {"diss", "Dissolve"},   {"dkCl", "Darker Color"}, {"lgCl", "Lighter Color"},
    {"hMix", "Hard Mix"},   {"vLit", "Vivid Light"},  {"lLit", "Linear Light"},
};

// Adjustment and fill kinds whose settings are not applied: their block is
// kept and written back unchanged.
constexpr std::pair<std::string_view, std::string_view> unapplied_adjustments[] = {
    {"brit", "Brightness/Contrast"}, {"CgEd", "Brightness/Contrast"}, {"expA", "Exposure"},
    {"vibA", "Vibrance"},            {"blwh", "Black & White"},       {"phfl", "Photo Filter"},
    {"mixr", "Channel Mixer"},       {"clrL", "Color Lookup"},        {"nvrt", "Invert"},
    {"post", "Posterize"},           {"thrs", "Threshold"},           {"grdm", "Gradient Map"},
    {"selc", "Selective Color"},
};
// Kept apart from the adjustments because the sentence differs: a fill layer still shows its saved
// pixels, whereas a skipped adjustment changes how the layers beneath it look.
constexpr std::pair<std::string_view, std::string_view> kept_fills[] = {
    {"SoCo", "Solid Color"}, {"GdFl", "Gradient"}, {"PtFl", "Pattern"},
};

std::string quoted(const std::string& name)
{
    return "\u201c" + name + "\u201d";
}

// True as soon as one block carries one of the keys; the payload is not looked at, so an empty or
// damaged block counts too.
bool has_block(const LayerRecord& record, std::initializer_list<std::string_view> keys)
{
    return std::any_of(record.blocks.begin(), record.blocks.end(), [&](const UnknownPsdBlock& block) {
        return std::find(keys.begin(), keys.end(), block.key) != keys.end();
    });
}

// The parameters byte says which follow: bits 0 and 2 a density byte (of the
// pixel and the vector mask), bits 1 and 3 an 8-byte feather. Full density
// and no feather change nothing.
bool mask_parameters_change_the_mask(const Bytes& parameters)
{
    if (parameters.empty()) {
        return false;
    }
    // For example, the bytes 05 ff 80 have bits 0 and 2 set: 255 at offset 1 is full density and
    // is passed over, then 128 at offset 2 returns true.
    const std::uint8_t which = parameters[0];
    std::size_t at = 1;
    // The values follow in bit order and an absent one takes no bytes, so the table must stay in
    // this order for `at` to land on the right value.
    for (const auto& [bit, width] : {std::pair{0x01, 1}, std::pair{0x02, 8}, std::pair{0x04, 1}, std::pair{0x08, 8}}) {
        if ((which & bit) == 0) {
            continue;
        }
        // A value cut off by the end of the data counts as no change.
        if (at + width > parameters.size()) {
            return false;
        }
        if (width == 1 && parameters[at] != 255) {
            return true;
        }
        if (width == 8) {
            // The feather is a big-endian double; shifting its bytes into an integer first gives
            // the same result on hosts of either byte order. NaN and negative values fail the
            // comparison below and count as no feather.
            std::uint64_t bits = 0;
            for (int i = 0; i < 8; ++i) {
                bits = (bits << 8) | parameters[at + i];
            }
            double feather = 0;
            std::memcpy(&feather, &bits, sizeof feather);
            if (feather > 0.0) {
                return true;
            }
        }
        at += width;
    }
    return false;
}

// After the master values of a hue2 payload come six colour ranges, each
// four range bounds and then its own hue, saturation and lightness; they
// change nothing when the colorize switch is on or when all are 0.
bool hue_saturation_ranges_change_colours(const LayerRecord& record)
{
    constexpr std::size_t first_range = 16;
    constexpr std::size_t range_bytes = 14;
    for (const UnknownPsdBlock& block : record.blocks) {
        // Six ranges of 14 bytes from offset 16 need 100 bytes; the size is tested before data[2],
        // the colorize switch, is read.
        if (block.key != "hue2" || block.data.size() < first_range + 6 * range_bytes || block.data[2] != 0) {
            continue;
        }
        for (std::size_t range = 0; range < 6; ++range) {
            // Steps over the four 2-byte bounds of the range: the settings of the second range are
            // bytes 16 + 14 + 8 = 38 to 43.
            const std::size_t settings = first_range + range * range_bytes + 8;
            if (std::any_of(block.data.begin() + settings, block.data.begin() + settings + 6,
                            [](std::uint8_t byte) { return byte != 0; })) {
                return true;
            }
        }
    }
    return false;
}

// A shape layer's own stroke: its "vstk" descriptor (after a version word)
// says whether it is on.
bool shape_stroke_enabled(const LayerRecord& record)
{
    for (const UnknownPsdBlock& block : record.blocks) {
        if (block.key != "vstk") {
            continue;
        }
        // The first vstk block decides. A descriptor without the key counts as a stroke that is
        // on, while one that cannot be read counts as off, so damage costs the note and not the
        // caller's work.
        try {
            BigEndianReader reader(ByteSpan(block.data.data(), block.data.size()));
            reader.read_u32();
            const DescriptorObject stroke = read_descriptor(reader);
            return descriptor_bool(stroke, "strokeEnabled", true);
        } catch (const std::exception&) {
            return false;
        }
    }
    return false;
}

// Divider types 1 and 2 are the ones treated as groups. A style that is switched off or empty
// gives no note, because nothing is missing from the picture.
bool group_effects_shown(const LayerRecord& record)
{
    const LayerStyle& style = record.layer_style;
    return (record.section_divider_type == 1 || record.section_divider_type == 2) && style.show_effects &&
           !style.empty();
}

} // namespace

std::vector<std::string> unrendered_feature_notes(const LayerRecord& record)
{
    std::vector<std::string> notes;
    const std::string name = quoted(record.name);
    if (!known_blend_mode_from_key(record.blend_key)) {
        const std::string key = key_string(record.blend_key);
        const auto known = std::find_if(std::begin(modes_drawn_as_normal), std::end(modes_drawn_as_normal),
                                        [&](const auto& mode) { return mode.first == key; });
        notes.push_back(name + " uses " +
                        (known != std::end(modes_drawn_as_normal) ? std::string(known->second)
                                                                  : "the unknown blend mode '" + key + "'") +
                        ", which is drawn as Normal");
    }
    // A shape or fill layer's pixels already hold its shape; only a vector
    // mask over other pixels changes what they show.
    if (has_block(record, {"vmsk", "vsms"}) && !has_block(record, {"SoCo", "GdFl", "PtFl", "vscg"})) {
        notes.push_back(name + " has a vector mask, which is kept but not drawn");
    }
    if (record.mask && mask_parameters_change_the_mask(record.mask->parameters)) {
        notes.push_back(name + " has a mask density or feather, which is kept but not drawn");
    }
    if (has_block(record, {"artb", "artd", "abdd"})) {
        notes.push_back(name + " is an artboard; its background colour and its clipping are kept but not drawn");
    }
    if (hue_saturation_ranges_change_colours(record)) {
        notes.push_back(name + " changes single colour ranges (Reds, Yellows and the others), which are kept but not "
                               "drawn: only its master hue, saturation and lightness are applied");
    }
    if (group_effects_shown(record)) {
        notes.push_back(name + " is a group with layer effects, which are kept but not drawn");
    }
    return notes;
}

std::optional<std::string> shape_stroke_note(const LayerRecord& record, bool base_of_clipped_layers)
{
    // The flag is tested first, so the stroke descriptor is parsed only for layers that have
    // others clipped to them.
    if (!base_of_clipped_layers || !shape_stroke_enabled(record)) {
        return std::nullopt;
    }
    return quoted(record.name) + " has a shape stroke, which is kept but drawn only as the pixels it was saved with, "
                                 "beneath the layers clipped to it";
}

std::optional<std::string> unapplied_adjustment_note(const LayerRecord& record)
{
    const std::string name = quoted(record.name);
    // Adjustments are searched through all blocks before any fill, and the first match returns: a
    // record with both brit and CgEd gets one sentence, and one with an adjustment and a fill gets
    // the adjustment's.
    for (const UnknownPsdBlock& block : record.blocks) {
        for (const auto& [key, kind] : unapplied_adjustments) {
            if (block.key == key) {
                return name + ": its " + std::string(kind) +
                       " adjustment, a kind this program does not apply, is kept and saved back unchanged; the layers "
                       "beneath it show without it";
            }
        }
    }
    for (const UnknownPsdBlock& block : record.blocks) {
        for (const auto& [key, kind] : kept_fills) {
            if (block.key == key) {
                return name + ": its " + std::string(kind) +
                       " fill is kept and saved back unchanged; the layer shows the pixels it was saved with";
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> cmyk_blending_note(const LayerRecord& record)
{
    const std::optional<BlendMode> mode = known_blend_mode_from_key(record.blend_key);
    if (!mode || *mode == BlendMode::normal || *mode == BlendMode::pass_through) {
        return std::nullopt;
    }
    return quoted(record.name) + " blends with " + blend_mode_display_name(*mode) +
           " in RGB, after its CMYK colours are converted; the program that saved it blends the inks, so the "
           "colours where it blends may differ";
}

} // namespace velmor::psd
