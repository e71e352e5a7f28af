#include "ui/dialogs/layer_style/layer_style_dialog.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/dialogs/layer_style/support/layer_style_dialog_parts.h"
#include "ui/main_window/frame/window_style_sheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

// A dialog that is never shown builds no page on idle turns: each effect
// page below is built by its first showing.
struct UnshownDialog {
    std::vector<LayerStyleSettings> previews;
    LayerStyleDialog dialog;

    explicit UnshownDialog(Layer const& layer)
        : dialog(nullptr, layer, [this](LayerStyleSettings const& settings) { previews.push_back(settings); }, nullptr,
              nullptr, nullptr, {}, nullptr, RgbColor{0, 0, 0}, RgbColor{255, 255, 255})
    {
    }

    // Shows the row of that instance, which must be on a page not built yet.
    void show_row(LayerStyleEffectKind kind, int instance)
    {
        EXPECT_FALSE(dialog.page_built(effect_kind_page(kind))) << "the page is built by this showing";
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("layerStyleCategoryList"));
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->data(Qt::UserRole + 2).toInt() == static_cast<int>(kind)
                && list->item(row)->data(Qt::UserRole + 3).toInt() == instance) {
                list->setCurrentRow(row);
                EXPECT_TRUE(dialog.page_built(effect_kind_page(kind)));
                return;
            }
        }
        ADD_FAILURE() << "no row for that instance";
    }

    template <class T>
    T* child(char const* name)
    {
        T* found = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

Layer layer_with_two_shadows_a_stroke_and_a_gradient()
{
    Layer layer(4, "Styled", LayerKind::pixel);
    DropShadowEffect shadow;
    shadow.distance = 10.0f;
    layer.layer_style().drop_shadows.push_back(shadow);
    shadow.distance = 20.0f;
    shadow.size = 14.0f;
    layer.layer_style().drop_shadows.push_back(shadow);
    StrokeEffect stroke;
    stroke.size = 7.0f;
    layer.layer_style().strokes.push_back(stroke);
    layer.layer_style().gradient_overlays.push_back(GradientOverlayEffect{});
    return layer;
}

// A page built the first time it is shown shows the instance of its row,
// not the first one it would have been built with, and its controls, the
// gradient form's and the stroke's fill among them, preview and apply.
TEST(LayerStylePageBuilding, APageFirstShownShowsItsRowsInstanceAndItsEditsPreviewAndApply)
{
    test::test_application();
    UnshownDialog run(layer_with_two_shadows_a_stroke_and_a_gradient());
    EXPECT_FALSE(run.dialog.page_built(effect_kind_page(LayerStyleEffectKind::DropShadow)));

    run.show_row(LayerStyleEffectKind::DropShadow, 1);
    EXPECT_EQ(run.child<QSpinBox>("layerStyleDropShadowDistanceSpin")->value(), 20);
    EXPECT_EQ(run.child<QSpinBox>("layerStyleDropShadowSizeSpin")->value(), 14);
    std::size_t previews = run.previews.size();
    auto* blend = run.child<QComboBox>("layerStyleDropShadowBlendModeCombo");
    blend->setCurrentIndex(blend->findData(static_cast<int>(BlendMode::screen)));
    ASSERT_EQ(run.previews.size(), previews + 1) << "a choice previews at once";
    EXPECT_EQ(run.previews.back().layer_style.drop_shadows[1].blend_mode, BlendMode::screen);
    EXPECT_EQ(run.previews.back().layer_style.drop_shadows[0].blend_mode, BlendMode::multiply);
    // Spin boxes preview after their delay, as on a page built with the dialog.
    run.child<QSpinBox>("layerStyleDropShadowSizeSpin")->setValue(30);
    EXPECT_EQ(run.previews.size(), previews + 1);
    for (int turn = 0; turn < 50 && run.previews.size() == previews + 1; ++turn) {
        QTest::qWait(10);
    }
    ASSERT_EQ(run.previews.size(), previews + 2);
    EXPECT_EQ(run.previews.back().layer_style.drop_shadows[1].size, 30.0f);

    run.show_row(LayerStyleEffectKind::Stroke, 0);
    EXPECT_EQ(run.child<QSpinBox>("layerStyleStrokeSizeSpin")->value(), 7);
    auto* fill = run.child<QComboBox>("layerStyleStrokeFillCombo");
    previews = run.previews.size();
    fill->setCurrentIndex(fill->findData(true));
    ASSERT_EQ(run.previews.size(), previews + 1);
    EXPECT_EQ(run.previews.back().layer_style.strokes[0].fill_type, StrokeFillType::gradient);
    EXPECT_TRUE(run.child<QWidget>("layerStyleStrokeGradientGroup")->isVisibleTo(&run.dialog))
        << "the fill shows its gradient rows";

    run.show_row(LayerStyleEffectKind::GradientOverlay, 0);
    previews = run.previews.size();
    run.child<QCheckBox>("layerStyleGradientReverseCheck")->click();
    ASSERT_EQ(run.previews.size(), previews + 1) << "the gradient form reports its own edits";
    EXPECT_TRUE(run.previews.back().layer_style.gradient_overlays[0].gradient.reverse);

    LayerStyle const accepted = run.dialog.accepted_settings().layer_style;
    ASSERT_EQ(accepted.drop_shadows.size(), 2u);
    EXPECT_EQ(accepted.drop_shadows[0].distance, 10.0f);
    EXPECT_EQ(accepted.drop_shadows[1].blend_mode, BlendMode::screen);
    EXPECT_EQ(accepted.drop_shadows[1].size, 30.0f);
    EXPECT_EQ(accepted.strokes[0].fill_type, StrokeFillType::gradient);
    EXPECT_TRUE(accepted.gradient_overlays[0].gradient.reverse);
}

// A page first shown after the effects were replaced shows the new ones, and
// a control looked up on a page never shown is there, filled as the page
// would be.
TEST(LayerStylePageBuilding, APageShowsTheEffectsOfNowAndALookupBuildsThePagesNotShown)
{
    test::test_application();
    UnshownDialog run(layer_with_two_shadows_a_stroke_and_a_gradient());
    run.dialog.apply_no_style();
    run.show_row(LayerStyleEffectKind::DropShadow, 0);
    EXPECT_EQ(run.child<QSpinBox>("layerStyleDropShadowDistanceSpin")->value(), static_cast<int>(DropShadowEffect{}.distance))
        << "the default shadow, not the one the dialog opened with";
    EXPECT_FALSE(run.child<QCheckBox>("layerStyleDropShadowCategoryCheck")->isChecked());

    EXPECT_FALSE(run.dialog.page_built(effect_kind_page(LayerStyleEffectKind::Stroke)));
    auto* size = run.dialog.control<QSpinBox>(QStringLiteral("layerStyleStrokeSizeSpin"));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->value(), static_cast<int>(StrokeEffect{}.size));
    auto* stack = run.child<QStackedWidget>("layerStyleOptionsStack");
    for (int page = 0; page < stack->count(); ++page) {
        EXPECT_TRUE(run.dialog.page_built(page)) << page;
    }
    EXPECT_EQ(stack->currentIndex(), effect_kind_page(LayerStyleEffectKind::DropShadow)) << "the user stays";
}

// Each page takes its own height under the window's style sheet: a page that
// fits shows no scroll bar, one that does not scrolls only as far as its own
// controls reach, and every page opens at its top, whatever the page before
// was scrolled to. Style Presets' buttons are in view.
TEST(LayerStylePageBuilding, EachPageShowsAtItsOwnHeightFromItsTop)
{
    test::test_application();
    QWidget window;
    window.setStyleSheet(main_window_style_sheet());
    LayerStyleDialog dialog(&window, layer_with_two_shadows_a_stroke_and_a_gradient(),
        [](LayerStyleSettings const&) {}, nullptr, nullptr, nullptr, {}, nullptr, RgbColor{0, 0, 0},
        RgbColor{255, 255, 255});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto const [list, stack, scroll] = test::layer_style_dialog_parts(dialog);
    ASSERT_TRUE(list != nullptr && stack != nullptr && scroll != nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();

    // At the dialog's size most pages fit; shorter, the taller ones scroll,
    // and each next page follows one scrolled to its bottom.
    std::vector<QString> fitting;
    int scrolling_pages = 0;
    for (int const height : {dialog.height(), 480}) {
        dialog.resize(dialog.width(), height);
        for (int row = 0; row < list->count(); ++row) {
            list->setCurrentRow(row);
            QCoreApplication::processEvents();
            QWidget* page = stack->currentWidget();
            int const needed = page->minimumSizeHint().height();
            int const view = scroll->viewport()->height();
            SCOPED_TRACE(page->objectName().toStdString());
            EXPECT_EQ(bar->value(), 0) << "the page opens at its top";
            if (needed <= view) {
                EXPECT_FALSE(bar->isVisible());
                EXPECT_EQ(stack->height(), view) << "the page fills the view";
                if (height != 480) {
                    fitting.push_back(page->objectName());
                }
            } else {
                ++scrolling_pages;
                EXPECT_TRUE(bar->isVisible());
                EXPECT_EQ(bar->maximum(), needed - view) << "the page scrolls as far as its own controls reach";
            }
            bar->setValue(bar->maximum());
        }
    }
    EXPECT_GT(scrolling_pages, 0);
    for (char const* name : {"layerStyleStylesPage", "layerStylePatternOverlayPage", "layerStyleDropShadowPage"}) {
        EXPECT_NE(std::find(fitting.begin(), fitting.end(), QLatin1String(name)), fitting.end())
            << name << " fits the dialog as it opens";
    }

    list->setCurrentRow(0);
    QCoreApplication::processEvents();
    ASSERT_EQ(stack->currentWidget()->objectName(), QStringLiteral("layerStyleStylesPage"));
    for (char const* name : {"layerStyleNewStyleButton", "layerStyleManageStylesButton"}) {
        auto* button = dialog.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        QRect const shown(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << name;
    }
    EXPECT_FALSE(bar->isVisible());
}

} // namespace
