/*
 * Checks how tool options travel between three places: an ini-backed QSettings store, a plain
 * ToolSettings record and a live CanvasWidget. Reading fills a record from the store and a set of
 * defaults, applying and capturing move it to and from a canvas, and writing puts it back in the
 * store. The tests follow that round trip with absent, out-of-range, malformed and unchanged
 * values. Each works on its own temporary ini file, and each fetches the test application first,
 * because a canvas is a widget and needs one. The upgrade of the factory brush tips, which keeps
 * its marker in the same kind of store, is checked here too.
 */
#include "ui/main_window/tools/tool_settings.h"

#include "tests/support/qt_test_application.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/libraries/brushes/brush_tip_library.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Member order matters: the folder must exist before the settings take a path inside it.
// Destruction runs the other way, so the settings flush their pending values while the folder is
// still there.
struct StoreFile {
    QTemporaryDir folder;
    QSettings settings{folder.filePath("tools.ini"), QSettings::IniFormat};
};

ToolSettings fresh_canvas_defaults()
{
    CanvasWidget canvas;
    return capture_tool_settings(canvas);
}

TEST(ToolSettings, AbsentKeysGiveAFreshCanvasValues)
{
    velmor::test::test_application();
    ToolSettings defaults = fresh_canvas_defaults();
    // Changed by hand so that the 12 expected below can come only from the defaults passed in,
    // which shows that an absent key falls back to that record.
    defaults.eraser_size = 12;
    StoreFile store;
    ToolSettings const read = read_tool_settings(store.settings, defaults, true);
    EXPECT_EQ(read.wand_tolerance, 24);
    EXPECT_TRUE(read.wand_contiguous);
    EXPECT_EQ(read.quick_select_size, 32);
    EXPECT_EQ(read.magnetic_lasso_width, 10);
    EXPECT_EQ(read.magnetic_lasso_edge_contrast, 10);
    EXPECT_EQ(read.magnetic_lasso_frequency, 57);
    EXPECT_TRUE(read.show_transform_controls);
    EXPECT_EQ(read.transform_interpolation, TransformInterpolation::Bicubic);
    EXPECT_TRUE(read.clone_aligned);
    EXPECT_EQ(read.shape_corner_radius, 0);
    EXPECT_EQ(read.fill_opacity, 100);
    EXPECT_EQ(read.fill_softness, 0);
    EXPECT_EQ(read.gradient_method, GradientMethod::linear);
    EXPECT_FALSE(read.gradient_reverse);
    EXPECT_EQ(read.gradient_opacity, 100);
    EXPECT_FALSE(read.gradient_stops.has_value());
    EXPECT_EQ(read.text_smoothing, 3);
    EXPECT_EQ(read.eraser_size, 12);
    // A stored option that is added or dropped changes this count, so the number has to move
    // together with the key list.
    EXPECT_EQ(tool_settings_keys().size(), 22u);
}

// Each case puts a single key in an empty store and takes it through the whole trip: read, apply
// to a canvas, capture, write. A wand tolerance of 400 is read as 255, the canvas reports 255
// back, and 255 is what the store holds afterwards.
TEST(ToolSettings, StoredValuesAreClampedToWhatTheCanvasAcceptsAndWrittenBackSo)
{
    velmor::test::test_application();
    struct Case {
        char const* key;
        QVariant stored;
        QVariant written_back;
    };
    // Numbers go to the nearer end of their range, but a choice outside its list goes to one fixed
    // entry: interpolation 7 and -1 both become 2, and gradient method 5 becomes 0. Text that is
    // no number counts as 0, not as the default 24. The corner radius has a lower bound, while
    // 100000 passes unchanged.
    Case const cases[] = {
        {"tools/transformInterpolation", 7, 2},
        {"tools/transformInterpolation", 0, 0},
        {"tools/transformInterpolation", -1, 2},
        {"tools/gradientMethod", 5, 0},
        {"tools/gradientMethod", 1, 1},
        {"tools/wandTolerance", 400, 255},
        {"tools/wandTolerance", "not a number", 0},
        {"tools/quickSelectSize", 9999, 512},
        {"tools/magneticLassoWidth", 0, 1},
        {"tools/magneticLassoEdgeContrast", 500, 100},
        {"tools/magneticLassoFrequency", -3, 0},
        {"tools/shapeCornerRadius", -5, 0},
        {"tools/shapeCornerRadius", 100000, 100000},
        {"tools/fillOpacity", 0, 1},
        {"tools/fillSoftness", 101, 100},
        {"tools/gradientOpacity", -1, 0},
        {"tools/textSmoothing", 40, 16},
        {"tools/eraserSize", 5000, 5000}, // the canvas clamps when the slot is applied
    };
    for (Case const& c : cases) {
        StoreFile store;
        store.settings.setValue(c.key, c.stored);
        CanvasWidget canvas;
        ToolSettings read = read_tool_settings(store.settings, capture_tool_settings(canvas), true);
        apply_tool_settings(canvas, read);
        ToolSettings back = capture_tool_settings(canvas);
        // These two fields are taken from the record instead of the canvas. The comparison then
        // covers the remaining options, and the write below still has the 5000 and the 16 that
        // their own cases expect.
        back.eraser_size = read.eraser_size;
        back.text_smoothing = read.text_smoothing;
        EXPECT_EQ(back, read) << c.key << " the canvas took the value the record holds";
        write_tool_settings(store.settings, back);
        EXPECT_EQ(store.settings.value(c.key).toInt(), c.written_back.toInt()) << c.key << " " << c.stored.toString().toStdString();
    }
}

TEST(ToolSettings, WritesEveryKeyAndRemovesTheStopsWithoutCustomStops)
{
    velmor::test::test_application();
    StoreFile store;
    ToolSettings values;
    values.gradient_stops = std::vector<GradientStop>{{0.0f, {255, 0, 0, 255}}, {1.0f, {0, 0, 255, 128}}};
    write_tool_settings(store.settings, values);
    for (char const* key : tool_settings_keys()) {
        if (QLatin1String(key) != QLatin1String("tools/textSmoothing")) {
            EXPECT_TRUE(store.settings.contains(key)) << key;
        }
    }
    EXPECT_FALSE(store.settings.contains("tools/textSmoothing")); // no combo, nothing to say
    // The exact bytes are the stored format. Each stop becomes one object with its names in
    // alphabetical order, and whole locations are written without a fraction, so the second stop's
    // 1.0 appears as 1 and its colour {0, 0, 255, 128} as b 255 and a 128.
    EXPECT_EQ(store.settings.value("tools/gradientStops").toByteArray(),
        QByteArray(R"([{"a":255,"b":0,"g":0,"location":0,"r":255},{"a":128,"b":255,"g":0,"location":1,"r":0}])"));
    store.settings.sync();
    QSettings reread(store.settings.fileName(), QSettings::IniFormat);
    EXPECT_EQ(read_tool_settings(reread, {}, false).gradient_stops, values.gradient_stops);

    // Dropping the stops has to clear both the list and its flag, or the old gradient would still
    // be in the store after the person gave it up.
    values.gradient_stops.reset();
    write_tool_settings(store.settings, values);
    EXPECT_FALSE(store.settings.contains("tools/gradientStops"));
    EXPECT_FALSE(store.settings.value("tools/gradientUseCustomStops").toBool());
}

// Loading is all or nothing: one bad element rejects the whole list, so a gradient never comes
// back with some of its stops missing.
TEST(ToolSettings, StoredStopsLoadOnlyWhenEveryElementIsAWholeStop)
{
    velmor::test::test_application();
    struct Case {
        char const* json;
        bool loads;
    };
    // The rejected lists differ from the good one in a single respect each: an alpha given as
    // text, an alpha left out, a bare number among the stops. An object in place of the list and
    // broken JSON are refused as well.
    Case const cases[] = {
        {R"([{"location":0.5,"r":1,"g":2,"b":3,"a":4}])", false}, // one stop is no gradient
        {R"([{"location":0,"r":1,"g":2,"b":3,"a":4},{"location":1,"r":1,"g":2,"b":3,"a":"a"}])", false},
        {R"([{"location":0,"r":1,"g":2,"b":3,"a":4},{"location":1,"r":1,"g":2,"b":3}])", false},
        {R"([{"location":0,"r":1,"g":2,"b":3,"a":4},7])", false},
        {R"({"location":0})", false},
        {"[{", false},
        {"", false},
        {R"([{"location":0,"r":1,"g":2,"b":3,"a":4},{"location":1,"r":1,"g":2,"b":3,"a":5}])", true},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(gradient_stops_from_json(c.json).has_value(), c.loads) << c.json;
    }
    // Numbers out of range are brought in, not refused, and the stops are sorted by location.
    // Locations 1.5, -2 and 0.25 come back as 0, 0.25 and 1, red 300 becomes 255 and green -4
    // becomes 0.
    auto const sorted = gradient_stops_from_json(
        R"([{"location":1.5,"r":300,"g":0,"b":0,"a":255},{"location":-2,"r":0,"g":-4,"b":9.5,"a":255},)"
        R"({"location":0.25,"r":10,"g":20,"b":30,"a":40}])");
    ASSERT_TRUE(sorted.has_value());
    ASSERT_EQ(sorted->size(), 3u);
    EXPECT_EQ((*sorted)[0], (GradientStop{0.0f, {0, 0, 0, 255}})); // 9.5 reads as 0, as integers do
    EXPECT_EQ((*sorted)[1], (GradientStop{0.25f, {10, 20, 30, 40}}));
    EXPECT_EQ((*sorted)[2], (GradientStop{1.0f, {255, 0, 0, 255}}));

    StoreFile store;
    store.settings.setValue("tools/gradientUseCustomStops", true);
    store.settings.setValue("tools/gradientStops", QByteArray(R"([{"location":0.5,"r":1,"g":2,"b":3,"a":4}])"));
    // The flag asks for custom stops but the list has only one, so none are read. The next save
    // then removes the list and turns the flag off.
    ToolSettings const read = read_tool_settings(store.settings, {}, false);
    EXPECT_FALSE(read.gradient_stops.has_value());
    write_tool_settings(store.settings, read);
    EXPECT_FALSE(store.settings.contains("tools/gradientStops"));
    EXPECT_FALSE(store.settings.value("tools/gradientUseCustomStops").toBool());
}

TEST(ToolSettings, ALaterCanvasKeepsEveryStoredOptionOfTheActiveOne)
{
    velmor::test::test_application();
    CanvasWidget active;
    ToolSettings chosen;
    chosen.wand_tolerance = 60;
    chosen.quick_select_size = 200;
    chosen.quick_select_sample_all_layers = true;
    chosen.quick_select_enhance_edge = true;
    chosen.fill_opacity = 40;
    chosen.fill_softness = 12;
    chosen.transform_interpolation = TransformInterpolation::NearestNeighbor;
    chosen.gradient_method = GradientMethod::radial;
    chosen.gradient_stops = std::vector<GradientStop>{{0.0f, {1, 2, 3, 4}}, {1.0f, {5, 6, 7, 8}}};
    chosen.magnetic_lasso_frequency = 3;
    chosen.shape_corner_radius = 9;
    apply_tool_settings(active, chosen);
    CanvasWidget later;
    inherit_tool_settings(active, later);
    // A save while the later canvas is active must not write defaults over the choice.
    EXPECT_EQ(capture_tool_settings(later), capture_tool_settings(active));
    // The comparison above would also hold if both canvases had stayed at their defaults. These
    // values differ from the defaults of 32, 100 and bicubic, so they prove that the choice
    // arrived.
    EXPECT_EQ(later.quick_select_size(), 200);
    EXPECT_EQ(later.fill_opacity(), 40);
    EXPECT_EQ(later.transform_interpolation(), TransformInterpolation::NearestNeighbor);
}

// The stored number says which generations a library already has, and only later ones are added.
// Without a number both sets come, 16 + 20 = 36 tips; from 2 only the twenty are missing; from 3
// nothing is. A higher number such as 7 is left as it is, not lowered to 3.
TEST(ToolSettings, FactoryTipsAreUpgradedOncePerGeneration)
{
    velmor::test::test_application();
    struct Case {
        QVariant stored; // invalid: absent
        std::size_t tips_added;
        int stored_after;
    };
    // Sixteen tips came with generation 1 and twenty with generation 3.
    for (Case const& c : {Case{QVariant(), 36, 3}, Case{2, 20, 3}, Case{3, 0, 3}, Case{7, 0, 7}}) {
        // A new empty folder for each case, so the number of entries afterwards is the number of
        // tips added.
        QTemporaryDir tips;
        BrushTipLibrary library(tips.path());
        StoreFile store;
        if (c.stored.isValid()) {
            store.settings.setValue("brushes/defaultTipsVersion", c.stored);
        }
        upgrade_factory_brush_tips(library, store.settings);
        EXPECT_EQ(library.entries().size(), c.tips_added) << c.stored.toString().toStdString();
        EXPECT_EQ(store.settings.value("brushes/defaultTipsVersion").toInt(), c.stored_after);
        EXPECT_EQ(store.settings.contains("brushes/defaultTipsVersion"), c.stored.isValid() || c.tips_added > 0);
    }
}

} // namespace

namespace {

TEST(ToolSettings, ASaveThatChangesNothingLeavesTheFileAlone)
{
    velmor::test::test_application();
    StoreFile store;
    ToolSettings values;
    values.gradient_stops = std::vector<GradientStop>{{0.0f, {1, 2, 3, 255}}, {1.0f, {4, 5, 6, 255}}};
    // Set because the key is left out of the store when the record has no smoothing value, and
    // this save should cover it too.
    values.text_smoothing = 3;
    write_tool_settings(store.settings, values);
    store.settings.sync();
    QString const path = store.settings.fileName();
    ASSERT_TRUE(QFile::exists(path));
    {
        // A store read back from the file holds the values as text.
        QSettings reread(path, QSettings::IniFormat);
        // Deleting the file turns it into a probe: QSettings writes on sync only when a value was
        // set or removed, so the file stays missing if the save found nothing to change.
        ASSERT_TRUE(QFile::remove(path));
        write_tool_settings(reread, values);
        reread.sync();
        EXPECT_FALSE(QFile::exists(path)) << "an unchanged save rewrote the settings file";
        // The counter-check: one changed field brings the file back, so its absence before was not
        // a failure to write.
        values.wand_tolerance = 25;
        write_tool_settings(reread, values);
        reread.sync();
        EXPECT_TRUE(QFile::exists(path));
    }
    QSettings after(path, QSettings::IniFormat);
    EXPECT_EQ(after.value("tools/wandTolerance").toInt(), 25);
}

} // namespace
