#include "ui/main_window/main_window.h"

#include "core/model/smart_object_metadata.h"
#include "formats/export/indexed_png.h"
#include "formats/gif/gif_writer.h"
#include "tests/formats/support/palette_file_decoders.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_test_documents.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "tests/ui/main_window/palette/palette_message_box_answer.h"
#include "tests/ui/main_window/support/window_suite.h"
#include "ui/canvas/canvas_widget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

RgbColor const mode_red{255, 0, 0};
RgbColor const mode_blue{0, 0, 255};

// Counts the shows of top-level widgets of one object name.
class ModeShowCounter : public QObject {
public:
    explicit ModeShowCounter(QString name)
        : name_(std::move(name))
    {
        qApp->installEventFilter(this);
    }
    ~ModeShowCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == name_) {
            ++count;
        }
        return false;
    }

private:
    QString name_;
};

void accept_convert_dialog(QDialog& dialog)
{
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

class PaletteMode : public test::WindowSuite<PaletteMode> {
protected:
    void SetUp() override { use_document(8, 8, mode_red); }

    static Document& document() { return window->document(); }
    static QString status() { return window->statusBar()->currentMessage(); }
    static std::size_t undo_steps() { return window->session().undo_stack.size(); }
    static QToolButton* chip() { return window->findChild<QToolButton*>(QStringLiteral("paletteModeChip")); }
    static QAction* action(char const* name) { return window->findChild<QAction*>(QLatin1String(name)); }
    // One opaque layer of the colour.
    static void use_document(int width, int height, RgbColor color)
    {
        window->reset_document(width, height, Qt::white, "Mode document", 72);
        document().layers().erase(document().layers().begin(), document().layers().end() - 1);
        document().layers().back().set_pixels(test::filled_rgba8(width, height, color.r, color.g, color.b, 255));
    }
    // Palette mode on the current document through the Convert dialog's
    // "Current palette" source.
    static void convert_with_palette(std::vector<RgbColor> colors)
    {
        document().indexed_palette() = IndexedPalette{std::move(colors), 2};
        auto driver = test::when_dialog_shown(QStringLiteral("paletteConvertDialog"), [](QDialog& dialog) {
            auto* source = dialog.findChild<QComboBox*>(QStringLiteral("paletteConvertSourceCombo"));
            source->setCurrentIndex(2);
            emit source->activated(2);
            accept_convert_dialog(dialog);
        });
        window->convert_document_to_indexed();
    }
    static void paint_pixel(RgbColor color)
    {
        std::uint8_t* p = document().layers().back().pixels().pixel(0, 0);
        p[0] = color.r;
        p[1] = color.g;
        p[2] = color.b;
    }
};

TEST_F(PaletteMode, ConversionMapsTheLayersInOneStepAndShowsTheChip)
{
    use_document(4, 4, RgbColor{250, 10, 10});
    std::size_t const before = undo_steps();
    convert_with_palette({mode_red, mode_blue});
    ASSERT_TRUE(document().palette_editing());
    EXPECT_EQ(document().palette_editing()->colors, (std::vector<RgbColor>{mode_red, mode_blue}));
    EXPECT_EQ(undo_steps(), before + 1);
    std::uint8_t const* p = document().layers().back().pixels().pixel(3, 3);
    EXPECT_EQ((RgbColor{p[0], p[1], p[2]}), mode_red);
    EXPECT_EQ(status(), QStringLiteral("Converted to indexed palette editing (2 color(s))"));
    EXPECT_TRUE(action("imageModeIndexedAction")->isChecked());
    EXPECT_TRUE(action("imageSnapImageToPaletteAction")->isEnabled());
    EXPECT_TRUE(chip()->isVisibleTo(window));
    EXPECT_EQ(chip()->text(), QStringLiteral("Palette: 2 color(s)"));

    window->undo();
    EXPECT_FALSE(document().palette_editing());
    EXPECT_TRUE(action("imageModeRgbAction")->isChecked());
    EXPECT_FALSE(chip()->isVisibleTo(window));
}

// A palette set from Palette > Presets is the one the conversion offers
// first; a document without a palette starts on the optimised one.
TEST_F(PaletteMode, TheConversionOpensOnTheDocumentsOwnPalette)
{
    auto opening_source = [] {
        int shown = -1;
        bool colours_enabled = true;
        auto driver = test::when_dialog_shown(QStringLiteral("paletteConvertDialog"), [&](QDialog& dialog) {
            auto* source = dialog.findChild<QComboBox*>(QStringLiteral("paletteConvertSourceCombo"));
            shown = source->currentIndex();
            colours_enabled = dialog.findChild<QSpinBox*>(QStringLiteral("paletteConvertColorsSpin"))->isEnabled();
            dialog.reject();
        });
        window->convert_document_to_indexed();
        return std::pair{shown, colours_enabled};
    };
    EXPECT_EQ(opening_source(), std::pair(0, true));
    window->findChild<PaletteWorkbench*>(QStringLiteral("paletteWorkbench"))->set_builtin_palette(QStringLiteral("pico8"));
    ASSERT_EQ(status(), QStringLiteral("Palette set to PICO-8"));
    EXPECT_EQ(opening_source(), std::pair(2, false));
}

TEST_F(PaletteMode, SmartObjectsAreRefusedBeforeTheDialogAndTheModeActionResets)
{
    Layer smart(document().allocate_layer_id(), "Smart", test::filled_rgba8(2, 2, 1, 2, 3, 255));
    smart.metadata()[smart_object_key] = "5c0a0b0c-0000-4000-8000-000000000001";
    document().layers().push_back(std::move(smart));
    ModeShowCounter dialogs(QStringLiteral("paletteConvertDialog"));
    action("imageModeIndexedAction")->trigger();
    EXPECT_EQ(dialogs.count, 0);
    EXPECT_EQ(status(), QStringLiteral("Rasterize Smart Objects before changing palette pixels"));
    EXPECT_FALSE(action("imageModeIndexedAction")->isChecked());
    EXPECT_TRUE(action("imageModeRgbAction")->isChecked());
}

TEST_F(PaletteMode, DeepLayersAreRefusedBeforeTheDialog)
{
    PixelBuffer deep(4, 4, PixelFormat::rgb16());
    deep.clear(200);
    document().layers().emplace_back(document().allocate_layer_id(), "Deep", std::move(deep));
    std::size_t const before = undo_steps();
    ModeShowCounter dialogs(QStringLiteral("paletteConvertDialog"));
    action("imageModeIndexedAction")->trigger();
    EXPECT_EQ(dialogs.count, 0);
    EXPECT_EQ(status(), QStringLiteral(
        "Palettes work on 8-bit RGB layers only: convert every visible layer to 8 bits per channel first."));
    EXPECT_FALSE(document().palette_editing());
    EXPECT_EQ(undo_steps(), before);
    EXPECT_TRUE(action("imageModeRgbAction")->isChecked());

    window->extract_palette_from_image();
    EXPECT_EQ(status(), QStringLiteral(
        "Palettes work on 8-bit RGB layers only: convert every visible layer to 8 bits per channel first."));
    EXPECT_FALSE(document().indexed_palette());
    EXPECT_EQ(undo_steps(), before);
}

TEST_F(PaletteMode, TheBusyDialogComesFrom250000MappedPixels)
{
    struct Case {
        int width;
        int height;
        int shows;
    };
    for (Case const c : {Case{500, 500, 1}, Case{3, 83333, 0}}) {
        use_document(c.width, c.height, mode_red);
        ModeShowCounter progress(QStringLiteral("paletteConvertProgressDialog"));
        convert_with_palette({mode_red});
        EXPECT_EQ(progress.count, c.shows) << c.width * c.height;
        EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("paletteConvertProgressDialog")), nullptr);
    }
}

TEST_F(PaletteMode, ComplianceMarksOffPaletteLayersUntilTheyAreSnapped)
{
    convert_with_palette({mode_red, mode_blue});
    paint_pixel(RgbColor{1, 2, 3});
    window->run_palette_compliance_check();
    EXPECT_EQ(chip()->text(), QStringLiteral("Palette: 2 color(s) (off-palette)"));

    window->snap_layers_to_palette(false);
    EXPECT_EQ(status(), QStringLiteral("Image snapped to the palette"));
    window->run_palette_compliance_check();
    EXPECT_EQ(chip()->text(), QStringLiteral("Palette: 2 color(s)"));
}

TEST_F(PaletteMode, DocumentsAbove4000000PixelsAreNeverChecked)
{
    use_document(2001, 2000, mode_red);
    document().palette_editing() = PaletteEditing{{mode_blue}, 128, MainWindow::next_palette_revision()};
    window->refresh_palette_panel();
    window->run_palette_compliance_check();
    EXPECT_EQ(chip()->text(), QStringLiteral("Palette: 1 color(s)"));
}

TEST_F(PaletteMode, BackToRgbAsksOnlyWhenLayersLeftThePalette)
{
    convert_with_palette({mode_red, mode_blue});
    ModeShowCounter boxes(QStringLiteral("convertToRgbKeepLookMessageBox"));
    window->convert_document_to_rgb();
    EXPECT_EQ(boxes.count, 0);
    EXPECT_EQ(status(), QStringLiteral("Converted to RGB color; pixels are unchanged"));
    EXPECT_FALSE(document().palette_editing());
    ASSERT_TRUE(document().indexed_palette());
    EXPECT_EQ(document().indexed_palette()->colors, (std::vector<RgbColor>{mode_red, mode_blue}));

    struct Case {
        char const* button;
        bool stays_in_palette_mode;
        RgbColor pixel_after;
    };
    for (Case const c : {Case{"Cancel", true, RgbColor{250, 2, 3}},
             Case{"Restore Original Colors", false, RgbColor{250, 2, 3}},
             Case{"Keep Palettized Look", false, mode_red}}) {
        use_document(4, 4, mode_red);
        convert_with_palette({mode_red, mode_blue});
        paint_pixel(RgbColor{250, 2, 3});
        test::PaletteMessageBoxAnswer answer(QString::fromLatin1(c.button));
        window->convert_document_to_rgb();
        EXPECT_EQ(answer.object_name, QStringLiteral("convertToRgbKeepLookMessageBox")) << c.button;
        EXPECT_EQ(document().palette_editing().has_value(), c.stays_in_palette_mode) << c.button;
        std::uint8_t const* p = document().layers().back().pixels().pixel(0, 0);
        EXPECT_EQ((RgbColor{p[0], p[1], p[2]}), c.pixel_after) << c.button;
    }
}

TEST_F(PaletteMode, AdoptionFollowsTheSetting)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Velmor", "Velmor");
    auto offer = [] {
        use_document(4, 4, mode_red);
        document().indexed_palette() = IndexedPalette{{mode_red, mode_blue}, 2};
        window->maybe_offer_indexed_palette_adoption();
    };
    settings.setValue("imports/adoptIndexedPalette", "never");
    settings.sync();
    offer();
    EXPECT_FALSE(document().palette_editing());

    settings.setValue("imports/adoptIndexedPalette", "always");
    settings.sync();
    offer();
    ASSERT_TRUE(document().palette_editing());
    EXPECT_EQ(document().palette_editing()->alpha_threshold, 128);
    EXPECT_EQ(status(), QStringLiteral("Editing with the image's palette"));

    settings.setValue("imports/adoptIndexedPalette", "ask");
    settings.sync();
    {
        test::PaletteMessageBoxAnswer answer(QStringLiteral("Edit as RGB"), true);
        offer();
        EXPECT_EQ(answer.object_name, QStringLiteral("adoptIndexedPaletteMessageBox"));
        EXPECT_FALSE(document().palette_editing());
    }
    settings.sync();
    EXPECT_EQ(settings.value("imports/adoptIndexedPalette").toString(), QStringLiteral("never"));

    settings.setValue("imports/adoptIndexedPalette", "ask");
    settings.sync();
    {
        test::PaletteMessageBoxAnswer answer(QStringLiteral("Use Palette"));
        offer();
        EXPECT_EQ(answer.object_name, QStringLiteral("adoptIndexedPaletteMessageBox"));
        EXPECT_TRUE(document().palette_editing());
    }
    settings.sync();
    EXPECT_EQ(settings.value("imports/adoptIndexedPalette").toString(), QStringLiteral("ask"));
}

// The toolkit's GIF reader keeps no colour table; the file's own gives the
// palette the question offers.
TEST_F(PaletteMode, AnOpenedFourColourGifOffersItsPalette)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Velmor", "Velmor");
    settings.setValue("imports/adoptIndexedPalette", "ask");
    settings.sync();
    std::vector<RgbColor> const four{mode_red, {0, 255, 0}, mode_blue, {250, 240, 230}};
    std::vector<std::uint8_t> const bytes = gif::encode(2, 2, four, std::vector<std::uint8_t>{0, 1, 2, 3}, -1);
    QTemporaryDir folder;
    QFile file(folder.filePath("four.gif"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<char const*>(bytes.data()), qint64(bytes.size()));
    file.close();

    test::PaletteMessageBoxAnswer answer(QStringLiteral("Use Palette"));
    ASSERT_TRUE(window->open_document_path(folder.filePath("four.gif")));
    EXPECT_EQ(answer.object_name, QStringLiteral("adoptIndexedPaletteMessageBox"));
    EXPECT_EQ(answer.text, QStringLiteral("This image uses a 4-color palette."));
    ASSERT_TRUE(document().palette_editing());
    EXPECT_EQ(document().palette_editing()->colors, four);
}

// An indexed PNG whose tRNS gives a red circle alpha 153, opened with Use
// Palette: the window shows the circle at its alpha, and a plain save of the
// unchanged tab writes the same palette, alphas and indices back.
TEST_F(PaletteMode, AnUnchangedTranslucentPalettePngSavesAsItCame)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Velmor", "Velmor");
    settings.setValue("imports/adoptIndexedPalette", "always");
    settings.sync();
    IndexedImage image;
    image.width = 12;
    image.height = 12;
    image.palette = {{0, 0, 0}, {255, 0, 0}, {255, 255, 255}, {255, 0, 0}};
    image.alphas = {0, 153, 255, 0};
    image.transparent_index = 0;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            int const d = (x - 6) * (x - 6) + (y - 6) * (y - 6);
            image.indices.push_back(d < 16 ? 1 : d < 25 ? 3 : y < 2 ? 2 : 0);
        }
    }
    std::vector<std::uint8_t> const bytes = ui::encode_indexed_png(image, 0, 0);
    QTemporaryDir folder;
    QString const path = folder.filePath("circle.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<char const*>(bytes.data()), qint64(bytes.size()));
    file.close();

    ASSERT_TRUE(window->open_document_path(path));
    ASSERT_TRUE(document().palette_editing());
    ui::CanvasWidget* canvas = window->active_canvas();
    ASSERT_NE(canvas, nullptr);
    // The picture as the canvas draws it, snapped to the palette for display.
    QImage drawn = canvas->render_document_image_with_processing();
    canvas->quantize_image_for_palette_display(drawn);
    ASSERT_FALSE(drawn.isNull());
    QColor const shown = drawn.pixelColor(6, 6);
    EXPECT_EQ(shown.alpha(), 153);
    EXPECT_EQ(shown.red(), 255);
    EXPECT_EQ(drawn.pixelColor(0, 0).alpha(), 255);
    EXPECT_EQ(drawn.pixelColor(6, 11).alpha(), 0);

    ASSERT_FALSE(window->session_is_modified(window->session()));
    ASSERT_TRUE(window->save_document());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QByteArray const written = saved.readAll();
    std::optional<velmor::testing::DecodedIndexed> const again = velmor::testing::decode_palette_png(
        std::span(reinterpret_cast<std::uint8_t const*>(written.constData()), std::size_t(written.size())));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->colors, image.palette);
    EXPECT_EQ(again->alphas, image.alphas);
    EXPECT_EQ(again->indices, image.indices);
}

} // namespace
