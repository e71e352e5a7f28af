// The layer commands on the kinds of layer a Photoshop file brings (text,
// shape, fill, vector mask), each case opened as File > Open does, changed by
// one command, saved and read back: the records the file keeps beside a
// layer's pixels (a shape's path, a fill record, a text's placement) must say
// what the pixels show, in our reader and in ag-psd, which draws from them.

#include "core/model/layer_metadata_flags.h"
#include "core/model/smart_object_metadata.h"
#include "core/model/vector_layer_records.h"
#include "core/pixels/visible_alpha.h"
#include "tests/formats/format_test_support.h"
#include "tests/ui/main_window/commands/layers/layer_command_window.h"
#include "tests/ui/main_window/support/free_transform_steps.h"
#include "tests/ui/main_window/support/psd_peer_readers.h"
#include "ui/main_window/files/document_loading.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegion>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Starts inside out, with left above right, so the first point added sets all four sides: add(3,
// 4) gives 3, 4, 3, 4. A box of one point is not empty, since left then equals right.
struct Box {
    double left = std::numeric_limits<double>::max();
    double top = std::numeric_limits<double>::max();
    // lowest() and not min(), which for a double is the smallest positive value and would hide
    // coordinates below zero.
    double right = std::numeric_limits<double>::lowest();
    double bottom = std::numeric_limits<double>::lowest();
    void add(double x, double y)
    {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    bool empty() const { return left > right; }
};

// The anchors and control points of the layer's paths, in document pixels.
Box path_box(Layer layer, Document const& document)
{
    Box box;
    // The mapping function is used here just to visit the points: it returns each one unchanged.
    // The layer is taken by value, so the caller's layer is not touched in any case. Control
    // points are counted too, so around a curve the box can be larger than the drawn outline.
    map_layer_vector_paths(
        layer,
        [&](double x, double y) {
            box.add(x, y);
            return std::pair{x, y};
        },
        document.width(), document.height());
    return box;
}

// The pixels at least half opaque, in document pixels (edges, not centres).
Box ink_box(Layer const& layer)
{
    Box box;
    PixelBuffer const& pixels = layer.pixels();
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            // Index 3 is alpha. The half-way threshold leaves out the faint outer pixels of a
            // smoothed edge, which would otherwise widen the box by up to a pixel.
            if (pixels.pixel(x, y)[3] >= 128) {
                // Adds both corners of the pixel, so a single one at column 5 spans 5 to 6. That
                // is the scale path coordinates use; the layer's bounds shift buffer columns to
                // document ones, so with bounds.x of -1, column 1 starts at 0.
                box.add(layer.bounds().x + x, layer.bounds().y + y);
                box.add(layer.bounds().x + x + 1, layer.bounds().y + y + 1);
            }
        }
    }
    return box;
}

void expect_boxes_agree(Box const& path, Box const& ink, double slack, std::string const& what)
{
    // An empty box still holds the extreme start values, so it is ruled out before the sides are
    // compared. ASSERT returns from this helper alone; the calling test carries on.
    ASSERT_FALSE(path.empty()) << what << ": the path is kept";
    ASSERT_FALSE(ink.empty()) << what;
    EXPECT_NEAR(path.left, ink.left, slack) << what;
    EXPECT_NEAR(path.top, ink.top, slack) << what;
    EXPECT_NEAR(path.right, ink.right, slack) << what;
    EXPECT_NEAR(path.bottom, ink.bottom, slack) << what;
}

// Searches depth first and returns the first match, so a name should occur once in a fixture. The
// pointer leads into the given layers and lasts as long as they stay unchanged; null means no such
// name.
Layer const* layer_named(std::vector<Layer> const& layers, std::string const& name)
{
    for (Layer const& layer : layers) {
        if (layer.name() == name) {
            return &layer;
        }
        if (Layer const* inside = layer_named(layer.children(), name)) {
            return inside;
        }
    }
    return nullptr;
}

bool has_block(Layer const& layer, char const* key)
{
    return std::any_of(layer.unknown_psd_blocks().begin(), layer.unknown_psd_blocks().end(),
        [&](UnknownPsdBlock const& block) { return block.key == key; });
}

// ag-psd's reading of what a record says: the path's points, the fill, the
// text's placement.
char const* const peer_script = R"js(
const {readPsd} = require(process.argv[2] + '/ag-psd');
const fs = require('fs');
for (const file of process.argv.slice(3)) {
  const psd = readPsd(fs.readFileSync(file), {skipLayerImageData: true, skipCompositeImageData: true, skipThumbnail: true});
  const layers = [];
  const walk = (list) => { for (const l of list || []) {
    const points = [];
    for (const path of (l.vectorMask && l.vectorMask.paths) || [])
      for (const knot of path.knots) points.push(...knot.points);
    layers.push({name: l.name, points, fill: l.vectorFill ? l.vectorFill.type : null,
        transform: l.text ? l.text.transform : null, mask: !!l.mask});
    walk(l.children); } };
  walk(psd.children);
  console.log(JSON.stringify({file, layers}));
}
)js";

class LayerCommandsOnFileLayers : public test::LayerCommandWindow {
protected:
    // Needs an active layer, since the optional is dereferenced unchecked. Call it again after a
    // command that changes the layers rather than keeping the reference.
    static Layer& active() { return layer(*document().active_layer_id()); }
};

// The commands run later, inside the loop, and reach the window through the fixture's static
// members, so the table can be built before any document is open. A check_peer of nullptr leaves
// out the second reader for that case.
struct Case {
    char const* what;
    char const* fixture; // under psd/layers
    char const* layer;   // the layer the command leaves, by name
    std::function<void()> command;
    // The saved layer as our reader opens it, with the document.
    std::function<void(Layer const&, Document const&, std::string const&)> check;
    // ag-psd's reading of the saved layer.
    std::function<void(QJsonObject const&, std::string const&)> check_peer;
};

TEST_F(LayerCommandsOnFileLayers, TheSavedRecordsSayWhatThePixelsShow)
{
    auto const path_follows_ink = [](Layer const& layer, Document const& document, std::string const& what) {
        EXPECT_TRUE(layer_has_fill_record(layer)) << what << ": still a shape layer";
        // The pixels end at the canvas; the path may go on past it.
        Box path = path_box(layer, document);
        // Without this cut, a path that reaches x = -2 while its pixels begin at 0 would be 2
        // apart, more than the slack of 1.5, although both are right.
        path.left = std::max(path.left, 0.0);
        path.top = std::max(path.top, 0.0);
        path.right = std::min(path.right, double(document.width()));
        path.bottom = std::min(path.bottom, double(document.height()));
        expect_boxes_agree(path, ink_box(layer), 1.5, what);
    };
    // Captures the two limits by value, because the returned function is called long after this
    // call has ended. Only x is compared, so a vertical flip expects the fixture's own 0.9 and
    // 29.6, while a horizontal one maps x to 30 - x (the sum of the bounds -1 and 31): 0.4 and
    // 29.1.
    auto const peer_path_follows = [](double left, double right) {
        return [=](QJsonObject const& layer, std::string const& what) {
            QJsonArray const points = layer.value("points").toArray();
            ASSERT_FALSE(points.isEmpty()) << what;
            double low = 1e9;
            double high = -1e9;
            // The script writes the points as one flat list x, y, x, y, so steps of two pick out
            // the x values.
            for (qsizetype i = 0; i < points.size(); i += 2) {
                low = std::min(low, points[i].toDouble());
                high = std::max(high, points[i].toDouble());
            }
            EXPECT_NEAR(low, left, 1.5) << what;
            EXPECT_NEAR(high, right, 1.5) << what;
        };
    };
    // The fixture's pentagon spans x 0.9 .. 29.6 in a 32-pixel document; its
    // layer's bounds are -1 .. 31, so a flip about their middle puts it at
    // 0.4 .. 29.1.
    std::vector<Case> const cases{
        {"Flip Layer Horizontal of a shape", "shape-layer.psd", "Polygon 1",
            [] { window->flip_active_layer_horizontal(); }, path_follows_ink, peer_path_follows(0.4, 29.1)},
        {"Flip Layer Vertical of a shape", "shape-layer.psd", "Polygon 1", [] { window->flip_active_layer_vertical(); },
            path_follows_ink, peer_path_follows(0.9, 29.6)},
        {"Free Transform of a shape to 70 %, turned by 20 degrees", "shape-layer.psd", "Polygon 1",
            [] { test::free_transform_active_layer(canvas(), 70, 20); },
            path_follows_ink, nullptr},
        {"Warp of a shape, its corner pulled out", "shape-layer.psd", "Polygon 1",
            [] {
                ASSERT_TRUE(canvas()->begin_warp_transform());
                for (int handle = 0; handle < canvas()->warp_handle_count(); ++handle) {
                    QPointF const at = canvas()->warp_handle_document_position(handle);
                    // Scales the handle's position towards the document's origin: one at (20, 8)
                    // goes to (15, 6). The path has to be bent by the same warp as the pixels to
                    // pass the comparison.
                    canvas()->set_warp_handle_document_position(handle, at * 0.75);
                }
                canvas()->commit_warp_transform();
            },
            path_follows_ink, nullptr},
        {"Image > Rotate 90 Clockwise with a shape", "shape-layer.psd", "Polygon 1",
            [] { window->rotate_canvas_clockwise(); }, path_follows_ink, nullptr},
        {"Crop to a selection with a shape", "shape-layer.psd", "Polygon 1",
            [] {
                // A region 24 wide and 26 high starting at x = 6. Cropping to it takes 6 off each
                // x, so the pentagon's 0.9 .. 29.6 becomes -5.1 .. 23.6, and the path check cuts
                // the left side to 0 at the new canvas edge.
                canvas()->set_selection_from_region(QRegion(6, 3, 24, 26));
                window->crop_to_selection();
                // Confirms that the crop took place; otherwise an uncropped document, whose path
                // and pixels also agree, would pass.
                ASSERT_EQ(document().width(), 24);
            },
            path_follows_ink, nullptr},
        {"Convert to Smart Object of a shape", "shape-layer.psd", "Polygon 1", [] { window->convert_to_smart_object(); },
            [](Layer const& layer, Document const&, std::string const& what) {
                EXPECT_TRUE(layer_is_smart_object(layer)) << what;
                // The fill and path must be gone from the outer layer. Left behind, they would
                // describe a shape beside pixels that now come from the smart object's contents.
                EXPECT_FALSE(layer_has_fill_record(layer)) << what << ": the shape is inside the smart object";
                EXPECT_FALSE(layer_has_vector_paths(layer)) << what;
            },
            [](QJsonObject const& layer, std::string const& what) {
                EXPECT_TRUE(layer.value("fill").isNull()) << what;
                EXPECT_TRUE(layer.value("points").toArray().isEmpty()) << what;
            }},
        {"Merge Down onto a Solid Color fill", "solid-color-fill.psd", "Color Fill 1",
            [] {
                window->add_layer();
                // Fetched after add_layer(), which makes the new layer the active one. The fill
                // layer lies directly beneath and receives the merge.
                Layer& paint = active();
                for (int y = 4; y < 12; ++y) {
                    for (int x = 4; x < 12; ++x) {
                        // Turns document coordinates into buffer coordinates by taking off the
                        // layer's origin. The new layer's buffer has to cover the square from 4 to
                        // 12 for this to stay inside it.
                        std::uint8_t* px = paint.pixels().pixel(x - paint.bounds().x, y - paint.bounds().y);
                        px[0] = 10;
                        px[1] = 200;
                        px[2] = 30;
                        // Fully opaque, so the merge replaces the fill's colour instead of mixing
                        // with it and the check can expect exactly 200 in green.
                        px[3] = 255;
                    }
                }
                window->merge_down();
            },
            [](Layer const& layer, Document const&, std::string const& what) {
                for (char const* key : {"SoCo", "GdFl", "PtFl", "vmsk", "vsms"}) {
                    EXPECT_FALSE(has_block(layer, key)) << what << ": no " << key << " beside merged pixels";
                }
                // Document pixel (6, 6) lies inside the painted square of 4 .. 11.
                std::uint8_t const* merged = layer.pixels().pixel(6 - layer.bounds().x, 6 - layer.bounds().y);
                EXPECT_EQ(merged[1], 200) << what << ": what was merged in is in the pixels";
            },
            [](QJsonObject const& layer, std::string const& what) {
                EXPECT_TRUE(layer.value("fill").isNull()) << what << ": a plain pixel layer";
                EXPECT_TRUE(layer.value("points").toArray().isEmpty()) << what;
            }},
        {"Flip Layer Horizontal of a text", "type-layer.psd", "A", [] { window->flip_active_layer_horizontal(); },
            [](Layer const& layer, Document const&, std::string const& what) {
                // Asserted first because at() in the next statement throws if the layer carries no
                // text transform.
                ASSERT_TRUE(layer_is_text(layer)) << what;
                auto const transform
                    = parse_layer_affine_transform(layer.metadata().at(layer_text_transform_key));
                ASSERT_TRUE(transform) << what;
                // The first entry is the x scale, so mirroring turns a 1 into -1. Just the sign is
                // checked, which holds whatever the text's size.
                EXPECT_LT((*transform)[0], 0) << what << ": the text's placement is mirrored";
            },
            [](QJsonObject const& layer, std::string const& what) {
                QJsonArray const transform = layer.value("transform").toArray();
                // The script writes null for a layer without text, which toArray() turns into an
                // empty array. The size check stops here before an entry is read.
                ASSERT_EQ(transform.size(), 6) << what;
                EXPECT_LT(transform[0].toDouble(), 0) << what << ": the file's text record is mirrored";
            }},
        {"Image > Rotate 90 Clockwise with a text", "type-layer.psd", "A", [] { window->rotate_canvas_clockwise(); },
            [](Layer const& layer, Document const&, std::string const& what) {
                auto const transform
                    = parse_layer_affine_transform(layer.metadata().at(layer_text_transform_key));
                ASSERT_TRUE(transform) << what;
                // With y pointing down, a clockwise quarter turn takes (x, y) to (-y, x). The
                // matrix part 1, 0, 0, 1 therefore becomes 0, 1, -1, 0, which gives the 1 and -1
                // expected here.
                EXPECT_NEAR((*transform)[1], 1, 1e-6) << what << ": the text turned with the document";
                EXPECT_NEAR((*transform)[2], -1, 1e-6) << what;
            },
            [](QJsonObject const& layer, std::string const& what) {
                QJsonArray const transform = layer.value("transform").toArray();
                ASSERT_EQ(transform.size(), 6) << what;
                EXPECT_NEAR(transform[1].toDouble(), 1, 1e-6) << what;
            }},
    };

    // Declared outside the loop because the saved files are read again by the peer at the end. The
    // folder and its contents are removed when the test returns.
    QTemporaryDir const folder;
    std::vector<std::filesystem::path> saved;
    for (std::size_t index = 0; index < cases.size(); ++index) {
        Case const& c = cases[index];
        SCOPED_TRACE(c.what);
        // A copy of its own per case: an open file's tab is brought forward
        // rather than read again.
        QString const copy = folder.filePath(QString("%1-%2").arg(index).arg(c.fixture));
        ASSERT_TRUE(QFile::copy(QString::fromStdString((test::fixtures_dir() / "psd/layers" / c.fixture).string()), copy));
        ASSERT_TRUE(window->open_document_path(copy));
        Layer const* target = layer_named(window->document().layers(), c.layer);
        ASSERT_NE(target, nullptr);
        // Set on the document directly, so the panel has to be refreshed before the command runs.
        // `target` is not used after the command, which may move or replace layers.
        window->document().set_active_layer(target->id());
        window->refresh_layer_list();
        c.command();
        QString const out = folder.filePath(QString("%1-saved.psd").arg(index));
        ASSERT_TRUE(window->save_document_to_path(out, std::nullopt, true));
        // Reached once per case, since a failed ASSERT above ends the whole test. The list is
        // therefore in the order of `cases`, which the matching of output lines below relies on.
        saved.emplace_back(out.toStdString());

        // Read from the file again instead of taken from the window, so the check sees what was
        // written. `layer` points into this result, which must live until the check is done.
        OpenDocumentResult const reopened = load_document_for_open(out);
        Layer const* layer = layer_named(reopened.document.layers(), c.layer);
        ASSERT_NE(layer, nullptr);
        c.check(*layer, reopened.document, c.what);
    }

    // Comes after the loop so that our own reader's checks have run even where node is missing.
    // From here on the test counts as skipped.
    if (!test::npm_package_available("ag-psd")) {
        GTEST_SKIP() << "node with ag-psd is not installed (scripts/install-npm-peers.sh)";
    }
    std::filesystem::path const script = std::filesystem::path(folder.path().toStdString()) / "records.js";
    // The temporary stream is closed at the end of this statement, so the script is fully on disk
    // before node starts.
    std::ofstream(script) << peer_script;
    // Node puts itself and the script in the first two places of argv, so the modules folder is
    // argv[2] and the files start at argv[3]. One run reads them all.
    QStringList arguments{test::path_text(script), test::path_text(test::npm_modules_dir())};
    for (std::filesystem::path const& file : saved) {
        arguments << test::path_text(file);
    }
    test::PeerOutput const run = test::run_peer(QStringLiteral("node"), arguments);
    ASSERT_TRUE(run.finished_well) << run.errors.toStdString();
    // Trimming drops the final line break, which would otherwise add an empty entry and upset the
    // count. Each file gives one line, in the order the files were passed.
    QList<QByteArray> const lines = run.output.trimmed().split('\n');
    ASSERT_EQ(static_cast<std::size_t>(lines.size()), cases.size());
    for (std::size_t index = 0; index < cases.size(); ++index) {
        Case const& c = cases[index];
        if (!c.check_peer) {
            continue;
        }
        // The script has already flattened folders into one list, so a plain search by name finds
        // nested layers too.
        QJsonArray const layers = QJsonDocument::fromJson(lines[qsizetype(index)]).object().value("layers").toArray();
        auto const found = std::find_if(layers.begin(), layers.end(),
            [&](QJsonValue const& layer) { return layer.toObject().value("name").toString() == c.layer; });
        ASSERT_NE(found, layers.end()) << c.what;
        c.check_peer(found->toObject(), std::string("ag-psd: ") + c.what);
    }
}

} // namespace
