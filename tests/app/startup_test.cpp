/*
 * Covers two jobs of program start: turning the stored interface scale into QT_SCALE_FACTOR, and
 * finding font files. The scale tests check the conversion alone, then the way from the settings
 * to the environment variable. The font tests walk a real folder tree with links and collect the
 * paths through a callback, so nothing is registered with the toolkit and empty files will do as
 * fonts.
 */
#include "app/startup.h"

#include "tests/support/qt_test_application.h"
#include "ui/shell/settings/app_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace velmor::app;

TEST(InterfaceScale, PercentBecomesAShortFactorCappedAtTwo)
{
    struct Case {
        int percent;
        char const* factor; // null: the variable stays unset
    };
    // The factor is the percentage over 100 without trailing zeros: 150 gives "1.5" and 101 gives
    // "1.01". 250 is cut to "2", and 100 or less gives no factor.
    Case const cases[] = {{150, "1.5"}, {125, "1.25"}, {200, "2"}, {250, "2"}, {101, "1.01"}, {100, nullptr},
        {90, nullptr}, {0, nullptr}};
    for (Case const& c : cases) {
        std::optional<QString> const factor = scale_factor_for_percent(c.percent);
        if (c.factor == nullptr) {
            EXPECT_FALSE(factor.has_value()) << c.percent;
        } else {
            EXPECT_EQ(factor.value_or("none"), QString::fromLatin1(c.factor)) << c.percent;
        }
    }
}

TEST(InterfaceScale, ReadsTheSettingOnlyWhenTheVariableIsUnset)
{
    velmor::test::clear_test_settings();
    QByteArray const saved = qgetenv("QT_SCALE_FACTOR");
    // qgetenv() returns an empty array both for an unset variable and for an empty one, so this
    // flag is needed to restore the right state.
    bool const was_set = qEnvironmentVariableIsSet("QT_SCALE_FACTOR");
    auto store = [](QVariant const& value) {
        QSettings settings = velmor::ui::app_settings();
        settings.setValue("preferences/guiScalePercent", value);
    };

    store(150);
    qunsetenv("QT_SCALE_FACTOR");
    apply_interface_scale_from_settings();
    EXPECT_EQ(qgetenv("QT_SCALE_FACTOR"), "1.5");

    store(250);
    // The call before has set the variable, so without unsetting it again the new setting would
    // not be read and "1.5" would remain.
    qunsetenv("QT_SCALE_FACTOR");
    apply_interface_scale_from_settings();
    EXPECT_EQ(qgetenv("QT_SCALE_FACTOR"), "2");

    for (QVariant const& small : {QVariant(90), QVariant("not a number")}) {
        store(small);
        qunsetenv("QT_SCALE_FACTOR");
        apply_interface_scale_from_settings();
        EXPECT_FALSE(qEnvironmentVariableIsSet("QT_SCALE_FACTOR"));
    }

    // A variable already set, even empty, stops the read.
    store(150);
    qputenv("QT_SCALE_FACTOR", "");
    apply_interface_scale_from_settings();
    EXPECT_EQ(qgetenv("QT_SCALE_FACTOR"), "");

    if (was_set) {
        qputenv("QT_SCALE_FACTOR", saved);
    } else {
        qunsetenv("QT_SCALE_FACTOR");
    }
}

TEST(FontFolders, RegistersFontTreesOnceWithoutFollowingLoops)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir const dir(root.path());
    ASSERT_TRUE(dir.mkpath("fonts/sub/deeper"));
    ASSERT_TRUE(dir.mkpath("fonts/.hidden"));
    // Five of these count: the extension matches in any mix of case, while the text file, the
    // hidden font and the font in a hidden folder are left out.
    for (char const* name : {"fonts/a.ttf", "fonts/B.OTF", "fonts/c.TtC", "fonts/notes.txt", "fonts/.secret.ttf",
             "fonts/sub/d.ttf", "fonts/sub/deeper/e.otf", "fonts/.hidden/f.ttf"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A link back to the top of the tree, and one to a folder already seen.
    ASSERT_TRUE(QFile::link(dir.filePath("fonts"), dir.filePath("fonts/sub/loop")));
    ASSERT_TRUE(QFile::link(dir.filePath("fonts/sub/deeper"), dir.filePath("fonts/again")));

    QStringList registered;
    QSet<QString> visited;
    // The visited set is what ends the walk: fonts/sub/loop leads back to the top, and e.otf can
    // be reached through both sub/deeper and again.
    register_font_folder(QDir(dir.filePath("fonts")), visited, [&](QString const& path) { registered << path; });
    // Each font once, whichever way the walk reached its folder first.
    QStringList names;
    for (QString const& path : registered) {
        names << QFileInfo(path).fileName();
    }
    // The order within a folder is not part of the check. Sorting is case-sensitive, so B.OTF
    // comes before a.ttf.
    names.sort();
    EXPECT_EQ(names, (QStringList{"B.OTF", "a.ttf", "c.TtC", "d.ttf", "e.otf"}));
    // Subfolders come before the folder's own fonts.
    ASSERT_EQ(registered.size(), 5);
    // Entries 0 and 1 are d.ttf and e.otf from the subfolders; 2 to 4 are the three fonts of the
    // top folder.
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(QFileInfo(registered[i]).absolutePath(), QFileInfo(dir.filePath("fonts")).absoluteFilePath());
    }

    registered.clear();
    // A folder that does not exist is no error and simply yields no fonts.
    register_font_folder(QDir(dir.filePath("missing")), visited, [&](QString const& path) { registered << path; });
    EXPECT_TRUE(registered.isEmpty());
}

TEST(FontFolders, LookBesideTheExecutableAndInItsShareFolder)
{
    // The paths are only put together as text: neither folder has to exist, and the ".." stays
    // unresolved.
    EXPECT_EQ(application_font_folders("/opt/velmor/bin"),
        (QStringList{"/opt/velmor/bin/fonts", "/opt/velmor/bin/../share/velmor/fonts"}));
}

} // namespace
