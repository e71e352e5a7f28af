#pragma once

#include "core/pixels/colors.h"
#include "core/pixels/pixel_buffer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmor {

// Stored in documents: the numbers never change.
enum class DocumentChannelKind : std::int32_t {
    alpha = 0,
    spot = 1,
};

struct DocumentChannelDisplayInfo {
    RgbColor color{255, 0, 0};
    float opacity = 0.5f;
    std::int32_t mode = 0; // the Photoshop display kind; 2 for spot channels

    friend bool operator==(DocumentChannelDisplayInfo const&, DocumentChannelDisplayInfo const&) = default;
};

// A saved alpha or spot channel. Every change takes a fresh content revision
// from the process-wide channel counter, so caches compare numbers, not pixels.
class DocumentChannel {
public:
    // Throws std::invalid_argument for id 0 and for pixels that are not gray8.
    DocumentChannel(unsigned long long id, std::string name, DocumentChannelKind kind, PixelBuffer pixels);

    unsigned long long id() const { return id_; }
    std::string const& name() const { return name_; }
    DocumentChannelKind kind() const { return kind_; }
    PixelBuffer const& pixels() const { return pixels_; }
    std::optional<std::uint32_t> photoshop_identifier() const { return photoshop_identifier_; }
    DocumentChannelDisplayInfo const& display_info() const { return display_info_; }
    std::vector<std::uint8_t> const& raw_photoshop_display_info() const { return raw_photoshop_display_info_; }
    std::uint64_t content_revision() const { return content_revision_; }

    // Each of these takes a fresh content revision.
    PixelBuffer& pixels();
    void mark_changed();
    void set_name(std::string name);
    // Gray8 only; the size is the document's business.
    void set_pixels(PixelBuffer pixels);
    void set_photoshop_identifier(std::optional<std::uint32_t> identifier);
    // Throws std::out_of_range for an opacity outside [0, 1] or not finite.
    // Clears the kept Photoshop bytes so that a writer regenerates them.
    void set_display_info(DocumentChannelDisplayInfo info);
    void set_raw_photoshop_display_info(std::vector<std::uint8_t> bytes);

private:
    unsigned long long id_;
    std::string name_;
    DocumentChannelKind kind_;
    PixelBuffer pixels_;
    std::optional<std::uint32_t> photoshop_identifier_;
    DocumentChannelDisplayInfo display_info_;
    std::vector<std::uint8_t> raw_photoshop_display_info_;
    std::uint64_t content_revision_ = 0;
};

} // namespace velmor
