// The editable smart-filter dialogs and the blending options, driven
// through the window with their dialogs answered by object name.
#include "ui/main_window/main_window.h"

#include "core/model/document.h"
#include "core/model/layer_locks.h"
#include "core/model/smart_filter_stack.h"
#include "core/model/smart_object_metadata.h"
#include "render/screen/document_render.h"
#include "tests/support/user_input.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "tests/ui/main_window/support/smart_filter_stacks.h"
#include "tests/ui/main_window/support/window_suite.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/panels/layers/layer_list_widget.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace velmor;

void smart_dialogs_press(QDialog& dialog, QDialogButtonBox::ButtonRole role)
{
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == role) {
                button->click();
                return;
            }
        }
    }
    dialog.reject();
}

// One window; every test starts on a 100 x 60 document with a 40 x 20
// picture placed as an embedded smart object, the active layer.
class SmartFilterDialogsWindow : public test::WindowSuite<SmartFilterDialogsWindow> {
protected:
    void SetUp() override
    {
        window->reset_document(100, 60, Qt::white, "New document", 72);
        QImage picture(40, 20, QImage::Format_RGBA8888);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) {
                picture.setPixelColor(x, y, (x / 5 + y / 5) % 2 == 0 ? QColor(230, 40, 20) : QColor(20, 40, 230));
            }
        }
        QTemporaryDir dir;
        QString const path = dir.filePath("logo.png");
        ASSERT_TRUE(picture.save(path, "PNG"));
        window->place_embedded_file_with_path(path);
        ASSERT_TRUE(document().active_layer_id().has_value());
        smart = *document().active_layer_id();
        ASSERT_TRUE(layer_is_smart_object(layer()));
    }

    static Document& document() { return window->document(); }
    static Layer& layer() { return *document().find_layer(smart); }
    static QString status() { return window->statusBar()->currentMessage(); }
    static std::size_t undo_steps() { return window->session().undo_stack.size(); }
    // The History entry the newest step added: the current one.
    static QString newest_history_label()
    {
        QListWidget* list = window->history_list();
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->isSelected() || list->currentRow() == row) {
                return list->item(row)->text();
            }
        }
        return list->count() > 0 ? list->item(list->count() - 1)->text() : QString();
    }
    static SmartFilterStack const& stack() { return *layer().smart_filter_stack(); }

    // Gives the layer a stack of these Gaussian Blur radii, committed.
    static void commit_blurs(std::vector<double> const& radii)
    {
        SmartFilterStack stack;
        std::vector<std::optional<std::size_t>> origins;
        for (double radius : radii) {
            stack.entries.push_back(test::gaussian_blur_entry(radius));
            origins.emplace_back(std::nullopt);
        }
        ASSERT_TRUE(window->commit_smart_filter_stack_edit(
            smart, stack, origins, "Blur", "Blurred", ui::MainWindow::SmartFilterCacheEdit::Keep));
    }

    static inline std::uint64_t smart = 0;
};

TEST_F(SmartFilterDialogsWindow, AddingAFilterPreviewsOnTheLayerAndCommitsOneStep)
{
    PixelBuffer const unfiltered = layer().pixels();
    Rect const unfiltered_bounds = layer().bounds();
    std::size_t const before = undo_steps();
    bool previewed = false;
    double spin_top = 0;
    {
        auto driver = test::when_dialog_shown(QStringLiteral("velmorFilterDialog"), [&](QDialog& dialog) {
            previewed = QTest::qWaitFor([&] { return layer().bounds().width > unfiltered_bounds.width; }, 5000);
            EXPECT_TRUE(window->preview_dialog_edit_locked());
            auto* radius = test::named_child<QDoubleSpinBox>(dialog, "filterRadiusSpin");
            spin_top = radius->maximum();
            radius->setValue(3.0);
            smart_dialogs_press(dialog, QDialogButtonBox::AcceptRole);
        });
        // The Filter menu sends the editable filters of a smart object here.
        window->apply_filter(QStringLiteral("velmor.filters.gaussian_blur"));
    }
    EXPECT_TRUE(previewed) << "the blur widened the layer while the dialog was open";
    EXPECT_EQ(spin_top, 12.0) << "a new blur's spin box stops at 12 px";
    EXPECT_FALSE(window->preview_dialog_edit_locked());
    EXPECT_EQ(status(), QStringLiteral("Added Gaussian Blur as a Smart Filter"));
    EXPECT_EQ(undo_steps(), before + 1);
    EXPECT_EQ(newest_history_label(), QStringLiteral("Add Gaussian Blur Smart Filter"));
    ASSERT_NE(layer().smart_filter_stack(), nullptr);
    ASSERT_EQ(stack().entries.size(), 1u);
    EXPECT_EQ(std::get<SmartFilterGaussianBlur>(stack().entries[0].settings).radius, 3.0);
    EXPECT_TRUE(stack().mask.extend_with_white) << "without a selection the mask is white everywhere";
    EXPECT_EQ(stack().mask.bounds, Rect::from_size(100, 60));

    {
        auto driver = test::when_dialog_shown(QStringLiteral("velmorFilterDialog"),
            [](QDialog& dialog) { smart_dialogs_press(dialog, QDialogButtonBox::AcceptRole); });
        window->median_smart_filter_dialog(smart, std::nullopt);
    }
    EXPECT_EQ(status(), QStringLiteral("Added another Median Smart Filter"));
    ASSERT_EQ(stack().entries.size(), 2u);
    EXPECT_EQ(stack().entries[1].kind, SmartFilterKind::median);
    EXPECT_EQ(std::get<SmartFilterGaussianBlur>(stack().entries[0].settings).radius, 3.0);

    window->undo();
    window->undo();
    EXPECT_EQ(layer().smart_filter_stack(), nullptr);
    EXPECT_EQ(layer().pixels().const_bytes(), unfiltered.const_bytes());
}

TEST_F(SmartFilterDialogsWindow, AFirstFilterOverASelectionActsInsideItOnly)
{
    window->active_canvas()->set_selection_from_region(QRegion(0, 0, 50, 60));
    auto driver = test::when_dialog_shown(QStringLiteral("velmorFilterDialog"),
        [](QDialog& dialog) { smart_dialogs_press(dialog, QDialogButtonBox::AcceptRole); });
    window->high_pass_smart_filter_dialog(smart, std::nullopt);
    window->active_canvas()->clear_selection();
    ASSERT_NE(layer().smart_filter_stack(), nullptr);
    SmartFilterMask const& mask = stack().mask;
    EXPECT_FALSE(mask.extend_with_white);
    EXPECT_EQ(mask.fill_value, 0);
    EXPECT_EQ(*mask.pixels.pixel(10, 30), 255);
    EXPECT_EQ(*mask.pixels.pixel(90, 30), 0) << "black outside the selection";
}

TEST_F(SmartFilterDialogsWindow, EditingReachesTheEntrysRadiusAndCancelPutsEverythingBack)
{
    commit_blurs({30.0});
    PixelBuffer const filtered = layer().pixels();
    Rect const bounds = layer().bounds();
    std::size_t const before = undo_steps();
    double spin_top = 0;
    double spin_value = 0;
    bool previewed = false;
    {
        auto driver = test::when_dialog_shown(QStringLiteral("velmorFilterDialog"), [&](QDialog& dialog) {
            auto* radius = test::named_child<QDoubleSpinBox>(dialog, "filterRadiusSpin");
            spin_top = radius->maximum();
            spin_value = radius->value();
            radius->setValue(4.0);
            previewed = QTest::qWaitFor([&] { return layer().bounds().width < bounds.width; }, 5000);
            test::named_child<QCheckBox>(dialog, "filterPreviewCheck")->setChecked(false);
            EXPECT_TRUE(layer().pixels().shares_bytes_with(filtered)) << "preview off shows the layer's own pixels";
            test::named_child<QCheckBox>(dialog, "filterPreviewCheck")->setChecked(true);
            smart_dialogs_press(dialog, QDialogButtonBox::RejectRole);
        });
        window->edit_smart_filter(smart, 0);
    }
    EXPECT_EQ(spin_top, 30.0);
    EXPECT_EQ(spin_value, 30.0) << "the dialog starts from the entry";
    EXPECT_TRUE(previewed);
    EXPECT_EQ(status(), QStringLiteral("Cancelled Gaussian Blur"));
    EXPECT_EQ(undo_steps(), before);
    EXPECT_EQ(layer().bounds(), bounds);
    EXPECT_EQ(layer().pixels().const_bytes(), filtered.const_bytes());
    QTest::qWait(100);
    EXPECT_EQ(layer().pixels().const_bytes(), filtered.const_bytes()) << "a late result of the closed dialog";

    {
        auto driver = test::when_dialog_shown(QStringLiteral("velmorFilterDialog"), [](QDialog& dialog) {
            test::named_child<QDoubleSpinBox>(dialog, "filterRadiusSpin")->setValue(5.0);
            smart_dialogs_press(dialog, QDialogButtonBox::AcceptRole);
        });
        window->edit_smart_filter(smart, 0);
    }
    EXPECT_EQ(status(), QStringLiteral("Updated Gaussian Blur Smart Filter"));
    EXPECT_EQ(newest_history_label(), QStringLiteral("Edit Gaussian Blur Smart Filter"));
    EXPECT_EQ(undo_steps(), before + 1);
    EXPECT_EQ(std::get<SmartFilterGaussianBlur>(stack().entries[0].settings).radius, 5.0);
}

TEST_F(SmartFilterDialogsWindow, RefusalsSayWhyAndChangeNothing)
{
    commit_blurs({2.0});
    std::uint64_t const background = document().layers().front().id();
    struct Case {
        char const* what;
        std::function<void()> arrange;
        std::function<void()> command;
        std::function<void()> undo;
        char const* message;
    };
    auto const no_op = [] {};
    Case const cases[] = {
        {"locked pixels", [] { layer().set_lock_flags(layer_lock_image_pixels); },
            [] { window->gaussian_smart_filter_dialog(smart, std::nullopt); }, [] { layer().set_lock_flags(0); },
            "Layer pixels are locked."},
        {"a plain layer", no_op, [background] { window->gaussian_smart_filter_dialog(background, std::nullopt); },
            no_op, "This Smart Object can only preserve its imported filters"},
        {"imported rendering kept", [] { layer().metadata()[smart_object_lock_key] = "filters"; },
            [] { window->surface_blur_smart_filter_dialog(smart, std::nullopt); },
            [] { layer().metadata().erase(smart_object_lock_key); },
            "This Smart Object can only preserve its imported filters"},
        {"another kind's entry", no_op, [] { window->median_smart_filter_dialog(smart, 0); }, no_op,
            "This Smart Filter can only be preserved, not edited"},
        {"an entry past the end", no_op, [] { window->gaussian_smart_filter_dialog(smart, 3); }, no_op,
            "This Smart Filter can only be preserved, not edited"},
        {"blending past the end", no_op, [] { window->edit_smart_filter_blending(smart, 1); }, no_op,
            "This Smart Filter can only be preserved, not edited"},
    };
    for (Case const& c : cases) {
        c.arrange();
        window->statusBar()->clearMessage();
        std::size_t const before = undo_steps();
        bool shown = false;
        {
            auto filter = test::when_dialog_shown(QStringLiteral("velmorFilterDialog"), [&shown](QDialog& dialog) {
                shown = true;
                dialog.reject();
            });
            c.command();
        }
        EXPECT_EQ(status(), QString::fromLatin1(c.message)) << c.what;
        EXPECT_FALSE(shown) << c.what;
        EXPECT_EQ(undo_steps(), before) << c.what;
        c.undo();
    }

    // Blending on locked pixels does nothing and says nothing.
    layer().set_lock_flags(layer_lock_image_pixels);
    window->statusBar()->showMessage(QStringLiteral("before"));
    window->edit_smart_filter_blending(smart, 0);
    EXPECT_EQ(status(), QStringLiteral("before"));
    layer().set_lock_flags(0);
}

TEST_F(SmartFilterDialogsWindow, DocumentsUpTo64MegapixelsTakeEditableFilters)
{
    // The layer id names nothing: a document the size allows gets as far as
    // looking for the layer.
    struct Case {
        int height;
        char const* message;
    };
    Case const cases[] = {
        {8192, "This Smart Object can only preserve its imported filters"},
        {8193, "Editable Smart Filters currently support documents up to 64 megapixels"},
    };
    for (Case const& c : cases) {
        window->add_document_session(Document(8192, c.height, PixelFormat::rgba8()), QStringLiteral("Huge.psd"), {});
        window->gaussian_smart_filter_dialog(424242, std::nullopt);
        EXPECT_EQ(status(), QString::fromLatin1(c.message)) << c.height;
        window->close_document_session(window->session());
    }
}

TEST_F(SmartFilterDialogsWindow, BlendingOptionsCommitOnlyAChange)
{
    commit_blurs({2.0, 6.0});
    SmartFilterStack const stored = stack();
    PixelBuffer const filtered = layer().pixels();
    std::size_t const before = undo_steps();
    {
        auto driver = test::when_dialog_shown(QStringLiteral("smartFilterBlendingDialog"),
            [](QDialog& dialog) { smart_dialogs_press(dialog, QDialogButtonBox::AcceptRole); });
        window->edit_smart_filter_blending(smart, 1);
    }
    EXPECT_EQ(status(), QStringLiteral("Smart Filter blending options unchanged"));
    EXPECT_EQ(undo_steps(), before);

    bool previewed = false;
    {
        auto driver = test::when_dialog_shown(QStringLiteral("smartFilterBlendingDialog"), [&](QDialog& dialog) {
            test::named_child<QDoubleSpinBox>(dialog, "smartFilterOpacitySpin")->setValue(50.0);
            previewed = QTest::qWaitFor([&] { return !layer().pixels().shares_bytes_with(filtered); }, 5000);
            smart_dialogs_press(dialog, QDialogButtonBox::RejectRole);
        });
        window->edit_smart_filter_blending(smart, 1);
    }
    EXPECT_TRUE(previewed);
    EXPECT_EQ(status(), QStringLiteral("Cancelled Smart Filter blending options"));
    EXPECT_EQ(layer().pixels().const_bytes(), filtered.const_bytes());
    EXPECT_EQ(undo_steps(), before);

    {
        auto driver = test::when_dialog_shown(QStringLiteral("smartFilterBlendingDialog"), [](QDialog& dialog) {
            test::named_child<QDoubleSpinBox>(dialog, "smartFilterOpacitySpin")->setValue(50.0);
            auto* mode = test::named_child<QComboBox>(dialog, "smartFilterBlendModeCombo");
            mode->setCurrentIndex(mode->findData(int(BlendMode::multiply)));
            smart_dialogs_press(dialog, QDialogButtonBox::AcceptRole);
        });
        window->edit_smart_filter_blending(smart, 1);
    }
    EXPECT_EQ(status(), QStringLiteral("Updated Smart Filter blending options"));
    EXPECT_EQ(newest_history_label(), QStringLiteral("Edit Smart Filter Blending Options"));
    EXPECT_EQ(undo_steps(), before + 1);
    ASSERT_EQ(stack().entries.size(), 2u);
    EXPECT_DOUBLE_EQ(stack().entries[1].opacity, 0.5);
    EXPECT_EQ(stack().entries[1].blend_mode, BlendMode::multiply);
    EXPECT_EQ(stack().entries[0].opacity, stored.entries[0].opacity) << "the other entry is kept";
    EXPECT_EQ(std::get<SmartFilterGaussianBlur>(stack().entries[1].settings).radius, 6.0);
    EXPECT_EQ(stack().mask.pixels.const_bytes(), stored.mask.pixels.const_bytes());
}

// As a person reaches them: the Filter menu's Gaussian Blur adds an editable
// smart filter, and the filter's row in the Layers panel hides it and opens
// its editor.
TEST_F(SmartFilterDialogsWindow, TheFilterMenuAndTheFilterRowReachTheSmartFilterCommands)
{
    QAction* blur = nullptr;
    for (QAction* entry : window->menuBar()->actions()) {
        if (entry->menu() != nullptr && entry->menu()->objectName() == QLatin1String("filterMenu")) {
            blur = entry->menu()->findChild<QAction*>(QStringLiteral("filterAction_velmor_filters_gaussian_blur"));
        }
    }
    ASSERT_NE(blur, nullptr);
    {
        auto driver = test::when_dialog_shown(QStringLiteral("velmorFilterDialog"),
            [](QDialog& dialog) { smart_dialogs_press(dialog, QDialogButtonBox::AcceptRole); });
        blur->trigger();
    }
    EXPECT_EQ(status(), QStringLiteral("Added Gaussian Blur as a Smart Filter"));
    ASSERT_NE(layer().smart_filter_stack(), nullptr);

    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The shown one: a click rebuilds the rows, and the old row's buttons
    // linger hidden until they are deleted.
    auto filter_button = [](char const* name) -> QToolButton* {
        for (QToolButton* button : window->layer_list()->findChildren<QToolButton*>(QString::fromLatin1(name))) {
            if (button->isVisible()) {
                return button;
            }
        }
        return nullptr;
    };
    QToolButton* eye = filter_button("layerSmartFilterVisibilityButton");
    ASSERT_NE(eye, nullptr);
    ASSERT_TRUE(test::click_as_user(eye));
    EXPECT_EQ(status(), QStringLiteral("Smart Filter hidden"));
    EXPECT_FALSE(stack().entries[0].enabled);

    QToolButton* edit = filter_button("layerSmartFilterEditButton");
    ASSERT_NE(edit, nullptr);
    bool shown = false;
    {
        auto driver = test::when_dialog_shown(QStringLiteral("velmorFilterDialog"), [&shown](QDialog& dialog) {
            shown = true;
            dialog.reject();
        });
        ASSERT_TRUE(test::click_as_user(edit));
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(status(), QStringLiteral("Cancelled Gaussian Blur"));
    window->hide();
}

} // namespace

namespace {

// The largest difference of any channel between two pictures of one size.
int largest_difference(QImage const& a, QImage const& b)
{
    QImage const x = a.convertToFormat(QImage::Format_RGBA8888);
    QImage const y = b.convertToFormat(QImage::Format_RGBA8888);
    EXPECT_EQ(x.size(), y.size());
    int largest = 0;
    for (int row = 0; row < std::min(x.height(), y.height()); ++row) {
        for (int i = 0; i < std::min(x.width(), y.width()) * 4; ++i) {
            largest = std::max(largest, std::abs(int(x.constScanLine(row)[i]) - int(y.constScanLine(row)[i])));
        }
    }
    return largest;
}

} // namespace

// The filters' mask stays on the canvas when the layer moves: the commit
// renders the moved contents under it, and the preview shows the same.
TEST_F(SmartFilterDialogsWindow, AFreeTransformPreviewKeepsTheFilterMaskWhereTheCommitDoes)
{
    SmartFilterStack masked = test::gaussian_blur_stack(2.0);
    masked.mask.bounds = Rect::from_size(100, 60);
    masked.mask.pixels = PixelBuffer(100, 60, PixelFormat::gray8());
    for (int y = 0; y < 60; ++y) {
        for (int x = 50; x < 100; ++x) {
            masked.mask.pixels.pixel(x, y)[0] = 255; // the filters show on the right half only
        }
    }
    masked.mask.enabled = true;
    masked.mask.extend_with_white = false;
    masked.mask.fill_value = 0;
    ASSERT_TRUE(window->commit_smart_filter_stack_edit(
        smart, masked, {std::nullopt}, "Blur", "Blurred", ui::MainWindow::SmartFilterCacheEdit::Keep));

    ui::CanvasWidget* canvas = window->session().canvas;
    ASSERT_TRUE(canvas->begin_free_transform());
    std::optional<ui::TransformControlsState> const state = canvas->transform_controls_state();
    ASSERT_TRUE(state);
    ASSERT_TRUE(canvas->set_transform_controls_state(
        QPointF(state->reference_x + 12, state->reference_y + 3), 100, 100, 0));
    QImage const preview = canvas->free_transform_state().composited_preview;
    ASSERT_FALSE(preview.isNull());
    canvas->commit_free_transform();
    ASSERT_EQ(status(), "Transformed layer");
    EXPECT_LE(largest_difference(preview, qimage_from_document(document(), true)), 2);
}
