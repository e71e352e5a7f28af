/*
 * Checks the document operations behind flip, crop and rotate without a window, then the dialogs
 * that ask for a selection width. The geometry functions take a document and return a new one, so
 * the tests compare the result with a source that must stay unchanged. A flip has two stages:
 * plan_layer_flip picks the unlocked layers or gives a reason to refuse, and flipped_document
 * mirrors the ids it is handed. The dialog tests go through run_modify_dialog, which operates the
 * dialog from a timer while the request for a width is still waiting.
 */
#include "ui/main_window/commands/document_geometry.h"
#include "ui/main_window/commands/selection_modify_dialogs.h"

#include "core/model/layer_locks.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/commands/command_test_documents.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;
using velmor::test::pixel_layer;

// Red rises by 30 per column and green by 60 per row, so no two pixels are alike and a misplaced
// one is noticed. Both stay within a byte: 6 * 30 = 180 and 3 * 60 = 180. The unequal sides reveal
// a width and height that were swapped.
Document gradient_document()
{
    Document document(7, 4, PixelFormat::rgba8());
    PixelBuffer pixels(7, 4, PixelFormat::rgba8());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 7; ++x) {
            std::uint8_t* p = pixels.pixel(x, y);
            p[0] = std::uint8_t(x * 30);
            p[1] = std::uint8_t(y * 60);
            p[3] = 255;
        }
    }
    document.add_pixel_layer("Picture", pixels);
    return document;
}

TEST(PlanLayerFlip, RefusesSmartObjectsAnywhereBelowAndAllLocked)
{
    Document document(10, 10, PixelFormat::rgba8());
    Layer folder(10, "Folder", LayerKind::group);
    Layer inner(11, "Inner", LayerKind::group);
    // The Smart Object sits two folders down, so the search has to go through all levels and not
    // just direct children.
    inner.add_child(test::smart_object_layer(12, "Smart", Rect{0, 0, 10, 10}));
    folder.add_child(inner);
    document.add_layer(folder);
    Layer& locked = document.add_layer(pixel_layer(1, "Locked", Rect{0, 0, 10, 10}, 1, 1, 1));
    set_layer_locks_image_pixels(locked, true);
    document.add_layer(pixel_layer(2, "Free", Rect{0, 0, 10, 10}, 1, 1, 1));

    // One Smart Object below a named folder refuses the whole flip, even though layer 2 could be
    // flipped alone.
    EXPECT_EQ(plan_layer_flip(document, {2, 10}).refusal, FlipRefusal::smart_object);
    EXPECT_EQ(plan_layer_flip(document, {1}).refusal, FlipRefusal::all_locked);
    EXPECT_EQ(plan_layer_flip(document, {}).refusal, FlipRefusal::no_layers);
    // A locked layer among free ones is no refusal; it is left out of the list.
    FlipPlan const mixed = plan_layer_flip(document, {1, 2});
    EXPECT_EQ(mixed.refusal, FlipRefusal::none);
    EXPECT_EQ(mixed.unlocked, (std::vector<std::uint64_t>{2}));
}

TEST(FlippedDocument, MirrorsACopyAndSharesTheUntouchedLayers)
{
    Document document = gradient_document();
    document.add_pixel_layer("Other", test::filled_rgba8(7, 4, 1, 2, 3, 255));
    unsigned long long const picture = document.layers()[0].id();
    FlippedDocument const flipped = flipped_document(document, {picture}, FlipDirection::horizontal);
    EXPECT_EQ(flipped.changed, (Rect{0, 0, 7, 4}));
    // Column 0 now holds what was in column 6, and 6 * 30 = 180.
    EXPECT_EQ(flipped.document.layers()[0].pixels().pixel(0, 2)[0], 180);
    EXPECT_EQ(document.layers()[0].pixels().pixel(0, 2)[0], 0) << "the original stays as it was";
    // A layer that is not flipped keeps sharing its pixel bytes with the source, which spares a
    // copy of every layer.
    EXPECT_TRUE(flipped.document.layers()[1].pixels().shares_bytes_with(document.layers()[1].pixels()));
    FlippedDocument const vertical = flipped_document(document, {picture}, FlipDirection::vertical);
    // Row 0 now holds what was in row 3, and 3 * 60 = 180.
    EXPECT_EQ(vertical.document.layers()[0].pixels().pixel(0, 0)[1], 180);
}

TEST(DocumentGeometry, CropsToTheBoundsAndTurnsBackAgain)
{
    Document const document = gradient_document();
    std::optional<Document> const cropped = cropped_document(document, Rect{2, 1, 3, 2});
    ASSERT_TRUE(cropped);
    EXPECT_EQ(cropped->width(), 3);
    EXPECT_EQ(cropped->height(), 2);
    EXPECT_EQ(document.width(), 7);
    // A rectangle wholly off the canvas gives no document at all, so callers must test the result
    // before using it.
    EXPECT_FALSE(cropped_document(document, Rect{20, 20, 3, 3}));

    // The flag chooses the direction; a turn with true followed by one with false must restore the
    // original.
    Document const turned = rotated_document(document, true);
    EXPECT_EQ(turned.width(), 4);
    EXPECT_EQ(turned.height(), 7);
    Document const back = rotated_document(turned, false);
    ASSERT_EQ(back.width(), 7);
    ASSERT_EQ(back.height(), 4);
    PixelBuffer const& before = document.layers()[0].pixels();
    PixelBuffer const& after = back.layers()[0].pixels();
    // Giving both end iterators makes a difference in length fail too, not just a difference in
    // content.
    EXPECT_TRUE(std::equal(before.data().begin(), before.data().end(), after.data().begin(), after.data().end()));
}

// Runs the dialog of `kind`, doing `act` with it once it shows.
std::optional<int> run_modify_dialog(SelectionModifyKind kind, std::function<void(QDialog&, QSpinBox&)> act)
{
    test::test_application();
    QString const name = selection_modify_texts(kind).object_name;
    bool seen = false;
    // Queued before the request below, because that call does not return until the dialog closes.
    // `act` therefore has to accept or reject the dialog. The captured locals are still alive when
    // the timer fires, as this function is waiting inside the request.
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->objectName() == name) {
                auto* spin = dialog->findChild<QSpinBox*>(QStringLiteral("integerInputSpin"));
                if (spin != nullptr) {
                    seen = true;
                    act(*dialog, *spin);
                    return;
                }
            }
        }
    });
    std::optional<int> const result = request_selection_modify_width(nullptr, kind);
    // Shows that `act` really ran; otherwise the checks inside it could be skipped unnoticed.
    EXPECT_TRUE(seen) << name.toStdString();
    return result;
}

TEST(SelectionModifyDialogs, AskOneToTwoHundredFiftyFromFour)
{
    std::optional<int> const expand = run_modify_dialog(SelectionModifyKind::expand, [](QDialog& dialog, QSpinBox& spin) {
        EXPECT_EQ(spin.value(), 4);
        EXPECT_EQ(spin.minimum(), 1);
        EXPECT_EQ(spin.maximum(), 250);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Expand Selection"));
        // The spin box limits 300 to its maximum, so the accepted value is 250.
        spin.setValue(300);
        dialog.accept();
    });
    EXPECT_EQ(expand, 250);
    std::optional<int> const border = run_modify_dialog(SelectionModifyKind::border, [](QDialog& dialog, QSpinBox& spin) {
        // The run before ended on 250, so a remembered value would show up here.
        EXPECT_EQ(spin.value(), 4) << "no value is remembered";
        spin.setValue(7);
        dialog.accept();
    });
    EXPECT_EQ(border, 7);
    // A rejected dialog gives an empty optional, which keeps cancelling apart from any width.
    EXPECT_FALSE(run_modify_dialog(SelectionModifyKind::contract, [](QDialog& dialog, QSpinBox&) { dialog.reject(); }));
    EXPECT_EQ(selection_modify_texts(SelectionModifyKind::contract).refusal,
        QStringLiteral("Make a selection before contracting"));
}

} // namespace
