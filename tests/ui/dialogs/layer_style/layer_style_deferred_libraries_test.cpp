/*
 * Checks that the layer style dialog can open before its pattern, style and gradient libraries are
 * made, and ends up showing the same as a dialog that had them from the start. MadeLibraries
 * builds real libraries in a temporary folder; DeferredLibraries hands them out through two
 * callbacks and counts how often the dialog waits. For a deferred dialog the tests check that
 * count first and take a library_view last, since taking one builds all pages and so may fetch the
 * libraries itself.
 */
#include "ui/dialogs/layer_style/layer_style_dialog.h"

#include "core/presets/builtin_patterns.h"
#include "tests/support/qt_test_application.h"
#include "ui/libraries/gradients/gradient_library.h"
#include "ui/libraries/patterns/pattern_library.h"
#include "ui/libraries/styles/style_library.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmor;
using namespace velmor::ui;

PixelBuffer deferred_test_tile(std::uint8_t red)
{
    PixelBuffer tile(4, 4, PixelFormat::rgba8());
    tile.clear(red);
    return tile;
}

// Three libraries in folders of their own: two patterns, one style, one
// gradient.
struct MadeLibraries {
    // Declared first so that it is destroyed last: the libraries go while their folder is still
    // there.
    QTemporaryDir folder;
    std::unique_ptr<PatternLibrary> patterns;
    std::unique_ptr<StyleLibrary> styles;
    std::unique_ptr<GradientLibrary> gradients;
    QString library_pattern_id;

    MadeLibraries()
    {
        test::test_application();
        patterns = std::make_unique<PatternLibrary>(folder.filePath("patterns"));
        styles = std::make_unique<StyleLibrary>(folder.filePath("styles"));
        gradients = std::make_unique<GradientLibrary>(folder.filePath("gradients"));
        patterns->add_pattern("Bricks", deferred_test_tile(90), "Walls");
        patterns->add_pattern("Moss", deferred_test_tile(30));
        // The library assigns the id, so it is read back for the test that names a library
        // pattern.
        library_pattern_id = patterns->entries().front().pattern_id;
        styles->add_style("Glow", LayerStyle{}, std::nullopt, {});
        gradients->restore_default_gradients(0);
    }

    // Plain pointers: this object keeps ownership and must outlive a dialog that uses them.
    LayerStyleLibraries pointers() const { return {patterns.get(), styles.get(), gradients.get()}; }
};

// Libraries that count as made once `made` is set, counting the waits.
struct DeferredLibraries {
    MadeLibraries const& libraries;
    bool made = false;
    int waits = 0;

    // The first callback tells without blocking whether the libraries are made; the second hands
    // them over and is counted as a wait. Both keep this object's address, so it must stay in
    // place and outlive the dialog, as it does when declared before it.
    DeferredLayerStyleLibraries deferred()
    {
        return {[this] { return made; },
            [this] {
                ++waits;
                return libraries.pointers();
            }};
    }
};

// The caller owns the result, as no parent is passed; the tests put it in a unique_ptr. Both
// makers pass the same colours, so the way the libraries arrive is what differs.
LayerStyleDialog* new_dialog_on(Layer const& layer, LayerStyleLibraries const& libraries, PatternStore* store = nullptr)
{
    return new LayerStyleDialog(nullptr, layer, {}, store, libraries.patterns, libraries.styles, {},
        libraries.gradients, RgbColor{0, 0, 0}, RgbColor{255, 255, 255});
}

LayerStyleDialog* new_deferred_dialog_on(Layer const& layer, DeferredLibraries& libraries, PatternStore* store = nullptr)
{
    return new LayerStyleDialog(
        nullptr, layer, {}, store, libraries.deferred(), {}, RgbColor{0, 0, 0}, RgbColor{255, 255, 255});
}

// What the dialog shows of its libraries, on every page.
struct LibraryView {
    QStringList overlay_patterns;
    QStringList texture_patterns;
    QString overlay_current;
    int style_rows = 0;
    QList<bool> buttons_enabled;

    bool operator==(LibraryView const&) const = default;
};

LibraryView library_view(LayerStyleDialog& dialog)
{
    // The pages not shown yet are built as a user's visit would build them.
    dialog.ensure_all_pages_built();
    LibraryView view;
    auto items = [](QComboBox const* combo) {
        QStringList texts;
        // A combo that is not found gives an empty list, so its lack shows up as a difference
        // instead of a crash.
        for (int i = 0; combo != nullptr && i < combo->count(); ++i) {
            texts << combo->itemText(i);
        }
        return texts;
    };
    auto* overlay = dialog.findChild<QComboBox*>("layerStylePatternOverlayPatternCombo");
    view.overlay_patterns = items(overlay);
    view.overlay_current = overlay != nullptr ? overlay->currentText() : QString();
    view.texture_patterns = items(dialog.findChild<QComboBox*>("layerStyleBevelTexturePatternCombo"));
    if (auto* browser = dialog.findChild<QTreeWidget*>("layerStyleStylesBrowser")) {
        view.style_rows = browser->topLevelItemCount();
    }
    for (char const* name : {"layerStyleNewStyleButton", "layerStyleManageStylesButton",
             "layerStylePatternOverlayManageButton", "layerStyleBevelTextureManageButton",
             "layerStyleGradientPresetButton", "layerStyleStrokeGradientPresetButton"}) {
        auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
        view.buttons_enabled << (button != nullptr && button->isEnabled());
    }
    return view;
}

// Selects the row through the list, and the dialog switches pages in answer. The kind is stored in
// the row's data under Qt::UserRole + 2, so the search does not depend on the row order. Without a
// match the failure is recorded and the caller goes on.
void show_row_of_kind(QDialog& dialog, LayerStyleEffectKind kind)
{
    auto* list = dialog.findChild<QListWidget*>("layerStyleCategoryList");
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(Qt::UserRole + 2).toInt() == static_cast<int>(kind)) {
            list->setCurrentRow(row);
            return;
        }
    }
    ADD_FAILURE() << "no row of that kind";
}

// An empty id names no pattern, so there is nothing to look up when the dialog opens; the last
// test passes ids that do need resolving.
Layer overlaid_layer(std::string const& pattern_id)
{
    Layer layer(5, "Overlaid", LayerKind::pixel);
    PatternOverlayEffect overlay;
    overlay.pattern_id = pattern_id;
    overlay.pattern_name = "Named";
    layer.layer_style().pattern_overlays.push_back(overlay);
    return layer;
}

TEST(LayerStyleDeferredLibraries, OpensWithoutWaitingAndShowsThemAsMadeOnesOnceAPageNeedsThem)
{
    MadeLibraries const libraries;
    Layer const layer = overlaid_layer("");
    std::unique_ptr<LayerStyleDialog> const made(new_dialog_on(layer, libraries.pointers()));
    LibraryView const expected = library_view(*made);
    // Guards the comparison below: two views that are both empty would be equal too.
    ASSERT_EQ(expected.overlay_patterns.size(), 2);
    ASSERT_EQ(expected.style_rows, 2) << "No Style and the one style";

    // Each page that shows a library takes it; the first that comes wins.
    for (LayerStyleEffectKind page : {LayerStyleEffectKind::PatternOverlay, LayerStyleEffectKind::BevelTexture,
             LayerStyleEffectKind::GradientOverlay, LayerStyleEffectKind::Stroke, LayerStyleEffectKind::None}) {
        // Made anew for each page, because the first page that takes the libraries ends the
        // deferral for that dialog. The made flag stays false, so the page has to wait for them.
        DeferredLibraries deferred{libraries};
        std::unique_ptr<LayerStyleDialog> const dialog(new_deferred_dialog_on(layer, deferred));
        EXPECT_EQ(deferred.waits, 0) << "the first page needs no library";
        EXPECT_TRUE(dialog->libraries_deferred());
        EXPECT_EQ(dialog->findChild<QStackedWidget*>("layerStyleOptionsStack")->currentIndex(), 0);
        if (page == LayerStyleEffectKind::None) {
            dialog->findChild<QListWidget*>("layerStyleCategoryList")->setCurrentRow(0); // Style Presets
        } else {
            show_row_of_kind(*dialog, page);
        }
        EXPECT_EQ(deferred.waits, 1);
        EXPECT_FALSE(dialog->libraries_deferred());
        EXPECT_EQ(library_view(*dialog), expected) << "page " << static_cast<int>(page);
    }
}

// The libraries of a first start take seconds: a page that lists none of
// them shows at once while they are still in the making.
TEST(LayerStyleDeferredLibraries, PagesThatListNoLibraryShowWithoutWaiting)
{
    MadeLibraries const libraries;
    Layer const layer = overlaid_layer("");
    for (LayerStyleEffectKind page : {LayerStyleEffectKind::BevelEmboss, LayerStyleEffectKind::BevelContour,
             LayerStyleEffectKind::InnerShadow, LayerStyleEffectKind::InnerGlow, LayerStyleEffectKind::Satin,
             LayerStyleEffectKind::ColorOverlay, LayerStyleEffectKind::OuterGlow, LayerStyleEffectKind::DropShadow}) {
        DeferredLibraries deferred{libraries};
        std::unique_ptr<LayerStyleDialog> const dialog(new_deferred_dialog_on(layer, deferred));
        show_row_of_kind(*dialog, page);
        // The page must really have changed; otherwise a count of 0 would prove nothing.
        EXPECT_EQ(dialog->findChild<QStackedWidget*>("layerStyleOptionsStack")->currentIndex(), effect_kind_page(page));
        EXPECT_EQ(deferred.waits, 0) << "page " << static_cast<int>(page);
        EXPECT_TRUE(dialog->libraries_deferred());
    }
}

TEST(LayerStyleDeferredLibraries, LibrariesMadeWhileTheFirstPageShowsComeInOnTheDialogsOwnTurn)
{
    MadeLibraries const libraries;
    Layer const layer = overlaid_layer("");
    std::unique_ptr<LayerStyleDialog> const made(new_dialog_on(layer, libraries.pointers()));
    DeferredLibraries deferred{libraries};
    std::unique_ptr<LayerStyleDialog> const dialog(new_deferred_dialog_on(layer, deferred));
    // Runs the event loop for a while, so a timer in the dialog would get its chance to fetch the
    // libraries too early.
    QTest::qWait(120);
    EXPECT_TRUE(dialog->libraries_deferred()) << "nothing waits for libraries still in the making";
    EXPECT_EQ(deferred.waits, 0);

    deferred.made = true;
    // Gives the dialog up to 100 turns of 20 ms, about two seconds, and stops as soon as it has
    // the libraries. No page is changed here, so the dialog has to notice by itself.
    for (int turn = 0; turn < 100 && dialog->libraries_deferred(); ++turn) {
        QTest::qWait(20);
    }
    EXPECT_FALSE(dialog->libraries_deferred());
    EXPECT_EQ(deferred.waits, 1);
    EXPECT_EQ(dialog->findChild<QStackedWidget*>("layerStyleOptionsStack")->currentIndex(), 0)
        << "the user stays where they are";
    EXPECT_EQ(library_view(*dialog), library_view(*made));
}

TEST(LayerStyleDeferredLibraries, WaitsAtOnceWhenMadeOrWhenOnlyTheLibraryCanResolveAPattern)
{
    MadeLibraries const libraries;
    PatternStore store;
    // Stands for the patterns of the document, which can be resolved without a library.
    store.adopt({"document-own", "Own", deferred_test_tile(200), 1});
    struct Case {
        char const* what;
        std::string overlay_pattern;
        bool made;
        bool waits_at_once;
    };
    // With libraries not yet made, the dialog waits while opening when neither the document nor
    // the built-in patterns know the overlay's id. An id that no one has waits as well, since it
    // can be called missing only once the library has been asked. Libraries already made are taken
    // at once, even with an empty id.
    Case const cases[] = {
        {"made already", "", true, true},
        {"a pattern of the library", libraries.library_pattern_id.toStdString(), false, true},
        {"a pattern no one has", "nowhere", false, true},
        {"a pattern of the document", "document-own", false, false},
        {"a built-in pattern", builtin_pattern_presets().front().id, false, false},
    };
    for (Case const& c : cases) {
        DeferredLibraries deferred{libraries, c.made};
        Layer const layer = overlaid_layer(c.overlay_pattern);
        std::unique_ptr<LayerStyleDialog> const dialog(new_deferred_dialog_on(layer, deferred, &store));
        std::unique_ptr<LayerStyleDialog> const made(new_dialog_on(layer, libraries.pointers(), &store));
        EXPECT_EQ(deferred.waits, c.waits_at_once ? 1 : 0) << c.what;
        EXPECT_EQ(dialog->libraries_deferred(), !c.waits_at_once) << c.what;
        // Compares with the made dialog instead of a fixed answer, so a false missing-pattern
        // banner shows up in the cases that stay deferred too.
        EXPECT_EQ(dialog->findChild<QLabel*>("layerStyleMissingPatternWarning") != nullptr,
            made->findChild<QLabel*>("layerStyleMissingPatternWarning") != nullptr)
            << c.what << ": the banner is the made libraries' banner";
    }
}

} // namespace
