#pragma once

#include <QString>
#include <QUrl>

namespace velmor::ui {

// One published release newer than the running one.
struct UpdateInfo {
    QString platform;
    QString version;
    QUrl download_url;
};

} // namespace velmor::ui
