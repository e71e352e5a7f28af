/*
 * Pins down the bytes and rules by which a second copy hands its request to the running one.
 * Encoding and decoding are compared with a layout built by hand from be32() and utf16(), and with
 * QDataStream itself, so a mistake made alike in both directions would still show. The later tests
 * follow a decoded list onwards: the text of a screenshot entry, the plan of screenshots, files
 * and raising the window, and the name both copies use to meet. No test here opens a socket or a
 * window.
 */
#include "app/single_instance_message.h"

#include <QDataStream>
#include <QIODevice>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <initializer_list>

namespace {

using velmor::app::decode_forwarding_list;
using velmor::app::encode_forwarding_list;
using velmor::app::parse_screenshot_rect;
using velmor::app::plan_forwarded_request;
using velmor::app::screenshot_command;

// Most significant byte first, as QDataStream writes by default: the shifts are 24, 16, 8 and 0,
// so 20 becomes 00 00 00 14 in hex.
QByteArray be32(std::uint32_t value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
    }
    return bytes;
}

// Gives two bytes for each QChar, high byte first, without a length. A character beyond U+FFFF is
// held as two QChars and so takes four bytes.
QByteArray utf16(QString const& text)
{
    QByteArray bytes;
    for (QChar unit : text) {
        bytes.append(static_cast<char>(unit.unicode() >> 8));
        bytes.append(static_cast<char>(unit.unicode() & 0xFF));
    }
    return bytes;
}

TEST(ForwardedMessage, EncodesTheToolkitsStringListAtVersion19)
{
    EXPECT_EQ(encode_forwarding_list({}), be32(0)); // a second copy started without arguments
    QStringList const entries = {QStringLiteral("/tmp/a.png"), QString::fromUtf8("/tmp/\u00e9\U0001F600.psd")};
    // The layout is the number of strings, then for each its length in bytes, not characters, and
    // its text. "/tmp/a.png" has 10 units, hence 20; the second has 12, since the emoji counts
    // twice, hence 24.
    QByteArray const expected = be32(2) + be32(20) + utf16(entries[0]) + be32(entries[1].size() * 2) + utf16(entries[1]);
    EXPECT_EQ(encode_forwarding_list(entries), expected);

    // What the toolkit writes at version 19 decodes to the same list, and
    // bytes after a whole list are ignored.
    QByteArray toolkit;
    QDataStream stream(&toolkit, QIODevice::WriteOnly);
    // The version must be set before writing; otherwise the stream would use the default of
    // whichever toolkit the test is built with.
    stream.setVersion(19);
    stream << entries;
    EXPECT_EQ(decode_forwarding_list(toolkit + "trailing"), entries);
}

TEST(ForwardedMessage, KeepsNullAndEmptyStrings)
{
    // A length of 0xFFFFFFFF stands for a null string and has no text after it; a length of 0 is
    // an empty one.
    QByteArray const bytes = be32(2) + be32(0xFFFFFFFF) + be32(0);
    QStringList const decoded = decode_forwarding_list(bytes);
    ASSERT_EQ(decoded.size(), 2);
    EXPECT_TRUE(decoded[0].isNull());
    EXPECT_TRUE(decoded[1].isEmpty());
}

TEST(ForwardedMessage, MalformedBytesDecodeAsTheEmptyList)
{
    // A whole message of 12 bytes: count 1, length 4, two units. Cutting its last byte leaves
    // three where the length promises four.
    QByteArray const one_string = be32(1) + be32(4) + utf16(QStringLiteral("ab"));
    struct Case {
        char const* what;
        QByteArray bytes;
    };
    // One bad string loses the whole list: a count of 2 with only "ab" present gives nothing, not
    // "ab". Short arrays of zero bytes need their explicit size, or they would end at the first
    // zero.
    Case const cases[] = {
        {"nothing at all", QByteArray()},
        {"a count cut short", QByteArray("\0\0", 2)},
        {"a count of 0xFFFFFFFF", be32(0xFFFFFFFF)},
        // Would make the toolkit's own reader reserve billions of entries.
        {"a count far beyond the bytes", be32(0x7FFFFFFF) + be32(0)},
        {"a count larger than the strings", be32(2) + be32(4) + utf16(QStringLiteral("ab"))},
        {"a string cut short", one_string.left(one_string.size() - 1)},
        {"a length cut short", be32(1) + QByteArray("\0\0", 2)},
        {"an odd byte length", be32(1) + be32(3) + QByteArray("abc")},
        {"a length beyond the bytes", be32(1) + be32(0x7FFFFFFE) + utf16(QStringLiteral("ab"))},
    };
    for (Case const& c : cases) {
        EXPECT_TRUE(decode_forwarding_list(c.bytes).isEmpty()) << c.what;
    }
    EXPECT_EQ(decode_forwarding_list(one_string), QStringList{QStringLiteral("ab")});
}

TEST(ForwardedMessage, ScreenshotRectangleText)
{
    struct Case {
        char const* text;
        QRect rect;
    };
    // Only four whole numbers that fit an int give a rectangle, with spaces around them allowed.
    // Anything else yields the null QRect, never a partly filled one.
    Case const cases[] = {
        {"1,2,30,40", QRect(1, 2, 30, 40)},
        {" 1 , 2 ,30 , 40 ", QRect(1, 2, 30, 40)},
        {"-5,0,0,-3", QRect(-5, 0, 0, -3)}, // kept as parsed; the capture treats it as whole
        {"1,2,3", QRect()},
        {"1,2,3,4,5", QRect()},
        {"1,2,x,4", QRect()},
        {"1,,3,4", QRect()},
        {"1,2,3,99999999999", QRect()},
        {"", QRect()},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(parse_screenshot_rect(QString::fromLatin1(c.text)), c.rect) << c.text;
    }
}

TEST(ForwardedMessage, PlansScreenshotsBeforeRaisingAndOpening)
{
    QString const shot = screenshot_command(QStringLiteral("/tmp/s.png"), QStringLiteral("layersPanel"), "0,0,8,8");
    EXPECT_EQ(shot, QStringLiteral("velmor-cmd:screenshot\n/tmp/s.png\nlayersPanel\n0,0,8,8"));

    auto const both = plan_forwarded_request({"/a.png", "/b.psd", shot});
    ASSERT_EQ(both.screenshots.size(), 1);
    EXPECT_EQ(both.screenshots[0].path, QStringLiteral("/tmp/s.png"));
    EXPECT_EQ(both.screenshots[0].widget_name, QStringLiteral("layersPanel"));
    EXPECT_EQ(both.screenshots[0].rect, QRect(0, 0, 8, 8));
    EXPECT_EQ(both.files, (QList<QString>{"/a.png", "/b.psd"}));
    EXPECT_TRUE(both.activate);

    auto const alone = plan_forwarded_request({shot});
    EXPECT_EQ(alone.screenshots.size(), 1);
    EXPECT_FALSE(alone.activate); // a screenshot alone leaves the window where it is

    // With three parts instead of four the entry yields no screenshot, yet it does not raise the
    // window either.
    auto const three_parts = plan_forwarded_request({"velmor-cmd:screenshot\n/tmp/s.png\nname"});
    EXPECT_TRUE(three_parts.screenshots.isEmpty());
    EXPECT_FALSE(three_parts.activate);

    // An empty list still raises the window. Malformed bytes decode to the same empty list, so
    // they have this effect too.
    auto const nothing = plan_forwarded_request({});
    EXPECT_TRUE(nothing.activate);
    EXPECT_TRUE(nothing.files.isEmpty());

    // The prefix is case-sensitive: anything else is a file path.
    auto const look_alike = plan_forwarded_request({"Velmor-cmd:screenshot\n/x\n\n"});
    EXPECT_EQ(look_alike.files.size(), 1);
}

TEST(ForwardedMessage, ServerNameIsTheUserIdWhateverTheEnvironmentSays)
{
    QByteArray const saved_username = qgetenv("USERNAME");
    QByteArray const saved_user = qgetenv("USER");
    QString const expected = QStringLiteral("Velmor-SingleInstance-") + QString::number(::getuid());
    struct Case {
        char const* username;
        char const* user;
    };
    // A null pointer unsets the variable, while "" leaves it set but empty; the name must come out
    // the same in both states.
    for (Case const& c : {Case{"grace", "ada"}, Case{"", "ada"}, Case{nullptr, nullptr}, Case{"root", "root"}}) {
        c.username ? qputenv("USERNAME", c.username) : qunsetenv("USERNAME");
        c.user ? qputenv("USER", c.user) : qunsetenv("USER");
        EXPECT_EQ(velmor::app::single_instance_server_name(), expected) << (c.user ? c.user : "(unset)");
    }
    qputenv("USERNAME", saved_username);
    qputenv("USER", saved_user);
}

} // namespace
