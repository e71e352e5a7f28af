// One dialog of each family, opened after switching to Japanese: its texts
// come from the catalogue (the translation contexts the code asks for are the
// ones lupdate recorded), and the Japanese texts fit their widgets.
#include "filters/engine/builtin_filter.h"
#include "tests/support/clipped_texts.h"
#include "tests/support/language_for_test.h"
#include "tests/ui/main_window/support/wide_screen.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/dialogs/adjustments/adjustment_dialog_driver.h"
#include "tests/ui/dialogs/filter_gallery/gallery_test_support.h"
#include "ui/dialogs/adjustments/curves_dialog.h"
#include "ui/dialogs/adjustments/levels_dialog.h"
#include "ui/dialogs/filters/filter_dialog_rows.h"
#include "ui/dialogs/filters/filter_settings_dialog.h"
#include "ui/dialogs/export/print_dialogs.h"
#include "ui/dialogs/layer_style/layer_style_settings.h"
#include "ui/libraries/gradients/gradient_library.h"
#include "ui/libraries/gradients/gradient_manager.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/setup_dialogs/new_document_dialog.h"
#include "ui/shell/localization/localization_manager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPageLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

using namespace velmor;
using namespace velmor::ui;

// One kana (U+3040 to U+30FF) or one ideograph (U+4E00 to U+9FFF) is enough, so text mixed with
// Latin letters passes. An empty text or a bare "OK" gives false.
bool has_japanese(QString const& text)
{
    for (QChar const c : text) {
        if ((c.unicode() >= 0x3040 && c.unicode() <= 0x30ff) || (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff)) {
            return true;
        }
    }
    return false;
}

// Every shown text of the dialog gets the room it needs: the longer Japanese
// texts must not be cut by a fixed size or a tight column.
void expect_no_clipped_text(QWidget& dialog)
{
    // The list is joined into the failure message, so one run names the cut texts together instead
    // of stopping at the first.
    QStringList const cut = test::clipped_texts(dialog);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

QLabel* label_with_text(QWidget& dialog, QString const& text)
{
    // The match is exact, so the colon at the end of a label counts. Visibility is not looked at:
    // a label on a hidden page is found too.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == text) {
            return label;
        }
    }
    return nullptr;
}

// Every text a dialog shows, by the place it is shown at (the chain of
// object names, or class and rank among like siblings, and the kind of text).
using ShownTexts = std::map<QString, QString>;

QString place_of(QWidget* widget, QWidget* root)
{
    QString place;
    // Climbs from the widget to the root and puts each step in front, so the path reads from the
    // outside in and ends in a slash. The root's own name is left out, and the root itself has an
    // empty place.
    for (QWidget* at = widget; at != nullptr && at != root; at = at->parentWidget()) {
        QString step = at->objectName();
        if (step.isEmpty()) {
            int rank = 0;
            if (QWidget* parent = at->parentWidget()) {
                // Counts earlier siblings of exactly the same class. The second unnamed QLabel in
                // a widget named "box" gets "box/QLabel#1/", and a button added before it would
                // not change that. Two builds of a dialog agree on places as long as they create
                // their widgets in the same order.
                for (QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    if (sibling == at) {
                        break;
                    }
                    rank += sibling->metaObject() == at->metaObject() ? 1 : 0;
                }
            }
            step = QStringLiteral("%1#%2").arg(QLatin1String(at->metaObject()->className())).arg(rank);
        }
        place = step + QLatin1Char('/') + place;
    }
    return place;
}

ShownTexts shown_texts(QWidget& root)
{
    ShownTexts texts;
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    // findChildren leaves out the widget it is called on, and the root brings the window title and
    // maybe a tool tip.
    widgets.prepend(&root);
    for (QWidget* widget : widgets) {
        QString const place = place_of(widget, &root);
        // Empty texts are not stored, so a text that is missing on one side shows up later as a
        // place not found. The kind is added straight after the place's slash, as in
        // "box/QLabel#1/text".
        auto add = [&](QString const& kind, QString const& text) {
            if (!text.isEmpty()) {
                texts[place + kind] = text;
            }
        };
        add(QStringLiteral("tip"), widget->toolTip());
        if (widget == &root) {
            add(QStringLiteral("title"), widget->windowTitle());
        }
        // The classes tested in this chain do not derive from one another, so their order does not
        // matter. A widget of another kind adds no more than its tool tip; QDoubleSpinBox is one,
        // since it is not a QSpinBox.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            add(QStringLiteral("text"), label->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            add(QStringLiteral("text"), button->text());
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            add(QStringLiteral("title"), group->title());
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            // Tabs, choices and rows are numbered by position, so a list whose order changes with
            // the language counts as different.
            for (int i = 0; i < tabs->count(); ++i) {
                add(QStringLiteral("tab%1").arg(i), tabs->tabText(i));
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i) {
                add(QStringLiteral("item%1").arg(i), combo->itemText(i));
            }
        } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            for (int i = 0; i < list->count(); ++i) {
                add(QStringLiteral("row%1").arg(i), list->item(i)->text());
            }
        } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
            add(QStringLiteral("suffix"), spin->suffix());
        }
    }
    return texts;
}

// Where a dialog switched live reads otherwise than one built in that
// language: a text left behind, or one shown from another source's words.
QStringList differences(ShownTexts const& live, ShownTexts const& built)
{
    QStringList faults;
    // Goes by the places of the freshly built dialog: a place the live one lacks is reported as
    // "<nothing>", and a place found only in the live one is not looked at.
    for (auto const& [place, text] : built) {
        auto const found = live.find(place);
        QString const shown = found != live.end() ? found->second : QStringLiteral("<nothing>");
        if (shown != text) {
            // The three texts go into one arg call, which replaces the markers in a single pass;
            // chained calls would also replace a "%2" that happened to stand inside a shown text.
            faults << QStringLiteral("%1: \"%2\", built so: \"%3\"").arg(place, shown, text);
        }
    }
    return faults;
}

void switch_language(char const* code)
{
    // A failed ASSERT here leaves this function alone: the calling test goes on, though it is
    // already marked as failed.
    ASSERT_TRUE(ui::LocalizationManager::instance().set_language(QString::fromLatin1(code), false));
    QTest::qWait(20); // the dialogs hear of the change through the event queue, then lay out again
}

// The choices a closed combo box cuts where it draws them.
QStringList choices_cut_in_closed_box(QComboBox& combo)
{
    QStringList cut;
    for (int row = 0; row < combo.count(); ++row) {
        // A positive result is the number of pixels missing for that row's text; zero or less
        // means it fits. A box without rows gives an empty list.
        if (int const short_by = test::clipped_detail::closed_room_shortfall(&combo, row); short_by > 0) {
            cut << QStringLiteral("%1 \"%2\" is %3 px short").arg(combo.objectName(), combo.itemText(row)).arg(short_by);
        }
    }
    return cut;
}

class JapaneseDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::test_application();
        // Done before the language is chosen and before a dialog is built, so nothing an earlier
        // test saved can shape this one.
        test::clear_test_settings();
        language_ = std::make_unique<test::LanguageForTest>(QStringLiteral("ja"));
        // A fatal failure in SetUp makes the test framework skip the test body, so no dialog is
        // checked in the wrong language.
        ASSERT_TRUE(language_->chosen());
    }

    // Ends the language choice as soon as the body is done, whether or not the body failed.
    void TearDown() override { language_.reset(); }

private:
    std::unique_ptr<test::LanguageForTest> language_;
};

TEST_F(JapaneseDialogs, LevelsSpeaksJapanese)
{
    // The checks live in a callback. If the dialog did not open, none of them would run and the
    // test would pass, so this flag is tested at the end. The tests below use theirs in the same
    // way.
    bool shown = false;
    test::when_adjustment_dialog_shown(QStringLiteral("velmorLevelsDialog"), [&](QDialog& dialog) {
        shown = true;
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("レベル補正"));
        EXPECT_NE(label_with_text(dialog, QString::fromUtf8("入力レベル:")), nullptr);
        EXPECT_NE(label_with_text(dialog, QString::fromUtf8("出力レベル:")), nullptr);
        auto* channel = dialog.findChild<QComboBox*>(QStringLiteral("levelsChannelCombo"));
        ASSERT_NE(channel, nullptr);
        EXPECT_EQ(channel->itemText(1), QString::fromUtf8("レッド"));
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            // "OK" is the one text allowed to stay as it is. A button without text fails here too,
            // because an empty text has no Japanese character.
            EXPECT_TRUE(has_japanese(button->text()) || button->text() == "OK") << button->text().toStdString();
        }
        expect_no_clipped_text(dialog);
        // Rejecting closes the dialog, which lets the request below return, and it has to return
        // nothing.
        test::click_dialog_button(dialog, QDialogButtonBox::RejectRole);
    });
    EXPECT_FALSE(request_levels_settings(nullptr, {}, LevelsAdjustment{}, nullptr));
    EXPECT_TRUE(shown);
}

// A preset name wider than its cell goes on in a second line between two
// words, never inside one (ハイライトを復|元), whichever language the dialog was
// built in.
TEST_F(JapaneseDialogs, CurvesPresetNamesBreakBetweenWords)
{
    // A preset name as the list holds it, and the lines it must be drawn in.
    struct Name {
        char const* shown;
        QStringList lines;
    };
    std::vector<Name> const names{
        {"ハイライトを復元", {QString::fromUtf8("ハイライトを"), QString::fromUtf8("復元")}},
        {"シャドウを持ち上げる", {QString::fromUtf8("シャドウを"), QString::fromUtf8("持ち上げる")}},
        {"コントラストを強く (強)", {QString::fromUtf8("コントラストを"), QString::fromUtf8("強く (強)")}},
    };
    auto drawn_lines = [](QListWidget& strip, QString const& name) {
        QList<QListWidgetItem*> const found = strip.findItems(name, Qt::MatchExactly);
        if (found.isEmpty()) {
            // This lambda returns a list, so it cannot use an ASSERT macro, which returns no
            // value. The marker line fails the caller's comparison instead and names the preset in
            // the message.
            return QStringList {QStringLiteral("<no preset %1>").arg(name)};
        }
        // The item must lie inside the viewport, or its part of the picture is empty. The events
        // are run so that the scrolling has taken effect before its rectangle is read.
        strip.scrollToItem(found.front());
        QApplication::processEvents();
        test::clipped_detail::DrawnTexts device(strip.viewport()->size());
        // Draws just this item's rectangle onto a device that collects the texts drawn, so the
        // lines are the ones the list really paints and not a guess from font widths.
        strip.viewport()->render(&device, QPoint(), QRegion(strip.visualItemRect(found.front())), QWidget::DrawChildren);
        // The joiners that keep a word whole draw nothing.
        QStringList lines = device.lines();
        // U+2060 forbids a line break and U+200B allows one. Left in, they would make a drawn line
        // unequal to the plain expected text although both look the same.
        for (QString& line : lines) {
            line.remove(QChar(0x2060)).remove(QChar(0x200b));
        }
        return lines;
    };
    auto check = [&](QDialog& dialog, char const* how) {
        auto* strip = dialog.findChild<QListWidget*>(QStringLiteral("curvesPresetList"));
        ASSERT_NE(strip, nullptr);
        for (Name const& name : names) {
            // Joined with a bar, the lines are compared in one go: a wrong number of lines fails
            // just as a wrong break does, and the message shows where the breaks fell.
            EXPECT_EQ(drawn_lines(*strip, QString::fromUtf8(name.shown)).join(" | ").toStdString(),
                name.lines.join(" | ").toStdString())
                << how;
        }
        expect_no_clipped_text(dialog);
    };
    MainWindow parent; // its style sheet gives the list's rows their room
    // Opens the dialog once, runs the body in it and closes it. The flag belongs to the single
    // run, so a second dialog that did not open cannot hide behind the first.
    auto run = [&](std::function<void(QDialog&)> body) {
        bool shown = false;
        test::when_adjustment_dialog_shown(QStringLiteral("velmorCurvesDialog"), [&](QDialog& dialog) {
            shown = true;
            body(dialog);
            test::click_dialog_button(dialog, QDialogButtonBox::RejectRole);
        });
        request_curves_settings(&parent, [](bool, CurvesAdjustment const&) {}, CurvesAdjustment {}, {}, {});
        EXPECT_TRUE(shown);
    };
    run([&](QDialog& dialog) { check(dialog, "built in Japanese"); });
    // The second dialog has to be built in English, so the language changes before it opens; the
    // body then switches it while it is open.
    switch_language("en");
    run([&](QDialog& dialog) {
        switch_language("ja");
        check(dialog, "switched to Japanese");
        // Back in English the same strip must drop the Japanese breaks and divide the English name
        // at its space.
        switch_language("en");
        auto* strip = dialog.findChild<QListWidget*>(QStringLiteral("curvesPresetList"));
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(drawn_lines(*strip, QStringLiteral("Recover Highlights")).join(" | ").toStdString(),
            "Recover | Highlights");
        // Leaves the test in Japanese, the language the fixture chose.
        switch_language("ja");
    });
}

TEST_F(JapaneseDialogs, LayerStyleNamesEveryPageAndEffectInJapanese)
{
    Layer layer(3, "Title", LayerKind::pixel);
    bool shown = false;
    test::when_adjustment_dialog_shown(QStringLiteral("velmorLayerStyleDialog"), [&](QDialog& dialog) {
        shown = true;
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("レイヤースタイル"));
        auto* categories = dialog.findChild<QListWidget*>(QStringLiteral("layerStyleCategoryList"));
        ASSERT_NE(categories, nullptr);
        QStringList names;
        for (int row = 0; row < categories->count(); ++row) {
            names << categories->item(row)->text();
            // Goes through the rows one by one, so a single page name left in English is named in
            // the failure; the two names below are then checked word for word.
            EXPECT_TRUE(has_japanese(categories->item(row)->text())) << categories->item(row)->text().toStdString();
        }
        EXPECT_TRUE(names.contains(QString::fromUtf8("ドロップシャドウ")));
        EXPECT_TRUE(names.contains(QString::fromUtf8("ベベルとエンボス")));
        auto* preview = dialog.findChild<QCheckBox*>(QStringLiteral("layerStylePreviewCheck"));
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->text(), QString::fromUtf8("プレビュー"));
        expect_no_clipped_text(dialog);
        // The longer Japanese labels widen the dialog rather than make any
        // page scroll sideways, where a cut-off button would hide.
        auto* stack = dialog.findChild<QStackedWidget*>(QStringLiteral("layerStyleOptionsStack"));
        ASSERT_NE(stack, nullptr);
        // A QScrollArea puts its content inside a viewport widget, so the stack's parent is the
        // viewport and the parent of that is the scroll area.
        auto* scroll = qobject_cast<QScrollArea*>(stack->parentWidget()->parentWidget());
        ASSERT_NE(scroll, nullptr);
        for (int row = 0; row < categories->count(); ++row) {
            categories->setCurrentRow(row);
            // Lets the new page be laid out first; without this the scroll bar would still show
            // the state of the page before.
            QApplication::processEvents();
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << categories->item(row)->text().toStdString();
        }
        // The contour names come from the engine's table, shown in Japanese.
        auto* contour = dialog.findChild<QComboBox*>(QStringLiteral("layerStyleBevelContourCombo"));
        ASSERT_NE(contour, nullptr);
        // findText gives -1 when no entry matches, so this asks for the Japanese name at any
        // position.
        EXPECT_NE(contour->findText(QString::fromUtf8("線形")), -1);
        test::click_dialog_button(dialog, QDialogButtonBox::RejectRole);
    });
    request_layer_style_settings(
        nullptr, layer, {}, nullptr, nullptr, nullptr, {}, nullptr, RgbColor{0, 0, 0}, RgbColor{255, 255, 255});
    EXPECT_TRUE(shown);
}

// A parameter label that shares its English word with an adjustment
// ("Levels") is worded as a parameter, not as the adjustment's name.
TEST_F(JapaneseDialogs, FilterDialogTitleAndParameterLabelsAreJapanese)
{
    FilterRegistry registry;
    register_builtin_filters(registry);
    FilterDefinition const* posterize = registry.find("velmor.filters.posterize");
    ASSERT_NE(posterize, nullptr);
    // The spec holds texts that are already translated when it is made, so it must be made while
    // Japanese is in use.
    FilterDialogSpec const spec = filter_dialog_spec_for(*posterize);
    // Stops the test before front() is called on an empty list.
    ASSERT_EQ(spec.parameters.size(), 1u);
    EXPECT_EQ(spec.parameters.front().label, QString::fromUtf8("階調数"));
    EXPECT_EQ(spec.title, QString::fromUtf8("ポスタリゼーション"));

    bool shown = false;
    test::when_adjustment_dialog_shown(QStringLiteral("velmorFilterDialog"), [&](QDialog& dialog) {
        shown = true;
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("ポスタリゼーション"));
        auto* preview = dialog.findChild<QCheckBox*>(QStringLiteral("filterPreviewCheck"));
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->text(), QString::fromUtf8("プレビュー"));
        expect_no_clipped_text(dialog);
        test::click_dialog_button(dialog, QDialogButtonBox::RejectRole);
    });
    QWidget parent;
    // Without a preview callback the filter is not run; this test is about the words.
    EXPECT_FALSE(request_filter_settings(&parent, spec, {}, FilterInvocation{}));
    EXPECT_TRUE(shown);
}

TEST_F(JapaneseDialogs, GalleryShowsItsControlsAndCategoriesInJapanese)
{
    FilterRegistry const registry = test::GalleryTestFilters::registry();
    // The body does not close the dialog, unlike the callbacks in the other tests; run_gallery
    // sees to that.
    test::run_gallery(registry, [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("ビジュアルフィルターとルック"));
        auto* category = dialog.findChild<QComboBox*>(QStringLiteral("filterGalleryCategoryCombo"));
        ASSERT_NE(category, nullptr);
        EXPECT_EQ(category->itemText(0), QString::fromUtf8("すべて"));
        EXPECT_NE(category->findText(QString::fromUtf8("ぼかし")), -1);
        auto* before = dialog.findChild<QPushButton*>(QStringLiteral("filterGalleryBeforeButton"));
        ASSERT_NE(before, nullptr);
        EXPECT_EQ(before->text(), QString::fromUtf8("補正前"));
        expect_no_clipped_text(dialog);
    });
}

// The library keeps the built-in names in English; the manager shows them,
// and their folders, in the language in use.
TEST_F(JapaneseDialogs, GradientManagerShowsBuiltInNamesInJapanese)
{
    // Declared before the library, so it is destroyed after it: the folder exists for as long as
    // the library may use it.
    QTemporaryDir folder;
    GradientLibrary library(folder.path());
    // A library in a new folder starts without gradients. The manager would have no names to show
    // if this did not bring back the 20 built-in ones.
    ASSERT_EQ(library.restore_default_gradients(0), 20);
    bool shown = false;
    test::when_adjustment_dialog_shown(QStringLiteral("gradientManagerDialog"), [&](QDialog& dialog) {
        shown = true;
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("グラデーションマネージャー"));
        auto* tree = dialog.findChild<QTreeWidget*>(QStringLiteral("gradientManagerTree"));
        ASSERT_NE(tree, nullptr);
        // Looks at the top level of the tree, where the folders are, and matches the beginning, so
        // text after the folder's name does no harm.
        EXPECT_FALSE(tree->findItems(QString::fromUtf8("基本"), Qt::MatchStartsWith).isEmpty());
        // Gradients sit below their folders, so the search has to be recursive to reach them.
        EXPECT_FALSE(
            tree->findItems(QString::fromUtf8("描画色から背景色へ"), Qt::MatchRecursive | Qt::MatchExactly).isEmpty());
        auto* restore = dialog.findChild<QPushButton*>(QStringLiteral("gradientManagerRestoreButton"));
        ASSERT_NE(restore, nullptr);
        EXPECT_EQ(restore->text(), QString::fromUtf8("初期設定のグラデーションを復元"));
        expect_no_clipped_text(dialog);
        dialog.reject();
    });
    request_gradient_manager(nullptr, library, QString(), std::nullopt);
    EXPECT_TRUE(shown);
}

// A dialog that stays open while the language changes reads, after each
// switch, as the same dialog built in that language, both ways: Layer Style
// with every page made before the switch, the gallery, a filter's settings,
// the adjustments, New Document and a manager.
// On a screen that holds every dialog at its own size: one that had to
// shrink to a smaller screen lays out differently in each language.
TEST(JapaneseDialogsOnAWideScreen, ADialogSwitchedLiveReadsAsOneBuiltInThatLanguage)
{
    // When this gives false the test ends here without a check and without a failure of its own.
    if (!test::run_on_wide_test_screen()) {
        return;
    }
    // This test does not use the fixture, so it clears the settings and chooses the language
    // itself. The language object is made before the window and thus outlives it.
    test::clear_test_settings();
    test::LanguageForTest const language(QStringLiteral("ja"));
    ASSERT_TRUE(language.chosen());
    // The window beside the dialogs, as in the program: its own texts share
    // words with theirs (its right-alignment button reads "R").
    MainWindow window;
    Layer const layer(3, "Title", LayerKind::pixel);
    auto open_every_page = [](QDialog& dialog) {
        auto* categories = dialog.findChild<QListWidget*>(QStringLiteral("layerStyleCategoryList"));
        ASSERT_NE(categories, nullptr);
        // Runs backwards so that it ends on the first page: both runs are then read with the same
        // page in front.
        for (int row = categories->count() - 1; row >= 0; --row) {
            categories->setCurrentRow(row);
            QApplication::processEvents();
        }
    };
    auto run_layer_style = [&](std::function<void(QDialog&)> body) {
        bool shown = false;
        test::when_adjustment_dialog_shown(QStringLiteral("velmorLayerStyleDialog"), [&](QDialog& dialog) {
            shown = true;
            // Comes before the body, so every page exists when the language changes; a page made
            // after the switch would be in the new language anyway and prove nothing.
            open_every_page(dialog);
            body(dialog);
            test::click_dialog_button(dialog, QDialogButtonBox::RejectRole);
        });
        request_layer_style_settings(
            nullptr, layer, {}, nullptr, nullptr, nullptr, {}, nullptr, RgbColor{0, 0, 0}, RgbColor{255, 255, 255});
        EXPECT_TRUE(shown);
    };
    FilterRegistry const registry = test::GalleryTestFilters::registry();
    // The key under which shown_texts stores the text of the gallery's OK button. It is filled in
    // while the gallery is open and used after the gallery is gone.
    QString apply_place;
    auto run_gallery = [&](std::function<void(QDialog&)> body) {
        test::run_gallery(registry, [&](QDialog& dialog) {
            QTest::qWait(50);
            auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("filterGalleryButtonBox"));
            ASSERT_NE(box, nullptr);
            // The place ends in a slash, so adding "text" gives the same key that shown_texts
            // builds for a button.
            apply_place = place_of(box->button(QDialogButtonBox::Ok), &dialog) + QStringLiteral("text");
            body(dialog);
        });
    };
    // A dialog run by `request`, with `body` while it shows.
    auto runner = [](char const* name, std::function<void()> request) {
        // Captures by value, because the returned lambda is used after this call has ended and a
        // reference to `name` or `request` would dangle. What `request` refers to are locals of
        // the test, which live on.
        return [name, request](std::function<void(QDialog&)> body) {
            bool shown = false;
            test::when_adjustment_dialog_shown(QString::fromLatin1(name), [&](QDialog& dialog) {
                shown = true;
                body(dialog);
                test::click_dialog_button(dialog, QDialogButtonBox::RejectRole);
            });
            request();
            EXPECT_TRUE(shown) << name;
        };
    };
    FilterRegistry filters;
    register_builtin_filters(filters);
    auto run_filter = runner("velmorFilterDialog", [&] {
        // The spec is made inside the request, so each run gets its texts in the language of that
        // moment. Made once outside, it would give the English run Japanese words.
        request_filter_settings(
            &window, filter_dialog_spec_for(*filters.find("velmor.filters.gaussian_blur")), {}, FilterInvocation {});
    });
    auto run_curves = runner("velmorCurvesDialog",
        [&] { request_curves_settings(&window, [](bool, CurvesAdjustment const&) {}, CurvesAdjustment {}, {}, {}); });
    auto run_levels = runner("velmorLevelsDialog", [&] { request_levels_settings(&window, {}, LevelsAdjustment {}, nullptr); });
    auto run_new_document = runner("velmorNewDocumentDialog", [&] { request_new_document(&window); });
    QTemporaryDir folder;
    GradientLibrary gradients(folder.path());
    gradients.restore_default_gradients(0);
    auto run_gradients = runner(
        "gradientManagerDialog", [&] { request_gradient_manager(&window, gradients, QString(), std::nullopt); });
    // The runners are lambdas of different types; std::function gives them one type so that a
    // single loop can go through them.
    struct Run {
        char const* name;
        std::function<void(std::function<void(QDialog&)>)> run;
    };
    // Each round starts in Japanese. The first run reads the dialog as built in Japanese; the
    // second builds it in English, reads it, switches to Japanese, reads it, switches back and
    // reads it again. Each live reading is then held against the one built in the same language.
    for (Run const& dialog : {Run {"Layer Style", run_layer_style}, Run {"gallery", run_gallery},
             Run {"Gaussian Blur", run_filter}, Run {"Curves", run_curves}, Run {"Levels", run_levels},
             Run {"New Document", run_new_document}, Run {"Gradient Manager", run_gradients}}) {
        ShownTexts built_in_japanese;
        dialog.run([&](QDialog& shown) { built_in_japanese = shown_texts(shown); });
        switch_language("en");
        ShownTexts built_in_english;
        ShownTexts live_japanese;
        ShownTexts live_english;
        dialog.run([&](QDialog& shown) {
            built_in_english = shown_texts(shown);
            switch_language("ja");
            live_japanese = shown_texts(shown);
            switch_language("en");
            live_english = shown_texts(shown);
            // Puts Japanese back for the first run of the next dialog, which has to be built in
            // it.
            switch_language("ja");
        });
        // Two empty maps would show no difference, so a dialog that was not read must fail here
        // first.
        ASSERT_GT(built_in_japanese.size(), 5u) << dialog.name;
        QStringList const to_japanese = differences(live_japanese, built_in_japanese);
        EXPECT_TRUE(to_japanese.isEmpty()) << dialog.name << " switched to Japanese:\n"
                                           << to_japanese.join(QLatin1Char('\n')).toStdString();
        QStringList const to_english = differences(live_english, built_in_english);
        EXPECT_TRUE(to_english.isEmpty()) << dialog.name << " switched back to English:\n"
                                          << to_english.join(QLatin1Char('\n')).toStdString();
        // The texts that once took another source's words, by name.
        if (QLatin1String(dialog.name) == QLatin1String("gallery")) {
            // Indexing the map adds an empty text if the place is missing, which then fails the
            // comparison. The maps have been compared by now, so an added entry changes no result.
            EXPECT_EQ(live_japanese[apply_place], QString::fromUtf8("適用"));
            EXPECT_EQ(live_english[apply_place], QStringLiteral("Apply"));
        } else if (QLatin1String(dialog.name) == QLatin1String("Layer Style")) {
            QStringList titles;
            QStringList letters;
            for (auto const& [place, text] : live_japanese) {
                // An unnamed group box has its class in its place, which is how its title is
                // recognised here.
                if (place.contains(QLatin1String("QGroupBox")) && place.endsWith(QLatin1String("title"))) {
                    titles << text;
                }
                // 右 means the right-hand side. A text "R" in this dialog that took its words from
                // the window's alignment button would read so, and its place is kept for the
                // message.
                if (text == QString::fromUtf8("右")) {
                    letters << place;
                }
            }
            EXPECT_TRUE(titles.contains(QString::fromUtf8("ベベルとエンボス"))) << titles.join(' ').toStdString();
            EXPECT_TRUE(letters.isEmpty()) << letters.join('\n').toStdString();
        }
    }
}

// The unit choices of New Document and the printer names of Print read whole
// in their closed boxes under the window's style sheet, in a dialog built in
// Japanese and in one built in English and switched while open.
TEST_F(JapaneseDialogs, EveryChoiceOfTheUnitAndPrinterBoxesReadsWhole)
{
    MainWindow window;
    window.show();
    // The window is on screen before a dialog is opened over it, so widths are measured in the
    // state a user would see.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Gathers the faults of the three dialogs and is tested once at the end, so one run lists them
    // together.
    QStringList cut;
    auto check = [&](QDialog& dialog, QStringList const& names, QString const& how) {
        // Gives the dialog time to lay out before the room in its boxes is measured.
        QTest::qWait(20);
        for (QString const& name : names) {
            auto* combo = dialog.findChild<QComboBox*>(name);
            ASSERT_NE(combo, nullptr) << name.toStdString();
            for (QString const& fault : choices_cut_in_closed_box(*combo)) {
                cut << how + QStringLiteral(": ") + fault;
            }
        }
    };
    QStringList const units{QStringLiteral("newDocumentUnitCombo"), QStringLiteral("newDocumentResolutionUnitCombo")};
    auto new_document = [&](std::function<void(QDialog&)> body) {
        bool shown = false;
        test::when_adjustment_dialog_shown(QStringLiteral("velmorNewDocumentDialog"), [&](QDialog& dialog) {
            shown = true;
            body(dialog);
            dialog.reject();
        });
        // The body has rejected the dialog, so no document settings may come back.
        EXPECT_FALSE(request_new_document(&window).has_value());
        EXPECT_TRUE(shown);
    };
    new_document([&](QDialog& dialog) { check(dialog, units, QStringLiteral("New Document in Japanese")); });
    switch_language("en");
    new_document([&](QDialog& dialog) {
        // Turns the open dialog to Japanese, and also leaves Japanese in use for the print dialog
        // below, which is to be built in it.
        switch_language("ja");
        check(dialog, units, QStringLiteral("New Document switched to Japanese"));
    });

    bool printed = false;
    test::when_adjustment_dialog_shown(QStringLiteral("velmorPrintDialog"), [&](QDialog& dialog) {
        printed = true;
        check(dialog, {QStringLiteral("printPrinterCombo")}, QStringLiteral("Print in Japanese"));
        dialog.reject();
    });
    // Passed by address, so it has to live until the print dialog has closed.
    QPageLayout layout;
    run_print_dialog(&window, Document(64, 48, PixelFormat::rgba8()), std::nullopt, &layout);
    EXPECT_TRUE(printed);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

TEST_F(JapaneseDialogs, StressTestAsksInJapanese)
{
    MainWindow window;
    bool shown = false;
    test::when_adjustment_dialog_shown(QStringLiteral("stressTestWarningMessageBox"), [&](QDialog& dialog) {
        shown = true;
        // An unchecked cast: it holds because the callback is registered under the name of a
        // message box, so the name and this type must be kept in step.
        auto& box = static_cast<QMessageBox&>(dialog);
        EXPECT_EQ(box.windowTitle(), QString::fromUtf8("プロファイリング用ストレステスト"));
        EXPECT_TRUE(has_japanese(box.text())) << box.text().toStdString();
        // The box blocks the call below until it is answered, and Cancel is the answer that
        // declines.
        box.button(QMessageBox::Cancel)->click();
    });
    window.run_stress_test_interactive(StressPreset::Smoke);
    EXPECT_TRUE(shown);
}

} // namespace
