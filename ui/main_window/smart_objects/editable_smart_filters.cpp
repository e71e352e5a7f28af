#include "ui/main_window/smart_objects/editable_smart_filters.h"

#include "ui/main_window/smart_objects/smart_object_texts.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace velmor::ui {

namespace {

// What each kind is stored as, in kind order (index 0 is kind 1).
struct EditableKindRow {
    char const* smart_filter_id;
    char const* entry_name;
    char const* filter_class;
    std::int32_t filter_id;
};

constexpr EditableKindRow editable_kind_rows[] = {
    {"velmor.smart_filters.gaussian_blur", "Gaussian Blur...", "GsnB", 1198747202},
    {"velmor.smart_filters.high_pass", "High Pass...", "HghP", 1214736464},
    {"velmor.smart_filters.median", "Median...", "Mdn ", 1298427424},
    {"velmor.smart_filters.dust_and_scratches", "Dust && Scratches...", "DstS", 1148417107},
    {"velmor.smart_filters.surface_blur", "Surface Blur...", "surfaceBlur", 854},
};

// A kind that is not editable reads as Gaussian Blur rather than out of
// the table; callers check the kind first.
EditableKindRow const& editable_kind_row(SmartFilterKind kind)
{
    int const value = static_cast<int>(kind);
    return editable_kind_rows[value >= 1 && value <= 5 ? value - 1 : 0];
}

std::optional<std::int64_t> smart_filter_integer_parameter(FilterInvocation const& invocation, char const* key)
{
    auto const found = invocation.parameters.find(key);
    if (found == invocation.parameters.end()) {
        return std::nullopt;
    }
    if (auto const* value = std::get_if<std::int64_t>(&found->second)) {
        return *value;
    }
    return std::nullopt;
}

// The radius as every kind first reads it; a value that is no number at
// all (NaN included) reads as 1, like a missing one.
double smart_filter_radius_value(FilterInvocation const& invocation)
{
    auto const found = invocation.parameters.find("radius");
    if (found == invocation.parameters.end()) {
        return 1.0;
    }
    if (auto const* integer = std::get_if<std::int64_t>(&found->second)) {
        if (*integer < 1) {
            return 0.1;
        }
        return *integer > 1000 ? 1000.0 : static_cast<double>(*integer);
    }
    if (auto const* real = std::get_if<double>(&found->second); real != nullptr && !std::isnan(*real)) {
        return std::clamp(*real, 0.1, 1000.0);
    }
    return 1.0;
}

std::int32_t smart_filter_clamped_integer(std::int64_t value, std::int32_t low, std::int32_t high)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, low, high));
}

FilterDialogParameter smart_filter_radius_row(int minimum, int maximum, double value, double real_minimum, double real_maximum)
{
    FilterDialogParameter row;
    row.label = SmartFilterTexts::tr("Radius");
    row.object_name = QStringLiteral("filterRadius");
    row.key = "radius";
    row.minimum = minimum;
    row.maximum = maximum;
    row.default_value = static_cast<int>(value);
    row.suffix = SmartFilterTexts::tr(" px");
    row.type = 1;
    row.value = value;
    row.exact_minimum = real_minimum;
    row.exact_maximum = real_maximum;
    row.step = 0.01;
    return row;
}

FilterDialogParameter smart_filter_integer_row(QString const& label, QString const& object_name, std::string key, int minimum,
    int maximum, int value, QString const& suffix)
{
    FilterDialogParameter row;
    row.label = label;
    row.object_name = object_name;
    row.key = std::move(key);
    row.minimum = minimum;
    row.maximum = maximum;
    row.default_value = value;
    row.suffix = suffix;
    row.type = 0;
    row.value = static_cast<long long>(value);
    row.exact_minimum = minimum;
    row.exact_maximum = maximum;
    row.step = 1.0;
    return row;
}

FilterDialogParameter smart_filter_threshold_row(int minimum, int value)
{
    return smart_filter_integer_row(SmartFilterTexts::tr("Threshold"), QStringLiteral("filterThreshold"), "threshold",
        minimum, 255, value, QString());
}

} // namespace

bool smart_filter_kind_is_editable(SmartFilterKind kind)
{
    int const value = static_cast<int>(kind);
    return value >= 1 && value <= 5;
}

QString editable_smart_filter_id(SmartFilterKind kind)
{
    return QString::fromLatin1(editable_kind_row(kind).smart_filter_id);
}

EditableSmartFilterTexts editable_smart_filter_texts(SmartFilterKind kind)
{
    switch (kind) {
    case SmartFilterKind::high_pass:
        return {SmartFilterTexts::tr("High Pass"), SmartFilterTexts::tr("Add High Pass Smart Filter"),
            SmartFilterTexts::tr("Added High Pass as a Smart Filter"),
            SmartFilterTexts::tr("Added another High Pass Smart Filter"),
            SmartFilterTexts::tr("Edit High Pass Smart Filter"), SmartFilterTexts::tr("Updated High Pass Smart Filter"),
            SmartFilterTexts::tr("Cancelled High Pass")};
    case SmartFilterKind::median:
        return {SmartFilterTexts::tr("Median"), SmartFilterTexts::tr("Add Median Smart Filter"),
            SmartFilterTexts::tr("Added Median as a Smart Filter"),
            SmartFilterTexts::tr("Added another Median Smart Filter"), SmartFilterTexts::tr("Edit Median Smart Filter"),
            SmartFilterTexts::tr("Updated Median Smart Filter"), SmartFilterTexts::tr("Cancelled Median")};
    case SmartFilterKind::dust_and_scratches:
        return {SmartFilterTexts::tr("Dust & Scratches"), SmartFilterTexts::tr("Add Dust & Scratches Smart Filter"),
            SmartFilterTexts::tr("Added Dust & Scratches as a Smart Filter"),
            SmartFilterTexts::tr("Added another Dust & Scratches Smart Filter"),
            SmartFilterTexts::tr("Edit Dust & Scratches Smart Filter"),
            SmartFilterTexts::tr("Updated Dust & Scratches Smart Filter"),
            SmartFilterTexts::tr("Cancelled Dust & Scratches")};
    case SmartFilterKind::surface_blur:
        return {SmartFilterTexts::tr("Surface Blur"), SmartFilterTexts::tr("Add Surface Blur Smart Filter"),
            SmartFilterTexts::tr("Added Surface Blur as a Smart Filter"),
            SmartFilterTexts::tr("Added another Surface Blur Smart Filter"),
            SmartFilterTexts::tr("Edit Surface Blur Smart Filter"),
            SmartFilterTexts::tr("Updated Surface Blur Smart Filter"), SmartFilterTexts::tr("Cancelled Surface Blur")};
    default:
        return {SmartFilterTexts::tr("Gaussian Blur"), SmartFilterTexts::tr("Add Gaussian Blur Smart Filter"),
            SmartFilterTexts::tr("Added Gaussian Blur as a Smart Filter"),
            SmartFilterTexts::tr("Added another Gaussian Blur Smart Filter"),
            SmartFilterTexts::tr("Edit Gaussian Blur Smart Filter"),
            SmartFilterTexts::tr("Updated Gaussian Blur Smart Filter"),
            SmartFilterTexts::tr("Cancelled Gaussian Blur")};
    }
}

FilterInvocation default_smart_filter_invocation(SmartFilterKind kind)
{
    FilterInvocation invocation;
    invocation.filter_id = editable_kind_row(kind).smart_filter_id;
    invocation.schema_version = 1;
    invocation.foreground = RgbColor{0, 0, 0};
    invocation.background = RgbColor{255, 255, 255};
    switch (kind) {
    case SmartFilterKind::high_pass:
        invocation.parameters["radius"] = 10.0;
        break;
    case SmartFilterKind::median:
        invocation.parameters["radius"] = 1.0;
        break;
    case SmartFilterKind::dust_and_scratches:
        invocation.parameters["radius"] = std::int64_t{1};
        invocation.parameters["threshold"] = std::int64_t{0};
        break;
    case SmartFilterKind::surface_blur:
        invocation.parameters["radius"] = 5.0;
        invocation.parameters["threshold"] = std::int64_t{15};
        break;
    default:
        invocation.parameters["radius"] = 2.0;
        break;
    }
    return invocation;
}

FilterInvocation smart_filter_entry_invocation(SmartFilterEntry const& entry)
{
    FilterInvocation invocation = default_smart_filter_invocation(entry.kind);
    if (auto const* blur = std::get_if<SmartFilterGaussianBlur>(&entry.settings)) {
        invocation.parameters["radius"] = blur->radius;
    } else if (auto const* pass = std::get_if<SmartFilterHighPass>(&entry.settings)) {
        invocation.parameters["radius"] = pass->radius;
    } else if (auto const* median = std::get_if<SmartFilterMedian>(&entry.settings)) {
        invocation.parameters["radius"] = median->radius;
    } else if (auto const* dust = std::get_if<SmartFilterDustAndScratches>(&entry.settings)) {
        invocation.parameters["radius"] = std::int64_t{dust->radius};
        invocation.parameters["threshold"] = std::int64_t{dust->threshold};
    } else if (auto const* surface = std::get_if<SmartFilterSurfaceBlur>(&entry.settings)) {
        invocation.parameters["radius"] = surface->radius;
        invocation.parameters["threshold"] = std::int64_t{surface->threshold};
    }
    return invocation;
}

FilterDialogSpec editable_smart_filter_dialog_spec(SmartFilterKind kind, FilterInvocation const& invocation)
{
    FilterDialogSpec spec;
    spec.id = editable_smart_filter_id(kind);
    spec.title = editable_smart_filter_texts(kind).title;
    spec.version = 1;
    switch (kind) {
    case SmartFilterKind::high_pass:
        spec.parameters.push_back(smart_filter_radius_row(0, 12, 10.0, 0.1, 1000.0));
        break;
    case SmartFilterKind::median:
        spec.parameters.push_back(smart_filter_radius_row(1, 25, 1.0, 1.0, 500.0));
        break;
    case SmartFilterKind::dust_and_scratches:
        spec.parameters.push_back(smart_filter_integer_row(SmartFilterTexts::tr("Radius"),
            QStringLiteral("filterRadius"), "radius", 1, 25, 1, SmartFilterTexts::tr(" px")));
        spec.parameters.back().exact_maximum = 100.0;
        spec.parameters.push_back(smart_filter_threshold_row(0, 0));
        break;
    case SmartFilterKind::surface_blur:
        spec.parameters.push_back(smart_filter_radius_row(1, 25, 5.0, 1.0, 100.0));
        spec.parameters.push_back(smart_filter_threshold_row(2, 15));
        break;
    default: {
        // A new blur stops at 12 px; an entry already blurred further keeps
        // its radius within reach.
        double const current = smart_filter_radius_value(invocation);
        spec.parameters.push_back(smart_filter_radius_row(0, 12, 2.0, 0.1, std::max(12.0, current)));
        break;
    }
    }
    return spec;
}

void read_smart_filter_invocation(SmartFilterEntry& entry, FilterInvocation const& invocation)
{
    double const radius = smart_filter_radius_value(invocation);
    switch (entry.kind) {
    case SmartFilterKind::gaussian_blur:
        entry.settings = SmartFilterGaussianBlur{std::clamp(radius, 0.1, 1000.0)};
        break;
    case SmartFilterKind::high_pass:
        entry.settings = SmartFilterHighPass{std::clamp(radius, 0.1, 1000.0)};
        break;
    case SmartFilterKind::median:
        entry.settings = SmartFilterMedian{std::clamp(radius, 1.0, 500.0)};
        break;
    case SmartFilterKind::dust_and_scratches: {
        auto const* current = std::get_if<SmartFilterDustAndScratches>(&entry.settings);
        SmartFilterDustAndScratches dust = current != nullptr ? *current : SmartFilterDustAndScratches{};
        if (std::optional<std::int64_t> const value = smart_filter_integer_parameter(invocation, "radius")) {
            dust.radius = smart_filter_clamped_integer(*value, 1, 100);
        }
        if (std::optional<std::int64_t> const value = smart_filter_integer_parameter(invocation, "threshold")) {
            dust.threshold = smart_filter_clamped_integer(*value, 0, 255);
        }
        entry.settings = dust;
        break;
    }
    case SmartFilterKind::surface_blur: {
        auto const* current = std::get_if<SmartFilterSurfaceBlur>(&entry.settings);
        SmartFilterSurfaceBlur surface = current != nullptr ? *current : SmartFilterSurfaceBlur{};
        surface.radius = std::clamp(radius, 1.0, 100.0);
        if (std::optional<std::int64_t> const value = smart_filter_integer_parameter(invocation, "threshold")) {
            surface.threshold = smart_filter_clamped_integer(*value, 2, 255);
        }
        entry.settings = surface;
        break;
    }
    default:
        break;
    }
}

SmartFilterEntry new_editable_smart_filter_entry(SmartFilterKind kind, RgbColor foreground, RgbColor background)
{
    EditableKindRow const& row = editable_kind_row(kind);
    SmartFilterEntry entry;
    entry.kind = kind;
    entry.name = row.entry_name;
    entry.filter_class = row.filter_class;
    entry.filter_id = row.filter_id;
    entry.enabled = true;
    entry.has_options = true;
    entry.opacity = 1.0;
    entry.blend_mode = BlendMode::normal;
    entry.foreground = foreground;
    entry.background = background;
    switch (kind) {
    case SmartFilterKind::high_pass:
        entry.settings = SmartFilterHighPass{};
        break;
    case SmartFilterKind::median:
        entry.settings = SmartFilterMedian{};
        break;
    case SmartFilterKind::dust_and_scratches:
        entry.settings = SmartFilterDustAndScratches{};
        break;
    case SmartFilterKind::surface_blur:
        entry.settings = SmartFilterSurfaceBlur{};
        break;
    default:
        entry.settings = SmartFilterGaussianBlur{};
        break;
    }
    read_smart_filter_invocation(entry, default_smart_filter_invocation(kind));
    return entry;
}

SmartFilterStack new_editable_smart_filter_stack(
    int document_width, int document_height, std::optional<PixelBuffer> selection_mask)
{
    SmartFilterStack stack;
    stack.enabled = true;
    stack.valid_at_position = true;
    stack.unsupported = 0;
    stack.mask.bounds = Rect::from_size(document_width, document_height);
    stack.mask.enabled = true;
    stack.mask.linked = false;
    if (selection_mask && selection_mask->format() == PixelFormat::gray8() && selection_mask->width() == document_width
        && selection_mask->height() == document_height) {
        stack.mask.pixels = std::move(*selection_mask);
        stack.mask.fill_value = 0;
        stack.mask.extend_with_white = false;
    } else {
        PixelBuffer white(document_width, document_height, PixelFormat::gray8());
        white.clear(255);
        stack.mask.pixels = std::move(white);
        stack.mask.fill_value = 255;
        stack.mask.extend_with_white = true;
    }
    return stack;
}

} // namespace velmor::ui
