/*
 * Checks how a format registry takes in handlers and finds them again by extension, and how the
 * extension text is brought into one form. Stored and queried extensions may differ in case and in
 * one leading dot, yet must meet. Registration order decides between handlers that claim the same
 * extension, and a handler without an id or a reader is turned away.
 */
#include "formats/registry/format_registry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace velmor {
namespace {

// Builds the least that registration accepts. The display name is copied from h.id, not from id,
// which has been moved from by then. The reader only has to exist; no test here calls it.
FormatHandler handler(std::string id, std::vector<std::string> extensions)
{
    FormatHandler h;
    h.id = std::move(id);
    h.display_name = h.id;
    h.extensions = std::move(extensions);
    h.read = [](std::span<std::uint8_t const>) { return FormatReadResult{}; };
    return h;
}

TEST(NormalizeExtension, AddsOrRemovesExactlyOneDotAndLowerCases)
{
    struct Case {
        char const* input;
        bool with_dot;
        char const* expected;
    };
    // An empty text stays empty even when a dot is asked for. With "..psd", removing takes away
    // one dot and leaves ".psd", while adding changes nothing because a dot is already in front.
    for (Case const& c : {Case{"PSD", true, ".psd"}, Case{".Psb", false, "psb"}, Case{"", true, ""},
             Case{"", false, ""}, Case{"..psd", false, ".psd"}, Case{"..psd", true, "..psd"},
             Case{".TGA", true, ".tga"}, Case{"bmp", false, "bmp"}, Case{".", false, ""}}) {
        EXPECT_EQ(normalize_extension(c.input, c.with_dot), c.expected) << c.input << " " << c.with_dot;
    }
}

TEST(FormatRegistry, FindsByExtensionIgnoringCaseAndDot)
{
    FormatRegistry registry;
    registry.register_handler(handler("velmor.formats.psd", {".psd", ".psb"}));
    registry.register_handler(handler("velmor.formats.tga", {"TGA"}));
    for (char const* query : {"psd", "PSD", ".psd", ".PsD", "psb", ".PSB"}) {
        FormatHandler const* found = registry.find_by_extension(query);
        ASSERT_NE(found, nullptr) << query;
        EXPECT_EQ(found->id, "velmor.formats.psd") << query;
    }
    ASSERT_NE(registry.find_by_extension(".tga"), nullptr);
    EXPECT_EQ(registry.find_by_extension(".tga")->id, "velmor.formats.tga");
    // "ps" and "psdx" make sure that the whole extension is compared, not just its beginning.
    for (char const* query : {"", ".", "..psd", "ps", "psdx"}) {
        EXPECT_EQ(registry.find_by_extension(query), nullptr) << query;
    }
}

TEST(FormatRegistry, FirstRegisteredWinsAndOrderIsKept)
{
    FormatRegistry registry;
    registry.register_handler(handler("first", {".bmp"}));
    // Sharing .bmp is no error: the second handler is kept and stays reachable through .dib.
    registry.register_handler(handler("second", {".bmp", ".dib"}));
    EXPECT_EQ(registry.find_by_extension(".bmp")->id, "first");
    EXPECT_EQ(registry.find_by_extension("DIB")->id, "second");
    ASSERT_EQ(registry.handlers().size(), 2u);
    EXPECT_EQ(registry.handlers()[0].id, "first");
    EXPECT_EQ(registry.handlers()[1].id, "second");
    EXPECT_EQ(registry.handlers()[1].extensions[0], ".bmp"); // stored as given
}

TEST(FormatRegistry, RefusesHandlersWithoutIdOrReader)
{
    FormatRegistry registry;
    // FAIL() returns from this lambda only, so a handler accepted by mistake does not stop the
    // remaining checks.
    auto expect_refusal = [&](FormatHandler h, char const* message) {
        try {
            registry.register_handler(std::move(h));
            FAIL() << "accepted a handler that should be refused";
        } catch (std::invalid_argument const& error) {
            EXPECT_STREQ(error.what(), message);
        }
    };
    expect_refusal(handler("", {".x"}), "Format identifier cannot be empty");
    FormatHandler no_reader = handler("velmor.formats.x", {".x"});
    // The id is valid here, so the refusal can only come from the reader.
    no_reader.read = nullptr;
    expect_refusal(std::move(no_reader), "Format handler must provide a read function");
    EXPECT_TRUE(registry.handlers().empty());
}

} // namespace
} // namespace velmor
