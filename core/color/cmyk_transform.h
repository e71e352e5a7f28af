#pragma once

#include "core/pixels/colors.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace velmor {

// An ICC transform from a CMYK profile (as embedded in Photoshop files) to
// sRGB, through Little CMS with its own context. Move-only. After creation
// nothing in it changes: each call works on its own copy of Little CMS's
// one-pixel cache (a run of equal pixels is evaluated once), so one object
// may convert on several threads at once.
class CmykToRgbTransform {
public:
    struct Impl;

    // None when the bytes are not a usable CMYK profile; never throws for
    // bad data.
    static std::optional<CmykToRgbTransform> from_icc_profile(std::span<std::uint8_t const> profile);

    explicit CmykToRgbTransform(std::unique_ptr<Impl> impl);
    CmykToRgbTransform(CmykToRgbTransform&& other) noexcept;
    CmykToRgbTransform& operator=(CmykToRgbTransform&& other) noexcept;
    CmykToRgbTransform(CmykToRgbTransform const&) = delete;
    CmykToRgbTransform& operator=(CmykToRgbTransform const&) = delete;
    ~CmykToRgbTransform();

    // Four bytes per source pixel, C, M, Y, K stored inverted as Photoshop
    // files do (255 no ink, 0 full ink); three bytes R, G, B per destination
    // pixel. The buffers must not overlap. A moved-from transform writes
    // nothing.
    void convert(unsigned char const* source, unsigned char* destination, unsigned long pixel_count) const;
    RgbColor convert_single(unsigned char c, unsigned char m, unsigned char y, unsigned char k) const;

    // The profile's English description; empty when it has none.
    std::string const& profile_description() const;

    // True only for a moved-from transform.
    bool empty() const { return !impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace velmor
