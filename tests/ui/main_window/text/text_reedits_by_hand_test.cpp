// Text edited again and again as a person does it in a shown window: a click
// into the text, a few keys, Ctrl+Return, and the committed ink where the
// text was and as the live edit showed it.
#include "tests/support/user_input.h"
#include "tests/ui/main_window/text/text_by_hand_suite.h"
#include "tests/ui/main_window/support/dialog_driver.h"
#include "tests/ui/main_window/support/free_transform_steps.h"
#include "core/pixels/visible_alpha.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/text/inline_text_edit.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace velmor {
inline void PrintTo(Rect const& r, std::ostream* out)
{
    *out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
} // namespace velmor

namespace {

using namespace velmor;
using namespace velmor::ui;

class TextReeditsByHand : public test::TextByHandSuite<TextReeditsByHand> {
protected:
    static void SetUpTestSuite()
    {
        test::TextByHandSuite<TextReeditsByHand>::SetUpTestSuite();
        // Room for the whole document at 100 %.
        window->resize(1400, 900);
        QCoreApplication::processEvents();
    }
    void SetUp() override { start_on_a_new_document("Edited again"); }
    void TearDown() override
    {
        if (QTextEdit* open = editor()) {
            QTest::keyClick(open, Qt::Key_Escape);
        }
        QCoreApplication::processEvents();
    }

    // The layer's inked pixels in document coordinates.
    static std::optional<Rect> ink_of(Layer const* layer)
    {
        std::optional<Rect> ink = layer != nullptr ? visible_alpha_local_bounds(layer->pixels()) : std::nullopt;
        if (ink) {
            ink->x += layer->bounds().x;
            ink->y += layer->bounds().y;
        }
        return ink;
    }
    static Layer* text_typed_at(QPoint at, QString const& text)
    {
        key(Qt::Key_T);
        click_document(at);
        EXPECT_NE(editor(), nullptr) << "a click with the Type tool opens an editor";
        type_text(text);
        key(Qt::Key_Return, Qt::ControlModifier);
        return active_layer();
    }
    // A click with the Type tool into text read from a file, going on past
    // the question about its missing fonts.
    static void open_imported_text_at(QPoint at)
    {
        key(Qt::Key_T);
        auto continuing = test::when_dialog_shown("missingPsdTextFontMessageBox", [](QDialog& box) {
            // Return takes the default button, Continue.
            QTest::keyClick(&box, Qt::Key_Return);
        });
        click_document(at);
        continuing.reset();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // The layer made active, a click into its ink with the Type tool past
    // the question about missing fonts, a letter typed and taken back,
    // Ctrl+Return: an edit that leaves the text as it was.
    static void edit_imported_text_to_itself(std::uint64_t id)
    {
        window->document().set_active_layer(id);
        window->refresh_layer_list();
        std::optional<Rect> const ink = ink_of(window->document().find_layer(id));
        ASSERT_TRUE(ink);
        open_imported_text_at(QPoint(ink->x + ink->width / 2, ink->y + ink->height / 2));
        ASSERT_NE(editor(), nullptr);
        type_text(QStringLiteral("x"));
        key(Qt::Key_Backspace);
        key(Qt::Key_Return, Qt::ControlModifier);
        ASSERT_EQ(editor(), nullptr);
    }
    // The rows of the layer's ink in document coordinates, as bands of
    // first and last row.
    static std::vector<std::pair<int, int>> document_row_bands(Layer const& layer)
    {
        std::vector<std::pair<int, int>> bands = text_raster_row_bands(layer.pixels());
        for (auto& [first, last] : bands) {
            first += layer.bounds().y;
            last += layer.bounds().y;
        }
        return bands;
    }
    // Lines typed one after another, Return between them.
    static void type_lines(QStringList const& lines)
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                key(Qt::Key_Return);
            }
            type_text(lines[i]);
        }
    }
    // The active document saved to `path`, closed and opened from there.
    static void save_and_open_again(QString const& path)
    {
        ASSERT_TRUE(window->save_document_to_path(path, std::nullopt, true));
        ASSERT_TRUE(window->close_active_document());
        ASSERT_TRUE(window->open_document_path(path));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        canvas()->setFocus(Qt::OtherFocusReason);
    }
    // A new text committed: a point text clicked at `at`, or a box dragged
    // from (80, 120) to (400, 230).
    static void type_new_text(bool box, QPoint at, QString const& text)
    {
        key(Qt::Key_T);
        if (box) {
            drag_document(QPoint(80, 120), QPoint(400, 230));
        } else {
            click_document(at);
        }
        ASSERT_NE(editor(), nullptr);
        type_text(text);
        key(Qt::Key_Return, Qt::ControlModifier);
    }
    // A click into the layer's ink, its last letter typed again, Ctrl+Return:
    // an edit that leaves the text as it was.
    static void retype_last_letter_of(Layer const* layer)
    {
        std::optional<Rect> const ink = ink_of(layer);
        ASSERT_TRUE(ink);
        click_document(QPoint(ink->x + ink->width / 2, ink->y + ink->height / 2));
        ASSERT_NE(editor(), nullptr);
        QString const text = editor()->toPlainText();
        key(Qt::Key_End, Qt::ControlModifier);
        key(Qt::Key_Backspace);
        type_text(text.right(1));
        key(Qt::Key_Return, Qt::ControlModifier);
        ASSERT_EQ(editor(), nullptr);
    }
    // Warp Text from the options bar with a style and a bend.
    static void warp_active_text(QString const& style, int bend)
    {
        auto driver = test::when_dialog_shown("warpTextDialog", [&](QDialog& dialog) {
            auto* styles = dialog.findChild<QComboBox*>("warpTextStyleCombo");
            styles->setCurrentIndex(styles->findData(style));
            test::type_into(dialog.findChild<QSpinBox*>("warpTextBendSpin"), QString::number(bend));
            dialog.accept();
        });
        test::click_in_window(window->findChild<QPushButton*>("textWarpButton"));
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
};

TEST_F(TextReeditsByHand, AWarpedTextStaysWhereItIsThroughItsEdits)
{
    struct Case {
        char const* what;
        QRect box; // empty: point text at its top-left
        char const* style;
        bool reopened; // saved as PSD and opened again before the edits
    };
    Case const cases[] = {
        {"point text, Arch", QRect(100, 150, 0, 0), "warpArch", false},
        {"box text, Flag", QRect(80, 120, 320, 110), "warpFlag", false},
        {"point text, Arch, from a file", QRect(100, 150, 0, 0), "warpArch", true},
    };
    QTemporaryDir const folder;
    window->findChild<QDoubleSpinBox*>("textSizeSpin")->setValue(36);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        window->reset_document(600, 400, Qt::white, "Edited again", 72);
        key(Qt::Key_T);
        if (c.box.isEmpty()) {
            click_document(c.box.topLeft());
        } else {
            drag_document(c.box.topLeft(), c.box.bottomRight());
        }
        ASSERT_NE(editor(), nullptr);
        type_text(QStringLiteral("Warp drift test"));
        key(Qt::Key_Return, Qt::ControlModifier);
        warp_active_text(QString::fromLatin1(c.style), 50);
        if (c.reopened) {
            QString const path = folder.filePath(QStringLiteral("warped.psd"));
            ASSERT_TRUE(window->save_document_to_path(path, std::nullopt, true));
            // Closed first: a file already open is brought forward, not read again.
            ASSERT_TRUE(window->close_active_document());
            ASSERT_TRUE(window->open_document_path(path));
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            key(Qt::Key_T);
        }
        std::optional<Rect> const warped = ink_of(active_layer());
        ASSERT_TRUE(warped);
        for (int edit = 1; edit <= 3; ++edit) {
            click_document(QPoint(warped->x + warped->width / 2, warped->y + warped->height / 2));
            ASSERT_NE(editor(), nullptr) << "edit " << edit;
            // The last letter typed again: the text is the same, so its ink
            // must be too.
            key(Qt::Key_End, Qt::ControlModifier);
            key(Qt::Key_Backspace);
            type_text(QStringLiteral("t"));
            key(Qt::Key_Return, Qt::ControlModifier);
            EXPECT_EQ(ink_of(active_layer()), warped) << "edit " << edit;
        }
    }
}

TEST_F(TextReeditsByHand, AnImportedTextRetypedLandsWhereItsInkWas)
{
    // An "A" in Arial, which the test machines draw in a metric twin.
    ASSERT_TRUE(window->open_document_path(QStringLiteral(VELMOR_FIXTURES_DIR "/psd/layers/type-layer.psd")));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    canvas()->setFocus(Qt::OtherFocusReason);
    std::optional<Rect> const stored = ink_of(active_layer());
    ASSERT_TRUE(stored);
    for (int edit = 1; edit <= 2; ++edit) {
        open_imported_text_at(QPoint(stored->x + stored->width / 2, stored->y + stored->height / 2));
        ASSERT_NE(editor(), nullptr) << "edit " << edit;
        key(Qt::Key_A, Qt::ControlModifier);
        type_text(QStringLiteral("A"));
        key(Qt::Key_Return, Qt::ControlModifier);
        std::optional<Rect> const fresh = ink_of(active_layer());
        ASSERT_TRUE(fresh);
        // Another face draws the letter: its top and its middle stay.
        EXPECT_NEAR(fresh->y, stored->y, 1) << "edit " << edit;
        EXPECT_NEAR(fresh->x + fresh->width / 2.0, stored->x + stored->width / 2.0, 1.5) << "edit " << edit;
        EXPECT_LE(fresh->y + fresh->height, 32) << "the letter stays on the canvas";
    }
}

// The ink's middle along x, weighted by alpha, less the middle of its box:
// negative when the ink leans left, so a mirror changes its sign.
double ink_lean(Layer const& layer)
{
    PixelBuffer const& pixels = layer.pixels();
    std::optional<Rect> const ink = visible_alpha_local_bounds(pixels);
    double weight = 0;
    double sum = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            weight += pixels.pixel(x, y)[3];
            sum += double(x) * pixels.pixel(x, y)[3];
        }
    }
    return weight > 0 && ink ? sum / weight - (ink->x + (ink->width - 1) / 2.0) : 0.0;
}

// A flip is part of the text's placement: an edit draws the text mirrored
// where the flip put it, and so does the file it is saved to.
TEST_F(TextReeditsByHand, AFlippedTextStaysFlippedThroughAnEditAndASave)
{
    window->findChild<QDoubleSpinBox*>("textSizeSpin")->setValue(36);
    QTemporaryDir const folder;
    for (bool const box : {true, false}) {
        SCOPED_TRACE(box ? "box text" : "point text");
        window->reset_document(600, 400, Qt::white, "Flipped", 72);
        type_new_text(box, QPoint(100, 150), QStringLiteral("Fl....."));
        ASSERT_LT(ink_lean(*active_layer()), -3.0) << "the text leans left";

        window->flip_active_layer_horizontal();
        std::optional<Rect> const flipped = ink_of(active_layer());
        ASSERT_TRUE(flipped);
        double const lean = ink_lean(*active_layer());
        ASSERT_GT(lean, 3.0) << "mirrored";

        click_document(QPoint(flipped->x + flipped->width / 2, flipped->y + flipped->height / 2));
        ASSERT_NE(editor(), nullptr);
        key(Qt::Key_Return, Qt::ControlModifier);
        ASSERT_EQ(editor(), nullptr);
        std::optional<Rect> const edited = ink_of(active_layer());
        ASSERT_TRUE(edited);
        EXPECT_NEAR(ink_lean(*active_layer()), lean, 1.5) << "still mirrored after the edit";
        EXPECT_NEAR(edited->x, flipped->x, 1.5);
        EXPECT_NEAR(edited->y, flipped->y, 1.5);
        EXPECT_NEAR(edited->width, flipped->width, 2);

        QString const path = folder.filePath(box ? "box.psd" : "point.psd");
        save_and_open_again(path);
        EXPECT_NEAR(ink_lean(*active_layer()), lean, 1.5) << "the saved file's text is mirrored";
        key(Qt::Key_T);
        click_document(QPoint(flipped->x + flipped->width / 2, flipped->y + flipped->height / 2));
        ASSERT_NE(editor(), nullptr);
        key(Qt::Key_Return, Qt::ControlModifier);
        EXPECT_NEAR(ink_lean(*active_layer()), lean, 1.5) << "and an edit of the reopened file keeps it";
    }
}

// An imported text flipped or scaled, point or box, is drawn where the
// command put it when an edit draws it again.
TEST_F(TextReeditsByHand, AnImportedTextFlippedOrScaledStaysWhereItWasPutThroughAnEdit)
{
    struct Case {
        char const* fixture;
        char const* layer;
    };
    QTemporaryDir const folder;
    int copies = 0;
    for (Case const c : {Case{"psd/text.psd", "Line 1 Line 2 Line 3 and text"}, Case{"psd/layers/type-layer.psd", "A"}}) {
        for (char const* command : {"vertical", "horizontal", "free transform to 150 %"}) {
            SCOPED_TRACE(std::string(c.fixture) + " " + command);
            QString const copy = folder.filePath(QString("%1.psd").arg(++copies));
            ASSERT_TRUE(QFile::copy(QStringLiteral(VELMOR_FIXTURES_DIR "/") + c.fixture, copy));
            ASSERT_TRUE(window->open_document_path(copy));
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            canvas()->setFocus(Qt::OtherFocusReason);
            for (Layer const& layer : window->document().layers()) {
                if (layer.name() == c.layer) {
                    window->document().set_active_layer(layer.id());
                }
            }
            window->refresh_layer_list();
            if (std::string(command) == "vertical") {
                window->flip_active_layer_vertical();
            } else if (std::string(command) == "horizontal") {
                window->flip_active_layer_horizontal();
            } else {
                test::free_transform_active_layer(canvas(), 150, 0);
            }
            std::optional<Rect> const flipped = ink_of(active_layer());
            ASSERT_TRUE(flipped);
            open_imported_text_at(QPoint(flipped->x + flipped->width / 2, flipped->y + flipped->height / 2));
            ASSERT_NE(editor(), nullptr);
            key(Qt::Key_Return, Qt::ControlModifier);
            std::optional<Rect> const edited = ink_of(active_layer());
            ASSERT_TRUE(edited);
            // Another face may draw the letters: their middle stays.
            EXPECT_NEAR(edited->y + edited->height / 2.0, flipped->y + flipped->height / 2.0, 1.5);
            EXPECT_NEAR(edited->x + edited->width / 2.0, flipped->x + flipped->width / 2.0, 1.5);
        }
    }
}

TEST_F(TextReeditsByHand, ACommittedTextLooksAsItsLiveEdit)
{
    window->findChild<QDoubleSpinBox*>("textSizeSpin")->setValue(36);
    for (double const zoom : {1.0, 1.59, 0.7, 2.0}) {
        SCOPED_TRACE(zoom);
        window->reset_document(600, 400, Qt::white, "Edited again", 72);
        QCoreApplication::processEvents();
        canvas()->set_zoom_centered(zoom);
        QCoreApplication::processEvents();
        key(Qt::Key_T);
        click_document(QPoint(60, 60));
        ASSERT_NE(editor(), nullptr);
        type_lines({QStringLiteral("First line"), QStringLiteral("Second longer line"), QStringLiteral("Third")});
        test::click_in_window(window->findChild<QPushButton*>("textAlignRightButton"));
        editor()->setFocus();
        // The text alone: no caret, no corner handles.
        editor()->setCursorWidth(0);
        for (QWidget* child : canvas()->findChildren<QWidget*>()) {
            if (child->property("velmor.textResizeHandle").toBool()) {
                child->hide();
            }
        }
        QRect const area = canvas()->widget_rect_for_document_rect(QRect(40, 40, 500, 200));
        std::vector<QRect> const live = dark_rows_of(canvas()->grab(area).toImage());
        key(Qt::Key_Return, Qt::ControlModifier);
        ASSERT_EQ(editor(), nullptr);
        std::vector<QRect> const committed = dark_rows_of(canvas()->grab(area).toImage());
        ASSERT_EQ(live.size(), 3u) << "three lines while editing";
        ASSERT_EQ(committed.size(), live.size()) << "and once committed";
        // The edit draws its glyphs at the view's size, the canvas scales
        // the committed ones: their soft edges may differ by a document
        // pixel and a half, and by two screen pixels at any zoom.
        double const edges = std::max(2.0, 1.5 * zoom);
        for (std::size_t line = 0; line < live.size(); ++line) {
            SCOPED_TRACE(line);
            EXPECT_NEAR(committed[line].left(), live[line].left(), edges);
            EXPECT_NEAR(committed[line].right(), live[line].right(), edges);
            EXPECT_NEAR(committed[line].top(), live[line].top(), edges);
            EXPECT_NEAR(committed[line].bottom(), live[line].bottom(), edges);
        }
    }
}

// How many document pixels two layers draw differently, by more than
// `levels` in any channel: a pixel outside a layer's bounds is transparent.
long pixels_differing(Layer const& a, Layer const& b, int levels)
{
    auto rgba = [](Layer const& layer, int x, int y) {
        Rect const r = layer.bounds();
        std::array<int, 4> value{};
        bool const inside = x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
        std::uint8_t const* p = inside ? layer.pixels().pixel(x - r.x, y - r.y) : nullptr;
        if (p != nullptr && p[3] != 0) {
            std::copy(p, p + 4, value.begin());
        }
        return value;
    };
    Rect const ra = a.bounds();
    Rect const rb = b.bounds();
    long count = 0;
    for (int y = std::min(ra.y, rb.y); y < std::max(ra.y + ra.height, rb.y + rb.height); ++y) {
        for (int x = std::min(ra.x, rb.x); x < std::max(ra.x + ra.width, rb.x + rb.width); ++x) {
            std::array<int, 4> const p = rgba(a, x, y);
            std::array<int, 4> const q = rgba(b, x, y);
            bool same = true;
            for (std::size_t i = 0; i < 4; ++i) {
                same = same && std::abs(p[i] - q[i]) <= levels;
            }
            count += same ? 0 : 1;
        }
    }
    return count;
}

// A text placed by a transform (turned, scaled, warped, mirrored), saved,
// read back and edited to the same text: it lands where it was and draws as
// the same edit did in the session, in either container.
TEST_F(TextReeditsByHand, ATransformedTextFromOurFileStaysWhereItWasThroughAnEdit)
{
    struct Case {
        char const* what;
        bool box;
        double scale;
        double angle;
        char const* warp; // nullptr: none
        bool flip;
    };
    Case const cases[] = {
        {"rotated point text", false, 100, 15, nullptr, false},
        {"rotated and scaled point text", false, 80, 15, nullptr, false},
        {"rotated, scaled and warped point text", false, 80, 15, "warpArch", false},
        {"scaled point text", false, 150, 0, nullptr, false},
        {"flipped point text", false, 100, 0, nullptr, true},
        {"flipped box text", true, 100, 0, nullptr, true},
        {"rotated box text", true, 100, 15, nullptr, false},
    };
    QTemporaryDir const folder;
    int saved = 0;
    window->findChild<QDoubleSpinBox*>("textSizeSpin")->setValue(36);
    for (char const* container : {"psd", "psb"}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in " + container);
            window->reset_document(600, 400, Qt::white, "Placed", 72);
            type_new_text(c.box, QPoint(120, 150), QStringLiteral("Placed text"));
            if (c.warp != nullptr) {
                warp_active_text(QString::fromLatin1(c.warp), 50);
            }
            if (c.scale != 100 || c.angle != 0) {
                test::free_transform_active_layer(canvas(), c.scale, c.angle);
            }
            if (c.flip) {
                window->flip_active_layer_horizontal();
            }
            // The same edit in the session, twice (the first one of a turned
            // box text settles it on whole pixels): what the file must bring
            // back.
            retype_last_letter_of(active_layer());
            retype_last_letter_of(active_layer());
            Layer const in_session = *active_layer();
            QString const path = folder.filePath(QStringLiteral("%1.%2").arg(++saved).arg(QLatin1String(container)));
            save_and_open_again(path);
            Layer const* opened = active_layer();
            ASSERT_NE(opened, nullptr);
            std::optional<Rect> const ink = ink_of(opened);
            ASSERT_TRUE(ink);
            EXPECT_EQ(ink, ink_of(&in_session)) << "the file's pixels";

            key(Qt::Key_T);
            retype_last_letter_of(opened);
            EXPECT_EQ(ink_of(active_layer()), ink);
            // Warped glyphs are drawn through a supersampled mesh whose soft
            // edges may come out a few levels apart; flat ones exactly.
            EXPECT_EQ(pixels_differing(*active_layer(), in_session, c.warp != nullptr ? 16 : 0), 0);
        }
    }
}

// The lines of a text from another program, edited here, saved and read
// back: the next edit leaves every line where the first one put it.
TEST_F(TextReeditsByHand, AnImportedTextSavedHereKeepsItsLinesThroughTheNextEdit)
{
    QTemporaryDir const folder;
    for (char const* fixture : {"psd/text.psd", "psd/text.psb"}) {
        SCOPED_TRACE(fixture);
        QString const copy = folder.filePath(QFileInfo(QString::fromLatin1(fixture)).fileName());
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMOR_FIXTURES_DIR "/") + fixture, copy));
        ASSERT_TRUE(window->open_document_path(copy));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        canvas()->setFocus(Qt::OtherFocusReason);
        Layer const* text = nullptr;
        for (Layer const& layer : window->document().layers()) {
            text = layer.metadata().count("velmor.text") != 0 ? &layer : text;
        }
        ASSERT_NE(text, nullptr);
        window->document().set_active_layer(text->id());
        std::optional<Rect> const stored = ink_of(text);
        ASSERT_TRUE(stored);
        open_imported_text_at(QPoint(stored->x + stored->width / 2, stored->y + stored->height / 2));
        ASSERT_NE(editor(), nullptr);
        QString const last = editor()->toPlainText().right(1);
        key(Qt::Key_End, Qt::ControlModifier);
        key(Qt::Key_Backspace);
        type_text(last);
        key(Qt::Key_Return, Qt::ControlModifier);
        ASSERT_EQ(editor(), nullptr);
        Layer const edited = *active_layer();
        std::vector<std::pair<int, int>> const lines = document_row_bands(edited);
        ASSERT_GE(lines.size(), 3u);

        QString const saved = folder.filePath(QStringLiteral("saved-") + QFileInfo(copy).fileName());
        save_and_open_again(saved);
        EXPECT_EQ(document_row_bands(*active_layer()), lines) << "as saved";
        open_imported_text_at(QPoint(stored->x + stored->width / 2, stored->y + stored->height / 2));
        retype_last_letter_of(active_layer());
        std::vector<std::pair<int, int>> const again = document_row_bands(*active_layer());
        ASSERT_EQ(again.size(), lines.size());
        for (std::size_t line = 0; line < lines.size(); ++line) {
            EXPECT_NEAR(again[line].first, lines[line].first, 1) << "line " << line;
            EXPECT_NEAR(again[line].second, lines[line].second, 1) << "line " << line;
        }
    }
}

// A box text from another program, drawn here in whatever face stands in
// for its own: an edit that leaves the text as it was leaves its ink where
// the file had it.
TEST_F(TextReeditsByHand, AnImportedBoxTextEditedToItselfStaysWhereItWas)
{
    for (char const* fixture : {"psd/effect-stroke-gradient.psd", "psd/layers/type-layer.psd"}) {
        ASSERT_TRUE(window->open_document_path(QStringLiteral(VELMOR_FIXTURES_DIR "/") + fixture));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        canvas()->setFocus(Qt::OtherFocusReason);
        std::vector<std::uint64_t> texts;
        for (Layer const& layer : window->document().layers()) {
            if (layer.metadata().count("velmor.text") != 0) {
                texts.push_back(layer.id());
            }
        }
        ASSERT_FALSE(texts.empty());
        for (std::uint64_t const id : texts) {
            SCOPED_TRACE(std::string(fixture) + " " + window->document().find_layer(id)->name());
            std::optional<Rect> const stored = ink_of(window->document().find_layer(id));
            ASSERT_TRUE(stored);
            edit_imported_text_to_itself(id);
            std::optional<Rect> const edited = ink_of(window->document().find_layer(id));
            ASSERT_TRUE(edited);
            // Another face may draw the letters a little wider or taller:
            // their middle stays.
            EXPECT_NEAR(edited->y + edited->height / 2.0, stored->y + stored->height / 2.0, 1.5);
            EXPECT_NEAR(edited->x + edited->width / 2.0, stored->x + stored->width / 2.0, 1.5);
        }
    }
}

// Upright box texts from another program, edited, saved here, read back and
// edited again: each keeps its lines where they were, and the box cuts off
// the same lines.
TEST_F(TextReeditsByHand, AnImportedBoxTextSavedHereKeepsItsLinesThroughTheNextEdit)
{
    QTemporaryDir const folder;
    for (char const* fixture : {"psd/adjustment-fillers.psd", "psd/effect-stroke-gradient.psd"}) {
        QString const copy = folder.filePath(QFileInfo(QString::fromLatin1(fixture)).fileName());
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMOR_FIXTURES_DIR "/") + fixture, copy));
        ASSERT_TRUE(window->open_document_path(copy));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        canvas()->setFocus(Qt::OtherFocusReason);
        std::vector<std::uint64_t> boxes;
        for (Layer const& layer : window->document().layers()) {
            auto const flow = layer.metadata().find("velmor.text.flow");
            if (flow != layer.metadata().end() && flow->second == "box") {
                boxes.push_back(layer.id());
            }
        }
        std::vector<std::vector<std::pair<int, int>>> edited;
        for (std::uint64_t const id : boxes) {
            edit_imported_text_to_itself(id);
            edited.push_back(document_row_bands(*window->document().find_layer(id)));
        }
        QString const saved = folder.filePath(QStringLiteral("saved-") + QFileInfo(copy).fileName());
        save_and_open_again(saved);
        std::size_t i = 0;
        for (Layer const& layer : window->document().layers()) {
            auto const flow = layer.metadata().find("velmor.text.flow");
            if (flow == layer.metadata().end() || flow->second != "box" || i >= edited.size()) {
                continue;
            }
            SCOPED_TRACE(std::string(fixture) + " " + layer.name());
            std::uint64_t const id = layer.id();
            edit_imported_text_to_itself(id);
            std::vector<std::pair<int, int>> const again = document_row_bands(*window->document().find_layer(id));
            EXPECT_EQ(again.size(), edited[i].size()) << "as many lines as before the save";
            for (std::size_t line = 0; line < std::min(again.size(), edited[i].size()); ++line) {
                EXPECT_NEAR(again[line].first, edited[i][line].first, 1) << "line " << line;
            }
            ++i;
        }
        EXPECT_EQ(i, edited.size());
    }
}

// A box text made here with more lines than its box shows, saved, read back
// and edited to the same text: the box cuts off the same lines.
TEST_F(TextReeditsByHand, TheLinesABoxCutsOffStayCutOffThroughASaveAndAnEdit)
{
    QTemporaryDir const folder;
    window->findChild<QDoubleSpinBox*>("textSizeSpin")->setValue(24);
    for (char const* container : {"psd", "psb"}) {
        SCOPED_TRACE(container);
        window->reset_document(600, 400, Qt::white, "Cut off", 72);
        key(Qt::Key_T);
        drag_document(QPoint(80, 120), QPoint(330, 200));
        ASSERT_NE(editor(), nullptr);
        type_lines({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"), QStringLiteral("Four"),
            QStringLiteral("Five")});
        key(Qt::Key_Return, Qt::ControlModifier);
        std::vector<std::pair<int, int>> const shown = document_row_bands(*active_layer());
        ASSERT_GE(shown.size(), 2u);
        ASSERT_LT(shown.size(), 5u) << "the box cuts off lines";
        QString const path = folder.filePath(QStringLiteral("cut.%1").arg(QLatin1String(container)));
        save_and_open_again(path);
        key(Qt::Key_T);
        retype_last_letter_of(active_layer());
        std::vector<std::pair<int, int>> const again = document_row_bands(*active_layer());
        EXPECT_EQ(again.size(), shown.size());
        for (std::size_t line = 0; line < std::min(again.size(), shown.size()); ++line) {
            EXPECT_NEAR(again[line].first, shown[line].first, 1) << "line " << line;
        }
    }
}

} // namespace
