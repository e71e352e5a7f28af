/*
 * Builds a Little CMS transform from the bytes of a CMYK profile to 8-bit sRGB and runs pixels
 * through it. The factory makes the context, the two profiles and the transform in that order, and
 * hands out an object only when all of them exist. The record then keeps just the context, the
 * transform and the description. Single colours take the same path as whole buffers.
 */
#include "core/color/cmyk_transform.h"

#include <lcms2.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace velmor {

struct CmykToRgbTransform::Impl {
    cmsContext context = nullptr;
    cmsHTRANSFORM transform = nullptr;
    std::string description;

    Impl() = default;
    Impl(Impl const&) = delete;
    Impl& operator=(Impl const&) = delete;

    ~Impl()
    {
        // The transform was made in the context, so it goes first. Either handle is still null
        // when creation stopped early.
        if (transform) {
            cmsDeleteTransform(transform);
        }
        if (context) {
            cmsDeleteContext(context);
        }
    }
};

namespace {

// Malformed profiles are an ordinary answer here, not something to report.
void ignore_lcms_message(cmsContext, cmsUInt32Number, char const*) {}

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

// Outlives every call, so a moved-from transform can still return a reference.
std::string const no_description;

} // namespace

std::optional<CmykToRgbTransform> CmykToRgbTransform::from_icc_profile(std::span<std::uint8_t const> profile)
{
    // The size is handed over in 32 bits below; a longer span would be cut by the cast.
    if (profile.empty() || profile.size() > std::numeric_limits<cmsUInt32Number>::max()) {
        return std::nullopt;
    }

    // The record owns the context from here on, so every early return below
    // releases it (and the profiles close through their own guards first).
    auto impl = std::make_unique<Impl>();
    impl->context = cmsCreateContext(nullptr, nullptr);
    if (!impl->context) {
        return std::nullopt;
    }
    // Set on this context alone and before the profile is parsed, so other users of Little CMS in
    // the process keep their own handler.
    cmsSetLogErrorHandlerTHR(impl->context, ignore_lcms_message);

    Profile input(cmsOpenProfileFromMemTHR(impl->context, profile.data(), cmsUInt32Number(profile.size())));
    if (!input || cmsGetColorSpace(input.get()) != cmsSigCmykData) {
        return std::nullopt;
    }

    char buffer[256] = {};
    // A profile without a description is still usable: the text stays empty and creation goes on.
    // A long one is cut to 255 characters.
    if (cmsGetProfileInfoASCII(input.get(), cmsInfoDescription, "en", "US", buffer, sizeof buffer) != 0) {
        impl->description.assign(buffer, strnlen(buffer, sizeof buffer - 1));
    }

    Profile srgb(cmsCreate_sRGBProfileTHR(impl->context));
    if (!srgb) {
        return std::nullopt;
    }
    impl->transform = cmsCreateTransformTHR(impl->context, input.get(), TYPE_CMYK_8_REV, srgb.get(), TYPE_RGB_8,
        INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION);
    srgb.reset();
    input.reset();
    if (!impl->transform) {
        return std::nullopt;
    }
    return CmykToRgbTransform(std::move(impl));
}

CmykToRgbTransform::CmykToRgbTransform(std::unique_ptr<Impl> impl)
    : impl_(std::move(impl))
{
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
CmykToRgbTransform::CmykToRgbTransform(CmykToRgbTransform&& other) noexcept = default;
CmykToRgbTransform& CmykToRgbTransform::operator=(CmykToRgbTransform&& other) noexcept = default;
CmykToRgbTransform::~CmykToRgbTransform() = default;

void CmykToRgbTransform::convert(unsigned char const* source, unsigned char* destination,
    unsigned long pixel_count) const
{
    if (!impl_ || !impl_->transform) {
        return;
    }
    // Little CMS counts pixels in 32 bits.
    constexpr unsigned long chunk = std::numeric_limits<cmsUInt32Number>::max();
    // Each round moves 4 bytes per pixel in and 3 out, so 2 pixels read 8 bytes and write 6. A
    // count of 0 touches neither buffer.
    while (pixel_count > 0) {
        unsigned long const n = std::min(pixel_count, chunk);
        cmsDoTransform(impl_->transform, source, destination, cmsUInt32Number(n));
        source += n * 4;
        destination += n * 3;
        pixel_count -= n;
    }
}

RgbColor CmykToRgbTransform::convert_single(unsigned char c, unsigned char m, unsigned char y, unsigned char k) const
{
    unsigned char const source[4] = {c, m, y, k};
    // These zeros are the answer of a moved-from transform, which therefore gives black.
    unsigned char destination[3] = {0, 0, 0};
    convert(source, destination, 1);
    return RgbColor{destination[0], destination[1], destination[2]};
}

std::string const& CmykToRgbTransform::profile_description() const
{
    return impl_ ? impl_->description : no_description;
}

} // namespace velmor
