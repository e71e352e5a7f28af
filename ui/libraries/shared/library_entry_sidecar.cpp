#include "ui/libraries/shared/library_entry_sidecar.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace velmor::ui {

QByteArray library_entry_sidecar_bytes(QString const& id, QString const& source_id, QString const& name,
    QString const& folder)
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), id);
    if (!source_id.isEmpty()) {
        object.insert(QStringLiteral("sourceId"), source_id);
    }
    object.insert(QStringLiteral("name"), name);
    QString const trimmed_folder = folder.trimmed();
    if (!trimmed_folder.isEmpty()) {
        object.insert(QStringLiteral("folder"), trimmed_folder);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

bool read_library_entry_sidecar(QByteArray const& bytes, QString& id, QString& source_id, QString& name,
    QString& folder)
{
    QJsonParseError parse_error;
    QJsonDocument const document = QJsonDocument::fromJson(bytes, &parse_error);
    if (parse_error.error != QJsonParseError::NoError || !document.isObject()) {
        return false;
    }
    QJsonObject const object = document.object();
    QString const stored_id = object.value(QStringLiteral("id")).toString();
    if (!stored_id.isEmpty()) {
        id = stored_id;
    }
    source_id = object.value(QStringLiteral("sourceId")).toString();
    QString const stored_name = object.value(QStringLiteral("name")).toString().trimmed();
    if (!stored_name.isEmpty()) {
        name = stored_name;
    }
    folder = object.value(QStringLiteral("folder")).toString().trimmed();
    return true;
}

} // namespace velmor::ui
