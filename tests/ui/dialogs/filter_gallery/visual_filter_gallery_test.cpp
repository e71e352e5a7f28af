/*
 * Drives the gallery dialog through its widgets and checks both what it shows and what it hands
 * back. Each test passes a body to run_gallery, which acts on the browser list, the stack of
 * applied effects and the buttons, then looks at the returned record and the stored settings. The
 * applied list shows the top effect first, while the recipe starts with the bottom one, so
 * expectations on the two run in opposite directions. Settings persist between runs, so the
 * fixture clears them before each test.
 */
#include "ui/dialogs/filter_gallery/visual_filter_gallery.h"

#include "ui/dialogs/preview/zoomable_image_preview.h"
#include "ui/libraries/looks/filter_look_library.h"
#include "ui/shell/settings/app_settings.h"

#include "tests/support/user_input.h"
#include "tests/ui/dialogs/filter_gallery/gallery_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

using namespace velmor;
using namespace velmor::ui;
using velmor::test::choose_gallery_filter;
using velmor::test::gallery_browser_item;
using velmor::test::gallery_status;
using velmor::test::GalleryRunOptions;
using velmor::test::GalleryTestFilters;
using velmor::test::run_gallery;
using velmor::test::wait_for_gallery_status;

namespace {

// Holds what a run needs. The members are destroyed in reverse order, so the look library goes
// before the temporary directory it was given, and the options, which keep a plain pointer to the
// library, go before both.
class VisualFilterGalleryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        velmor::test::test_application();
        // A size, category or last filter saved by an earlier test would change how the dialog
        // opens.
        velmor::test::clear_test_settings();
        ASSERT_TRUE(looks_dir.isValid());
        looks = std::make_unique<FilterLookLibrary>(looks_dir.filePath("looks"));
        options.looks = looks.get();
    }

    QListWidget* browser(QDialog& dialog) { return dialog.findChild<QListWidget*>("filterGalleryLooksList"); }
    QListWidget* applied(QDialog& dialog) { return dialog.findChild<QListWidget*>("filterGalleryAppliedEffectsList"); }

    // The texts run from the top of the stack down: row 0 is the effect applied last.
    QStringList applied_texts(QDialog& dialog)
    {
        QStringList texts;
        for (int row = 0; row < applied(dialog)->count(); ++row) {
            texts.append(applied(dialog)->item(row)->text());
        }
        return texts;
    }

    // Starts at row 1 because row 0 is "Original", which stands for no filter. Rows filtered out
    // by category or search stay in the list and are merely hidden, so counting rows would not
    // show what the user sees.
    QStringList visible_filter_ids(QDialog& dialog)
    {
        QStringList ids;
        for (int row = 1; row < browser(dialog)->count(); ++row) {
            if (!browser(dialog)->item(row)->isHidden()) {
                ids.append(browser(dialog)->item(row)->data(Qt::UserRole + 1).toString());
            }
        }
        return ids;
    }

    // Accepts the dialog through its Ok button, so run_gallery finds it closed and has nothing to
    // reject.
    void apply(QDialog& dialog)
    {
        dialog.findChild<QDialogButtonBox*>("filterGalleryButtonBox")->button(QDialogButtonBox::Ok)->click();
    }

    FilterRegistry registry = GalleryTestFilters::registry();
    QTemporaryDir looks_dir;
    std::unique_ptr<FilterLookLibrary> looks;
    GalleryRunOptions options;
};

} // namespace

TEST_F(VisualFilterGalleryTest, OpensWithItsTitleAndARestoredOrDefaultSize)
{
    struct Case {
        std::optional<QSize> saved;
        QSize expected;
    };
    // A saved size is taken from the minimum of 880 up to 3200 by 2400, both ends included. One
    // pixel beyond, 3201 or 879, brings back the whole default of 1120 by 720 rather than the
    // nearest allowed size.
    for (Case const c : {Case{std::nullopt, {1120, 720}}, Case{QSize(3200, 2400), {3200, 2400}},
             Case{QSize(3201, 720), {1120, 720}}, Case{QSize(879, 720), {1120, 720}}}) {
        // Each run stores its size on closing, so the next case would otherwise start from the
        // last one's value.
        velmor::test::clear_test_settings();
        if (c.saved) {
            app_settings().setValue("filters/gallery/size", *c.saved);
        }
        QSize shown;
        GalleryRunOptions run_options = options;
        auto const record = run_gallery(registry, [&](QDialog& dialog) {
            shown = dialog.size();
            EXPECT_EQ(dialog.windowTitle(), "Visual Filters & Looks");
            EXPECT_EQ(dialog.minimumSize(), QSize(880, 560));
        }, run_options);
        EXPECT_EQ(shown, c.expected);
        // The body leaves the dialog open, so run_gallery rejects it. The size is saved even then,
        // and a refused size such as 3201 by 720 is replaced by the default in the settings.
        EXPECT_EQ(record.result.outcome, VisualFilterGalleryOutcome::Cancelled);
        EXPECT_EQ(app_settings().value("filters/gallery/size").toSize(), c.expected);
    }
}

TEST_F(VisualFilterGalleryTest, BrowserOffersGalleryFiltersByCategoryAndSearch)
{
    run_gallery(registry, [&](QDialog& dialog) {
        // Gallery order: Photo Looks, Blur, Sharpen, Noise, Stylize; the rest never shows.
        EXPECT_EQ(visible_filter_ids(dialog),
            (QStringList{"test.glow", "test.invert", "test.darken", "test.slow", "test.fails"}));
        auto* category = dialog.findChild<QComboBox*>("filterGalleryCategoryCombo");
        QStringList keys;
        for (int row = 0; row < category->count(); ++row) {
            keys.append(category->itemData(row).toString());
        }
        // The keys are the two general views followed by the categories in gallery order. The
        // other and adjustments categories have registered filters but no entry here.
        EXPECT_EQ(keys, (QStringList{"all", "favorites", "photo_looks", "blur", "sharpen", "noise", "stylize"}));

        auto* search = dialog.findChild<QLineEdit*>("filterGallerySearchEdit");
        struct Case {
            QString needle;
            QStringList shown;
        };
        // The search ignores case and also looks at category names: "BLUR" finds Invert Test,
        // whose own name does not contain it. A needle of blanks counts as no search and shows the
        // full list.
        for (Case const& c : {Case{"BLUR", {"test.invert"}}, Case{"photo looks", {"test.glow"}},
                 Case{"   ", {"test.glow", "test.invert", "test.darken", "test.slow", "test.fails"}},
                 Case{"nothing like it", {}}}) {
            search->setText(c.needle);
            EXPECT_EQ(visible_filter_ids(dialog), c.shown) << c.needle.toStdString();
            // The hint takes the place of an empty list, so it must be visible exactly when no row
            // is.
            EXPECT_EQ(dialog.findChild<QLabel*>("filterGalleryEmptyLabel")->isVisibleTo(&dialog), c.shown.isEmpty());
        }
        search->clear();

        // Hiding the current row moves the browser to "Original" and leaves the stack.
        choose_gallery_filter(dialog, "test.invert");
        ASSERT_EQ(applied(dialog)->count(), 1);
        // Invert belongs to Blur, so this hides the current row. The move to "Original" that
        // follows comes from the view, not from a choice, and must not empty the stack as choosing
        // "Original" would.
        category->setCurrentIndex(category->findData("sharpen"));
        EXPECT_EQ(browser(dialog)->currentRow(), 0);
        EXPECT_EQ(applied(dialog)->count(), 1);
    }, options);
}

TEST_F(VisualFilterGalleryTest, ChoosingFiltersBuildsTheStackAndApplyReturnsIt)
{
    auto const record = run_gallery(registry, [&](QDialog& dialog) {
        choose_gallery_filter(dialog, "test.invert");
        ASSERT_EQ(applied(dialog)->count(), 1);
        // Switched off, then given another filter: the effect keeps its switch.
        applied(dialog)->item(0)->setCheckState(Qt::Unchecked);
        // With an effect selected, choosing a filter replaces that effect's filter instead of
        // adding a second effect.
        choose_gallery_filter(dialog, "test.darken");
        EXPECT_EQ(applied_texts(dialog), QStringList{"Darken Test"});
        EXPECT_EQ(applied(dialog)->item(0)->checkState(), Qt::Unchecked);
        // Duplicating is how the stack grows. The copy of Darken lies on top and becomes selected,
        // so choosing Glow next replaces the copy and leaves the lower Darken in place.
        dialog.findChild<QPushButton*>("filterGalleryDuplicateEffectButton")->click();
        choose_gallery_filter(dialog, "test.glow");
        EXPECT_EQ(applied_texts(dialog), (QStringList{"Glow Test", "Darken Test"}));
        apply(dialog);
    }, options);
    ASSERT_EQ(record.result.outcome, VisualFilterGalleryOutcome::Recipe);
    ASSERT_EQ(record.result.recipe->entries.size(), 2u);
    // Recipe entries are in the order of application: entry 0 is the bottom row of the list, and
    // the last entry is its top row.
    FilterRecipeEntry const& bottom = record.result.recipe->entries[0];
    FilterRecipeEntry const& top = record.result.recipe->entries[1];
    EXPECT_EQ(bottom.invocation.filter_id, "test.darken");
    EXPECT_FALSE(bottom.enabled) << "disabled entries are returned too";
    EXPECT_EQ(top.invocation.filter_id, "test.glow");
    // The amount was never touched, so the recipe must carry the declared default. A parameter of
    // another type would make std::get throw.
    EXPECT_EQ(std::get<std::int64_t>(bottom.invocation.parameters.at("amount")), 10);
    // The foreground colour that run_gallery passes in, copied into each invocation so that the
    // recipe can be rendered later without asking for it.
    EXPECT_EQ(bottom.invocation.foreground, (RgbColor{1, 2, 3}));
    EXPECT_EQ(top.opacity, 1.0);
    EXPECT_EQ(top.blend_mode, BlendMode::normal);
    // The filter chosen last is remembered, even though another effect lies below it in the stack.
    EXPECT_EQ(app_settings().value("filters/gallery/lastFilterId").toString(), "test.glow");
}

// The selected look shows its thumbnail as it is: the list frames it
// instead of tinting the picture with the selection colour.
TEST_F(VisualFilterGalleryTest, TheSelectedLookShowsItsPictureAsItIs)
{
    run_gallery(registry, [&](QDialog& dialog) {
        browser(dialog)->setCurrentRow(0);
        QListWidgetItem const* original = browser(dialog)->item(0);
        ASSERT_TRUE(original->isSelected());
        QSize const size = browser(dialog)->iconSize();
        QImage const picture = original->icon().pixmap(size, QIcon::Normal).toImage();
        // When an icon has no picture of its own for the selected state, Qt can derive a tinted
        // one through the style. Equal pictures show that no such tint was applied.
        EXPECT_EQ(original->icon().pixmap(size, QIcon::Selected).toImage(), picture);
        EXPECT_EQ(original->icon().pixmap(size, QIcon::Active).toImage(), picture);
    }, options);
}

TEST_F(VisualFilterGalleryTest, OriginalEmptiesTheStackEvenWhenAlreadyCurrent)
{
    auto const record = run_gallery(registry, [&](QDialog& dialog) {
        choose_gallery_filter(dialog, "test.invert");
        // Here the current row really changes, from Invert to "Original", and that change empties
        // the stack.
        browser(dialog)->setCurrentRow(0);
        EXPECT_EQ(applied(dialog)->count(), 0);
        // A stack while "Original" stays current: a click on it still empties the stack.
        choose_gallery_filter(dialog, "test.invert");
        {
            // With its signals blocked the list moves to row 0 without the dialog hearing of it,
            // so the stack keeps its effect while "Original" is current.
            QSignalBlocker blocker(browser(dialog));
            browser(dialog)->setCurrentRow(0);
        }
        ASSERT_EQ(applied(dialog)->count(), 1);
        QRect const row = browser(dialog)->visualItemRect(browser(dialog)->item(0));
        // The row is already current, so this click causes no change of row. The stack can be
        // emptied only if the dialog also reacts to the click itself.
        QTest::mouseClick(browser(dialog)->viewport(), Qt::LeftButton, {}, row.center());
        EXPECT_EQ(applied(dialog)->count(), 0);
        EXPECT_FALSE(dialog.findChild<QPushButton*>("filterGalleryRemoveEffectButton")->isEnabled());
        apply(dialog);
    }, options);
    // Ok with an empty stack is an answer of its own: the caller can tell "no effects wanted" from
    // a cancelled dialog.
    EXPECT_EQ(record.result.outcome, VisualFilterGalleryOutcome::NoEffects);
    EXPECT_FALSE(record.result.recipe.has_value());
}

TEST_F(VisualFilterGalleryTest, TheSavedLastFilterOpensAsTheOnlyEffect)
{
    // Set after SetUp has cleared the settings and before the dialog opens, since the dialog reads
    // it while starting.
    app_settings().setValue("filters/gallery/lastFilterId", "test.darken");
    auto const record = run_gallery(registry, [&](QDialog& dialog) {
        EXPECT_EQ(applied_texts(dialog), QStringList{"Darken Test"});
        // The browser must point at the same filter as the stack, or the two lists would disagree
        // from the start.
        EXPECT_EQ(browser(dialog)->currentItem(), gallery_browser_item(dialog, "test.darken"));
    }, options);
    EXPECT_EQ(record.result.outcome, VisualFilterGalleryOutcome::Cancelled);
    // The caller heard of the stack once the dialog showed.
    ASSERT_FALSE(record.previews.empty());
    EXPECT_TRUE(record.previews.back().recipe.has_value());
}

TEST_F(VisualFilterGalleryTest, StackOperationsKeepOrderAndSelection)
{
    run_gallery(registry, [&](QDialog& dialog) {
        auto* duplicate = dialog.findChild<QPushButton*>("filterGalleryDuplicateEffectButton");
        auto* remove = dialog.findChild<QPushButton*>("filterGalleryRemoveEffectButton");
        // Each pair of lines duplicates the selected effect and then turns the copy into another
        // filter. From A this gives B above A, then C above B, so the list reads C, B, A.
        choose_gallery_filter(dialog, "test.glow");   // A
        duplicate->click();
        choose_gallery_filter(dialog, "test.invert"); // B
        duplicate->click();
        choose_gallery_filter(dialog, "test.darken"); // C
        EXPECT_EQ(applied_texts(dialog), (QStringList{"Darken Test", "Invert Test", "Glow Test"}));

        applied(dialog)->setCurrentRow(1); // B
        duplicate->click();
        EXPECT_EQ(applied_texts(dialog), (QStringList{"Darken Test", "Invert Test", "Invert Test", "Glow Test"}));
        // The copy takes row 1 and pushes its source down to row 2, so the row number stays the
        // same while the selected effect is now the copy.
        EXPECT_EQ(applied(dialog)->currentRow(), 1) << "the copy sits directly above its source";
        remove->click();
        // With the copy gone, the source moves back up into row 1. It is the next effect down,
        // which was applied just before the removed one.
        EXPECT_EQ(applied(dialog)->currentRow(), 1) << "removing selects the effect applied just before";

        applied(dialog)->setCurrentRow(0); // C, the top
        remove->click();
        EXPECT_EQ(applied_texts(dialog), (QStringList{"Invert Test", "Glow Test"}));
        EXPECT_EQ(applied(dialog)->currentItem()->text(), "Invert Test");
        // Nothing lies below the bottom effect, so the selection has to go to the one that
        // remains. The next click on Remove relies on that, as it sets no row first.
        applied(dialog)->setCurrentRow(1); // A, the bottom
        remove->click();
        EXPECT_EQ(applied_texts(dialog), QStringList{"Invert Test"});
        remove->click();
        EXPECT_EQ(applied(dialog)->count(), 0);
        // Once the last effect is gone the browser returns to "Original", so both lists say the
        // same, and there is nothing left to duplicate.
        EXPECT_EQ(browser(dialog)->currentRow(), 0);
        EXPECT_FALSE(duplicate->isEnabled());
    }, options);
}

TEST_F(VisualFilterGalleryTest, ReorderingTheListReordersTheRecipe)
{
    auto const record = run_gallery(registry, [&](QDialog& dialog) {
        auto* duplicate = dialog.findChild<QPushButton*>("filterGalleryDuplicateEffectButton");
        choose_gallery_filter(dialog, "test.glow");
        duplicate->click();
        choose_gallery_filter(dialog, "test.invert");
        duplicate->click();
        choose_gallery_filter(dialog, "test.darken");
        // Selects Invert, the middle row, so that the test can tell whether the selection follows
        // the effect or stays on the row number.
        applied(dialog)->setCurrentRow(1);
        // Glow (the bottom row) to the top, as a drop would move it.
        QAbstractItemModel* model = applied(dialog)->model();
        // Moving row 2 to 0 turns Darken, Invert, Glow into Glow, Darken, Invert.
        ASSERT_TRUE(model->moveRows(QModelIndex(), 2, 1, QModelIndex(), 0));
        // Gives the event loop a chance to run work that the dialog puts off until after the move,
        // before the result is checked.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        EXPECT_EQ(applied_texts(dialog), (QStringList{"Glow Test", "Darken Test", "Invert Test"}));
        // Invert went from row 1 to row 2 and is still selected: the selection belongs to the
        // effect, not to the row.
        EXPECT_EQ(applied(dialog)->currentItem()->text(), "Invert Test");
        apply(dialog);
    }, options);
    // Read from the bottom row up, the new list gives Invert, Darken, Glow.
    ASSERT_EQ(record.result.recipe->entries.size(), 3u);
    EXPECT_EQ(record.result.recipe->entries[0].invocation.filter_id, "test.invert");
    EXPECT_EQ(record.result.recipe->entries[1].invocation.filter_id, "test.darken");
    EXPECT_EQ(record.result.recipe->entries[2].invocation.filter_id, "test.glow");
}

TEST_F(VisualFilterGalleryTest, FavouritesArePrunedAtStartAndStoredInGalleryOrder)
{
    // One id appears twice and one names no registered filter. Both extras are dropped on opening,
    // and the order of the rest is kept for the moment.
    app_settings().setValue("filters/gallery/favorites", QStringList{"test.invert", "test.glow", "test.invert", "gone"});
    run_gallery(registry, [&](QDialog& dialog) {
        EXPECT_EQ(app_settings().value("filters/gallery/favorites").toStringList(),
            (QStringList{"test.invert", "test.glow"}));
        auto* category = dialog.findChild<QComboBox*>("filterGalleryCategoryCombo");
        category->setCurrentIndex(category->findData("favorites"));
        // The view follows gallery order, in which Photo Looks comes before Blur, not the order in
        // the settings.
        EXPECT_EQ(visible_filter_ids(dialog), (QStringList{"test.glow", "test.invert"}));
        // Unmarking in the Favorites view hides the row at once.
        choose_gallery_filter(dialog, "test.invert");
        auto* favorite = dialog.findChild<QToolButton*>("filterGalleryFavoriteButton");
        EXPECT_TRUE(favorite->isChecked());
        // The row disappears from the browser, but the effect stays in the stack and stays
        // selected. The button acts on that effect, which is why a second click can mark it again.
        favorite->click();
        EXPECT_EQ(visible_filter_ids(dialog), QStringList{"test.glow"});
        favorite->click(); // the selected effect is still invert: marked again
        EXPECT_EQ(visible_filter_ids(dialog), (QStringList{"test.glow", "test.invert"}));
    }, options);
    // Marking a favourite writes the list again in gallery order, so Glow now comes before Invert,
    // unlike the order stored at the start.
    EXPECT_EQ(app_settings().value("filters/gallery/favorites").toStringList(), (QStringList{"test.glow", "test.invert"}));
    EXPECT_EQ(app_settings().value("filters/gallery/category").toString(), "favorites");
}

// Every button of the dialog, clicked where a person clicks it: at its place
// in the dialog's window.
// The preview shows a proxy reduced from a large layer; the zoom it reads
// is that of the layer's own pixels, and 100 % is one of them a screen pixel.
TEST_F(VisualFilterGalleryTest, TheZoomReadsTheLayersOwnScale)
{
    GalleryRunOptions large = options;
    large.source = PixelBuffer(2560, 1280, PixelFormat::rgba8());
    // The rectangle is replaced together with the source, as the default one describes 40 by 20
    // pixels.
    large.source_rect = Rect{0, 0, 2560, 1280};
    run_gallery(registry, [&](QDialog& dialog) {
        auto* preview = dialog.findChild<ZoomableImagePreview*>("filterGalleryPreview");
        auto* zoom_label = dialog.findChild<QLabel*>("filterGalleryZoomLabel");
        ASSERT_TRUE(preview != nullptr && zoom_label != nullptr);
        ASSERT_EQ(preview->image().width(), 640) << "a quarter-size proxy";
        // The proxy is reduced by 640 / 2560 = 0.25, so a zoom of 1 on the proxy is 25 % of the
        // layer. Multiplying by 25 does both steps, the scale and the percentage.
        int const fitted = static_cast<int>(std::lround(preview->zoom() * 25));
        // The Fit button names the fitted view; the label reads the zoom.
        EXPECT_EQ(zoom_label->text(), QStringLiteral("%1%").arg(fitted));
        // The picture is twice as wide as it is high, so a fitted view is as wide as the preview
        // or twice its height, whichever is smaller. In a preview of 900 by 400 that would be 800.
        EXPECT_EQ(preview->displayed_rect().width(), std::min(preview->width(), 2 * preview->height()) * 1.0)
            << "the whole picture shows";
        ASSERT_TRUE(test::click_as_user(dialog.findChild<QAbstractButton*>("filterGalleryZoom100")));
        // One layer pixel on one screen pixel needs the quarter-size proxy enlarged by 1 / 0.25 =
        // 4.
        EXPECT_DOUBLE_EQ(preview->zoom(), 4.0);
        EXPECT_EQ(zoom_label->text(), "100%");
    }, large);
}

TEST_F(VisualFilterGalleryTest, ItsButtonsWorkWhenClickedInTheDialog)
{
    auto const record = run_gallery(registry, [&](QDialog& dialog) {
        auto button = [&](char const* name) { return dialog.findChild<QAbstractButton*>(name); };
        auto* zoom_label = dialog.findChild<QLabel*>("filterGalleryZoomLabel");
        // Darken is chosen because it has a parameter, which the Reset step below needs.
        choose_gallery_filter(dialog, "test.darken");
        ASSERT_EQ(applied(dialog)->count(), 1);

        ASSERT_TRUE(test::click_as_user(button("filterGalleryDuplicateEffectButton")));
        EXPECT_EQ(applied(dialog)->count(), 2);
        ASSERT_TRUE(test::click_as_user(button("filterGalleryRemoveEffectButton")));
        EXPECT_EQ(applied(dialog)->count(), 1);

        // Starts from a known zoom, because the fitted zoom depends on the size of the preview.
        // The steps in and out are then exact: 100, 150 and back to 100.
        ASSERT_TRUE(test::click_as_user(button("filterGalleryZoom100")));
        EXPECT_EQ(zoom_label->text(), "100%");
        ASSERT_TRUE(test::click_as_user(button("filterGalleryZoomIn")));
        EXPECT_EQ(zoom_label->text(), "150%");
        ASSERT_TRUE(test::click_as_user(button("filterGalleryZoomOut")));
        EXPECT_EQ(zoom_label->text(), "100%");
        ASSERT_TRUE(test::click_as_user(button("filterGalleryZoomFit")));
        // The label gives the zoom as a number even in the fitted view and never the name of the
        // mode.
        EXPECT_FALSE(zoom_label->text().contains("Fit"));
        EXPECT_TRUE(zoom_label->text().endsWith("%"));

        auto* amount = dialog.findChild<QSpinBox*>("filterAmountSpin");
        ASSERT_NE(amount, nullptr);
        // A value that differs from the default of 10, so that the reset has something to undo.
        amount->setValue(40);
        ASSERT_TRUE(test::click_as_user(dialog.findChild<QDialogButtonBox*>("filterGalleryButtonBox")->button(QDialogButtonBox::Reset)));
        // Looked up again on purpose: if the reset builds the controls anew, the earlier pointer
        // no longer refers to a living spin box.
        amount = dialog.findChild<QSpinBox*>("filterAmountSpin");
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->value(), 10) << "Reset restores the defaults";

        QAbstractButton* favorite = button("filterGalleryFavoriteButton");
        ASSERT_TRUE(test::click_as_user(favorite));
        EXPECT_TRUE(favorite->isChecked());
        // The mark is written to the settings at the click, while the dialog is still open.
        EXPECT_EQ(app_settings().value("filters/gallery/favorites").toStringList(), QStringList{"test.darken"});

        QAbstractButton* before = button("filterGalleryBeforeButton");
        QWidget* top = before->window();
        // The events go to the window's handle, so the middle of the button has to be given in
        // window coordinates.
        QPoint const at = before->mapTo(top, before->rect().center());
        // Press and release are sent apart because the untouched picture shows only while the
        // button is held. A complete click would be over before the status could be read.
        QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_EQ(gallery_status(dialog), "Before");
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, at);
        // Letting go returns to the filtered view, whose status is read at once, while the render
        // is still pending.
        EXPECT_EQ(gallery_status(dialog), "Rendering preview...");

        ASSERT_TRUE(test::click_as_user(button("filterGalleryCanvasPreviewCheck")));
        EXPECT_FALSE(button("filterGalleryCanvasPreviewCheck")->isChecked());

        ASSERT_TRUE(test::click_as_user(dialog.findChild<QDialogButtonBox*>("filterGalleryButtonBox")->button(QDialogButtonBox::Ok)));
    }, options);
    ASSERT_EQ(record.result.outcome, VisualFilterGalleryOutcome::Recipe);
    ASSERT_EQ(record.result.recipe->entries.size(), 1u);
    // The value 40 was set and then reset, so 10 shows that Reset reached the effect itself and
    // not just the spin box.
    EXPECT_EQ(std::get<std::int64_t>(record.result.recipe->entries[0].invocation.parameters.at("amount")), 10);
    ASSERT_FALSE(record.previews.empty());
    // Turning the canvas preview off is reported to the caller as well, so that it can stop
    // showing the effect on the canvas.
    EXPECT_FALSE(record.previews.back().enabled) << "the live canvas preview was turned off";
}
