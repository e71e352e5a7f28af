#include "ui/main_window/commands/layers/layer_names.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace velmor::ui {
namespace {

void collect_names(std::vector<Layer> const& layers, std::set<std::string>& names)
{
    for (Layer const& layer : layers) {
        names.insert(layer.name());
        collect_names(layer.children(), names);
    }
}

} // namespace

std::set<std::string> collect_layer_names(Document const& document)
{
    std::set<std::string> names;
    collect_names(document.layers(), names);
    return names;
}

QString default_new_layer_name(Document const& document)
{
    std::set<std::string> const names = collect_layer_names(document);
    QString const pattern = QCoreApplication::translate("QObject", "Layer %1");
    for (std::size_t n = document.layers().size() + 1;; ++n) {
        QString const candidate = pattern.arg(static_cast<qulonglong>(n));
        if (!names.contains(candidate.toStdString())) {
            return candidate;
        }
    }
}

QString default_new_folder_name(Document const& document)
{
    std::set<std::string> const names = collect_layer_names(document);
    QString const pattern = QCoreApplication::translate("velmor::ui::MainWindow", "Folder %1");
    for (qulonglong n = 1;; ++n) {
        QString const candidate = pattern.arg(n);
        if (!names.contains(candidate.toStdString())) {
            return candidate;
        }
    }
}

QString unique_layer_copy_name(QString const& name, std::set<std::string>& taken)
{
    static QRegularExpression const suffix(QStringLiteral(" copy( \\d+)?$"),
        QRegularExpression::CaseInsensitiveOption);
    QString base = name;
    base.remove(suffix);
    QString candidate = base + QStringLiteral(" copy");
    for (int n = 2; taken.contains(candidate.toStdString()); ++n) {
        candidate = base + QStringLiteral(" copy %1").arg(n);
    }
    taken.insert(candidate.toStdString());
    return candidate;
}

} // namespace velmor::ui
