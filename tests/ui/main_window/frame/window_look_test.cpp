#include "ui/main_window/main_window.h"

#include "tests/support/picture_measures.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/user_input.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "tests/ui/main_window/support/wide_screen.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/canvas_tool.h"
#include "ui/main_window/frame/window_style_sheet.h"
#include "ui/main_window/tools/tool_table.h"
#include "ui/shell/dialogs/dialog_widgets.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/icons/app_icons.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

QWidget* shown_tool_tip_label()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && QLatin1String(widget->metaObject()->className()) == QLatin1String("QTipLabel")) {
            return widget;
        }
    }
    return nullptr;
}

int largest_channel_difference(QColor const& a, QColor const& b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// A window wide enough for every tool's options in one row.
std::unique_ptr<MainWindow> shown_wide_window()
{
    test::clear_test_settings();
    auto window = std::make_unique<MainWindow>();
    window->resize(1900, 1100);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

// The platform's tool tip is black on pale yellow; the window's is its own
// dark panel with light text, like its menus.
TEST(WindowLook, ToolTipsTakeTheStyleSheetsDarkColours)
{
    test::test_application();
    test::clear_test_settings();
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* anchor = window.findChild<QWidget*>(QStringLiteral("statusZoomEdit"));
    ASSERT_NE(anchor, nullptr);

    QToolTip::showText(anchor->mapToGlobal(QPoint(4, 4)), QStringLiteral("Zoom percentage"), anchor);
    QWidget* tip = shown_tool_tip_label();
    ASSERT_NE(tip, nullptr);
    QImage const picture = tip->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    // Inside the 1-pixel border, in the padding left of the text.
    EXPECT_EQ(picture.pixelColor(2, picture.height() / 2).name(), QStringLiteral("#1f1f1f"));
    EXPECT_EQ(picture.pixelColor(0, picture.height() / 2).name(), QStringLiteral("#5a5a5a"));
    int brightest = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 1; x < picture.width() - 1; ++x) {
            brightest = std::max(brightest, qGray(picture.pixel(x, y)));
        }
    }
    EXPECT_GE(brightest, 200) << "the text is light on the dark panel";
    QToolTip::hideText();
}

// The trough repeats the dither tile: a tile that divides the 16-pixel bar
// at scale 1 and 2, in two tones close to the trough's colour, every row and
// column alike (a frame or a seam shows as a row or column unlike the rest).
TEST(WindowLook, ScrollBarDitherTileRepeatsWithoutSeamOrFrame)
{
    test::test_application();
    ensure_icon_resources();
    QColor const trough(0x26, 0x26, 0x26);
    for (int const scale : {1, 2}) {
        SCOPED_TRACE(scale);
        QImageReader reader(QStringLiteral(":/velmor/icons/scroll-dither.svg"));
        QSize const logical = reader.size();
        ASSERT_TRUE(logical.isValid()) << reader.errorString().toStdString();
        EXPECT_EQ(16 % logical.width(), 0);
        EXPECT_EQ(16 % logical.height(), 0);
        reader.setScaledSize(logical * scale);
        QImage const tile = reader.read().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(tile.size(), logical * scale);

        QSet<QRgb> tones;
        std::vector<int> row_sums(static_cast<std::size_t>(tile.height()), 0);
        std::vector<int> column_sums(static_cast<std::size_t>(tile.width()), 0);
        for (int y = 0; y < tile.height(); ++y) {
            for (int x = 0; x < tile.width(); ++x) {
                QColor const pixel = tile.pixelColor(x, y);
                EXPECT_LE(largest_channel_difference(pixel, trough), 10) << x << "," << y;
                tones.insert(pixel.rgb());
                row_sums[static_cast<std::size_t>(y)] += qGray(pixel.rgb());
                column_sums[static_cast<std::size_t>(x)] += qGray(pixel.rgb());
            }
        }
        EXPECT_EQ(tones.size(), 2) << "crisp dither dots, no blended edge pixels";
        EXPECT_EQ(std::set<int>(row_sums.begin(), row_sums.end()).size(), 1u);
        EXPECT_EQ(std::set<int>(column_sums.begin(), column_sums.end()).size(), 1u);
    }

    // A real bar in the window's style: the trough below the handle holds
    // only the tile's tones.
    QWidget host;
    host.setStyleSheet(main_window_style_sheet());
    QScrollBar bar(Qt::Vertical, &host);
    bar.setRange(0, 1000);
    bar.setPageStep(10);
    bar.setGeometry(0, 0, 16, 240);
    host.resize(16, 240);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QImage const picture = bar.grab().toImage();
    ASSERT_EQ(picture.width(), 16);
    for (int y = 120; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            ASSERT_LE(largest_channel_difference(picture.pixelColor(x, y), trough), 10) << x << "," << y;
        }
    }
}

// Every tool shows its controls in a bar of the same height, so the canvas
// below never moves when the tool changes.
TEST(WindowLook, OptionsBarKeepsOneHeightForEveryTool)
{
    if (!test::run_on_wide_test_screen()) {
        return;
    }
    std::unique_ptr<MainWindow> const shown = shown_wide_window();
    MainWindow& window = *shown;
    auto* bar = window.findChild<QToolBar*>(QStringLiteral("Options"));
    ASSERT_NE(bar, nullptr);

    std::map<int, std::vector<QString>> tools_by_height;
    for (int value = 0; value < canvas_tool_count; ++value) {
        auto const tool = static_cast<CanvasTool>(value);
        window.activate_tool(tool);
        QTest::qWait(0);
        QCoreApplication::processEvents();
        tools_by_height[bar->height()].push_back(tool_name(tool));
    }
    EXPECT_EQ(tools_by_height.size(), 1u) << [&] {
        std::string text;
        for (auto const& [height, tools] : tools_by_height) {
            text += std::to_string(height) + ":";
            for (QString const& name : tools) {
                text += " " + name.toStdString();
            }
            text += "\n";
        }
        return text;
    }();
}

// Labels of the bar sit on their field's line: the same vertical centre.
TEST(WindowLook, OptionsBarLabelsAreCentredOnTheirFields)
{
    if (!test::run_on_wide_test_screen()) {
        return;
    }
    std::unique_ptr<MainWindow> const shown = shown_wide_window();
    MainWindow& window = *shown;
    for (CanvasTool const tool : {CanvasTool::Brush, CanvasTool::Marquee, CanvasTool::Type, CanvasTool::Gradient}) {
        window.activate_tool(tool);
        QTest::qWait(0);
        for (QWidget* label : window.findChildren<QWidget*>()) {
            if (!label->property("optionLabel").toBool() || !label->isVisible()) {
                continue;
            }
            QWidget* const parent = label->parentWidget();
            QList<QWidget*> const siblings = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            QWidget* field = nullptr;
            for (QWidget* sibling : siblings) {
                if (sibling != label && sibling->isVisible() && sibling->x() >= label->geometry().right()
                    && (field == nullptr || sibling->x() < field->x()) && sibling->y() < label->geometry().bottom()
                    && sibling->geometry().bottom() > label->y()) {
                    field = sibling;
                }
            }
            ASSERT_NE(field, nullptr) << label->property("text").toString().toStdString();
            EXPECT_LE(std::abs(label->geometry().center().y() - field->geometry().center().y()), 1)
                << tool_name(tool).toStdString() << " " << label->property("text").toString().toStdString();
        }
    }
}

// The brush tip picker sits at the bar's tip height, and the Dynamics button
// wears a blue frame as soon as the tip it edits carries dynamics, so a
// person sees at a glance that strokes will vary.
TEST(WindowLook, BrushTipPickerHeightAndDynamicsFrameComeFromTheSheet)
{
    if (!test::run_on_wide_test_screen()) {
        return;
    }
    std::unique_ptr<MainWindow> const shown = shown_wide_window();
    MainWindow& window = *shown;
    window.activate_tool(CanvasTool::Brush);
    QTest::qWait(0);
    auto* picker = window.findChild<QToolButton*>(QStringLiteral("brushTipPicker"));
    auto* dynamics = window.findChild<QToolButton*>(QStringLiteral("brushDynamicsButton"));
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(dynamics, nullptr);
    ASSERT_TRUE(picker->isVisible());
    ASSERT_TRUE(dynamics->isVisible());
    EXPECT_EQ(picker->height(), 20);

    QColor const frame(0x6b, 0xb3, 0xff);
    auto edge_colour = [&] {
        QImage const picture = dynamics->grab().toImage();
        return picture.pixelColor(0, picture.height() / 2);
    };
    EXPECT_GT(largest_channel_difference(edge_colour(), frame), 40) << "no frame while the tip has no dynamics";

    ASSERT_TRUE(test::click_as_user(dynamics));
    QFrame* popup = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        popup = dynamics->findChild<QFrame*>(QStringLiteral("brushDynamicsPopup"));
        return popup != nullptr && popup->isVisible();
    }));
    auto* jitter = popup->findChild<QSpinBox*>(QStringLiteral("dynamicsSizeJitterSpin"));
    ASSERT_NE(jitter, nullptr);
    jitter->setValue(40);
    popup->close();
    QTest::qWait(0);
    EXPECT_TRUE(dynamics->property("dynamicsActive").toBool());
    EXPECT_LE(largest_channel_difference(edge_colour(), frame), 10);
}

struct AskingBox {
    char const* name;
    std::function<void(MainWindow&, QString const&)> ask;
};

// Every question and error box is a child of the window that asks and opens
// centred over it, wherever that window stands.
TEST(WindowLook, MessageBoxesOpenCentredOverTheAskingWindow)
{
    if (!test::run_on_wide_test_screen()) {
        return;
    }
    test::clear_test_settings();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    AskingBox const boxes[] = {
        {"flattenLayersMessageBox",
            [](MainWindow& window, QString const& where) {
                window.save_document_to_path(where + QStringLiteral("/flat.png"), std::nullopt, false);
            }},
        {"saveChangesMessageBox",
            [](MainWindow& window, QString const&) {
                window.mark_session_modified(window.session());
                window.confirm_close_session(window.session());
            }},
        {"openFailedMessageBox",
            [](MainWindow& window, QString const& where) {
                window.open_document_path(where + QStringLiteral("/missing.png"));
            }},
    };
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.move(560, 240);
    QTest::qWait(0);
    for (AskingBox const& box : boxes) {
        SCOPED_TRACE(box.name);
        QWidget* parent = nullptr;
        QRect shown_frame;
        QRect const window_frame = window.frameGeometry();
        auto const driver = test::when_dialog_shown(QLatin1String(box.name), [&](QDialog& dialog) {
            parent = dialog.parentWidget();
            shown_frame = dialog.frameGeometry();
            // Answered with Escape, as a user leaves it: the box's own way
            // out, so no save dialog follows the unsaved-changes question.
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        box.ask(window, folder.path());
        EXPECT_EQ(parent, &window);
        ASSERT_TRUE(shown_frame.isValid());
        QPoint const offset = shown_frame.center() - window_frame.center();
        EXPECT_LE(std::abs(offset.x()), 2) << shown_frame.x() << " in " << window_frame.x();
        EXPECT_LE(std::abs(offset.y()), 2) << shown_frame.y() << " in " << window_frame.y();
    }
}

// A report's details ("Show Details...") open to lines a person reads at a
// glance: a field of several lines, the first six of these notes shown
// without scrolling.
TEST(WindowLook, AMessageBoxsDetailsOpenToAReadableHeight)
{
    test::test_application();
    test::clear_test_settings();
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QStringList notes;
    for (int note = 1; note <= 12; ++note) {
        notes << QStringLiteral("Brush %1 uses a computed tip; a sampled copy was imported instead.").arg(note);
    }
    int shown_lines = 0;
    bool scrolls_sideways = true;
    auto const driver = test::when_dialog_shown(QStringLiteral("detailsMessageBox"), [&](QDialog& dialog) {
        QPushButton* details = nullptr;
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text().contains(QLatin1String("Details"))) {
                details = button;
            }
        }
        ASSERT_NE(details, nullptr);
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, details->mapTo(&dialog, details->rect().center()));
        QTest::qWait(50);
        auto* field = dialog.findChild<QTextEdit*>();
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->isVisible());
        shown_lines = field->viewport()->height() / field->fontMetrics().lineSpacing();
        scrolls_sideways = field->horizontalScrollBar()->isVisible();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    QMessageBox box(QMessageBox::Information, QStringLiteral("Import Brushes"), QStringLiteral("Imported 12 brushes."),
        QMessageBox::Ok, &window);
    box.setObjectName(QStringLiteral("detailsMessageBox"));
    set_message_details(box, notes.join(QLatin1Char('\n')));
    exec_dialog(box);
    EXPECT_GE(shown_lines, 6);
    EXPECT_FALSE(scrolls_sideways);
}

// A message speaks of the document that gave it: a new document's own
// message shows, and switching to another tab clears what the last one said.
TEST(WindowLook, SwitchingTabsClearsTheLastTabsMessage)
{
    test::test_application();
    test::clear_test_settings();
    MainWindow window;
    QTabWidget* tabs = window.document_tabs();
    EXPECT_EQ(window.statusBar()->currentMessage(), "Ready");
    window.statusBar()->showMessage(QStringLiteral("Converted to a smart object"));

    window.reset_document(64, 48, Qt::white, QStringLiteral("New document"), 72);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(window.statusBar()->currentMessage(), "Created 64 x 48 document");
    window.statusBar()->showMessage(QStringLiteral("Opened the second"));
    for (int index : {0, 1, 0}) {
        tabs->setCurrentIndex(index);
        EXPECT_EQ(window.statusBar()->currentMessage(), "") << "tab " << index;
        window.statusBar()->showMessage(QStringLiteral("Inverted layer mask"));
    }
}

// A disabled control must not look like one that works: the window's rules
// for buttons and input fields would otherwise draw both alike. Each kind is
// drawn enabled and disabled with the same content in a dialog under the
// window; the disabled one's brightest pixels are dimmed: the text, or on a
// slider, which has none, the handle's edge (its filled groove turns grey).
TEST(WindowLook, ADisabledControlLooksDisabled)
{
    test::test_application();
    test::clear_test_settings();
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    struct Kind {
        char const* name;
        int dimmed_by;
        std::function<QWidget*(QWidget*)> make;
    };
    std::vector<Kind> const kinds{
        {"push button", 40, [](QWidget* parent) { return new QPushButton(QStringLiteral("Print"), parent); }},
        {"spin box", 40,
            [](QWidget* parent) {
                auto* spin = new QSpinBox(parent);
                spin->setRange(0, 500);
                spin->setValue(250);
                return spin;
            }},
        {"dialog spin box", 40,
            [](QWidget* parent) {
                auto* spin = new QDoubleSpinBox(parent);
                spin->setSuffix(QStringLiteral(" in"));
                spin->setValue(1.25);
                configure_dialog_spinbox(spin, 90);
                return spin;
            }},
        {"line edit", 40, [](QWidget* parent) { return new QLineEdit(QStringLiteral("Layer 1"), parent); }},
        {"combo box", 40,
            [](QWidget* parent) {
                auto* combo = new QComboBox(parent);
                combo->addItem(QStringLiteral("Pixels"));
                return combo;
            }},
        {"slider", 20,
            [](QWidget* parent) {
                auto* slider = new QSlider(Qt::Horizontal, parent);
                slider->setRange(0, 100);
                slider->setValue(50);
                slider->setMinimumWidth(120);
                return slider;
            }},
        {"options bar slider", 20,
            [](QWidget* parent) {
                auto* bar = new QToolBar(parent);
                bar->setObjectName(QStringLiteral("Options"));
                auto* slider = new QSlider(Qt::Horizontal, bar);
                slider->setRange(0, 100);
                slider->setValue(50);
                slider->setMinimumWidth(120);
                bar->addWidget(slider);
                return slider;
            }},
        {"options bar field", 40,
            [](QWidget* parent) {
                auto* bar = new QToolBar(parent);
                bar->setObjectName(QStringLiteral("Options"));
                auto* spin = new QSpinBox(bar);
                spin->setValue(25);
                configure_toolbar_spinbox(spin, 52);
                bar->addWidget(spin);
                return spin;
            }},
    };
    for (Kind const& kind : kinds) {
        SCOPED_TRACE(kind.name);
        QDialog dialog(&window);
        auto* layout = new QVBoxLayout(&dialog);
        QWidget* enabled = kind.make(&dialog);
        QWidget* disabled = kind.make(&dialog);
        disabled->setEnabled(false);
        for (QWidget* control : {enabled, disabled}) {
            // A control in a bar of its own comes with its bar.
            QWidget* row = control;
            while (row->parentWidget() != &dialog) {
                row = row->parentWidget();
            }
            layout->addWidget(row);
        }
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QImage const on = enabled->grab().toImage();
        QImage const off = disabled->grab().toImage();
        EXPECT_LE(test::brightest_gray(off) + kind.dimmed_by, test::brightest_gray(on)) << "the text or the handle is dimmed";
    }
}

} // namespace
