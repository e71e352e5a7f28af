#include "ui/main_window/main_window.h"

#include "formats/export/sprite_sheet.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/window_suite.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Answers each modal dialog the commands open by its object name, once.
class SpriteModalAnswers {
public:
    explicit SpriteModalAnswers(std::map<QString, std::function<void(QDialog&)>> answers)
        : answers_(std::move(answers))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || std::find(answered_.begin(), answered_.end(), dialog) != answered_.end()) {
                return;
            }
            answered_.push_back(dialog);
            seen.push_back(dialog->objectName());
            auto const answer = answers_.find(dialog->objectName());
            if (answer == answers_.end()) {
                dialog->reject();
                return;
            }
            answer->second(*dialog);
        });
        timer_.start();
    }

    std::vector<QString> seen;

private:
    std::map<QString, std::function<void(QDialog&)>> answers_;
    std::vector<QPointer<QDialog>> answered_;
    QTimer timer_;
};

std::function<void(QDialog&)> choose_sprite_file(QString const& path)
{
    return [path](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(path);
        QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
    };
}

std::function<void(QDialog&)> set_sprite_spins(std::map<QString, int> values)
{
    return [values](QDialog& dialog) {
        for (auto const& [name, value] : values) {
            auto* spin = dialog.findChild<QSpinBox*>(name);
            ASSERT_NE(spin, nullptr) << name.toStdString();
            spin->setValue(value);
        }
        QMetaObject::invokeMethod(&dialog, "accept", Qt::QueuedConnection);
    };
}

class SpriteCommands : public test::WindowSuite<SpriteCommands> {
protected:
    static void SetUpTestSuite()
    {
        test::WindowSuite<SpriteCommands>::SetUpTestSuite();
        window->show();
    }
    void SetUp() override { window->reset_document(16, 16, Qt::white, "New document", 72); }
};

TEST_F(SpriteCommands, ImportTurnsDrawnCellsIntoFramesOfANewDocument)
{
    QTemporaryDir folder;
    QImage sheet(48, 16, QImage::Format_RGBA8888);
    sheet.fill(Qt::transparent);
    sheet.setPixelColor(3, 3, QColor(200, 0, 0));
    sheet.setPixelColor(40, 9, QColor(0, 200, 0));
    QString const path = folder.filePath("walk.png");
    ASSERT_TRUE(sheet.save(path));
    SpriteModalAnswers answers({{"spriteSheetImportFileDialog", choose_sprite_file(path)},
        {"spriteSheetImportDialog",
            set_sprite_spins({{"spriteSheetCellWidthSpin", 16}, {"spriteSheetCellHeightSpin", 16}})}});
    window->import_sprite_sheet();
    EXPECT_EQ(answers.seen, (std::vector<QString>{"spriteSheetImportFileDialog", "spriteSheetImportDialog"}));
    EXPECT_EQ(window->session().title, "Sprite Frames");
    Document const& frames = window->document();
    EXPECT_EQ(frames.width(), 16);
    ASSERT_EQ(frames.layers().size(), 2u);
    EXPECT_EQ(frames.layers()[0].name(), "Frame 1");
    EXPECT_TRUE(frames.layers()[0].visible());
    EXPECT_EQ(frames.layers()[1].name(), "Frame 2");
    EXPECT_FALSE(frames.layers()[1].visible());
    EXPECT_EQ(frames.layers()[1].pixels().pixel(8, 9)[1], 200);
    EXPECT_EQ(window->statusBar()->currentMessage(), "Imported 2 frames from " + path);
}

TEST_F(SpriteCommands, ExportWritesTheVisibleLayersAsOnePaddedSheet)
{
    QTemporaryDir folder;
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Velmor", "Velmor").setValue("lastSaveDirectory", folder.path());
    window->document().add_pixel_layer("Second", PixelBuffer(16, 16, PixelFormat::rgba8()));
    ASSERT_EQ(sprite_sheet_frame_count(window->document()), 3) << "the new document's two layers and one more";
    QString const path = folder.filePath("walk-sheet.png");
    SpriteModalAnswers answers({{"spriteSheetExportDialog", set_sprite_spins({{"spriteSheetPaddingSpin", 2}})},
        {"spriteSheetExportFileDialog", choose_sprite_file(path)},
        {"exportScaleOptionsDialog", set_sprite_spins({})}});
    window->export_sprite_sheet();
    EXPECT_EQ(answers.seen,
        (std::vector<QString>{"spriteSheetExportDialog", "spriteSheetExportFileDialog", "exportScaleOptionsDialog"}));
    QImage const written(path);
    // Three 16 x 16 frames in two columns (the starting square grid) with 2
    // pixels around and between them.
    EXPECT_EQ(written.size(), QSize(38, 38));
    EXPECT_EQ(window->statusBar()->currentMessage(), "Exported sprite sheet " + path);
}

// A sheet written over the document's own file leaves that file without the
// document's layers: the document must still count as unsaved, so closing it
// asks before anything is lost.
TEST_F(SpriteCommands, ASheetOverTheDocumentsOwnFileLeavesItUnsaved)
{
    QTemporaryDir folder;
    QString const path = folder.filePath("hero.png");
    QImage own(16, 16, QImage::Format_RGBA8888);
    own.fill(Qt::white);
    ASSERT_TRUE(own.save(path));
    window->session().path = path;
    window->session().title = "hero.png";
    window->document().add_pixel_layer("Second", PixelBuffer(16, 16, PixelFormat::rgba8()));
    ASSERT_FALSE(window->isWindowModified());
    SpriteModalAnswers answers({{"spriteSheetExportDialog", set_sprite_spins({})},
        {"spriteSheetExportFileDialog", choose_sprite_file(path)},
        {"", [](QDialog& dialog) { static_cast<QMessageBox&>(dialog).button(QMessageBox::Yes)->click(); }},
        {"exportScaleOptionsDialog", set_sprite_spins({})}});
    window->export_sprite_sheet();
    ASSERT_EQ(window->statusBar()->currentMessage(), "Exported sprite sheet " + path);
    EXPECT_GT(QImage(path).width(), 16);
    EXPECT_TRUE(window->isWindowModified());
}

} // namespace
