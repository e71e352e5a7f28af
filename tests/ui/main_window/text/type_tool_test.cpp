/*
 * Drives the type tool through a main window and follows a text edit from its start to its end. A
 * click or drag adds a provisional layer and opens an inline editor on the canvas, typing and the
 * options bar change that editor, and a commit or cancel closes it. The cases judge the outcome by
 * layer metadata, the undo stack, the status bar and the properties set on the editor. All fixture
 * cases share one window, so setup loads a fresh document and teardown cancels an edit left open.
 * Dialogs are answered by a driver that has to be armed before the call that opens them.
 */
#include "ui/main_window/main_window.h"

#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/text_layer_keys.h"
#include "core/pixels/visible_alpha.h"
#include "core/warp/text_warp.h"
#include "tests/ui/main_window/support/window_suite.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/render/background_render.h"
#include "ui/main_window/text/text_edit_opening.h"
#include "ui/main_window/text/type_tool_editor.h"
#include "ui/text/text_format_properties.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace velmor;
using namespace velmor::ui;

// One window for the suite; each case starts on a fresh 1000 x 600 document
// at zoom 1 with "Paint Layer" active over "Background".
class TypeTool : public test::WindowSuite<TypeTool> {
protected:
    // The last case also calls this by hand for each style, so it has to work on a window that
    // already holds a document.
    void SetUp() override
    {
        window->reset_document(1000, 600, Qt::white, "Type document", 72);
        canvas()->set_zoom_centered(1.0);
        canvas()->set_primary_color(Qt::black);
        // The size lives in the options bar and outlasts a document. One case below leaves it near
        // zero, and without this reset the text of later cases would be tiny.
        if (auto* size = window->findChild<QDoubleSpinBox*>("textSizeSpin")) {
            size->setValue(24);
        }
    }
    void TearDown() override
    {
        // Covers cases that end with the editor open, or that a failed ASSERT left halfway; the
        // events run next so that nothing queued reaches the following case.
        typing().cancel_active_text_editor();
        QCoreApplication::processEvents();
    }

    static TypeToolEditor& typing() { return window->type_tool_editor(); }
    static CanvasWidget* canvas() { return window->active_canvas(); }
    static Document& document() { return window->document(); }
    static QString status() { return window->statusBar()->currentMessage(); }
    static std::size_t undo_steps() { return window->session().undo_stack.size(); }
    // Null once the edit has ended, which the cases use as proof that it closed.
    static QTextEdit* editor() { return canvas()->findChild<QTextEdit*>("inlineTextEditor"); }
    static Layer* active_layer()
    {
        // The pointer leads into the document's layer list. Keep the id instead when an edit
        // follows, because adding or removing a layer can move the list.
        std::optional<std::uint64_t> const id = document().active_layer_id();
        return id ? document().find_layer(*id) : nullptr;
    }
    static void commit_with_keys()
    {
        // Ctrl+Return commits the edit. The events are run at once so that the editor has left the
        // canvas when the caller looks for it.
        QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    // New point text at (x, y) holding `text`, committed.
    static Layer* committed_text(QPoint at, QString const& text, QRect box = {})
    {
        window->add_text_at(at, box);
        // Replaces the selected placeholder, or the old text when the point hits an existing text
        // layer and reopens it.
        editor()->setPlainText(text);
        commit_with_keys();
        return active_layer();
    }
    static std::string meta(Layer const& layer, char const* key)
    {
        auto const it = layer.metadata().find(key);
        // A marker for a missing key, so that a key holding an empty string is not mistaken for
        // one that was removed.
        return it != layer.metadata().end() ? it->second : std::string("<absent>");
    }

};

TEST(TextEditPlacement, ClicksGivePointTextAndDragsOf16GiveBoxText)
{
    // The combo boxes further down are widgets and need an application object, which a plain TEST
    // has to ask for itself.
    test::test_application();
    struct Case {
        int document_width;
        QPoint point;
        QRect drag;
        bool box;
        QRect placed;
    };
    // Point text is 96 high and as wide as the space to the right edge allows, within 160 to 520:
    // 1000 - 900 leaves 100 and gives 160, 1000 - 400 leaves 600 and gives 520. Box text needs 16
    // pixels on both sides, so 15 x 40 is still a click. The last drag runs up and to the left;
    // its QRect width is 20 - 50 + 1 = -29, so it counts as a click too.
    for (Case const c : {Case{1000, {900, 50}, {}, false, {900, 50, 160, 96}},
             Case{2000, {0, 0}, {}, false, {0, 0, 520, 96}}, Case{1000, {400, 10}, {}, false, {400, 10, 520, 96}},
             Case{1000, {10, 10}, QRect(10, 10, 15, 40), false, {10, 10, 520, 96}},
             Case{1000, {10, 10}, QRect(10, 10, 16, 16), true, {10, 10, 16, 16}},
             Case{1000, {50, 60}, QRect(QPoint(50, 60), QPoint(20, 30)), false, {50, 60, 520, 96}}}) {
        TextEditStart start;
        place_new_text(start, c.point, c.drag, c.document_width);
        EXPECT_EQ(start.box_flow, c.box) << c.point.x() << " " << c.drag.width();
        EXPECT_EQ(QRect(start.x, start.y, start.width, start.height), c.placed) << c.point.x() << " " << c.drag.width();
    }
    QComboBox words;
    // The first item added to an empty combo box becomes the current one, so no index has to be
    // set here, unlike for the second item.
    words.addItem(QStringLiteral("odd"), QStringLiteral("smooth"));
    EXPECT_EQ(smoothing_combo_value(&words), 3) << "data that is no number";
    words.addItem(QStringLiteral("big"), 20);
    words.setCurrentIndex(1);
    // The item's 20 is cut to the upper limit of 16. Without a combo box the value falls back to
    // 3, as it does for data that is no number.
    EXPECT_EQ(smoothing_combo_value(&words), 16);
    EXPECT_EQ(smoothing_combo_value(nullptr), 3);
}

TEST_F(TypeTool, AClickOpensAProvisionalLayerWithThePlaceholderSelected)
{
    // Kept to show that the click made a layer of its own instead of turning the active one into
    // text.
    std::uint64_t const before = *document().active_layer_id();
    window->add_text_at(QPoint(900, 50), QRect());
    QTextEdit* open = editor();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->toPlainText(), QStringLiteral("Type"));
    // The placeholder is selected as a whole, so the first key typed replaces it.
    EXPECT_EQ(open->textCursor().selectedText(), QStringLiteral("Type"));
    Layer* provisional = active_layer();
    ASSERT_NE(provisional, nullptr);
    EXPECT_NE(provisional->id(), before);
    EXPECT_EQ(provisional->name(), "Type");
    // Until a commit renders the text, the layer only holds the place: one pixel at the point
    // clicked.
    EXPECT_EQ(provisional->bounds(), (Rect{900, 50, 1, 1}));
    EXPECT_EQ(meta(*provisional, "velmor.internal.provisional_text"), "true");
    EXPECT_EQ(document().layers().back().id(), provisional->id()) << "on top";
    // Only 1000 - 900 = 100 pixels are left to the edge, so the smallest width applies.
    EXPECT_EQ(open->property("velmor.documentTextWidth").toInt(), 160);
    EXPECT_EQ(open->property("velmor.documentTextFlow").toString(), QStringLiteral("point"));
    EXPECT_EQ(window->current_tool(), CanvasTool::Type);
    // The four handles exist for point text as well, since dragging one is what turns it into box
    // text.
    for (char const* name : {"textBoxResizeHandleTopLeft", "textBoxResizeHandleTopRight", "textBoxResizeHandleBottomLeft",
             "textBoxResizeHandleBottomRight"}) {
        auto* handle = canvas()->findChild<QWidget*>(name);
        ASSERT_NE(handle, nullptr) << name;
        EXPECT_EQ(handle->size(), QSize(9, 9)) << name;
    }
}

TEST_F(TypeTool, ACommitIsOneUndoStepUnderTheProvisionalId)
{
    std::size_t const steps = undo_steps();
    // A drag of 200 x 60 is large enough for box text, which the flow and transform below depend
    // on.
    window->add_text_at(QPoint(100, 80), QRect(100, 80, 200, 60));
    std::uint64_t const provisional = *document().active_layer_id();
    editor()->setPlainText(QStringLiteral("A heading that runs on for quite a while"));
    commit_with_keys();
    EXPECT_EQ(undo_steps(), steps + 1);
    EXPECT_EQ(window->history_list()->item(0)->text(), QStringLiteral("Type"));
    EXPECT_EQ(status(), QStringLiteral("Created text layer"));
    Layer* layer = active_layer();
    ASSERT_NE(layer, nullptr);
    // The provisional layer itself becomes the final one, so an id noted during the edit stays
    // good after the commit.
    EXPECT_EQ(layer->id(), provisional);
    // A name taken from the text keeps its first 24 characters, here up to the f of "for", and
    // gets three dots.
    EXPECT_EQ(layer->name(), "A heading that runs on f...");
    // A plain move with no scale or rotation, whose last two numbers are the top left corner of
    // the dragged box.
    EXPECT_EQ(meta(*layer, "velmor.text.transform"), "1 0 0 1 100 80");
    EXPECT_EQ(meta(*layer, "velmor.internal.provisional_text"), "<absent>");
    EXPECT_EQ(meta(*layer, text_flow_key), "box");
    EXPECT_FALSE(layer->pixels().empty());
    EXPECT_EQ(editor(), nullptr) << "gone from the canvas";

    // A second commit of the same, finished editor does nothing.
    window->commit_active_text_editor();
    EXPECT_EQ(undo_steps(), steps + 1);

    // This point lies outside the heading's box. A click inside it would reopen that layer instead
    // of making a new one.
    Layer* point = committed_text(QPoint(500, 300), QStringLiteral("Point"));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(meta(*point, "velmor.text.transform"), "<absent>") << "point text has no transform";
    EXPECT_EQ(undo_steps(), steps + 2);
}

TEST_F(TypeTool, BlankTextAndCancelLeaveTheDocumentAsItWas)
{
    std::size_t const steps = undo_steps();
    std::size_t const layers = document().layers().size();
    std::uint64_t const before = *document().active_layer_id();
    window->add_text_at(QPoint(10, 10), QRect());
    // Spaces alone count as blank, so even a commit drops the provisional layer and leaves no undo
    // step.
    editor()->setPlainText(QStringLiteral("   "));
    commit_with_keys();
    EXPECT_EQ(undo_steps(), steps);
    EXPECT_EQ(document().layers().size(), layers) << "no layer for blank text";

    window->add_text_at(QPoint(10, 10), QRect());
    QTest::keyClick(editor(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(status(), QStringLiteral("Canceled text edit"));
    EXPECT_EQ(document().layers().size(), layers);
    EXPECT_EQ(*document().active_layer_id(), before) << "the previously active layer again";
    EXPECT_EQ(undo_steps(), steps);

    // The options bar's buttons end the edit the same way.
    window->add_text_at(QPoint(10, 10), QRect());
    // Each button click is followed by a run of the event loop, so that the editor is gone before
    // the next edit opens.
    window->findChild<QPushButton*>("textCancelButton")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(editor(), nullptr);
    window->add_text_at(QPoint(10, 10), QRect());
    editor()->setPlainText(QStringLiteral("Applied"));
    window->findChild<QPushButton*>("textApplyButton")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(undo_steps(), steps + 1);
}

TEST_F(TypeTool, AClickInsideTheActiveTextLayerEditsItAndAUserNameStays)
{
    Layer* first = committed_text(QPoint(100, 100), QStringLiteral("First"));
    ASSERT_NE(first, nullptr);
    std::uint64_t const id = first->id();
    // The preview layers an edit adds and removes move the layer list: the
    // layer is looked up afresh each time.
    auto layer = [id]() -> Layer& { return *document().find_layer(id); };
    // Copied before the edit, because the press position below is worked out from where the layer
    // lies now.
    Rect const bounds = layer().bounds();
    std::size_t const layers = document().layers().size();
    // A press at the top right of its glyphs opens the layer.
    std::optional<Rect> const ink = visible_alpha_local_bounds(layer());
    ASSERT_TRUE(ink);
    window->add_text_at(QPoint(bounds.x + ink->x + ink->width - 1, bounds.y + ink->y), QRect());
    ASSERT_NE(editor(), nullptr);
    // Set to the id of the layer being edited, which shows that the press reopened it and did not
    // start new text.
    EXPECT_EQ(editor()->property("velmor.editingLayerId").toULongLong(), id);
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("First"));
    EXPECT_FALSE(layer().visible()) << "hidden while the editor shows it";
    editor()->setPlainText(QStringLiteral("Second"));
    commit_with_keys();
    EXPECT_TRUE(layer().visible());
    EXPECT_EQ(layer().name(), "Second") << "an automatic name follows the text";
    EXPECT_EQ(meta(layer(), "velmor.text"), "Second");
    // The edit rewrites the layer in place and its preview layer is gone again, so the count is
    // unchanged.
    EXPECT_EQ(document().layers().size(), layers);

    // The name no longer matches the text, so it counts as the user's own and later commits leave
    // it alone.
    layer().set_name("My title");
    window->add_text_at(QPoint(layer().bounds().x + 1, layer().bounds().y + 1), QRect());
    editor()->setPlainText(QStringLiteral("Third"));
    commit_with_keys();
    EXPECT_EQ(layer().name(), "My title");
    EXPECT_EQ(meta(layer(), "velmor.text"), "Third");

    // Locked pixels open nothing.
    layer().set_lock_flags(layer_lock_image_pixels);
    window->add_text_at(QPoint(layer().bounds().x + 1, layer().bounds().y + 1), QRect());
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(status(), QStringLiteral("Layer pixels are locked."));
}

TEST_F(TypeTool, CancellingAnEditShowsTheLayerAgainAndTheLivePreviewComesAndGoes)
{
    Layer* layer = committed_text(QPoint(200, 200), QStringLiteral("Preview me"));
    // Only the id is used once the edit is open: the preview adds a layer, and that can leave the
    // pointer above dangling.
    std::uint64_t const id = layer->id();
    window->add_text_at(QPoint(layer->bounds().x + 1, layer->bounds().y + 1), QRect());
    QTextEdit* open = editor();
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->property("velmor.textPreviewEnabled").toBool()) << "visible point text";
    // The variant is invalid as long as no preview layer exists, so its validity shows that the
    // first render did not wait for a keystroke.
    QVariant const preview_id = open->property("velmor.textPreviewLayerId");
    ASSERT_TRUE(preview_id.isValid()) << "rendered at once";
    Layer const* preview = document().find_layer(preview_id.toULongLong());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->name(), "Text Preview");
    EXPECT_EQ(meta(*preview, "velmor.internal.text_preview"), "true");
    EXPECT_EQ(*document().active_layer_id(), id) << "the preview never becomes active";

    // Three quick keystrokes: one pending render for the last generation.
    int const generation = open->property("velmor.textPreviewGeneration").toInt();
    for (char c : {'a', 'b', 'c'}) {
        QTest::keyClick(open, c);
    }
    EXPECT_EQ(open->property("velmor.textPreviewGeneration").toInt(), generation + 3);
    EXPECT_TRUE(open->property("velmor.textPreviewPending").toBool());
    // The render runs later from the event loop, so the case waits for the flag to clear, for five
    // seconds at most.
    EXPECT_TRUE(QTest::qWaitFor([open] { return !open->property("velmor.textPreviewPending").toBool(); }, 5000));

    QTest::keyClick(open, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(document().find_layer(preview_id.toULongLong()), nullptr) << "every ending removes the preview";
    EXPECT_TRUE(document().find_layer(id)->visible());
    EXPECT_EQ(meta(*document().find_layer(id), "velmor.text"), "Preview me");
}

// A text layer still showing the picture a PSD file stored keeps it until
// the first change; the same layer hidden is edited as ordinary text.
TEST_F(TypeTool, AStoredPsdPreviewStaysUntilTheFirstChange)
{
    Layer* layer = committed_text(QPoint(150, 150), QStringLiteral("Stored"));
    std::uint64_t const id = layer->id();
    auto stored = [id]() -> Layer& { return *document().find_layer(id); };
    // Turns an ordinary layer into one that looks imported by rewriting its metadata; no PSD file
    // is read. The edit goes by these keys alone.
    stored().metadata()["velmor.text.raster_status"] = "psd_raster_preview";
    stored().metadata()["velmor.psd.text.index"] = "0";
    Rect const bounds = stored().bounds();
    // A copy of the bytes, so that the comparison after the commit does not read the layer against
    // itself.
    std::vector<std::uint8_t> const pixels(stored().pixels().data().begin(), stored().pixels().data().end());
    std::size_t const steps = undo_steps();

    window->add_text_at(QPoint(bounds.x + 1, bounds.y + 1), QRect());
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->property("velmor.sourceRasterPreview").toBool());
    EXPECT_TRUE(editor()->property("velmor.previewPaintsText").toBool()) << "the editor draws only the caret";
    EXPECT_TRUE(stored().visible()) << "the stored picture stays on screen";
    // Nothing was typed, so the commit must neither render the text again nor touch the status,
    // the index or the pixels.
    commit_with_keys();
    EXPECT_EQ(undo_steps(), steps) << "an unchanged stored picture is no edit";
    EXPECT_EQ(meta(stored(), "velmor.text.raster_status"), "psd_raster_preview");
    EXPECT_EQ(meta(stored(), "velmor.psd.text.index"), "0");
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), stored().pixels().data().begin()));

    window->add_text_at(QPoint(bounds.x + 1, bounds.y + 1), QRect());
    ASSERT_NE(editor(), nullptr);
    // End clears any selection and puts the caret behind the last letter, so the s is added and
    // the text becomes "Storeds" instead of being replaced.
    QTest::keyClick(editor(), Qt::Key_End);
    QTest::keyClick(editor(), 's');
    EXPECT_FALSE(editor()->property("velmor.sourceRasterPreview").toBool());
    EXPECT_FALSE(stored().visible()) << "the live preview takes over";
    commit_with_keys();
    EXPECT_EQ(undo_steps(), steps + 1);
    EXPECT_TRUE(stored().visible());
    EXPECT_EQ(meta(stored(), "velmor.text"), "Storeds");
    EXPECT_EQ(meta(stored(), "velmor.text.raster_status"), "velmor_raster");
    // The change that makes the raster the program's own also drops the PSD index; the two keys
    // change together.
    EXPECT_EQ(meta(stored(), "velmor.psd.text.index"), "<absent>");

    // The commit above cleared the stored state, so it is put back by hand, this time on a hidden
    // layer.
    stored().metadata()["velmor.text.raster_status"] = "psd_raster_preview";
    stored().set_visible(false);
    window->add_text_at(QPoint(stored().bounds().x + 1, stored().bounds().y + 1), QRect());
    ASSERT_NE(editor(), nullptr);
    EXPECT_FALSE(editor()->property("velmor.sourceRasterPreview").toBool()) << "a hidden layer shows no picture";
    EXPECT_FALSE(editor()->property("velmor.textPreviewEnabled").toBool());
}

TEST_F(TypeTool, TheEditorFollowsTheZoomAndTheHandlesResizeTheBox)
{
    window->add_text_at(QPoint(100, 100), QRect());
    QTextEdit* open = editor();
    open->setPlainText(QString());
    // The text area is at least 80 screen pixels wide. At zoom 1 a document width of 16 is raised
    // to 80 and written back to the property.
    open->setProperty("velmor.documentTextWidth", 16);
    typing().relayout_text_editor(open, false);
    EXPECT_EQ(open->contentsRect().width(), 80) << "the text area; its frame lies outside";
    EXPECT_EQ(open->property("velmor.documentTextWidth").toInt(), 80);
    open->setProperty("velmor.documentTextWidth", 100);
    canvas()->set_zoom_centered(0.5);
    typing().relayout_text_editor(open, false);
    EXPECT_EQ(open->contentsRect().width(), 80);
    // At zoom 0.5 a document width of 100 would take 50 screen pixels. The floor of 80 applies,
    // and 80 / 0.5 = 160 goes back into the document.
    EXPECT_EQ(open->property("velmor.documentTextWidth").toInt(), 160);
    open->setProperty("velmor.documentTextSize", 0);
    typing().relayout_text_editor(open, false);
    // The size on screen has a floor of 8 pixels, which even a document size of 0 cannot go below.
    EXPECT_EQ(open->font().pixelSize(), 8);

    // Handles: at zoom 0.01 moves divide by 0.05, and the box never goes
    // below 16.
    canvas()->set_zoom_centered(0.01);
    typing().relayout_text_editor(open, false);
    auto* handle = canvas()->findChild<QWidget*>("textBoxResizeHandleBottomRight");
    ASSERT_NE(handle, nullptr);
    // Read after the relayout, which at this zoom may itself have widened the box; the drag is
    // measured from here.
    int const width = open->property("velmor.documentTextWidth").toInt();
    // The middle of the 9 x 9 handle in global coordinates. The local position stays the same in
    // all three events, so the global one alone carries the drag.
    QPoint const start = handle->mapToGlobal(QPoint(4, 4));
    // The events are built by hand and passed straight to the window's handler, so the case does
    // not depend on how the handle's events are delivered.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), QPointF(start), Qt::LeftButton, Qt::LeftButton, {});
    EXPECT_TRUE(window->handle_text_editor_resize_event(handle, open, &press));
    QMouseEvent move(QEvent::MouseMove, QPointF(4, 4), QPointF(start + QPoint(5, -500)), Qt::NoButton, Qt::LeftButton, {});
    EXPECT_TRUE(window->handle_text_editor_resize_event(handle, open, &move));
    // Dragging a handle turns the point text into box text.
    EXPECT_EQ(open->property("velmor.documentTextFlow").toString(), QStringLiteral("box"));
    // The move of 5 pixels gives 5 / 0.05 = 100 document pixels. Upwards, 500 / 0.05 = 10000 is
    // far more than the height, so that stops at 16.
    EXPECT_EQ(open->property("velmor.documentTextWidth").toInt(), width + 100);
    EXPECT_EQ(open->property("velmor.documentTextHeight").toInt(), 16);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), QPointF(start), Qt::LeftButton, Qt::NoButton, {});
    EXPECT_TRUE(window->handle_text_editor_resize_event(handle, open, &release));
    canvas()->set_zoom_centered(1.0);
}

TEST_F(TypeTool, TheNearerHandleWinsAndOnlyTextControlsKeepTheEditOpen)
{
    // A low box, so that the two left handles lie close together and a point between them has to
    // be given to one.
    window->add_text_at(QPoint(100, 100), QRect(100, 100, 40, 20));
    auto* top_left = canvas()->findChild<QWidget*>("textBoxResizeHandleTopLeft");
    auto* bottom_left = canvas()->findChild<QWidget*>("textBoxResizeHandleBottomLeft");
    QPoint const a = top_left->geometry().center();
    QPoint const b = bottom_left->geometry().center();
    // The middle of a handle is 4 pixels from its edge, so 6 pixels away is just outside the
    // widget yet still within reach. At 13 pixels the gap is 13 - 4 = 9, one more than the 8
    // allowed.
    EXPECT_EQ(window->text_editor_resize_handle_at(editor(), a + QPoint(0, 6)), top_left);
    EXPECT_EQ(window->text_editor_resize_handle_at(editor(), b - QPoint(0, 6)), bottom_left);
    EXPECT_EQ(window->text_editor_resize_handle_at(editor(), a - QPoint(0, 13)), nullptr) << "beyond 8 pixels";

    EXPECT_TRUE(typing().is_text_option_widget(window->findChild<QWidget*>("textSizeSpin")));
    EXPECT_TRUE(typing().is_text_option_widget(top_left));
    // The warp button opens a dialog of its own and is not counted among the controls that leave
    // the edit open.
    EXPECT_FALSE(typing().is_text_option_widget(window->findChild<QWidget*>("textWarpButton")));
}

TEST_F(TypeTool, OptionsChangeTheEditorAndItsTypingFormat)
{
    window->add_text_at(QPoint(100, 100), QRect());
    QTextEdit* open = editor();
    // With no text there are no characters to carry a format, so the options can show only in the
    // editor's font and in the format for the next key.
    open->setPlainText(QString());
    auto* size = window->findChild<QDoubleSpinBox*>("textSizeSpin");
    size->setValue(0.01);
    // The document size stops at 1 and the editor's font at 8 pixels; the two floors are separate.
    EXPECT_EQ(open->property("velmor.documentTextSize").toInt(), 1);
    EXPECT_EQ(open->font().pixelSize(), 8);
    EXPECT_TRUE(open->property("velmor.textEditorChanged").toBool());

    auto* bold = window->findChild<QAbstractButton*>("textBoldButton");
    // Flips whatever state the button is in, because the options bar is shared and setting the
    // state it already has would send no signal.
    bold->setChecked(!bold->isChecked());
    EXPECT_EQ(open->toPlainText(), QString()) << "no text is made";
    EXPECT_EQ(open->currentCharFormat().fontWeight(), bold->isChecked() ? 700 : 400);
    EXPECT_EQ(open->font().weight(), bold->isChecked() ? QFont::Bold : QFont::Normal);
    // Switched off again for the cases that follow, since the setup does not reset this button.
    bold->setChecked(false);
}

// Swapping or resetting the colours while typing colours the text typed next.
TEST_F(TypeTool, AForegroundChangeWhileTypingColoursTheText)
{
    // The setup made the foreground black, so the swap brings this red to the front and the
    // defaults bring black back.
    canvas()->set_secondary_color(QColor(200, 30, 40));
    window->add_text_at(QPoint(100, 100), QRect());
    QTextEdit* open = editor();
    ASSERT_NE(open, nullptr);
    window->swap_colors();
    EXPECT_EQ(open->property("velmor.documentTextColor").value<QColor>(), QColor(200, 30, 40));
    EXPECT_TRUE(open->property("velmor.textEditorChanged").toBool());
    window->default_colors();
    EXPECT_EQ(open->property("velmor.documentTextColor").value<QColor>(), QColor(Qt::black));
    // Ends the edit early so that the swap below runs with no editor to colour.
    typing().cancel_active_text_editor();

    // With no edit open a colour change touches no text.
    window->swap_colors();
    EXPECT_EQ(editor(), nullptr);
}

TEST_F(TypeTool, TheCharacterDialogAppliesSpacingLive)
{
    // The driver is armed before the call, so it can act while the dialog is up, and is reset
    // afterwards so that it is gone before another one waits for the same dialog name.
    auto dialog_session = test::when_dialog_shown("textCharacterDialog", [](QDialog& dialog) {
        EXPECT_FALSE(dialog.findChild<QSpinBox*>("textCharacterTrackingSpin")->isEnabled()) << "no editor";
        dialog.close();
    });
    typing().open_text_character_dialog();
    dialog_session.reset();

    window->add_text_at(QPoint(100, 100), QRect());
    QTextEdit* open = editor();
    open->setPlainText(QStringLiteral("Spaced"));
    auto applying = test::when_dialog_shown("textCharacterDialog", [](QDialog& dialog) {
        auto* horizontal = dialog.findChild<QSpinBox*>("textCharacterHScaleSpin");
        EXPECT_TRUE(horizontal->isEnabled());
        // A scale of 1000 percent. The value has to reach the text when it is set, because the
        // dialog is closed right after and never accepted.
        horizontal->setValue(1000);
        dialog.close();
    });
    typing().open_text_character_dialog();
    applying.reset();
    // Position 2 reads the p of "Spaced", a character that was there before the dialog opened, so
    // the scale is shown to reach existing text.
    QTextCursor probe(open->document());
    probe.setPosition(2);
    // Ten times as wide, as set: the toolkit's stretch reaches forty.
    EXPECT_EQ(probe.charFormat().fontStretch(), 1000);
    EXPECT_DOUBLE_EQ(probe.charFormat().property(TextHorizontalScaleProperty).toDouble(), 10.0);
    EXPECT_TRUE(open->property("velmor.textEditorChanged").toBool());
}

TEST_F(TypeTool, WarpTextRefusesWhatItCannotWarpAndTakesOneStepForAChange)
{
    // A fresh document has the paint layer active, so the request is refused before any dialog
    // opens; no driver is waiting here.
    typing().request_warp_text_dialog();
    EXPECT_EQ(status(), QStringLiteral("Select a text layer to warp."));

    Layer* layer = committed_text(QPoint(100, 100), QStringLiteral("Warp me"));
    std::uint64_t const id = layer->id();
    // A full copy, pixels included, because the previews work on the layer itself and Cancel has
    // to bring all of it back.
    Layer const before = *layer;
    std::size_t const steps = undo_steps();

    // Cancel after previews: the layer byte for byte as before.
    auto cancelling = test::when_dialog_shown("warpTextDialog", [](QDialog& dialog) {
        auto* style = dialog.findChild<QComboBox*>("warpTextStyleCombo");
        // The style is found by its key, so the case depends neither on the order of the list nor
        // on the text shown.
        style->setCurrentIndex(style->findData(QStringLiteral("warpArc")));
        dialog.findChild<QSpinBox*>("warpTextBendSpin")->setValue(40);
        dialog.reject();
    });
    typing().request_warp_text_dialog();
    cancelling.reset();
    Layer const* after = document().find_layer(id);
    EXPECT_EQ(after->metadata(), before.metadata());
    EXPECT_EQ(after->bounds(), before.bounds());
    EXPECT_TRUE(std::equal(after->pixels().data().begin(), after->pixels().data().end(), before.pixels().data().begin()));
    EXPECT_EQ(undo_steps(), steps);

    // OK without a change: no step.
    auto unchanged = test::when_dialog_shown("warpTextDialog", [](QDialog& dialog) { dialog.accept(); });
    typing().request_warp_text_dialog();
    unchanged.reset();
    EXPECT_EQ(undo_steps(), steps);

    auto warping = test::when_dialog_shown("warpTextDialog", [](QDialog& dialog) {
        auto* style = dialog.findChild<QComboBox*>("warpTextStyleCombo");
        style->setCurrentIndex(style->findData(QStringLiteral("warpArc")));
        dialog.findChild<QSpinBox*>("warpTextBendSpin")->setValue(40);
        dialog.accept();
    });
    typing().request_warp_text_dialog();
    warping.reset();
    EXPECT_EQ(undo_steps(), steps + 1);
    EXPECT_EQ(status(), QStringLiteral("Warped text layer"));
    EXPECT_EQ(window->history_list()->item(0)->text(), QStringLiteral("Warp Text"));
    EXPECT_NE(meta(*document().find_layer(id), text_warp_metadata_key), "<absent>");

    auto removing = test::when_dialog_shown("warpTextDialog", [](QDialog& dialog) {
        auto* style = dialog.findChild<QComboBox*>("warpTextStyleCombo");
        // Choosing no warp for a warped layer is a change as well, with its own message and a
        // second undo step.
        style->setCurrentIndex(style->findData(QStringLiteral("warpNone")));
        dialog.accept();
    });
    typing().request_warp_text_dialog();
    removing.reset();
    EXPECT_EQ(status(), QStringLiteral("Removed text warp"));
    EXPECT_EQ(undo_steps(), steps + 2);

    // The lock is set on the same text layer, so what stops the request now is the lock and not
    // the kind of layer.
    document().find_layer(id)->set_lock_flags(layer_lock_image_pixels);
    typing().request_warp_text_dialog();
    EXPECT_EQ(status(), QStringLiteral("Layer pixels are locked."));
}

// The canvas redraws only what a keystroke changed in a styled preview, and
// only the layer's extents when the edit is committed; after any edit it must
// still hold what a render of the whole document gives.
TEST_F(TypeTool, EveryPreviewLeavesTheCanvasAsAFreshRenderOfTheDocument)
{
    // Only a shown canvas patches its cache; the suite's window goes back
    // to hidden for the cases after this one.
    struct ShownForTheCase {
        // Tied to an object's lifetime and not to two calls: a failed ASSERT returns from the case
        // at once, and the destructor still hides the window.
        ShownForTheCase() { window->show(); }
        ~ShownForTheCase() { window->hide(); }
    } const shown;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Both are straight RGBA8888, which QImage compares byte for byte.
    auto same_bytes = [](QImage const& a, QImage const& b) { return a.format() == b.format() && a == b; };
    // Larger than a default shadow in blur and distance, so that the case with two shadows has to
    // redraw an area that covers both.
    DropShadowEffect wide_shadow;
    wide_shadow.size = 12.0f;
    wide_shadow.distance = 9.0f;
    DropShadowEffect spread_shadow;
    spread_shadow.spread = 40.0f;
    struct Case {
        char const* name;
        std::function<void(LayerStyle&)> style;
    };
    // Some of these functions capture the shadows above by reference, which holds because both
    // live until the end of the case.
    for (Case const& c : {Case{"drop shadow", [](LayerStyle& s) { s.drop_shadows.push_back(DropShadowEffect{}); }},
             Case{"two shadows", [&](LayerStyle& s) { s.drop_shadows = {DropShadowEffect{}, wide_shadow}; }},
             Case{"spread shadow", [&](LayerStyle& s) { s.drop_shadows.push_back(spread_shadow); }},
             Case{"shadow and stroke", [](LayerStyle& s) {
                 s.drop_shadows.push_back(DropShadowEffect{});
                 s.strokes.push_back(StrokeEffect{});
             }}}) {
        // Starts every style on a fresh document, with nothing on the canvas left over from the
        // one before.
        SetUp();
        Layer* layer = committed_text(QPoint(120, 150), QStringLiteral("Shadowed words"));
        ASSERT_NE(layer, nullptr) << c.name;
        c.style(layer->layer_style());
        // The style was written straight into the layer, past the window's own commands, so the
        // canvas has to be told.
        canvas()->document_changed();
        window->add_text_at(QPoint(layer->bounds().x + 2, layer->bounds().y + 2), QRect());
        QTextEdit* open = editor();
        ASSERT_NE(open, nullptr) << c.name;
        // Brings the cache fully up to date before the first change, so that the steps below start
        // from a correct picture and test the patching alone.
        canvas()->ensure_render_cache();
        // The steps change the area to redraw in different ways: y reaches lower than x, l adds
        // width, "wor" leaves old pixels to clear, a leading j shifts all the letters, and the
        // line break adds a second line that the last text takes away again.
        for (QString const& text : {QStringLiteral("Shadowed wordx"), QStringLiteral("Shadowed wordy"),
                 QStringLiteral("Shadowed wordyl"), QStringLiteral("Shadowed wor"), QStringLiteral("Shadowed wor."),
                 QStringLiteral("jShadowed wor."), QStringLiteral("Shadowed\nwords"), QStringLiteral("Shadowed wor.")}) {
            // Replaces the text through the editor's own document, so the change takes the path of
            // typing and the caret format is kept.
            QTextCursor cursor(open->document());
            cursor.select(QTextCursor::Document);
            cursor.insertText(text);
            QCoreApplication::processEvents();
            // Renders now instead of waiting for the delayed preview, so each comparison is made
            // on the text just set.
            typing().update_text_editor_preview(open);
            // The cache must be current without a call to ensure_render_cache here: that could
            // rebuild it whole and hide an area the patch left out.
            ASSERT_FALSE(canvas()->render_cache_stale()) << c.name << " " << text.toStdString();
            ASSERT_TRUE(same_bytes(canvas()->render_cache_image(), render_document_rgba(document())))
                << c.name << " " << text.toStdString();
        }
        commit_with_keys();
        ASSERT_EQ(editor(), nullptr) << c.name;
        // After a commit the cache is allowed to be stale, so it is brought up to date first; the
        // result must still equal a render of the whole document.
        canvas()->ensure_render_cache();
        EXPECT_TRUE(same_bytes(canvas()->render_cache_image(), render_document_rgba(document())))
            << c.name << " committed";
    }
}

} // namespace
