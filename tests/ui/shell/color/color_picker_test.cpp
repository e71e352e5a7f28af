#include "tests/ui/shell/color/color_picker_test_support.h"

#include "ui/shell/settings/app_settings.h"
#include "ui/shell/color/color_mime.h"
#include "ui/shell/color/color_picker_private.h"
#include "ui/shell/icons/eyedropper_cursor.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

using velmor::test::ColorPickerTest;
using velmor::ui::VelmorColorPicker;

QList<QWidget*> custom_boxes(QWidget& picker)
{
    return picker.findChildren<QWidget*>(QStringLiteral("velmorCustomColorSwatch"));
}

QStringList stored_custom_colors()
{
    return velmor::ui::app_settings().value("colorPanel/customColors").toStringList();
}

TEST_F(ColorPickerTest, LayoutHoldsEveryNamedControl)
{
    auto picker = make_picker();
    EXPECT_EQ(picker->objectName(), "velmorAdvancedColorPicker");
    EXPECT_GE(picker->minimumWidth(), 470);
    EXPECT_GE(picker->minimumHeight(), 360);
    for (char const* name : {"velmorColorPaletteCombo", "velmorColorPaletteScroll", "velmorPickScreenColorButton",
             "velmorSetCustomColorButton", "velmorColorPlane", "velmorHueSlider", "velmorColorWheel",
             "velmorChannelSliderHue", "velmorChannelSliderSat", "velmorChannelSliderVal", "velmorChannelSliderRed",
             "velmorChannelSliderGreen", "velmorChannelSliderBlue", "velmorColorHueSpin", "velmorColorSaturationSpin",
             "velmorColorValueSpin", "velmorColorRedSpin", "velmorColorGreenSpin", "velmorColorBlueSpin",
             "velmorColorHtmlEdit"}) {
        named(*picker, name);
    }
    EXPECT_EQ(custom_boxes(*picker).size(), 16);
    auto* tabs = named<QTabWidget>(*picker, "velmorColorPickerTabs");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "Square");
    EXPECT_EQ(tabs->tabText(1), "Wheel");
    EXPECT_EQ(tabs->tabText(2), "Sliders");
    EXPECT_EQ(named(*picker, "velmorColorPreview")->size(), QSize(52, 116));
    EXPECT_FALSE(named(*picker, "velmorSetCustomColorButton")->isEnabled());
}

TEST_F(ColorPickerTest, HueSurvivesATripThroughGrey)
{
    auto picker = make_picker();
    auto* hue_spin = named<QSpinBox>(*picker, "velmorColorHueSpin");
    picker->setCurrentColor(QColor::fromHsv(200, 180, 200));
    picker->setCurrentColor(QColor(128, 128, 128));
    EXPECT_EQ(hue_spin->value(), 200);
    named<QSpinBox>(*picker, "velmorColorSaturationSpin")->setValue(150);
    EXPECT_EQ(picker->currentColor().hsvHue(), 200);
    EXPECT_EQ(hue_spin->value(), 200);
}

TEST_F(ColorPickerTest, EmitsOnceOnlyForRealChanges)
{
    auto picker = std::make_unique<VelmorColorPicker>(QColor(10, 20, 30));
    QSignalSpy spy(picker.get(), &VelmorColorPicker::currentColorChanged);
    EXPECT_EQ(picker->currentColor(), QColor(10, 20, 30));
    picker->setCurrentColor(QColor(10, 20, 30));
    EXPECT_EQ(spy.count(), 0);
    picker->setCurrentColor(QColor(200, 20, 30, 40)); // alpha is dropped
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<QColor>(), QColor(200, 20, 30));
    EXPECT_EQ(picker->currentColor().alpha(), 255);
    EXPECT_EQ(picker->currentColor().spec(), QColor::Rgb);
    picker->setCurrentColor(QColor(200, 20, 30).toHsv()); // same colour in another spec
    picker->setCurrentColor(QColor());                    // invalid: ignored
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(picker->currentColor(), QColor(200, 20, 30));

    VelmorColorPicker invalid_start{QColor()};
    EXPECT_EQ(invalid_start.currentColor(), QColor(0, 0, 0));
}

TEST_F(ColorPickerTest, SpinsDriveTheColourAndFollowIt)
{
    auto picker = make_picker(QColor(10, 20, 30));
    QSignalSpy spy(picker.get(), &VelmorColorPicker::currentColorChanged);
    named<QSpinBox>(*picker, "velmorColorRedSpin")->setValue(250);
    EXPECT_EQ(picker->currentColor(), QColor(250, 20, 30));
    EXPECT_EQ(named<QSpinBox>(*picker, "velmorColorHueSpin")->value(), QColor(250, 20, 30).hsvHue());
    EXPECT_EQ(named<QLineEdit>(*picker, "velmorColorHtmlEdit")->text(), "#FA141E");
    named<QSpinBox>(*picker, "velmorColorValueSpin")->setValue(0);
    EXPECT_EQ(picker->currentColor(), QColor(0, 0, 0));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_TRUE(named(*picker, "velmorColorPreview")->styleSheet().contains("rgb(0, 0, 0)"));
}

TEST_F(ColorPickerTest, HexadecimalEntry)
{
    struct Case {
        char const* typed;
        char const* shown;
        bool emits;
    };
    Case const cases[] = {
        {"abc", "#AABBCC", true},
        {"  ff8000 ", "#FF8000", true},
        {"#80FF0040", "#FF0040", true}, // #AARRGGBB: the alpha is dropped
        {"red", "#102030", false},
        {"#12345", "#102030", false},
    };
    for (Case const& c : cases) {
        auto picker = make_picker(QColor(0x10, 0x20, 0x30));
        QSignalSpy spy(picker.get(), &VelmorColorPicker::currentColorChanged);
        auto* edit = named<QLineEdit>(*picker, "velmorColorHtmlEdit");
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, c.typed);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(edit->text(), c.shown) << c.typed;
        EXPECT_EQ(picker->currentColor().name().toUpper(), c.shown) << c.typed;
        EXPECT_EQ(spy.count(), c.emits ? 1 : 0) << c.typed;
    }
}

TEST_F(ColorPickerTest, CustomColoursLoadFromSettings)
{
    struct Case {
        QStringList stored;
        QStringList expected_first;
    };
    Case const cases[] = {
        {{"#102030", "#405060"}, {"#102030", "#405060", "#FFFFFF"}},
        {{"#102030", "nonsense", "", "#abcdef"}, {"#102030", "#FFFFFF", "#FFFFFF", "#ABCDEF"}},
    };
    for (Case const& c : cases) {
        velmor::test::clear_test_settings();
        velmor::ui::app_settings().setValue("colorPanel/customColors", c.stored);
        auto picker = make_picker();
        for (qsizetype i = 0; i < c.expected_first.size(); ++i) {
            EXPECT_EQ(picker->private_state().custom_color(static_cast<int>(i)).name().toUpper(), c.expected_first[i]);
        }
        EXPECT_EQ(picker->private_state().custom_color(15), QColor(Qt::white));
        EXPECT_EQ(picker->private_state().custom_color(16), QColor(Qt::white));
        EXPECT_EQ(picker->private_state().custom_color(-1), QColor(Qt::white));
    }
}

TEST_F(ColorPickerTest, ClickingABoxSelectsItAndSetCustomColorStoresUpperCase)
{
    velmor::ui::app_settings().setValue("colorPanel/customColors", QStringList{"#102030"});
    auto picker = make_picker(QColor(0xab, 0xcd, 0xef));
    QSignalSpy spy(picker.get(), &VelmorColorPicker::currentColorChanged);
    QList<QWidget*> boxes = custom_boxes(*picker);
    QTest::mouseClick(boxes[0], Qt::LeftButton);
    EXPECT_EQ(picker->currentColor(), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(spy.count(), 1);
    auto* set_button = named<QPushButton>(*picker, "velmorSetCustomColorButton");
    EXPECT_TRUE(set_button->isEnabled());
    EXPECT_TRUE(boxes[0]->styleSheet().contains("2px solid #63a6ff"));

    picker->setCurrentColor(QColor(0xab, 0xcd, 0xef));
    QTest::mouseClick(set_button, Qt::LeftButton);
    QStringList const stored = stored_custom_colors();
    ASSERT_EQ(stored.size(), 16);
    EXPECT_EQ(stored[0], "#ABCDEF");
    EXPECT_EQ(stored[1], "#FFFFFF");
    EXPECT_EQ(boxes[0]->toolTip(), "#ABCDEF");
    EXPECT_TRUE(boxes[0]->styleSheet().contains("rgb(171, 205, 239)"));

    picker->private_state().set_custom_slot_color(16, QColor(1, 2, 3)); // ignored
    picker->private_state().select_custom_color(40);                    // clamps to 15
    EXPECT_EQ(picker->private_state().selected_custom, 15);
}

TEST_F(ColorPickerTest, DropOnABoxStoresAndSelectsItButKeepsTheCurrentColour)
{
    auto picker = make_picker(QColor(1, 2, 3));
    QSignalSpy spy(picker.get(), &VelmorColorPicker::currentColorChanged);
    QWidget* box = custom_boxes(*picker)[2];
    std::unique_ptr<QMimeData> colour(velmor::ui::color_mime_data(QColor(0x80, 0xff, 0x00)));
    EXPECT_TRUE(velmor::test::drop_on(box, colour.get(), {5, 5}));
    EXPECT_EQ(picker->private_state().custom_color(2), QColor(0x80, 0xff, 0x00));
    EXPECT_EQ(picker->private_state().selected_custom, 2);
    EXPECT_EQ(stored_custom_colors().value(2), "#80FF00");
    EXPECT_EQ(picker->currentColor(), QColor(1, 2, 3));

    std::unique_ptr<QMimeData> junk(velmor::test::text_mime("not a colour"));
    EXPECT_FALSE(velmor::test::drop_on(box, junk.get(), {5, 5}));
    EXPECT_EQ(picker->private_state().custom_color(2), QColor(0x80, 0xff, 0x00));
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(ColorPickerTest, DropOnThePreviewMakesTheColourCurrent)
{
    auto picker = make_picker(QColor(1, 2, 3));
    QSignalSpy spy(picker.get(), &VelmorColorPicker::currentColorChanged);
    QWidget* preview = named(*picker, "velmorColorPreview");
    std::unique_ptr<QMimeData> colour(velmor::test::text_mime("  00ff80"));
    EXPECT_TRUE(velmor::test::drop_on(preview, colour.get(), {5, 5}));
    EXPECT_EQ(picker->currentColor(), QColor(0, 255, 128));
    velmor::test::drop_on(preview, colour.get(), {5, 5});
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(ColorPickerTest, PasteOnAFocusedBoxStoresSelectsSavesAndMakesCurrent)
{
    auto picker = make_picker(QColor(1, 2, 3));
    QSignalSpy spy(picker.get(), &VelmorColorPicker::currentColorChanged);
    QWidget* box = custom_boxes(*picker)[3];
    box->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), box);
    QGuiApplication::clipboard()->setText(" #80ff00 ");
    std::optional<QColor> const pasted = picker->paste_color_from_clipboard();
    ASSERT_TRUE(pasted);
    EXPECT_EQ(*pasted, QColor(0x80, 0xff, 0x00));
    EXPECT_EQ(picker->private_state().custom_color(3), QColor(0x80, 0xff, 0x00));
    EXPECT_EQ(picker->private_state().selected_custom, 3);
    EXPECT_EQ(stored_custom_colors().value(3), "#80FF00");
    EXPECT_EQ(picker->currentColor(), QColor(0x80, 0xff, 0x00));
    EXPECT_EQ(spy.count(), 1);

    QGuiApplication::clipboard()->setText("nothing useful");
    EXPECT_FALSE(picker->paste_color_from_clipboard());
    EXPECT_EQ(picker->currentColor(), QColor(0x80, 0xff, 0x00));
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(ColorPickerTest, CopyAndCut)
{
    velmor::ui::app_settings().setValue("colorPanel/customColors",
        QStringList{"#000001", "#000002", "#000003", "#000004", "#000005", "#123456"});
    auto picker = make_picker(QColor(0xab, 0xcd, 0xef));
    EXPECT_EQ(picker->copy_color_to_clipboard(), QColor(0xab, 0xcd, 0xef));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "#ABCDEF");
    EXPECT_EQ(velmor::ui::color_from_mime_data(QGuiApplication::clipboard()->mimeData()), QColor(0xab, 0xcd, 0xef));

    bool cut = true;
    EXPECT_EQ(picker->cut_color_to_clipboard(cut), QColor(0xab, 0xcd, 0xef));
    EXPECT_FALSE(cut);

    picker->private_state().selected_custom = 5;
    EXPECT_EQ(picker->cut_color_to_clipboard(cut), QColor(0x12, 0x34, 0x56));
    EXPECT_TRUE(cut);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "#123456");
    EXPECT_EQ(picker->private_state().custom_color(5), QColor(Qt::white));
    EXPECT_EQ(stored_custom_colors().value(5), "#FFFFFF");
    EXPECT_EQ(picker->currentColor(), QColor(0xab, 0xcd, 0xef));
}

TEST_F(ColorPickerTest, LastTabIsClampedAndEveryChangeWritten)
{
    struct Case {
        int stored;
        int shown;
    };
    for (Case const c : {Case{7, 2}, Case{-1, 0}, Case{1, 1}}) {
        velmor::ui::app_settings().setValue("colorPanel/lastTab", c.stored);
        auto picker = make_picker();
        auto* tabs = named<QTabWidget>(*picker, "velmorColorPickerTabs");
        EXPECT_EQ(tabs->currentIndex(), c.shown) << c.stored;
    }
    auto picker = make_picker();
    auto* tabs = named<QTabWidget>(*picker, "velmorColorPickerTabs");
    for (int index : {2, 0, 1}) {
        tabs->setCurrentIndex(index);
        EXPECT_EQ(velmor::ui::app_settings().value("colorPanel/lastTab").toInt(), index);
    }
}

TEST_F(ColorPickerTest, ScreenPickEndsWithoutAColourOnEscapeOrARightClick)
{
    for (bool escape : {true, false}) {
        auto picker = make_picker(QColor(1, 2, 3));
        QSignalSpy spy(picker.get(), &VelmorColorPicker::currentColorChanged);
        QTest::mouseClick(named(*picker, "velmorPickScreenColorButton"), Qt::LeftButton);
        QPointer<QWidget> overlay = picker->private_state().screen_overlay;
        ASSERT_TRUE(overlay);
        EXPECT_TRUE(overlay->isVisible());
        EXPECT_EQ(overlay->cursor().hotSpot(), QPoint(5, 27));
        picker->private_state().start_screen_pick(); // a second start is ignored
        EXPECT_EQ(picker->private_state().screen_overlay, overlay);
        if (escape) {
            QTest::keyClick(overlay, Qt::Key_Escape);
        } else {
            QTest::mouseClick(overlay, Qt::RightButton, {}, QPoint(10, 10));
        }
        EXPECT_FALSE(picker->private_state().screen_overlay);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(5);
        EXPECT_FALSE(overlay);
        EXPECT_EQ(picker->currentColor(), QColor(1, 2, 3));
        EXPECT_EQ(spy.count(), 0);
    }
}

TEST_F(ColorPickerTest, DestroyingThePickerDuringAScreenPickClosesTheOverlay)
{
    auto picker = make_picker();
    picker->private_state().start_screen_pick();
    QPointer<QWidget> overlay = picker->private_state().screen_overlay;
    ASSERT_TRUE(overlay);
    std::size_t const before = velmor::ui::live_color_pickers().size();
    picker.reset();
    EXPECT_EQ(velmor::ui::live_color_pickers().size(), before - 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(overlay);
}

TEST(EyedropperCursor, IsA32PixelPictureWithItsTipAsHotSpot)
{
    velmor::test::test_application();
    QCursor const cursor = velmor::ui::eyedropper_cursor();
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(cursor.hotSpot(), QPoint(5, 27));
    QImage const picture = cursor.pixmap().toImage();
    EXPECT_GT(qAlpha(picture.pixel(5, 26)), 0); // the tip is drawn where it points
}

TEST(ColorMime, ReadsColourDataThenText)
{
    velmor::test::test_application();
    struct Case {
        char const* text;
        QColor expected;
    };
    Case const cases[] = {{"abc", QColor(0xaa, 0xbb, 0xcc)}, {" #80ff00 ", QColor(0x80, 0xff, 0)},
        {"#ff000080", QColor(0, 0, 0x80)}, {"red", QColor()}, {"", QColor()}};
    for (Case const& c : cases) {
        QMimeData data;
        data.setText(c.text);
        std::optional<QColor> const read = velmor::ui::color_from_mime_data(&data);
        EXPECT_EQ(read.value_or(QColor()), c.expected) << c.text;
    }
    QMimeData both;
    both.setColorData(QColor(1, 2, 3, 4));
    both.setText("#FFFFFF");
    EXPECT_EQ(velmor::ui::color_from_mime_data(&both), QColor(1, 2, 3));
    EXPECT_FALSE(velmor::ui::color_from_mime_data(nullptr));
}

} // namespace
