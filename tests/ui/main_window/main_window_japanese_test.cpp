// The window in Japanese: what a user reads after choosing the language, live,
// and that every text the window asks to translate is one the catalogue holds
// (a text lupdate cannot see never gets its Japanese).
#include "ui/main_window/main_window.h"

#include "tests/support/japanese_translation_folder.h"
#include "tests/support/qt_test_application.h"
#include "ui/main_window/tools/tool_table.h"
#include "ui/shell/localization/localization_manager.h"
#include "ui/shell/settings/app_settings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDockWidget>
#include <QFontComboBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QSet>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <memory>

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

// The (context, source) pairs of the committed catalogue, finished or not.
QSet<QString> catalogue_keys()
{
    QSet<QString> keys;
    QFile file(QStringLiteral(VELMOR_SOURCE_DIR "/resources/translations/velmor_ja.ts"));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "The Japanese catalogue could not be read.";
        return keys;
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
            keys.insert(context + QLatin1Char('|') + xml.readElementText());
        }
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

} // namespace
