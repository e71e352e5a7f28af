/*
 * Turns layer ids into drag bytes and reads ids back, comparing both directions with fixed tables.
 * A separate token, stored beside the ids under its own format, tells a list's own drag from a
 * foreign one. The ids alone never prove where a drag came from.
 */
#include "ui/panels/layers/layer_id_payload.h"

#include <QMimeData>

#include <gtest/gtest.h>

using namespace velmor::ui;

TEST(LayerIdPayload, WritesDecimalIdsOneALineWithoutZerosOrATrailingLineFeed)
{
    struct Case {
        std::vector<std::uint64_t> ids;
        QByteArray bytes;
    };
    // A zero goes together with its separator, so 5, 0, 12 gives two lines and not an empty middle
    // one. The last case is the largest unsigned 64-bit value, which a signed conversion would
    // lose.
    Case const cases[] = {
        {{5, 0, 12}, "5\n12"},
        {{}, ""},
        {{0}, ""},
        {{18446744073709551615ULL}, "18446744073709551615"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(layer_ids_to_mime_data(c.ids), c.bytes);
    }
}

TEST(LayerIdPayload, ReadsOnlyTheNumbersInOrderAndNothingWithoutTheFormat)
{
    struct Case {
        QByteArray bytes;
        std::vector<std::uint64_t> ids;
    };
    // A line that is not wholly a number is dropped, so "12a" does not become 12. Repeated ids
    // stay repeated.
    Case const cases[] = {
        {"7\nx\n0\n9\n", {7, 9}},
        {"3\n3", {3, 3}},
        {"", {}},
        {"12a\n6", {6}},
    };
    for (Case const& c : cases) {
        QMimeData data;
        data.setData(layer_ids_mime_type, c.bytes);
        EXPECT_EQ(layer_ids_from_mime_data(&data), c.ids) << c.bytes.toStdString();
    }
    QMimeData text;
    text.setText(QStringLiteral("7\n9"));
    EXPECT_TRUE(layer_ids_from_mime_data(&text).empty());
    EXPECT_TRUE(layer_ids_from_mime_data(nullptr).empty());
}

TEST(LayerIdPayload, OnlyTheSameSourceTokenMarksADragAsOurOwn)
{
    QByteArray const mine = make_layer_drag_source_token();
    QByteArray const other = make_layer_drag_source_token();
    EXPECT_NE(mine, other);
    QMimeData data;
    data.setData(layer_ids_mime_type, "5");
    EXPECT_FALSE(mime_data_from_layer_drag_source(&data, mine));
    data.setData(layer_drag_source_mime_type, other);
    EXPECT_FALSE(mime_data_from_layer_drag_source(&data, mine));
    // Setting the same format again replaces the foreign token, so the token is all that differs
    // from the refused attempt.
    data.setData(layer_drag_source_mime_type, mine);
    EXPECT_TRUE(mime_data_from_layer_drag_source(&data, mine));
    EXPECT_FALSE(mime_data_from_layer_drag_source(&data, QByteArray()));
}
