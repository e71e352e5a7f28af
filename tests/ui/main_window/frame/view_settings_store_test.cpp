/*
 * Reads and writes view and pen preferences through QSettings and checks the defaults, limits and
 * one-time changes applied on the way. The tests work on ini files in temporary folders, so they
 * neither see nor alter a person's own settings. Some put raw values under a key and read them
 * back as a record; others write a record and read it again. Reading can itself change the store,
 * because the guide colour migration leaves a marker, so the order of reads and writes matters
 * within a test. The last test covers guide positions, which use no settings.
 */
#include "ui/main_window/frame/view_settings_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace velmor;
using namespace velmor::ui;

struct Store {
    // Declared before the settings, which need its path when they are built. Destruction runs the
    // other way, so the settings are written out before the folder is removed.
    QTemporaryDir folder;
    QSettings settings{folder.filePath("view.ini"), QSettings::IniFormat};
};

TEST(ViewSettingsStore, AnEmptyFileGivesTheDefaultsAndMarksTheMigration)
{
    Store store;
    CanvasAidPreferences const aids = read_canvas_aid_preferences(store.settings, {});
    EXPECT_FALSE(aids.view.rulers_visible);
    EXPECT_TRUE(aids.view.guides_visible);
    EXPECT_FALSE(aids.view.grid_visible);
    EXPECT_TRUE(aids.view.snap_enabled && aids.view.snap_to_guides && aids.view.snap_to_grid
        && aids.view.snap_to_document && aids.view.snap_to_layers && aids.view.snap_to_selection);
    EXPECT_EQ(aids.grid_spacing32, 576);
    EXPECT_EQ(aids.view.grid_subdivisions, 4);
    EXPECT_EQ(aids.view.guide_color, QColor(255, 70, 180, 230));
    // The read itself sets this marker, even in a file that held no guide colour.
    EXPECT_TRUE(store.settings.value("view/guideColorDefaultMigrated").toBool());
}

TEST(ViewSettingsStore, StoredValuesAreClampedAndTokensRead)
{
    struct Case {
        // Each row stores one raw value and tests the record read from it. Numbers out of range go
        // to the nearest limit, such as 0 to 1 and 999999 to 320000. Unit tokens are read without
        // regard to case or outer spaces, and an unknown unit or colour gives the default.
        char const* key;
        QVariant stored;
        std::function<bool(CanvasAidPreferences const&)> holds;
    };
    Case const cases[] = {
        {"view/gridSpacing32", 0, [](auto const& a) { return a.grid_spacing32 == 1; }},
        {"view/gridSpacing32", 999999, [](auto const& a) { return a.grid_spacing32 == 320000; }},
        {"view/gridSubdivisions", 100, [](auto const& a) { return a.view.grid_subdivisions == 64; }},
        {"view/gridStyle", 7, [](auto const& a) { return a.view.grid_style == 1; }},
        {"view/rulerUnits", " CM ", [](auto const& a) { return a.view.ruler_unit == MeasurementUnit::Centimeters; }},
        {"view/rulerUnits", "furlongs", [](auto const& a) { return a.view.ruler_unit == MeasurementUnit::Pixels; }},
        {"view/gridColor", "not a colour", [](auto const& a) { return a.view.grid_color == QColor(78, 154, 255, 105); }},
    };
    for (Case const& c : cases) {
        // A new store per row keeps one row's value from reaching the next.
        Store store;
        store.settings.setValue(c.key, c.stored);
        EXPECT_TRUE(c.holds(read_canvas_aid_preferences(store.settings, {}))) << c.key << " = "
                                                                             << c.stored.toString().toStdString();
    }
}

TEST(ViewSettingsStore, TheFormerGuideColourMovesToTodaysOnce)
{
    QColor const former(72, 186, 255, 210);
    Store store;
    store.settings.setValue("view/guideColor", former);
    // This first read replaces the former colour and marks the migration as done, which the second
    // half relies on.
    EXPECT_EQ(read_canvas_aid_preferences(store.settings, {}).view.guide_color, QColor(255, 70, 180, 230));
    // Chosen again after the migration, the colour stays.
    store.settings.setValue("view/guideColor", former);
    EXPECT_EQ(read_canvas_aid_preferences(store.settings, {}).view.guide_color, former);

    // Writing must mark the migration too. This file has never been read, so without the marker
    // its first read would replace a colour chosen on purpose.
    CanvasAidPreferences written;
    written.view.guide_color = former;
    Store saved;
    write_canvas_aid_preferences(saved.settings, written);
    EXPECT_EQ(read_canvas_aid_preferences(saved.settings, {}).view.guide_color, former);
}

TEST(ViewSettingsStore, PenButtonsFallBackToTheFormerPanSwitch)
{
    Store store;
    // Only the old switch is stored, with no new button setting. Off turns the primary button to
    // None and leaves the secondary at its default.
    store.settings.setValue("input/pen/barrelButtonPans", false);
    PenInputPreferences input = read_pen_input_preferences(store.settings, {});
    EXPECT_EQ(input.pen.primary_button, PenButtonAction::None);
    EXPECT_EQ(input.pen.secondary_button, PenButtonAction::PickColor);

    Store fresh;
    input = read_pen_input_preferences(fresh.settings, {});
    EXPECT_EQ(input.pen.primary_button, PenButtonAction::Pan);
    EXPECT_FALSE(input.wheel_zooms);

    // The values differ from those just read, so a field that was not written or not read back
    // would show up.
    input.pen.primary_button = PenButtonAction::ToggleEraser;
    input.pen.pressure_size_min_percent = 55;
    input.wheel_zooms = true;
    write_pen_input_preferences(fresh.settings, input);
    PenInputPreferences const back = read_pen_input_preferences(fresh.settings, {});
    EXPECT_EQ(back.pen.primary_button, PenButtonAction::ToggleEraser);
    EXPECT_EQ(back.pen.pressure_size_min_percent, 55);
    EXPECT_TRUE(back.wheel_zooms);
    // Zero is below the range and reads as 1.
    fresh.settings.setValue("input/pen/pressureSizeMinPercent", 0);
    EXPECT_EQ(read_pen_input_preferences(fresh.settings, {}).pen.pressure_size_min_percent, 1);
}

TEST(ViewSettingsStore, GuideLayoutsSplitTheSideEvenly)
{
    // Positions are in 1/32 pixel, and n parts give n - 1 inner guides: 300 px in 3 parts gives
    // 100 and 200 px, or 3200 and 6400. Half of 101 px is 50.5 px, or 1616, so the half pixel is
    // kept.
    EXPECT_EQ(guide_layout_positions(300, 3), (std::vector<std::int32_t>{3200, 6400}));
    EXPECT_EQ(guide_layout_positions(101, 2), (std::vector<std::int32_t>{1616}));
    // One part has no inner line, and zero parts or a side of zero give an empty list as well.
    EXPECT_TRUE(guide_layout_positions(300, 1).empty());
    EXPECT_TRUE(guide_layout_positions(300, 0).empty());
    EXPECT_TRUE(guide_layout_positions(0, 3).empty());
}

} // namespace
