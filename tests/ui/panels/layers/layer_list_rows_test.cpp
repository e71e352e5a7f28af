/*
 * Builds small documents, rebuilds the Layers list from them and reads the result back from list
 * items and from row children found by object name. A document keeps its layers bottom to top
 * while the list shows the topmost first, so indices run in opposite directions. Changing the
 * document does not touch the rows: each test edits it, calls rebuild and then looks rows up again
 * by layer id. The rebuild also takes the set of collapsed folders, and it both reads that set and
 * removes ids from it. Sizes and colours are read after events have run, once layouts have
 * settled.
 */
#include "tests/ui/panels/layers/layer_list_fixture.h"

#include "core/model/layer_locks.h"

#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::ui;
using velmor::test::group_layer;
using velmor::test::pixel_layer;
using velmor::test::ShownLayerList;

TEST(LayerListRows, ItemsCarryIdDepthFolderAndExpansionWithTheirHeights)
{
    ShownLayerList shown;
    shown.document.add_layer(pixel_layer(1, "Background"));
    Layer filtered = pixel_layer(4, "Filtered");
    SmartFilterStack stack;
    // Three entries are enough to set this row's height apart: 70 + 3 * 26 = 148 pixels, against
    // 44 for a plain row.
    stack.entries.resize(3);
    filtered.set_smart_filter_stack(stack);
    shown.document.add_layer(group_layer(2, "Folder", {pixel_layer(3, "Inner"), std::move(filtered)}));
    shown.document.add_layer(group_layer(5, "Empty", {}));
    shown.document.set_active_layer(3);
    // The return value is the list index of the active layer. Layer 3 lies under three rows (5, 2
    // and 4), hence index 3.
    EXPECT_EQ(shown.rebuild(), 3) << "rows: Empty, Folder, Filtered, Inner, Background";

    struct Row {
        std::uint64_t id;
        int depth;
        bool group;
        bool expanded;
        int height;
    };
    // Top to bottom as shown: id, depth, folder flag, expanded flag, height. Layers that are not
    // folders still carry true as their expanded flag, so that flag alone does not identify a
    // folder.
    Row const rows[] = {{5, 0, true, true, 44}, {2, 0, true, true, 44}, {4, 1, false, true, 70 + 3 * 26},
        {3, 1, false, true, 44}, {1, 0, false, true, 44}};
    ASSERT_EQ(shown.list->count(), 5);
    for (int index = 0; index < 5; ++index) {
        QListWidgetItem* item = shown.list->item(index);
        // Roles 256 to 259 hold id, depth, folder flag and expanded flag. The first is the value
        // of Qt::UserRole, and the list widget's tests set the same roles by hand, so the numbers
        // have to stay in step.
        EXPECT_EQ(item->data(256).toULongLong(), rows[index].id);
        EXPECT_EQ(item->data(257).toInt(), rows[index].depth);
        EXPECT_EQ(item->data(258).toBool(), rows[index].group);
        EXPECT_EQ(item->data(259).toBool(), rows[index].expanded);
        EXPECT_EQ(item->sizeHint().height(), rows[index].height) << index;
        EXPECT_EQ(shown.list->itemWidget(item)->objectName(), "layerRowWidget");
    }
    EXPECT_EQ(shown.list->selected_layer_ids_top_to_bottom(), std::vector<std::uint64_t>{3});

    // The row holds its children by name; an empty folder cannot be opened.
    for (char const* name : {"layerMainRow", "layerVisibilityCheck", "layerContentThumbnail", "layerRowName",
             "layerRowDetails"}) {
        EXPECT_NE(shown.child(1, name), nullptr) << name;
    }
    auto* disclosure = shown.child<QToolButton>(5, "layerFolderDisclosureButton");
    ASSERT_NE(disclosure, nullptr);
    EXPECT_FALSE(disclosure->isEnabled());
    EXPECT_EQ(disclosure->toolTip(), "Folder is empty");
    EXPECT_TRUE(shown.item(5)->toolTip().endsWith("\nFolder with 0 layers"));
    EXPECT_EQ(shown.row(4)->findChildren<QWidget*>("layerSmartFilterEntryRow").size(), 3);

    // Collapsing the folder that holds the active layer leaves nothing selected.
    shown.collapsed.insert(2);
    // No row stands for the active layer now, so there is no current index. Empty, Folder and
    // Background remain, which makes three rows.
    EXPECT_EQ(shown.rebuild(), -1);
    EXPECT_EQ(shown.list->count(), 3);
    EXPECT_TRUE(shown.list->selectedItems().isEmpty());
    EXPECT_FALSE(shown.item(2)->data(259).toBool());
    // Stored bottom to top the layers are 1, 2, 5, so index 1 is the folder with id 2.
    shown.document.layers().erase(shown.document.layers().begin() + 1);
    shown.rebuild();
    EXPECT_FALSE(shown.collapsed.contains(2)) << "a deleted folder leaves the collapsed set";
}

TEST(LayerListRows, DetailsTooltipsAndLockBadgesShowTheLayerAndItsFolders)
{
    ShownLayerList shown;
    Layer child = pixel_layer(2, "Child");
    // 12.5% tells rounding from truncation: the row and the tooltip must both say 13%.
    child.set_opacity(0.125f);
    // With its own transparency lock off, the child can get that badge from the folder alone.
    set_layer_locks_transparent_pixels(child, false);
    Layer own_lock = pixel_layer(3, "Own");
    set_layer_lock_flags(own_lock, 4);
    Layer folder = group_layer(1, "Folder", {std::move(child), std::move(own_lock)});
    // As the badges below show, flag 4 locks the position and flag 1 the transparent pixels. The
    // folder passes both on, while layer 3 also holds flag 4 itself.
    set_layer_lock_flags(folder, 4 | 1);
    folder.set_visible(false);
    shown.document.add_layer(std::move(folder));
    shown.rebuild();

    EXPECT_EQ(shown.child<QLabel>(2, "layerRowDetails")->text(), "Normal  13%");
    QString const tip = shown.item(2)->toolTip();
    EXPECT_TRUE(tip.startsWith("Child\n13% opacity")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("\nHidden by parent folder"));
    EXPECT_TRUE(tip.contains("\nLocked"));
    EXPECT_FALSE(tip.contains("Transparent pixels locked")) << "inherited transparency locks are not named";
    EXPECT_FALSE(shown.child(2, "layerVisibilityCheck")->isEnabled());
    EXPECT_EQ(shown.item(2)->checkState(), Qt::Checked) << "own visibility only";
    EXPECT_EQ(shown.item(2)->foreground().color(), QColor(126, 132, 142));

    struct Badge {
        std::uint64_t id;
        QString tooltip;
        bool inherited;
    };
    // Where a layer and its folder hold the same lock, the layer's own one names the badge: layer
    // 3 reads "Position locked" and is not marked as inherited.
    Badge const badges[] = {{2, "Transparent pixels locked by folder", true}, {2, "Position locked by folder", true},
        {3, "Transparent pixels locked by folder", true}, {3, "Position locked", false}};
    for (Badge const& badge : badges) {
        bool found = false;
        // The badges of a row share one object name, so the tooltip picks the right one. The found
        // flag is needed because a missing badge would otherwise skip the check unnoticed.
        for (QLabel* lock : shown.row(badge.id)->findChildren<QLabel*>("layerLockBadge")) {
            if (lock->toolTip() == badge.tooltip) {
                found = true;
                EXPECT_EQ(lock->property("inherited").toBool(), badge.inherited) << badge.tooltip.toStdString();
            }
        }
        EXPECT_TRUE(found) << badge.id << " " << badge.tooltip.toStdString();
    }
}

TEST(LayerListRows, ARebuildKeepsTheScrollPositionAndTheRowsThatDidNotChange)
{
    // Thirty rows of 44 pixels need 1320, far more than a list 200 high, so there is something to
    // scroll.
    ShownLayerList shown(200);
    for (unsigned long long id = 1; id <= 30; ++id) {
        shown.document.add_layer(pixel_layer(id, "Layer " + std::to_string(id)));
    }
    shown.document.set_active_layer(30);
    shown.rebuild();
    QScrollBar* bar = shown.list->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum() / 2);
    int const value = bar->value();
    // The address is kept to show later that the very same widget survives, not just one with
    // equal contents.
    QWidget* untouched = shown.row(5);

    shown.document.find_layer(7)->set_opacity(0.5f);
    shown.rebuild();
    EXPECT_EQ(bar->value(), value);
    EXPECT_EQ(shown.row(5), untouched) << "an unchanged row keeps its widget";
    EXPECT_EQ(shown.child<QLabel>(7, "layerRowDetails")->text(), "Normal  50%");
    EXPECT_TRUE(shown.item(7)->toolTip().contains("50% opacity"));

    // A move keeps the moved row's neighbours and puts every id in order.
    auto& layers = shown.document.layers();
    // Moves the layer at index 2 (id 3) up to index 19 and shifts ids 4 to 20 down by one. Layer 5
    // thereby changes its place too, yet must keep its widget.
    std::rotate(layers.begin() + 2, layers.begin() + 3, layers.begin() + 20);
    shown.rebuild();
    for (int index = 0; index < shown.list->count(); ++index) {
        // List index 0 matches the last stored layer: with 30 layers that is layers[29].
        EXPECT_EQ(shown.list->item(index)->data(256).toULongLong(), layers[layers.size() - 1 - index].id());
        // A QListWidget drops an item's widget when the item is taken out, so a row that moved
        // must have one again.
        EXPECT_NE(shown.list->itemWidget(shown.list->item(index)), nullptr);
    }
    EXPECT_EQ(shown.row(5), untouched);

    // Several selected rows collapse to the active row on a rebuild.
    shown.item(10)->setSelected(true);
    shown.item(11)->setSelected(true);
    shown.rebuild();
    EXPECT_EQ(shown.list->selected_layer_ids_top_to_bottom(), std::vector<std::uint64_t>{30});
}

// A name is the user's own text: "%2" in it is not a place for the opacity.
TEST(LayerListRows, ANameHoldingPercentDigitsIsShownAsTyped)
{
    ShownLayerList shown;
    Layer layer = pixel_layer(1, "Mix 50%2 %1");
    layer.set_opacity(0.5f);
    shown.document.add_layer(std::move(layer));
    shown.rebuild();

    // Comparing the whole text also shows that a visible, unlocked layer outside a folder adds
    // nothing after name and opacity.
    EXPECT_EQ(shown.item(1)->toolTip().toStdString(), "Mix 50%2 %1\n50% opacity");
    EXPECT_EQ(shown.child<QLabel>(1, "layerRowName")->text().toStdString(), "Mix 50%2 %1");
}

TEST(LayerListRows, ANarrowRowHidesItsBadgesBeforeItCutsTheNameShort)
{
    // A clipped, masked, styled and fully locked layer: the most a row holds.
    ShownLayerList shown;
    shown.document.add_layer(pixel_layer(1, "Base"));
    Layer busy = pixel_layer(2, "Box text with a long name");
    busy.set_mask(LayerMask{Rect{0, 0, 4, 4}, PixelBuffer(4, 4, PixelFormat::gray8()), 255, false});
    busy.set_clipped(true);
    busy.layer_style().drop_shadows.resize(1);
    // Three flags give three lock badges. With the style and the clipping badge that makes the
    // five expected in a wide row.
    set_layer_lock_flags(busy, 1 | 2 | 4);
    shown.document.add_layer(std::move(busy));

    // Finds the row again on every call, since a rebuild between two calls may have replaced its
    // widgets. Hidden badges still exist as children, so visibility is counted rather than
    // presence.
    auto const visible_badges = [&shown] {
        int count = 0;
        for (char const* name : {"layerLockBadge", "layerFxBadgeButton", "layerClippingBadgeButton"}) {
            for (QWidget* badge : shown.row(2)->findChildren<QWidget*>(name)) {
                count += badge->isVisible() ? 1 : 0;
            }
        }
        return count;
    };
    for (int const width : {300, 700}) {
        SCOPED_TRACE(width);
        shown.list->resize(width, 400);
        // The rebuild follows the resize so that the row is fitted to the new width, and events
        // run before any geometry is read.
        shown.rebuild();
        QCoreApplication::processEvents();
        QWidget* main_row = shown.child(2, "layerMainRow");
        auto* name = shown.child<QLabel>(2, "layerRowName");
        auto* details = shown.child<QLabel>(2, "layerRowDetails");
        ASSERT_NE(main_row, nullptr);
        // The name must keep room for its first twelve characters and an ellipsis, even at 300
        // pixels.
        int const twelve_characters = name->fontMetrics().horizontalAdvance(QStringLiteral("Box text wit\u2026"));
        EXPECT_GE(name->width(), twelve_characters);
        // Details of up to twelve characters must fit whole, because adding the ellipsis only
        // makes the second width larger. Longer details may be cut to twelve characters and an
        // ellipsis.
        EXPECT_GE(details->width(),
            std::min(details->fontMetrics().horizontalAdvance(details->text()),
                details->fontMetrics().horizontalAdvance(details->text().left(12) + QStringLiteral("\u2026"))));
        // Only direct children have a geometry in the main row's own coordinates; a deeper
        // widget's would be relative to its parent and could not be compared with this rectangle.
        for (QWidget* child : main_row->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isVisible()) {
                EXPECT_TRUE(main_row->rect().contains(child->geometry())) << child->objectName().toStdString();
            }
        }
        if (width == 700) {
            EXPECT_EQ(visible_badges(), 5) << "three locks, the style and the clipping all have room";
        } else {
            EXPECT_LT(visible_badges(), 5);
        }
    }
}

// With the whole list disabled (a filter's dialog holds the document), the
// thumbnails show their pictures as they are; only a hidden layer's is
// greyed.
TEST(LayerListRows, ADisabledListShowsItsThumbnailsAsTheyAre)
{
    ShownLayerList shown;
    auto red_layer = [](std::uint64_t id, std::string name) {
        PixelBuffer pixels(4, 4, PixelFormat::rgba8());
        // Steps over four bytes per pixel and sets red and alpha. Green and blue keep the buffer's
        // starting value, which must be zero for the comparison with pure red to hold.
        for (std::size_t at = 0; at < pixels.data().size(); at += 4) {
            pixels.data()[at] = 255;
            pixels.data()[at + 3] = 255;
        }
        return Layer(id, std::move(name), std::move(pixels));
    };
    shown.document.add_layer(red_layer(1, "Shown"));
    Layer hidden = red_layer(2, "Hidden");
    hidden.set_visible(false);
    shown.document.add_layer(std::move(hidden));
    shown.rebuild();
    // Disabling a widget in Qt disables its children as well, so both thumbnails are now painted
    // in the disabled state.
    shown.list->setEnabled(false);
    QCoreApplication::processEvents();
    // Grabs what the widget really paints, not the pixmap it was given, so greying done while
    // painting would show. The middle pixel lies clear of the border.
    auto centre_of = [&shown](std::uint64_t id) {
        QWidget* thumbnail = shown.child(id, "layerContentThumbnail");
        return thumbnail->grab().toImage().pixelColor(thumbnail->width() / 2, thumbnail->height() / 2);
    };
    EXPECT_EQ(centre_of(1), QColor(Qt::red));
    EXPECT_NE(centre_of(2), QColor(Qt::red));
}
