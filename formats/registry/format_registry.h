#pragma once

#include "core/model/document.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

// What a format's reader gives back: the document and the problems that did
// not stop the import, in the order the reader met them.
struct FormatReadResult {
    Document document;
    std::vector<std::string> warnings;
};

// One format the open, save and smart-object commands can route to. Every
// callable forwards to the format's own entry points.
struct FormatHandler {
    std::string id;           // "velmor.formats." and a short name; never empty
    std::string display_name;
    std::vector<std::string> extensions; // stored as given; compared normalised
    std::function<FormatReadResult(std::span<std::uint8_t const>)> read; // required
    std::function<std::vector<std::uint8_t>(Document const&)> write;     // empty: read-only
    std::function<bool(std::span<std::uint8_t const>)> sniff;            // empty: no signature test
};

// Handlers in registration order, which is also sniffing priority. A registry
// that is no longer modified may be searched from any thread.
class FormatRegistry {
public:
    // Throws std::invalid_argument for an empty id or a missing read function;
    // the registry is then unchanged.
    void register_handler(FormatHandler handler);

    // The first handler listing the extension (any case, with or without its
    // dot), or null. Pointers stay valid until the next registration.
    FormatHandler const* find_by_extension(std::string_view extension) const;

    std::vector<FormatHandler> const& handlers() const { return handlers_; }

private:
    std::vector<FormatHandler> handlers_;
};

// Lower-cases the extension and adds or removes exactly one leading dot:
// "PSD" with a dot is ".psd", ".Psb" without is "psb", "..psd" without is
// ".psd". An empty extension stays empty.
std::string normalize_extension(std::string_view extension, bool with_dot);

} // namespace velmor
