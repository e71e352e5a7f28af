/*
 * Turns layer ids into the text a drag carries and back, and makes and checks the token that marks
 * which list a drag began in. Writing and reading both drop zeros, so a round trip returns the
 * nonzero ids in their order, repeats included.
 */
#include "ui/panels/layers/layer_id_payload.h"

#include <QMimeData>
#include <QRandomGenerator>

#include <atomic>

namespace velmor::ui {

QByteArray layer_ids_to_mime_data(std::vector<std::uint64_t> const& ids)
{
    QByteArray data;
    for (std::uint64_t const id : ids) {
        if (id == 0) {
            continue;
        }
        if (!data.isEmpty()) {
            data.append('\n');
        }
        data.append(QByteArray::number(static_cast<qulonglong>(id)));
    }
    return data;
}

std::vector<std::uint64_t> layer_ids_from_mime_data(QMimeData const* data)
{
    std::vector<std::uint64_t> ids;
    if (data == nullptr || !data->hasFormat(layer_ids_mime_type)) {
        return ids;
    }
    QByteArray const bytes = data->data(layer_ids_mime_type);
    for (QByteArray const& piece : bytes.split('\n')) {
        bool ok = false;
        qulonglong const id = piece.toULongLong(&ok, 10);
        // An empty payload still splits into one empty piece; toULongLong reports failure for it,
        // so no id results.
        if (ok && id != 0) {
            ids.push_back(id);
        }
    }
    return ids;
}

QByteArray make_layer_drag_source_token()
{
    static std::atomic<quint64> serial{0};
    static quint64 const process_nonce = QRandomGenerator::system()->generate64();
    // The atomic increment gives concurrent callers different numbers, so tokens differ within a
    // process even if the random tails were equal.
    quint64 const number = ++serial;
    return QByteArray::number(process_nonce, 16) + '-' + QByteArray::number(number) + '-'
        + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
}

bool mime_data_from_layer_drag_source(QMimeData const* data, QByteArray const& token)
{
    return data != nullptr && !token.isEmpty() && data->hasFormat(layer_drag_source_mime_type)
        && data->data(layer_drag_source_mime_type) == token;
}

} // namespace velmor::ui
