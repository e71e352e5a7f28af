/*
 * Checks that English source texts bound to Qt objects are looked up again after the application's
 * language changes. The fixture fills a table-backed translator but leaves installing it to
 * switch_language, so a test decides whether a binding happens before or after the switch. A
 * binding stores the source on the object, and apply_bound_translation later turns it into the
 * current language. TearDown takes the translator out of the application before the fixture that
 * owns it is destroyed.
 */
#include "ui/shell/localization/translation_binding.h"

#include "tests/support/qt_test_application.h"

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using namespace velmor::ui;

// A translator made in the test: answers a few (context, source) pairs.
class TableTranslator : public QTranslator {
public:
    QString translate(char const* context, char const* source, char const*, int) const override
    {
        // The disambiguation and the plural count take no part in the key. A missing key gives a
        // null string, which Qt treats as "not translated", so the lookup ends at the source text.
        QString const key = QString::fromUtf8(context) + QLatin1Char('|') + QString::fromUtf8(source);
        return table.value(key);
    }
    // No .qm data is loaded, so the base class would report an empty translator, and Qt sends no
    // language change event when an empty one is installed.
    bool isEmpty() const override { return false; }
    QHash<QString, QString> table;
};

class TranslationBinding : public ::testing::Test {
protected:
    void SetUp() override
    {
        velmor::test::test_application();
        // "&File" stands under two contexts with different answers, so a lookup in the wrong
        // context shows in the text.
        translator.table = {
            {QString::fromUtf8("velmor::ui::MainWindow|Layers \u2014 Blending"), QString::fromUtf8("レイヤー \u2014 描画")},
            {"velmor::ui::MainWindow|&File", QString::fromUtf8("ファイル(&F)")},
            {"velmor::ui::MainWindow|Brush size", QString::fromUtf8("ブラシサイズ")},
            {"velmor::ui::MainWindow|Paint", QString::fromUtf8("描く")},
            {"Panels|&File", "Panel file"},
        };
    }
    // Also runs after tests that have already removed the translator; Qt then just returns false.
    void TearDown() override { QCoreApplication::removeTranslator(&translator); }

    void switch_language() { QCoreApplication::installTranslator(&translator); }

    TableTranslator translator;
};

TEST_F(TranslationBinding, EveryKindGetsItsMainTextInTheNewLanguage)
{
    QAction action;
    QMenu menu;
    QDockWidget dock;
    QToolBar bar;
    QLabel label;
    QCheckBox button;
    QGroupBox group;
    QLineEdit other; // not a kind with a main text
    other.setText("typed");
    std::vector<QObject*> const objects{&action, &menu, &dock, &bar, &label, &button, &group, &other};
    // The translator is not installed yet, so binding shows the English source itself.
    for (QObject* object : objects) {
        bind_widget_text(object, "&File");
    }
    EXPECT_EQ(action.text(), "&File");
    EXPECT_EQ(menu.title(), "&File");

    switch_language();
    for (QObject* object : objects) {
        apply_bound_translation(object);
    }
    QString const file = QString::fromUtf8("ファイル(&F)");
    EXPECT_EQ(action.text(), file);
    EXPECT_EQ(menu.title(), file);
    EXPECT_EQ(dock.windowTitle(), file);
    EXPECT_EQ(bar.windowTitle(), file);
    EXPECT_EQ(label.text(), file);
    EXPECT_EQ(button.text(), file);
    EXPECT_EQ(group.title(), file);
    // The typed contents survive both the binding and the later application.
    EXPECT_EQ(other.text(), "typed");

    // Back to English: the sources return.
    QCoreApplication::removeTranslator(&translator);
    // Removing the translator does not rewrite the action's text; the stored source has to be
    // applied again.
    apply_bound_translation(&action);
    EXPECT_EQ(action.text(), "&File");
}

TEST_F(TranslationBinding, NonAsciiSourcesTranslateAndFallBackIntact)
{
    QLabel translated;
    QLabel untranslated;
    // The dash takes several bytes in UTF-8. Read as Latin-1, the source would not match the
    // table's key, and the untranslated label would show garbled characters.
    bind_widget_text(&translated, "Layers \u2014 Blending");
    bind_widget_text(&untranslated, "Channels \u2014 Mixing\u2026");
    switch_language();
    apply_bound_translation(&translated);
    apply_bound_translation(&untranslated);
    EXPECT_EQ(translated.text(), QString::fromUtf8("レイヤー \u2014 描画"));
    EXPECT_EQ(untranslated.text(), QString::fromUtf8("Channels \u2014 Mixing\u2026"));
}

TEST_F(TranslationBinding, ContextsToolTipsAndStatusTips)
{
    switch_language();
    QLabel own_context;
    bind_translated_text(&own_context, "&File", "Panels");
    apply_bound_translation(&own_context);
    EXPECT_EQ(own_context.text(), "Panel file");
    // Null and empty both lead to the velmor::ui::MainWindow entry. The cast gives the braced list
    // a single element type.
    for (char const* context : {static_cast<char const*>(nullptr), ""}) {
        QLabel label;
        bind_translated_text(&label, "&File", context);
        apply_bound_translation(&label);
        EXPECT_EQ(label.text(), QString::fromUtf8("ファイル(&F)"));
    }

    QLineEdit field; // no main text, but a tool tip
    bind_tooltip(&field, "Brush size");
    EXPECT_EQ(field.toolTip(), QString::fromUtf8("ブラシサイズ"));
    // A plain QObject has no tool tip to set, but the source is still stored and can be translated
    // through the property.
    QObject plain;
    bind_tooltip(&plain, "Brush size");
    EXPECT_EQ(translate_source(&plain, translation_tooltip_property), QString::fromUtf8("ブラシサイズ"));

    QAction action;
    bind_action_text(&action, "Paint");
    // Setting the property changes nothing visible; the bind_tooltip call below applies this
    // status tip along with the tool tip.
    action.setProperty(translation_status_tip_property, QStringLiteral("Brush size"));
    bind_tooltip(&action, "Brush size");
    EXPECT_EQ(action.text(), QString::fromUtf8("描く"));
    EXPECT_EQ(action.toolTip(), QString::fromUtf8("ブラシサイズ"));
    EXPECT_EQ(action.statusTip(), QString::fromUtf8("ブラシサイズ"));
    QAction status_only;
    bind_action_status_tip(&status_only, "Brush size");
    EXPECT_EQ(status_only.statusTip(), "") << "bound, applied later with the rest";
    apply_bound_translation(&status_only);
    EXPECT_EQ(status_only.statusTip(), QString::fromUtf8("ブラシサイズ"));
    bind_action_status_tip(nullptr, "Brush size"); // nothing to bind
    QLabel not_an_action;
    // A QLabel has a status tip of its own, yet this property takes effect on actions and not on
    // the label.
    not_an_action.setProperty(translation_status_tip_property, QStringLiteral("Brush size"));
    apply_bound_translation(&not_an_action);
    EXPECT_EQ(not_an_action.statusTip(), "");

    // An empty bound text empties the text; nothing bound leaves it alone.
    QLabel emptied("old");
    bind_widget_text(&emptied, "");
    EXPECT_EQ(emptied.text(), "");
    QLabel unbound("kept");
    apply_bound_translation(&unbound);
    apply_bound_translation(nullptr);
    bind_widget_text(nullptr, "&File");
    EXPECT_EQ(unbound.text(), "kept");
    EXPECT_EQ(translate_source(&unbound, translation_text_property), "");
}

} // namespace
