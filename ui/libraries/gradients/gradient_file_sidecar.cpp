#include "ui/libraries/gradients/gradient_file_sidecar.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmor::ui {
namespace {

QString const gradients_key = QStringLiteral("gradients");
QString const removed_key = QStringLiteral("removed");

GradientFileMember member_from_object(QJsonObject const& object)
{
    GradientFileMember member;
    member.removed = object.value(removed_key).toBool(false);
    member.name = object.value(QStringLiteral("name")).toString().trimmed();
    member.folder = object.value(QStringLiteral("folder")).toString().trimmed();
    return member;
}

} // namespace

QByteArray gradient_file_sidecar_bytes(std::vector<GradientFileMember> const& members)
{
    QJsonArray list;
    for (GradientFileMember const& member : members) {
        QJsonObject object;
        if (member.removed) {
            object.insert(removed_key, true);
        } else {
            object.insert(QStringLiteral("name"), member.name);
            object.insert(QStringLiteral("folder"), member.folder);
        }
        list.append(object);
    }
    QJsonObject document;
    document.insert(gradients_key, list);
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

std::optional<std::vector<std::optional<GradientFileMember>>> read_gradient_file_sidecar(QByteArray const& bytes)
{
    QJsonParseError parse_error;
    QJsonDocument const document = QJsonDocument::fromJson(bytes, &parse_error);
    if (parse_error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    QJsonObject const object = document.object();
    std::vector<std::optional<GradientFileMember>> members;
    if (!object.contains(gradients_key)) {
        members.push_back(member_from_object(object));
        return members;
    }
    for (QJsonValue const& value : object.value(gradients_key).toArray()) {
        members.push_back(value.isObject() ? std::optional(member_from_object(value.toObject())) : std::nullopt);
    }
    return members;
}

} // namespace velmor::ui
