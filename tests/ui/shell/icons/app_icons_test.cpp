#include "ui/shell/icons/app_icons.h"
#include "ui/shell/dialogs/blend_mode_names.h"

#include "tests/support/qt_test_application.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace velmor;
using namespace velmor::ui;

QImage picture(QIcon const& icon, int side = 32)
{
    return icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool fully_transparent(QImage const& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                return false;
            }
        }
    }
    return true;
}

QColor strongest_ink(QImage const& image)
{
    QColor best(0, 0, 0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QColor const c = QColor::fromRgba(image.pixel(x, y));
            if (c.alpha() > best.alpha()) {
                best = c;
            }
        }
    }
    return best;
}

class AppIcons : public ::testing::Test {
protected:
    void SetUp() override { test::test_application(); }
};

TEST_F(AppIcons, EmbedsTheEightyFourSvgIcons)
{
    ensure_icon_resources();
    QStringList const names = QDir(":/velmor/icons").entryList(QDir::Files);
    EXPECT_EQ(names.size(), 84);
    for (QString const& name : names) {
        EXPECT_TRUE(name.endsWith(".svg")) << name.toStdString();
        EXPECT_TRUE(QSvgRenderer(":/velmor/icons/" + name).isValid()) << name.toStdString();
    }
    for (char const* needed : {"spin-plus.svg", "spin-minus-disabled.svg", "tool-magnetic-lasso.svg", "zoom-reset.svg"}) {
        EXPECT_TRUE(names.contains(needed)) << needed;
    }
}

TEST_F(AppIcons, ShortCodesNameTheirSvgAndIgnoreTheColour)
{
    QImage const invert = picture(simple_icon("invert", Qt::red));
    EXPECT_FALSE(fully_transparent(invert));
    for (char const* code : {"INV", "inv"}) {
        EXPECT_EQ(picture(simple_icon(code, Qt::blue)), invert) << code;
    }
    EXPECT_EQ(icon_resource_name("1x"), "zoom-reset");
    EXPECT_EQ(icon_resource_name("8BF"), "plugin");
    EXPECT_EQ(icon_resource_name("trash"), "trash");
}

TEST_F(AppIcons, CodesWithoutAnSvgAreDrawnInTheColour)
{
    // Codes are case-sensitive: "Inv" has no entry and no resource, so it
    // draws its first two letters, as "IN" does.
    QImage const inv = picture(simple_icon("Inv", Qt::green));
    EXPECT_EQ(inv, picture(simple_icon("IN", Qt::green)));
    EXPECT_NE(inv, picture(simple_icon("invert", Qt::green)));
    EXPECT_NE(inv, picture(simple_icon("T", Qt::green)));

    for (char const* glyph : {"eye", "eyeOff", "lock", "unlock", "warp", "clip"}) {
        QImage const drawn = picture(simple_icon(glyph, QColor(255, 0, 0)));
        QColor const ink = strongest_ink(drawn);
        EXPECT_EQ(ink.red(), 255) << glyph;
        EXPECT_EQ(ink.green(), 0) << glyph;
    }
    EXPECT_NE(picture(simple_icon("eye", Qt::red)), picture(simple_icon("eyeOff", Qt::red)));
    EXPECT_NE(picture(simple_icon("lock", Qt::red)), picture(simple_icon("unlock", Qt::red)));
}

TEST_F(AppIcons, ChromeAnchorAndApplicationIcons)
{
    for (char const* name : {"close", "minimize", "maximize"}) {
        EXPECT_FALSE(fully_transparent(picture(window_chrome_icon(name)))) << name;
    }
    EXPECT_TRUE(fully_transparent(picture(window_chrome_icon("Close"))));
    EXPECT_TRUE(fully_transparent(picture(window_chrome_icon("restore"))));

    QImage const centre = picture(canvas_anchor_icon(CanvasAnchor::center), 22);
    EXPECT_FALSE(fully_transparent(centre));
    EXPECT_NE(picture(canvas_anchor_icon(CanvasAnchor::top_left), 22), picture(canvas_anchor_icon(CanvasAnchor::bottom_right), 22));

    QImage const app = picture(velmor_app_icon(), 64);
    EXPECT_EQ(qAlpha(app.pixel(1, 1)), 0);          // outside the rounded square
    QColor const tile = QColor::fromRgba(app.pixel(29, 29)); // inside the green tile
    QColor const green(0x84d6a9);
    EXPECT_LE(std::abs(tile.red() - green.red()) + std::abs(tile.green() - green.green()) + std::abs(tile.blue() - green.blue()), 3);
}

TEST(BlendModeNames, NamesAndComboOrder)
{
    test::test_application();
    EXPECT_EQ(blend_mode_name(BlendMode::pass_through), "Pass Through");
    EXPECT_EQ(blend_mode_name(BlendMode::linear_dodge), "Linear Dodge (Add)");
    EXPECT_EQ(blend_mode_name(static_cast<BlendMode>(22)), "Normal");
    EXPECT_EQ(blend_mode_name(static_cast<BlendMode>(-1)), "Normal");

    QComboBox combo;
    combo.addItem("existing");
    add_blend_mode_items(&combo);
    ASSERT_EQ(combo.count(), 22);
    EXPECT_EQ(combo.itemText(0), "existing");
    EXPECT_EQ(combo.itemData(1).toInt(), 1);
    EXPECT_EQ(combo.itemText(1), "Normal");
    EXPECT_EQ(combo.itemText(9), "Linear Dodge (Add)");
    EXPECT_EQ(combo.itemText(21), "Luminosity");
    for (int i = 1; i < combo.count(); ++i) {
        EXPECT_NE(combo.itemData(i).toInt(), 0) << "Pass Through is not offered";
        EXPECT_TRUE(combo.itemIcon(i).isNull());
    }
}

} // namespace
