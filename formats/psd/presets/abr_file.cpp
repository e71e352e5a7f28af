/*
 * Reads brush files into bitmap brushes with their spacing, angle, roundness and dynamics.
 * read_abr picks one of two layouts by version: read_legacy takes entries that carry their own
 * spacing, while read_sectioned first collects the sample and descriptor blocks and then joins
 * decoded tips with settings from the descriptor. Both send their bitmaps through decode_sample,
 * which draws on one pixel budget per file and trims the tip, and then through accept_tip. Trouble
 * inside one entry becomes a warning through guarded_entry, whereas a broken block or legacy entry
 * frame throws and fails the whole file.
 */
#include "formats/psd/presets/abr_file.h"

#include "formats/psd/descriptors/descriptor_io.h"
#include "formats/psd/presets/preset_values.h"
#include "formats/psd/primitives/packbits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace velmor::psd {

namespace {

// Longest side of a tip, tested before trimming. A 16-bit tip at this limit has 32 MiB of raw
// samples.
constexpr std::int64_t max_side = 4096;
// 256 Mi decoded tip pixels per file: PackBits lets a few kilobytes claim
// thousands of full-size tips.
constexpr std::uint64_t max_file_pixels = 268435456;

[[noreturn]] void fail(const std::string& message)
{
    throw std::runtime_error(message);
}

// A bitmap trimmed to its painted area, one byte per pixel, row by row.
struct Tip {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;
};

// Pixels decoded so far, counted before trimming and shared by the entries of one file. Sixteen
// tips of 4096 x 4096 use up the limit exactly; a seventeenth raises BudgetExceeded.
struct SampleBudget {
    std::uint64_t pixels = 0;
};

// Raised for a tip that would pass the file's pixel budget.
struct BudgetExceeded {};

// Bounds, depth and compression, then the rows; nothing when the sample has
// no painted pixel.
std::optional<Tip> decode_sample(BigEndianReader& reader, SampleBudget& budget)
{
    // 64-bit, so that subtracting edges of opposite sign cannot overflow.
    const std::int64_t top = read_i32(reader);
    const std::int64_t left = read_i32(reader);
    const std::int64_t bottom = read_i32(reader);
    const std::int64_t right = read_i32(reader);
    const std::uint16_t depth = reader.read_u16();
    const std::uint8_t compression = reader.read_u8();
    const std::int64_t width = right - left;
    const std::int64_t height = bottom - top;
    if (width <= 0 || height <= 0) {
        fail("brush has empty bounds");
    }
    if (width > max_side || height > max_side) {
        fail("brush is larger than 4096px");
    }
    if (depth != 8 && depth != 16) {
        fail("brush depth is not 8 or 16 bit");
    }
    if (compression > 1) {
        fail("Unknown ABR brush compression mode");
    }
    const std::uint64_t pixel_count = static_cast<std::uint64_t>(width * height);
    // Tested before any memory is reserved; the pixels are charged only after the rows have been
    // decoded.
    if (budget.pixels + pixel_count > max_file_pixels) {
        throw BudgetExceeded{};
    }
    const std::size_t sample_bytes = depth / 8;
    const std::size_t row_bytes = static_cast<std::size_t>(width) * sample_bytes;
    const std::size_t rows = static_cast<std::size_t>(height);
    std::vector<std::uint8_t> pixels;
    if (compression == 0) {
        // Checked before allocating, so a short entry cannot claim 32 MiB.
        reader.require(row_bytes * rows);
    } else {
        // Packed rows have no fixed size, so only their table of two-byte lengths can be required
        // in advance.
        reader.require(rows * 2);
    }
    pixels.reserve(static_cast<std::size_t>(pixel_count));
    auto append_row = [&](ByteSpan row) {
        for (std::size_t x = 0; x < row.size(); x += sample_bytes) {
            pixels.push_back(row[x]); // the high byte of a 16-bit sample
        }
    };
    if (compression == 0) {
        for (std::size_t y = 0; y < rows; ++y) {
            append_row(reader.read_span(row_bytes));
        }
    } else {
        std::vector<std::uint16_t> counts(rows);
        for (auto& count : counts) {
            count = reader.read_u16();
        }
        for (std::uint16_t count : counts) {
            const Bytes row = decode_packbits(reader.read_span(count), row_bytes, nullptr);
            append_row(row);
        }
    }
    budget.pixels += pixel_count;
    // The minima start past the far edge and the maxima at -1, so the first painted pixel sets all
    // four, and max_x stays -1 when there is none. A 16-bit sample below 256 counts as unpainted,
    // as only its high byte was kept.
    std::int32_t min_x = static_cast<std::int32_t>(width), min_y = static_cast<std::int32_t>(height);
    std::int32_t max_x = -1, max_y = -1;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            if (pixels[static_cast<std::size_t>(y) * width + x] != 0) {
                min_x = std::min(min_x, x);
                max_x = std::max(max_x, x);
                min_y = std::min(min_y, y);
                max_y = std::max(max_y, y);
            }
        }
    }
    if (max_x < 0) {
        return std::nullopt;
    }
    Tip tip;
    tip.width = max_x - min_x + 1;
    tip.height = max_y - min_y + 1;
    // Nothing to trim, so the buffer is handed over instead of copied.
    if (tip.width == width && tip.height == height) {
        tip.pixels = std::move(pixels);
        return tip;
    }
    tip.pixels.reserve(static_cast<std::size_t>(tip.width) * tip.height);
    for (std::int32_t y = min_y; y <= max_y; ++y) {
        // max_x is the last painted column, hence the + 1 for the exclusive end: painted columns 2
        // to 5 copy 4 bytes per row.
        const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
        tip.pixels.insert(tip.pixels.end(), row + min_x, row + max_x + 1);
    }
    return tip;
}

struct BrushSettings {
    std::string name;
    std::optional<double> spacing;
    double angle = 0.0;
    double roundness = 100.0;
    BrushDynamics dynamics;
};

// One group of dynamics settings. The defaults also stand for a group that is missing, so its kind
// goes through control_from_kind like a stored 0.
struct DynamicsValues {
    double jitter = 0.0;
    double minimum = 0.0;
    std::int64_t kind = 0;
    std::int32_t steps = 25;
};

// Integer items truncated toward zero, saturating; NaN and infinity count
// as absent.
std::int64_t truncated(const DescriptorObject& object, std::string_view key, std::int64_t fallback)
{
    const std::optional<double> value = finite_descriptor_number(object, key);
    if (!value) {
        return fallback;
    }
    // Clamped before the cast, because converting a double that the integer type cannot hold is
    // undefined. The 32-bit bounds also make the later narrowing of the step count lossless.
    return static_cast<std::int64_t>(std::clamp(std::trunc(*value), -2147483648.0, 2147483647.0));
}

double number(const DescriptorObject& object, std::string_view key, double fallback)
{
    return finite_descriptor_number(object, key).value_or(fallback);
}

DynamicsValues dynamics_values(const DescriptorObject& preset, std::string_view key)
{
    DynamicsValues values;
    const DescriptorObject* object = descriptor_object(preset, key);
    if (!object) {
        return values;
    }
    // Jitter may reach 10, that is 1000 percent, because scatter uses the full range; the other
    // users cut it to 1 themselves.
    values.jitter = std::clamp(number(*object, "jitter", 0.0) / 100.0, 0.0, 10.0);
    values.minimum = std::clamp(number(*object, "Mnm ", 0.0) / 100.0, 0.0, 1.0);
    values.kind = truncated(*object, "bVTy", 0);
    // At least one step, even when the file stores 0 or a negative number.
    values.steps = static_cast<std::int32_t>(std::max<std::int64_t>(1, truncated(*object, "fStp", 25)));
    return values;
}

// The file's control kinds: 0 is the global pen setting for size, roundness
// and opacity (table A), off for angle (B) and scatter and count (C).
BrushDynamicsControl control_from_kind(std::int64_t kind, char table)
{
    using C = BrushDynamicsControl;
    // Kinds 6 and 7 have a meaning only for angle, while an unknown kind is treated like 0. Kind 7
    // thus gives direction for B and off for A and C, whereas kind 9 gives global for A and off
    // for the others.
    switch (kind) {
    case 0:
        return table == 'A' ? C::global : C::off;
    case 1:
        return C::fade;
    case 2:
        return C::pen_pressure;
    case 3:
        return C::pen_tilt;
    case 4:
        return C::stylus_wheel;
    case 5:
        return C::pen_rotation;
    case 6:
        return table == 'B' ? C::initial_direction : C::off;
    case 7:
        return table == 'B' ? C::direction : C::off;
    default:
        return table == 'A' ? C::global : C::off;
    }
}

BrushSettings settings_from_preset(const DescriptorObject& preset, const DescriptorObject& tip,
                                   std::vector<std::string>& warnings)
{
    BrushSettings settings;
    settings.name = std::string(descriptor_text(preset, "Nm  ").value_or(""));
    // `preset` is the outer object and `tip` the bitmap description inside it. Spacing counts only
    // as a finite Double or UnitFloat: 25 becomes 0.25, 0 is raised to 0.01, and any other kind
    // leaves it empty.
    if (const DescriptorValue* spacing = descriptor_value(tip, "Spcn");
        spacing && (spacing->kind == DescriptorValueKind::Double || spacing->kind == DescriptorValueKind::UnitFloat) &&
        std::isfinite(spacing->double_value)) {
        settings.spacing = std::clamp(spacing->double_value / 100.0, 0.01, 10.0);
    }
    settings.angle = number(tip, "Angl", 0.0);
    settings.roundness = std::clamp(number(tip, "Rndn", 100.0), 1.0, 100.0);

    BrushDynamics& d = settings.dynamics;
    // Each group is read only when its switch is on. Otherwise the BrushDynamics defaults stay,
    // even if the preset still holds values for that group.
    if (descriptor_bool(preset, "useTipDynamics", false)) {
        const DynamicsValues size = dynamics_values(preset, "szVr");
        d.size_jitter = std::clamp(size.jitter, 0.0, 1.0);
        d.size_control = control_from_kind(size.kind, 'A');
        d.size_fade_steps = size.steps;
        // The preset's own minimumDiameter wins over the minimum inside szVr. The fallback is
        // turned back into percent because the result is divided by 100 again: a stored 30 is 0.3
        // in `size`, 30 here and 0.3 at the end.
        d.minimum_diameter = std::clamp(number(preset, "minimumDiameter", size.minimum * 100.0) / 100.0, 0.0, 1.0);
        const DynamicsValues angle = dynamics_values(preset, "angleDynamics");
        d.angle_jitter = std::clamp(angle.jitter, 0.0, 1.0);
        d.angle_control = control_from_kind(angle.kind, 'B');
        d.angle_fade_steps = angle.steps;
        const DynamicsValues roundness = dynamics_values(preset, "roundnessDynamics");
        d.roundness_jitter = std::clamp(roundness.jitter, 0.0, 1.0);
        d.roundness_control = control_from_kind(roundness.kind, 'A');
        d.roundness_fade_steps = roundness.steps;
        d.minimum_roundness = std::clamp(number(preset, "minimumRoundness", 25.0) / 100.0, 0.0, 1.0);
        d.flip_x_jitter = descriptor_bool(preset, "flipX", false);
        d.flip_y_jitter = descriptor_bool(preset, "flipY", false);
    }
    if (descriptor_bool(preset, "useScatter", false)) {
        const DynamicsValues scatter = dynamics_values(preset, "scatterDynamics");
        d.scatter = scatter.jitter;
        d.scatter_control = control_from_kind(scatter.kind, 'C');
        d.scatter_fade_steps = scatter.steps;
        d.scatter_both_axes = descriptor_bool(preset, "bothAxes", false);
        d.count = static_cast<std::int32_t>(rounded_clamped(number(preset, "Cnt ", 1.0), 1, 16));
        const DynamicsValues count = dynamics_values(preset, "countDynamics");
        d.count_jitter = std::clamp(count.jitter, 0.0, 1.0);
        d.count_control = control_from_kind(count.kind, 'C');
        d.count_fade_steps = count.steps;
    }
    if (descriptor_bool(preset, "usePaintDynamics", false)) {
        const DynamicsValues opacity = dynamics_values(preset, "opVr");
        d.opacity_jitter = std::clamp(opacity.jitter, 0.0, 1.0);
        d.minimum_opacity = opacity.minimum;
        d.opacity_control = control_from_kind(opacity.kind, 'A');
        d.opacity_fade_steps = opacity.steps;
    }

    // The ignored features of a brush are joined into one warning, such as "texture, dual brush",
    // instead of one each.
    std::string unsupported;
    auto note = [&](const char* feature) { unsupported += (unsupported.empty() ? "" : ", ") + std::string(feature); };
    if (descriptor_bool(preset, "useTexture", false)) {
        note("texture");
    }
    if (const DescriptorObject* dual = descriptor_object(preset, "dualBrush");
        dual && descriptor_bool(*dual, "useDualBrush", false)) {
        note("dual brush");
    }
    if (descriptor_bool(preset, "useColorDynamics", false)) {
        note("color dynamics");
    }
    if (!unsupported.empty()) {
        warnings.push_back("Brush \"" + (settings.name.empty() ? std::string("(unnamed)") : settings.name) +
                           "\": unsupported dynamics ignored (" + unsupported + ")");
    }
    return settings;
}

std::vector<BrushSettings> read_settings(ByteSpan body, std::vector<std::string>& warnings)
{
    BigEndianReader reader(body);
    if (reader.read_u32() != 16) {
        fail("Unsupported ABR descriptor version");
    }
    const DescriptorObject root = read_descriptor(reader);
    std::vector<BrushSettings> settings;
    const DescriptorValue* presets = descriptor_value(root, "Brsh");
    // A descriptor without the list is no error: the brushes are then loaded without names and
    // settings.
    if (!presets || presets->kind != DescriptorValueKind::List) {
        return settings;
    }
    for (const DescriptorValue& element : presets->list) {
        if (element.kind != DescriptorValueKind::Object || !element.object) {
            continue;
        }
        const DescriptorObject* tip = descriptor_object(*element.object, "Brsh");
        // Presets whose tip is not a bitmap are left out, since they have no sample to be paired
        // with. The order of the rest must be kept, because read_sectioned pairs by position.
        if (!tip || tip->class_id != "sampledBrush") {
            continue;
        }
        settings.push_back(settings_from_preset(*element.object, *tip, warnings));
    }
    return settings;
}

// Runs one brush entry; a failure becomes the entry's warning.
template <typename Decode>
void guarded_entry(std::size_t number, std::vector<std::string>& warnings, Decode decode)
{
    // BudgetExceeded does not derive from std::exception, so read_abr would not catch it and it
    // needs its own handler here. Both callers have already taken the entry's bytes from the outer
    // reader, so after a failure their loops go on with the next entry.
    try {
        decode();
    } catch (const BudgetExceeded&) {
        warnings.push_back("Skipped brush " + std::to_string(number) + ": the file exceeds the total brush pixel limit");
    } catch (const std::exception& failure) {
        warnings.push_back("Skipped unreadable brush " + std::to_string(number) + ": " + failure.what());
    }
}

void accept_tip(std::optional<Tip> tip, AbrBrush brush, std::size_t number, AbrReadResult& result)
{
    // An empty tip adds a warning but no brush, so the count of accepted brushes stays as it was.
    if (!tip) {
        result.warnings.push_back("Skipped empty brush " + std::to_string(number));
        return;
    }
    brush.width = tip->width;
    brush.height = tip->height;
    brush.pixels = std::move(tip->pixels);
    result.brushes.push_back(std::move(brush));
}

void read_legacy(BigEndianReader& reader, std::uint16_t version, AbrReadResult& result)
{
    const std::uint16_t count = reader.read_u16();
    SampleBudget budget;
    for (std::size_t number = 1; number <= count; ++number) {
        const std::uint16_t type = reader.read_u16();
        const std::uint32_t length = reader.read_u32();
        // With a wrong length the start of the next entry is unknown, so this fails the file and
        // not just one brush.
        if (length > reader.remaining()) {
            fail("ABR brush entry is truncated");
        }
        BigEndianReader body(reader.read_span(length));
        if (type != 2) {
            result.warnings.push_back("Skipped computed (non-bitmap) brush " + std::to_string(number));
            continue;
        }
        guarded_entry(number, result.warnings, [&] {
            AbrBrush brush;
            // The order of the reads is the layout: 4 unused bytes, spacing in percent, a name in
            // version 2 only, then 9 unused bytes, which leave `body` at the bounds that
            // decode_sample reads first.
            body.skip(4);
            brush.spacing = std::clamp(body.read_u16() / 100.0, 0.01, 10.0);
            if (version == 2) {
                brush.name = read_descriptor_unicode_string(body);
            }
            body.skip(1);
            body.skip(8);
            accept_tip(decode_sample(body, budget), std::move(brush), number, result);
        });
    }
}

void read_sectioned(BigEndianReader& reader, AbrReadResult& result)
{
    const std::uint16_t subversion = reader.read_u16();
    if (subversion != 1 && subversion != 2) {
        fail("Unsupported ABR subversion " + std::to_string(subversion));
    }
    // The walk only notes where the two blocks lie, because the samples need the descriptor, which
    // may come after them. When a key occurs twice, the last block counts.
    ByteSpan samples;
    ByteSpan descriptor;
    // A block header takes 12 bytes: signature, key and length. Fewer bytes at the end are
    // ignored.
    while (reader.remaining() >= 12) {
        if (key_string(read_signature(reader)) != "8BIM") {
            fail("ABR tagged block has a corrupt signature");
        }
        const std::string key = key_string(read_signature(reader));
        const std::uint32_t length = reader.read_u32();
        if (length > reader.remaining()) {
            fail("ABR tagged block is truncated");
        }
        const ByteSpan body = reader.read_span(length);
        if (key == "samp") {
            samples = body;
        } else if (key == "desc") {
            descriptor = body;
        }
        // A length of 10 is followed by 2 padding bytes; the cap accepts a last block without
        // them.
        reader.skip(std::min<std::size_t>((4 - length % 4) % 4, reader.remaining()));
    }
    // No brush is added, so read_abr reports that the file holds none.
    if (samples.empty()) {
        return;
    }
    std::vector<BrushSettings> settings;
    if (!descriptor.empty()) {
        // Collected apart, so that warnings from a descriptor that fails halfway are dropped along
        // with its settings. Such a failure costs the names and settings but not the bitmaps.
        std::vector<std::string> setting_warnings;
        try {
            settings = read_settings(descriptor, setting_warnings);
            result.warnings.insert(result.warnings.end(), setting_warnings.begin(), setting_warnings.end());
        } catch (const std::exception& failure) {
            settings.clear();
            result.warnings.push_back(std::string("Brush names unavailable: ") + failure.what());
        }
    }
    // Bytes between the start of an entry and its bounds, which depend on the subversion and are
    // skipped unread.
    const std::size_t skipped = subversion == 1 ? 47 : 301;
    BigEndianReader entries(samples);
    SampleBudget budget;
    for (std::size_t number = 1; entries.remaining() >= 4; ++number) {
        const std::uint64_t length = entries.read_u32();
        const std::uint64_t rounded = (length + 3) / 4 * 4; // 64-bit: no wrap near 2^32
        // Unlike a bad block length, a cut tail does not fail the file: the brushes before it are
        // kept.
        if (rounded > entries.remaining()) {
            result.warnings.push_back("Ignored a truncated trailing brush entry");
            break;
        }
        const ByteSpan entry = entries.read_span(static_cast<std::size_t>(rounded));
        guarded_entry(number, result.warnings, [&] {
            // Only the stated length is handed on, so padding cannot be taken for sample data: a
            // length of 5 uses up 8 bytes of `entries` but gives `body` 5.
            BigEndianReader body(entry.first(static_cast<std::size_t>(length)));
            body.skip(skipped);
            std::optional<Tip> tip = decode_sample(body, budget);
            AbrBrush brush;
            // Settings are looked up by the number of brushes accepted so far, so this must run
            // before accept_tip adds the new one. When there are fewer settings than tips, the
            // later brushes keep the AbrBrush defaults.
            if (tip && settings.size() > result.brushes.size()) {
                const BrushSettings& paired = settings[result.brushes.size()];
                brush.name = paired.name;
                if (paired.spacing) {
                    brush.spacing = *paired.spacing;
                }
                brush.angle = paired.angle;
                brush.roundness = paired.roundness;
                brush.dynamics = paired.dynamics;
            }
            accept_tip(std::move(tip), std::move(brush), number, result);
        });
    }
}

} // namespace

// Gives either a result with at least one brush and an empty error, or nothing and a message.
// Warnings gathered before a failure are lost with the result.
std::optional<AbrReadResult> read_abr(ByteSpan data, std::string& error)
{
    error.clear();
    AbrReadResult result;
    try {
        BigEndianReader reader(data);
        const std::uint16_t version = reader.read_u16();
        if (version == 1 || version == 2) {
            read_legacy(reader, version, result);
        } else if (version == 6 || version == 7 || version == 10) {
            read_sectioned(reader, result);
        } else {
            error = "Unsupported ABR version " + std::to_string(version);
            return std::nullopt;
        }
    } catch (const std::exception& failure) {
        error = failure.what();
        return std::nullopt;
    }
    // Also reached when every entry was skipped with a warning, so a caller that gets a result
    // need not test for an empty list.
    if (result.brushes.empty()) {
        error = "The file contains no sampled (bitmap) brushes";
        return std::nullopt;
    }
    return result;
}

} // namespace velmor::psd
