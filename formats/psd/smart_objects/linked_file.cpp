/*
 * Turns the paths stored with a smart object into local file candidates and reads the first one
 * that works. linked_file_candidates passes each stored path through local_path, which cleans or
 * rejects it. read_linked_file then tries the results in order and gives back either the bytes
 * with their path or an error sentence.
 */
#include "formats/psd/smart_objects/linked_file.h"

#include "formats/shared/file_io.h"

namespace velmor::psd {

namespace {

// Returns 0 to 15 for a hex digit of either case and -1 for anything else, so callers can test for
// a valid digit with >= 0.
int hex_digit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A local path from a stored path or "file://" URL; nothing for other URL
// schemes, which are never resolved.
std::optional<std::string> local_path(std::string text)
{
    if (text.rfind("file://", 0) == 0) {
        text.erase(0, 7);
        std::string decoded;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // An escape counts only when two hex digits follow: "%20" becomes 2 * 16 + 0 = 32, a
            // space, while "%zz" or a "%2" at the end is copied as it stands.
            if (text[i] == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 && hex_digit(text[i + 2]) >= 0) {
                decoded.push_back(static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2])));
                i += 2;
            } else {
                decoded.push_back(text[i]);
            }
        }
        text = std::move(decoded);
    } else if (text.find("://") != std::string::npos) {
        return std::nullopt;
    }
    // Tested after decoding, so a NUL written as "%00" is caught as well as a literal one.
    if (text.empty() || text.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return text;
}

} // namespace

std::vector<std::filesystem::path> linked_file_candidates(const SmartObjectSource& source,
                                                          const std::filesystem::path& document_folder)
{
    std::vector<std::filesystem::path> candidates;
    // Without a document folder there is no base for the relative path, so it is skipped.
    if (!document_folder.empty()) {
        if (auto relative = local_path(source.relative_path)) {
            const std::filesystem::path path(*relative);
            // Joining an absolute path with operator/ would discard the document folder, so only a
            // relative one is accepted here.
            if (path.is_relative()) {
                candidates.push_back(document_folder / path);
            }
        }
    }
    for (const std::string* stored : {&source.full_path, &source.original_path}) {
        if (auto absolute = local_path(*stored)) {
            const std::filesystem::path path(*absolute);
            if (path.is_absolute()) {
                candidates.push_back(path);
            }
        }
    }
    return candidates;
}

LinkedFileContents read_linked_file(const SmartObjectSource& source, const std::filesystem::path& document_folder,
                                    std::uint64_t max_bytes)
{
    LinkedFileContents result;
    const std::vector<std::filesystem::path> candidates = linked_file_candidates(source, document_folder);
    if (candidates.empty()) {
        result.error = "The smart object's linked file '" + source.name + "' has no usable path.";
        return result;
    }
    for (const std::filesystem::path& path : candidates) {
        formats::RegularFileBytes read = formats::read_regular_file(path, max_bytes);
        // A file over the limit ends the search with its own error; later candidates are not
        // tried. Any other failure moves on to the next path.
        if (read.outcome == formats::RegularFileRead::too_large) {
            result.error = "The smart object's linked file '" + path.string() + "' is larger than " +
                           std::to_string(max_bytes) + " bytes and was not read.";
            return result;
        }
        if (read.outcome != formats::RegularFileRead::read) {
            continue;
        }
        result.bytes = std::move(read.bytes);
        result.path = path;
        return result;
    }
    result.error = "The smart object's linked file '" + source.name + "' was not found as a regular file.";
    return result;
}

} // namespace velmor::psd
