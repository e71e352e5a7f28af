#include "ui/main_window/main_window.h"

#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/smart_object_metadata.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_test_documents.h"
#include "tests/ui/dialogs/filter_gallery/gallery_test_support.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "tests/ui/main_window/support/window_suite.h"
#include "ui/canvas/canvas_widget.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace velmor;
using namespace velmor::ui;

// Every test starts on a fresh 60 x 40 document whose active "Paint Layer"
// holds a gradient, so that every filter changes it; the gallery opens with
// an empty stack.
class GalleryCommandWindow : public test::WindowSuite<GalleryCommandWindow> {
protected:
    void SetUp() override
    {
        test::clear_test_settings();
        window->reset_document(60, 40, Qt::white, "New document", 72);
        canvas()->set_selected_layer_ids({});
        PixelBuffer pixels = test::filled_rgba8(60, 40, 0, 0, 0, 255);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 60; ++x) {
                std::uint8_t* p = pixels.pixel(x, y);
                p[0] = static_cast<std::uint8_t>(x * 4);
                p[1] = static_cast<std::uint8_t>(y * 6);
                p[2] = static_cast<std::uint8_t>((x * y) % 256);
            }
        }
        paint_layer().set_pixels(std::move(pixels));
    }

    static CanvasWidget* canvas() { return window->active_canvas(); }
    static Document& document() { return window->document(); }
    static Layer& paint_layer() { return document().layers().back(); }
    static Layer& active_layer() { return *document().find_layer(*document().active_layer_id()); }
    static QString status() { return window->statusBar()->currentMessage(); }
    static std::size_t undo_steps() { return window->session().undo_stack.size(); }
    // The History entry of the newest step: the current one.
    static QString last_history_label()
    {
        QListWidget* list = window->history_list();
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->isSelected() || list->currentRow() == row) {
                return list->item(row)->text();
            }
        }
        return QString();
    }

    static QListWidget* applied_effects(QDialog& dialog)
    {
        return dialog.findChild<QListWidget*>(QStringLiteral("filterGalleryAppliedEffectsList"));
    }
    static void apply_gallery(QDialog& dialog)
    {
        dialog.findChild<QDialogButtonBox*>(QStringLiteral("filterGalleryButtonBox"))
            ->button(QDialogButtonBox::Ok)
            ->click();
    }
    // Adds the filter on top of the stack.
    static void add_gallery_effect(QDialog& dialog, QString const& filter_id)
    {
        if (applied_effects(dialog)->count() > 0) {
            dialog.findChild<QPushButton*>(QStringLiteral("filterGalleryDuplicateEffectButton"))->click();
        }
        test::choose_gallery_filter(dialog, filter_id);
    }

    // Runs the command; `body` drives the gallery once it shows, which is
    // closed afterwards when the body left it open.
    static bool run_gallery_command(std::function<void(QDialog&)> const& body)
    {
        bool shown = false;
        {
            auto driver = test::when_dialog_shown(QStringLiteral("filterGalleryDialog"), [&](QDialog& dialog) {
                shown = true;
                QPointer<QDialog> guard(&dialog);
                body(dialog);
                if (guard && guard->isVisible()) {
                    guard->reject();
                }
            });
            window->visual_filter_gallery_dialog();
        }
        EXPECT_TRUE(QTest::qWaitFor([] { return live_gallery_workers() == 0; }, 10000));
        QCoreApplication::processEvents();
        return shown;
    }

    // A 40 x 20 picture placed as an embedded smart object, made active.
    static Layer& place_smart_object()
    {
        QImage picture(40, 20, QImage::Format_RGBA8888);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) {
                picture.setPixelColor(x, y, QColor(x * 6, y * 12, 90));
            }
        }
        EXPECT_TRUE(smart_dir.isValid());
        QString const path = smart_dir.filePath(QStringLiteral("look.png"));
        EXPECT_TRUE(picture.save(path, "PNG"));
        window->place_embedded_file_with_path(path);
        EXPECT_TRUE(layer_is_smart_object(active_layer()));
        return active_layer();
    }

    static inline QTemporaryDir smart_dir;
};

// A minus sign typed where the range cannot go negative is the start of a
// value below the minimum, which it becomes when the edit ends.
TEST_F(GalleryCommandWindow, AMinusSignTypedBelowAParametersRangeGivesItsMinimum)
{
    double value = -1;
    double minimum = -2;
    EXPECT_TRUE(run_gallery_command([&](QDialog& dialog) {
        add_gallery_effect(dialog, QStringLiteral("velmor.filters.gaussian_blur"));
        auto* field = dialog.findChild<QAbstractSpinBox*>(QStringLiteral("filterRadiusSpin"));
        ASSERT_NE(field, nullptr);
        auto* real = qobject_cast<QDoubleSpinBox*>(field);
        auto* whole = qobject_cast<QSpinBox*>(field);
        ASSERT_TRUE(real != nullptr || whole != nullptr);
        minimum = real != nullptr ? real->minimum() : whole->minimum();
        ASSERT_GE(minimum, 0);
        QApplication::setActiveWindow(&dialog);
        field->setFocus(Qt::MouseFocusReason);
        auto* edit = field->findChild<QLineEdit*>();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("-5"));
        EXPECT_TRUE(edit->text().startsWith(QStringLiteral("-5"))) << edit->text().toStdString();
        QTest::keyClick(edit, Qt::Key_Tab);
        value = real != nullptr ? real->value() : whole->value();
    }));
    EXPECT_EQ(value, minimum);
}

TEST_F(GalleryCommandWindow, RefusalsComeInTheirOrderAndNoLayerSaysNothing)
{
    struct Case {
        char const* what;
        std::function<void()> arrange;
        std::function<void()> undo;
        char const* message;
    };
    Case const cases[] = {
        {"quick mask", [] { canvas()->set_quick_mask_active(true); }, [] { canvas()->set_quick_mask_active(false); },
            "Filters are unavailable in Quick Mask mode"},
        {"composite channel", [] { canvas()->set_layer_edit_target(LayerEditTarget::DocumentChannel); },
            [] { canvas()->set_layer_edit_target(LayerEditTarget::LayerPixels); },
            "Filters are unavailable while viewing a document channel"},
        {"text layer", [] { paint_layer().metadata()[layer_text_key] = "Hello"; },
            [] { paint_layer().metadata().erase(layer_text_key); }, "Select an editable RGB pixel layer"},
        {"locked pixels", [] { paint_layer().set_lock_flags(layer_lock_image_pixels); },
            [] { paint_layer().set_lock_flags(0); }, "Layer pixels are locked."},
        {"no active layer", [] { document().clear_active_layer(); },
            [] { document().set_active_layer(paint_layer().id()); }, "untouched"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        window->statusBar()->showMessage(QStringLiteral("untouched"));
        c.arrange();
        std::size_t const before = undo_steps();
        auto driver = test::when_dialog_shown(QStringLiteral("filterGalleryDialog"), [](QDialog& dialog) {
            ADD_FAILURE() << "the gallery opened";
            dialog.reject();
        });
        window->visual_filter_gallery_dialog();
        EXPECT_EQ(status(), QString::fromLatin1(c.message));
        EXPECT_EQ(undo_steps(), before);
        EXPECT_FALSE(window->preview_dialog_edit_locked());
        c.undo();
    }
}

TEST_F(GalleryCommandWindow, TheLookShowsOnTheLayerAndApplyIsOneUndoStep)
{
    PixelBuffer const saved = paint_layer().pixels();
    std::size_t const before = undo_steps();
    bool previewed = false;
    EXPECT_TRUE(run_gallery_command([&](QDialog& dialog) {
        EXPECT_TRUE(window->preview_dialog_edit_locked());
        add_gallery_effect(dialog, QStringLiteral("velmor.filters.gaussian_blur"));
        previewed = QTest::qWaitFor([&] { return !paint_layer().pixels().shares_bytes_with(saved); }, 10000);
        apply_gallery(dialog);
    }));
    EXPECT_TRUE(previewed) << "the live render reaches the layer while the gallery is open";
    EXPECT_EQ(status(), QStringLiteral("Applied Gaussian Blur"));
    EXPECT_EQ(undo_steps(), before + 1);
    EXPECT_EQ(last_history_label(), QStringLiteral("Filter: Gaussian Blur"));
    EXPECT_NE(paint_layer().pixels().const_bytes(), saved.const_bytes());
    EXPECT_FALSE(window->preview_dialog_edit_locked());
    window->undo();
    EXPECT_EQ(paint_layer().pixels().const_bytes(), saved.const_bytes()) << "the step holds the layer from before";
}

TEST_F(GalleryCommandWindow, CancelPutsTheLayerBackAndALateRenderWritesNothing)
{
    PixelBuffer const saved = paint_layer().pixels();
    Rect const bounds = paint_layer().bounds();
    std::size_t const before = undo_steps();
    EXPECT_TRUE(run_gallery_command([&](QDialog& dialog) {
        add_gallery_effect(dialog, QStringLiteral("velmor.filters.gaussian_blur"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !paint_layer().pixels().shares_bytes_with(saved); }, 10000));
        add_gallery_effect(dialog, QStringLiteral("velmor.filters.twirl"));
        dialog.reject();
    }));
    EXPECT_EQ(status(), QStringLiteral("Cancelled Visual Filters & Looks"));
    EXPECT_EQ(undo_steps(), before);
    EXPECT_EQ(paint_layer().bounds(), bounds);
    EXPECT_EQ(paint_layer().pixels().const_bytes(), saved.const_bytes());
    EXPECT_FALSE(window->preview_dialog_edit_locked());
    QTest::qWait(100);
    EXPECT_EQ(paint_layer().pixels().const_bytes(), saved.const_bytes());
}

TEST_F(GalleryCommandWindow, TheLookNamesItsStepAndALookWithoutEffectAppliesNothing)
{
    struct Case {
        char const* what;
        std::function<void(QDialog&)> build;
        char const* message;
        char const* history; // null: no step
    };
    Case const cases[] = {
        {"an empty stack", [](QDialog&) {}, "No visual filter applied", nullptr},
        {"every effect switched off",
            [](QDialog& dialog) {
                add_gallery_effect(dialog, QStringLiteral("velmor.filters.twirl"));
                applied_effects(dialog)->item(0)->setCheckState(Qt::Unchecked);
            },
            "No visual filter applied", nullptr},
        {"two effects",
            [](QDialog& dialog) {
                add_gallery_effect(dialog, QStringLiteral("velmor.filters.twirl"));
                add_gallery_effect(dialog, QStringLiteral("velmor.filters.gaussian_blur"));
            },
            "Applied Visual Filter Stack", "Filter: Visual Filter Stack"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        test::clear_test_settings();
        PixelBuffer const saved = paint_layer().pixels();
        std::size_t const before = undo_steps();
        EXPECT_TRUE(run_gallery_command([&](QDialog& dialog) {
            c.build(dialog);
            apply_gallery(dialog);
        }));
        EXPECT_EQ(status(), QString::fromLatin1(c.message));
        if (c.history == nullptr) {
            EXPECT_EQ(undo_steps(), before);
            EXPECT_EQ(paint_layer().pixels().const_bytes(), saved.const_bytes());
        } else {
            EXPECT_EQ(undo_steps(), before + 1);
            EXPECT_EQ(last_history_label(), QString::fromLatin1(c.history));
            window->undo();
        }
    }
}

TEST_F(GalleryCommandWindow, AnIndexedPaletteDocumentKeepsItsColoursWhereTheLookApplies)
{
    std::vector<RgbColor> const palette{{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    auto in_palette = [&](std::uint8_t const* p) {
        return std::find(palette.begin(), palette.end(), RgbColor{p[0], p[1], p[2]}) != palette.end();
    };
    for (bool const selected : {false, true}) {
        SCOPED_TRACE(selected ? "left half selected" : "no selection");
        SetUp();
        document().palette_editing() = PaletteEditing{palette, 128, 1};
        canvas()->set_selection_from_region(selected ? QRegion(0, 0, 30, 40) : QRegion());
        PixelBuffer const saved = paint_layer().pixels();
        EXPECT_TRUE(run_gallery_command([&](QDialog& dialog) {
            add_gallery_effect(dialog, QStringLiteral("velmor.filters.gaussian_blur"));
            apply_gallery(dialog);
        }));
        ASSERT_EQ(status(), QStringLiteral("Applied Gaussian Blur"));
        PixelBuffer const& applied = paint_layer().pixels();
        // Without a selection the blur spreads past the layer's edges.
        Rect const bounds = paint_layer().bounds();
        ASSERT_EQ(bounds, selected ? Rect::from_size(60, 40) : (Rect{-2, -2, 64, 44}));
        int inside_snapped = 0;
        int outside_kept = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 60; ++x) {
                bool const inside = !selected || x < 30;
                std::uint8_t const* p = applied.pixel(x - bounds.x, y - bounds.y);
                if (inside) {
                    inside_snapped += in_palette(p) ? 1 : 0;
                } else {
                    outside_kept += std::equal(p, p + 4, saved.pixel(x, y)) ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(inside_snapped, selected ? 30 * 40 : 60 * 40) << "every applied pixel is a palette colour";
        EXPECT_EQ(outside_kept, selected ? 30 * 40 : 0) << "outside the selection the layer is untouched";
        canvas()->set_selection_from_region(QRegion());
    }
}

TEST_F(GalleryCommandWindow, ASmartObjectTakesAMappableLookAsEditableSmartFilters)
{
    struct Case {
        char const* filter;
        char const* name;
        SmartFilterKind kind;
    };
    Case const cases[] = {
        {"high_pass", "High Pass", SmartFilterKind::high_pass},
        // The gallery's Gaussian Blur becomes the stored one of its radius.
        {"gaussian_blur", "Gaussian Blur", SmartFilterKind::gaussian_blur},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.filter);
        test::clear_test_settings(); // the gallery opens on an empty look
        Layer& smart = place_smart_object();
        std::uint64_t const id = smart.id();
        PixelBuffer const saved = smart.pixels();
        std::size_t const before = undo_steps();
        bool previewed = false;
        bool asked = false;
        auto box_driver = test::when_dialog_shown(QStringLiteral("filterGalleryRasterizeMessageBox"), [&](QDialog& dialog) {
            asked = true;
            dialog.reject();
        });
        QString const filter_id = QStringLiteral("velmor.filters.") + QString::fromUtf8(c.filter);
        EXPECT_TRUE(run_gallery_command([&](QDialog& dialog) {
            add_gallery_effect(dialog, filter_id);
            // The exact render of the smart-filter stack is what the layer shows.
            previewed = QTest::qWaitFor(
                [&] { return !document().find_layer(id)->pixels().shares_bytes_with(saved); }, 10000);
            apply_gallery(dialog);
        }));
        EXPECT_FALSE(asked) << "nothing to rasterize";
        EXPECT_TRUE(previewed);
        EXPECT_EQ(status(), QStringLiteral("Added %1 as editable Smart Filters").arg(QString::fromUtf8(c.name)));
        EXPECT_EQ(undo_steps(), before + 1);
        EXPECT_EQ(last_history_label(), QStringLiteral("Add Smart Filter Stack"));
        Layer const& filtered = *document().find_layer(id);
        EXPECT_TRUE(layer_is_smart_object(filtered));
        ASSERT_NE(filtered.smart_filter_stack(), nullptr);
        ASSERT_EQ(filtered.smart_filter_stack()->entries.size(), 1u);
        SmartFilterEntry const& entry = filtered.smart_filter_stack()->entries[0];
        EXPECT_EQ(entry.kind, c.kind);
        if (auto const* blur = std::get_if<SmartFilterGaussianBlur>(&entry.settings)) {
            FilterInvocation const look = window->filter_registry().default_invocation(
                filter_id.toStdString(), RgbColor{0, 0, 0}, RgbColor{255, 255, 255});
            EXPECT_EQ(blur->radius, static_cast<double>(std::get<std::int64_t>(look.parameters.at("radius"))));
        }
        EXPECT_EQ(filtered.smart_filter_stack()->mask.bounds, Rect::from_size(60, 40));
        EXPECT_EQ(filtered.smart_filter_stack()->mask.fill_value, 255) << "without a selection the mask is white";
    }
}

TEST_F(GalleryCommandWindow, ASmartObjectAsksBeforeRasterizingForALookWithoutSmartFilterForm)
{
    std::uint64_t const id = place_smart_object().id();
    PixelBuffer const saved = document().find_layer(id)->pixels();
    std::size_t const before = undo_steps();
    for (QMessageBox::StandardButton const answer : {QMessageBox::Cancel, QMessageBox::Yes}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "Cancel");
        test::clear_test_settings();
        bool asked = false;
        auto box_driver =
            test::when_dialog_shown(QStringLiteral("filterGalleryRasterizeMessageBox"), [&](QDialog& dialog) {
                asked = true;
                if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                    box->button(answer)->click();
                }
            });
        EXPECT_TRUE(run_gallery_command([&](QDialog& dialog) {
            add_gallery_effect(dialog, QStringLiteral("velmor.filters.twirl"));
            QTest::qWait(300);
            EXPECT_TRUE(document().find_layer(id)->pixels().shares_bytes_with(saved))
                << "the layer keeps its own pixels while the look has no smart-filter form";
            apply_gallery(dialog);
        }));
        EXPECT_TRUE(asked);
        if (answer == QMessageBox::Cancel) {
            EXPECT_EQ(status(), QStringLiteral("Cancelled Visual Filters & Looks"));
            EXPECT_EQ(undo_steps(), before);
            EXPECT_TRUE(layer_is_smart_object(*document().find_layer(id)));
            EXPECT_EQ(document().find_layer(id)->pixels().const_bytes(), saved.const_bytes());
        } else {
            EXPECT_EQ(status(), QStringLiteral("Rasterized Smart Object and applied Twirl"));
            EXPECT_EQ(undo_steps(), before + 1);
            EXPECT_EQ(last_history_label(), QStringLiteral("Filter: Twirl"));
            EXPECT_FALSE(layer_is_smart_object(*document().find_layer(id)));
            window->undo();
            EXPECT_TRUE(layer_is_smart_object(*document().find_layer(id))) << "undo brings the smart object back";
        }
    }
}

} // namespace
