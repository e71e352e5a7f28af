/*
 * Keeps format handlers in a list and finds them by extension, normalising both sides of each
 * comparison so that case and a missing dot do not matter.
 */
#include "formats/registry/format_registry.h"

#include <cctype>
#include <stdexcept>
#include <utility>

namespace velmor {

std::string normalize_extension(std::string_view extension, bool with_dot)
{
    if (extension.empty()) {
        return {};
    }
    std::string result;
    result.reserve(extension.size() + 1);
    bool const starts_with_dot = extension.front() == '.';
    if (starts_with_dot && !with_dot) {
        extension.remove_prefix(1);
    } else if (!starts_with_dot && with_dot) {
        result.push_back('.');
    }
    result.append(extension);
    for (char& c : result) {
        // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

void FormatRegistry::register_handler(FormatHandler handler)
{
    if (handler.id.empty()) {
        throw std::invalid_argument("Format identifier cannot be empty");
    }
    if (!handler.read) {
        throw std::invalid_argument("Format handler must provide a read function");
    }
    // Duplicate ids and extensions are accepted. Growing the vector may move the handlers, which
    // is what ends the life of earlier pointers.
    handlers_.push_back(std::move(handler));
}

FormatHandler const* FormatRegistry::find_by_extension(std::string_view extension) const
{
    std::string const query = normalize_extension(extension, true);
    if (query.empty()) {
        return nullptr;
    }
    for (FormatHandler const& handler : handlers_) {
        for (std::string const& listed : handler.extensions) {
            if (normalize_extension(listed, true) == query) {
                return &handler;
            }
        }
    }
    return nullptr;
}

} // namespace velmor
