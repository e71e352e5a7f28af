#include "tests/ui/shell/color/color_picker_test_support.h"

#include "formats/palette/palette_files.h"
#include "ui/shell/settings/app_settings.h"
#include "ui/shell/color/color_mime.h"
#include "ui/shell/color/color_picker_palettes.h"
#include "ui/shell/color/color_picker_private.h"
#include "ui/shell/color/color_picker_widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using velmor::ui::PickerPaletteGrid;
using velmor::ui::VelmorColorPicker;

std::vector<QColor> reds(int count)
{
    std::vector<QColor> colors;
    for (int i = 0; i < count; ++i) {
        colors.emplace_back(i, 0, 0);
    }
    return colors;
}

// Every picker starts without a document palette or editor.
class PaletteTest : public velmor::test::ColorPickerTest {
protected:
    void SetUp() override
    {
        ColorPickerTest::SetUp();
        velmor::ui::set_color_picker_document_palette({}, false);
        velmor::ui::set_color_picker_document_palette_editor({});
    }
    void TearDown() override
    {
        velmor::ui::set_color_picker_document_palette({}, false);
        velmor::ui::set_color_picker_document_palette_editor({});
    }

    static QComboBox* combo(VelmorColorPicker& picker) { return named<QComboBox>(picker, "velmorColorPaletteCombo"); }
    static PickerPaletteGrid* grid(VelmorColorPicker& picker)
    {
        return named<PickerPaletteGrid>(picker, "velmorColorPaletteGrid");
    }
    static QString choice(VelmorColorPicker& picker) { return combo(picker)->currentData().toString(); }
    static void choose(VelmorColorPicker& picker, QString const& key)
    {
        combo(picker)->setCurrentIndex(combo(picker)->findData(key));
    }

    QString write_gpl(QString const& name, std::vector<velmor::RgbColor> const& colors)
    {
        QString const path = folder_.filePath(name);
        velmor::palette_io::write_palette_file(
            path.toStdString(), colors, velmor::palette_io::PaletteFileFormat::gimp, "test");
        return path;
    }

    // Answers every modal dialog that opens: a file dialog gets `file`, a
    // message box is closed after its text is kept.
    void answer_dialogs_with(QString const& file)
    {
        answering_ = std::make_unique<QTimer>();
        answering_->setInterval(5);
        QObject::connect(answering_.get(), &QTimer::timeout, [this, file] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                dialog->selectFile(file);
                QMetaObject::invokeMethod(dialog, "accept");
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                messages_.append(box->text());
                box->accept();
            }
        });
        answering_->start();
    }

    // Chooses an action row and waits until the combo has left it.
    void run_action(VelmorColorPicker& picker, QString const& key)
    {
        choose(picker, key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return choice(picker) != key; }, 5000)) << key.toStdString();
    }

    QTemporaryDir folder_;
    std::unique_ptr<QTimer> answering_;
    QStringList messages_;
};

TEST_F(PaletteTest, ComboRowsInOrder)
{
    auto picker = make_picker();
    QComboBox* box = combo(*picker);
    ASSERT_EQ(box->count(), 18);
    EXPECT_EQ(box->itemText(0), "Basic colors");
    EXPECT_EQ(box->itemData(0).toString(), "basic");
    EXPECT_EQ(box->itemText(1), "Current palette");
    EXPECT_EQ(box->itemText(2), "NES");
    EXPECT_EQ(box->itemData(2).toString(), "nes");
    EXPECT_EQ(box->itemText(14), "Kesh Tallbrook");
    EXPECT_TRUE(box->itemData(15).toString().isEmpty()); // separator
    EXPECT_EQ(box->itemText(16), "Load Palette File...");
    EXPECT_EQ(box->itemText(17), "Save Palette As...");
    auto* model = qobject_cast<QStandardItemModel*>(box->model());
    EXPECT_FALSE(model->item(1)->isEnabled());
    EXPECT_EQ(grid(*picker)->colors(), velmor::ui::basic_palette_colors());
    EXPECT_EQ(grid(*picker)->colors().size(), 32u);

    velmor::ui::set_color_picker_document_palette(reds(4), false);
    EXPECT_TRUE(model->item(1)->isEnabled());
    EXPECT_EQ(choice(*picker), "basic");

    choose(*picker, "gameboy");
    EXPECT_EQ(velmor::ui::app_settings().value("palettes/lastPaletteChoice").toString(), "gameboy");
    EXPECT_EQ(grid(*picker)->colors().size(), 4u);
}

TEST_F(PaletteTest, StartingChoice)
{
    QString const file = write_gpl("start.gpl", {{1, 2, 3}, {4, 5, 6}});
    struct Case {
        char const* stored;
        char const* stored_file;
        bool palette_mode;
        int document_colors;
        char const* expected;
        std::size_t swatches;
    };
    QByteArray const file_utf8 = file.toUtf8();
    Case const cases[] = {
        {"current", "", false, 0, "basic", 32},
        {"current", "", false, 5, "current", 5},
        {"gameboy", "", true, 5, "current", 5},  // palette mode wins over the setting
        {"gameboy", "", true, 0, "gameboy", 4},
        {"gone-preset", "", false, 0, "basic", 32},
        {"load", "", false, 0, "basic", 32},
        {"file", file_utf8.constData(), false, 0, "file", 2},
        {"file", "/nowhere/missing.gpl", false, 0, "basic", 32},
    };
    for (Case const& c : cases) {
        velmor::test::clear_test_settings();
        velmor::ui::app_settings().setValue("palettes/lastPaletteChoice", c.stored);
        velmor::ui::app_settings().setValue("palettes/lastPaletteFile", c.stored_file);
        velmor::ui::set_color_picker_document_palette({}, false);
        velmor::ui::set_color_picker_document_palette(reds(c.document_colors), c.palette_mode);
        auto picker = make_picker();
        EXPECT_EQ(choice(*picker), c.expected) << c.stored;
        EXPECT_EQ(picker->private_state().last_palette_choice, c.expected) << c.stored;
        EXPECT_EQ(grid(*picker)->colors().size(), c.swatches) << c.stored;
        if (QString(c.expected) == "file") {
            EXPECT_EQ(combo(*picker)->currentIndex(), 2);
            EXPECT_EQ(combo(*picker)->currentText(), "File: start.gpl");
        }
    }
}

TEST_F(PaletteTest, EnteringPaletteModeMovesEveryPickerToTheDocumentPalette)
{
    auto first = make_picker();
    auto second = make_picker();
    choose(*second, "nes");
    grid(*first)->set_selected_swatch(3);
    velmor::ui::set_color_picker_document_palette(reds(8), true);
    for (VelmorColorPicker* picker : {first.get(), second.get()}) {
        EXPECT_EQ(choice(*picker), "current");
        EXPECT_EQ(grid(*picker)->colors(), reds(8));
        EXPECT_EQ(grid(*picker)->selected_swatch(), -1);
        EXPECT_EQ(grid(*picker)->property("paletteSelectedIndex").toInt(), -1);
    }
    // The setting only follows the user's own choices.
    EXPECT_EQ(velmor::ui::app_settings().value("palettes/lastPaletteChoice").toString(), "nes");

    choose(*second, "basic");
    velmor::ui::set_color_picker_document_palette(reds(9), true); // still on: nobody moves
    EXPECT_EQ(choice(*second), "basic");
    EXPECT_EQ(grid(*first)->colors(), reds(9));
    velmor::ui::set_color_picker_document_palette(reds(9), false); // leaving moves nobody either
    EXPECT_EQ(choice(*first), "current");
}

TEST_F(PaletteTest, SelectionSurvivesARepublishOnlyWhileInRange)
{
    velmor::ui::set_color_picker_document_palette(reds(40), true);
    auto picker = make_picker();
    ASSERT_EQ(choice(*picker), "current");
    grid(*picker)->set_selected_swatch(20);
    velmor::ui::set_color_picker_document_palette(reds(32), true);
    EXPECT_EQ(grid(*picker)->selected_swatch(), 20);
    velmor::ui::set_color_picker_document_palette(reds(16), true);
    EXPECT_EQ(grid(*picker)->selected_swatch(), -1);
    EXPECT_EQ(grid(*picker)->property("paletteSelectedIndex").toInt(), -1);
}

TEST_F(PaletteTest, DocumentPaletteTakesDropsAndPastesOnlyThroughItsEditor)
{
    velmor::ui::set_color_picker_document_palette(reds(6), true);
    auto picker = make_picker(QColor(9, 9, 9));
    PickerPaletteGrid* swatches = grid(*picker);
    std::unique_ptr<QMimeData> colour(velmor::ui::color_mime_data(QColor(0, 0, 200)));
    EXPECT_FALSE(velmor::test::drop_on(swatches, colour.get(), QPoint(29 + 5, 5)));
    EXPECT_EQ(swatches->colors(), reds(6));

    std::vector<std::pair<int, QColor>> edits;
    velmor::ui::set_color_picker_document_palette_editor([&edits](int index, QColor color) {
        edits.emplace_back(index, color);
        std::vector<QColor> changed = reds(6);
        changed[static_cast<std::size_t>(index)] = color;
        velmor::ui::set_color_picker_document_palette(changed, true);
    });
    EXPECT_TRUE(velmor::test::drop_on(swatches, colour.get(), QPoint(29 + 5, 5)));
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].first, 1);
    EXPECT_EQ(edits[0].second, QColor(0, 0, 200));
    EXPECT_EQ(swatches->colors()[1], QColor(0, 0, 200));
    EXPECT_EQ(swatches->selected_swatch(), 1);
    EXPECT_EQ(picker->currentColor(), QColor(9, 9, 9)); // a drop never picks

    velmor::test::drop_on(swatches, colour.get(), QPoint(26, 5)); // in a gap
    EXPECT_EQ(edits.size(), 1u);

    swatches->setFocus();
    QGuiApplication::clipboard()->setText("#00ff00");
    EXPECT_TRUE(picker->paste_color_from_clipboard());
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[1].first, 1);
    EXPECT_EQ(picker->currentColor(), QColor(0, 255, 0));
}

TEST_F(PaletteTest, LoadingFilesAddsOneFileRowAndEditsStayInThePicker)
{
    QString const first = write_gpl("first.gpl", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    QString const second = write_gpl("second.gpl", {{9, 9, 9}});
    auto picker = make_picker();
    answer_dialogs_with(first);
    run_action(*picker, "load");
    EXPECT_EQ(choice(*picker), "file");
    EXPECT_EQ(combo(*picker)->currentIndex(), 2);
    EXPECT_EQ(combo(*picker)->itemText(2), "File: first.gpl");
    EXPECT_EQ(grid(*picker)->colors().size(), 3u);
    EXPECT_EQ(velmor::ui::app_settings().value("palettes/lastPaletteFile").toString(), first);
    EXPECT_EQ(velmor::ui::app_settings().value("palettes/lastPaletteChoice").toString(), "file");
    EXPECT_EQ(velmor::ui::app_settings().value("palettes/lastDirectory").toString(), folder_.path());

    std::unique_ptr<QMimeData> colour(velmor::ui::color_mime_data(QColor(0, 0, 200)));
    EXPECT_TRUE(velmor::test::drop_on(grid(*picker), colour.get(), QPoint(5, 5)));
    EXPECT_EQ(grid(*picker)->colors()[0], QColor(0, 0, 200));
    EXPECT_EQ(velmor::palette_io::read_palette_file(first.toStdString()).colors[0], (velmor::RgbColor{1, 2, 3}));

    answer_dialogs_with(second);
    run_action(*picker, "load");
    EXPECT_EQ(combo(*picker)->count(), 19);
    EXPECT_EQ(combo(*picker)->findData("file"), 2);
    EXPECT_EQ(combo(*picker)->itemText(2), "File: second.gpl");
    EXPECT_EQ(grid(*picker)->colors(), std::vector<QColor>{QColor(9, 9, 9)});
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(PaletteTest, AFailedLoadReportsAndReturnsToThePreviousChoice)
{
    QString const broken = folder_.filePath("broken.gpl");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no palette");
    file.close();
    auto picker = make_picker();
    choose(*picker, "pico8");
    answer_dialogs_with(broken);
    run_action(*picker, "load");
    EXPECT_EQ(choice(*picker), "pico8");
    EXPECT_EQ(grid(*picker)->colors().size(), 16u);
    EXPECT_EQ(combo(*picker)->findData("file"), -1);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith("Could not load the palette file.\n")) << messages_[0].toStdString();
    EXPECT_GT(messages_[0].size(), QString("Could not load the palette file.\n").size());
    EXPECT_TRUE(messages_[0].endsWith('.')) << messages_[0].toStdString();
}

TEST_F(PaletteTest, SaveOffersTheShownPaletteAndReturnsTheCombo)
{
    auto picker = make_picker();
    QString const target = folder_.filePath("basic.gpl");
    answer_dialogs_with(target);
    run_action(*picker, "save");
    EXPECT_EQ(choice(*picker), "basic");
    velmor::Palette const saved = velmor::palette_io::read_palette_file(target.toStdString());
    ASSERT_EQ(saved.colors.size(), 32u);
    EXPECT_EQ(saved.colors[9], (velmor::RgbColor{0xff, 0x80, 0x00}));
    EXPECT_TRUE(messages_.isEmpty());

    // An empty shown palette saves nothing and opens no dialog.
    velmor::ui::set_color_picker_document_palette(reds(2), false);
    choose(*picker, "current");
    velmor::ui::set_color_picker_document_palette({}, false);
    QString const unused = folder_.filePath("never.gpl");
    answer_dialogs_with(unused);
    run_action(*picker, "save");
    EXPECT_EQ(choice(*picker), "current");
    EXPECT_TRUE(grid(*picker)->colors().empty());
    EXPECT_FALSE(QFile::exists(unused));
}

} // namespace
