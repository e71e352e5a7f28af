#include "ui/shell/startup/startup_splash.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace velmor::ui {

namespace {

class VelmorSplashDialog : public QDialog {
public:
    explicit VelmorSplashDialog(QWidget* parent)
        : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    {
        setObjectName(QStringLiteral("velmorSplashScreen"));
        setAttribute(Qt::WA_DeleteOnClose);
        setFixedSize(590, 330);
        setStyleSheet(QStringLiteral("QDialog#velmorSplashScreen { background: #171d26; border: 1px solid #3b4655; }"
                                     "QLabel#splashTitle { color: #f5f8fb; font-size: 42px; font-weight: 800; }"
                                     "QLabel#splashSubtitle { color: #c9d5e2; font-size: 15px; }"
                                     "QLabel#splashCredit { color: #edf3f8; font-size: 13px; }"
                                     "QLabel#splashStatus { color: #93a2b3; font-size: 12px; }"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(28, 38, 30, 24);
        column->setSpacing(10);
        auto add_label = [&](QString const& name, QString const& text) {
            auto* label = new QLabel(text, this);
            label->setObjectName(name);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            column->addWidget(label);
            return label;
        };
        add_label(QStringLiteral("splashTitle"), QStringLiteral("Velmor"));
        add_label(QStringLiteral("splashSubtitle"),
            QCoreApplication::translate("QObject", "Open source photo editing. Free forever, no subscriptions."));
        add_label(QStringLiteral("splashCredit"),
            QCoreApplication::translate("QObject", "Version %1").arg(QCoreApplication::applicationVersion()));
        column->addStretch(1);
        add_label(QStringLiteral("splashStatus"), QCoreApplication::translate("QObject", "Starting workspace..."));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        close();
    }
};

void centre_on_reference(QDialog& dialog, QWidget* parent)
{
    QRect reference;
    if (parent != nullptr && parent->window() != nullptr) {
        reference = parent->window()->frameGeometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        reference = screen->availableGeometry();
    }
    if (reference.isValid()) {
        dialog.move(reference.center() - dialog.rect().center());
    }
}

} // namespace

void show_startup_splash(
    QWidget* parent, std::function<void(UpdateInfo const&)> /*on_update_available*/, std::function<void()> on_closed)
{
    auto* splash = new VelmorSplashDialog(parent);
    centre_on_reference(*splash, parent);
    if (on_closed) {
        QObject::connect(splash, &QObject::destroyed, [on_closed] { on_closed(); });
    }
    splash->show();
    splash->raise();
    QTimer::singleShot(3500, Qt::CoarseTimer, splash, [splash] { splash->close(); });
}

} // namespace velmor::ui
