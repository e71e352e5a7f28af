// Every text a person meets fits its control, in English and in Japanese: the
// dialogs each menu entry opens at their opening size, on every page their
// tabs and page lists turn to, each as wide as its title beside the frame's
// buttons; the docks at the column's default width; and the options bar of
// every tool, which also keeps one height so the workspace under it never
// moves.
#include "ui/main_window/main_window.h"

#include "tests/support/clipped_texts.h"
#include "tests/support/dialog_pages.h"
#include "tests/support/language_for_test.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "tests/ui/main_window/support/menu_entries.h"
#include "ui/main_window/tools/tool_table.h"
#include "ui/shell/localization/localization_manager.h"
#include "ui/panels/palette/palette_swatch_grid.h"
#include "ui/shell/settings/app_settings.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string_view>

#include <memory>

namespace {

using namespace velmor;
using namespace velmor::ui;

class TextsFit : public ::testing::TestWithParam<char const*> {
protected:
    void SetUp() override
    {
        test::test_application();
        test::clear_test_settings();
        language_ = std::make_unique<test::LanguageForTest>(QString::fromLatin1(GetParam()));
        ASSERT_TRUE(language_->chosen());
        window = std::make_unique<MainWindow>();
        // The window's first size on a screen that holds it (the test screen
        // is smaller).
        window->resize(1280, 860);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        language_.reset();
    }

    std::unique_ptr<MainWindow> window;

private:
    std::unique_ptr<test::LanguageForTest> language_;
};

// A folder with a picture and a layered file, so the file dialogs' size,
// type and date columns have something to show.
class FilledFolder {
public:
    FilledFolder()
    {
        QFile::copy(QStringLiteral(VELMOR_FIXTURES_DIR "/psd/layer_effects.psd"), folder_.filePath("layer_effects.psd"));
        QFile picture(folder_.filePath("holiday photograph.png"));
        if (picture.open(QIODevice::WriteOnly)) {
            picture.write(QByteArray(84'000, 'x'));
        }
    }
    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
};

// The file list of a toolkit file dialog, shown on `folder` once its model
// has read it.
void show_folder(QFileDialog& dialog, QString const& folder)
{
    dialog.setDirectory(folder);
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (list == nullptr) {
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(list->model()->rowCount(list->rootIndex()) >= 2, 3000);
    QTest::qWait(50);
}

// What a frame's title bar needs for the title: the text in the bold face
// window managers draw it in, beside the frame's icon and three buttons.
int title_bar_width(QWidget const& window)
{
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + 120;
}

TEST_P(TextsFit, InEveryDialogTheMenusOpen)
{
    FilledFolder const folder;
    QStringList clipped;
    QStringList const opened = test::look_at_every_dialog(*window, [&](QWidget& shown, QString const& entry) {
        if (auto* files = qobject_cast<QFileDialog*>(&shown)) {
            show_folder(*files, folder.path());
        } else {
            QTest::qWait(150); // what a dialog fills in once it shows (the gallery's looks)
        }
        QPointer<QWidget> const guarded(&shown);
        if (!guarded) {
            return;
        }
        test::for_every_page(shown, [&](QString const& page) {
            QString const where = QStringLiteral("%1 (%2%3)").arg(entry, shown.objectName(), page);
            for (QString const& cut : test::clipped_texts(shown)) {
                clipped << QStringLiteral("%1: %2").arg(where, cut);
            }
            if (int const needed = title_bar_width(shown); shown.width() < needed) {
                clipped << QStringLiteral("%1: %2 px wide, its title \"%3\" needs %4")
                               .arg(where)
                               .arg(shown.width())
                               .arg(shown.windowTitle())
                               .arg(needed);
            }
        });
    });
    // The walk reached the dialogs of each family.
    for (char const* name : {"velmorNewDocumentDialog", "openFileDialog", "saveAsFileDialog", "velmorPrintDialog",
             "velmorCurvesDialog", "velmorCanvasSizeDialog", "filterGalleryDialog", "velmorFilterDialog",
             "velmorLayerStyleDialog", "velmorPreferencesDialog"}) {
        EXPECT_TRUE(opened.contains(QString::fromLatin1(name))) << name;
    }
    clipped.removeDuplicates();
    EXPECT_TRUE(clipped.isEmpty()) << clipped.size() << " cut texts:\n" << clipped.join(QLatin1Char('\n')).toStdString();
}

// Each section of the dock column opened on its own, as a person opens it by
// its arrow, at the column's default width. The Layers section's rows are the
// Layers panel's own business and checked with it. The document is an
// indexed picture whose 256 colours hold duplicates, its palette in use and
// its first colour chosen: the longest readout the palette gives.
TEST_P(TextsFit, InEveryDockSectionAtTheDefaultWidth)
{
    app_settings().setValue(QStringLiteral("imports/adoptIndexedPalette"), QStringLiteral("always"));
    window->open_document_paths({QStringLiteral(VELMOR_FIXTURES_DIR "/images/bmp/bmpsuite/g/pal8os2.bmp")});
    QTRY_VERIFY_WITH_TIMEOUT(!window->displayed_palette_colors().empty(), 5000);
    QTest::qWait(20);
    QStringList clipped;
    for (char const* key : {"channels", "history", "properties", "info", "palette"}) {
        auto* dock = window->findChild<QDockWidget*>(QString::fromLatin1(key) + QStringLiteral("Dock"));
        auto* arrow = window->findChild<QToolButton*>(QString::fromLatin1(key) + QStringLiteral("DockCollapseButton"));
        ASSERT_NE(dock, nullptr) << key;
        ASSERT_NE(arrow, nullptr) << key;
        dock->raise();
        QTest::qWait(20);
        bool const was_open = arrow->isChecked();
        if (!was_open) {
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                arrow->mapTo(window.get(), arrow->rect().center()));
            QTest::qWait(50);
            ASSERT_TRUE(arrow->isChecked()) << key;
        }
        if (auto* swatches = static_cast<PaletteSwatchGrid*>(dock->findChild<QWidget*>(QStringLiteral("paletteSwatchGrid"))); swatches != nullptr && swatches->isVisible()) {
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, swatches->mapTo(window.get(), QPoint(4, 4)));
            QTest::qWait(20);
            EXPECT_EQ(swatches->selected_index(), 0);
        }
        // Properties and Palette scroll when the column is shorter than their
        // content (the test window is smaller than a desktop's); what they
        // scroll away is reached by scrolling, not cut.
        bool const scrolls = std::string_view(key) == "properties" || std::string_view(key) == "palette";
        for (QString const& cut :
            test::clipped_texts(*dock, scrolls ? test::ScrolledAway::allowed : test::ScrolledAway::cut)) {
            clipped << QStringLiteral("%1: %2").arg(QString::fromLatin1(key), cut);
        }
        if (!was_open) {
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                arrow->mapTo(window.get(), arrow->rect().center()));
            QTest::qWait(50);
        }
    }
    EXPECT_TRUE(clipped.isEmpty()) << clipped.size() << " cut texts:\n" << clipped.join(QLatin1Char('\n')).toStdString();
}

// Every tool's options fit the bar at the window's first size, and the bar
// keeps one height from tool to tool (that of the tool needing the most
// rows), so the workspace below it stays where it is.
TEST_P(TextsFit, OnTheOptionsBarOfEveryToolAtOneHeight)
{
    window->reset_document(64, 48, Qt::white, QStringLiteral("Untitled"), 72);
    auto* bar = window->findChild<QToolBar*>(QStringLiteral("Options"));
    ASSERT_NE(bar, nullptr);
    QWidget* workspace = window->centralWidget();
    ASSERT_NE(workspace, nullptr);
    window->activate_tool(CanvasTool::Move);
    QTest::qWait(20);
    int const height = bar->height();
    QRect const place = workspace->geometry();
    QStringList clipped;
    for (int tool = 0; tool < canvas_tool_count; ++tool) {
        window->activate_tool(static_cast<CanvasTool>(tool));
        QTest::qWait(20);
        QString const name = QStringLiteral("tool %1").arg(tool);
        if (bar->height() != height) {
            clipped << QStringLiteral("%1: the options bar is %2 px high, not %3").arg(name).arg(bar->height()).arg(height);
        }
        if (workspace->geometry() != place) {
            clipped << QStringLiteral("%1: the workspace moved from y %2 to %3").arg(name).arg(place.y()).arg(workspace->y());
        }
        for (QString const& cut : test::clipped_texts(*bar)) {
            clipped << QStringLiteral("%1: %2").arg(name, cut);
        }
    }
    clipped.removeDuplicates();
    EXPECT_TRUE(clipped.isEmpty()) << clipped.size() << " faults:\n" << clipped.join(QLatin1Char('\n')).toStdString();
}

// The Dynamics popup of the brush's options: every choice and label whole,
// the sliders of all its groups starting and ending at one x, and the two
// flip boxes apart by more than a word space.
TEST_P(TextsFit, InTheBrushDynamicsPopupWithAlignedColumns)
{
    window->reset_document(64, 48, Qt::white, QStringLiteral("Untitled"), 72);
    window->activate_tool(CanvasTool::Brush);
    QTest::qWait(20);
    auto* button = window->findChild<QToolButton*>(QStringLiteral("brushDynamicsButton"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, button->mapTo(window.get(), button->rect().center()));
    QFrame* popup = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        popup = button->findChild<QFrame*>(QStringLiteral("brushDynamicsPopup"));
        return popup != nullptr && popup->isVisible();
    }));
    QTest::qWait(20);
    QStringList faults = test::clipped_texts(*popup);
    QList<QSlider*> const sliders = popup->findChildren<QSlider*>();
    ASSERT_GE(sliders.size(), 9);
    auto span = [popup](QSlider* slider) {
        QPoint const left = slider->mapTo(popup, QPoint());
        return std::pair {left.x(), left.x() + slider->width()};
    };
    for (QSlider* slider : sliders) {
        if (span(slider) != span(sliders.front())) {
            faults << QStringLiteral("%1 runs from x %2 to %3, %4 from %5 to %6")
                          .arg(slider->objectName())
                          .arg(span(slider).first)
                          .arg(span(slider).second)
                          .arg(sliders.front()->objectName())
                          .arg(span(sliders.front()).first)
                          .arg(span(sliders.front()).second);
        }
    }
    auto* flip_x = popup->findChild<QWidget*>(QStringLiteral("dynamicsFlipXCheck"));
    auto* flip_y = popup->findChild<QWidget*>(QStringLiteral("dynamicsFlipYCheck"));
    ASSERT_NE(flip_x, nullptr);
    ASSERT_NE(flip_y, nullptr);
    int const gap = flip_y->mapTo(popup, QPoint()).x() - flip_x->mapTo(popup, QPoint(flip_x->sizeHint().width(), 0)).x();
    if (gap < 2 * flip_x->fontMetrics().horizontalAdvance(QLatin1Char(' ')) + 8) {
        faults << QStringLiteral("the flip boxes are %1 px apart").arg(gap);
    }
    popup->close();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// After a live switch to the other language the options bar is as high as in
// a window built in that language, for every tool: no row left empty by the
// longer texts of the first, none missing for the longer ones of the second.
TEST_P(TextsFit, TheOptionsBarHeightAfterALanguageSwitch)
{
    QString const other = QLatin1String(GetParam()) == QLatin1String("ja") ? QStringLiteral("en") : QStringLiteral("ja");
    auto* bar = window->findChild<QToolBar*>(QStringLiteral("Options"));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(ui::LocalizationManager::instance().set_language(other, false));
    QTest::qWait(50);
    std::map<int, int> switched;
    for (int tool = 0; tool < canvas_tool_count; ++tool) {
        window->activate_tool(static_cast<CanvasTool>(tool));
        QTest::qWait(10);
        switched[tool] = bar->height();
    }
    window.reset();
    MainWindow built;
    built.resize(1280, 860);
    built.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&built));
    auto* built_bar = built.findChild<QToolBar*>(QStringLiteral("Options"));
    ASSERT_NE(built_bar, nullptr);
    QStringList faults;
    for (int tool = 0; tool < canvas_tool_count; ++tool) {
        built.activate_tool(static_cast<CanvasTool>(tool));
        QTest::qWait(10);
        if (built_bar->height() != switched[tool]) {
            faults << QStringLiteral("tool %1: %2 px switched, %3 px built").arg(tool).arg(switched[tool]).arg(built_bar->height());
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The lines `label` draws, the joiners that keep words whole left out.
QStringList drawn_lines(QLabel& label)
{
    test::clipped_detail::DrawnTexts device(label.size());
    label.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    QStringList lines = device.lines();
    for (QString& line : lines) {
        line.remove(QChar(0x2060));
    }
    return lines;
}

// The Properties section wraps its lines between words at the dock column's
// width, never inside one ("不 / 透明度", "ズー / ム").
TEST_P(TextsFit, PropertiesLinesBreakBetweenWords)
{
    bool const japanese = QLatin1String(GetParam()) == QLatin1String("ja");
    QStringList const words = japanese
        ? QStringList {QString::fromUtf8("不透明度"), QString::fromUtf8("ピクセル"), QString::fromUtf8("ズーム"),
              QString::fromUtf8("通常"), QString::fromUtf8("ソフト"), QString::fromUtf8("ドキュメント"),
              QString::fromUtf8("チャンネル"), QString::fromUtf8("保存済み")}
        : QStringList {QStringLiteral("Opacity"), QStringLiteral("Pixel"), QStringLiteral("Zoom"), QStringLiteral("Normal")};
    window->reset_document(1024, 768, Qt::white, QStringLiteral("Untitled"), 300);
    window->activate_tool(CanvasTool::Brush);
    auto* dock = window->findChild<QDockWidget*>(QStringLiteral("propertiesDock"));
    auto* arrow = window->findChild<QToolButton*>(QStringLiteral("propertiesDockCollapseButton"));
    ASSERT_NE(dock, nullptr);
    ASSERT_NE(arrow, nullptr);
    if (!arrow->isChecked()) {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, arrow->mapTo(window.get(), arrow->rect().center()));
        QTest::qWait(50);
    }
    QStringList broken;
    for (QLabel* label : dock->findChildren<QLabel*>()) {
        if (!label->isVisible() || !label->wordWrap()) {
            continue;
        }
        QString const text = QString(label->text()).remove(QChar(0x2060));
        QStringList const lines = drawn_lines(*label);
        for (QString const& word : words) {
            bool const whole = std::any_of(lines.begin(), lines.end(), [&](QString const& line) { return line.contains(word); });
            if (text.contains(word) && !whole) {
                broken << QStringLiteral("%1: \"%2\" in %3").arg(label->objectName(), word, lines.join(QStringLiteral(" / ")));
            }
        }
    }
    EXPECT_TRUE(broken.isEmpty()) << broken.join(QLatin1Char('\n')).toStdString();
}

// The field that captures a new shortcut on the Hotkeys page shows its prompt
// whole while it waits for the keys.
TEST_P(TextsFit, InTheShortcutCaptureField)
{
    QStringList cut;
    bool captured = false;
    auto const driver = test::when_dialog_shown(QStringLiteral("velmorPreferencesDialog"), [&](QDialog& dialog) {
        auto* bar = dialog.findChild<QTabBar*>();
        ASSERT_NE(bar, nullptr);
        int const last = bar->count() - 1;
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, bar->mapTo(&dialog, bar->tabRect(last).center()));
        QTest::qWait(30);
        QPushButton* chip = nullptr;
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (chip == nullptr && button->objectName().startsWith(QLatin1String("hotkeyChip.")) && button->isVisible()
                && !button->visibleRegion().isEmpty()) {
                chip = button;
            }
        }
        ASSERT_NE(chip, nullptr);
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, chip->mapTo(&dialog, chip->rect().center()));
        QTest::qWait(30);
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("hotkeyCaptureEdit"));
        ASSERT_NE(field, nullptr);
        captured = field->isVisible() && field->text().isEmpty();
        cut = test::clipped_detail::elided_drawings(field, {field->placeholderText()});
        QTest::keyClick(field, Qt::Key_Escape);
        dialog.reject();
    });
    window->show_preferences();
    EXPECT_TRUE(captured);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, TextsFit, ::testing::Values("en", "ja"),
    [](::testing::TestParamInfo<char const*> const& info) { return std::string(info.param); });

} // namespace
