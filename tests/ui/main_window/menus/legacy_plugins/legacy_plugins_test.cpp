/*
 * Follows legacy plug-in files from disk to menu, and their built-in replacements from a name to
 * changed pixels. The fixture writes small files into a temporary folder and registers them with a
 * PluginHost; a descriptor that comes back is then turned into a menu entry, while a refused file
 * leaves only a line in the report. The shim tests need no files: they pick a shim by plug-in
 * name, run it on small buffers and check which sentence a document gets when a shim may not run
 * on its active layer.
 */
#include "ui/main_window/menus/legacy_plugins/legacy_plugin_menu.h"
#include "ui/main_window/menus/legacy_plugins/legacy_plugin_registration.h"
#include "ui/main_window/menus/legacy_plugins/legacy_plugin_shims.h"

#include "core/model/layer_locks.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/legacy_plugin_files.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

using velmor::test::pe_header;

// Each test gets its own fixture object, so neither files in the folder nor registrations in the
// host carry over. Only the Qt application is shared.
class LegacyPlugins : public ::testing::Test {
protected:
    static void SetUpTestSuite() { velmor::test::test_application(); }

    // The QFile closes when it goes out of scope, so the bytes are on disk before the caller uses
    // the path. EXPECT is used because ASSERT cannot be used in a function that returns a value.
    QString write(QString const& name, QByteArray const& bytes)
    {
        QString const path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir folder;
    PluginHost host;
};

TEST_F(LegacyPlugins, WindowsBinariesAndAutomationFilesAreReportedButGetNoEntry)
{
    struct Case {
        char const* name;
        QByteArray bytes;
        char const* line;
    };
    // The kind in brackets comes from the extension and the architecture from the file's header:
    // 0x8664 reads as x64, 0x14c as x86, and bytes without such a header as unknown.
    std::vector<Case> const cases = {
        {"Sharpen64.8bf", pe_header(0x8664),
            "Sharpen64.8bf: Legacy Photoshop plug-ins are Windows binaries; they require the Windows build of "
            "Velmor. (filter, x64)"},
        {"Old.8bi", pe_header(0x14c),
            "Old.8bi: Legacy Photoshop plug-ins are Windows binaries; they require the Windows build of Velmor. "
            "(file-format, x86)"},
        {"Batch.8li", QByteArray("plain bytes"),
            "Batch.8li: Automation plug-ins are recognized but not supported by the first compatibility adapter. "
            "(automation, unknown)"},
    };
    for (Case const& c : cases) {
        QList<QString> report;
        EXPECT_FALSE(register_legacy_plugin_file(host, write(QString::fromLatin1(c.name), c.bytes), &report))
            << c.name;
        // Stops here when the report is empty, since front() needs an element.
        ASSERT_EQ(report.size(), 1) << c.name;
        EXPECT_EQ(report.front(), QString::fromLatin1(c.line));
    }
    EXPECT_TRUE(host.plugins().empty());
    // The count and the lines are separate inputs: with a count of 0 both lines are still listed,
    // after a blank line.
    EXPECT_EQ(legacy_plugin_scan_summary(0, {QStringLiteral("a"), QStringLiteral("b")}),
        QStringLiteral("0 plug-in action(s) available under Plug-ins > Legacy Photoshop Plug-ins.\n\na\nb"));
}

TEST_F(LegacyPlugins, CandidatesRegisterOnceUnderTheirBaseNameAndGetOneEntry)
{
    QString const filter = write(QStringLiteral("Greyscale.8bf"), QByteArray("not an executable"));
    // The literal is split because E and F are hexadecimal digits and would otherwise be read as
    // part of the \x7f escape. The length 8 is that one byte plus the seven characters after it.
    QString const format = write(QStringLiteral("My.Reader.8bi"), QByteArray("\x7f" "ELF....", 8));

    // The report is optional; a null pointer is accepted.
    std::optional<PluginDescriptor> const first = register_legacy_plugin_file(host, filter, nullptr);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, "legacy.photoshop.Greyscale");
    EXPECT_EQ(first->display_name, "Greyscale");
    EXPECT_EQ(first->path, filter.toStdString());
    EXPECT_EQ(first->kind, VelmorPluginKindFilter);

    QList<QString> report;
    std::optional<PluginDescriptor> const reader = register_legacy_plugin_file(host, format, &report);
    ASSERT_TRUE(reader);
    // Only the last extension is dropped, so a dot inside the name stays in the id.
    EXPECT_EQ(reader->id, "legacy.photoshop.My.Reader");
    EXPECT_EQ(reader->kind, VelmorPluginKindFileFormat);
    EXPECT_TRUE(report.front().endsWith(QStringLiteral("(file-format, elf)"))) << report.front().toStdString();

    // Scanning the same file again still counts it, without a second entry.
    EXPECT_TRUE(register_legacy_plugin_file(host, filter, nullptr));
    // Three successful calls but two plug-ins: success means the file is usable, not that it was
    // newly added.
    EXPECT_EQ(host.plugins().size(), 2u);

    QMenu menu;
    LegacyPluginsMenuParts const parts = build_legacy_plugins_menu(menu, {});
    ASSERT_TRUE(parts.plugins);
    EXPECT_EQ(parts.plugins->objectName(), QStringLiteral("legacyPluginsMenu"));
    EXPECT_FALSE(parts.windows_only_note->isEnabled());
    QAction* entry = add_legacy_plugin_entry(*parts.plugins, *first);
    ASSERT_TRUE(entry);
    // A second entry for the same plug-in is refused with null, so callers must not use the result
    // unchecked.
    EXPECT_EQ(add_legacy_plugin_entry(*parts.plugins, *first), nullptr);
    EXPECT_EQ(parts.plugins->actions().size(), 1);
    EXPECT_EQ(entry->text(), QStringLiteral("Greyscale"));
    // The object name says nothing about the plug-in, so the id kept in data() is what tells one
    // entry from another.
    EXPECT_EQ(entry->data().toString(), QStringLiteral("legacy.photoshop.Greyscale"));
    EXPECT_EQ(entry->objectName(), QStringLiteral("legacyPluginAction"));
    EXPECT_TRUE(entry->property("velmor.channelViewBlocked").toBool());
    EXPECT_FALSE(entry->isIconVisibleInMenu());
    EXPECT_EQ(find_legacy_plugin_entry(*parts.plugins, QStringLiteral("legacy.photoshop.Greyscale")), entry);
}

TEST_F(LegacyPlugins, BundledFolderListsOnlyPluginFilesByName)
{
    // Written out of order, so the sorted result below does not merely repeat the order of
    // creation.
    write(QStringLiteral("b.8bi"), "x");
    write(QStringLiteral("a.8bf"), "x");
    write(QStringLiteral("c.8li"), "x");
    write(QStringLiteral("notes.txt"), "x");
    QList<QString> const files = legacy_plugin_files_in_folder(folder.path());
    ASSERT_EQ(files.size(), 3);
    EXPECT_TRUE(files[0].endsWith(QStringLiteral("/a.8bf")));
    EXPECT_TRUE(files[2].endsWith(QStringLiteral("/c.8li")));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(legacy_plugin_files_in_folder(folder.filePath(QStringLiteral("missing"))).isEmpty());
}

TEST(LegacyPluginShims, NamesChooseTheShimIgnoringCase)
{
    EXPECT_EQ(legacy_plugin_shim_for_name("Greyscale"), LegacyPluginShim::greyscale);
    EXPECT_EQ(legacy_plugin_shim_for_name("MAKE WHITE TO TRANSPARENT"), LegacyPluginShim::white_to_transparent);
    // Both names match here, and greyscale wins over white to transparent.
    EXPECT_EQ(legacy_plugin_shim_for_name("White to Transparent Greyscale"), LegacyPluginShim::greyscale);
    EXPECT_EQ(legacy_plugin_shim_for_name("Sharpen"), LegacyPluginShim::none);
}

TEST(LegacyPluginShims, GreyscaleRoundsLuminanceAndWhiteToTransparentWritesAlpha)
{
    PixelBuffer pixels(3, 1, PixelFormat::rgba8());
    std::uint8_t const source[] = {255, 0, 0, 200, 10, 20, 30, 7, 250, 251, 252, 255};
    std::copy(std::begin(source), std::end(source), pixels.data().begin());
    // The copy may share its storage with the original until one is written, so the shim has to
    // detach before it changes anything.
    PixelBuffer grey = pixels;
    // Alpha passes through unchanged: 200, 7 and 255 come out as they went in.
    apply_legacy_plugin_shim(LegacyPluginShim::greyscale, grey);
    // 0.299 * 255 = 76.245; 0.299*10 + 0.587*20 + 0.114*30 = 18.15; 250.837.
    std::vector<std::uint8_t> const expected_grey = {76, 76, 76, 200, 18, 18, 18, 7, 251, 251, 251, 255};
    EXPECT_EQ(std::vector<std::uint8_t>(grey.data().begin(), grey.data().end()), expected_grey);
    EXPECT_EQ(pixels.data()[0], 255) << "the shim wrote through a shared copy";

    // The new alpha is 255 minus the smallest colour channel, and the old alpha is replaced: (255,
    // 0, 0) gives 255, (10, 20, 30) gives 245 and (250, 251, 252) gives 5. The colours stay as
    // they are.
    apply_legacy_plugin_shim(LegacyPluginShim::white_to_transparent, pixels);
    std::vector<std::uint8_t> const expected_alpha = {255, 0, 0, 255, 10, 20, 30, 245, 250, 251, 252, 5};
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.data().begin(), pixels.data().end()), expected_alpha);

    PixelBuffer rgb(1, 1, PixelFormat::rgb8());
    // Without an alpha channel there is nothing to write, so white stays white and nothing is
    // thrown. A one-channel buffer, by contrast, is rejected by the greyscale shim below.
    rgb.clear(255);
    apply_legacy_plugin_shim(LegacyPluginShim::white_to_transparent, rgb);
    EXPECT_EQ(rgb.data()[0], 255);
    PixelBuffer gray(1, 1, PixelFormat::gray8());
    EXPECT_THROW(apply_legacy_plugin_shim(LegacyPluginShim::greyscale, gray), std::invalid_argument);
}

TEST(LegacyPluginShims, RefusalsFollowTheGuardOrder)
{
    velmor::test::test_application();
    Document document(4, 4, PixelFormat::rgba8());
    EXPECT_EQ(legacy_plugin_refusal(document, LegacyPluginShim::greyscale),
        QStringLiteral("Select a pixel layer before running the plug-in"));

    Layer& layer = document.add_pixel_layer("Layer 1", PixelBuffer(4, 4, PixelFormat::rgba8()));
    // Later steps find the layer by its id, so they do not rely on the reference staying valid.
    unsigned long long const id = layer.id();
    EXPECT_EQ(legacy_plugin_refusal(document, LegacyPluginShim::greyscale), std::nullopt);

    // This lock stops only the shim that writes alpha; greyscale keeps alpha and may still run.
    set_layer_locks_transparent_pixels(*document.find_layer(id), true);
    EXPECT_EQ(legacy_plugin_refusal(document, LegacyPluginShim::greyscale), std::nullopt);
    EXPECT_EQ(legacy_plugin_refusal(document, LegacyPluginShim::white_to_transparent),
        QStringLiteral("Layer transparency is locked, so White to Transparent cannot change it."));

    // Both locks are on now, and greyscale, which the transparency lock let through, is stopped by
    // the pixel lock.
    set_layer_locks_image_pixels(*document.find_layer(id), true);
    EXPECT_EQ(legacy_plugin_refusal(document, LegacyPluginShim::greyscale),
        QStringLiteral("Layer pixels are locked."));

    // The answer now concerns the layer just added, so the locks on the first one no longer
    // matter; 16-bit channels are refused.
    Layer& sixteen = document.add_pixel_layer("Deep", PixelBuffer(4, 4, PixelFormat::rgb16()));
    (void)sixteen;
    EXPECT_EQ(legacy_plugin_refusal(document, LegacyPluginShim::greyscale),
        QStringLiteral("Select an editable 8-bit pixel layer before running the plug-in"));

    // A smart object gets the advice to rasterize, not the sentence about 8-bit layers.
    document.add_layer(Layer(document.allocate_layer_id(), "Smart", LayerKind::smart_object));
    EXPECT_EQ(legacy_plugin_refusal(document, LegacyPluginShim::greyscale),
        QStringLiteral("Rasterize Text and Smart Object layers before editing their pixels"));
}

} // namespace
