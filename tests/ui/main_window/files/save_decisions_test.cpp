#include "ui/main_window/files/save_decisions.h"

#include "core/model/layer_metadata_flags.h"
#include "tests/support/qt_test_application.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace velmor;
using namespace velmor::ui;

Document one_layer_document(std::function<void(Layer&)> change = {})
{
    Document document(4, 4, PixelFormat::rgba8());
    Layer& layer = document.add_pixel_layer("Layer 1", PixelBuffer(4, 4, PixelFormat::rgba8()));
    if (change) {
        change(layer);
    }
    return document;
}

LayerMask full_mask()
{
    LayerMask mask;
    mask.pixels = PixelBuffer(4, 4, PixelFormat::gray8());
    mask.bounds = Rect{0, 0, 4, 4};
    return mask;
}

TEST(SaveDecisions, FindsWhatAFlatFileWouldLose)
{
    struct Case {
        char const* name;
        std::function<void(Layer&)> change;
        bool layered;
    };
    std::vector<Case> const cases{
        {"plain pixel layer", {}, false},
        {"document alpha mask", [](Layer& l) { l.set_mask(full_mask()); set_layer_mask_is_document_alpha(l, true); }, false},
        {"user mask", [](Layer& l) { l.set_mask(full_mask()); }, true},
        {"layer style", [](Layer& l) { l.layer_style().strokes.emplace_back(); }, true},
        {"disabled style only", [](Layer& l) { l.layer_style().strokes.emplace_back(); l.layer_style().strokes.back().enabled = false; }, false},
        {"kept Blend If payload", [](Layer& l) { l.set_blend_if_payload({1, 2, 3}, true); }, true},
        {"half fill", [](Layer& l) { l.set_fill_opacity(0.5f); }, false},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(document_has_layer_structure(one_layer_document(c.change)), c.layered) << c.name;
    }
    Document two = one_layer_document();
    two.add_pixel_layer("Layer 2", PixelBuffer(4, 4, PixelFormat::rgba8()));
    EXPECT_TRUE(document_has_layer_structure(two));
    EXPECT_FALSE(document_has_layer_structure(Document(4, 4, PixelFormat::rgba8())));
    Document grouped(4, 4, PixelFormat::rgba8());
    grouped.add_layer(Layer(grouped.allocate_layer_id(), "Group", LayerKind::group));
    EXPECT_TRUE(document_has_layer_structure(grouped));
}

TEST(SaveDecisions, SeesFillOpacityBelowGroupsOnly)
{
    auto fill = [](float value) {
        Layer layer(1, "pixel", PixelBuffer(1, 1, PixelFormat::rgba8()));
        layer.set_fill_opacity(value);
        return layer;
    };
    EXPECT_TRUE(layers_use_fill_opacity({fill(1.0f), fill(0.5f)}));
    EXPECT_FALSE(layers_use_fill_opacity({fill(0.99995f)}));
    Layer group(2, "group", LayerKind::group);
    group.set_fill_opacity(0.5f);
    group.children().push_back(fill(1.0f));
    EXPECT_FALSE(layers_use_fill_opacity({group}));
    group.children().push_back(fill(0.25f));
    EXPECT_TRUE(layers_use_fill_opacity({group}));
}

TEST(SaveDecisions, IconFilesKeepOnlyIconSizeLayers)
{
    Document icons(32, 32, PixelFormat::rgba8());
    icons.add_layer(Layer(icons.allocate_layer_id(), "16x16", PixelBuffer(16, 16, PixelFormat::rgba8())));
    icons.add_layer(Layer(icons.allocate_layer_id(), "32x32", PixelBuffer(32, 32, PixelFormat::rgba8())));
    EXPECT_TRUE(save_keeps_layers(icons, "ico"));
    EXPECT_TRUE(save_keeps_layers(icons, "cur"));
    EXPECT_FALSE(save_is_flattening(icons, "ico"));
    EXPECT_TRUE(save_is_flattening(icons, "png"));

    Document mixed = icons;
    mixed.add_layer(Layer(mixed.allocate_layer_id(), "Shadow", PixelBuffer(32, 32, PixelFormat::rgba8())));
    EXPECT_FALSE(save_keeps_layers(mixed, "ico"));
    EXPECT_TRUE(save_is_flattening(mixed, "ico"));
    Document wrong_size(32, 32, PixelFormat::rgba8());
    wrong_size.add_layer(Layer(wrong_size.allocate_layer_id(), "16x16", PixelBuffer(32, 32, PixelFormat::rgba8())));
    wrong_size.add_layer(Layer(wrong_size.allocate_layer_id(), "32x32", PixelBuffer(32, 32, PixelFormat::rgba8())));
    EXPECT_TRUE(save_is_flattening(wrong_size, "ico"));
    EXPECT_FALSE(save_is_flattening(mixed, "psb"));
    EXPECT_FALSE(save_is_flattening(mixed, "aseprite"));

    // A further entry of one size, as the reader names it, is an icon size too.
    for (auto const& [name, kept] : std::vector<std::pair<std::string, bool>>{{"32x32 (2)", true},
             {"32x32 (12)", true}, {"32x32 (1)", false}, {"32x32 (02)", false}, {"32x32 ()", false},
             {"32x32(2)", false}, {"32x32 (2) copy", false}, {"16x16 (2)", false}}) {
        Document variants = icons;
        variants.add_layer(Layer(variants.allocate_layer_id(), name, PixelBuffer(32, 32, PixelFormat::rgba8())));
        EXPECT_EQ(save_keeps_layers(variants, "ico"), kept) << name;
    }
}

TEST(SaveDecisions, SuggestsAPhotoshopNameWhereTheFormatWouldLoseSomething)
{
    test::test_application();
    test::clear_test_settings();
    QTemporaryDir save_folder;
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Velmor", "Velmor").setValue("lastSaveDirectory", save_folder.path());
    Document const flat = one_layer_document();
    Document layered = one_layer_document();
    layered.add_pixel_layer("Layer 2", PixelBuffer(4, 4, PixelFormat::rgba8()));
    QString const in_save = QDir(save_folder.path()).absolutePath() + "/";
    struct Case {
        Document const* document;
        char const* path;
        char const* title;
        QString expected;
    };
    for (Case const& c : {
             Case{&flat, "", "", in_save + "Untitled.psd"},
             Case{&flat, "/d/photo.heic", "photo.heic", "/d/photo.psd"},
             Case{&flat, "/d/scan.jpg", "scan.jpg", "/d/scan.jpg"},
             Case{&layered, "/d/scan.jpg", "scan.jpg", "/d/scan.psd"},
             Case{&layered, "", "Layers 2.1", in_save + "Layers 2.1.psd"},
             Case{&layered, "/d/art.ase", "art.ase", "/d/art.ase"},
         }) {
        EXPECT_EQ(save_as_initial_path(*c.document, c.path, c.title, "Untitled.psd"), c.expected) << c.path;
    }
    EXPECT_EQ(flat_export_initial_path("scan.jpg", "Untitled"), in_save + "scan.png");
    EXPECT_EQ(flat_export_initial_path("", "Untitled"), in_save + "Untitled.png");
}

TEST(SaveDecisions, ReusesOptionsOnlyForTheSamePathAndFormat)
{
    ImageSaveOptions defaults;
    ImageSaveOptions chosen;
    chosen.jpeg_quality = 40;
    ImageSaveOptions given;
    given.jpeg_quality = 10;
    EXPECT_EQ(save_options_in_force(given, "/a.jpg", "jpg", chosen, "/a.jpg", "jpg", defaults).jpeg_quality, 10);
    EXPECT_EQ(save_options_in_force({}, "/a.jpg", "jpg", chosen, "/a.jpg", "jpg", defaults).jpeg_quality, 40);
    EXPECT_EQ(save_options_in_force({}, "/b.jpg", "jpg", chosen, "/a.jpg", "jpg", defaults).jpeg_quality, 95);
    EXPECT_EQ(save_options_in_force({}, "/a.png", "png", chosen, "/a.png", "png", defaults).jpeg_quality, 95);
    EXPECT_EQ(save_options_in_force({}, "/a.jpg", "jpg", std::nullopt, "/a.jpg", "jpg", defaults).jpeg_quality, 95);
}

} // namespace
