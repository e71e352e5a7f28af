/*
 * Checks on a table of listed names that a bracketed foundry at the end is dropped and the rest
 * trimmed.
 */
#include "ui/text/font_family_names.h"

#include <gtest/gtest.h>

namespace {

TEST(FontFamilyNames, TheFoundryBracketIsDropped)
{
    struct Case {
        char const* listed;
        char const* stored;
    };
    // Only the last bracket goes, and only when a name is left: "Font [a] [b]" becomes "Font [a]",
    // while "[urw]" stays whole.
    Case const cases[] = {
        {"Nimbus Sans [urw]", "Nimbus Sans"},
        {" Nimbus Sans  [URW] ", "Nimbus Sans"},
        {"DejaVu Sans", "DejaVu Sans"},
        {"  DejaVu Sans ", "DejaVu Sans"},
        {"Font [a] [b]", "Font [a]"},
        {"[urw]", "[urw]"},          // no name before the bracket
        {" [urw]", "[urw]"},
        {"Odd [Name] Sans", "Odd [Name] Sans"}, // not at the end: part of the name
        {"Half [open", "Half [open"},
        {"", ""},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(velmor::ui::family_name_without_foundry(QString::fromUtf8(c.listed)), QString::fromUtf8(c.stored))
            << c.listed;
    }
}

} // namespace
