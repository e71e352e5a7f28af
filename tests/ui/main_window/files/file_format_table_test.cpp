#include "ui/main_window/files/file_format_table.h"

#include "tests/support/qt_test_application.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace velmor::ui;

TEST(FileFormatTable, BuildsTheDialogFiltersFromItsRows)
{
    ASSERT_EQ(file_format_table().size(), 15u);
    EXPECT_EQ(save_as_filters().split(";;").size(), 13);
    EXPECT_TRUE(save_as_filters().startsWith("Photoshop Document (*.psd *.psb);;PNG Image (*.png);;"));
    QStringList const flat = flat_export_filters().split(";;");
    ASSERT_EQ(flat.size(), 11);
    EXPECT_EQ(flat.first(), "PNG Image (*.png)");
    EXPECT_FALSE(flat.join(";;").contains("Photoshop"));
    EXPECT_FALSE(flat.join(";;").contains("Aseprite"));
    EXPECT_EQ(flat.last(), "Amiga IFF Image (*.lbm *.iff)");

    QString const open = open_file_dialog_filter();
    QStringList const entries = open.split(";;");
    ASSERT_EQ(entries.size(), 4);
    EXPECT_TRUE(entries[0].startsWith("Supported Files (*.psd *.psb *.png *.jpg *.jpeg *.bmp"));
    EXPECT_TRUE(entries[0].endsWith("*.rwl *.x3f *.heic *.heif *.hif)"));
    EXPECT_EQ(entries[1], "Photoshop Documents (*.psd *.psb)");
    EXPECT_TRUE(entries[2].startsWith("Images (*.png *.jpg"));
    EXPECT_FALSE(entries[2].contains("*.psd"));
    EXPECT_EQ(entries[3], "All Files (*.*)");
    EXPECT_EQ(open_extension_sequence().size(), 19 + 24 + 3);
}

TEST(FileFormatTable, AnswersThePathQuestions)
{
    struct Case {
        char const* path;
        char const* filter;
        char const* expected;
    };
    for (Case const& c : {
             Case{"/d/picture", "JPEG Image (*.jpg *.jpeg)", "/d/picture.jpg"},
             Case{"/d/picture", "", "/d/picture.psd"},
             Case{"/d/picture", "Amiga IFF Image (*.lbm *.iff)", "/d/picture.lbm"},
             Case{"/d/picture.png", "JPEG Image (*.jpg *.jpeg)", "/d/picture.png"},
             Case{"/d.x/picture", "Bitmap Image (*.bmp)", "/d.x/picture.bmp"},
         }) {
        EXPECT_EQ(path_with_filter_extension(c.path, c.filter), c.expected) << c.path << " " << c.filter;
    }
    EXPECT_EQ(lower_suffix("/a/b.Final.JPG"), "jpg");
    EXPECT_EQ(lower_suffix("/a.d/b"), "");
    for (char const* read_only : {"heic", "hif", "dng", "cr2"}) {
        EXPECT_TRUE(extension_is_read_only_format(read_only)) << read_only;
    }
    for (char const* writable : {"", "psd", "png", "ico", "tga", "xyz"}) {
        EXPECT_FALSE(extension_is_read_only_format(writable)) << writable;
    }
    EXPECT_FALSE(is_known_image_extension("psd"));
    EXPECT_TRUE(is_known_image_extension("bbm"));
    EXPECT_TRUE(is_known_image_extension("heic"));
    EXPECT_FALSE(is_known_image_extension("PNG"));
    EXPECT_FALSE(is_known_image_extension("dat"));
    EXPECT_EQ(save_filter_for_extension("ase"), "Aseprite Image (*.aseprite)");
    EXPECT_EQ(save_filter_for_extension("heic"), "");
}

TEST(FileFormatTable, StartsTheOpenDialogInTheLastExistingFolder)
{
    velmor::test::test_application();
    velmor::test::clear_test_settings();
    QTemporaryDir folder;
    velmor::ui::initial_open_directory();
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Velmor", "Velmor")
        .setValue("lastOpenDirectory", folder.path());
    EXPECT_EQ(initial_open_directory(), QDir(folder.path()).absolutePath());
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Velmor", "Velmor")
        .setValue("lastOpenDirectory", folder.filePath("gone"));
    EXPECT_NE(initial_open_directory(), folder.filePath("gone"));
}

} // namespace
