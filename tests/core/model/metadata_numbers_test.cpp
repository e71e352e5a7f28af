/*
 * Checks the conversion between doubles and their text form in metadata, using the C library's
 * printf and strtod as the reference. Printing and reading are tested apart, then under a
 * decimal-comma locale, and finally together as a round trip. Comparisons with the C library rely
 * on the C locale, so the locale test must put back the one it found.
 */
#include "core/model/metadata_numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace velmor {
namespace {

TEST(MetadataNumbers, PrintsLikePercent17g)
{
    // Includes negative zero, whose sign must be printed, and the smallest and largest positive
    // doubles.
    double const values[] = {0.0, -0.0, 0.1, 1.0, -2.5, 1e21, 1e-7, 123456789.125, 5e-324,
                             std::numeric_limits<double>::max(), 1.0 / 3.0};
    for (double v : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.17g", v); // this test runs in the C locale
        EXPECT_EQ(format_metadata_number(v), expected) << expected;
    }
    EXPECT_EQ(format_metadata_number(0.1), "0.10000000000000001");
    EXPECT_EQ(format_metadata_number(std::numeric_limits<double>::infinity()), "inf");
}

TEST(MetadataNumbers, ReadsWhatStrtodReads)
{
    struct Case {
        char const* text;
        bool ok;
        double value;
        std::size_t consumed;
    };
    double const inf = std::numeric_limits<double>::infinity();
    // Reading stops at the first character that cannot continue the number. "1e" consumes 1
    // because an exponent needs digits, and "0xg" consumes only the 0. Leading whitespace counts:
    // two spaces, a tab, a newline and "-2" make 6. Overflow gives infinity and underflow gives 0,
    // both as successful reads.
    Case const cases[] = {
        {"1.5", true, 1.5, 3},
        {"  \t\n-2 rest", true, -2, 6},
        {"+3", true, 3, 2},
        {"1e3x", true, 1000, 3},
        {"1e", true, 1, 1},
        {".5", true, 0.5, 2},
        {"5.", true, 5, 2},
        {"0x10", true, 16, 4},
        {"-0x1p-1", true, -0.5, 7},
        {"0xg", true, 0, 1},
        {"INF", true, inf, 3},
        {"-Infinity", true, -inf, 9},
        {"1e999", true, inf, 5},
        {"-1e999", true, -inf, 6},
        {"1e-999", true, 0, 6},
        {"0.0000000000000000000000000000000000001e-300", true, 0, 44},
        {"1,5", true, 1, 1},
        {"", false, 0, 0},
        {"   ", false, 0, 0},
        {"abc", false, 0, 0},
        {"+-1", false, 0, 0},
        {"--1", false, 0, 0},
        {"-", false, 0, 0},
        {".", false, 0, 0},
    };
    for (auto const& c : cases) {
        // No case expects 99, so a successful read that left consumed unset would show up.
        std::size_t consumed = 99;
        auto const value = read_metadata_number(c.text, consumed);
        ASSERT_EQ(value.has_value(), c.ok) << c.text;
        // After a failed read there is no value to compare, and consumed is not checked.
        if (!c.ok)
            continue;
        EXPECT_EQ(*value, c.value) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
        // The same as the C library in the C locale.
        char* end = nullptr;
        double const reference = std::strtod(c.text, &end);
        EXPECT_EQ(reference, *value) << c.text;
        EXPECT_EQ(static_cast<std::size_t>(end - c.text), consumed) << c.text;
    }
    std::size_t consumed = 0;
    auto const nan = read_metadata_number(" nan(123) 4", consumed);
    ASSERT_TRUE(nan.has_value());
    // NaN is unequal even to itself, so it cannot go through the table's EXPECT_EQ. The 9
    // characters are one space, "nan" and "(123)".
    EXPECT_TRUE(std::isnan(*nan));
    EXPECT_EQ(consumed, 9u);
}

// Qt sets the C library locale from the environment; a decimal-comma locale
// must not change the text form in either direction.
TEST(MetadataNumbers, IgnoreADecimalCommaLocale)
{
    // Copied into a string because a later setlocale call may overwrite the returned text.
    std::string const previous = std::setlocale(LC_ALL, nullptr);
    // The second spelling is tried only if the first fails. A failed call leaves the locale as it
    // was, so skipping needs no restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8"))
        GTEST_SKIP() << "no German locale installed";
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.3g", 1.5);
    // Proves that the comma locale really took effect; otherwise the checks below would show
    // nothing.
    bool const comma_locale = std::string(printed) == "1,5";

    std::string const text = format_metadata_number(1.25);
    std::size_t consumed = 0;
    auto const read = read_metadata_number("2.75 1", consumed);
    // Restored before the first assertion, since a failing ASSERT returns at once and the locale
    // is shared by the whole process.
    std::setlocale(LC_ALL, previous.c_str());

    EXPECT_TRUE(comma_locale);
    EXPECT_EQ(text, "1.25");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, 2.75);
    EXPECT_EQ(consumed, 4u);
}

TEST(MetadataNumbers, EveryFiniteDoubleRoundTrips)
{
    // 0.30000000000000004 needs all 17 digits: with 16 it would read back as 0.3.
    double const values[] = {0.1, -1e-300, 6.02214076e23, 4.9406564584124654e-324, 1.7976931348623157e308,
                             0.30000000000000004, -123.456};
    for (double v : values) {
        std::size_t consumed = 0;
        std::string const text = format_metadata_number(v);
        auto const back = read_metadata_number(text, consumed);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(*back, v) << text;
        EXPECT_EQ(consumed, text.size()) << text;
    }
}

} // namespace
} // namespace velmor
