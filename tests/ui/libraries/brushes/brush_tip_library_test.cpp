/*
 * Exercises a library that stores each brush tip as a PNG with an optional JSON sidecar of
 * settings, both named after the tip's id. The tests compare what the library object reports with
 * what stands on disk, often by opening a second library on the same folder. An edit whose sidecar
 * cannot be written must leave the entry and the signal count as they were. Pixels come through a
 * small cache of shared tips, so a file changed from outside is not noticed while its tip is
 * cached. Factory tips and ABR imports become ordinary entries, open to the same edits.
 */
#include "ui/libraries/brushes/brush_tip_library.h"

#include "ui/libraries/brushes/brush_dynamics_json.h"
#include "ui/libraries/brushes/brush_tip_images.h"
#include "ui/libraries/brushes/default_brush_tips.h"

#include "tests/formats/psd/support/abr_builder.h"
#include "tests/support/qt_test_application.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::ui;

namespace {

// GoogleTest builds a new fixture for each test, so each starts with an empty folder that
// QTemporaryDir deletes afterwards. The tests create their own libraries because several must put
// files in place before the library loads them.
class BrushTipLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        velmor::test::test_application();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // folder.
        ASSERT_TRUE(dir.isValid());
    }

    QString path(QString const& name) const { return dir.filePath(name); }

    void write(QString const& name, QByteArray const& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile destructor closes the file when the helper returns, so the bytes are on disk
        // before a library looks for them.
        file.write(bytes);
    }

    void write_png(QString const& name, int value = 255, QSize size = {4, 3}) const
    {
        QImage image(size, QImage::Format_Grayscale8);
        image.fill(value);
        ASSERT_TRUE(image.save(path(name), "png"));
    }

    QJsonObject sidecar_of(BrushTipLibrary const& library, QString const& id) const
    {
        // ASSERT_TRUE needs a function that returns void, so this helper uses EXPECT_TRUE. If the
        // file cannot be opened, the result is an empty object and the caller's checks fail on it.
        QFile file(library.json_path(id));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    QTemporaryDir dir;
};

// Builds an image whose columns from first_column up to, but not including, end_column hold 200
// and the rest 0. coverage(6, 6, 1, 5) fills columns 1 to 4, and equal bounds give an image with
// no coverage at all.
QImage coverage(int width, int height, int first_column, int end_column)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(0);
    for (int y = 0; y < height; ++y) {
        for (int x = first_column; x < end_column; ++x) {
            image.scanLine(y)[x] = 200;
        }
    }
    return image;
}

} // namespace

TEST_F(BrushTipLibraryTest, LoadsTipsFromPngsAndSidecarsWithDefaultsAndClamps)
{
    write_png("a.png");
    write_png("x.y.png");
    write_png("UPPER.PNG");
    // Each value here needs correcting on load: the empty name falls back to the id, spacing 0
    // rises to 0.01, angle 400 drops to 360, roundness 0 rises to 1 and the folder loses its outer
    // spaces. The id is the file name up to the last dot, hence "x.y".
    write("x.y.json", R"({"name": "", "spacing": 0, "baseAngle": 400, "baseRoundness": 0, "folder": "  Inks  "})");
    // A number in quotes is not converted: this spacing falls back to 0.25 without a warning,
    // while the other fields of the sidecar still count.
    write("UPPER.json", R"({"name": "Upper", "spacing": "0.5", "dynamics": {"count": 3}})");
    // A sidecar without a PNG makes neither an entry nor a warning.
    write("orphan.json", R"({"name": "no image"})");

    BrushTipLibrary library(dir.path());
    ASSERT_EQ(library.entries().size(), 3u);
    BrushTipEntry const* a = library.find_entry("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "a");
    EXPECT_EQ(a->spacing, 0.25);
    EXPECT_TRUE(a->folder.isEmpty());
    EXPECT_EQ(a->size, QSize(4, 3));
    EXPECT_FALSE(a->thumbnail.isNull());
    EXPECT_FALSE(brush_tip_entry_has_dynamics(*a));

    BrushTipEntry const* xy = library.find_entry("x.y");
    ASSERT_NE(xy, nullptr);
    EXPECT_EQ(xy->name, "x.y");
    EXPECT_EQ(xy->spacing, 0.01);
    EXPECT_EQ(xy->base_angle_degrees, 360.0);
    EXPECT_EQ(xy->base_roundness, 1.0);
    EXPECT_EQ(xy->folder, "Inks");

    BrushTipEntry const* upper = library.find_entry("UPPER");
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->spacing, 0.25);
    EXPECT_EQ(upper->dynamics.count, 3);
    EXPECT_TRUE(library.load_warnings().isEmpty());
    EXPECT_EQ(library.folders(), QStringList{"Inks"});
}

TEST_F(BrushTipLibraryTest, DamagedFilesLoadWhatTheyCanAndAreLeftAlone)
{
    write("broken.png", "not a png");
    write_png("good.png");
    write("good.json", "{ this is not json");
    // The two kinds of damage differ in effect. A PNG that cannot be decoded yields a warning and
    // no entry, while a broken sidecar costs the tip its settings only, so "good" still loads
    // under its id as name.
    BrushTipLibrary library(dir.path());
    ASSERT_EQ(library.entries().size(), 1u);
    EXPECT_EQ(library.entries()[0].name, "good");
    ASSERT_EQ(library.load_warnings().size(), 2);
    EXPECT_TRUE(library.load_warnings()[0].contains("broken.png"));
    EXPECT_TRUE(library.load_warnings()[1].contains("good.json"));
    EXPECT_TRUE(QFile::exists(path("broken.png")));
    QFile sidecar(path("good.json"));
    ASSERT_TRUE(sidecar.open(QIODevice::ReadOnly));
    // Loading must not write defaults over a damaged sidecar, or the settings in it could no
    // longer be rescued by hand.
    EXPECT_EQ(sidecar.readAll(), "{ this is not json");
}

TEST_F(BrushTipLibraryTest, EntriesSortWithoutFolderFirstThenFolderNameAndId)
{
    write_png("3.png");
    write_png("2.png");
    write_png("1.png");
    // The expected order is 3, 1, 2, which neither the ids nor the names alone would give. "X" and
    // "x" also remain two separate folders in the list.
    write("3.json", R"({"name": "b"})");
    write("2.json", R"({"name": "B", "folder": "x"})");
    write("1.json", R"({"name": "a", "folder": "X"})");
    BrushTipLibrary library(dir.path());
    ASSERT_EQ(library.entries().size(), 3u);
    EXPECT_EQ(library.entries()[0].name, "b");
    EXPECT_EQ(library.entries()[1].name, "a");
    EXPECT_EQ(library.entries()[2].name, "B");
    EXPECT_EQ(library.folders(), (QStringList{"X", "x"}));
}

TEST_F(BrushTipLibraryTest, AddingTrimsToCoverageAndRefusesEmptyOrHugeTips)
{
    // This folder does not exist yet. It is created when the first tip is stored, not when the
    // library is opened.
    BrushTipLibrary library(path("made/here"));
    QSignalSpy changed(&library, &BrushTipLibrary::changed);
    EXPECT_TRUE(library.add_tip("black", coverage(8, 8, 0, 0), 0.25).isEmpty());
    EXPECT_FALSE(QDir(path("made")).exists()) << "a refused tip writes nothing";
    EXPECT_TRUE(library.add_tip("wide", coverage(4100, 8, 0, 4100), 0.25).isEmpty());

    // The size limit applies after trimming: this image is 5000 wide, but only columns 100 to 199
    // are covered, so a 100 x 10 tip is stored. The 4100 covered columns above leave nothing to
    // trim and are refused.
    QString const id = library.add_tip("Strip", coverage(5000, 10, 100, 200), 20);
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(id, id.toLower());
    // The two refused tips sent no signal.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(QImage(library.png_path(id)).size(), QSize(100, 10));
    QJsonObject const sidecar = sidecar_of(library, id);
    // Folder, angle, roundness and dynamics are left out of the sidecar while they have their
    // default values. The spacing of 20 is clamped to 10 before it is written.
    EXPECT_EQ(sidecar.keys(), (QStringList{"name", "spacing"}));
    EXPECT_EQ(sidecar.value("spacing").toDouble(), 10.0);

    BrushTipLibrary reloaded(path("made/here"));
    ASSERT_EQ(reloaded.entries().size(), 1u);
    EXPECT_EQ(reloaded.entries()[0].name, "Strip");
    EXPECT_EQ(reloaded.entries()[0].size, QSize(100, 10));
}

TEST_F(BrushTipLibraryTest, TipsComeFromAFirstInFirstOutCacheOfSixteen)
{
    // A PNG with this id gets an entry like any other, yet tip() returns null for it.
    write_png("builtin.round.png");
    for (int i = 0; i < 17; ++i) {
        // The fill values run from 10 to 26, so the first coverage byte tells which file a tip was
        // read from.
        write_png(QString("t%1.png").arg(i, 2, 10, QChar('0')), 10 + i);
    }
    BrushTipLibrary library(dir.path());
    EXPECT_NE(library.find_entry("builtin.round"), nullptr);
    EXPECT_EQ(library.tip("builtin.round"), nullptr);
    EXPECT_EQ(library.tip(""), nullptr);
    EXPECT_EQ(library.tip("missing"), nullptr);

    auto const first = library.tip("t00");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->coverage[0], 10);
    EXPECT_EQ(library.tip("t00"), first) << "a hit hands out the same tip";
    // Replacing the file behind the library's back separates a cache hit, which still gives 10,
    // from a new read, which gives 99.
    write_png("t00.png", 99);
    EXPECT_EQ(library.tip("t00")->coverage[0], 10) << "still cached";
    // t00 holds one of the sixteen places and t01 to t15 take the others. t16 is the seventeenth
    // tip and pushes t00 out, so its next use reads the file again.
    for (int i = 1; i < 17; ++i) {
        ASSERT_NE(library.tip(QString("t%1").arg(i, 2, 10, QChar('0'))), nullptr);
    }
    EXPECT_EQ(library.tip("t00")->coverage[0], 99) << "evicted after sixteen others, read again";
    EXPECT_EQ(first->coverage[0], 10) << "a holder keeps its tip";
}

TEST_F(BrushTipLibraryTest, EditsWriteThroughAndSignalOnlyOnChange)
{
    BrushTipLibrary library(dir.path());
    QString const id = library.add_tip("Tip", coverage(6, 6, 1, 5), 0.25, "Ink");
    ASSERT_FALSE(id.isEmpty());
    // The spy is attached after the tip is added, so it counts edits only.
    QSignalSpy changed(&library, &BrushTipLibrary::changed);

    // After trimming, the folder equals the present one. The call succeeds, but nothing has
    // changed and so nothing is signalled.
    EXPECT_TRUE(library.set_tip_folder(id, "  Ink "));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(library.rename_tip(id, "   "));
    EXPECT_FALSE(library.rename_tip("nope", "x"));
    EXPECT_TRUE(library.rename_tip(id, "  Renamed "));
    EXPECT_EQ(library.find_entry(id)->name, "Renamed");
    EXPECT_EQ(changed.count(), 1);

    // Holding the old tip across the edit shows that a new tip is built with the new spacing. The
    // shared one is not altered under whoever still uses it.
    auto const before = library.tip(id);
    EXPECT_TRUE(library.set_tip_spacing(id, 0.001));
    EXPECT_EQ(library.tip(id)->spacing, 0.01) << "the spacing change drops the cached tip";
    EXPECT_EQ(before->spacing, 0.25);

    BrushDynamics dynamics;
    dynamics.size_jitter = 0.5;
    EXPECT_TRUE(library.set_tip_dynamics(id, dynamics, 500, 0));
    EXPECT_EQ(library.find_entry(id)->base_angle_degrees, 360.0);
    EXPECT_EQ(library.find_entry(id)->base_roundness, 1.0);
    QJsonObject const sidecar = sidecar_of(library, id);
    EXPECT_EQ(sidecar.value("name").toString(), "Renamed");
    EXPECT_EQ(sidecar.value("folder").toString(), "Ink");
    EXPECT_EQ(sidecar.value("dynamics").toObject().value("sizeJitter").toDouble(), 0.5);
    // One signal each for the rename, the spacing and the dynamics.
    EXPECT_EQ(changed.count(), 3);

    // A sidecar that cannot be replaced leaves the entry as it was.
    QFile::remove(library.json_path(id));
    // The child folder matters: a folder that is not empty can neither be replaced by a file nor
    // deleted by a plain remove, so the write must fail.
    ASSERT_TRUE(QDir().mkpath(library.json_path(id) + "/blocked"));
    EXPECT_FALSE(library.rename_tip(id, "Lost"));
    EXPECT_EQ(library.find_entry(id)->name, "Renamed");
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(BrushTipLibraryTest, RemovingDeletesBothFilesButKeepsATipWhosePngStays)
{
    BrushTipLibrary library(dir.path());
    QString const a = library.add_tip("A", coverage(4, 4, 0, 4), 0.25);
    QString const b = library.add_tip("B", coverage(4, 4, 0, 4), 0.25);
    QSignalSpy changed(&library, &BrushTipLibrary::changed);
    // The unknown id is skipped, and the result counts the tips that were really removed. The
    // whole batch sends one signal.
    EXPECT_EQ(library.remove_tips({a, "missing"}), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(QFile::exists(library.png_path(a)));
    EXPECT_FALSE(QFile::exists(library.json_path(a)));

    // A PNG that cannot be deleted (here a folder in its place) keeps the entry.
    QFile::remove(library.png_path(b));
    ASSERT_TRUE(QDir().mkpath(library.png_path(b) + "/inside"));
    EXPECT_FALSE(library.remove_tip(b));
    EXPECT_NE(library.find_entry(b), nullptr);
    // The sidecar must survive a failed PNG deletion, otherwise the tip that stays would lose its
    // name and spacing at the next load.
    EXPECT_TRUE(QFile::exists(library.json_path(b)));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(BrushTipLibraryTest, FactoryTipsRestoreByVersionAndResetByName)
{
    BrushTipLibrary library(dir.path());
    QSignalSpy changed(&library, &BrushTipLibrary::changed);
    // The argument acts as the version already delivered: 3 leaves nothing to add and 1 adds 20
    // tips. With 0 all 36 qualify, but those 20 are present, so 16 follow. Only the two calls that
    // added tips send a signal.
    EXPECT_EQ(library.restore_default_tips(3), 0);
    EXPECT_EQ(library.restore_default_tips(1), 20);
    EXPECT_EQ(library.restore_default_tips(0), 16);
    EXPECT_EQ(library.restore_default_tips(0), 0);
    EXPECT_EQ(changed.count(), 2);
    ASSERT_EQ(library.entries().size(), 36u);
    EXPECT_EQ(library.folders(), QStringList{"Velmor Defaults"});
    EXPECT_EQ(library.reset_default_tips_to_factory(), 0) << "untouched factory tips compare equal";

    auto id_of = [&](char const* name) {
        for (auto const& e : library.entries()) {
            if (e.name == name) {
                return e.id;
            }
        }
        return QString();
    };
    // The ids are collected before the edits because a renamed tip can no longer be found by its
    // factory name.
    QString const chalk = id_of("Chalk");
    QString const star = id_of("Star");
    QString const square = id_of("Square");
    ASSERT_FALSE(chalk.isEmpty());
    EXPECT_EQ(library.find_entry(star)->dynamics.size_jitter, 0.6);

    ASSERT_TRUE(library.rename_tip(chalk, "My Chalk"));
    ASSERT_TRUE(library.set_tip_spacing(star, 3.0));
    ASSERT_TRUE(library.set_tip_dynamics(square, BrushDynamics{}, 0, 80));
    QImage spoiled(4, 4, QImage::Format_Grayscale8);
    spoiled.fill(255);
    QString const dotted = id_of("Dotted Line");
    // This overwrites the pixels without telling the library. The second library below starts with
    // an empty cache and so reads the spoiled file.
    ASSERT_TRUE(spoiled.save(library.png_path(dotted), "png"));
    BrushTipLibrary edited(dir.path());

    EXPECT_EQ(edited.reset_default_tips_to_factory(), 3) << "star spacing, square roundness, dotted pixels";
    EXPECT_EQ(edited.find_entry(chalk)->name, "My Chalk") << "a renamed tip is the user's";
    EXPECT_EQ(edited.tip(star)->spacing, 1.3);
    EXPECT_EQ(edited.find_entry(square)->base_roundness, 100.0);
    EXPECT_EQ(edited.tip(dotted)->width, 81);
    // Factory tips are recognised by name, so with "My Chalk" in its place "Chalk" counts as
    // missing and is added again.
    EXPECT_EQ(edited.restore_default_tips(0), 1) << "the renamed tip returns under its factory name";
}

TEST_F(BrushTipLibraryTest, FactoryDynamicsOnlyReachUntouchedTips)
{
    BrushTipLibrary library(dir.path());
    ASSERT_EQ(library.restore_default_tips(0), 36);
    // The loop runs over a copy because each edit changes the library's own list, which may
    // reorder or move the entries being visited.
    for (BrushTipEntry const& entry : std::vector<BrushTipEntry>(library.entries())) {
        // Cleared dynamics with angle 0 and roundness 100 count as untouched. Star's 80 marks a
        // shape that someone chose, and that alone must keep the factory dynamics away from it.
        double const roundness = entry.name == "Star" ? 80.0 : 100.0;
        ASSERT_TRUE(library.set_tip_dynamics(entry.id, BrushDynamics{}, 0, roundness));
    }
    int const with_factory_dynamics = 31 - 1; // 31 tips have factory dynamics; Star has a shape of its own
    EXPECT_EQ(library.apply_default_tip_dynamics(), with_factory_dynamics);
    for (BrushTipEntry const& entry : library.entries()) {
        if (entry.name == "Star") {
            EXPECT_TRUE(brush_dynamics_is_default(entry.dynamics));
            EXPECT_EQ(entry.base_roundness, 80.0);
        }
    }
    // The tips now carry their dynamics and no longer count as untouched, so a second pass changes
    // nothing.
    EXPECT_EQ(library.apply_default_tip_dynamics(), 0);
}

TEST_F(BrushTipLibraryTest, AbrImportNamesUnnamedBrushesAndFilesThemUnderTheFileName)
{
    using namespace velmor::psd::test;
    // Every row and every column of this 3 x 2 sample has a value above 0, so trimming removes
    // nothing and the stored coverage can be compared with all six bytes.
    psd::Bytes const pixels = {0, 200, 255, 90, 0, 40};
    AbrSample const sample = raw_sample(3, 2, pixels);
    psd::Bytes const file = legacy_abr(2, {LegacyEntry{2, 25, "First", sample}, LegacyEntry{2, 25, "", sample},
                                             LegacyEntry{2, 25, "Third", sample}});
    write("My Brushes.abr", QByteArray(reinterpret_cast<char const*>(file.data()), qsizetype(file.size())));

    BrushTipLibrary library(path("library"));
    QSignalSpy changed(&library, &BrushTipLibrary::changed);
    // A successful import must clear an old error text but keep the notes already in the list.
    QString error = "stale";
    QList<QString> notes{"an earlier note"};
    QString const first = library.import_abr(path("My Brushes.abr"), error, notes);
    ASSERT_FALSE(first.isEmpty()) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(notes, QList<QString>{"an earlier note"});
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(library.entries().size(), 3u);
    // The returned id belongs to the first brush in the file, not to the first entry in library
    // order, which is "Brush 2".
    EXPECT_EQ(library.find_entry(first)->name, "First");
    QStringList names;
    for (BrushTipEntry const& entry : library.entries()) {
        names << entry.name;
        EXPECT_EQ(entry.folder, "My Brushes");
    }
    // The unnamed brush is numbered by its place in the file, counted from 1.
    EXPECT_EQ(names, (QStringList{"Brush 2", "First", "Third"}));
    EXPECT_EQ(library.tip(first)->coverage, (std::vector<std::uint8_t>(pixels.begin(), pixels.end())));
}

TEST_F(BrushTipLibraryTest, AbrImportFailuresSaySoAndAddNothing)
{
    BrushTipLibrary library(path("library"));
    QString error;
    QList<QString> notes;
    EXPECT_TRUE(library.import_abr(path("nowhere/missing.abr"), error, notes).isEmpty());
    // The message gives the file name without its folder path.
    EXPECT_EQ(error, "Could not open \"missing.abr\".");

    write("junk.abr", "this is not a brush file at all");
    EXPECT_TRUE(library.import_abr(path("junk.abr"), error, notes).isEmpty());
    // The reader's reason follows as a sentence of its own.
    EXPECT_TRUE(error.startsWith("Could not import brushes from \"junk.abr\". ")) << error.toStdString();
    EXPECT_TRUE(error.endsWith('.')) << error.toStdString();
    EXPECT_TRUE(notes.isEmpty());
    EXPECT_TRUE(library.entries().empty());
    // A failed import must not leave an empty library folder behind.
    EXPECT_FALSE(QDir(path("library")).exists());
}
