/*
 * Exercises GradientLibrary on real files in a temporary folder: adding, editing, importing,
 * exporting, restoring built-ins and recovering from damage. A gradient's definition lives in a
 * GRD file, and a JSON sidecar of the same base name holds the name and folder, which win over
 * those in the GRD. The tests often open a second library on the same folder, since that shows
 * what reached the disk and not just memory. Files changed behind a library's back are seen after
 * reload().
 */
#include "ui/libraries/gradients/gradient_library.h"

#include "core/presets/builtin_gradient_presets.h"
#include "formats/psd/presets/grd_file.h"

#include "tests/support/qt_test_application.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace velmor;
using namespace velmor::ui;

namespace {

// Builds an opaque gradient from the given red to pure blue. The red value tells definitions
// apart, which matters where an import compares name and definition.
GradientDefinition two_stop(std::uint8_t red)
{
    GradientDefinition d;
    d.color_stops = {StyleGradientColorStop{}, StyleGradientColorStop{}};
    d.color_stops[0].color = {red, 0, 0};
    d.color_stops[0].location = 0;
    d.color_stops[1].color = {0, 0, 255};
    d.color_stops[1].location = 1.0f;
    d.opacity_stops = {GradientAlphaStop{0.0f, 1.0f}, GradientAlphaStop{1.0f, 1.0f}};
    return d;
}

class GradientLibraryTest : public ::testing::Test {
protected:
    // Entries carry a QPixmap thumbnail, and pixmaps need a running GUI application.
    void SetUp() override
    {
        velmor::test::test_application();
        ASSERT_TRUE(dir.isValid());
    }

    QString path(QString const& name) const { return dir.filePath(name); }

    // Writes a file with the production GRD writer, bypassing the library. The QFile closes on
    // return, so the bytes are on disk before a library reads them.
    void write_grd(QString const& name, std::vector<psd::GrdGradient> const& records) const
    {
        psd::Bytes const bytes = psd::write_grd(records);
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<char const*>(bytes.data()), qsizetype(bytes.size()));
    }

    // Gives "folder|name" in the library's own order, so one comparison covers sorting, names and
    // folders. An entry without a folder starts with "|".
    QStringList names(GradientLibrary const& library) const
    {
        QStringList result;
        for (auto const& entry : library.entries()) {
            result << entry.folder + "|" + entry.name;
        }
        return result;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(GradientLibraryTest, AddsSortsAndWritesBothFilesCreatingTheFolder)
{
    // Neither "deep" nor "gradients" exists yet. A missing folder loads as an empty library, and
    // the first save creates the path.
    GradientLibrary library(path("deep/gradients"));
    EXPECT_TRUE(library.entries().empty());
    QSignalSpy changed(&library, &GradientLibrary::changed);
    QString const beta = library.add_gradient("Beta", two_stop(10));
    QString const alpha = library.add_gradient(" alpha ", two_stop(20));
    QString const untitled = library.add_gradient("   ", two_stop(30), " Skies ");
    ASSERT_FALSE(beta.isEmpty());
    EXPECT_EQ(changed.count(), 3);
    // Names and folders are trimmed, and a blank name becomes "Untitled Gradient". Entries without
    // a folder come first, and case is ignored: by character code "Beta" would precede "alpha".
    EXPECT_EQ(names(library), (QStringList{"|alpha", "|Beta", "Skies|Untitled Gradient"}));
    EXPECT_TRUE(library.add_gradient("again", two_stop(1), {}, beta).isEmpty()) << "an id already present";
    EXPECT_EQ(changed.count(), 3);

    QFile sidecar(library.json_path(untitled));
    ASSERT_TRUE(sidecar.open(QIODevice::ReadOnly));
    QJsonObject const object = QJsonDocument::fromJson(sidecar.readAll()).object();
    // The sidecar holds these two keys and no colour data. QJsonObject returns its keys sorted, so
    // the comparison does not depend on the order of writing.
    EXPECT_EQ(object.keys(), (QStringList{"folder", "name"}));
    EXPECT_EQ(object.value("folder").toString(), "Skies");

    // A fresh library has just the files to go by, so equal names show that both files were
    // written and are read back.
    GradientLibrary reloaded(path("deep/gradients"));
    EXPECT_EQ(names(reloaded), names(library));
    EXPECT_EQ(reloaded.find_entry(alpha)->definition.color_stops[0].color.r, 20);
    EXPECT_EQ(reloaded.find_entry(alpha)->thumbnail.size(), QSize(112, 28));
}

TEST_F(GradientLibraryTest, ReloadListsEveryGradientAndTheSidecarOverTheFile)
{
    write_grd("many.grd", {{"First", "Group", two_stop(1)}, {"Second", "", two_stop(2)}});
    write_grd("named.grd", {{"In file", "File group", two_stop(3)}});
    write_grd("blank.grd", {{"Kept", "Old group", two_stop(4)}});
    {
        // The inner scope closes both sidecars, and so flushes them, before the library below
        // reads the folder.
        QFile sidecar(path("named.json"));
        ASSERT_TRUE(sidecar.open(QIODevice::WriteOnly));
        sidecar.write(R"({"name": " From sidecar ", "folder": " Mine "})");
        QFile blank(path("blank.json"));
        ASSERT_TRUE(blank.open(QIODevice::WriteOnly));
        // A blank name counts as no name, so the one in the GRD is used. The missing folder key is
        // different: it means no folder, and "Old group" is not brought back.
        blank.write(R"({"name": "  "})");
    }
    QFile junk(path("junk.grd"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a gradient file");
    junk.close();

    GradientLibrary library(dir.path());
    // Both gradients of many.grd are listed without a sidecar, named.json replaces name and folder
    // after trimming, and the junk file adds no entry.
    EXPECT_EQ(names(library), (QStringList{"|Kept", "|Second", "Group|First", "Mine|From sidecar"}));
}

TEST_F(GradientLibraryTest, AUsersFilesAreNeverWrittenWithLessThanTheyHeld)
{
    // Ten gradients, and one gradient with foreground and background stops
    // the library's own writer would not give back.
    QString const thirty = "30.grd";
    QString const custom = "my-custom-gradient-3-rgb.grd";
    for (QString const& name : {thirty, custom}) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMOR_FIXTURES_DIR "/presets/grd/") + name, path(name)));
    }
    auto bytes_of = [&](QString const& name) {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QByteArray const thirty_bytes = bytes_of(thirty);
    QByteArray const custom_bytes = bytes_of(custom);
    // Maps each id to "folder|name|number of colour stops". Keying by id lets the test notice an
    // entry whose id now points at another gradient.
    auto described = [](GradientLibrary const& library) {
        std::map<QString, QString> result;
        for (auto const& entry : library.entries()) {
            result[entry.id] = entry.folder + "|" + entry.name + "|" + QString::number(entry.definition.color_stops.size());
        }
        return result;
    };

    GradientLibrary library(dir.path());
    std::map<QString, QString> expected = described(library);
    // Ten gradients from 30.grd and one from the custom file. The ids join the file's base name
    // and a position counted from 1, so they run from "30/1" to "30/10".
    ASSERT_EQ(expected.size(), 11u) << "every gradient of a file is an entry of its own";
    ASSERT_TRUE(expected.count("30/1") && expected.count("30/10") && expected.count("my-custom-gradient-3-rgb/1"));

    ASSERT_TRUE(library.rename_gradient("30/2", "Renamed"));
    ASSERT_TRUE(library.set_gradient_folder("30/3", "Mine"));
    ASSERT_TRUE(library.remove_gradient("30/4"));
    ASSERT_TRUE(library.rename_gradient("my-custom-gradient-3-rgb/1", "Mine too"));
    // The four edits were accepted, yet both GRD files are byte for byte as they were. The changes
    // have to be kept beside them, or the reload below would lose them.
    EXPECT_EQ(bytes_of(thirty), thirty_bytes);
    EXPECT_EQ(bytes_of(custom), custom_bytes);

    auto with_name = [](QString text, QString const& name) {
        QStringList parts = text.split('|');
        parts[1] = name;
        return parts.join('|');
    };
    expected["30/2"] = with_name(expected["30/2"], "Renamed");
    // section('|', 1) drops the old folder and keeps the rest: "A|B|3" becomes "Mine|B|3".
    expected["30/3"] = "Mine|" + expected["30/3"].section('|', 1);
    // Removing the fourth gradient must not renumber those after it: "30/5" has to stay the fifth
    // one in the file, also after a reload.
    expected.erase("30/4");
    expected["my-custom-gradient-3-rgb/1"] = with_name(expected["my-custom-gradient-3-rgb/1"], "Mine too");
    EXPECT_EQ(described(library), expected);
    GradientLibrary reloaded(dir.path());
    EXPECT_EQ(described(reloaded), expected);

    // A copy is the library's own one-gradient file; the user's stays.
    QString const copy = reloaded.duplicate_gradient("30/5");
    ASSERT_FALSE(copy.isEmpty());
    // A slash marks a gradient inside a file of several; the copy has a file to itself and so a
    // plain id.
    EXPECT_FALSE(copy.contains('/'));
    EXPECT_EQ(bytes_of(thirty), thirty_bytes);

    // Only removing the last of its gradients removes the file, sidecar and all.
    for (auto const& [id, text] : expected) {
        if (id.startsWith("30/")) {
            // Checked before each removal, so the file must still be there when a single gradient
            // of it is left. The map lists the nine ids that remain after "30/4" was erased.
            EXPECT_TRUE(QFile::exists(path(thirty))) << id.toStdString();
            ASSERT_TRUE(reloaded.remove_gradient(id));
        }
    }
    EXPECT_FALSE(QFile::exists(path(thirty)));
    EXPECT_FALSE(QFile::exists(path("30.json")));
    // The custom gradient and the copy of "30/5" remain; the copy does not depend on the file it
    // came from.
    EXPECT_EQ(GradientLibrary(dir.path()).entries().size(), 2u);
}

TEST_F(GradientLibraryTest, EditsRenameMoveDuplicateAndRemove)
{
    GradientLibrary library(dir.path());
    QString const id = library.add_gradient("Night Sky", two_stop(5), "Light & Atmosphere");
    // A blank name is refused, whereas a blank folder further down is accepted and means no
    // folder.
    EXPECT_FALSE(library.rename_gradient(id, "   "));
    EXPECT_TRUE(library.rename_gradient(id, " Night "));
    EXPECT_EQ(library.find_entry(id)->name, "Night");
    QString const copy = library.duplicate_gradient(id);
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(library.find_entry(copy)->name, "Night Copy");
    EXPECT_EQ(library.find_entry(copy)->folder, "Light & Atmosphere");
    EXPECT_TRUE(library.set_gradient_folder(id, "   "));
    EXPECT_TRUE(library.find_entry(id)->folder.isEmpty());
    QSignalSpy changed(&library, &GradientLibrary::changed);
    // Unknown ids are skipped and not counted: three are passed and two removed. The whole batch
    // raises one changed signal.
    EXPECT_EQ(library.remove_gradients({"missing", copy, id}), 2);
    EXPECT_EQ(changed.count(), 1);
    // The GRD files and the sidecars are both gone; a sidecar left behind would show up here.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(GradientLibraryTest, ImportMatchesByNameAndDefinitionAndExportKeepsOrder)
{
    write_grd("Skies.grd", {{"Dawn", "", two_stop(1)}, {"Dusk", "Nature/Skies", two_stop(2)}});
    GradientLibrary library(path("library"));
    QString error;
    QList<QString> warnings;
    QString const first = library.import_grd(path("Skies.grd"), error, warnings);
    ASSERT_FALSE(first.isEmpty()) << error.toStdString();
    // Dawn has no folder of its own and gets the file's base name, Skies. Dusk keeps the one it
    // brought.
    EXPECT_EQ(names(library), (QStringList{"Nature/Skies|Dusk", "Skies|Dawn"}));
    // Dusk is second in the file but first in the library, because "Nature/Skies" sorts before
    // "Skies". The id returned by the import belongs to Dawn, the first in the file.
    QString const dusk = library.entries()[0].id;
    EXPECT_EQ(library.import_grd(path("Skies.grd"), error, warnings), first) << "a second import matches";
    EXPECT_EQ(library.entries().size(), 2u);

    write_grd("Case.grd", {{"dawn", "", two_stop(1)}});
    EXPECT_FALSE(library.import_grd(path("Case.grd"), error, warnings).isEmpty());
    EXPECT_EQ(library.entries().size(), 3u) << "a name differing in case is another gradient";

    EXPECT_TRUE(library.import_grd(path("nowhere.grd"), error, warnings).isEmpty());
    EXPECT_EQ(error, "Could not read the GRD file.");

    // An id that matches nothing leaves the selection empty, which is reported like an empty
    // selection and not as a write error.
    EXPECT_FALSE(library.export_grd({"x"}, path("out.grd"), error));
    EXPECT_EQ(error, "Select at least one gradient to export.");
    // The unknown "x" between two valid ids is skipped. The file follows the order of the ids
    // passed, Dawn before Dusk, which is the reverse of the library's order.
    ASSERT_TRUE(library.export_grd({first, "x", dusk}, path("out.grd"), error));
    QFile out(path("out.grd"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    QByteArray const bytes = out.readAll();
    std::string reader_error;
    auto const read = psd::read_grd(
        psd::ByteSpan(reinterpret_cast<unsigned char const*>(bytes.data()), std::size_t(bytes.size())), reader_error);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->gradients.size(), 2u);
    EXPECT_EQ(read->gradients[0].name, "Dawn");
    EXPECT_EQ(read->gradients[1].name, "Dusk");
    EXPECT_EQ(read->gradients[1].folder, "Nature/Skies");
    EXPECT_FALSE(library.export_grd({first}, path("no/such/folder/out.grd"), error));
    EXPECT_EQ(error, "Could not write the GRD file.");
}

TEST_F(GradientLibraryTest, BuiltInSetRestoresAndResetsByPresetId)
{
    GradientLibrary library(dir.path());
    EXPECT_FALSE(library.has_all_default_gradients_introduced_after(0));
    // The argument is a version, and built-ins introduced after it are asked for. After 0 there
    // are twenty; after 1 there are none, so the answer is true even for an empty library.
    EXPECT_TRUE(library.has_all_default_gradients_introduced_after(1));
    EXPECT_EQ(library.restore_default_gradients(0), 20);
    EXPECT_TRUE(library.default_gradients_match_factory());
    EXPECT_TRUE(GradientLibrary(dir.path()).default_gradients_match_factory())
        << "the library's own files load again under their own ids";
    EXPECT_EQ(library.restore_default_gradients(0), 0);
    EXPECT_EQ(library.restore_default_gradients(1), 0);

    // Finds an id by the entry's current name, so ids have to be fetched before the renames below.
    // It returns an empty string when nothing matches.
    auto id_of = [&](char const* name) {
        for (auto const& entry : library.entries()) {
            if (entry.name == name) {
                return entry.id;
            }
        }
        return QString();
    };
    QString const sepia = id_of("Sepia Wash");
    ASSERT_TRUE(library.remove_gradient(sepia));
    EXPECT_EQ(library.restore_default_gradients(0), 1);
    // The old id finds the entry again: a built-in is restored under its fixed preset id, not a
    // new one.
    EXPECT_EQ(library.find_entry(sepia)->folder, "Photo Toning");

    QSignalSpy changed(&library, &GradientLibrary::changed);
    // With nothing altered the reset changes no entry and stays silent, so listeners are not made
    // to refresh for nothing.
    EXPECT_EQ(library.reset_default_gradients_to_factory(), 0);
    EXPECT_EQ(changed.count(), 0);
    QString const cyanotype = id_of("Cyanotype");
    QString const firelight = id_of("Firelight");
    QString const night = id_of("Night Sky");
    ASSERT_TRUE(library.rename_gradient(cyanotype, "Blueprint"));
    ASSERT_TRUE(library.set_gradient_folder(firelight, "Mine"));
    ASSERT_TRUE(library.remove_gradient(night));
    EXPECT_FALSE(library.default_gradients_match_factory());
    // Drops the signals raised by the three edits, so the next count belongs to the reset alone.
    changed.clear();
    // The renamed and the moved built-in are put back, which makes 2. The deleted one is not
    // counted: bringing it back is the work of restore_default_gradients.
    EXPECT_EQ(library.reset_default_gradients_to_factory(), 2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(library.find_entry(cyanotype)->name, "Cyanotype");
    EXPECT_EQ(library.find_entry(firelight)->folder, "Light & Atmosphere");
    EXPECT_EQ(library.find_entry(night), nullptr) << "a deleted built-in stays deleted";
}

TEST_F(GradientLibraryTest, ThumbnailsAndDisplayNames)
{
    QPixmap const tiny = gradient_thumbnail(two_stop(200), 4, 2);
    // A request for 4×2 is raised to the smallest size, 16×8.
    EXPECT_EQ(tiny.size(), QSize(16, 8));
    QImage const image = tiny.toImage();
    // The first and last columns must show the end colours exactly, with no blend of the
    // neighbouring colour. Row 4 is well inside the 8 rows.
    EXPECT_EQ(QColor(image.pixel(0, 4)), QColor(200, 0, 0));
    EXPECT_EQ(QColor(image.pixel(15, 4)), QColor(0, 0, 255));

    BuiltinGradientPreset const& preset = builtin_gradient_presets()[2];
    // The entry is filled in by hand because the display name depends on the entry alone. A
    // built-in id with a changed name must show the user's name.
    GradientLibraryEntry entry;
    entry.id = QString::fromLatin1(preset.id);
    entry.name = QString::fromLatin1(preset.name);
    EXPECT_EQ(gradient_library_entry_display_name(entry), QString::fromLatin1(preset.name));
    entry.name = "Renamed";
    EXPECT_EQ(gradient_library_entry_display_name(entry), "Renamed");
    EXPECT_EQ(gradient_folder_display_name("Essentials"), "Essentials");
    EXPECT_EQ(gradient_folder_display_name("Mine"), "Mine");
}

TEST_F(GradientLibraryTest, DamagedFilesAreNamedAndNeverWrittenOver)
{
    write_grd("kept.grd", {{"In file", "Nature/Skies", two_stop(3)}});
    {
        QFile sidecar(path("kept.json"));
        ASSERT_TRUE(sidecar.open(QIODevice::WriteOnly));
        // The JSON breaks off inside a string, so it does not parse at all.
        sidecar.write("{ \"name\": \"Half written");
    }
    GradientLibrary library(dir.path());
    ASSERT_EQ(library.entries().size(), 1u);
    EXPECT_EQ(library.entries()[0].name, "In file");
    // This differs from a readable sidecar without a folder key, which does mean no folder. Here
    // the sidecar is ignored and the GRD supplies both values.
    EXPECT_EQ(library.entries()[0].folder, "Nature/Skies") << "a broken sidecar does not empty the folder";
    ASSERT_EQ(library.load_warnings().size(), 1);
    EXPECT_TRUE(library.load_warnings()[0].contains("kept.grd"));

    // A built-in whose GRD no longer reads: the restore leaves the file alone.
    ASSERT_EQ(library.restore_default_gradients(0), 20);
    // Preset ids are fixed, so the test can name the built-in directly; the next line confirms
    // that it is the right one.
    QString const sepia = "6b31e700-0008-4f15-9d31-200000000008";
    ASSERT_EQ(library.find_entry(sepia)->name, "Sepia Wash");
    QByteArray const damaged("8BGR damaged by a crash");
    {
        QFile grd(library.grd_path(sepia));
        ASSERT_TRUE(grd.open(QIODevice::WriteOnly));
        grd.write(damaged);
    }
    // The library still holds the gradient it loaded earlier. Reloading makes it meet the damaged
    // file and drop the entry.
    library.reload();
    EXPECT_EQ(library.find_entry(sepia), nullptr);
    // The built-in is missing from the entries, but a file already stands under its name. The
    // restore counts it as not restored and writes nothing.
    EXPECT_EQ(library.restore_default_gradients(0), 0);
    QFile grd(library.grd_path(sepia));
    ASSERT_TRUE(grd.open(QIODevice::ReadOnly));
    EXPECT_EQ(grd.readAll(), damaged);
    EXPECT_FALSE(library.has_all_default_gradients_introduced_after(0)) << "so the next start tries again";
    // Filtering by file name leaves out the warning about kept.grd, which is in the same list.
    EXPECT_EQ(library.load_warnings().filter(sepia + ".grd").size(), 2) << "skipped at load, refused at restore";
}

TEST_F(GradientLibraryTest, FailedSavesLeaveNoHalfEntryAndTheImportSaysSo)
{
    // A folder where the sidecar should be: the GRD is written, the sidecar is not.
    ASSERT_TRUE(QDir(dir.path()).mkpath("fixed.json"));
    // A folder named "fixed.json" cannot be opened for writing as a file, so the save fails at its
    // second step, after the GRD.
    GradientLibrary library(dir.path());
    EXPECT_TRUE(library.add_gradient("Half", two_stop(1), {}, "fixed").isEmpty());
    // The GRD written first has to be taken back. Otherwise the next load would list a gradient
    // whose add was reported as failed.
    EXPECT_FALSE(QFile::exists(library.grd_path("fixed")));
    EXPECT_TRUE(library.entries().empty());

    write_grd("Skies.grd", {{"Dawn", "", two_stop(1)}});
    // A plain file stands where a parent folder is needed, so the library's folder cannot be
    // created. Unlike permission bits, this also stops a privileged user.
    QFile blocker(path("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    GradientLibrary unwritable(path("not-a-folder/gradients"));
    QString error;
    QList<QString> warnings;
    EXPECT_TRUE(unwritable.import_grd(path("Skies.grd"), error, warnings).isEmpty());
    // Reading Skies.grd succeeds and storing it fails, so the message must speak of saving and not
    // of an unreadable file.
    EXPECT_EQ(error, "Could not save the imported gradients.");
}
