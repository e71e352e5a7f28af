// The type tool, the Character dialog and the options bar as a person meets
// them in a shown window: clicks go to the window at the control's or the
// canvas point's position, keys to the window's focus.
#include "tests/support/user_input.h"
#include "tests/ui/main_window/text/text_by_hand_suite.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/text/text_layer_char_format.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using namespace velmor;
using namespace velmor::ui;

class TextAndOptionsByHand : public test::TextByHandSuite<TextAndOptionsByHand> {
protected:
    void SetUp() override { start_on_a_new_document("By hand"); }
    void TearDown() override
    {
        if (QTextEdit* open = editor()) {
            QTest::keyClick(open, Qt::Key_Escape);
        }
        if (canvas()->warp_transform_active()) {
            canvas()->cancel_warp_transform();
        }
        canvas()->cancel_free_transform();
        if (QWidget* dialog = window->findChild<QDialog*>("textCharacterDialog")) {
            dialog->close();
        }
        QCoreApplication::processEvents();
    }

    static QString status() { return window->statusBar()->currentMessage(); }
    template <typename T>
    static T* named(char const* name)
    {
        T* found = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The active "Paint Layer" holds an opaque block for the transforms.
    static Layer* painted_block()
    {
        Layer* layer = active_layer();
        PixelBuffer block(120, 90, PixelFormat::rgba8());
        block.clear(200);
        layer->set_pixels(block);
        layer->set_bounds(Rect{140, 120, 120, 90});
        canvas()->document_changed();
        return layer;
    }
    // A size typed into the options bar's field and committed with Return.
    static void choose_text_size(QString const& points)
    {
        auto* size = named<QDoubleSpinBox>("textSizeSpin");
        test::click_in_window(size);
        size->selectAll();
        type_text(points);
        key(Qt::Key_Return);
    }
    static void click_into(Layer const* layer)
    {
        Rect const bounds = layer->bounds();
        click_document(QPoint(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2));
    }
    static int first_pixel_size(Layer const* layer)
    {
        std::optional<QTextCharFormat> const format = layer != nullptr ? text_layer_first_char_format(*layer) : std::nullopt;
        return format ? format->font().pixelSize() : -1;
    }
    // The Character dialog opened, then the layer opened for edit beside it
    // with all its text selected; `step` gets the dialog's leading field.
    // The dialog runs its own event loop: the step runs inside it. Whether
    // the step ran.
    static bool with_all_of_it_edited_beside_the_character_dialog(
        Layer const* layer, std::function<void(QDoubleSpinBox*)> const& step)
    {
        bool ran = false;
        auto const driver = test::when_dialog_shown("textCharacterDialog", [&](QDialog& dialog) {
            ran = true;
            click_into(layer);
            if (editor() != nullptr) {
                QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
                step(dialog.findChild<QDoubleSpinBox*>("textCharacterLeadingSpin"));
            } else {
                ADD_FAILURE() << "the click opened no editor";
            }
            dialog.close();
        });
        test::click_in_window(named<QPushButton>("textCharacterButton"));
        return ran;
    }
    // One run's own size beyond whole pixels and its vertical glyph scale.
    struct SizedRun {
        int length;
        double pixels;
        double vertical;
    };
    // "Sized" on a 300 ppi document, its runs given sizes and vertical
    // glyph scales of their own, as a file may store them.
    static Layer* text_with_exact_size_runs(std::vector<SizedRun> const& runs)
    {
        window->reset_document(1024, 768, Qt::white, "By hand", 300);
        canvas()->set_zoom_centered(1.0);
        named<QDoubleSpinBox>("textSizeSpin")->setValue(24);
        Layer* made = text_typed_at(QPoint(300, 300), QStringLiteral("Sized"));
        QStringList const lines
            = made != nullptr ? QString::fromStdString(made->metadata().at("velmor.text.runs")).split('\n') : QStringList{};
        QStringList const typed = lines.value(1).split('\t').mid(0, 7);
        if (typed.size() != 7) {
            ADD_FAILURE() << "no run stored for the typed text";
            return nullptr;
        }
        QStringList stored{"v3"};
        int start = 0;
        for (SizedRun const& run : runs) {
            QStringList fields = typed;
            fields[0] = QString::number(start);
            fields[1] = QString::number(run.length);
            fields[2] = QString::number(run.pixels, 'g', 10);
            fields << "auto" << "0" << "1" << QString::number(run.vertical);
            stored << fields.join('\t');
            start += run.length;
        }
        made->metadata()["velmor.text.runs"] = stored.join('\n').toStdString();
        return made;
    }
    // The sizes of the layer's stored runs, before their vertical scales.
    static std::vector<double> stored_run_sizes(Layer const* layer)
    {
        std::vector<double> sizes;
        QStringList const lines = QString::fromStdString(layer->metadata().at("velmor.text.runs")).split('\n');
        for (QString const& line : lines.mid(1)) {
            sizes.push_back(line.split('\t').value(2).toDouble());
        }
        return sizes;
    }
    // 48-pixel text typed on a 300 ppi document: 11.52 pt, with an automatic
    // leading of 13.824 pt.
    static Layer* spacing_text_at_300_ppi()
    {
        window->reset_document(1024, 768, Qt::white, "By hand", 300);
        named<QDoubleSpinBox>("textSizeSpin")->setValue(11.52);
        return text_typed_at(QPoint(460, 360), QStringLiteral("Spacing"));
    }
    // The Type tool by its key, a click, the text typed, and Ctrl+Return.
    static Layer* text_typed_at(QPoint at, QString const& text)
    {
        key(Qt::Key_T);
        EXPECT_EQ(window->current_tool(), CanvasTool::Type);
        click_document(at);
        EXPECT_NE(editor(), nullptr) << "a click with the Type tool opens an editor";
        type_text(text);
        key(Qt::Key_Return, Qt::ControlModifier);
        return active_layer();
    }
};

TEST_F(TextAndOptionsByHand, ACommittedEditChangesTheLayerInPlace)
{
    Layer* made = text_typed_at(QPoint(100, 100), QStringLiteral("Hello"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(status(), "Created text layer");
    std::uint64_t const id = made->id();
    std::size_t const layers = window->document().layers().size();
    Rect const bounds = made->bounds();

    click_document(QPoint(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->property("velmor.editingLayerId").toULongLong(), id) << "the click opened the layer";
    key(Qt::Key_End, Qt::ControlModifier);
    type_text(QStringLiteral(" again"));
    key(Qt::Key_Return, Qt::ControlModifier);
    // New and edited layers report alike.
    EXPECT_EQ(status(), "Created text layer");
    EXPECT_EQ(window->document().layers().size(), layers) << "no second layer";
    EXPECT_EQ(window->document().find_layer(id)->metadata().at("velmor.text"), "Hello again");
}

TEST_F(TextAndOptionsByHand, AfterAnEditTheAlignmentButtonsShowWhatTheNextTextGets)
{
    key(Qt::Key_T);
    click_document(QPoint(200, 100));
    ASSERT_NE(editor(), nullptr);
    type_text(QStringLiteral("Right"));
    auto* right = named<QPushButton>("textAlignRightButton");
    auto* left = named<QPushButton>("textAlignLeftButton");
    test::click_in_window(right);
    ASSERT_NE(editor(), nullptr) << "an alignment button keeps the edit open";
    EXPECT_TRUE(right->isChecked());
    editor()->setFocus();
    key(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(editor(), nullptr);
    EXPECT_TRUE(left->isChecked()) << "new text starts left-aligned, and the buttons say so";
    EXPECT_FALSE(right->isChecked());
}

TEST_F(TextAndOptionsByHand, TheWarpModeButtonKeepsAWarpPendingUnderTheFreeTransform)
{
    Layer* made = painted_block();
    std::uint64_t const id = made->id();
    Rect const bounds = made->bounds();
    std::size_t const steps = window->session().undo_stack.size();
    key(Qt::Key_V);
    key(Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(canvas()->free_transform_active());
    auto* mode = named<QPushButton>("transformWarpModeButton");
    test::click_in_window(mode);
    ASSERT_TRUE(canvas()->warp_transform_active());
    auto* style = named<QComboBox>("warpStyleCombo");
    test::click_in_window(style);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup->windowHandle(), Qt::Key_Down);
    QTest::keyClick(popup->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(style->currentData().toString(), "warpArc");

    test::click_in_window(mode);
    EXPECT_TRUE(canvas()->free_transform_active()) << "back in the free transform";
    EXPECT_EQ(window->session().undo_stack.size(), steps) << "the warp is not applied yet";
    test::click_in_window(named<QPushButton>("freeTransformCancelButton"));
    EXPECT_FALSE(canvas()->free_transform_active());
    EXPECT_FALSE(canvas()->warp_transform_active());
    EXPECT_EQ(window->session().undo_stack.size(), steps) << "one cancel dropped the warp too";
    EXPECT_EQ(window->document().find_layer(id)->bounds(), bounds);
}

TEST_F(TextAndOptionsByHand, ACancelledFreeTransformTakesItsHintAlong)
{
    painted_block();
    key(Qt::Key_V);
    key(Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(canvas()->free_transform_active());
    EXPECT_EQ(status(), "Drag handles to transform. Shift keeps aspect ratio.");
    key(Qt::Key_Escape);
    EXPECT_FALSE(canvas()->free_transform_active());
    EXPECT_EQ(status(), QString()) << "the hint of a closed session is gone";

    // The options bar's cancel button ends it the same way.
    key(Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(canvas()->free_transform_active());
    test::click_in_window(named<QPushButton>("freeTransformCancelButton"));
    EXPECT_FALSE(canvas()->free_transform_active());
    EXPECT_EQ(status(), QString());
}

// Leading in points, tracking, and both glyph scales as the dialog shows them.
struct CharacterValues {
    bool automatic = false;
    double leading = 0;
    int tracking = 0;
    int horizontal = 0;
    int vertical = 0;

    bool operator==(CharacterValues const&) const = default;
};

std::ostream& operator<<(std::ostream& out, CharacterValues const& v)
{
    return out << (v.automatic ? "auto " : "") << v.leading << " pt, " << v.tracking << ", " << v.horizontal << " %, "
               << v.vertical << " %";
}

TEST_F(TextAndOptionsByHand, TheCharacterDialogShowsTheSelectedTextLayersValuesWhenNotEditing)
{
    Layer* made = text_typed_at(QPoint(100, 120), QStringLiteral("Spacing"));
    ASSERT_NE(made, nullptr);
    Rect const bounds = made->bounds();
    bool ran = false;
    // The dialog runs its own event loop: it is driven from inside it.
    auto const driver = test::when_dialog_shown("textCharacterDialog", [&](QDialog& dialog) {
        ran = true;
        auto shown = [&dialog] {
            return CharacterValues{dialog.findChild<QCheckBox*>("textCharacterAutoLeading")->isChecked(),
                dialog.findChild<QDoubleSpinBox*>("textCharacterLeadingSpin")->value(),
                dialog.findChild<QSpinBox*>("textCharacterTrackingSpin")->value(),
                dialog.findChild<QSpinBox*>("textCharacterHScaleSpin")->value(),
                dialog.findChild<QSpinBox*>("textCharacterVScaleSpin")->value()};
        };
        QSpinBox* horizontal = dialog.findChild<QSpinBox*>("textCharacterHScaleSpin");
        CharacterValues const idle = shown();
        EXPECT_FALSE(horizontal->isEnabled()) << "nothing to apply a change to";
        EXPECT_EQ(idle.horizontal, 100);
        EXPECT_EQ(idle.vertical, 100);
        EXPECT_TRUE(idle.automatic);
        EXPECT_GT(idle.leading, 1.0) << "1.2 times the layer's size, not the field's minimum";

        // The same values once the layer is being edited (at zoom 1, where
        // the editor's whole-pixel font sizes are the layer's).
        canvas()->set_zoom_centered(1.0);
        click_document(QPoint(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2));
        ASSERT_NE(editor(), nullptr);
        EXPECT_TRUE(horizontal->isEnabled());
        EXPECT_EQ(shown(), idle);

        // A change made while editing is the layer's once committed.
        horizontal->setValue(150);
        editor()->setFocus();
        key(Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(editor(), nullptr);
        EXPECT_EQ(shown().horizontal, 150) << "the committed layer's scale";
        EXPECT_FALSE(horizontal->isEnabled());

        dialog.close();
    });
    test::click_in_window(named<QPushButton>("textCharacterButton"));
    EXPECT_TRUE(ran);
}

TEST_F(TextAndOptionsByHand, WhileEditingAtAnotherZoomTheCharacterDialogStillShowsTheLayersValues)
{
    Layer* made = spacing_text_at_300_ppi();
    ASSERT_NE(made, nullptr);
    Rect const bounds = made->bounds();
    bool ran = false;
    auto const driver = test::when_dialog_shown("textCharacterDialog", [&](QDialog& dialog) {
        ran = true;
        auto* leading = dialog.findChild<QDoubleSpinBox*>("textCharacterLeadingSpin");
        double const idle = leading->value();
        EXPECT_NEAR(idle, 1.2 * 11.52, 0.006) << "auto leading, 1.2 times the layer's size";
        for (double zoom : {0.82, 0.37, 1.7}) {
            canvas()->set_zoom_centered(zoom);
            QCoreApplication::processEvents();
            click_document(QPoint(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2));
            ASSERT_NE(editor(), nullptr) << zoom;
            EXPECT_DOUBLE_EQ(leading->value(), idle)
                << "at zoom " << canvas()->zoom() << " the editor's whole-pixel font is not the layer's size";
            editor()->setFocus();
            key(Qt::Key_End);
            type_text("x");
            key(Qt::Key_Return, Qt::ControlModifier);
            EXPECT_DOUBLE_EQ(leading->value(), idle) << "re-edited at zoom " << zoom << ", the size stays";
            ASSERT_EQ(editor(), nullptr);
        }
        dialog.close();
    });
    test::click_in_window(named<QPushButton>("textCharacterButton"));
    EXPECT_TRUE(ran);
}

TEST_F(TextAndOptionsByHand, TextTypedOnAZoomedOutViewGetsTheSizeChosen)
{
    window->reset_document(4000, 3000, Qt::white, "By hand", 72);
    int row = 0;
    for (double zoom : {0.25, 0.37, 0.82}) {
        canvas()->set_zoom_centered(zoom);
        QCoreApplication::processEvents();
        // The size typed into the options bar, then the text.
        key(Qt::Key_T);
        choose_text_size(QStringLiteral("24"));
        Layer* made = text_typed_at(QPoint(1800, 1300 + 150 * row++), QStringLiteral("Sized"));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(first_pixel_size(made), 24) << "typed at zoom " << canvas()->zoom();

        // Its size, chosen again while it is being edited.
        click_into(made);
        ASSERT_NE(editor(), nullptr);
        QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
        choose_text_size(QStringLiteral("30"));
        key(Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(first_pixel_size(active_layer()), 30) << "resized at zoom " << canvas()->zoom();
    }
}

TEST_F(TextAndOptionsByHand, TextKeepsItsSizeAtAZoomThatRoundsItsPixels)
{
    // 24 pt at 300 ppi are 100 pixels; at 81.45 % they show as 81, and 81
    // taken back would be 99 pixels, 23.76 pt.
    window->reset_document(1600, 1200, Qt::white, "By hand", 300);
    canvas()->set_zoom_centered(0.8145);
    QCoreApplication::processEvents();
    key(Qt::Key_T);
    choose_text_size(QStringLiteral("24"));
    auto* size = named<QDoubleSpinBox>("textSizeSpin");
    Layer* made = text_typed_at(QPoint(700, 500), QStringLiteral("Sized"));
    EXPECT_EQ(first_pixel_size(made), 100);
    EXPECT_DOUBLE_EQ(size->value(), 24.0) << "the options bar after the commit";

    click_into(made);
    ASSERT_NE(editor(), nullptr);
    EXPECT_DOUBLE_EQ(size->value(), 24.0) << "while it is edited again";
    key(Qt::Key_End);
    type_text(QStringLiteral("x"));
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(first_pixel_size(active_layer()), 100) << "committed again";
    EXPECT_EQ(first_pixel_size(text_typed_at(QPoint(700, 800), QStringLiteral("Next"))), 100) << "the next text";
}

TEST_F(TextAndOptionsByHand, TheCharacterDialogFollowsASizeChosenInTheOptionsBar)
{
    Layer* made = spacing_text_at_300_ppi();
    ASSERT_NE(made, nullptr);
    bool const ran = with_all_of_it_edited_beside_the_character_dialog(made, [](QDoubleSpinBox* leading) {
        EXPECT_NEAR(leading->value(), 1.2 * 11.52, 0.006);
        // The window manager activates the window clicked in.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        choose_text_size(QStringLiteral("24"));
        ASSERT_NE(editor(), nullptr);
        ASSERT_DOUBLE_EQ(named<QDoubleSpinBox>("textSizeSpin")->value(), 24.0);
        EXPECT_NEAR(leading->value(), 1.2 * 24, 0.006) << "with no keystroke in the text since";
        key(Qt::Key_Return, Qt::ControlModifier);
    });
    EXPECT_TRUE(ran);
}

// A text layer whose first run keeps a size of its own beyond whole pixels:
// a fractional size, a vertical glyph scale, or both, as imported text has.
struct ExactSizeRun {
    char const* what;
    double pixels;   // the run's size, before the vertical scale
    double vertical; // the run's vertical glyph scale
    double zoom;     // the view the layer is resized at
    char const* chosen;
    int glyph_pixels;   // the resized run's font size, after the vertical scale
    double run_size;    // the resized run's stored size, before it
    double shown;       // the options bar's points once resized
    double leading;     // the Character dialog's automatic leading, in points
};

std::ostream& operator<<(std::ostream& out, ExactSizeRun const& run)
{
    return out << run.what << " at zoom " << run.zoom;
}

TEST_F(TextAndOptionsByHand, ASizeChosenForARunWithAnExactSizeIsTheLayersOnceCommitted)
{
    // 300 ppi: 24.5 pt are 102.083 pixels, 30 pt 125 and 13 pt 54.167,
    // kept as typed (the glyphs get whole pixels).
    ExactSizeRun const runs[] = {
        {"a fractional size", 102.0833, 1.0, 0.5, "30", 125, 125, 30, 36},
        {"a fractional size", 102.0833, 1.0, 1.0, "30", 125, 125, 30, 36},
        {"a fractional size", 102.0833, 1.0, 0.8145, "13", 54, 13 * 300 / 72.0, 13, 15.6},
        // The size is the run's own, apart from its vertical scale: the
        // glyphs get the size times the scale, the automatic leading comes
        // from the size.
        {"a vertical scale of 50 %", 100, 0.5, 0.5, "30", 63, 125, 30, 36},
        {"a vertical scale of 50 %", 100, 0.5, 1.0, "30", 63, 125, 30, 36},
        {"a fractional size scaled by 80 %", 102.0833, 0.8, 0.37, "30", 100, 125, 30, 36},
    };
    auto* size = named<QDoubleSpinBox>("textSizeSpin");
    for (ExactSizeRun const& run : runs) {
        SCOPED_TRACE(::testing::Message() << run);
        Layer* made = text_with_exact_size_runs({{5, run.pixels, run.vertical}});
        ASSERT_NE(made, nullptr);
        std::uint64_t const id = made->id();
        canvas()->set_zoom_centered(run.zoom);
        QCoreApplication::processEvents();
        bool const ran = with_all_of_it_edited_beside_the_character_dialog(made, [&](QDoubleSpinBox* leading) {
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            EXPECT_NEAR(size->value(), run.pixels * 72 / 300, 0.005) << "the run's own size, whatever its scale";
            choose_text_size(QString::fromLatin1(run.chosen));
            ASSERT_NE(editor(), nullptr);
            EXPECT_NEAR(leading->value(), run.leading, 0.006) << "the Character dialog, while editing";
            key(Qt::Key_Return, Qt::ControlModifier);
            ASSERT_EQ(editor(), nullptr);
            EXPECT_NEAR(leading->value(), run.leading, 0.006) << "the Character dialog, on the committed layer";
        });
        ASSERT_TRUE(ran);

        Layer const* resized = window->document().find_layer(id);
        ASSERT_NE(resized, nullptr);
        EXPECT_EQ(first_pixel_size(resized), run.glyph_pixels) << "the committed layer's glyphs";
        std::vector<double> const stored = stored_run_sizes(resized);
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_NEAR(stored[0], run.run_size, 1e-3) << "the committed layer's run";

        // Opened again, the options bar shows the size chosen.
        click_into(resized);
        ASSERT_NE(editor(), nullptr);
        EXPECT_NEAR(size->value(), run.shown, 0.005) << "the options bar, when edited again";
        key(Qt::Key_Escape);
    }
}

TEST_F(TextAndOptionsByHand, ASizeChosenWhileEditingReachesEachRunItIsFor)
{
    struct Case {
        char const* what;
        std::vector<SizedRun> runs;
        bool select_all; // else the cursor goes to the end
        char const* typed;
        std::vector<double> sizes;     // the committed runs' sizes
        std::vector<QString> vertical; // and their vertical scales
    };
    Case const cases[] = {
        // With nothing selected the size is for what is typed next.
        {"text typed after the change", {{5, 102.0833, 1.0}}, false, "xy", {102.0833, 125}, {"1", "1"}},
        // "Si" at 24.5 pt and "zed" at 24 pt squeezed to half its height:
        // both become 30 pt, and "zed" keeps its half height.
        {"a selection over two scales", {{2, 102.0833, 1.0}, {3, 100, 0.5}}, true, "", {125, 125}, {"1", "0.5"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Layer* made = text_with_exact_size_runs(c.runs);
        ASSERT_NE(made, nullptr);
        std::uint64_t const id = made->id();
        canvas()->set_zoom_centered(0.5);
        QCoreApplication::processEvents();
        click_into(made);
        ASSERT_NE(editor(), nullptr);
        QTest::keyClick(editor(), c.select_all ? Qt::Key_A : Qt::Key_End, Qt::ControlModifier);
        choose_text_size(QStringLiteral("30"));
        ASSERT_NE(editor(), nullptr);
        editor()->setFocus();
        type_text(QString::fromLatin1(c.typed));
        key(Qt::Key_Return, Qt::ControlModifier);
        ASSERT_EQ(editor(), nullptr);
        std::string const runs = window->document().find_layer(id)->metadata().at("velmor.text.runs");
        QStringList const lines = QString::fromStdString(runs).split('\n').mid(1);
        ASSERT_EQ(lines.size(), qsizetype(c.sizes.size())) << runs;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QStringList const fields = lines[i].split('\t');
            EXPECT_NEAR(fields.value(2).toDouble(), c.sizes[size_t(i)], 1e-3) << runs;
            EXPECT_EQ(fields.value(10), c.vertical[size_t(i)]) << runs;
        }
    }
}

TEST_F(TextAndOptionsByHand, ACommittedOptionsValueHandsTheKeysBackToTheCanvas)
{
    Layer* made = painted_block();
    key(Qt::Key_V);
    key(Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(canvas()->free_transform_active());

    // A value typed into a field and committed with Enter: the next keys
    // are the canvas's again.
    auto* angle = named<QDoubleSpinBox>("freeTransformRotationSpin");
    test::click_in_window(angle);
    ASSERT_TRUE(angle->hasFocus());
    angle->selectAll();
    type_text(QStringLiteral("10"));
    key(Qt::Key_Return);
    EXPECT_NEAR(angle->value(), 10.0, 1e-9);
    EXPECT_TRUE(canvas()->hasFocus()) << "the keys are the canvas's again";
    key(Qt::Key_Escape);
    EXPECT_FALSE(canvas()->free_transform_active());

    // A warp style chosen from the list, then Enter applies the warp.
    key(Qt::Key_T, Qt::ControlModifier);
    test::click_in_window(named<QPushButton>("transformWarpModeButton"));
    ASSERT_TRUE(canvas()->warp_transform_active());
    auto* style = named<QComboBox>("warpStyleCombo");
    test::click_in_window(style);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(popup->windowHandle(), Qt::Key_Down);
    }
    QTest::keyClick(popup->windowHandle(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([] { return canvas()->hasFocus(); }, 2000)) << "the pick hands the keys back";
    EXPECT_EQ(style->currentData().toString(), "warpArcLower");
    std::uint64_t const id = made->id();
    std::size_t const steps = window->session().undo_stack.size();
    key(Qt::Key_Return);
    EXPECT_FALSE(canvas()->warp_transform_active()) << "Enter applied the warp";
    EXPECT_EQ(window->session().undo_stack.size(), steps + 1);
    ASSERT_NE(window->document().find_layer(id), nullptr);

    // A tool key after a committed field chooses the tool.
    key(Qt::Key_B);
    EXPECT_EQ(window->current_tool(), CanvasTool::Brush);
    auto* size = window->findChild<QAbstractSpinBox*>("brushSizeSpin");
    if (size != nullptr && size->isVisible()) {
        test::click_in_window(size);
        size->selectAll();
        type_text(QStringLiteral("30"));
        key(Qt::Key_Return);
        key(Qt::Key_V);
        EXPECT_EQ(window->current_tool(), CanvasTool::Move) << "V went to the window, not into the field";
    } else {
        ADD_FAILURE() << "no brush size field on the options bar";
    }
}

// Three runs that differ in every character property, all of them selected:
// each control of the options bar and of the Character dialog sets its own
// property on every run and leaves every other one as each run had it.
TEST_F(TextAndOptionsByHand, EachControlSetsItsOwnPropertyAloneOnEveryRun)
{
    enum Field { Size = 2, Bold, Italic, Color, Family, Leading, Tracking, HScale, VScale };
    struct Control {
        char const* name;
        std::vector<int> changes; // the run fields it may change
        std::function<void()> apply; // on the open edit, all selected
        bool in_character_dialog = false;
    };
    auto spin_of = [](char const* name) {
        QWidget* dialog = QApplication::activeWindow();
        auto* spin = dialog != nullptr ? dialog->findChild<QAbstractSpinBox*>(QLatin1String(name)) : nullptr;
        EXPECT_NE(spin, nullptr) << name;
        return spin;
    };
    auto type_into_spin = [](QAbstractSpinBox* spin, QString const& value) {
        if (spin != nullptr) {
            spin->setFocus();
            spin->selectAll();
            QTest::keyClicks(spin, value);
            QTest::keyClick(spin, Qt::Key_Return);
        }
    };
    std::vector<Control> const controls = {
        {"smoothing", {}, [] {
             auto* smoothing = named<QComboBox>("textSmoothingCombo");
             smoothing->setCurrentIndex(smoothing->findData(4));
         }},
        {"size", {Size}, [] { choose_text_size(QStringLiteral("20")); }},
        {"bold", {Bold}, [] { test::click_in_window(named<QPushButton>("textBoldButton")); }},
        {"italic", {Italic}, [] { test::click_in_window(named<QPushButton>("textItalicButton")); }},
        {"colour", {Color}, [] { window->swap_colors(); }},
        {"family", {Family}, [] { named<QFontComboBox>("textFontCombo")->setCurrentFont(QFont("Nimbus Sans")); }},
        {"alignment", {}, [] { test::click_in_window(named<QPushButton>("textAlignCenterButton")); }},
        {"leading", {Leading}, [&] {
             auto* automatic = QApplication::activeWindow()->findChild<QCheckBox*>("textCharacterAutoLeading");
             if (automatic->isChecked()) {
                 automatic->click();
             }
             type_into_spin(spin_of("textCharacterLeadingSpin"), QStringLiteral("33"));
         }, true},
        {"tracking", {Tracking}, [&] { type_into_spin(spin_of("textCharacterTrackingSpin"), QStringLiteral("120")); }, true},
        {"horizontal scale", {HScale}, [&] { type_into_spin(spin_of("textCharacterHScaleSpin"), QStringLiteral("150")); },
            true},
        {"vertical scale", {VScale}, [&] { type_into_spin(spin_of("textCharacterVScaleSpin"), QStringLiteral("70")); },
            true},
    };
    QString const three_runs = QStringLiteral(
        "v3\n"
        "0\t3\t30\t1\t0\t#c80000\tDejaVu%20Sans\tauto\t0\t1\t1\n"
        "3\t3\t40\t0\t1\t#0000c8\tDejaVu%20Serif\t48\t50\t1.2\t1\n"
        "6\t3\t24\t1\t1\t#00a000\tNimbus%20Mono%20PS\tauto\t-20\t1\t0.8");
    auto runs_of = [](Layer const* layer) {
        std::vector<QStringList> runs;
        QStringList const lines = QString::fromStdString(layer->metadata().at("velmor.text.runs")).split('\n');
        for (QString const& line : lines.mid(1)) {
            runs.push_back(line.split('\t'));
        }
        return runs;
    };
    for (Control const& control : controls) {
        SCOPED_TRACE(control.name);
        start_on_a_new_document("Runs");
        canvas()->set_secondary_color(QColor(10, 120, 200));
        Layer* layer = text_typed_at(QPoint(100, 150), QStringLiteral("AaaBbbCcc"));
        ASSERT_NE(layer, nullptr);
        layer->metadata()["velmor.text.runs"] = three_runs.toStdString();
        layer->metadata().erase("velmor.text.html");
        std::string const smoothing = layer->metadata().count("velmor.text.anti_alias") != 0
            ? layer->metadata().at("velmor.text.anti_alias")
            : std::string("3");
        std::vector<QStringList> const before = runs_of(layer);
        if (control.in_character_dialog) {
            ASSERT_TRUE(with_all_of_it_edited_beside_the_character_dialog(layer, [&](QDoubleSpinBox*) {
                control.apply();
            }));
        } else {
            click_into(layer);
            ASSERT_NE(editor(), nullptr);
            QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
            control.apply();
        }
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ASSERT_NE(editor(), nullptr);
        editor()->setFocus();
        key(Qt::Key_Return, Qt::ControlModifier);
        ASSERT_EQ(editor(), nullptr);
        layer = active_layer();
        std::vector<QStringList> const after = runs_of(layer);
        EXPECT_EQ(after.size(), before.size()) << layer->metadata().at("velmor.text.runs");
        if (after.size() != before.size()) {
            continue;
        }
        bool changed = control.changes.empty();
        for (std::size_t run = 0; run < before.size(); ++run) {
            ASSERT_EQ(after[run].size(), before[run].size());
            for (int field = 0; field < before[run].size(); ++field) {
                bool const may_change
                    = std::find(control.changes.begin(), control.changes.end(), field) != control.changes.end();
                if (may_change) {
                    changed = changed || after[run][field] != before[run][field];
                } else {
                    // Numbers as numbers: "0.8" is stored back with 17 digits.
                    bool numbers = false;
                    double const a = after[run][field].toDouble(&numbers);
                    bool both = numbers;
                    double const b = before[run][field].toDouble(&numbers);
                    both = both && numbers;
                    EXPECT_TRUE(both ? std::abs(a - b) < 1e-9 : after[run][field] == before[run][field])
                        << "run " << run << ", field " << field << ": " << after[run][field].toStdString() << " for "
                        << before[run][field].toStdString();
                }
            }
        }
        EXPECT_TRUE(changed) << "the control set its property";
        std::string const smoothed = layer->metadata().count("velmor.text.anti_alias") != 0
            ? layer->metadata().at("velmor.text.anti_alias")
            : std::string("3");
        EXPECT_EQ(smoothed != smoothing, std::string(control.name) == "smoothing");
    }
}

} // namespace
