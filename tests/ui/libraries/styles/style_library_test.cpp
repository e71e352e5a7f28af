/*
 * Checks how StyleLibrary keeps styles on disk, where each one has an .asl file, a .json sidecar
 * and a preview image under a common storage id. Tests fill a folder through the library or by
 * writing files by hand, then often open a second StyleLibrary on the same folder to prove that a
 * result was saved and not just held in memory. A spy on the changed signal separates real edits
 * from calls that alter nothing. Import and export are checked with the ASL writer and reader, and
 * the last test samples pixels of rendered previews.
 */
#include "ui/libraries/styles/style_library.h"

#include "core/presets/builtin_style_presets.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/libraries/support/style_samples.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::ui;
using velmor::test::stroke_style;

namespace {

// The style names its pattern by id and holds no pixels. A test that needs them must supply a
// user_pattern with the same id.
LayerStyle pattern_style(std::string const& id)
{
    LayerStyle style;
    style.pattern_overlays.emplace_back();
    style.pattern_overlays.back().pattern_id = id;
    style.pattern_overlays.back().pattern_name = "P";
    return style;
}

PatternResource user_pattern(std::string id, std::uint8_t red)
{
    PatternResource pattern;
    pattern.id = std::move(id);
    pattern.name = "Mine";
    pattern.pixels = PixelBuffer(4, 4, PixelFormat::rgba8());
    // Sixteen pixels of four bytes each: red goes to byte i * 4 and alpha to i * 4 + 3, so the
    // last pixel writes bytes 60 and 63 of 64. Alpha is 255 to make the pattern opaque.
    for (std::size_t i = 0; i < 16; ++i) {
        pattern.pixels.data()[i * 4] = red;
        pattern.pixels.data()[i * 4 + 3] = 255;
    }
    return pattern;
}

psd::AslStyle asl_style(std::string id, std::string name, LayerStyle style)
{
    return psd::AslStyle{std::move(id), std::move(name), std::move(style), std::nullopt};
}

// Creates the directory but no library, because several tests must have files in place before the
// library first loads.
class StyleLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        velmor::test::test_application();
        ASSERT_TRUE(dir.isValid());
    }

    QString path(QString const& name) const { return dir.filePath(name); }

    void write_file(QString const& name, QByteArray const& bytes) const
    {
        // Creates the parent folders, so a test can write "lib/a.asl" before any library has made
        // that folder.
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile file(path(name));
        // A fatal assertion leaves just this helper, and the calling test carries on. It also
        // requires the helper to return void.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A non-zero padded_to fills the encoded file with zero bytes up to that exact size. It must
    // not be smaller than the encoded data, since resize would then cut the file short.
    void write_asl(QString const& name, std::vector<psd::AslStyle> const& styles,
        std::vector<PatternResource> const& patterns = {}, std::size_t padded_to = 0) const
    {
        psd::Bytes bytes = psd::write_asl(styles, patterns);
        if (padded_to > 0) {
            bytes.resize(padded_to, 0);
        }
        write_file(name, QByteArray(reinterpret_cast<char const*>(bytes.data()), qsizetype(bytes.size())));
    }

    QByteArray read_file(QString const& file_path) const
    {
        QFile file(file_path);
        // EXPECT is used because a fatal assertion cannot stand in a function that returns a
        // value; a failed open yields empty bytes.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file_path.toStdString();
        return file.readAll();
    }

    // Gives "folder|name" in the library's own order, so one comparison covers sorting, folders
    // and names. A style without a folder starts with the bar.
    QStringList listing(StyleLibrary const& library) const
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

TEST_F(StyleLibraryTest, AddWritesThreeFilesAndRefusesAStyleIdInUse)
{
    StyleLibrary library(path("deep/styles"));
    // Constructing a library creates no folders; they appear with the first style that is added.
    EXPECT_FALSE(QDir(path("deep")).exists());
    QSignalSpy changed(&library, &StyleLibrary::changed);
    psd::AslBlendSettings blend;
    blend.opacity = 40;
    // Zero is a real setting here and must come back from the file as zero, not be taken for an
    // absent value.
    blend.fill_opacity = 0;
    PatternResource const mine = user_pattern("user-pattern", 200);
    // The name and folder have outer spaces that must be trimmed. The last argument fixes the
    // style id, which is separate from the returned storage id.
    QString const id
        = library.add_style(" Outline ", pattern_style("user-pattern"), blend, std::span(&mine, 1), " Work ", "s-1");
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(changed.count(), 1);
    for (QString const& file : {library.asl_path(id), library.json_path(id), library.thumbnail_path(id)}) {
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    }
    StyleLibraryEntry const* entry = library.find_entry(id);
    EXPECT_EQ(entry->name, "Outline");
    EXPECT_EQ(entry->folder, "Work");
    EXPECT_EQ(entry->thumbnail.size(), QSize(96, 96));
    QJsonObject const json = QJsonDocument::fromJson(read_file(library.json_path(id))).object();
    EXPECT_EQ(json.value("id").toString(), "s-1");
    EXPECT_EQ(json.value("folder").toString(), "Work");

    // A style id already in use is refused with an empty result, and neither the entries nor the
    // signal count move.
    EXPECT_TRUE(library.add_style("Again", stroke_style(2), std::nullopt, {}, {}, "s-1").isEmpty());
    EXPECT_EQ(library.entries().size(), 1u);
    EXPECT_EQ(changed.count(), 1);

    // The file carries the style, its blending options and the pattern it uses.
    StyleLibrary reloaded(library.storage_dir());
    ASSERT_EQ(reloaded.entries().size(), 1u);
    EXPECT_TRUE(reloaded.entries()[0].blend_settings == blend);
    // The storage id from the first library still finds the entry here, and the pattern can come
    // from nowhere but the saved file.
    std::vector<PatternResource> const patterns = reloaded.patterns_for_entry(id);
    ASSERT_EQ(patterns.size(), 1u);
    EXPECT_EQ(patterns[0].id, "user-pattern");
    EXPECT_TRUE(reloaded.load_warnings().isEmpty());
}

TEST_F(StyleLibraryTest, LoadingKeepsWhatItCanAndRendersStalePreviews)
{
    // The file and its sidecar are merged field by field: the empty id and blank name fall back to
    // "same" and "From File" from the style file, while the folder is taken from the sidecar and
    // trimmed to "Kept".
    write_asl("lib/a.asl", {asl_style("same", "From File", stroke_style(1))});
    write_file("lib/a.json", QByteArray(R"({"id": "", "name": "  ", "folder": " Kept "})"));
    // Reuses the style id of a.asl, so this style is skipped with a warning while its file stays
    // on disk.
    write_asl("lib/b.asl", {asl_style("same", "Hidden", stroke_style(2))});
    // With a blank name and no sidecar to supply one, the entry is listed as "Untitled Style",
    // without a warning.
    write_asl("lib/c.asl", {asl_style("c-id", "  ", stroke_style(3))});
    write_asl("lib/d.asl", {asl_style("d-id", "D", stroke_style(4))});
    // Valid JSON, but an array instead of an object. The style still loads under its own name, and
    // the warning names d.asl.
    write_file("lib/d.json", QByteArray("[1, 2]"));
    write_file("lib/e.asl", QByteArray("not a style file"));

    StyleLibrary library(path("lib"));
    EXPECT_EQ(listing(library), (QStringList{"|D", "|Untitled Style", "Kept|From File"}));
    EXPECT_EQ(library.find_entry("a")->style_id, "same");
    QStringList const warnings = library.load_warnings();
    ASSERT_EQ(warnings.size(), 3) << warnings.join("\n").toStdString();
    for (char const* file : {"b.asl", "d.asl", "e.asl"}) {
        EXPECT_EQ(warnings.filter(file).size(), 1) << file;
    }
    EXPECT_TRUE(QFile::exists(path("lib/b.asl")));
    EXPECT_TRUE(QFile::exists(path("lib/e.asl")));
    EXPECT_FALSE(QFile::exists(path("lib/b.png"))) << "a skipped style gets no preview";

    // A preview older than its style file is drawn again; a current one is read.
    QString const preview = library.thumbnail_path("c");
    // Magenta marks a preview that was read from disk, as a rendered one would not have it in the
    // centre. PNG is lossless, so the colour can be compared exactly.
    QImage marker(96, 96, QImage::Format_RGB32);
    marker.fill(Qt::magenta);
    ASSERT_TRUE(marker.save(preview, "PNG"));
    QFile png(preview);
    ASSERT_TRUE(png.open(QIODevice::ReadWrite));
    // File times are set relative to the style file, a minute later and then a minute earlier, so
    // the result depends on neither the clock nor a delay. setFileTime needs an open file, hence
    // the reopening.
    QDateTime const asl_time = QFileInfo(library.asl_path("c")).lastModified();
    ASSERT_TRUE(png.setFileTime(asl_time.addSecs(60), QFileDevice::FileModificationTime));
    png.close();
    // Each check builds a new library because the choice between reading and drawing a preview is
    // made during loading.
    EXPECT_EQ(StyleLibrary(path("lib")).find_entry("c")->thumbnail.toImage().pixelColor(48, 48), QColor(Qt::magenta));
    ASSERT_TRUE(png.open(QIODevice::ReadWrite));
    ASSERT_TRUE(png.setFileTime(asl_time.addSecs(-60), QFileDevice::FileModificationTime));
    png.close();
    EXPECT_NE(StyleLibrary(path("lib")).find_entry("c")->thumbnail.toImage().pixelColor(48, 48), QColor(Qt::magenta));
    EXPECT_NE(QImage(preview).pixelColor(48, 48), QColor(Qt::magenta)) << "and written back";
}

TEST_F(StyleLibraryTest, PatternCacheKeepsEightEntriesAndRemembersUnreadableFiles)
{
    // Nine files are one more than the cache holds. Reading s0 to s8 in order pushes out s0 when
    // s8 arrives.
    for (int i = 0; i < 9; ++i) {
        std::string const id = "p" + std::to_string(i);
        write_asl(QString("lib/s%1.asl").arg(i), {asl_style("style-" + id, "S", pattern_style(id))},
            {user_pattern(id, std::uint8_t(i))});
    }
    StyleLibrary library(path("lib"));
    ASSERT_EQ(library.entries().size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(library.patterns_for_entry(QString("s%1").arg(i)).size(), 1u) << i;
    }
    // With both files gone, a result can come from nothing but the cache, which separates the kept
    // record from the dropped one.
    QFile::remove(library.asl_path("s0"));
    QFile::remove(library.asl_path("s8"));
    EXPECT_EQ(library.patterns_for_entry("s8").size(), 1u) << "a cached record is not read again";
    EXPECT_TRUE(library.patterns_for_entry("s0").empty()) << "the first record went at the ninth";
    // The file is valid again, yet the answer stays empty: the failed read above was itself
    // cached, and this library does not look at the file again.
    write_asl("lib/s0.asl", {asl_style("style-p0", "S", pattern_style("p0"))}, {user_pattern("p0", 0)});
    EXPECT_TRUE(library.patterns_for_entry("s0").empty()) << "an unreadable file is cached as empty";
    EXPECT_TRUE(library.patterns_for_entry("no such entry").empty());
}

TEST_F(StyleLibraryTest, ImportFindsPresentStylesAndReidentifiesTakenIds)
{
    // Four cases in one file: a new style, the same id with different content, the same id and
    // content under another name, and a style without a name. The third counts as already present,
    // so three entries result.
    write_asl("Text Effects.asl", {asl_style("id-1", "Thin", stroke_style(1)), asl_style("id-1", "Thick", stroke_style(9)),
                                      asl_style("id-1", "Thin again", stroke_style(1)), asl_style("id-4", "", {})});
    StyleLibrary library(path("lib"));
    QSignalSpy changed(&library, &StyleLibrary::changed);
    QString error;
    QList<QString> warnings;
    QString const first = library.import_asl(path("Text Effects.asl"), error, warnings);
    ASSERT_FALSE(first.isEmpty()) << error.toStdString();
    // The folder is the file name without its extension, and the nameless style is called after
    // its position, the fourth.
    EXPECT_EQ(listing(library), (QStringList{"Text Effects|Style 4", "Text Effects|Thick", "Text Effects|Thin"}));
    // The reader's own warnings (the nameless style) come first, then ours.
    ASSERT_EQ(warnings.size(), 2) << warnings.join("\n").toStdString();
    EXPECT_EQ(warnings[1],
        "Style \"Thick\" used an id already assigned to a different style; it was imported with a new id.");
    // One signal for the whole import, not one for each of the three styles added.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(library.find_entry_by_style_id("id-1"), library.find_entry(first)) << "the first style keeps the id";

    QList<QString> const reader_warnings{warnings[0]};
    // The result is the entry of the file's first style even when nothing is added. The warning
    // list, still filled from the first import, is replaced rather than extended.
    EXPECT_EQ(library.import_asl(path("Text Effects.asl"), error, warnings), first);
    EXPECT_EQ(warnings, reader_warnings) << "a re-import adds no warning of its own";
    EXPECT_EQ(library.entries().size(), 3u) << "a re-import adds nothing";
    EXPECT_EQ(changed.count(), 1);

    // Found again through its source id, after a restart.
    StyleLibrary reloaded(library.storage_dir());
    // Here id-1 belongs to Thin while the content is that of Thick, which was given a new id on
    // import. The match therefore rests on the source id, which was saved with the entry and
    // survives the reload.
    write_asl("Only Thick.asl", {asl_style("id-1", "Thick", stroke_style(9))});
    QString const found = reloaded.import_asl(path("Only Thick.asl"), error, warnings);
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(reloaded.find_entry(found)->name, "Thick");
    EXPECT_EQ(reloaded.find_entry(found)->source_id, "id-1");
    EXPECT_EQ(reloaded.entries().size(), 3u);
}

TEST_F(StyleLibraryTest, ImportRefusesWithASentenceNamingTheFile)
{
    // The two padded files lie on either side of the size limit: exactly at it, which is accepted,
    // and one byte above, which is refused. The padding zeros do not stop the reader.
    write_asl("limit.asl", {asl_style("a", "A", stroke_style(1))}, {}, std::size_t(StyleLibrary::largest_asl_bytes));
    write_asl("over.asl", {asl_style("a", "A", stroke_style(1))}, {}, std::size_t(StyleLibrary::largest_asl_bytes) + 1);
    write_file("text.asl", QByteArray("hello"));
    struct Case {
        QString file;
        QString error;
    };
    StyleLibrary library(path("lib"));
    QString error;
    QList<QString> warnings;
    for (Case const& c : std::vector<Case>{
             {"missing.asl", "Could not open \"missing.asl\"."},
             {"over.asl", "\"over.asl\" is too large to import safely."},
             {"text.asl",
                 "Could not import styles from \"text.asl\". The file is not a supported Photoshop ASL file or is "
                 "damaged."},
         }) {
        // The same error string serves all three cases, so each refusal has to replace the
        // previous sentence. The messages give the file name without its folder.
        EXPECT_TRUE(library.import_asl(path(c.file), error, warnings).isEmpty());
        EXPECT_EQ(error, c.error);
    }
    EXPECT_FALSE(library.import_asl(path("limit.asl"), error, warnings).isEmpty())
        << "exactly 32 MiB is read: " << error.toStdString();
}

TEST_F(StyleLibraryTest, ExportWritesASharedPatternOnce)
{
    StyleLibrary library(path("lib"));
    PatternResource const mine = user_pattern("shared", 77);
    // Both styles are added with their own copy of the pattern, so the export has to merge two
    // patterns with equal ids.
    QString const a = library.add_style("A", pattern_style("shared"), std::nullopt, std::span(&mine, 1));
    QString const b = library.add_style("B", pattern_style("shared"), std::nullopt, std::span(&mine, 1));
    QString error;
    // The output follows the order of the ids given, B before A, and the unknown id is passed over
    // without failing the export.
    ASSERT_TRUE(library.export_asl({b, "missing", a}, path("out.asl"), error)) << error.toStdString();
    QByteArray const bytes = read_file(path("out.asl"));
    std::string reader_error;
    auto const read = psd::read_asl(
        psd::ByteSpan(reinterpret_cast<unsigned char const*>(bytes.constData()), std::size_t(bytes.size())),
        reader_error, nullptr);
    ASSERT_TRUE(read) << reader_error;
    ASSERT_EQ(read->styles.size(), 2u);
    EXPECT_EQ(read->styles[0].name, "B");
    ASSERT_EQ(read->patterns.size(), 1u);
    EXPECT_EQ(read->patterns[0].id, "shared");

    // When no id is known the export fails before a file is created.
    EXPECT_FALSE(library.export_asl({"missing"}, path("none.asl"), error));
    EXPECT_EQ(error, "There are no styles to export.");
    EXPECT_FALSE(QFile::exists(path("none.asl")));
    // Export does not create missing folders; it reports the write failure instead.
    EXPECT_FALSE(library.export_asl({a}, path("no/such/folder/out.asl"), error));
    EXPECT_EQ(error, "Could not write \"out.asl\".");
}

TEST_F(StyleLibraryTest, EditsWriteTheSidecarOnly)
{
    StyleLibrary library(path("lib"));
    QString const id = library.add_style("Glow", stroke_style(2), std::nullopt, {}, "Mine");
    QByteArray const asl = read_file(library.asl_path(id));
    QSignalSpy changed(&library, &StyleLibrary::changed);
    // A blank name is refused. Setting the present name, or a folder equal to the present one
    // after trimming, succeeds without a signal, so the count stays at zero.
    EXPECT_FALSE(library.rename_style(id, "  "));
    EXPECT_TRUE(library.rename_style(id, "Glow"));
    EXPECT_TRUE(library.set_style_folder(id, " Mine "));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(library.rename_style(id, "Halo"));
    // A blank folder means no folder, and the key is dropped from the sidecar instead of being
    // stored empty.
    EXPECT_TRUE(library.set_style_folder(id, "   "));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(QJsonDocument::fromJson(read_file(library.json_path(id))).object().contains("folder"));
    EXPECT_EQ(read_file(library.asl_path(id)), asl);
    EXPECT_EQ(StyleLibrary(library.storage_dir()).find_entry(id)->name, "Halo");

    // Counts the styles really removed, so the unknown id adds nothing. The empty folder shows
    // that the style file, sidecar and preview all went.
    EXPECT_EQ(library.remove_styles({id, "missing"}), 1);
    EXPECT_EQ(QDir(library.storage_dir()).entryList(QDir::Files).size(), 0);
}

TEST_F(StyleLibraryTest, FactorySetRestoresByVersionAndResetsNameAndFolderAlone)
{
    StyleLibrary library(path("lib"));
    QSignalSpy changed(&library, &StyleLibrary::changed);
    // The argument is a version, and styles introduced after it are restored if missing. Version 1
    // brings 13, version 0 the other 26, making 39 in total; a third call finds nothing missing
    // and sends no signal.
    EXPECT_EQ(library.restore_default_styles(1), 13);
    EXPECT_TRUE(library.has_all_default_styles_introduced_after(1));
    EXPECT_FALSE(library.has_all_default_styles_introduced_after(0));
    EXPECT_EQ(library.restore_default_styles(0), 26);
    EXPECT_EQ(library.restore_default_styles(0), 0);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(library.entries().size(), 39u);
    EXPECT_TRUE(library.default_styles_match_factory());
    changed.clear();
    // With the set already matching the factory state, a reset changes no style and stays silent.
    EXPECT_EQ(library.reset_default_styles_to_factory(), 0);
    EXPECT_EQ(changed.count(), 0);

    // "Carved Oak" references built-in patterns: its file carries them.
    StyleLibraryEntry const* oak = library.find_entry_by_style_id("57a1e500-001b-4c6d-8f2a-9b3d4e55c01b");
    ASSERT_NE(oak, nullptr);
    EXPECT_EQ(oak->folder, "Materials");
    EXPECT_FALSE(library.patterns_for_entry(oak->storage_id).empty());

    QString const adventure = library.find_entry_by_style_id("57a1e500-0001-4c6d-8f2a-9b3d4e55c001")->storage_id;
    QByteArray const asl = read_file(library.asl_path(adventure));
    ASSERT_TRUE(library.rename_style(adventure, "My Adventure"));
    ASSERT_TRUE(library.set_style_folder(adventure, "Mine"));
    EXPECT_EQ(style_library_entry_display_name(*library.find_entry(adventure)), "My Adventure");
    EXPECT_FALSE(library.default_styles_match_factory());

    // A copy takes the current name, not the factory one, and adds "Copy". The second copy below
    // shows that the folder is carried over too.
    QString const copy = library.duplicate_style(adventure);
    EXPECT_EQ(library.find_entry(copy)->name, "My Adventure Copy");
    QString const basic = library.find_entry_by_style_id("57a1e500-0015-4c6d-8f2a-9b3d4e55c015")->storage_id;
    QString const basic_copy = library.duplicate_style(basic);
    EXPECT_EQ(library.find_entry(basic_copy)->name, "Soft Shadow Copy");
    EXPECT_EQ(library.find_entry(basic_copy)->folder, "Basics");

    changed.clear();
    // Of the 39 factory styles just the renamed one differs, so the result is 1. The two copies
    // stay as they are.
    EXPECT_EQ(library.reset_default_styles_to_factory(), 1) << "copies carry their own style ids";
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(library.find_entry(adventure)->name, "Adventure");
    EXPECT_EQ(library.find_entry(adventure)->folder, "Text");
    EXPECT_EQ(read_file(library.asl_path(adventure)), asl) << "name and folder live in the sidecar";
    EXPECT_TRUE(library.default_styles_match_factory());
    // A library freshly loaded from the folder agrees, so the reset reached the disk.
    EXPECT_TRUE(StyleLibrary(library.storage_dir()).default_styles_match_factory());
}

TEST_F(StyleLibraryTest, PreviewsDrawTheSampleOverTheCardAtTheirSize)
{
    QImage const plain = render_style_preview(LayerStyle{}, std::nullopt, {}, 96).toImage();
    ASSERT_EQ(plain.size(), QSize(96, 96));
    EXPECT_EQ(render_style_preview(LayerStyle{}, std::nullopt, {}, 16).size(), QSize(16, 16));
    // The card's gradient runs top to bottom; the sample darkens the middle.
    QColor const top = plain.pixelColor(48, 2);
    QColor const bottom = plain.pixelColor(48, 93);
    EXPECT_GT(top.red(), bottom.red());
    int dark = 0;
    for (int y = 20; y < 76; ++y) {
        for (int x = 10; x < 86; ++x) {
            // The sample's red value is 0x3a, or 58, below the threshold of 0x50, or 80. More than
            // 200 of the 76 by 56 pixels must pass, which leaves room for the sample's exact
            // shape.
            dark += plain.pixelColor(x, y).red() < 0x50 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 200) << "the sample in #3a3e45";

    LayerStyle red;
    red.color_overlays.emplace_back();
    red.color_overlays.back().color = {255, 0, 0};
    QImage const overlaid = render_style_preview(red, std::nullopt, {}, 96).toImage();
    int reds = 0;
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x) {
            QColor const c = overlaid.pixelColor(x, y);
            // The bounds are looser than pure red so that blended edge pixels do not matter; the
            // count just has to exceed 200 of 9216.
            reds += c.red() > 200 && c.green() < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(reds, 200) << "the style draws on the sample";
}
