/*
 * Runs free transform and warp sessions on smart object layers through a CanvasWidget and checks
 * what they leave in the document. A fixture builds a small document, and its callbacks gather
 * status messages, step labels and the ids of layers a render was asked for. A test opens a
 * session, moves handles or sets controls, commits or cancels, and then reads the placement and
 * warp back from the layer. The linked fixture builds on the embedded one and points the same
 * placement at a file in a temporary folder.
 */
#include "ui/canvas/canvas_widget.h"

#include "core/model/smart_filter_stack.h"
#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_placement.h"
#include "core/model/smart_object_store.h"
#include "core/warp/smart_object_warp.h"
#include "formats/psd/document_io.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_event_helpers.h"
#include "tests/ui/canvas/canvas_test_documents.h"
#include "tests/ui/canvas/transform/transform_test_canvas.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmor;
using namespace velmor::ui;
using test::send_key;
using test::send_mouse;

// The picture is encoded in memory through a QBuffer, which has to be open for writing before the
// image is saved to it. The linked file test relies on equal arguments giving equal bytes.
QByteArray png_data(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// The colour is the one the fixture fills its layer with, so the layer's raster looks like a
// rendering of these contents.
SharedBytes png_bytes(int width, int height)
{
    QByteArray const data = png_data(width, height, QColor(30, 90, 200, 255));
    return std::make_shared<std::vector<std::uint8_t> const>(data.begin(), data.end());
}

// A 120 x 80 embedded picture placed at (40, 30) over a white background.
struct SmartObjectFixture {
    // The bytes become the embedded contents, while the layer's raster is filled separately. A
    // test can therefore pass bytes that are no picture and still get a layer with ordinary pixels
    // and a valid placement.
    explicit SmartObjectFixture(SharedBytes bytes = png_bytes(120, 80))
    {
        document.add_pixel_layer("Background", test::filled_rgba8(300, 200, 255, 255, 255, 255));
        Layer& top = document.add_pixel_layer("Contents", test::filled_rgba8(300, 200, 0, 0, 0, 0));
        // The layer starts at the size of the canvas; its pixels and bounds are then replaced
        // together so that both say 120 x 80.
        top.pixels() = test::filled_rgba8(120, 80, 30, 90, 200, 255);
        top.set_bounds(Rect{40, 30, 120, 80});
        document.metadata().smart_objects.add_embedded("source-1", "contents.png", "png ", bytes);
        SmartObjectPlacement placement;
        placement.source_uuid = "source-1";
        // The corners are x, y pairs running clockwise from the top left: (40, 30), (160, 30),
        // (160, 110), (40, 110). Indices 4 and 5 are thus the bottom-right corner.
        placement.transform = {40, 30, 160, 30, 160, 110, 40, 110};
        placement.width = 120;
        placement.height = 80;
        store_smart_object_placement(top, placement);
        top_id = top.id();
        document.set_active_layer(top_id);
        test::prepare_transform_canvas(canvas, document, QSize(500, 400), statuses, labels);
        // The callback captures this fixture, so the fixture has to stay where it was built. It
        // reads render_answer at the time of the call, which lets a test change the answer between
        // two commits.
        canvas.set_smart_object_transform_render_callback([this](std::uint64_t id) {
            rendered << id;
            return render_answer;
        });
    }
    // Looks the layer up by id on each call instead of keeping a reference. The layer has to
    // exist, since the result is dereferenced unchecked.
    Layer& top() { return *document.find_layer(top_id); }
    std::array<double, 8> corners() { return smart_object_placement_from_layer(top())->transform; }
    // Handle 15 is the last of the 4 x 4 mesh points, the bottom-right one. The offset is in
    // widget pixels, and the tests count one of them as one document pixel. The move event names
    // no changed button but keeps the left one held, as Qt reports a drag.
    void drag_warp_corner(QPoint by)
    {
        QPoint const corner = canvas.widget_position_f(canvas.warp_handle_document_position(15)).toPoint();
        send_mouse(canvas, QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
        send_mouse(canvas, QEvent::MouseMove, corner + by, Qt::NoButton, Qt::LeftButton);
        send_mouse(canvas, QEvent::MouseButtonRelease, corner + by, Qt::LeftButton, Qt::NoButton);
    }
    // Members are built in the order written, and a QWidget needs a QApplication to exist, so this
    // one has to stay above the canvas.
    QApplication& application = test::test_application();
    Document document{300, 200, PixelFormat::rgba8()};
    std::uint64_t top_id = 0;
    CanvasWidget canvas;
    QStringList statuses;
    QStringList labels;
    QList<std::uint64_t> rendered;
    bool render_answer = true;
};

TEST(SmartObjectTransform, FreeTransformMovesThePlacementAndAsksForARender)
{
    SmartObjectFixture f;
    // Keeping the shared pointer lets the last check compare identity: a copy of the contents with
    // equal bytes would fail it too.
    SharedBytes const source_bytes = f.document.metadata().smart_objects.find("source-1")->data;
    ASSERT_TRUE(f.canvas.begin_free_transform());
    // Twice the size about the top-left corner.
    f.canvas.set_transform_reference_point(CanvasAnchor::top_left);
    // The point says where the reference point goes, so the anchor is chosen first. The top-left
    // corner already lies at (40, 30) and therefore stays put, while both scales are percentages.
    ASSERT_TRUE(f.canvas.set_transform_controls_state(QPointF(40, 30), 200, 200, 0));
    f.canvas.setFocus();
    send_key(f.canvas, Qt::Key_Return);
    EXPECT_EQ(f.labels, QStringList{"Free Transform"});
    EXPECT_EQ(f.statuses.last(), "Transformed layer");
    // Comparing the whole list also proves that the commit asked for exactly one render.
    EXPECT_EQ(f.rendered, QList<std::uint64_t>{f.top_id});
    // The size doubles from 120 x 80 to 240 x 160, so the right edge lands at 40 + 240 = 280 and
    // the bottom at 30 + 160 = 190.
    std::array<double, 8> const expected{40, 30, 280, 30, 280, 190, 40, 190};
    std::array<double, 8> const corners = f.corners();
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(corners[i], expected[i], 1e-9) << i;
    }
    EXPECT_EQ(f.top().metadata().at(smart_object_raster_status_key), "velmor_raster");
    EXPECT_TRUE(layer_smart_object_block_dirty(f.top()));
    // The contents themselves are never resampled.
    EXPECT_EQ(f.document.metadata().smart_objects.find("source-1")->data, source_bytes);
}

TEST(SmartObjectTransform, WarpKeepsTheMeshAsDataBesideThePlacement)
{
    SmartObjectFixture f;
    ASSERT_TRUE(f.canvas.begin_warp_transform());
    EXPECT_TRUE(f.canvas.warp_state().is_smart_object);
    EXPECT_EQ(f.canvas.warp_handle_document_position(15), QPointF(160, 110));
    f.canvas.setFocus();
    f.drag_warp_corner(QPoint(20, 10));
    // The quad is read while the session is still open, because Return commits and ends it. The
    // stored placement is compared with this value further down.
    Quadrilateral const quad = f.canvas.warp_document_quad();
    send_key(f.canvas, Qt::Key_Return);
    EXPECT_EQ(f.labels, QStringList{"Warp Transform"});
    EXPECT_EQ(f.statuses.last(), "Warped layer");
    EXPECT_EQ(f.rendered, QList<std::uint64_t>{f.top_id});
    std::optional<SmartObjectWarp> const warp = smart_object_warp_from_layer(f.top());
    ASSERT_TRUE(warp);
    EXPECT_EQ(warp->style, "warpCustom");
    EXPECT_EQ(warp->orientation, "Hrzn");
    // The mesh is kept in the space of the 120 x 80 contents, not in document coordinates. The
    // placement maps one to the other, here at a scale of 1.
    EXPECT_EQ(warp->right, 120);
    EXPECT_EQ(warp->bottom, 80);
    ASSERT_EQ(warp->xs.size(), 16u);
    EXPECT_NEAR(warp->xs[15], 140, 1e-9); // mesh space: the corner moved 20 px right
    // The corner began at the contents' height of 80 and was dragged 10 px down.
    EXPECT_NEAR(warp->ys[15], 90, 1e-9);
    std::array<double, 8> const corners = f.corners();
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(corners[i], quad[i], 1e-9) << i;
    }
    EXPECT_EQ(f.top().metadata().at(smart_object_raster_status_key), "velmor_raster");

    // Warping again starts from the stored mesh on the new placement.
    ASSERT_TRUE(f.canvas.begin_warp_transform());
    // The old corner (160, 110) plus the drag of (20, 10) gives (180, 120). Starting from a flat
    // mesh, or applying the stored one twice, would put the handle elsewhere.
    QPointF const moved = f.canvas.warp_handle_document_position(15);
    EXPECT_NEAR(moved.x(), 180, 1e-6);
    EXPECT_NEAR(moved.y(), 120, 1e-6);
    f.canvas.cancel_warp_transform();
}

TEST(SmartObjectTransform, RefusalsOfLockedAndUndecodableContents)
{
    {
        SmartObjectFixture f;
        // The lock alone causes both refusals here; the embedded contents are still a good PNG.
        // Each kind of session has its own message.
        f.top().metadata()[smart_object_lock_key] = "warp";
        EXPECT_FALSE(f.canvas.begin_free_transform());
        EXPECT_EQ(f.statuses.last(), "This smart object is preview-only and can't be transformed. Rasterize the layer first.");
        EXPECT_FALSE(f.canvas.begin_warp_transform());
        EXPECT_EQ(f.statuses.last(), "This smart object is preview-only and can't be warped. Rasterize the layer first.");
    }
    {
        // Five bytes that no image decoder accepts. The warp needs the contents as a picture, so
        // it has to refuse before a session becomes active.
        auto garbage = std::make_shared<std::vector<std::uint8_t> const>(std::vector<std::uint8_t>{1, 2, 3, 4, 5});
        SmartObjectFixture f(garbage);
        EXPECT_FALSE(f.canvas.begin_warp_transform());
        EXPECT_EQ(f.statuses.last(), "This smart object's contents can't be decoded for warping");
        EXPECT_FALSE(f.canvas.warp_transform_active());
    }
}

TEST(SmartObjectTransform, AFailedSmartFilterRenderRestoresTheDocumentWithoutAStep)
{
    SmartObjectFixture f;
    // An empty stack is enough to mark the layer as filtered, which makes the commit depend on the
    // render's answer.
    f.top().set_smart_filter_stack(SmartFilterStack{});
    f.render_answer = false;
    std::array<double, 8> const before = f.corners();
    ASSERT_TRUE(f.canvas.begin_free_transform());
    // (100, 70) is the centre of the 120 x 80 box at (40, 30), so the layer would grow about its
    // middle if the commit went through.
    ASSERT_TRUE(f.canvas.set_transform_controls_state(QPointF(100, 70), 150, 150, 0));
    f.canvas.commit_free_transform();
    EXPECT_EQ(f.statuses.last(), "Could not rebuild the Smart Filter preview and cache");
    EXPECT_TRUE(f.labels.isEmpty());
    // The placement and the bounds must both return to their old values. Restoring one without the
    // other would leave the raster out of step with the corners.
    EXPECT_EQ(f.corners(), before);
    EXPECT_EQ(f.top().bounds(), (Rect{40, 30, 120, 80}));

    ASSERT_TRUE(f.canvas.begin_warp_transform());
    // Moves the top-left handle from (40, 30), so there is a real change for the failed commit to
    // take back. The layer had no warp before and must have none afterwards.
    f.canvas.set_warp_handle_document_position(0, QPointF(20, 20));
    f.canvas.commit_warp_transform();
    EXPECT_EQ(f.statuses.last(), "Could not rebuild the Smart Filter preview and cache");
    EXPECT_TRUE(f.labels.isEmpty());
    EXPECT_FALSE(smart_object_warp_from_layer(f.top()));

    // A render that succeeds records one step, taken before the edit.
    f.render_answer = true;
    ASSERT_TRUE(f.canvas.begin_free_transform());
    ASSERT_TRUE(f.canvas.set_transform_controls_state(QPointF(100, 70), 150, 150, 0));
    f.canvas.commit_free_transform();
    // The two failed commits left the list empty, so a single entry here belongs to this commit
    // alone.
    EXPECT_EQ(f.labels, QStringList{"Free Transform"});
    EXPECT_EQ(f.statuses.last(), "Transformed layer");
    EXPECT_NE(f.corners(), before);
}

// Smart filters spread the layer's pixels beyond its placement and a mask
// cuts them unevenly; the box of each session is still the placement's, so
// whole turns of a filtered smart object bring its corners back.
TEST(SmartObjectTransform, WholeTurnsOfAFilteredSmartObjectComeBackToItsCorners)
{
    struct Case {
        double angle;
        int turns;
    };
    // Angle times turns is a full circle in each case: 30 x 12 and 90 x 4 make 360, and -45 x 8
    // makes -360.
    Case const cases[] = {{30, 12}, {90, 4}, {-45, 8}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.angle);
        SmartObjectFixture f;
        f.top().set_smart_filter_stack(SmartFilterStack{});
        // A blur's spread, cut by a mask on the right and the bottom.
        f.top().pixels() = test::filled_rgba8(127, 84, 30, 90, 200, 255);
        // These bounds run from 35 to 162 and from 25 to 109, with their centre at (98.5, 67). The
        // placement's centre is (100, 70), so a session that took its box from the pixels would
        // turn about the wrong point and the corners would drift.
        f.top().set_bounds(Rect{35, 25, 127, 84});
        std::array<double, 8> const start = f.corners();
        for (int turn = 0; turn < c.turns; ++turn) {
            // Each turn is a session of its own, committed before the next begins, so an error in
            // the box would add up over the turns.
            ASSERT_TRUE(f.canvas.begin_free_transform());
            std::optional<TransformControlsState> const state = f.canvas.transform_controls_state();
            ASSERT_TRUE(state);
            EXPECT_NEAR(state->reference_x, 100, 1e-6) << "the box is centred on the placement, turn " << turn;
            EXPECT_NEAR(state->reference_y, 70, 1e-6) << "turn " << turn;
            // The reference point is put back where the session reported it and both scales stay
            // at 100, which leaves a pure rotation.
            ASSERT_TRUE(f.canvas.set_transform_controls_state(
                QPointF(state->reference_x, state->reference_y), 100, 100, c.angle));
            f.canvas.commit_free_transform();
            ASSERT_EQ(f.statuses.last(), "Transformed layer");
        }
        std::array<double, 8> const end = f.corners();
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_NEAR(end[i], start[i], 1e-6) << i;
        }
    }
}

// The function returns void because the ASSERT macros need that, and a failed one ends this
// helper, not the test that called it. Truncating lets a test replace the linked file with shorter
// or empty contents.
void write_file(QString const& path, QByteArray const& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Green, where the fixture's layer is blue, so a test can tell the file's picture from the layer's
// raster.
QByteArray green_png(int width, int height)
{
    return png_data(width, height, QColor(20, 220, 40, 255));
}

// The fixture's smart object turned into one linked to "linked.png" beside
// the document, in a folder the canvas asks its host for each time.
struct LinkedSmartObjectFixture : SmartObjectFixture {
    // The base fixture has already built the embedded document when this body runs, and the
    // temporary folder exists too, so the file can be written first.
    LinkedSmartObjectFixture()
    {
        write_file(file_path(), green_png(120, 80));
        SmartObjectSource source;
        // The source gets a name and a relative path but no data, so the picture can come from
        // nowhere but the file.
        source.kind = SmartObjectSourceKind::external;
        source.uuid = "linked-1";
        source.name = "linked.png";
        source.file_type = "png ";
        source.relative_path = "linked.png";
        SmartObjectLinkBlock block;
        block.key = "lnkE";
        block.sources.push_back(source);
        document.metadata().smart_objects.blocks.push_back(block);
        // Copies the stored placement and changes just the source id, which keeps the corners of
        // the embedded fixture.
        SmartObjectPlacement placement = *smart_object_placement_from_layer(top());
        placement.source_uuid = "linked-1";
        store_smart_object_placement(top(), placement);
        // Unlike the "warp" lock, this reason does not block a transform as long as the file can
        // be found.
        top().metadata()[smart_object_lock_key] = "external";
        folder = dir.path();
        // The folder is read on each call, so a test can move or clear it after the fixture is
        // built.
        canvas.set_document_folder_callback([this] { return folder; });
    }
    QString file_path() const { return dir.filePath(QStringLiteral("linked.png")); }
    QTemporaryDir dir;
    // Stays empty; it stands for a folder in which the linked file is missing.
    QTemporaryDir elsewhere;
    QString folder;
};

TEST(SmartObjectTransform, ALinkedSmartObjectTransformsAndWarpsFromItsFile)
{
    LinkedSmartObjectFixture f;
    ASSERT_TRUE(f.canvas.begin_free_transform());
    f.canvas.set_transform_reference_point(CanvasAnchor::top_left);
    ASSERT_TRUE(f.canvas.set_transform_controls_state(QPointF(40, 30), 200, 200, 0));
    f.canvas.commit_free_transform();
    EXPECT_EQ(f.statuses.last(), "Transformed layer");
    EXPECT_EQ(f.labels, QStringList{"Free Transform"});
    EXPECT_EQ(f.rendered, QList<std::uint64_t>{f.top_id});
    // The bottom-right corner after doubling about the top left: 40 + 240 and 30 + 160.
    EXPECT_NEAR(f.corners()[4], 280, 1e-9);
    EXPECT_NEAR(f.corners()[5], 190, 1e-9);
    EXPECT_EQ(f.top().metadata().at(smart_object_raster_status_key), "velmor_raster");
    // Still linked: the transform lives in the placement, not in the file.
    EXPECT_EQ(smart_object_lock_reason(f.top()), "external");
    SmartObjectSource const* source = f.document.metadata().smart_objects.find("linked-1");
    ASSERT_TRUE(source);
    EXPECT_EQ(source->kind, SmartObjectSourceKind::external);
    EXPECT_FALSE(source->data);

    // The warp bends the file's picture, not the layer's blue rendering.
    ASSERT_TRUE(f.canvas.begin_warp_transform());
    QImage const bent = f.canvas.warp_state().source_image;
    // The source image keeps the file's 120 x 80 although the placement now covers 240 x 160,
    // because the mesh bends the contents and the placement scales them.
    EXPECT_EQ(bent.size(), QSize(120, 80));
    EXPECT_EQ(bent.pixelColor(60, 40), QColor(20, 220, 40, 255));
    // The handle stood at (280, 190) after the free transform, so this is a small pull of 20 right
    // and 5 down.
    f.canvas.set_warp_handle_document_position(15, QPointF(300, 195));
    f.canvas.commit_warp_transform();
    EXPECT_EQ(f.statuses.last(), "Warped layer");
    EXPECT_EQ(f.labels, (QStringList{"Free Transform", "Warp Transform"}));
    std::optional<SmartObjectWarp> const warp = smart_object_warp_from_layer(f.top());
    ASSERT_TRUE(warp);
    EXPECT_EQ(warp->style, "warpCustom");
    EXPECT_EQ(warp->right, 120);
    QFile file(f.file_path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Neither commit may write to the linked file, so its bytes must still match a fresh encoding.
    EXPECT_EQ(file.readAll(), green_png(120, 80));
}

TEST(SmartObjectTransform, ALinkedFileOutOfReachRefusesWithItsReasonAndChangesNothing)
{
    LinkedSmartObjectFixture f;
    // This fixture only supplies the expected corners and bounds; each case below arranges and
    // checks a fixture of its own.
    std::array<double, 8> const before = f.corners();
    Rect const bounds = f.top().bounds();
    QString const missing
        = "Linked file linked.png was not found. Use Relink to File... to point it at a new location";
    struct Case {
        char const* what;
        std::function<void(LinkedSmartObjectFixture&)> arrange;
        QString transform_status; // empty: the free transform opens
        QString warp_status; // "%1": the linked file's path
    };
    // A free transform needs the file to be found, while a warp must also read and decode it. That
    // is why the empty file and the plain text let the first open and stop the second.
    Case const cases[] = {
        // The document was saved elsewhere since: the folder the host gives
        // now holds no such file.
        {"moved document", [](LinkedSmartObjectFixture& g) { g.folder = g.elsewhere.path(); }, missing, missing},
        {"unsaved document", [](LinkedSmartObjectFixture& g) { g.folder.clear(); }, missing, missing},
        {"file removed", [](LinkedSmartObjectFixture& g) { QFile::remove(g.file_path()); }, missing, missing},
        {"empty file", [](LinkedSmartObjectFixture& g) { write_file(g.file_path(), {}); }, QString(),
            "Could not read %1"},
        {"no picture", [](LinkedSmartObjectFixture& g) { write_file(g.file_path(), "plain text"); }, QString(),
            "This smart object's contents can't be decoded for warping"},
        {"alias source", [](LinkedSmartObjectFixture& g) {
             g.document.metadata().smart_objects.find("linked-1")->kind = SmartObjectSourceKind::alias;
         }, missing, missing},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        LinkedSmartObjectFixture g;
        c.arrange(g);
        // An empty expected status stands for a session that opens, so the return value has to
        // match that exactly.
        EXPECT_EQ(g.canvas.begin_free_transform(), c.transform_status.isEmpty());
        if (c.transform_status.isEmpty()) {
            // Closes the session before the warp is tried, so that the refusal below comes from
            // the file and not from a session in progress.
            g.canvas.cancel_free_transform();
        } else {
            EXPECT_EQ(g.statuses.last(), c.transform_status);
        }
        EXPECT_FALSE(g.canvas.begin_warp_transform());
        QString const path = QFileInfo(g.file_path()).absoluteFilePath();
        // The path differs from run to run and is filled in here. QString::arg warns when there is
        // no placeholder, so it is called just for the texts that hold one.
        EXPECT_EQ(g.statuses.last(), c.warp_status.contains("%1") ? c.warp_status.arg(path) : c.warp_status);
        EXPECT_FALSE(g.canvas.warp_transform_active());
        EXPECT_FALSE(g.canvas.free_transform_active());
        EXPECT_TRUE(g.labels.isEmpty());
        EXPECT_EQ(g.corners(), before);
        EXPECT_EQ(g.top().bounds(), bounds);
        EXPECT_FALSE(smart_object_warp_from_layer(g.top()));
    }
}

// placedLayer.psd links "1layer.psd" by a relative path that the fixtures
// folder holds, and "linked-layer.png", which it does not.
TEST(SmartObjectTransform, ThePlacedLayerFixtureWarpsItsLinkedDocumentInPlace)
{
    // Creates the application before the canvas below, since a widget can't be built without one.
    QApplication& application = test::test_application();
    (void)application;
    QString const folder = QStringLiteral(VELMOR_FIXTURES_DIR "/psd");
    Document document = psd::DocumentIo::read_file((folder + "/placedLayer.psd").toStdString(), psd::ReadOptions{});
    Document const linked = psd::DocumentIo::read_file((folder + "/1layer.psd").toStdString(), psd::ReadOptions{});
    // Returns a pointer into the document's own layers, or null when the name is not found. The
    // pointers stay good here because the test adds and removes no layers.
    auto layer_named = [&document](char const* name) -> Layer* {
        for (Layer& layer : document.layers()) {
            if (layer.name() == name) {
                return &layer;
            }
        }
        return nullptr;
    };
    Layer* psd_layer = layer_named("linked-psd");
    Layer* png_layer = layer_named("linked-png");
    ASSERT_TRUE(psd_layer && png_layer);
    CanvasWidget canvas;
    QStringList statuses;
    QStringList labels;
    test::prepare_transform_canvas(canvas, document, QSize(500, 400), statuses, labels);
    canvas.set_document_folder_callback([folder] { return folder; });

    document.set_active_layer(psd_layer->id());
    // The active layer and the selection are set together, here and again for the second layer, so
    // both name the layer the session is meant for.
    canvas.set_selected_layer_ids({psd_layer->id()});
    ASSERT_TRUE(canvas.begin_warp_transform()) << statuses.last().toStdString();
    // The linked document is read on its own as well, so the expected size comes from the file and
    // not from the layer that shows it.
    EXPECT_EQ(canvas.warp_state().source_image.size(), QSize(linked.width(), linked.height()));
    canvas.cancel_warp_transform();
    EXPECT_TRUE(canvas.begin_free_transform());
    canvas.cancel_free_transform();

    document.set_active_layer(png_layer->id());
    canvas.set_selected_layer_ids({png_layer->id()});
    QString const missing
        = "Linked file linked-layer.png was not found. Use Relink to File... to point it at a new location";
    EXPECT_FALSE(canvas.begin_warp_transform());
    EXPECT_EQ(statuses.last(), missing);
    EXPECT_FALSE(canvas.begin_free_transform());
    EXPECT_EQ(statuses.last(), missing);
    // Cancelled sessions and refused ones alike must leave no step behind.
    EXPECT_TRUE(labels.isEmpty());
}

} // namespace
