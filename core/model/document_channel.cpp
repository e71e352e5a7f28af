/*
 * Guards a channel's two rules, a non-zero id and gray8 pixels, and renews the content revision on
 * changes. The checking setters test their input before they store it, so a throw leaves value and
 * revision as they were. The writable pixel accessor renews before the caller has written, so
 * later writes through a kept reference need mark_changed() after them.
 */
#include "core/model/document_channel.h"

#include "core/model/revision_counter.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace velmor {
namespace {

void require_gray8(PixelBuffer const& pixels)
{
    if (pixels.format() != PixelFormat::gray8()) {
        throw std::invalid_argument("Document channels must use 8-bit grayscale pixels");
    }
}

unsigned long long checked_channel_id(unsigned long long id)
{
    if (id == 0) {
        throw std::invalid_argument("Document channel id 0 is reserved");
    }
    return id;
}

} // namespace

DocumentChannel::DocumentChannel(unsigned long long id, std::string name, DocumentChannelKind kind, PixelBuffer pixels)
    : id_(checked_channel_id(id))
    , name_(std::move(name))
    , kind_(kind)
{
    require_gray8(pixels);
    pixels_ = std::move(pixels);
    if (kind_ == DocumentChannelKind::spot) {
        display_info_.mode = 2;
    }
    content_revision_ = take_channel_revision();
}

PixelBuffer& DocumentChannel::pixels()
{
    mark_changed();
    return pixels_;
}

void DocumentChannel::mark_changed()
{
    content_revision_ = take_channel_revision();
}

void DocumentChannel::set_name(std::string name)
{
    name_ = std::move(name);
    mark_changed();
}

void DocumentChannel::set_pixels(PixelBuffer pixels)
{
    require_gray8(pixels);
    pixels_ = std::move(pixels);
    mark_changed();
}

void DocumentChannel::set_photoshop_identifier(std::optional<std::uint32_t> identifier)
{
    photoshop_identifier_ = identifier;
    mark_changed();
}

void DocumentChannel::set_display_info(DocumentChannelDisplayInfo info)
{
    // NaN makes both range comparisons false, so it needs the isfinite test to be refused.
    if (!std::isfinite(info.opacity) || info.opacity < 0.0f || info.opacity > 1.0f) {
        throw std::out_of_range("Document channel display opacity must be in the inclusive range [0, 1]");
    }
    display_info_ = info;
    raw_photoshop_display_info_.clear();
    mark_changed();
}

// Leaves display_info_ alone. A caller that restores both must call set_display_info() first,
// because the other order clears these bytes.
void DocumentChannel::set_raw_photoshop_display_info(std::vector<std::uint8_t> bytes)
{
    raw_photoshop_display_info_ = std::move(bytes);
    mark_changed();
}

} // namespace velmor
