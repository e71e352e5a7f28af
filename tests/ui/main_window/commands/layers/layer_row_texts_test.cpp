// The rows' names and details fit the Layers panel at its default width, in
// English and in Japanese: a row whose details read "Normal 100%…" hides
// what the user looks for.
#include "tests/ui/main_window/commands/layers/layer_command_window.h"

#include "core/adjust/adjustment_layer.h"
#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "tests/support/japanese_translation_folder.h"
#include "ui/shell/localization/localization_manager.h"

#include <QLabel>
#include <QTest>

namespace velmor::test {
namespace {

class LayerRowTexts : public LayerCommandWindow {
protected:
    static void SetUpTestSuite()
    {
        LayerCommandWindow::SetUpTestSuite();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override
    {
        ui::LocalizationManager::instance().set_language(QStringLiteral("en"), false);
        QTest::qWait(0);
    }
    // The rows a user meets at the top of the tree: a masked, styled layer,
    // a clipped one, an adjustment layer with its mask, a locked background
    // and a folder with a layer inside.
    static void open_rows()
    {
        Layer background = pixel_layer(6, "Background", Rect{0, 0, 64, 48}, 255, 255, 255);
        set_layer_lock_flags(background, 7);
        Layer paint = with_white_mask(pixel_layer(1, "Layer 1", Rect{0, 0, 16, 16}, 200, 40, 40));
        paint.layer_style().drop_shadows.push_back(DropShadowEffect{});
        Layer clipped = pixel_layer(2, "Layer 2", Rect{0, 0, 8, 8}, 0, 200, 0);
        clipped.set_clipped(true);
        Layer levels(3, "Levels 1", LayerKind::adjustment);
        levels.set_bounds(Rect{0, 0, 64, 48});
        AdjustmentSettings settings;
        settings.kind = AdjustmentKind::levels;
        configure_adjustment_layer(levels, settings);
        levels = with_white_mask(std::move(levels));
        Layer folder(4, "Group 1", LayerKind::group);
        folder.add_child(pixel_layer(5, "Layer 3", Rect{0, 0, 8, 8}, 0, 0, 255));
        open(64, 48, {std::move(background), std::move(paint), std::move(clipped), std::move(levels), std::move(folder)});
        window->refresh_layer_list();
        QTest::qWait(0);
        QCoreApplication::processEvents();
    }
    // The rows' labels whose text is cut, as "name: shown text".
    static QStringList cut_texts()
    {
        QStringList cut;
        ui::LayerListWidget* list = window->layer_list();
        for (int row = 0; row < list->count(); ++row) {
            QWidget* widget = list->itemWidget(list->item(row));
            for (QLabel* label : widget->findChildren<QLabel*>()) {
                if (label->objectName() != "layerRowName" && label->objectName() != "layerRowDetails") {
                    continue;
                }
                int const room = label->contentsRect().width();
                int const needs = label->fontMetrics().horizontalAdvance(label->text());
                if (needs > room) {
                    cut << QStringLiteral("%1 (%2 of %3 px)").arg(label->text()).arg(room).arg(needs);
                }
            }
        }
        return cut;
    }
};

TEST_F(LayerRowTexts, NamesAndDetailsFitAtTheDefaultWidth)
{
    open_rows();
    EXPECT_EQ(cut_texts().join(" | ").toStdString(), "") << "English, list " << window->layer_list()->width() << " px";

    JapaneseTranslationFolder files;
    ASSERT_TRUE(files.ready());
    ASSERT_TRUE(ui::LocalizationManager::instance().set_language(QStringLiteral("ja"), false));
    QTest::qWait(0);
    open_rows();
    EXPECT_EQ(cut_texts().join(" | ").toStdString(), "") << "Japanese";
}

} // namespace
} // namespace velmor::test
