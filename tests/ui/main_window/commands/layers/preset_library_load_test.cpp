/*
 * Runs PresetLibraryLoad against an emptied settings folder and checks what reaches its callback.
 * An Adoptions recorder takes the window's part: it counts the calls and keeps the last result,
 * whose libraries the test must then delete itself. One test lets the report arrive through the
 * event loop and then calls finish(), the other calls finish() first and then runs the loop, so
 * that neither order may deliver twice.
 */
#include "ui/main_window/commands/layers/preset_library_load.h"

#include "core/presets/builtin_gradient_presets.h"
#include "core/presets/builtin_patterns.h"
#include "core/presets/builtin_style_presets.h"
#include "tests/support/qt_test_application.h"
#include "ui/libraries/gradients/gradient_library.h"
#include "ui/libraries/patterns/pattern_library.h"
#include "ui/libraries/styles/style_library.h"
#include "ui/shell/settings/app_settings.h"

#include <QDir>
#include <QFileInfo>

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmor;
using namespace velmor::ui;

// The libraries live beside the settings file, which every test of the
// process shares: each case starts from a machine where none was written yet,
// whatever ran before it.
void start_without_libraries()
{
    test::test_application();
    QString const folder = QFileInfo(app_settings().fileName()).absolutePath();
    for (char const* name : {"/patterns", "/styles", "/gradients"}) {
        // A folder that does not exist counts as removed, so this also works on the first run.
        QDir(folder + QLatin1String(name)).removeRecursively();
    }
}

struct Adoptions {
    int count = 0;
    MadePresetLibraries last;

    // The callback keeps a pointer to this object, which must therefore stay in place for as long
    // as a load may still report.
    std::function<void(MadePresetLibraries const&)> recorder()
    {
        return [this](MadePresetLibraries const& made) {
            ++count;
            last = made;
        };
    }
};

TEST(PresetLibraryLoad, AFirstStartsLibrariesAreMadeOnAWorkerAndHandedToTheGuiThreadOnce)
{
    start_without_libraries();
    QObject window;
    Adoptions adoptions;
    auto* load = new PresetLibraryLoad(&window, {true, true, true}, {}, adoptions.recorder());
    // The report comes through the event loop; writing every factory file
    // of a first start may take a few seconds on a busy machine.
    for (int turn = 0; turn < 1500 && adoptions.count == 0; ++turn) {
        // Waiting runs the event loop, without which no queued report arrives; 1500 turns of 20 ms
        // give up after about 30 seconds.
        QTest::qWait(20);
    }
    ASSERT_EQ(adoptions.count, 1);
    EXPECT_TRUE(load->made());
    load->finish();
    EXPECT_EQ(adoptions.count, 1) << "adopted once";

    // Owned before the first check that can leave the test, since without a parent nothing else
    // would delete them.
    std::unique_ptr<PatternLibrary> const patterns(adoptions.last.patterns);
    std::unique_ptr<StyleLibrary> const styles(adoptions.last.styles);
    std::unique_ptr<GradientLibrary> const gradients(adoptions.last.gradients);
    ASSERT_TRUE(patterns && styles && gradients);
    for (QObject const* library : {static_cast<QObject const*>(patterns.get()),
             static_cast<QObject const*>(styles.get()), static_cast<QObject const*>(gradients.get())}) {
        // A QObject belongs to the thread that created it, so one made on the worker has to be
        // moved before the window can use it or become its parent.
        EXPECT_EQ(library->thread(), window.thread());
        EXPECT_EQ(library->parent(), nullptr) << "the window's adoption gives it its parent";
    }
    EXPECT_EQ(patterns->entries().size(), builtin_pattern_presets().size() + photo_pattern_presets().size());
    EXPECT_EQ(styles->entries().size(), builtin_style_presets().size());
    EXPECT_EQ(gradients->entries().size(), builtin_gradient_presets().size());
    EXPECT_TRUE(adoptions.last.patterns_complete && adoptions.last.styles_complete && adoptions.last.gradients_complete);
    for (StyleLibraryEntry const& entry : styles->entries()) {
        EXPECT_FALSE(entry.thumbnail.isNull()) << entry.name.toStdString();
    }

    // What the worker wrote is what the window's own first use reads back.
    bool complete = false;
    // Equal counts here show that the entries reached the disk and were not only held in memory.
    std::unique_ptr<StyleLibrary> const read_again(make_style_library(2, complete));
    EXPECT_EQ(read_again->entries().size(), styles->entries().size());
    EXPECT_TRUE(complete);
}

TEST(PresetLibraryLoad, OnlyTheWantedLibrariesAreMadeAndAnUnadoptedLoadKeepsNone)
{
    start_without_libraries();
    QObject window;
    Adoptions adoptions;
    auto* gone = new PresetLibraryLoad(&window, {false, true, false}, {2, 2, 1}, adoptions.recorder());
    delete gone; // waits for its worker and deletes what it made
    // Gives a report that is still queued its chance to run; without this the zero below would
    // prove nothing.
    QTest::qWait(50);
    EXPECT_EQ(adoptions.count, 0) << "a report queued for a load that went is dropped";

    auto* load = new PresetLibraryLoad(&window, {false, true, false}, {2, 2, 1}, adoptions.recorder());
    // The count is checked with no event loop turn in between, so finish() itself has to deliver.
    load->finish(); // waits
    ASSERT_EQ(adoptions.count, 1);
    std::unique_ptr<StyleLibrary> const styles(adoptions.last.styles);
    EXPECT_EQ(adoptions.last.patterns, nullptr);
    EXPECT_EQ(adoptions.last.gradients, nullptr);
    ASSERT_NE(styles, nullptr);
    // The folder was emptied above, so entries could only come from restoring the factory presets,
    // as the first test's {} versions do.
    EXPECT_TRUE(styles->entries().empty()) << "an up-to-date version restores nothing";
    QTest::qWait(50);
    EXPECT_EQ(adoptions.count, 1) << "the worker's own report finds the load adopted";
}

} // namespace
