// The window in Japanese: what a user reads after choosing the language, live,
// and that every text the window asks to translate is one the catalogue holds
// (a text lupdate cannot see never gets its Japanese).
#include "ui/main_window/main_window.h"

#include "tests/support/clipped_texts.h"
#include "tests/support/japanese_translation_folder.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "tests/ui/main_window/support/menu_entries.h"
#include "tests/ui/main_window/support/wide_screen.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/tools/tool_table.h"
#include "ui/shell/localization/localization_manager.h"
#include "ui/shell/settings/app_settings.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QPointer>
#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QComboBox>
#include <QDockWidget>
#include <QFontComboBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace velmor::ui;

QString ja(char const* text) { return QString::fromUtf8(text); }

// Answers nothing, so the translators below it answer as usual, and notes
// every (context, source) the program asks for.
class RecordingTranslator : public QTranslator {
public:
    QString translate(char const* context, char const* source, char const*, int) const override
    {
        if (context != nullptr && source != nullptr && *source != '\0') {
            asked.insert(QString::fromUtf8(context) + QLatin1Char('|') + QString::fromUtf8(source));
        }
        return {};
    }
    bool isEmpty() const override { return false; }
    mutable QSet<QString> asked;
};

struct CatalogueEntry {
    QString context;
    QString source;
    QString translation; // empty when unfinished; a plural's forms run together
};

// The committed catalogue's messages, finished or not.
std::vector<CatalogueEntry> catalogue_entries()
{
    std::vector<CatalogueEntry> entries;
    QFile file(QStringLiteral(VELMOR_SOURCE_DIR "/resources/translations/velmor_ja.ts"));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "The Japanese catalogue could not be read.";
        return entries;
    }
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"source") {
            entries.push_back({context, xml.readElementText(), {}});
        } else if (xml.name() == u"translation" && !entries.empty()) {
            entries.back().translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    return entries;
}

// The (context, source) pairs of the committed catalogue, finished or not.
QSet<QString> catalogue_keys()
{
    QSet<QString> keys;
    for (CatalogueEntry const& entry : catalogue_entries()) {
        keys.insert(entry.context + QLatin1Char('|') + entry.source);
    }
    return keys;
}

// The toolkit's own texts come from its translation files; the program's
// contexts are its classes, the plain ones its helpers use, and the three
// toolkit class names it borrows.
bool program_context(QString const& key)
{
    QString const context = key.section(QLatin1Char('|'), 0, 0);
    static QStringList const borrowed{
        QStringLiteral("QObject"), QStringLiteral("QWidget"), QStringLiteral("QMainWindow")};
    return !context.startsWith(QLatin1Char('Q')) || borrowed.contains(context);
}

// The program's English source texts whose Japanese differs: one of them
// shown in the Japanese window is a text the switch left behind.
QSet<QString> translated_sources()
{
    QSet<QString> sources;
    for (CatalogueEntry const& entry : catalogue_entries()) {
        if (!entry.translation.isEmpty() && entry.translation != entry.source) {
            sources.insert(entry.source);
        }
    }
    return sources;
}

// Kana, CJK ideographs, CJK punctuation and full-width forms.
bool has_japanese_script(QString const& text)
{
    for (QChar const c : text) {
        char16_t const u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30ff) || (u >= 0x3400 && u <= 0x9fff) || (u >= 0xff00 && u <= 0xffef)) {
            return true;
        }
    }
    return false;
}

struct ShownText {
    QString where;
    QString text;
};

// Every text a person can read: each entry of every menu and submenu, and
// the texts and tool tips of a window's widgets, a tab widget's other pages
// included (they are one click away).
class ShownTexts {
public:
    void add(QString const& where, QString const& text)
    {
        if (!text.trimmed().isEmpty()) {
            texts.push_back({where, text});
        }
    }
    void add_menu(QMenu* menu, QString const& path)
    {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) {
                continue;
            }
            QString const where = path + QStringLiteral(" > ") + action->text();
            add(where, action->text());
            if (action->menu() != nullptr) {
                add_menu(action->menu(), where);
            }
        }
    }
    void add_widgets(QWidget* root, QString const& where)
    {
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        widgets.prepend(root);
        for (QWidget* widget : widgets) {
            if (!readable(widget, root)) {
                continue;
            }
            QString const at = where + QLatin1Char('/') + widget->objectName();
            add(at + QStringLiteral(" (tip)"), widget->toolTip());
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                add(at, label->text());
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                add(at, button->text());
            } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                add(at, combo->currentText());
            } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
                add(at, group->title());
            } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
                for (int i = 0; i < tabs->count(); ++i) {
                    add(at, tabs->tabText(i));
                }
            } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
                for (int i = 0; i < list->count(); ++i) {
                    add(at, list->item(i)->text());
                }
            } else if (auto* dock = qobject_cast<QDockWidget*>(widget)) {
                add(at, dock->windowTitle());
            }
        }
    }
    std::vector<ShownText> texts;

private:
    static bool readable(QWidget* widget, QWidget* root)
    {
        if (widget->isVisibleTo(root) || widget == root) {
            return true;
        }
        for (QWidget* page = widget; page != nullptr && page != root; page = page->parentWidget()) {
            if (qobject_cast<QStackedWidget*>(page->parentWidget()) != nullptr) {
                return widget == page || widget->isVisibleTo(page);
            }
        }
        return false;
    }
};

// What the window and an open dialog show, with the names the user gave
// left out (layer names are data, in whatever language they were made).
std::vector<ShownText> window_texts(MainWindow& window, std::initializer_list<QWidget*> dialogs)
{
    ShownTexts shown;
    for (QAction* entry : window.menuBar()->actions()) {
        shown.add(QStringLiteral("menu bar"), entry->text());
        if (entry->menu() != nullptr) {
            shown.add_menu(entry->menu(), entry->text());
        }
    }
    for (QDockWidget* dock : window.findChildren<QDockWidget*>()) {
        if (dock->isVisible()) {
            shown.add_widgets(dock, dock->objectName());
        }
    }
    shown.add(QStringLiteral("status line"), window.statusBar()->currentMessage());
    shown.add_widgets(window.statusBar(), QStringLiteral("status bar"));
    for (QWidget* dialog : dialogs) {
        if (dialog != nullptr) {
            shown.add_widgets(dialog, dialog->objectName());
        }
    }
    QSet<QString> names;
    std::function<void(std::vector<velmor::Layer> const&)> collect = [&](std::vector<velmor::Layer> const& layers) {
        for (velmor::Layer const& layer : layers) {
            names.insert(QString::fromStdString(layer.name()));
            collect(layer.children());
        }
    };
    collect(window.document().layers());
    names.remove(QString());
    std::vector<ShownText> texts;
    for (ShownText text : shown.texts) {
        text.text.remove(QChar(0x2060)); // the joiners that keep words whole read as nothing
        for (QString const& name : names) {
            text.text.replace(name, QStringLiteral("<name>"));
        }
        texts.push_back(text);
    }
    return texts;
}

// A shown text that comes in pieces ("X: 3\nY: 4", "Layer: a | b") is
// checked piece by piece as well.
QStringList pieces(QString const& text)
{
    QStringList parts{text};
    for (QString const& line : text.split(QLatin1Char('\n'))) {
        parts << line;
        parts << line.split(QStringLiteral(" | "));
        parts << line.split(QStringLiteral("  "), Qt::SkipEmptyParts);
    }
    return parts;
}

// Japanese left in the English window; the language list names Japanese in
// its own script on purpose.
QStringList japanese_in_english(std::vector<ShownText> const& texts)
{
    QStringList faults;
    for (ShownText const& shown : texts) {
        if (has_japanese_script(shown.text) && shown.text != ja("日本語")) {
            faults << shown.where + QStringLiteral(": ") + shown.text;
        }
    }
    faults.removeDuplicates();
    return faults;
}

// English left in the Japanese window: a shown text, or a piece of one,
// that is the English source of a text the catalogue translates. A single
// letter is also a key's name ("C" on a shortcut chip) and is left out.
QStringList english_in_japanese(std::vector<ShownText> const& texts)
{
    static QSet<QString> const sources = translated_sources();
    QStringList faults;
    for (ShownText const& shown : texts) {
        for (QString const& piece : pieces(shown.text)) {
            if (piece.size() > 1 && sources.contains(piece)) {
                faults << shown.where + QStringLiteral(": ") + piece;
                break;
            }
        }
    }
    faults.removeDuplicates();
    return faults;
}

// A click delivered to the top-level window at the control's centre, so it
// passes the hit test and every event filter on the way.
void click(QWidget* control, QPoint at = {})
{
    QWidget* top = control->window();
    QPoint const local = at.isNull() ? control->rect().center() : at;
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, control->mapTo(top, local));
}

// Opens the combo's list with a click and clicks the item with that data.
void choose_in_combo(QComboBox* combo, QVariant const& data)
{
    click(combo);
    QAbstractItemView* view = combo->view();
    if (!QTest::qWaitFor([view] { return view->isVisible() && view->window()->windowHandle() != nullptr; })) {
        ADD_FAILURE() << "the list of " << combo->objectName().toStdString() << " did not open";
        return;
    }
    QRect const item = view->visualRect(combo->model()->index(combo->findData(data), 0));
    click(view->viewport(), item.center());
}

class MainWindowJapanese : public ::testing::Test {
protected:
    void SetUp() override
    {
        velmor::test::test_application();
        velmor::test::clear_test_settings();
        files = std::make_unique<velmor::test::JapaneseTranslationFolder>();
        ASSERT_TRUE(files->ready());
        window = std::make_unique<MainWindow>();
        window->add_document_session(
            velmor::Document(64, 48, velmor::PixelFormat::rgba8()), QStringLiteral("Untitled-1"), QString());
    }
    void TearDown() override
    {
        LocalizationManager::instance().set_language(QStringLiteral("en"), false);
        window.reset();
        files.reset();
    }

    void switch_to(char const* code)
    {
        ASSERT_TRUE(LocalizationManager::instance().set_language(QString::fromLatin1(code), false));
        QTest::qWait(0); // the window hears of the change through its event queue
    }

    QString dock_title(char const* name) const
    {
        auto* dock = window->findChild<QDockWidget*>(QString::fromLatin1(name));
        return dock != nullptr ? dock->windowTitle() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
    }

    // The captions of the options bar that the current tool shows.
    QStringList option_labels() const
    {
        QStringList texts;
        if (auto* bar = window->findChild<QToolBar*>(QStringLiteral("Options"))) {
            for (QLabel* label : bar->findChildren<QLabel*>()) {
                if (label->property("optionLabel").toBool() && label->isVisibleTo(bar)) {
                    texts << label->text();
                }
            }
        }
        return texts;
    }

    std::unique_ptr<velmor::test::JapaneseTranslationFolder> files;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowJapanese, DocksToolsOptionsAndStatusLineSwitchLiveAndBack)
{
    window->show();
    window->activate_tool(CanvasTool::Brush);
    QStringList const english_labels = option_labels();
    ASSERT_FALSE(english_labels.isEmpty());
    EXPECT_EQ(dock_title("layersDock"), "Layers");

    switch_to("ja");
    struct Dock {
        char const* name;
        char const* title;
    };
    for (Dock const& dock :
        {Dock {"layersDock", "レイヤー"}, Dock {"channelsDock", "チャンネル"}, Dock {"historyDock", "ヒストリー"},
            Dock {"propertiesDock", "プロパティ"}, Dock {"infoDock", "情報"}, Dock {"paletteDock", "パレット"}}) {
        EXPECT_EQ(dock_title(dock.name), ja(dock.title)) << dock.name;
    }
    // The custom title bars show the dock's title, not a copy made once.
    auto* layers_label = window->findChild<QLabel*>(QStringLiteral("layersDockTitleLabel"));
    ASSERT_NE(layers_label, nullptr);
    EXPECT_EQ(layers_label->text(), ja("レイヤー"));

    EXPECT_EQ(window->findChild<QAction*>(QStringLiteral("toolMoveAction"))->text(), ja("移動"));
    EXPECT_EQ(window->findChild<QAction*>(QStringLiteral("toolMagicWandAction"))->text(), ja("自動選択"));

    QStringList const labels = option_labels();
    EXPECT_TRUE(labels.contains(ja("サイズ:"))) << labels.join(' ').toStdString();
    EXPECT_TRUE(labels.contains(ja("不透明度:"))) << labels.join(' ').toStdString();
    EXPECT_FALSE(labels.contains(QStringLiteral("Size:")));
    auto* size_slider = window->findChild<QSlider*>(QStringLiteral("brushSizeSlider"));
    ASSERT_NE(size_slider, nullptr);
    EXPECT_FALSE(size_slider->toolTip().contains(QLatin1String("Brush size")));

    EXPECT_EQ(window->statusBar()->currentMessage(), ja("準備完了"));
    auto* blend = window->findChild<QComboBox*>(QStringLiteral("layerBlendModeCombo"));
    ASSERT_NE(blend, nullptr);
    EXPECT_NE(blend->findText(ja("乗算")), -1);

    switch_to("en");
    EXPECT_EQ(dock_title("layersDock"), "Layers");
    EXPECT_EQ(layers_label->text(), "Layers");
    EXPECT_EQ(option_labels(), english_labels);
    EXPECT_EQ(window->statusBar()->currentMessage(), "Ready");
}

// The options bar of every tool, with the captions, choices and the tool
// tips of its buttons, reads wholly in the language switched to, whichever
// language the window was built in, and its texts take the room they need.
TEST_F(MainWindowJapanese, TheOptionsBarOfEveryToolFollowsASwitch)
{
    auto bar_faults = [&](char const* language) {
        auto* bar = window->findChild<QToolBar*>(QStringLiteral("Options"));
        if (bar == nullptr) {
            return QStringList {QStringLiteral("no options bar")};
        }
        QStringList faults;
        for (int tool = 0; tool < canvas_tool_count; ++tool) {
            window->activate_tool(static_cast<CanvasTool>(tool));
            ShownTexts shown;
            shown.add_widgets(bar, QStringLiteral("tool %1").arg(tool));
            faults << (QLatin1String(language) == QLatin1String("ja") ? english_in_japanese(shown.texts)
                                                                       : japanese_in_english(shown.texts));
            for (QString const& cut : velmor::test::clipped_texts(*bar)) {
                faults << QStringLiteral("tool %1: %2").arg(tool).arg(cut);
            }
        }
        return faults;
    };
    // Each tool's row shown before the switch: what the switch renames must
    // find its room by itself.
    auto show_every_row = [&] {
        for (int tool = 0; tool < canvas_tool_count; ++tool) {
            window->activate_tool(static_cast<CanvasTool>(tool));
        }
    };
    window->show();
    show_every_row();
    switch_to("ja");
    QStringList faults = bar_faults("ja");
    EXPECT_TRUE(faults.isEmpty()) << "Built in English, switched to Japanese:\n"
                                  << faults.join(QLatin1Char('\n')).toStdString();

    window = std::make_unique<MainWindow>();
    window->add_document_session(
        velmor::Document(64, 48, velmor::PixelFormat::rgba8()), QStringLiteral("Untitled-1"), QString());
    window->show();
    show_every_row();
    switch_to("en");
    faults = bar_faults("en");
    EXPECT_TRUE(faults.isEmpty()) << "Built in Japanese, switched to English:\n"
                                  << faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainWindowJapanese, AMessageBoxSpeaksJapanese)
{
    switch_to("ja");
    QString title;
    QString text;
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->objectName(), "updateAvailableMessageBox");
        title = box->windowTitle();
        text = box->text();
        for (QAbstractButton* button : box->buttons()) {
            buttons << button->text();
        }
        box->reject();
    });
    window->show_update_available(UpdateInfo {"linux", "0.30", QUrl()});
    EXPECT_EQ(title, ja("アップデートがあります"));
    EXPECT_TRUE(text.startsWith(ja("Velmor 0.30 が利用可能です。"))) << text.toStdString();
    buttons.sort();
    QStringList expected {ja("ダウンロード"), ja("後で")};
    expected.sort();
    EXPECT_EQ(buttons, expected);
}

// Japanese captions are often wider than the English ones: every caption,
// button and choice the options bar shows for any tool, and the dock titles,
// get the width their text needs.
TEST_F(MainWindowJapanese, NoOptionsBarTextIsClippedInJapanese)
{
    switch_to("ja");
    window->resize(1600, 900);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* bar = window->findChild<QToolBar*>(QStringLiteral("Options"));
    ASSERT_NE(bar, nullptr);
    QStringList clipped;
    auto check = [&](QWidget* widget, QString const& where) {
        if (!widget->isVisibleTo(window.get()) || qobject_cast<QFontComboBox*>(widget) != nullptr) {
            return;
        }
        auto* label = qobject_cast<QLabel*>(widget);
        if (label != nullptr && (label->wordWrap() || label->text().isEmpty() || !label->pixmap().isNull())) {
            return;
        }
        if (qobject_cast<QComboBox*>(widget) == nullptr && qobject_cast<QAbstractButton*>(widget) == nullptr
            && label == nullptr) {
            return;
        }
        if (widget->width() < widget->sizeHint().width()) {
            clipped << QStringLiteral("%1: %2 \"%3\" is %4 px wide, needs %5")
                           .arg(where, widget->objectName(), label ? label->text() : QString())
                           .arg(widget->width())
                           .arg(widget->sizeHint().width());
        }
    };
    for (int tool = 0; tool < canvas_tool_count; ++tool) {
        window->activate_tool(static_cast<CanvasTool>(tool));
        QTest::qWait(0);
        for (QWidget* widget : bar->findChildren<QWidget*>()) {
            check(widget, QStringLiteral("tool %1").arg(tool));
        }
    }
    for (char const* name : {"layersDockTitleLabel", "channelsDockTitleLabel", "historyDockTitleLabel",
             "propertiesDockTitleLabel", "infoDockTitleLabel", "paletteDockTitleLabel"}) {
        if (auto* label = window->findChild<QLabel*>(QString::fromLatin1(name))) {
            check(label, QStringLiteral("dock"));
        }
    }
    clipped.removeDuplicates();
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
}

// A text asked for under a context, or with a source, that lupdate never
// extracts stays English however complete the catalogue looks.
TEST_F(MainWindowJapanese, EveryTextTheWindowAsksForIsInTheCatalogue)
{
    RecordingTranslator recorder;
    QCoreApplication::installTranslator(&recorder);
    switch_to("ja");
    window->show();
    for (int tool = 0; tool < canvas_tool_count; ++tool) {
        window->activate_tool(static_cast<CanvasTool>(tool));
    }
    window->refresh_layer_list();
    window->refresh_document_info();
    switch_to("en");
    QCoreApplication::removeTranslator(&recorder);

    QSet<QString> const known = catalogue_keys();
    QStringList unknown;
    for (QString const& key : recorder.asked) {
        if (program_context(key) && !known.contains(key)) {
            unknown << key;
        }
    }
    unknown.sort();
    EXPECT_GT(recorder.asked.size(), 200);
    EXPECT_TRUE(unknown.isEmpty()) << unknown.size() << " texts the window shows are not in velmor_ja.ts "
                                   << "(context | source):\n"
                                   << unknown.mid(0, 60).join(QLatin1Char('\n')).toStdString();
}

// A switch changes every text a person can read at once, there and back:
// the menus with all their submenus, the docks with the layer rows, History
// and the Info read-out, the status line, and an open Preferences dialog,
// whichever language each was built in.
TEST_F(MainWindowJapanese, ASwitchLeavesNoTextOfTheOtherLanguageAnywhere)
{
    window->resize(1600, 900);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto trigger = [&](char const* name) {
        auto* action = window->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    };
    for (char const* dock : {"history", "info", "properties"}) {
        auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(dock) + "DockCollapseButton");
        ASSERT_NE(button, nullptr) << dock;
        click(button);
    }
    trigger("layerNewAction");
    trigger("editSelectAllAction");
    auto* history = window->findChild<QListWidget*>(QStringLiteral("historyList"));
    ASSERT_NE(history, nullptr);
    ASSERT_GE(history->count(), 3);
    QWidget* canvas = window->active_canvas();
    ASSERT_NE(canvas, nullptr);
    QTest::mouseMove(window->windowHandle(), canvas->mapTo(window.get(), canvas->rect().center()));
    auto* info = window->findChild<QLabel*>(QStringLiteral("canvasInfoLabel"));
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->text().contains(QLatin1String("Selection:"))) << info->text().toStdString();

    auto report = [](QStringList const& faults, char const* what) {
        return QStringLiteral("%1 %2:\n%3").arg(faults.size()).arg(QLatin1String(what), faults.join(QLatin1Char('\n')));
    };
    // Japanese from the shortcut-only language action; then a layer, a row
    // and a History row made in Japanese.
    trigger("preferencesLanguageJapaneseAction");
    QTest::qWait(0);
    ASSERT_EQ(LocalizationManager::instance().current_language(), "ja");
    trigger("layerNewAction");
    QStringList faults = english_in_japanese(window_texts(*window, {}));
    EXPECT_TRUE(faults.isEmpty()) << report(faults, "English texts in the Japanese window").toStdString();
    EXPECT_TRUE(info->text().contains(ja("選択範囲"))) << info->text().toStdString();

    // The foreground colour panel, opened from its swatch, stays open through
    // the switches below.
    auto* swatch = window->findChild<QAbstractButton*>(QStringLiteral("foregroundColorButton"));
    ASSERT_NE(swatch, nullptr);
    click(swatch);
    QPointer<QWidget> panel;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String("velmorColorDialog") && top->isVisible()) {
                panel = top;
            }
        }
        return panel != nullptr;
    }));
    faults = english_in_japanese(window_texts(*window, {panel}));
    EXPECT_TRUE(faults.isEmpty()) << report(faults, "English texts in the Japanese colour panel").toStdString();

    // Preferences, built in Japanese, switches to English and back while open.
    bool shown = false;
    {
        auto driver = velmor::test::when_dialog_shown(QStringLiteral("velmorPreferencesDialog"), [&](QDialog& dialog) {
            shown = true;
            QStringList inside = english_in_japanese(window_texts(*window, {&dialog, panel}));
            EXPECT_TRUE(inside.isEmpty()) << report(inside, "English texts in Japanese Preferences").toStdString();
            auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("preferencesLanguageCombo"));
            ASSERT_NE(combo, nullptr);
            choose_in_combo(combo, QStringLiteral("en"));
            QTest::qWait(0);
            EXPECT_EQ(LocalizationManager::instance().current_language(), "en");
            inside = japanese_in_english(window_texts(*window, {&dialog, panel}));
            EXPECT_TRUE(inside.isEmpty()) << report(inside, "Japanese texts in the English window").toStdString();
            EXPECT_FALSE(has_japanese_script(info->text())) << info->text().toStdString();
            choose_in_combo(combo, QStringLiteral("ja"));
            QTest::qWait(0);
            EXPECT_EQ(LocalizationManager::instance().current_language(), "ja");
            inside = english_in_japanese(window_texts(*window, {&dialog, panel}));
            EXPECT_TRUE(inside.isEmpty()) << report(inside, "English texts in the Japanese window").toStdString();
            click(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        });
        trigger("filePreferencesAction");
    }
    ASSERT_TRUE(shown);
    ASSERT_NE(panel, nullptr);
    panel->close();
}

// The horizontal scroll bars a dialog shows: a longer text that pushes a
// page past its area hides its end behind one.
QSet<QScrollBar*> sideways_scroll_bars(QWidget& dialog)
{
    QSet<QScrollBar*> shown;
    for (QAbstractScrollArea* area : dialog.findChildren<QAbstractScrollArea*>()) {
        if (area->isVisible() && area->horizontalScrollBar()->isVisible()) {
            shown.insert(area->horizontalScrollBar());
        }
    }
    return shown;
}

// A dialog that leaves the window usable (Layer Style, a filter's settings,
// the adjustments, the managers) may be open while the language changes: it
// follows the switch there and back, whichever menu entry opened it, and
// its longer Japanese texts get their room.
// On a screen that holds every dialog at its own size: one that had to
// shrink to a smaller screen scrolls what it cannot show, and lays out again
// in its own time after a switch.
TEST(MainWindowJapaneseOnAWideScreen, AnOpenDialogFollowsASwitchThereAndBack)
{
    if (!velmor::test::run_on_wide_test_screen()) {
        return;
    }
    velmor::test::clear_test_settings();
    velmor::test::JapaneseTranslationFolder const files;
    ASSERT_TRUE(files.ready());
    auto window = std::make_unique<MainWindow>();
    window->add_document_session(
        velmor::Document(64, 48, velmor::PixelFormat::rgba8()), QStringLiteral("Untitled-1"), QString());
    struct BackToEnglish {
        ~BackToEnglish() { LocalizationManager::instance().set_language(QStringLiteral("en"), false); }
    } const back_to_english;
    auto switch_to = [](char const* code) {
        ASSERT_TRUE(LocalizationManager::instance().set_language(QString::fromLatin1(code), false));
        QTest::qWait(0);
    };
    window->resize(1280, 860);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QStringList faults;
    QStringList followed;
    QString entry;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(shown);
            if (dialog == nullptr || !dialog->isVisible()) {
                continue;
            }
            watch.stop();
            QPointer<QDialog> const guarded(dialog);
            // A dialog that blocks the window leaves no way to the language.
            if (dialog->windowModality() == Qt::NonModal) {
                followed << dialog->objectName();
                QTest::qWait(50);
                QSet<QScrollBar*> const sideways_before = sideways_scroll_bars(*dialog);
                switch_to("ja");
                for (QString const& fault : english_in_japanese(window_texts(*window, {guarded.data()}))) {
                    faults << QStringLiteral("%1, in Japanese: %2").arg(entry, fault);
                }
                QTest::qWait(20); // the layouts take the longer texts
                for (QString const& cut : velmor::test::clipped_texts(*guarded)) {
                    faults << QStringLiteral("%1, cut in Japanese: %2").arg(entry, cut);
                }
                for (QScrollBar* bar : sideways_scroll_bars(*guarded) - sideways_before) {
                    faults << QStringLiteral("%1, in Japanese: %2 scrolls sideways")
                                  .arg(entry, bar->parentWidget()->parentWidget()->objectName());
                }
                switch_to("en");
                for (QString const& fault : japanese_in_english(window_texts(*window, {guarded.data()}))) {
                    faults << QStringLiteral("%1, back in English: %2").arg(entry, fault);
                }
            }
            if (guarded) {
                guarded->reject();
            }
            watch.start();
            return;
        }
    });
    watch.start();
    velmor::test::trigger_every_dialog_entry(*window, entry);
    watch.stop();
    for (char const* name : {"velmorLayerStyleDialog", "velmorFilterDialog", "velmorCurvesDialog",
             "filterGalleryDialog", "velmorNewDocumentDialog"}) {
        EXPECT_TRUE(followed.contains(QString::fromLatin1(name))) << name;
    }
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " texts did not follow:\n"
                                  << faults.join(QLatin1Char('\n')).toStdString();
}

// The access key of a menu entry: the letter after a single "&".
QChar access_key(QString const& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (text[i + 1] == QLatin1Char('&')) {
                ++i;
                continue;
            }
            return text[i + 1].toUpper();
        }
    }
    return {};
}

// Alt with a letter opens one menu of the bar, and a letter in an open menu
// picks one entry: two entries with one key make the key ambiguous.
QStringList shared_access_keys(QMenuBar* bar)
{
    QStringList faults;
    std::function<void(QList<QAction*> const&, QString const&)> check = [&](QList<QAction*> const& entries,
                                                                             QString const& where) {
        std::map<QChar, QStringList> holders;
        for (QAction* entry : entries) {
            if (entry->isSeparator() || !entry->isVisible()) {
                continue;
            }
            QChar const key = access_key(entry->text());
            if (!key.isNull()) {
                holders[key] << entry->text();
            }
            if (entry->menu() != nullptr) {
                check(entry->menu()->actions(), where + QStringLiteral(" > ") + entry->text());
            }
        }
        for (auto const& [key, texts] : holders) {
            if (texts.size() > 1) {
                faults << QStringLiteral("%1: %2 share %3").arg(where, texts.join(QStringLiteral(", ")), QString(key));
            }
        }
    };
    check(bar->actions(), QStringLiteral("menu bar"));
    return faults;
}

TEST_F(MainWindowJapanese, NoTwoEntriesOfAMenuShareAnAccessKey)
{
    QStringList faults = shared_access_keys(window->menuBar());
    EXPECT_TRUE(faults.isEmpty()) << "English:\n" << faults.join(QLatin1Char('\n')).toStdString();
    switch_to("ja");
    faults = shared_access_keys(window->menuBar());
    EXPECT_TRUE(faults.isEmpty()) << "Japanese:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// Every entry of every menu reads in Japanese (a name the program keeps in
// English, such as a plug-in's, has no mnemonic and is not the program's), and
// the shortcuts the menus show spell key names as the toolkit's own English
// names: the toolkit's Japanese file misspells some ("Backspae").
TEST_F(MainWindowJapanese, EveryMenuEntryReadsInJapaneseWithTheToolkitsKeyNames)
{
    switch_to("ja");
    static QSet<QString> const sources = translated_sources();
    QStringList english;
    QStringList misspelt;
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* entry : menu->actions()) {
            if (entry->isSeparator()) {
                continue;
            }
            if (!has_japanese_script(entry->text()) && sources.contains(entry->text())) {
                english << entry->text();
            }
            for (QKeySequence const& keys : entry->shortcuts()) {
                QStringList const shown = keys.toString(QKeySequence::NativeText).split(QLatin1Char('+'));
                QStringList const own = keys.toString(QKeySequence::PortableText).split(QLatin1Char('+'));
                for (qsizetype i = 0; i < shown.size() && i < own.size(); ++i) {
                    if (!has_japanese_script(shown[i]) && shown[i] != own[i]) {
                        misspelt << QStringLiteral("%1: %2 for %3").arg(entry->text(), shown[i], own[i]);
                    }
                }
            }
            if (entry->menu() != nullptr) {
                walk(entry->menu());
            }
        }
    };
    for (QAction* entry : window->menuBar()->actions()) {
        ASSERT_TRUE(has_japanese_script(entry->text())) << entry->text().toStdString();
        walk(entry->menu());
    }
    EXPECT_TRUE(english.isEmpty()) << english.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(misspelt.isEmpty()) << misspelt.join(QLatin1Char('\n')).toStdString();
    auto* clear = window->findChild<QAction*>(QStringLiteral("layerClearAction"));
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->toolTip().contains(QLatin1String("Backspace"))) << clear->toolTip().toStdString();
}

// "境界線 を追加": no space before a particle, also where a name is filled in;
// and a tip names its key once ("(Q) (Q)" when the access key was kept).
bool space_before_particle(QString const& text)
{
    static QRegularExpression const pattern(
        QStringLiteral("[\\x{3041}-\\x{30ff}\\x{3400}-\\x{9fff}] (を|が|に|は|で|と|の|へ|も|から|まで|より)"));
    return pattern.match(text).hasMatch();
}

// A key name repeated after one the text already names, "移動 (V) (V)". A
// command's access letter, glued to its name as in "編集(Q)", is part of
// the name and may be followed by the same key as its shortcut.
bool key_named_twice(QString const& text)
{
    static QRegularExpression const pattern(QStringLiteral("\\s\\(([^()]+)\\)\\s*\\(\\1\\)"));
    return pattern.match(text).hasMatch();
}

TEST_F(MainWindowJapanese, MessagesAndTipsSpaceAsJapaneseDoes)
{
    window->resize(1600, 900);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    switch_to("ja");
    window->findChild<QAction*>(QStringLiteral("layerNewAction"))->trigger();
    QStringList faults;
    auto check = [&](QString const& where, QString const& text) {
        if (space_before_particle(text) || key_named_twice(text)) {
            faults << where + QStringLiteral(": ") + text;
        }
    };
    auto check_widgets = [&](QWidget* root) {
        for (QWidget* widget : root->findChildren<QWidget*>()) {
            check(widget->objectName(), widget->toolTip());
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                check(widget->objectName(), label->text());
            }
        }
    };
    check_widgets(window.get());
    for (QAction* action : window->findChildren<QAction*>()) {
        check(action->objectName(), action->toolTip());
    }
    {
        auto driver = velmor::test::when_dialog_shown(QStringLiteral("velmorLevelsDialog"), [&](QDialog& dialog) {
            click(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel));
        });
        window->findChild<QAction*>(QStringLiteral("imageAdjustLevelsAction"))->trigger();
    }
    EXPECT_TRUE(window->statusBar()->currentMessage().startsWith(ja("レベル補正")))
        << window->statusBar()->currentMessage().toStdString();
    check(QStringLiteral("status line"), window->statusBar()->currentMessage());
    {
        auto driver = velmor::test::when_dialog_shown(QStringLiteral("velmorLayerStyleDialog"), [&](QDialog& dialog) {
            check_widgets(&dialog);
            dialog.reject();
        });
        window->findChild<QAction*>(QStringLiteral("layerBlendingOptionsAction"))->trigger();
    }
    auto* quick_mask = window->findChild<QAbstractButton*>(QStringLiteral("quickMaskButton"));
    ASSERT_NE(quick_mask, nullptr);
    EXPECT_TRUE(quick_mask->toolTip().contains(QLatin1String("(Q)"))) << quick_mask->toolTip().toStdString();
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
