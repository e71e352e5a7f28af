/*
 * Covers the small helpers around the main window: text size conversion, brush steps and presets,
 * layer predicates and pixel operations, smart filter mask planes, profile lines, remembered
 * folders, modal prompts, and the styling of layer rows and a combo box. Most checks call a helper
 * directly and compare its result, with emphasis on limits and unusable input. The folder test
 * depends on cleared settings, since the remembered folder outlives a call. The prompt test queues
 * its answers before opening a dialog, because the call returns only once the dialog has closed.
 */
#include "ui/libraries/brushes/brush_presets.h"
#include "ui/shell/helpers/brush_steps.h"
#include "ui/shell/helpers/file_dialog_folders.h"
#include "ui/shell/helpers/input_dialogs.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"
#include "ui/shell/helpers/layer_predicates.h"
#include "ui/shell/helpers/layer_row_styles.h"
#include "ui/shell/helpers/text_size_units.h"
#include "ui/shell/helpers/ui_profile.h"

#include "core/model/smart_object_metadata.h"
#include "tests/support/qt_test_application.h"
#include "ui/shell/settings/app_settings.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Only the horizontal resolution is set, and that is the one the text size helpers go by.
Document with_ppi(double ppi)
{
    Document document(4, 4, PixelFormat::rgba8());
    document.print_settings().horizontal_resolution = ppi;
    return document;
}

TEST(WindowHelpers, TextSizes)
{
    double const inf = std::numeric_limits<double>::infinity();
    struct Case {
        double stored;
        double ppi;
    };
    // A resolution that is zero, negative, infinite or not a number is replaced by 300, while a
    // usable one is limited to 1 through 9999: 0.5 becomes 1 and 20000 becomes 9999.
    for (Case const& c : std::initializer_list<Case>{{0.0, 300.0}, {-5.0, 300.0}, {inf, 300.0},
             {std::nan(""), 300.0}, {0.5, 1.0}, {20000.0, 9999.0}, {72.0, 72.0}}) {
        EXPECT_EQ(text_size_ppi(with_ppi(c.stored)), c.ppi) << c.stored;
    }
    // A point is 1/72 inch, so 144 pixels per inch makes two pixels per point and keeps the
    // expected numbers easy to follow.
    Document const document = with_ppi(144.0);
    EXPECT_DOUBLE_EQ(text_pixels_to_points(0, document), 0.5); // 0 pixels count as 1
    EXPECT_DOUBLE_EQ(text_pixels_to_points(20, document), 10.0);
    // Sizes that are not finite or not positive give the smallest pixel size, 1, so a caller
    // always gets a height it can use.
    EXPECT_EQ(text_points_to_pixels(inf, document), 1);
    EXPECT_EQ(text_points_to_pixels(std::nan(""), document), 1);
    EXPECT_EQ(text_points_to_pixels(-3.0, document), 1);
    EXPECT_EQ(text_points_to_pixels(10.25, document), 21); // 20.5 rounds away from zero
    // Converting a double that does not fit into an int is undefined in C++, so the value has to
    // be capped before the cast.
    EXPECT_EQ(text_points_to_pixels(1e300, document), std::numeric_limits<int>::max());
}

TEST(WindowHelpers, BrushStepsAndPresets)
{
    struct Case {
        int size;
        bool coarse;
        int up;
        int down;
    };
    // A step down is smaller than a step up from the same size, so that the two undo each other:
    // 100 goes up by 10 to 110, and 110 goes down by 10 to 100. The coarse step up from 100 is 30,
    // and down it is 23, since 100 / 1.3 is about 77. Both directions are returned as positive
    // amounts.
    for (Case const& c : std::initializer_list<Case>{
             {1, false, 1, 1}, {1, true, 2, 2}, {100, false, 10, 9}, {100, true, 30, 23}, {110, false, 11, 10}}) {
        EXPECT_EQ(proportional_brush_step(c.size, 1, c.coarse), c.up) << c.size;
        EXPECT_EQ(proportional_brush_step(c.size, -1, c.coarse), c.down) << c.size;
    }
    EXPECT_STREQ(default_startup_brush_preset_id(), "round");
    BrushPreset const* round = find_brush_preset(default_startup_brush_preset_id());
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(builtin_brush_presets().front().id, "round");
    // An unknown id gives null and not a fallback preset, so callers have to check.
    EXPECT_EQ(find_brush_preset("nope"), nullptr);
}

TEST(WindowHelpers, LayerPredicatesAndNames)
{
    test::test_application();
    Layer pixel(1, "Pixel", PixelBuffer(1, 1, PixelFormat::rgba8()));
    Layer text(2, "Text", LayerKind::text);
    Layer smart(3, "Smart", PixelBuffer(1, 1, PixelFormat::rgba8()));
    smart.metadata()[smart_object_key] = "src";
    Layer group(4, "Group", LayerKind::group);
    Layer inner(5, "Inner", LayerKind::group);
    // Children are held by value, so the group gets its own copy of the tree as it is now; later
    // changes to these local layers don't reach it.
    inner.add_child(smart);
    group.add_child(inner);
    EXPECT_TRUE(layer_has_rasterizable_content(pixel));
    EXPECT_TRUE(layer_has_rasterizable_content(text));
    EXPECT_FALSE(layer_has_rasterizable_content(group));
    // A plain pixel layer has content but nothing left to convert, so the two predicates differ
    // for it.
    EXPECT_FALSE(layer_can_rasterize(pixel));
    EXPECT_TRUE(layer_can_rasterize(text));
    EXPECT_TRUE(layer_can_rasterize(smart));
    EXPECT_FALSE(layer_can_rasterize_layer_style(pixel)); // no style
    EXPECT_TRUE(layer_tree_contains_smart_object(group));
    EXPECT_FALSE(layer_tree_contains_smart_filters(group));
    // The filters must be set on the child inside the inner group, because the local smart object
    // is a separate layer by now.
    inner.children()[0].set_smart_filter_stack(SmartFilterStack{});
    EXPECT_TRUE(layer_tree_contains_smart_filters(inner));

    EXPECT_TRUE(smart_filter_mask_document_editing_supported(8192, 8192));
    EXPECT_FALSE(smart_filter_mask_document_editing_supported(8193, 8192));
    EXPECT_FALSE(smart_filter_mask_document_editing_supported(0, 8192));
    EXPECT_FALSE(smart_filter_mask_document_editing_supported(8192, 0));
    // The product of -1 and -1 is positive, so testing only the area would let this pair through;
    // each side has to be checked.
    EXPECT_FALSE(smart_filter_mask_document_editing_supported(-1, -1));
    EXPECT_EQ(localized_adjustment_display_name(AdjustmentKind::hue_saturation), "Hue/Saturation");
    EXPECT_EQ(localized_adjustment_display_name(static_cast<AdjustmentKind>(4)), "Adjustment");
}

TEST(WindowHelpers, LayerPixelOperations)
{
    Layer layer(1, "Layer", PixelBuffer(2, 2, PixelFormat::rgba8()));
    for (char const* key : {"lfx2", "lyid", "lrFX", "luni", "lmfx", "vmFX"}) {
        layer.unknown_psd_blocks().push_back({key, {1}, false});
    }
    // The four style blocks go, while the layer id and the name block stay in their original
    // order.
    clear_layer_psd_style_source(layer);
    ASSERT_EQ(layer.unknown_psd_blocks().size(), 2u);
    EXPECT_EQ(layer.unknown_psd_blocks()[0].key, "lyid");
    EXPECT_EQ(layer.unknown_psd_blocks()[1].key, "luni");

    // Only the origin of the rectangle counts. Its 100 by 100 size is ignored in favour of the 5
    // by 3 buffer.
    set_layer_pixels_preserving_origin(layer, PixelBuffer(5, 3, PixelFormat::rgba8()), Rect{7, 8, 100, 100});
    EXPECT_EQ(layer.bounds(), (Rect{7, 8, 5, 3}));

    // Without an alpha channel in the format, the color's alpha of 40 is dropped and not blended
    // in.
    PixelBuffer const rgb = make_solid_pixels(2, 1, QColor(10, 20, 30, 40), PixelFormat::rgb8());
    EXPECT_EQ(rgb.format().channels, 3);
    EXPECT_EQ(std::vector<std::uint8_t>(rgb.data().begin(), rgb.data().end()),
        (std::vector<std::uint8_t>{10, 20, 30, 10, 20, 30}));
    PixelBuffer const rgba = make_solid_pixels(1, 1, QColor(10, 20, 30, 40), PixelFormat::rgba8());
    EXPECT_EQ(rgba.pixel(0, 0)[3], 40);
    // A zero side is a valid empty buffer, but a negative one throws.
    EXPECT_TRUE(make_solid_pixels(0, 3, Qt::red, PixelFormat::rgba8()).empty());
    EXPECT_THROW(make_solid_pixels(-1, 3, Qt::red, PixelFormat::rgba8()), std::invalid_argument);
}

TEST(WindowHelpers, SmartFilterMaskPlanes)
{
    SmartFilterMask mask;
    // The mask covers columns -1 to 1 and rows 2 to 3. On a plane of 4 by 3 only columns 0 and 1
    // of row 2 take the mask's 9, and the rest takes the fill value.
    mask.bounds = Rect{-1, 2, 3, 2};
    mask.pixels = PixelBuffer(3, 2, PixelFormat::gray8());
    mask.pixels.clear(9);
    mask.extend_with_white = false;
    mask.fill_value = 100;
    std::optional<PixelBuffer> const plane = materialize_smart_filter_mask(mask, 4, 3);
    ASSERT_TRUE(plane.has_value());
    EXPECT_EQ(plane->width(), 4);
    EXPECT_EQ(plane->pixel(0, 0)[0], 100);
    EXPECT_EQ(plane->pixel(0, 2)[0], 9);  // clipped at the left edge
    EXPECT_EQ(plane->pixel(1, 2)[0], 9);
    EXPECT_EQ(plane->pixel(2, 2)[0], 100);

    // White extension wins over the fill value of 100, which is still set.
    mask.extend_with_white = true;
    EXPECT_EQ(materialize_smart_filter_mask(mask, 4, 3)->pixel(3, 0)[0], 255);
    mask.bounds = Rect{50, 50, 3, 2}; // wholly outside: the plain plane
    EXPECT_EQ(materialize_smart_filter_mask(mask, 4, 3)->pixel(0, 0)[0], 255);
    // The rectangle is 4 wide and the pixels are 3 wide, so there is no valid mapping and no plane
    // is made.
    mask.bounds = Rect{0, 0, 4, 2}; // rectangle and pixels disagree
    EXPECT_FALSE(materialize_smart_filter_mask(mask, 4, 3).has_value());
    EXPECT_FALSE(materialize_smart_filter_mask(SmartFilterMask{}, 4, 3).has_value());
    // The bounds match the pixels again, so the refusal below can only come from the plane size.
    mask.bounds = Rect{0, 0, 3, 2};
    EXPECT_FALSE(materialize_smart_filter_mask(mask, 8193, 8192).has_value());
}

TEST(WindowHelpers, ProfileLines)
{
    // An empty detail leaves the whole field out instead of printing empty quotes.
    EXPECT_EQ(ui_profile_line("open", 12.5, ""), "VELMOR_UI_PROFILE stage=open elapsed_ms=12.5\n");
    EXPECT_EQ(ui_profile_line("render", 1.0 / 3.0, "tile 4"),
        "VELMOR_UI_PROFILE stage=render elapsed_ms=0.333333 detail=\"tile 4\"\n");
}

TEST(WindowHelpers, FileDialogFolders)
{
    test::test_application();
    // The remembered folder is kept in the settings, so one left by another test would break the
    // checks for the default below.
    test::clear_test_settings();
    EXPECT_FALSE(default_file_dialog_directory().isEmpty());
    EXPECT_EQ(last_save_directory(), default_file_dialog_directory());
    QTemporaryDir folder;
    remember_save_directory_for_path(folder.filePath("picture.png"));
    EXPECT_EQ(last_save_directory(), QDir(folder.path()).absolutePath());
    // An empty path means there is no earlier file, so the suggested name is put in the remembered
    // folder. A path that is given is returned unchanged.
    EXPECT_EQ(file_dialog_initial_path({}, "Untitled.psd"), QDir(folder.path()).filePath("Untitled.psd"));
    EXPECT_EQ(file_dialog_initial_path("/x/y.png", "Untitled.psd"), "/x/y.png");
    remember_save_directory_for_path("/no/such/folder/file.png"); // ignored
    EXPECT_EQ(last_save_directory(), QDir(folder.path()).absolutePath());
    // The setting still names the deleted folder. It has to be checked for existence when read,
    // not only when stored.
    folder.remove();
    EXPECT_EQ(last_save_directory(), default_file_dialog_directory());
}

TEST(WindowHelpers, IntegerAndTextPrompts)
{
    test::test_application();
    int single_step = 0;
    QString shown_value;
    // The prompt runs its own event loop and blocks, so the answer must be queued first; the timer
    // then fires inside that loop. The captured locals stay alive because the call returns in this
    // same scope.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), "gridSpacingDialog");
        auto* spin = dialog->findChild<QSpinBox*>("integerInputSpin");
        single_step = spin->singleStep();
        shown_value = spin->text();
        spin->setValue(40);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    // The last argument is a step of 0, which the spin box receives as 1.
    std::optional<int> const value =
        request_integer_input(nullptr, "gridSpacingDialog", "Grid", "Spacing:", 500, 1, 100, 0);
    EXPECT_EQ(shown_value, "100"); // above the maximum: opens at the maximum
    EXPECT_EQ(single_step, 1);
    EXPECT_EQ(value, 40);

    // Closing the dialog without OK gives no value, not the initial one.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(request_integer_input(nullptr, "n", "t", "l", 1, 0, 9, 3).has_value());

    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->textValue(), "Layer 1");
        dialog->setTextValue("");
        dialog->accept();
    });
    std::optional<QString> const text = request_text_input(nullptr, "renameDialog", "Rename", "Name:", "Layer 1");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, ""); // an accepted empty text is a value
}

TEST(WindowHelpers, LayerRowStylesAndSmoothingCombo)
{
    test::test_application();
    QComboBox combo;
    // The item data differ from the indexes, so a helper that mixed them up would select the wrong
    // entry.
    for (int data : {0, 3, 8}) {
        combo.addItem(QString::number(data), data);
    }
    QSignalSpy changed(&combo, &QComboBox::currentIndexChanged);
    set_text_smoothing_combo_value(&combo, 8);
    EXPECT_EQ(combo.currentIndex(), 2);
    set_text_smoothing_combo_value(&combo, 99); // 16: absent, so 3
    EXPECT_EQ(combo.currentIndex(), 1);
    // Both calls moved the index without a signal, so setting the combo from code is not mistaken
    // for a choice by the user.
    EXPECT_TRUE(changed.isEmpty());
    set_text_smoothing_combo_value(nullptr, 1);

    QListWidget list;
    for (bool group : {false, true}) {
        auto* item = new QListWidgetItem(&list);
        // The styling reads this role to tell groups from other layers; row 0 is a plain layer and
        // row 1 a group.
        item->setData(Qt::UserRole + 2, group);
        auto* row = new QWidget;
        row->setObjectName("layerRowWidget");
        (new QLabel("name", row))->setObjectName("layerRowName");
        list.setItemWidget(item, row);
    }
    // This item has no widget, so the styling has to step over a null row.
    list.addItem("no row widget");
    list.setCurrentRow(0);
    list.item(0)->setSelected(true);
    restyle_layer_rows(&list);
    QWidget* first = list.itemWidget(list.item(0));
    QWidget* second = list.itemWidget(list.item(1));
    EXPECT_EQ(first->styleSheet(),
        "QWidget#layerRowWidget { background: #3c4651; border-bottom: 1px solid #4f91ca; }");
    EXPECT_EQ(second->styleSheet(),
        "QWidget#layerRowWidget { background: #292d31; border-bottom: 1px solid #303338; }");
    EXPECT_EQ(first->findChild<QLabel*>("layerRowName")->font().weight(), QFont::Bold);
    EXPECT_EQ(second->findChild<QLabel*>("layerRowName")->font().weight(), QFont::Bold); // a group
    list.setCurrentRow(1);
    list.item(0)->setSelected(false);
    restyle_layer_rows(&list);
    // The same label goes back from bold to normal, so the weight must be set both ways and not
    // only raised for selected rows.
    EXPECT_EQ(first->findChild<QLabel*>("layerRowName")->font().weight(), QFont::Normal);
    EXPECT_EQ(first->styleSheet(),
        "QWidget#layerRowWidget { background: #242628; border-bottom: 1px solid #303338; }");
}

} // namespace
