// A text layer's metadata as a PSD file or another machine left it: the
// text, the character and paragraph run strings, the rich-text snapshot and
// the single values, read into a layout document, written back as run
// strings and read once more. Small layouts are also painted. Whatever the
// strings hold, nothing may crash and the sizes stay in range.
//
// Input: up to five parts separated by NUL bytes: text, runs, paragraph
// runs, snapshot, then "key=value" lines for the other text keys.
//
// The window layer is not part of the fuzz build; the text code needs only
// QtGui, so its source files are compiled in here.
#include "ui/text/font_matching.cpp"
#include "ui/text/text_document_scaling.cpp"
#include "ui/text/text_font_ascent.cpp"
#include "ui/text/text_glyph_repaint.cpp"
#include "ui/text/text_layer_metadata.cpp"
#include "ui/text/text_metadata_values.cpp"
#include "ui/text/text_paint_image.cpp"
#include "ui/text/text_rasterizer.cpp"
#include "ui/text/text_run_strings.cpp"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    QList<QByteArray> const parts = QByteArray(reinterpret_cast<char const*>(data), qsizetype(size)).split('\0');
    auto part = [&](qsizetype i) { return i < parts.size() ? parts[i].toStdString() : std::string(); };
    velmor::Layer layer(1, "Text", velmor::PixelBuffer());
    velmor::LayerMetadata& metadata = layer.metadata();
    metadata["velmor.text"] = part(0);
    metadata["velmor.text.runs"] = part(1);
    metadata["velmor.text.paragraph_runs"] = part(2);
    metadata["velmor.text.html"] = part(3);
    for (QByteArray const& line : QByteArray::fromStdString(part(4)).split('\n')) {
        qsizetype const equals = line.indexOf('=');
        if (equals > 0) {
            metadata["velmor.text." + line.left(equals).toStdString()] = line.mid(equals + 1).toStdString();
        }
    }
    auto const text = velmor::ui::text_layer_data_from_layer(layer);
    if (!text) {
        return 0;
    }
    if (text->size < 1 || text->size > 16384 || text->anti_alias < 0 || text->anti_alias > 16
        || text->box_width < 16 || text->box_height < 16) {
        std::abort();
    }
    velmor::ui::TextLayoutDocument const layout = velmor::ui::build_text_layout_document(
        *text, text->color, text->layout_width, text->paragraph_runs, text->runs, 1.0, 1.0, 1.0);
    QString const runs = velmor::ui::serialize_text_runs(layout.document.get(), *text, text->color);
    QString const paragraphs = velmor::ui::serialize_paragraph_runs(layout.document.get());
    velmor::ui::TextLayerData again = *text;
    again.runs = runs;
    again.paragraph_runs = paragraphs;
    velmor::ui::TextLayoutDocument const reread = velmor::ui::build_text_layout_document(
        again, again.color, again.layout_width, paragraphs, runs, 1.0, 1.0, 1.0);
    // A rich-text snapshot without runs is laid out as it stands, so its text
    // may differ from the layer's plain text; the runs written from it then
    // describe the plain text. Only a layout built from the plain text must
    // read back to the same characters.
    bool const laid_out_from_plain_text = !text->runs.trimmed().isEmpty() || text->html.trimmed().isEmpty();
    if (laid_out_from_plain_text && reread.document->toPlainText() != layout.document->toPlainText()) {
        std::abort();
    }
    QSizeF const extent = layout.document->size();
    if (extent.width() * extent.height() < 2.0e6) {
        velmor::ui::render_text_layer_pixels(*text, text->color, text->layout_width, text->paragraph_runs,
            text->runs, std::nullopt, 1.0, 1.0, QTransform());
    }
    return 0;
}
