/*
 * Checks the pattern library against real files in a temporary folder that each test gets afresh.
 * Tests fill that folder through the library's own calls or write PNG, JSON and PAT files by hand,
 * then compare entries, returned ids, change signals and the files left on disk. Where a result
 * has to have been stored, a second PatternLibrary is opened on the same folder, because it can
 * know only what the files hold. Signal spies are attached after the library is built, so they
 * count just the calls that follow.
 */
#include "ui/libraries/patterns/pattern_library.h"

#include "core/presets/builtin_patterns.h"

#include "tests/formats/psd/support/pattern_record_builder.h"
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

// Writes only bytes 0 and 3 of each four-byte pixel. Green and blue keep what a new PixelBuffer
// holds, and the thumbnail test that expects pure red relies on that being zero.
PixelBuffer solid(int width, int height, std::uint8_t red, std::uint8_t alpha = 255)
{
    PixelBuffer pixels(width, height, PixelFormat::rgba8());
    for (int y = 0; y < height; ++y) {
        auto row = pixels.row(y);
        for (int x = 0; x < width; ++x) {
            row[std::size_t(x) * 4] = red;
            row[std::size_t(x) * 4 + 3] = alpha;
        }
    }
    return pixels;
}

// A grey PAT record of one value; its pixels read back as that grey, opaque.
psd::Bytes gray_record(std::string name, std::string id, std::uint8_t value, int side = 2)
{
    psd::test::RecordSpec spec;
    spec.mode = 1;
    spec.name = std::move(name);
    spec.id = std::move(id);
    // The record stores 16-bit sides, so a side above 65535 would wrap here while the plane below
    // would still be packed at full size.
    spec.width = std::uint16_t(side);
    spec.height = std::uint16_t(side);
    spec.planes = {psd::test::packbits_plane(0, side, side, value)};
    return psd::test::record_body(spec);
}

PixelBuffer gray_pixels(std::uint8_t value, int side = 2)
{
    PixelBuffer pixels(side, side, PixelFormat::rgba8());
    for (int i = 0; i < side * side; ++i) {
        std::uint8_t* p = pixels.data().data() + std::size_t(i) * 4;
        p[0] = p[1] = p[2] = value;
        p[3] = 255;
    }
    return pixels;
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder, which
// QTemporaryDir deletes again when the fixture goes.
class PatternLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Library entries carry pixmap thumbnails, and Qt needs a running GUI application before a
        // pixmap can be made.
        velmor::test::test_application();
        ASSERT_TRUE(dir.isValid());
    }

    QString path(QString const& name) const { return dir.filePath(name); }

    // Creates the parent folder first, since QFile::open makes no folders. A failed ASSERT leaves
    // only this helper, so the calling test is marked as failed but carries on.
    void write_file(QString const& name, QByteArray const& bytes) const
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    void write_file(QString const& name, psd::Bytes const& bytes) const
    {
        write_file(name, QByteArray(reinterpret_cast<char const*>(bytes.data()), qsizetype(bytes.size())));
    }

    void write_png(QString const& name, QImage const& image) const
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        ASSERT_TRUE(image.save(path(name), "PNG"));
    }

    // Gives one "folder|name" string per entry in the library's own order, so a single comparison
    // covers both content and sorting. An entry outside any folder starts with the bar.
    QStringList listing(PatternLibrary const& library) const
    {
        QStringList result;
        for (auto const& entry : library.entries()) {
            result << entry.folder + "|" + entry.name;
        }
        return result;
    }

    // Reads the JSON from disk rather than from the library's memory, which shows what was really
    // saved. The return value rules out ASSERT here; if the file cannot be opened, the result is
    // an empty object and the caller's checks fail too.
    QJsonObject sidecar(PatternLibrary const& library, QString const& storage_id) const
    {
        QFile file(library.json_path(storage_id));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // Leaves out subfolders, and gives 0 for a folder that does not exist.
    int files_in(QString const& folder) const { return int(QDir(folder).entryList(QDir::Files).size()); }

    QTemporaryDir dir;
};

} // namespace

// Takes a side of 30,000 as the largest allowed: the accepted strip sits exactly on it and the
// refused ones a single pixel above, once in each direction.
TEST_F(PatternLibraryTest, AddsWithinTheLimitsAndWritesNothingOtherwise)
{
    PatternLibrary library(path("deep/patterns"));
    EXPECT_TRUE(library.entries().empty());
    EXPECT_FALSE(QDir(path("deep")).exists()) << "loading creates no folder";
    QSignalSpy changed(&library, &PatternLibrary::changed);

    QString const wide = library.add_pattern("Wide", solid(30000, 1, 10), " Lines ");
    ASSERT_FALSE(wide.isEmpty());
    EXPECT_EQ(wide.size(), 36);
    EXPECT_EQ(library.find_entry(wide)->size, QSize(30000, 1));
    EXPECT_EQ(library.find_entry(wide)->folder, "Lines");
    EXPECT_EQ(library.find_entry(wide)->thumbnail.size(), QSize(48, 48));
    EXPECT_EQ(changed.count(), 1);
    // One pattern is two files, the PNG tile and its JSON sidecar.
    EXPECT_EQ(files_in(library.storage_dir()), 2);

    struct Refused {
        char const* what;
        PixelBuffer pixels;
        QString pattern_id;
    };
    // Apart from the last row, each buffer fails by itself with an empty id. The last one has
    // valid pixels and fails only because its id belongs to the wide pattern added above.
    std::vector<Refused> const refused{
        {"30,001 pixels wide", solid(30001, 1, 10), {}},
        {"30,001 pixels tall", solid(1, 30001, 10), {}},
        {"empty", PixelBuffer(), {}},
        {"gray8", PixelBuffer(4, 4, PixelFormat::gray8()), {}},
        {"a pattern id already held", solid(2, 2, 1), library.find_entry(wide)->pattern_id},
    };
    for (Refused const& c : refused) {
        EXPECT_TRUE(library.add_pattern("X", c.pixels, {}, c.pattern_id).isEmpty()) << c.what;
    }
    // Still the one signal from the accepted add, so five refusals emitted nothing.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(files_in(library.storage_dir()), 2) << "a refused add writes nothing";

    // A name of blanks falls back to a default, while an id given by the caller is kept as it is.
    // The returned storage id is a separate value, used to find the files.
    QString const given = library.add_pattern("  ", solid(3, 2, 200, 128), {}, "my-id");
    ASSERT_FALSE(given.isEmpty());
    QJsonObject const json = sidecar(library, given);
    EXPECT_EQ(json.value("id").toString(), "my-id");
    EXPECT_EQ(json.value("name").toString(), "Untitled Pattern");
    // Empty values are left out of the sidecar instead of being written as empty strings.
    EXPECT_FALSE(json.contains("folder"));
    EXPECT_FALSE(json.contains("sourceId"));

    // The PNG keeps straight alpha: what was added reads back byte for byte.
    PatternLibrary again(library.storage_dir());
    // The new library has no cached tile, so these pixels come from the PNG. Premultiplied storage
    // would have turned red 200 at alpha 128 into about 100 (200 × 128 / 255), and scaling back
    // could not be relied on to restore the exact byte.
    auto const resource = again.resource("my-id");
    ASSERT_TRUE(resource);
    EXPECT_EQ(resource->name, "Untitled Pattern");
    EXPECT_EQ(resource->pixels.width(), 3);
    EXPECT_EQ(resource->pixels.pixel(2, 1)[0], 200);
    EXPECT_EQ(resource->pixels.pixel(2, 1)[3], 128);
}

// Sets up one file or pair for each state a folder can be in: no sidecar, blank name, shared id,
// unreadable JSON, damaged PNG, and a sidecar without an image.
TEST_F(PatternLibraryTest, LoadingKeepsWhatItCanAndNamesEveryFileItCouldNotUse)
{
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    write_png("lib/plain.png", red);
    write_png("lib/blank-name.png", red);
    // The blank name falls back to the file's base name, and the folder is trimmed to "Ink".
    write_file("lib/blank-name.json", QByteArray(R"({"name": "   ", "folder": " Ink "})"));
    write_png("lib/a-first.png", red);
    // Two files claim the same pattern id. The one whose file name sorts first keeps it; the other
    // is left out of the entries and reported.
    write_file("lib/a-first.json", QByteArray(R"({"id": "shared", "name": "First"})"));
    write_png("lib/b-second.png", red);
    write_file("lib/b-second.json", QByteArray(R"({"id": "shared", "name": "Second"})"));
    write_png("lib/broken-sidecar.png", red);
    write_file("lib/broken-sidecar.json", QByteArray("{not json"));
    // Begins with the genuine PNG signature, so the file looks like a PNG until its contents are
    // read.
    write_file("lib/damaged.png", QByteArray("\x89PNG\r\n\x1a\n garbage"));
    // Gives neither an entry nor a warning: the three warnings expected below belong to other
    // files.
    write_file("lib/orphan.json", QByteArray(R"({"id": "orphan", "name": "Orphan"})"));

    PatternLibrary library(path("lib"));
    // The pattern with the broken sidecar is still listed, under its file name, because its image
    // is usable. Patterns outside any folder come before those in "Ink".
    EXPECT_EQ(listing(library),
        (QStringList{"|broken-sidecar", "|First", "|plain", "Ink|blank-name"}));
    // Without a sidecar the file's base name serves as storage id, pattern id and name.
    PatternLibraryEntry const* plain = library.find_entry("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->pattern_id, "plain");
    EXPECT_EQ(plain->size, QSize(4, 4));
    EXPECT_EQ(library.find_entry_by_pattern_id("shared")->storage_id, "a-first");

    QStringList const warnings = library.load_warnings();
    ASSERT_EQ(warnings.size(), 3) << warnings.join("\n").toStdString();
    EXPECT_TRUE(warnings.filter("broken-sidecar.png").size() == 1);
    EXPECT_TRUE(warnings.filter("b-second.png").size() == 1);
    EXPECT_TRUE(warnings.filter("damaged.png").size() == 1);
    for (QString const& file : {"b-second.png", "b-second.json", "damaged.png", "broken-sidecar.json"}) {
        EXPECT_TRUE(QFile::exists(path("lib/" + QString(file)))) << "loading deletes nothing: " << file.toStdString();
    }
}

// Each neighbouring pair in the expected order tests one rule. "w" has no folder and comes first,
// "alpha" precedes "Beta" although a plain byte comparison would put the capital first, and the
// two "Same" entries are separated only by storage id.
TEST_F(PatternLibraryTest, EntriesSortByFolderThenNameIgnoringCaseThenStorageId)
{
    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    struct File {
        char const* storage_id;
        char const* json;
    };
    for (File const& f : std::vector<File>{
             {"z1", R"({"id": "1", "name": "Same", "folder": "b"})"},
             {"z0", R"({"id": "2", "name": "Same", "folder": "b"})"},
             {"y", R"({"id": "3", "name": "Beta", "folder": "A"})"},
             {"x", R"({"id": "4", "name": "alpha", "folder": "A"})"},
             {"w", R"({"id": "5", "name": "Zed"})"},
         }) {
        // The file's base name becomes the storage id, which lets the test choose the ids that
        // settle the tie.
        write_png(QString("lib/%1.png").arg(f.storage_id), red);
        write_file(QString("lib/%1.json").arg(f.storage_id), QByteArray(f.json));
    }
    PatternLibrary library(path("lib"));
    QStringList ids;
    for (auto const& entry : library.entries()) {
        ids << entry.storage_id;
    }
    EXPECT_EQ(ids, (QStringList{"w", "x", "y", "z0", "z1"}));
    // Each folder is listed once, and the lack of a folder is not listed as an empty name.
    EXPECT_EQ(library.folders(), (QStringList{"A", "b"}));
}

// Edits return whether the request holds afterwards, not whether anything changed: setting the
// present name or folder succeeds without a signal, while a blank name is refused.
TEST_F(PatternLibraryTest, EditsWriteFirstAndSignalOnlyRealChanges)
{
    PatternLibrary library(path("lib"));
    QString const id = library.add_pattern("Dots", solid(2, 2, 9), "Mine");
    QSignalSpy changed(&library, &PatternLibrary::changed);

    EXPECT_FALSE(library.rename_pattern(id, "   "));
    // Trimming happens before the comparison, so " Dots " equals the stored "Dots" and counts as
    // no change.
    EXPECT_TRUE(library.rename_pattern(id, " Dots "));
    EXPECT_TRUE(library.set_pattern_folder(id, "Mine"));
    EXPECT_EQ(changed.count(), 0) << "no change, no signal";
    EXPECT_TRUE(library.rename_pattern(id, "Spots"));
    // Unlike a name, a folder may be blank: that takes the pattern out of its folder and drops the
    // key from the sidecar.
    EXPECT_TRUE(library.set_pattern_folder(id, "  "));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(sidecar(library, id).contains("folder"));
    EXPECT_EQ(sidecar(library, id).value("name").toString(), "Spots");

    // A copy needs its own pattern id, because an id may be held only once in a library.
    QString const copy = library.duplicate_pattern(id);
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(library.find_entry(copy)->name, "Spots Copy");
    EXPECT_NE(library.find_entry(copy)->pattern_id, library.find_entry(id)->pattern_id);
    EXPECT_EQ(changed.count(), 3);

    // The unknown id is skipped and not counted, and the whole batch emits one signal, taking the
    // count from 3 to 4.
    EXPECT_EQ(library.remove_patterns({id, "nope", copy}), 2);
    EXPECT_EQ(changed.count(), 4);
    EXPECT_FALSE(library.remove_pattern(id));
    EXPECT_EQ(files_in(library.storage_dir()), 0);
    EXPECT_FALSE(library.resource_for_entry(id)) << "a removed entry's tile is gone from the cache too";
}

// The cache has two limits, a number of tiles and a total of bytes. The small tiles test the first
// and the 4096-pixel tiles the second.
TEST_F(PatternLibraryTest, TileCacheHoldsSixteenTilesAndSixtyFourMebibytes)
{
    PatternLibrary library(path("lib"));
    // Entries without files: a tile comes back only from the cache.
    auto cached = [&](QString const& id) {
        PatternLibraryEntry entry;
        entry.storage_id = id;
        return library.tile_for_entry(entry).has_value();
    };
    // Seventeen tiles, t0 to t16, go into sixteen places, so the oldest one, t0, has to leave.
    for (int i = 0; i < 17; ++i) {
        library.cache_tile(QString("t%1").arg(i), solid(2, 2, std::uint8_t(i)));
    }
    EXPECT_FALSE(cached("t0"));
    for (int i = 1; i < 17; ++i) {
        EXPECT_TRUE(cached(QString("t%1").arg(i))) << i;
    }

    // 4096 × 4096 × 4 bytes is 67,108,864, exactly 64 MiB. The tile fits, but leaves no room for
    // even a 16-byte neighbour.
    library.cache_tile("large", solid(4096, 4096, 1));
    EXPECT_TRUE(cached("large"));
    for (int i = 1; i < 17; ++i) {
        EXPECT_FALSE(cached(QString("t%1").arg(i))) << "a 64 MiB tile pushes out all others: " << i;
    }
    // One more column adds 16,384 bytes and passes the limit. Such a tile is not stored, and it
    // must not push out others in a vain attempt to make room, so t1 stays.
    library.cache_tile("t1", solid(2, 2, 1));
    library.cache_tile("larger", solid(4097, 4096, 1));
    EXPECT_FALSE(cached("larger"));
    EXPECT_TRUE(cached("t1"));

    // A too large tile still drops the older tile of its key.
    library.cache_tile("t1", solid(4097, 4096, 2));
    // Had the old tile stayed, a lookup would return 2 × 2 pixels that no longer belong to this
    // key.
    EXPECT_FALSE(cached("t1"));
}

// Follows the three outcomes for an incoming record: new, already held with the same pixels, and
// same id with different pixels. The returned storage id shows which entry the import settled on.
TEST_F(PatternLibraryTest, PatImportRecognisesItsPatternsAndReidentifiesTakenIds)
{
    // The folder comes from the file name without its suffix, and the unnamed second record is
    // named after its position, "Pattern 2".
    write_file("Stone Set.pat", psd::test::pat_file({gray_record("Granite", "id-granite", 90),
                                    gray_record("", "id-unnamed", 120)}));
    PatternLibrary library(path("lib"));
    QSignalSpy changed(&library, &PatternLibrary::changed);
    QString error;
    QList<QString> warnings;
    QString const first = library.import_pat(path("Stone Set.pat"), error, warnings);
    ASSERT_FALSE(first.isEmpty()) << error.toStdString();
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(listing(library), (QStringList{"Stone Set|Granite", "Stone Set|Pattern 2"}));
    EXPECT_EQ(library.find_entry(first)->pattern_id, "id-granite");

    // Id and pixels both match, so the import returns the existing entry instead of an empty id,
    // which would mean failure.
    EXPECT_EQ(library.import_pat(path("Stone Set.pat"), error, warnings), first);
    EXPECT_EQ(library.entries().size(), 2u) << "a re-import adds nothing";
    EXPECT_EQ(changed.count(), 1) << "and emits nothing";

    // The same id on other pixels: a fresh id, the file's id kept as source.
    write_file("Other.pat", psd::test::pat_file({gray_record("Granite", "id-granite", 30)}));
    QString const other = library.import_pat(path("Other.pat"), error, warnings);
    ASSERT_FALSE(other.isEmpty());
    EXPECT_NE(other, first);
    EXPECT_EQ(warnings,
        (QList<QString>{"Pattern \"Granite\" used an id already assigned to different pixels; it was imported with a "
                        "new id."}));
    EXPECT_EQ(sidecar(library, other).value("sourceId").toString(), "id-granite");
    EXPECT_NE(library.find_entry(other)->pattern_id, "id-granite");

    // The sidecar's sourceId is all that links the renumbered pattern to its file. Without it,
    // each import of Other.pat would find "id-granite" taken by other pixels and add another copy.
    // The count stays at 3: two from Stone Set, one from Other.
    PatternLibrary reloaded(library.storage_dir());
    EXPECT_EQ(reloaded.import_pat(path("Other.pat"), error, warnings), other) << "recognised by its source id";
    EXPECT_EQ(reloaded.entries().size(), 3u);
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(PatternLibraryTest, PatImportRefusesWithASentenceNamingTheFile)
{
    psd::Bytes const valid = psd::test::pat_file({gray_record("A", "id-a", 10)});
    // Zero padding brings a valid file to the exact limit, so size alone decides: the reader has
    // to tolerate the trailing zeros, and one more byte is refused.
    psd::Bytes at_limit = valid;
    at_limit.resize(std::size_t(PatternLibrary::largest_pat_bytes), 0);
    psd::Bytes over_limit = at_limit;
    over_limit.push_back(0);
    write_file("limit.pat", at_limit);
    write_file("over.pat", over_limit);
    write_file("text.pat", QByteArray("hello"));

    struct Case {
        QString file;
        QString error;
    };
    std::vector<Case> const cases{
        {"missing.pat", "Could not open \"missing.pat\"."},
        {"over.pat", "\"over.pat\" is too large to import safely."},
        {"text.pat",
            "Could not import patterns from \"text.pat\". The file is not a supported Photoshop PAT file or is "
            "damaged."},
    };
    PatternLibrary library(path("lib"));
    QString error;
    // Starts with an old entry to show that even an import that fails on opening the file clears
    // the list.
    QList<QString> warnings{"stale"};
    for (Case const& c : cases) {
        EXPECT_TRUE(library.import_pat(path(c.file), error, warnings).isEmpty()) << c.file.toStdString();
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(warnings.isEmpty());
    }
    EXPECT_FALSE(library.import_pat(path("limit.pat"), error, warnings).isEmpty())
        << "exactly 32 MiB is read: " << error.toStdString();
}

TEST_F(PatternLibraryTest, ImageImportChecksSidesAndPixelCountBeforeDecoding)
{
    auto image = [](int w, int h) {
        QImage i(w, h, QImage::Format_RGB32);
        i.fill(Qt::blue);
        return i;
    };
    // 2896 × 2896 is 8,386,816 pixels and passes; 4096 × 2049 is 8,392,704 and does not. The third
    // image has only 300,010 pixels and is refused for its width alone.
    write_png("square.png", image(2896, 2896));
    write_png("many.png", image(4096, 2049));
    write_png("wide.png", image(30001, 10));
    write_file("noise.png", QByteArray("not an image"));

    PatternLibrary library(path("lib"));
    QString error;
    QList<QString> warnings;
    QString const square = library.import_image(path("square.png"), error, warnings);
    ASSERT_FALSE(square.isEmpty()) << error.toStdString();
    EXPECT_EQ(library.find_entry(square)->name, "square");
    EXPECT_EQ(library.find_entry(square)->size, QSize(2896, 2896));

    struct Case {
        QString file;
        QString error;
    };
    // A file that is no image and a file that does not exist give the same message.
    for (Case const& c : std::vector<Case>{
             {"many.png", "\"many.png\" is too large to use as a pattern (over 8 million pixels)."},
             {"wide.png", "\"wide.png\" is too large to use as a pattern (over 30,000 pixels wide or tall)."},
             {"noise.png", "Could not read \"noise.png\" as an image."},
             {"absent.png", "Could not read \"absent.png\" as an image."},
         }) {
        EXPECT_TRUE(library.import_image(path(c.file), error, warnings).isEmpty());
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(library.entries().size(), 1u);
}

// Restoring adds missing factory patterns introduced after a given version; resetting puts changed
// ones back but adds none. Matching the factory set needs both: everything present and everything
// unchanged.
TEST_F(PatternLibraryTest, FactorySetRestoresByVersionAndResetsWhatTheUserChanged)
{
    PatternLibrary library(path("lib"));
    QSignalSpy changed(&library, &PatternLibrary::changed);
    EXPECT_FALSE(library.has_all_default_patterns_introduced_after(1));
    // Twenty patterns came after version 1. Asking from version 0 then adds only the 12 still
    // missing, which makes 32. The two calls that find nothing to add emit no signal, hence the
    // count of 2.
    EXPECT_EQ(library.restore_default_patterns(1), 20);
    EXPECT_TRUE(library.has_all_default_patterns_introduced_after(1));
    EXPECT_FALSE(library.has_all_default_patterns_introduced_after(0));
    EXPECT_EQ(library.restore_default_patterns(0), 12);
    EXPECT_EQ(library.restore_default_patterns(2), 0);
    EXPECT_EQ(library.restore_default_patterns(0), 0);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(library.entries().size(), 32u);
    int defaults = 0;
    int textures = 0;
    for (auto const& entry : library.entries()) {
        defaults += entry.folder == "Velmor Defaults" ? 1 : 0;
        textures += entry.folder == "Textures" ? 1 : 0;
    }
    EXPECT_EQ(defaults, 12);
    EXPECT_EQ(textures, 20);
    EXPECT_TRUE(library.default_patterns_match_factory());

    // Keeps storage ids rather than entry pointers, so each check below looks the entry up as it
    // stands after the edits.
    QString const checker = library.find_entry_by_pattern_id("c4a11e00-0001-4b1d-9c3e-7a7c9e55b001")->storage_id;
    QString const snow = library.find_entry_by_pattern_id("f0705a00-0012-4c8b-9e3d-2a5b6c77e012")->storage_id;
    QString const bricks = library.find_entry_by_pattern_id("c4a11e00-000a-4b1d-9c3e-7a7c9e55b00a")->storage_id;
    EXPECT_EQ(library.find_entry(snow)->size, QSize(512, 512));
    // Makes three kinds of difference: Checkerboard is renamed and moved, Bricks is deleted, and
    // the snow tile is repainted on disk.
    ASSERT_TRUE(library.rename_pattern(checker, "Chess"));
    ASSERT_TRUE(library.set_pattern_folder(checker, "Mine"));
    ASSERT_TRUE(library.remove_pattern(bricks));
    // Pixels changed behind the library's back.
    QImage painted(3, 3, QImage::Format_RGBA8888);
    painted.fill(Qt::green);
    ASSERT_TRUE(painted.save(library.png_path(snow), "PNG"));
    // The file was overwritten without the library's knowledge, so a cached tile could still show
    // the factory pixels and hide the change.
    library.invalidate_cached_tile(snow);

    EXPECT_EQ(library.restore_default_patterns(2), 0);
    EXPECT_EQ(library.find_entry(checker)->name, "Chess") << "a present factory pattern is left alone";
    EXPECT_FALSE(library.default_patterns_match_factory());
    changed.clear();
    // Counts Checkerboard once although both its name and folder are put back, and the snow tile
    // once, with one signal for the two.
    EXPECT_EQ(library.reset_default_patterns_to_factory(), 2) << "the reset never adds";
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(library.find_entry(checker)->name, "Checkerboard");
    EXPECT_EQ(library.find_entry(checker)->folder, "Velmor Defaults");
    EXPECT_EQ(library.find_entry(snow)->size, QSize(512, 512));
    EXPECT_EQ(library.reset_default_patterns_to_factory(), 0);
    EXPECT_FALSE(library.default_patterns_match_factory()) << "Bricks is still missing";
    EXPECT_EQ(library.restore_default_patterns(0), 1);
    EXPECT_TRUE(library.default_patterns_match_factory());

    // Shows that the reset also rewrote the files, not just the entries in memory.
    PatternLibrary reloaded(library.storage_dir());
    EXPECT_TRUE(reloaded.default_patterns_match_factory()) << "the files hold the factory set";
}

TEST_F(PatternLibraryTest, DisplayNamesThumbnailsAndBundledPatterns)
{
    PatternLibraryEntry entry;
    entry.pattern_id = "f0705a00-0001-4c8b-9e3d-2a5b6c77e001";
    entry.name = "Fine Wood Grain";
    EXPECT_EQ(pattern_library_entry_display_name(entry), "Fine Wood Grain");
    entry.name = "My Wood";
    EXPECT_EQ(pattern_library_entry_display_name(entry), "My Wood");

    // A requested side of 3 is raised to 8, and an empty buffer still gives a pixmap rather than a
    // null one.
    EXPECT_EQ(pattern_thumbnail(PixelBuffer(), 3).size(), QSize(8, 8));
    QImage const thumb = pattern_thumbnail(solid(10, 10, 255), 48).toImage();
    EXPECT_EQ(thumb.size(), QSize(48, 48));
    EXPECT_EQ(thumb.pixelColor(24, 24), QColor(255, 0, 0)) << "the tile inside the outline";
    EXPECT_EQ(QColor(pattern_thumbnail(PixelBuffer(), 48).toImage().pixel(3, 3)), QColor(218, 218, 218));

    // Each preset must have a texture that loads, so a missing or wrongly sized image fails here
    // by file name.
    for (PhotoPatternPreset const& preset : photo_pattern_presets()) {
        auto const texture = bundled_pattern_resource(preset.id);
        ASSERT_TRUE(texture) << preset.file_name;
        EXPECT_EQ(texture->pixels.width(), 512);
        EXPECT_EQ(texture->pixels.height(), 512);
        EXPECT_EQ(texture->pixels.pixel(100, 100)[3], 255) << "no alpha channel: opaque";
    }
    EXPECT_TRUE(is_bundled_pattern_id("c4a11e00-0005-4b1d-9c3e-7a7c9e55b005"));
    // One character short of the id above: ids have to match in full, not by prefix.
    EXPECT_FALSE(is_bundled_pattern_id("c4a11e00-0005-4b1d-9c3e-7a7c9e55b00"));
    EXPECT_TRUE(bundled_pattern_resource("c4a11e00-0005-4b1d-9c3e-7a7c9e55b005"));
    EXPECT_FALSE(bundled_pattern_resource("unknown"));
}
