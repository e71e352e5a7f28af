// Every Photoshop fixture the program opens, opened as File > Open does and
// saved unchanged as File > Save does, must read in other programs' readers
// as the original does: wherever a reader takes the original it takes the
// saved file, with the same layers and the same stored picture. The files
// are split into a few parts that run side by side.

#include <algorithm>

#include "formats/psd/composite_image.h"
#include "tests/formats/format_test_support.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/psd_peer_readers.h"
#include "ui/main_window/files/document_loading.h"
#include "ui/main_window/files/document_writing.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

constexpr int peer_part_count = 8;

struct PeerFixture {
    std::string name; // relative to the fixture folder
    std::filesystem::path original;
    std::filesystem::path saved;
    bool cmyk = false;
};

// What the program changes on purpose in a file saved unchanged, and how the
// comparison allows for it.
struct ExpectedDifference {
    char const* what;
    char const* reason;
};

ExpectedDifference const expected_differences[] = {
    {"CMYK files are saved as RGB",
        "the program edits in RGB and converts CMYK files as it reads them (with their profile where it can); "
        "ag-psd refuses the CMYK originals but reads the saved files, and ImageMagick's picture of the original is "
        "its own conversion of the inks, so the pictures agree only on the whole"},
    {"a protection block of value 0 may be left out",
        "it says that nothing is locked, which is what a record without it says: all-off flags and no flags compare "
        "equal"},
    {"a layer name may lose a trailing NUL",
        "some writers count a NUL at the end of the Unicode name; the name the user sees is the same, so names "
        "compare without it"},
};

std::filesystem::path peer_fixture_root()
{
    return test::fixtures_dir() / "psd";
}

// Every fixture that the program must open, sorted: the unsupported ones are
// refused on purpose.
std::vector<std::string> peer_fixture_names()
{
    std::vector<std::string> names;
    for (auto const& entry : std::filesystem::recursive_directory_iterator(peer_fixture_root())) {
        std::string const extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".psd" || extension == ".psb")
            && entry.path().string().find("/unsupported/") == std::string::npos) {
            names.push_back(std::filesystem::relative(entry.path(), peer_fixture_root()).string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Opens and saves every `part`-th fixture into `folder`; a fixture that does
// not open or save is a failure of its own.
std::vector<PeerFixture> save_peer_part(int part, QTemporaryDir const& folder)
{
    std::vector<PeerFixture> saved;
    std::vector<std::string> const names = peer_fixture_names();
    for (std::size_t index = static_cast<std::size_t>(part); index < names.size(); index += peer_part_count) {
        PeerFixture fixture;
        fixture.name = names[index];
        fixture.original = peer_fixture_root() / fixture.name;
        std::string flat_name = fixture.name;
        std::replace(flat_name.begin(), flat_name.end(), '/', '_');
        fixture.saved = std::filesystem::path(folder.path().toStdString()) / flat_name;
        try {
            OpenDocumentResult const opened = load_document_for_open(test::path_text(fixture.original));
            auto const mode = opened.document.metadata().values.find("psd.color_mode");
            fixture.cmyk = mode != opened.document.metadata().values.end() && mode->second == "CMYK";
            write_document_file(opened.document, test::path_text(fixture.saved), opened.extension, ImageSaveOptions{},
                opened.stored_picture.get());
        } catch (std::exception const& error) {
            ADD_FAILURE() << fixture.name << " did not open and save: " << error.what();
            continue;
        }
        saved.push_back(fixture);
    }
    return saved;
}

std::vector<std::filesystem::path> originals_and_saved(std::vector<PeerFixture> const& fixtures)
{
    std::vector<std::filesystem::path> files;
    for (PeerFixture const& fixture : fixtures) {
        files.push_back(fixture.original);
        files.push_back(fixture.saved);
    }
    return files;
}

double mean_byte_difference(QByteArray const& a, QByteArray const& b)
{
    if (a.size() != b.size() || a.isEmpty()) {
        return 255.0;
    }
    double total = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        total += std::abs(static_cast<int>(static_cast<std::uint8_t>(a[i])) - static_cast<std::uint8_t>(b[i]));
    }
    return total / static_cast<double>(a.size());
}

// One layer as a line of text, with the allowances of the table above.
std::string comparable_layer(QJsonObject layer)
{
    QString name = layer.value("name").toString();
    if (name.endsWith(QChar(0))) {
        name.chop(1);
    }
    layer.insert("name", name);
    QJsonObject const protection = layer.value("protected").toObject();
    bool locks_nothing = true;
    for (QString const& key : protection.keys()) {
        locks_nothing = locks_nothing && !protection.value(key).toBool();
    }
    if (locks_nothing) {
        layer.insert("protected", QJsonValue::Null);
    }
    return QJsonDocument(layer).toJson(QJsonDocument::Compact).toStdString();
}

class PsdSavesInOtherReaders : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        test::test_application();
        ASSERT_TRUE(folder_.isValid());
    }

    std::vector<PeerFixture> saved_part() const { return save_peer_part(GetParam(), folder_); }
    std::filesystem::path scratch() const { return std::filesystem::path(folder_.path().toStdString()); }

private:
    QTemporaryDir folder_;
};

TEST_P(PsdSavesInOtherReaders, ImageMagickReadsTheSavedFileAndItsStoredPictureAsTheOriginal)
{
    if (!test::peer_installed("identify") || !test::peer_installed("convert")) {
        GTEST_SKIP() << "ImageMagick's identify and convert are not installed (scripts/install-deps.sh)";
    }
    for (PeerFixture const& fixture : saved_part()) {
        std::optional<int> const original_images = test::imagemagick_image_count(fixture.original);
        if (original_images) {
            std::optional<int> const saved_images = test::imagemagick_image_count(fixture.saved);
            EXPECT_TRUE(saved_images.has_value()) << fixture.name << ": the saved file is refused whole";
        }
        std::optional<QByteArray> const original_picture = test::imagemagick_stored_picture(fixture.original);
        if (!original_picture) {
            continue;
        }
        std::optional<QByteArray> const saved_picture = test::imagemagick_stored_picture(fixture.saved);
        if (!saved_picture) {
            ADD_FAILURE() << fixture.name << ": the saved file's stored picture is refused";
            continue;
        }
        double const difference = mean_byte_difference(*original_picture, *saved_picture);
        if (fixture.cmyk) {
            // ImageMagick turns the original's inks into RGB without its
            // profile, so a small file of saturated inks differs by about a
            // tenth of the scale on average; a wrong picture differs by far more.
            EXPECT_LT(difference, 32.0) << fixture.name << ": " << expected_differences[0].what;
        } else {
            EXPECT_EQ(difference, 0.0) << fixture.name << ": the stored picture changed";
        }
    }
}

TEST_P(PsdSavesInOtherReaders, AgPsdReadsTheSameLayersFromTheSavedFile)
{
    if (!test::npm_package_available("ag-psd")) {
        GTEST_SKIP() << "node with ag-psd is not installed (scripts/install-npm-peers.sh)";
    }
    std::vector<PeerFixture> const fixtures = saved_part();
    std::map<std::string, test::AgPsdFile> const read
        = test::ag_psd_read_files(test::npm_modules_dir(), scratch(), originals_and_saved(fixtures));
    for (PeerFixture const& fixture : fixtures) {
        auto const original = read.find(fixture.original.string());
        auto const saved = read.find(fixture.saved.string());
        ASSERT_NE(original, read.end()) << fixture.name << ": node did not report the file";
        ASSERT_NE(saved, read.end()) << fixture.name << ": node did not report the saved file";
        if (!original->second.read) {
            continue;
        }
        if (!saved->second.read) {
            ADD_FAILURE() << fixture.name << ": the saved file is refused: " << saved->second.error.toStdString();
            continue;
        }
        std::vector<QJsonObject> const& before = original->second.layers;
        std::vector<QJsonObject> const& after = saved->second.layers;
        EXPECT_EQ(after.size(), before.size()) << fixture.name << ": layer records";
        for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i) {
            EXPECT_EQ(comparable_layer(after[i]), comparable_layer(before[i])) << fixture.name << ", layer " << i;
        }
    }
}

TEST_P(PsdSavesInOtherReaders, GimpReadsTheSavedFileWhereverItReadsTheOriginal)
{
    if (!test::peer_installed("gimp")) {
        GTEST_SKIP() << "GIMP is not installed (scripts/install-deps.sh)";
    }
    std::vector<PeerFixture> const fixtures = saved_part();
    std::map<std::string, int> const layers = test::gimp_top_level_layer_counts(originals_and_saved(fixtures));
    for (PeerFixture const& fixture : fixtures) {
        auto const original = layers.find(fixture.original.string());
        if (original == layers.end()) {
            continue;
        }
        auto const saved = layers.find(fixture.saved.string());
        if (saved == layers.end()) {
            ADD_FAILURE() << fixture.name << ": GIMP refuses the saved file";
            continue;
        }
        EXPECT_EQ(saved->second, original->second) << fixture.name << ": top-level layers";
    }
}

// GIMP's count is the yardstick above, so one file must read as the same
// layers every time, whatever GIMP's heap holds. This fixture has clipping
// runs of three layers (a base and two clipped above it), each of which
// GIMP wraps in one group, next to the background: 5 top-level layers.
// GIMP's loader reads one unset byte per clipped layer inside a run to
// place those groups; the rows fill every fresh allocation with what that
// byte could hold.
TEST(PsdPeerReaders, GimpMakesTheSameTopLevelLayersWhateverItsHeapHolds)
{
    if (!test::peer_installed("gimp")) {
        GTEST_SKIP() << "GIMP is not installed (scripts/install-deps.sh)";
    }
    struct Heap {
        char const* what;
        char const* tunables; // for glibc in GIMP's environment; empty for none
    };
    Heap const heaps[] = {
        {"as the machine leaves it", ""},
        {"every fresh byte reading as a group's end", "glibc.malloc.tcache_count=0:glibc.malloc.perturb=253"},
        {"every fresh byte reading as a group's start", "glibc.malloc.tcache_count=0:glibc.malloc.perturb=254"},
    };
    test::test_application();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::vector<std::filesystem::path> copies;
    for (int copy = 0; copy < 6; ++copy) {
        copies.push_back(std::filesystem::path(folder.path().toStdString())
            / ("blend-and-clipping-" + std::to_string(copy) + ".psd"));
        std::filesystem::copy_file(peer_fixture_root() / "blend-and-clipping.psd", copies.back());
    }
    QByteArray const tunables_before = qgetenv("GLIBC_TUNABLES");
    for (Heap const& heap : heaps) {
        if (*heap.tunables == '\0') {
            qunsetenv("GLIBC_TUNABLES");
        } else {
            qputenv("GLIBC_TUNABLES", heap.tunables);
        }
        std::map<std::string, int> const layers = test::gimp_top_level_layer_counts(copies);
        EXPECT_EQ(layers.size(), copies.size()) << heap.what << ": GIMP refused some of the copies";
        for (auto const& [file, count] : layers) {
            EXPECT_EQ(count, 5) << heap.what << ": " << file;
        }
    }
    if (tunables_before.isNull()) {
        qunsetenv("GLIBC_TUNABLES");
    } else {
        qputenv("GLIBC_TUNABLES", tunables_before);
    }
}

std::string peer_part_name(::testing::TestParamInfo<int> const& info)
{
    return "Part" + std::to_string(info.param + 1) + "Of" + std::to_string(peer_part_count);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PsdSavesInOtherReaders, ::testing::Range(0, peer_part_count), peer_part_name);

} // namespace
