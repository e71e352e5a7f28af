#include "ui/dialogs/export/image_save_options_dialog.h"

#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/settings/app_settings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QSpinBox>

#include <vector>

namespace velmor::ui {

namespace {

QString tr(char const* source)
{
    return QCoreApplication::translate("velmor::ui::ImageSaveOptionsDialog", source);
}

bool is_jpeg(QString const& extension)
{
    return extension == QLatin1String("jpg") || extension == QLatin1String("jpeg");
}

bool is_icon(QString const& extension)
{
    return extension == QLatin1String("ico") || extension == QLatin1String("cur");
}

} // namespace

std::optional<ImageSaveOptions> prompt_image_save_options(QWidget* parent, QString const& extension,
    ImageSaveOptions const& starting, bool with_export_scale)
{
    bool const jpeg = is_jpeg(extension);
    bool const icon = is_icon(extension);
    if (!jpeg && !icon && !with_export_scale) {
        return starting;
    }
    QDialog dialog(parent);
    dialog.setObjectName(jpeg ? QStringLiteral("jpegOptionsDialog")
            : icon            ? QStringLiteral("iconOptionsDialog")
                              : QStringLiteral("exportScaleOptionsDialog"));
    dialog.setWindowTitle(jpeg ? tr("JPEG Options") : icon ? tr("Icon Options") : tr("Export Options"));
    auto* form = new QFormLayout(&dialog);
    QSpinBox* quality = nullptr;
    if (jpeg) {
        quality = new QSpinBox(&dialog);
        quality->setObjectName(QStringLiteral("jpegQualitySpin"));
        quality->setRange(0, 100);
        quality->setValue(starting.jpeg_quality);
        form->addRow(tr("Quality"), quality);
    }
    std::vector<std::pair<int, QCheckBox*>> sizes;
    if (icon) {
        auto* row = new QHBoxLayout;
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            auto* box = new QCheckBox(QStringLiteral("%1").arg(size), &dialog);
            box->setObjectName(QStringLiteral("iconSize%1Check").arg(size));
            box->setChecked(std::find(starting.ico_sizes.begin(), starting.ico_sizes.end(), size) != starting.ico_sizes.end());
            row->addWidget(box);
            sizes.emplace_back(size, box);
        }
        form->addRow(tr("Sizes"), row);
    }
    QSpinBox* scale = nullptr;
    if (with_export_scale) {
        scale = new QSpinBox(&dialog);
        scale->setObjectName(QStringLiteral("exportScaleSpin"));
        scale->setRange(1, 16);
        scale->setSuffix(QStringLiteral("x"));
        scale->setValue(std::max(1, app_settings().value(QStringLiteral("saveOptions/exportScale"), 1).toInt()));
        form->addRow(tr("Scale"), scale);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (exec_dialog(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    ImageSaveOptions chosen = starting;
    if (quality != nullptr) {
        chosen.jpeg_quality = quality->value();
    }
    if (icon) {
        std::vector<int> picked;
        for (auto const& [size, box] : sizes) {
            if (box->isChecked()) {
                picked.push_back(size);
            }
        }
        // No size at all would write no icon: keep the starting sizes then.
        if (!picked.empty()) {
            chosen.ico_sizes = picked;
        }
    }
    if (scale != nullptr) {
        chosen.export_scale = scale->value();
        app_settings().setValue(QStringLiteral("saveOptions/exportScale"), scale->value());
    } else {
        chosen.export_scale = 1;
    }
    return chosen;
}

} // namespace velmor::ui
