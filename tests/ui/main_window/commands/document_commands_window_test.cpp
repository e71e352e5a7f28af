/*
 * Drives a real MainWindow through copy, cut, paste, fill, clear, stroke, selection resizing and
 * canvas geometry, then judges the outcome by the status bar text, the length of the undo stack
 * and the layer's pixels. The tests share one window and the system clipboard, and SetUp replaces
 * just the document and the list of selected layers. A test that depends on a colour, brush size
 * or fill opacity therefore sets it itself. Fixture data is written straight into the model and
 * commands go through the window, so a change in the undo count can be put down to the command.
 */
#include "ui/main_window/main_window.h"

#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/smart_object_metadata.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_test_documents.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/commands/document_change.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QListWidget>
#include <QProgressDialog>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

// One window for the suite; every test starts on a fresh 60 x 40 document
// whose active layer is "Paint Layer" (transparent) over a white "Background".
class DocumentCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The application object has to exist before the first widget is constructed.
        test::test_application();
        window = new MainWindow;
    }
    static void TearDownTestSuite()
    {
        delete window;
        window = nullptr;
    }
    void SetUp() override
    {
        window->reset_document(60, 40, Qt::white, "New document", 72);
        // With no layer ids selected, the commands in these tests act on the active layer.
        canvas()->set_selected_layer_ids({});
    }

    // These helpers ask the window on every call instead of holding a canvas or document, so they
    // still hold after reset_document.
    static CanvasWidget* canvas() { return window->active_canvas(); }
    static Document& document() { return window->document(); }
    static QString status() { return window->statusBar()->currentMessage(); }
    static std::size_t undo_steps() { return window->session().undo_stack.size(); }
    // This is whatever layer lies on top. After a paste that adds a layer, it means the pasted
    // copy and no longer the original.
    static Layer& paint_layer() { return document().layers().back(); }
    // Takes document coordinates and subtracts the layer's origin to index its buffer: for a layer
    // starting at x 10, document x 15 reads column 5. The point must lie inside the layer's
    // bounds. The result points at four bytes in the order red, green, blue, alpha.
    static std::uint8_t const* paint_pixel(int x, int y)
    {
        Layer const& layer = paint_layer();
        return layer.pixels().pixel(x - layer.bounds().x, y - layer.bounds().y);
    }
    static void select(QRegion const& region) { canvas()->set_selection_from_region(region); }
    // Writes opaque red over the whole canvas directly in the model, bypassing the window's
    // commands.
    static void paint_red()
    {
        Layer& layer = paint_layer();
        layer.set_pixels(test::filled_rgba8(60, 40, 255, 0, 0, 255));
    }

    // Static because GoogleTest builds a new fixture object for each test, while the window has to
    // last for the suite.
    static inline MainWindow* window = nullptr;
};

TEST_F(DocumentCommands, TheInternalCopySurvivesOwnWritesAndGivesWayToAnotherProgram)
{
    paint_red();
    select(QRegion(QRect(10, 5, 20, 10), QRegion::Ellipse));
    // The box is read back from the canvas because an elliptical region need not fill the exact
    // rectangle it was asked for.
    QRect const box = canvas()->selected_document_region().boundingRect();
    window->copy_selection();
    EXPECT_EQ(status(), QString("Copied 1 layer(s), %1 x %2 px").arg(box.width()).arg(box.height()));
    QClipboard* clipboard = QGuiApplication::clipboard();
    QImage const copied = clipboard->image();
    // Asserted, not just expected, because the pixel reads that follow need an image of this size.
    ASSERT_EQ(copied.size(), box.size());
    EXPECT_EQ(qAlpha(copied.pixel(0, 0)), 0) << "outside the ellipse";
    EXPECT_EQ(copied.pixelColor(box.width() / 2, box.height() / 2), QColor(255, 0, 0));

    // The program's own write kept the pixel copy: it pastes where it came from.
    canvas()->clear_selection();
    // With the selection gone, the place has to come from the copy itself. Centring a 20 x 10
    // image on this canvas would give x 20, y 15, well away from the ellipse near x 10, y 5.
    window->paste_clipboard();
    EXPECT_EQ(status(), "Pasted as new layer");
    EXPECT_EQ(document().layers().back().bounds(), (Rect{box.x(), box.y(), box.width(), box.height()}));

    // Another program copies an image: that image pastes, centred.
    QImage foreign(10, 6, QImage::Format_RGBA8888);
    foreign.fill(QColor(0, 200, 0));
    clipboard->setImage(foreign);
    window->paste_clipboard();
    Layer const& pasted = document().layers().back();
    EXPECT_EQ(pasted.name(), "Pasted Layer");
    // Centred on 60 x 40: (60 - 10) / 2 = 25 and (40 - 6) / 2 = 17.
    EXPECT_EQ(pasted.bounds(), (Rect{25, 17, 10, 6}));
    EXPECT_EQ(pasted.pixels().pixel(0, 0)[1], 200);

    // A layer copy empties the system clipboard; text copied elsewhere then
    // leaves the layers to paste, an image does not.
    window->copy_selection();
    // No selection is active any more, so whole layers are copied and the message carries no pixel
    // size.
    EXPECT_EQ(status(), "Copied 1 layer(s)");
    clipboard->setText("words");
    window->paste_clipboard();
    EXPECT_EQ(status(), "Pasted 1 layer(s)");
    clipboard->setImage(foreign);
    window->paste_clipboard();
    EXPECT_EQ(status(), "Pasted as new layer");
}

TEST_F(DocumentCommands, CutWithoutASelectionCopiesLayersAndRemovesNothing)
{
    paint_red();
    std::size_t const steps = undo_steps();
    window->cut_selection();
    EXPECT_EQ(status(), "Copied 1 layer(s)");
    EXPECT_EQ(undo_steps(), steps);
    EXPECT_EQ(paint_pixel(5, 5)[3], 255);
    // A null image shows that a layer copy also leaves no picture from an earlier test on the
    // clipboard.
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());

    // Pasting the layer copy twice numbers the copies.
    std::string const name = paint_layer().name();
    // The number is added to the copied layer's name, so the second paste gives "copy 2" and not
    // "copy copy".
    window->paste_clipboard();
    EXPECT_EQ(document().layers().back().name(), name + " copy");
    window->paste_clipboard();
    EXPECT_EQ(document().layers().back().name(), name + " copy 2");
    EXPECT_EQ(status(), "Pasted 1 layer(s)");

    // With a selection it clears what it copied, in one undo step.
    select(QRegion(QRect(0, 0, 10, 10)));
    // Counted afresh so that whatever the two pastes did to the stack plays no part.
    std::size_t const before_cut = undo_steps();
    window->cut_selection();
    EXPECT_EQ(status(), "Cut 1 layer(s)");
    EXPECT_EQ(undo_steps(), before_cut + 1);
    // paint_layer() is now the second pasted copy, which is the layer being cut. Point (5, 5) lies
    // in the 10 x 10 selection and (15, 15) outside it.
    EXPECT_EQ(paint_pixel(5, 5)[3], 0);
    EXPECT_EQ(paint_pixel(15, 15)[3], 255);
}

TEST_F(DocumentCommands, CutClearsNothingWhenItsCopyCopiedNothing)
{
    paint_red();
    select(QRegion(QRect(0, 0, 10, 10)));
    // Leaves a good copy of the same square behind. Without it, the test could not show that Cut
    // ignores an older copy when its own one fails.
    window->copy_selection();
    // A selection off the canvas: Copy has nothing to copy, so Cut must not
    // clear pixels on the strength of the older copy.
    select(QRegion(QRect(0, 0, 10, 10)).translated(100, 100));
    std::size_t const steps = undo_steps();
    window->cut_selection();
    EXPECT_EQ(undo_steps(), steps);
    EXPECT_EQ(paint_pixel(5, 5)[3], 255);
}

TEST_F(DocumentCommands, FillPaintsAtFillOpacityAndRefusesLockedAndTextLayers)
{
    canvas()->set_primary_color(QColor(0, 0, 255));
    canvas()->set_fill_opacity(50);
    // Softness 0 gives a feather radius of 0, so the pixel checked below carries the plain fill
    // alpha.
    canvas()->set_fill_softness(0);
    std::size_t const steps = undo_steps();
    window->fill_active_layer();
    EXPECT_EQ(undo_steps(), steps + 1);
    // Blue stays at 255 while alpha is halved, so colour is stored without being multiplied by
    // alpha. The layer was transparent, and half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(paint_pixel(30, 20)[2], 255);
    EXPECT_EQ(paint_pixel(30, 20)[3], 128);

    set_layer_locks_image_pixels(paint_layer(), true);
    window->fill_active_layer();
    EXPECT_EQ(status(), "Layer pixels are locked.");
    // The lock is lifted so that the next refusal can come from the text key alone.
    set_layer_locks_image_pixels(paint_layer(), false);

    paint_layer().metadata()[layer_text_key] = "Hello";
    window->fill_active_layer();
    EXPECT_EQ(status(), "Text and Smart Object pixels cannot be filled. Rasterize the layer first.");
    // Still one step more than at the start: neither refusal left an entry behind.
    EXPECT_EQ(undo_steps(), steps + 1);
}

TEST_F(DocumentCommands, FillAndClearTakeTheFirstTargetInOrder)
{
    LayerMask mask;
    mask.bounds = Rect{0, 0, 60, 40};
    mask.pixels = PixelBuffer(60, 40, PixelFormat::gray8());
    // The mask starts at 255 throughout, so both the fill to 128 and the clear to 0 show up as
    // changes.
    mask.pixels.clear(255);
    paint_layer().set_mask(mask);
    // With equal components, the colour becomes 128 in the one-byte mask whatever weights a grey
    // conversion uses.
    canvas()->set_primary_color(QColor(128, 128, 128));

    canvas()->set_layer_edit_target(LayerEditTarget::RedComponent);
    std::size_t const steps = undo_steps();
    window->fill_active_layer();
    EXPECT_EQ(status(), "This channel is read-only");
    EXPECT_EQ(undo_steps(), steps);

    canvas()->set_layer_edit_target(LayerEditTarget::LayerMask);
    window->fill_active_layer();
    EXPECT_EQ(status(), "Filled layer mask");
    EXPECT_EQ(paint_layer().mask()->pixels.pixel(10, 10)[0], 128);
    EXPECT_EQ(paint_pixel(10, 10)[3], 0) << "the layer's own pixels are left alone";
    // Clearing a mask sets it to 0, whereas clearing layer pixels takes their alpha away. The fill
    // and this clear account for the two undo steps counted below.
    window->clear_active_layer();
    EXPECT_EQ(status(), "Cleared layer mask");
    EXPECT_EQ(paint_layer().mask()->pixels.pixel(10, 10)[0], 0);
    EXPECT_EQ(undo_steps(), steps + 2);

    // The pixel lock holds for the mask too, although the edit target is not the layer's own
    // pixels.
    set_layer_locks_image_pixels(paint_layer(), true);
    window->clear_active_layer();
    EXPECT_EQ(status(), "Layer pixels are locked.");
    set_layer_locks_image_pixels(paint_layer(), false);
    // Lock and edit target are back to normal before the quick mask part, so neither can be the
    // reason why the layer stays unpainted there.
    canvas()->set_layer_edit_target(LayerEditTarget::LayerPixels);

    // The quick mask wins over everything else.
    select(QRegion(QRect(0, 0, 10, 10)));
    canvas()->set_quick_mask_active(true);
    // The revision number is the evidence that the fill reached the quick mask. Alpha 0 at (5, 5),
    // a point inside the selection, shows that it did not reach the layer as well.
    std::uint64_t const revision = canvas()->quick_mask_revision();
    window->fill_active_layer();
    EXPECT_NE(canvas()->quick_mask_revision(), revision);
    canvas()->set_quick_mask_active(false);
    EXPECT_EQ(paint_pixel(5, 5)[3], 0);
}

TEST_F(DocumentCommands, ClearTakesNoStepForNothingAndDeletesOnlyTextLayersWithoutSelection)
{
    std::size_t const steps = undo_steps();
    // The fresh layer is transparent already, so clearing would alter no pixel and the undo stack
    // must not grow.
    window->clear_active_layer();
    EXPECT_EQ(status(), "Nothing to clear");
    EXPECT_EQ(undo_steps(), steps);

    // The metadata key alone makes this a text layer for the commands. With a selection, Clear
    // refuses it, since there are no pixels to take out; without one, the same command removes the
    // whole layer.
    paint_layer().metadata()[layer_text_key] = "Hello";
    select(QRegion(QRect(0, 0, 5, 5)));
    window->clear_active_layer();
    EXPECT_EQ(status(), "Text and smart object layers can't be cleared. Deselect first, then Delete removes the layer.");
    canvas()->clear_selection();
    std::size_t const layers = document().layers().size();
    window->clear_active_layer();
    EXPECT_EQ(status(), "Deleted layer");
    EXPECT_EQ(document().layers().size(), layers - 1);
}

TEST_F(DocumentCommands, ClearShowsItsBusyDialogFromAQuarterMillionPixels)
{
    window->reset_document(500, 500, Qt::white, "New document", 72);
    paint_layer().set_pixels(test::filled_rgba8(500, 500, 9, 9, 9, 255));
    auto clear_and_look = [] {
        bool shown = false;
        QTimer::singleShot(0, [&] { shown = window->findChild<QProgressDialog*>("clearProgressDialog") != nullptr; });
        window->clear_active_layer();
        return shown;
    };
    // 499 x 500 is 249,500 pixels, just short of the 250,000 at which the dialog appears.
    select(QRegion(QRect(0, 0, 499, 500)));
    EXPECT_FALSE(clear_and_look());
    // The first clear left just the last column opaque, so the layer is filled again to give the
    // second run a full area to clear.
    paint_layer().set_pixels(test::filled_rgba8(500, 500, 9, 9, 9, 255));
    select(QRegion(QRect(0, 0, 500, 500)));
    EXPECT_TRUE(clear_and_look());
    EXPECT_EQ(paint_pixel(250, 250)[3], 0);
}

TEST_F(DocumentCommands, StrokeIsCentredOnTheSelectionEdge)
{
    canvas()->set_primary_color(QColor(0, 0, 0));
    // A 9 pixel stroke centred on the left edge at x 20 reaches four pixels to either side of it
    // and covers columns 16 to 24. Columns 15 and 25 are the first ones left empty.
    canvas()->set_brush_size(9);
    select(QRegion(QRect(20, 10, 20, 20)));
    window->stroke_selection();
    EXPECT_EQ(status(), "Stroked selection");
    EXPECT_EQ(paint_pixel(16, 20)[3], 255);
    EXPECT_EQ(paint_pixel(24, 20)[3], 255);
    EXPECT_EQ(paint_pixel(15, 20)[3], 0);
    EXPECT_EQ(paint_pixel(25, 20)[3], 0);
}

TEST_F(DocumentCommands, SelectionDialogsRefuseWithoutSelectionAndCancelAddsNoHistory)
{
    window->expand_selection_dialog();
    EXPECT_EQ(status(), "Make a selection before expanding");
    select(QRegion(QRect(10, 10, 10, 10)));
    int const history = window->history_list()->count();
    // The timer is queued first because the dialog holds up the calling code until it is closed.
    // Its callback runs from the dialog's own event loop and finds the dialog by object name.
    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->objectName() == "velmorExpandSelectionDialog") {
                dialog->reject();
            }
        }
    });
    window->expand_selection_dialog();
    EXPECT_EQ(window->history_list()->count(), history);
    EXPECT_EQ(canvas()->selected_document_region().boundingRect(), QRect(10, 10, 10, 10));

    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->objectName() == "velmorExpandSelectionDialog") {
                dialog->findChild<QSpinBox*>("integerInputSpin")->setValue(2);
                dialog->accept();
            }
        }
    });
    window->expand_selection_dialog();
    // Growing by 2 on every side moves the origin from 10 to 8 and the size from 10 to 10 + 2 * 2
    // = 14.
    EXPECT_EQ(canvas()->selected_document_region().boundingRect(), QRect(8, 8, 14, 14));
}

TEST_F(DocumentCommands, GeometryRefusesSmartObjectsCropsToTheBoxAndTurnsBack)
{
    paint_red();
    // One odd pixel in the corner breaks the even red, so a turn in the wrong direction cannot
    // pass for the right one.
    paint_layer().pixels().pixel(0, 0)[1] = 77;
    // A copy of the whole document, kept to compare with after two turns that should cancel out.
    Document const before = document();
    std::size_t const steps = undo_steps();
    window->rotate_canvas_clockwise();
    EXPECT_EQ(status(), "Rotated canvas clockwise");
    EXPECT_EQ(document().width(), 40);
    window->rotate_canvas_counterclockwise();
    EXPECT_EQ(undo_steps(), steps + 2);
    ASSERT_EQ(document().width(), 60);
    EXPECT_EQ(paint_pixel(0, 0)[1], 77);
    // The marker checks one corner; this compares the whole buffer byte for byte, so the two turns
    // must lose nothing.
    EXPECT_TRUE(std::equal(paint_layer().pixels().data().begin(), paint_layer().pixels().data().end(),
        before.layers().back().pixels().data().begin()));

    select(QRegion(QRect(10, 5, 20, 10), QRegion::Ellipse));
    QRect const box = canvas()->selected_document_region().boundingRect();
    window->crop_to_selection();
    EXPECT_EQ(status(), "Cropped to selection");
    EXPECT_EQ(document().width(), box.width());
    EXPECT_EQ(document().height(), box.height());
    // The old selection was in the coordinates of the uncropped canvas, so it must not outlive the
    // crop.
    EXPECT_FALSE(canvas()->has_selection());

    // Setting the key is enough for the layer to count as a Smart Object. Rotate and crop share
    // one refusal, while flip has its own.
    paint_layer().metadata()[smart_object_key] = "6a4f7c2e-0000-4000-8000-000000000001";
    window->rotate_canvas_clockwise();
    EXPECT_EQ(status(), "Rasterize Smart Objects before changing document geometry");
    select(QRegion(QRect(0, 0, 4, 4)));
    window->crop_to_selection();
    EXPECT_EQ(status(), "Rasterize Smart Objects before changing document geometry");
    window->flip_active_layer_horizontal();
    EXPECT_EQ(status(), "Use Free Transform or rasterize Smart Objects before flipping");
}

TEST_F(DocumentCommands, APasteThatCannotCloneLeavesNoUndoOrRedoStep)
{
    // A smart-filter stack whose cached record is missing cannot be cloned safely.
    paint_layer().metadata()[smart_object_placed_key] = "6a4f7c2e-0000-4000-8000-000000000002";
    paint_layer().set_smart_filter_stack(SmartFilterStack{});
    // Copying still succeeds. The clone is needed at paste time, and that is where the failure
    // shows.
    window->copy_selection();
    ASSERT_EQ(status(), "Copied 1 layer(s)");
    std::size_t const layers = document().layers().size();
    std::size_t const steps = undo_steps();
    window->paste_clipboard();
    EXPECT_EQ(status(), "Smart Filter cache data could not be duplicated safely");
    EXPECT_EQ(document().layers().size(), layers);
    EXPECT_EQ(undo_steps(), steps);
    // The redo stack is checked as well, because backing out of a half-made paste with an ordinary
    // undo would leave an entry there.
    EXPECT_TRUE(window->session().redo_stack.empty());
}

TEST_F(DocumentCommands, AChangeThatRunsOutOfMemoryLeavesTheDocumentAndHistoryAlone)
{
    paint_red();
    std::size_t const steps = undo_steps();
    // change_document_copy hands the callback a working document. When the callback throws
    // bad_alloc, it returns an empty optional, shows the message given here and adds no undo step.
    std::optional<int> const result = change_document_copy(*window, "Crop", "Not enough memory to crop the document.",
        [](Document& work) -> int {
            // Writes before throwing on purpose: if the working copy still shared these bytes with
            // the open document, the last check would read 1 instead of 255.
            work.layers().back().pixels().pixel(0, 0)[0] = 1;
            throw std::bad_alloc();
        });
    EXPECT_FALSE(result);
    EXPECT_EQ(status(), "Not enough memory to crop the document.");
    EXPECT_EQ(undo_steps(), steps);
    EXPECT_EQ(paint_pixel(0, 0)[0], 255);
}

} // namespace
