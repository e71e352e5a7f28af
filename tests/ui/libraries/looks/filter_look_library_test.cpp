/*
 * Checks how FilterLookLibrary keeps filter looks as JSON files in a folder: what it writes, what
 * it refuses and what it loads again. Several tests build a second library on the same folder, so
 * that the result comes from the files and not from the first object's memory. Files with broken
 * content start from a valid one with a single change, which leaves one cause for a refusal.
 * Failing calls are judged by their return value and the error they set, in some tests also by the
 * number of `changed` signals.
 */
#include "ui/libraries/looks/filter_look_library.h"

#include "tests/support/qt_test_application.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::ui;

namespace {

// Carries a value of each kind a parameter takes here: a fraction, a negative integer, a flag, a
// text and an empty text. Foreground and background differ so that a mix-up of the two would show
// in same_look_recipe.
FilterRecipeEntry look_test_entry(std::string filter_id = "gaussian_blur")
{
    FilterRecipeEntry entry;
    entry.invocation.filter_id = std::move(filter_id);
    entry.invocation.schema_version = 2;
    entry.invocation.parameters = {{"radius", FilterValue{2.5}}, {"count", FilterValue{std::int64_t{-7}}},
        {"mono", FilterValue{true}}, {"mode", FilterValue{std::string("soft")}}, {"empty", FilterValue{std::string()}}};
    entry.invocation.foreground = {1, 2, 3};
    entry.invocation.background = {250, 251, 252};
    entry.enabled = false;
    entry.opacity = 0.25;
    entry.blend_mode = BlendMode::divide;
    return entry;
}

// Repeats the same entry, which is enough for testing how many a recipe may hold.
FilterRecipe look_test_recipe(std::size_t entries = 1)
{
    FilterRecipe recipe;
    for (std::size_t i = 0; i < entries; ++i) {
        recipe.entries.push_back(look_test_entry());
    }
    return recipe;
}

// Compares every field that look_test_entry sets. The numbers are compared exactly, which works
// because 2.5 and 0.25 have exact binary forms and lose nothing on the way through JSON.
bool same_look_recipe(FilterRecipe const& a, FilterRecipe const& b)
{
    // Has to come first, as the loop uses the indexes of `a` on `b` as well.
    if (a.entries.size() != b.entries.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
        FilterRecipeEntry const& x = a.entries[i];
        FilterRecipeEntry const& y = b.entries[i];
        if (x.enabled != y.enabled || x.opacity != y.opacity || x.blend_mode != y.blend_mode
            || x.invocation.filter_id != y.invocation.filter_id
            || x.invocation.schema_version != y.invocation.schema_version
            || x.invocation.parameters != y.invocation.parameters || !(x.invocation.foreground == y.invocation.foreground)
            || !(x.invocation.background == y.invocation.background)) {
            return false;
        }
    }
    return true;
}

class FilterLookLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        velmor::test::test_application();
        ASSERT_TRUE(dir.isValid());
        // Only the path is set. The folder is not created, so a test can start with a missing one.
        folder = dir.filePath("looks");
    }

    // A valid file's JSON, for edits that break one rule at a time.
    QJsonObject valid_file(QString const& id, QString const& name = "Look")
    {
        FilterLookLibraryEntry entry{id, name, look_test_recipe()};
        // Goes through look_file_bytes, so the tests edit the form the program itself writes
        // instead of a copy kept by hand.
        return QJsonDocument::fromJson(*look_file_bytes(entry)).object();
    }

    void write(QString const& file_name, QByteArray const& bytes)
    {
        // Tests place files before any library has made the folder. mkpath also succeeds when the
        // folder already exists.
        QDir().mkpath(folder);
        QFile file(folder + "/" + file_name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is flushed and closed when `file` goes out of scope, so a library built after
        // this call sees the whole content.
        file.write(bytes);
    }

    void write(QString const& file_name, QJsonObject const& object)
    {
        write(file_name, QJsonDocument(object).toJson());
    }

    QTemporaryDir dir;
    QString folder;
};

// Lower case and without braces, the form that FilesBreakingTheFormatAreSkippedWhole expects to
// load.
QString const look_id_a = "0f8fad5b-d9cb-469f-a165-70867728950e";
QString const look_id_b = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

} // namespace

TEST_F(FilterLookLibraryTest, SavedLooksReadBackWholeAndInOrder)
{
    FilterLookLibrary library(folder);
    EXPECT_TRUE(library.entries().empty()) << "a missing folder is an empty library";
    QSignalSpy changed(&library, &FilterLookLibrary::changed);
    // Starts with a wrong value on purpose, so the check below passes only if a successful add
    // really sets None.
    FilterLookLibraryError error = FilterLookLibraryError::NotFound;
    QString const b = library.add_look("  b ", look_test_recipe(2), &error);
    EXPECT_EQ(error, FilterLookLibraryError::None);
    QString const a = library.add_look("A", look_test_recipe(), &error);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    EXPECT_TRUE(is_canonical_look_id(a));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(QFileInfo::exists(library.json_path(a)));

    FilterLookLibrary reread(folder);
    ASSERT_EQ(reread.entries().size(), 2u);
    // "A" comes first although it was added second, so the order follows the names and not the
    // time of adding. The other name comes back as "b", without the spaces it was given with.
    EXPECT_EQ(reread.entries()[0].name, "A");
    EXPECT_EQ(reread.entries()[1].name, "b");
    EXPECT_TRUE(same_look_recipe(reread.entries()[1].recipe, look_test_recipe(2)));
    EXPECT_TRUE(reread.load_warnings().isEmpty());
}

TEST_F(FilterLookLibraryTest, RecipesBeyondTheLimitsAreNeverWritten)
{
    FilterLookLibrary library(folder);
    // Starts from a fresh valid recipe each time and changes only its first entry, so each case
    // breaks one rule.
    auto with = [](auto change) {
        FilterRecipe recipe = look_test_recipe();
        change(recipe.entries[0]);
        return recipe;
    };
    struct Case {
        char const* what;
        FilterRecipe recipe;
        bool saved;
    };
    // The limits are tested on both sides: 64 entries pass and 65 fail, as do 4096 and 4097 bytes.
    // The integers stop at 2^53 - 1 because JSON numbers are commonly read as doubles, which from
    // 2^53 on no longer tell neighbours apart: 2^53 + 1 would come back as 2^53.
    std::vector<Case> const cases{
        {"64 entries", look_test_recipe(64), true},
        {"65 entries", look_test_recipe(65), false},
        {"pass through", with([](auto& e) { e.blend_mode = BlendMode::pass_through; }), false},
        {"opacity above 1", with([](auto& e) { e.opacity = 1.0000001; }), false},
        {"2^53 - 1", with([](auto& e) { e.invocation.parameters["n"] = std::int64_t{9007199254740991}; }), true},
        {"2^53", with([](auto& e) { e.invocation.parameters["n"] = std::int64_t{9007199254740992}; }), false},
        {"4096-byte string", with([](auto& e) { e.invocation.parameters["s"] = std::string(4096, 'x'); }), true},
        {"4097-byte string", with([](auto& e) { e.invocation.parameters["s"] = std::string(4097, 'x'); }), false},
        {"invalid UTF-8", with([](auto& e) { e.invocation.parameters["s"] = std::string("\xff"); }), false},
        {"NaN", with([](auto& e) { e.invocation.parameters["d"] = std::nan(""); }), false},
        {"empty filter id", with([](auto& e) { e.invocation.filter_id.clear(); }), false},
    };
    for (Case const& c : cases) {
        FilterLookLibraryError error = FilterLookLibraryError::None;
        QString const id = library.add_look("Look", c.recipe, &error);
        EXPECT_EQ(!id.isEmpty(), c.saved) << c.what;
        // A refused recipe has to report SerializeFailed, so it is told apart from a disk error
        // such as WriteFailed.
        EXPECT_EQ(error, c.saved ? FilterLookLibraryError::None : FilterLookLibraryError::SerializeFailed) << c.what;
    }
    FilterLookLibrary reread(folder);
    // Only the three accepted cases left a file: 64 entries, 2^53 - 1 and the 4096-byte string.
    // They all have the name "Look", so equal names may stand side by side.
    EXPECT_EQ(reread.entries().size(), 3u);
}

TEST_F(FilterLookLibraryTest, NamesAreTrimmedAndLimitedInBytes)
{
    FilterLookLibrary library(folder);
    struct Case {
        QString name;
        bool accepted;
    };
    // This character takes three bytes in UTF-8. 171 of them make 513 bytes, one more than the 512
    // allowed, while 170 make 510 and fit, although both are far below 512 characters.
    QString const three_bytes(171, QChar(u'\u20ac'));
    // The 512 plain letters sit exactly on the limit. The three spaces are refused because
    // trimming leaves nothing, and the last name because it contains a null character.
    for (Case const& c : {Case{QString(512, 'n'), true}, Case{three_bytes, false}, Case{three_bytes.left(170), true},
             Case{"   ", false}, Case{QString("a") + QChar(u'\0'), false}}) {
        FilterLookLibraryError error = FilterLookLibraryError::None;
        bool const added = !library.add_look(c.name, look_test_recipe(), &error).isEmpty();
        EXPECT_EQ(added, c.accepted) << c.name.size();
        EXPECT_EQ(error, c.accepted ? FilterLookLibraryError::None : FilterLookLibraryError::InvalidName);
    }
}

TEST_F(FilterLookLibraryTest, FilesBreakingTheFormatAreSkippedWhole)
{
    auto edited = [&](QString const& id, auto change) {
        QJsonObject file = valid_file(id);
        change(file);
        return file;
    };
    // toObject and toArray return copies, so a changed entry must be put back level by level: into
    // the array, then the recipe, then the file. If one step were left out, the file would stay
    // valid and the case would test nothing.
    auto entry_edit = [&](QString const& id, auto change) {
        return edited(id, [&](QJsonObject& file) {
            QJsonObject recipe = file["recipe"].toObject();
            QJsonArray entries = recipe["entries"].toArray();
            QJsonObject entry = entries[0].toObject();
            change(entry);
            entries[0] = entry;
            recipe["entries"] = entries;
            file["recipe"] = recipe;
        });
    };
    struct Case {
        char const* what;
        QString file_name;
        QJsonObject content;
        bool loads;
    };
    // The fifth id starts with letters because it is tested in capitals; one made only of digits
    // would not change under toUpper.
    QString const ids[] = {"11111111-1111-4111-8111-111111111111", "22222222-2222-4222-8222-222222222222",
        "33333333-3333-4333-8333-333333333333", "44444444-4444-4444-8444-444444444444",
        "abcdef55-5555-4555-8555-555555555555", "66666666-6666-4666-8666-666666666666",
        "77777777-7777-4777-8777-777777777777", "88888888-8888-4888-8888-888888888888",
        "99999999-9999-4999-8999-999999999999", "aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa"};
    // In the cases with capitals and with braces, the file name and the id inside agree, so the
    // refusal is due to the form of the id and not to a mismatch. The last case is the reverse: a
    // well-formed id under another file name.
    std::vector<Case> const cases{
        {"valid", ids[0] + ".json", valid_file(ids[0]), true},
        {"version 2", ids[1] + ".json", edited(ids[1], [](auto& f) { f["version"] = 2; }), false},
        {"version 1.5", ids[2] + ".json", edited(ids[2], [](auto& f) { f["version"] = 1.5; }), false},
        {"version \"1\"", ids[3] + ".json", edited(ids[3], [](auto& f) { f["version"] = "1"; }), false},
        {"id in capitals", ids[4].toUpper() + ".json", edited(ids[4], [&](auto& f) { f["id"] = ids[4].toUpper(); }), false},
        {"id with braces", "{" + ids[5] + "}.json", edited(ids[5], [&](auto& f) { f["id"] = "{" + ids[5] + "}"; }), false},
        {"\"Normal\"", ids[6] + ".json", entry_edit(ids[6], [](auto& e) { e["blendMode"] = "Normal"; }), false},
        {"\"passThrough\"", ids[7] + ".json", entry_edit(ids[7], [](auto& e) { e["blendMode"] = "passThrough"; }), false},
        {"\"normal\"", ids[8] + ".json", entry_edit(ids[8], [](auto& e) { e["blendMode"] = "normal"; }), true},
        {"id not the file name", "other.json", valid_file(ids[9]), false},
    };
    // All files are written before the library is built, since it reads the folder when it is
    // constructed.
    for (Case const& c : cases) {
        write(c.file_name, c.content);
    }
    FilterLookLibrary library(folder);
    for (Case const& c : cases) {
        QString const id = c.content["id"].toString();
        EXPECT_EQ(library.find_entry(id) != nullptr, c.loads) << c.what;
    }
    EXPECT_EQ(library.find_entry(ids[8])->recipe.entries[0].blend_mode, BlendMode::normal);
    // One warning for each skipped file: ten were written and two of them load.
    EXPECT_EQ(library.load_warnings().size(), 8);
}

TEST_F(FilterLookLibraryTest, TheFileSizeLimitHoldsAtItsEdge)
{
    // One file of exactly the allowed size and one a single byte larger.
    for (auto [id, size] : {std::pair{look_id_a, look_file_max_bytes}, std::pair{look_id_b, look_file_max_bytes + 1}}) {
        QByteArray bytes = QJsonDocument(valid_file(id)).toJson(QJsonDocument::Compact);
        // Fills up to the wanted size, so the two files differ only in their id and the length of
        // the padding.
        bytes.append(QByteArray(size - bytes.size(), ' ')); // trailing white space is still JSON
        write(id + ".json", bytes);
    }
    FilterLookLibrary library(folder);
    EXPECT_NE(library.find_entry(look_id_a), nullptr);
    EXPECT_EQ(library.find_entry(look_id_b), nullptr);
}

TEST_F(FilterLookLibraryTest, RenameAndRemoveActOnTheFileTheLookCameFrom)
{
    // On a case-sensitive file system "<id>.JSON" is not json_path(id).
    write(look_id_a + ".JSON", valid_file(look_id_a, "Upper"));
    // The look was loaded from a file whose extension is in capitals, so the library has to
    // remember that path. If it worked from json_path instead, a rename could leave two files for
    // one look.
    FilterLookLibrary library(folder);
    ASSERT_NE(library.find_entry(look_id_a), nullptr);
    QSignalSpy changed(&library, &FilterLookLibrary::changed);

    EXPECT_TRUE(library.rename_look(look_id_a, "  Upper  "));
    EXPECT_EQ(changed.count(), 0) << "the same name after trimming writes nothing";
    EXPECT_TRUE(library.rename_look(look_id_a, "Renamed"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(QFileInfo::exists(library.json_path(look_id_a))) << "no second file appears";
    // Read by a new library, which shows that the new name is in the file.
    EXPECT_EQ(FilterLookLibrary(folder).find_entry(look_id_a)->name, "Renamed");

    EXPECT_TRUE(library.remove_look(look_id_a));
    EXPECT_FALSE(QFileInfo::exists(folder + "/" + look_id_a + ".JSON"));
    EXPECT_TRUE(FilterLookLibrary(folder).entries().empty());

    FilterLookLibraryError error = FilterLookLibraryError::None;
    // The look is no longer in the library, so this fails with NotFound. That differs from a look
    // that is still listed but whose file is gone, which the next test covers.
    EXPECT_FALSE(library.remove_look(look_id_a, &error));
    EXPECT_EQ(error, FilterLookLibraryError::NotFound);
    EXPECT_FALSE(library.rename_look(look_id_a, "x", &error));
    EXPECT_EQ(error, FilterLookLibraryError::NotFound);
}

TEST_F(FilterLookLibraryTest, RemovingALookWhoseFileVanishedSucceeds)
{
    FilterLookLibrary library(folder);
    QString const id = library.add_look("Gone", look_test_recipe());
    // Deletes the file behind the library's back, while the entry is still in its memory.
    ASSERT_TRUE(QFile::remove(library.json_path(id)));
    QSignalSpy changed(&library, &FilterLookLibrary::changed);
    EXPECT_TRUE(library.remove_look(id));
    // The list has lost an entry, so listeners must be told even though there was no file left to
    // delete.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(library.entries().empty());
}

TEST_F(FilterLookLibraryTest, AFailedWriteLeavesTheLookAsItWas)
{
    FilterLookLibrary library(folder);
    QString const id = library.add_look("Kept", look_test_recipe());
    // Without write permission on the folder no file can be created or replaced in it. Read and
    // execute stay, so the existing files can still be reached.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QSignalSpy changed(&library, &FilterLookLibrary::changed);
    FilterLookLibraryError error = FilterLookLibraryError::None;
    bool const renamed = library.rename_look(id, "New name", &error);
    QString const added = library.add_look("Another", look_test_recipe(), &error);
    // Given back before anything below can leave the test, because the temporary folder can't be
    // emptied without it.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // If the rename went through, the permissions did not hold the write back, and there is no
    // failure to check.
    if (QFileInfo(folder).isWritable() && renamed) {
        GTEST_SKIP() << "the folder stays writable for this user (running as root)";
    }
    EXPECT_FALSE(renamed);
    EXPECT_TRUE(added.isEmpty());
    // Both calls share `error`, so this is the result of the second one, the add.
    EXPECT_EQ(error, FilterLookLibraryError::WriteFailed);
    EXPECT_EQ(changed.count(), 0);
    // The old name must stand both in memory and on disk; a library that changed its entry before
    // the write succeeded would fail here.
    EXPECT_EQ(library.find_entry(id)->name, "Kept");
    EXPECT_EQ(FilterLookLibrary(folder).find_entry(id)->name, "Kept");
}
