#include "ui/panels/info/info_formatting.h"

#include "ui/shell/localization/window_texts.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTextBoundaryFinder>

namespace velmor::ui {

QString pixel_format_description(PixelFormat format)
{
    QString depth;
    switch (static_cast<int>(format.bit_depth)) {
    case 8:
        depth = WindowTexts::tr("8-bit");
        break;
    case 16:
        depth = WindowTexts::tr("16-bit");
        break;
    case 32:
        depth = WindowTexts::tr("32-bit float");
        break;
    default:
        break;
    }
    QString model;
    switch (static_cast<int>(format.color_model)) {
    case 0:
        model = WindowTexts::tr("Grayscale");
        break;
    case 1:
        model = WindowTexts::tr("RGB");
        break;
    case 2:
        model = WindowTexts::tr("CMYK");
        break;
    case 3:
        model = WindowTexts::tr("Lab");
        break;
    default:
        break;
    }
    return WindowTexts::tr("%1 %2, %3 channels").arg(depth, model, QString::number(format.channels));
}

QString rect_description(Rect rect)
{
    if (rect.empty()) {
        return WindowTexts::tr("empty");
    }
    return WindowTexts::tr("%1 x %2 at %3, %4").arg(rect.width).arg(rect.height).arg(rect.x).arg(rect.y);
}

QString trimmed_decimal_text(double value)
{
    QString text = QString::number(value, 'f', 2);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(QLatin1Char('.'))) {
            text.chop(1);
        }
    }
    return text;
}

QString layer_metadata_text(LayerMetadata const& metadata, std::string const& key, QString const& fallback)
{
    auto const found = metadata.find(key);
    return found == metadata.end() ? fallback : QString::fromStdString(found->second);
}

QString truncated_at_character_boundary(QString const& text, int max_characters)
{
    if (text.size() <= max_characters) {
        return text;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(max_characters);
    if (!finder.isAtBoundary()) {
        finder.toPreviousBoundary();
    }
    qsizetype cut = finder.position();
    if (cut < 0) {
        cut = 0;
    }
    // Never leave half of a surrogate pair, whatever the boundary data says.
    if (cut > 0 && text.at(cut - 1).isHighSurrogate()) {
        --cut;
    }
    return text.left(cut);
}

void set_info_label_text(QLabel* label, QString const& text)
{
    if (label == nullptr) {
        return;
    }
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setVisible(!text.trimmed().isEmpty());
}

} // namespace velmor::ui
