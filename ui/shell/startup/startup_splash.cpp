/*
 * Builds one frameless dialog that serves both as the start-up splash and as the About box, and
 * runs an update check whose outcome lands in its status line. The start-up form lives on the
 * heap, deletes itself when closed and is shown without blocking; the About form lives on the
 * caller's stack and runs its own event loop. In both, the dialog is built, centred and then given
 * its update check. The object that owns the request decides how long an answer can still arrive,
 * which may be longer than the splash itself exists.
 */
#include "ui/shell/startup/startup_splash.h"

#include "ui/shell/settings/app_settings.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace velmor::ui {

namespace {

// Both shown in the dialog and compared with the manifest. It has to stay dot-separated numbers,
// because a text that does not parse turns an otherwise good manifest into InvalidVersion. Places
// compare as numbers: 0.20 is newer than 0.3, since 20 is greater than 3.
QString const running_version = QStringLiteral("0.20");

// The site that publishes the update manifest: one build setting for both.
QUrl project_home_page()
{
    // Scheme, host and port survive; the manifest's path, query and fragment are cut and the path
    // becomes the root.
    QUrl home = update_manifest_url().adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    home.setPath(QStringLiteral("/"));
    return home;
}

// The selectors match the object names given in the dialog's constructor. Renaming a widget in one
// place only makes it lose its style without any error.
QString const splash_style_sheet = QStringLiteral(
    "QDialog#velmorSplashScreen { background: #171d26; border: 1px solid #3b4655; }"
    "QLabel#splashTitle { color: #f5f8fb; font-size: 42px; font-weight: 800; }"
    "QLabel#splashSubtitle { color: #c9d5e2; font-size: 15px; }"
    "QLabel#splashCredit { color: #edf3f8; font-size: 13px; }"
    "QLabel#splashHome { color: #edf3f8; font-size: 13px; }"
    "QLabel#splashStatus { color: #93a2b3; font-size: 12px; }"
    "QLabel#splashSettingsCaption { color: #edf3f8; font-size: 12px; font-weight: 700; }"
    "QLabel#splashSettingsPath { color: #b7c3d2; font-size: 11px; }"
    "QPushButton#splashOpenSettingsFolderButton { background: #263242; color: #edf3f8;"
    " border: 1px solid #536277; padding: 5px 12px; min-width: 120px; }"
    "QPushButton#splashOpenSettingsFolderButton:hover { background: #304057; }"
    "QPushButton#splashCloseButton { background: #2f7fc1; color: #ffffff; border: 1px solid #63a9df;"
    " padding: 5px 18px; min-width: 74px; }"
    "QPushButton#splashCloseButton:hover { background: #358fd9; }");

// The card on the left: a gradient frame around a small picture of layers on
// a canvas, drawn rather than shipped so it stays sharp at every scale.
class SplashArtwork : public QWidget {
public:
    explicit SplashArtwork(QWidget* parent)
        : QWidget(parent)
    {
        // paintEvent places the inner shapes by fixed pixel offsets, so the picture fits only near
        // this size.
        setFixedSize(210, 270);
    }
    ~SplashArtwork() override = default;

protected:
    // Shapes are painted from back to front, so the order of the calls is the stacking order. Pen
    // and brush stay set until changed, which is why the pen is switched off again after each
    // outlined shape.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        qreal const w = width();
        qreal const h = height();
        QRectF const card(10, 14, w - 20, h - 28);
        QLinearGradient gradient(card.topLeft(), card.bottomRight());
        gradient.setColorAt(0.0, QColor(0x58, 0xaa, 0xeb));
        gradient.setColorAt(0.58, QColor(0x84, 0xd6, 0xa9));
        gradient.setColorAt(1.0, QColor(0xf2, 0xb1, 0x5c));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawRoundedRect(card, 28, 28);
        painter.setBrush(QColor(0x16, 0x1d, 0x27, 230));
        // The inset of 9 on each side leaves the gradient visible as a rim around the dark face,
        // and the smaller corner radius follows the inset.
        painter.drawRoundedRect(card.adjusted(9, 9, -9, -9), 22, 22);

        // At 210 by 270 the card is 190 by 242 at (10, 14), which puts this panel at (44, 44) with
        // a size of 122 by 168. Its right edge is then 166 and its bottom 212.
        QRectF const panel(card.x() + 34, card.y() + 30, card.width() - 68, card.height() - 74);
        painter.setPen(QPen(QColor(0xe7, 0xed, 0xf5), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(QColor(0xf7, 0xf9, 0xfc));
        painter.drawRoundedRect(panel, 16, 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x58, 0xaa, 0xeb));
        painter.drawRoundedRect(QRectF(panel.x() + 20, panel.y() + 20, 54, 46), 11, 11);
        painter.setBrush(QColor(0x84, 0xd6, 0xa9));
        // Measured from the right edge and the middle: x is 166 - 76 = 90 and y is 44 + 84 - 18 =
        // 110, level with the bottom of the blue block (64 + 46).
        painter.drawRoundedRect(QRectF(panel.right() - 76, panel.y() + panel.height() / 2 - 18, 58, 50), 12, 12);
        QPainterPath shape;
        // With the panel above, the corners are (82, 166), (122, 142), (166, 174) and (128, 194),
        // so the rightmost one just reaches the panel's edge.
        shape.moveTo(panel.x() + 38, panel.bottom() - 46);
        shape.lineTo(panel.x() + 78, panel.bottom() - 70);
        shape.lineTo(panel.x() + 122, panel.bottom() - 38);
        shape.lineTo(panel.x() + 84, panel.bottom() - 18);
        shape.closeSubpath();
        painter.fillPath(shape, QColor(0xf2, 0xb1, 0x5c));
        painter.setPen(QPen(QColor(0x18, 0x1f, 0x2a), 5, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        // The wide dark line goes first and the narrower light one on top, leaving a dark edge of
        // one pixel above and below. It runs from x 80 to 148, the light one from 88 to 140, both
        // 14 below the panel.
        painter.drawLine(QPointF(panel.x() + 36, panel.bottom() + 14), QPointF(panel.right() - 18, panel.bottom() + 14));
        painter.setPen(QPen(QColor(0xe8, 0xee, 0xf6), 3, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        painter.drawLine(QPointF(panel.x() + 44, panel.bottom() + 14), QPointF(panel.right() - 26, panel.bottom() + 14));
    }
};

// One class for the start-up splash and the About box: the same card, the
// About box adds where the settings live.
class VelmorSplashDialog : public QDialog {
public:
    VelmorSplashDialog(bool about, QWidget* parent)
        : QDialog(parent,
              about ? (Qt::Dialog | Qt::FramelessWindowHint) : (Qt::SplashScreen | Qt::FramelessWindowHint))
        , about_(about)
    {
        setObjectName(QStringLiteral("velmorSplashScreen"));
        // Only the start-up form is created with new and left to itself. The About form is a local
        // variable, and deleting that on close would free memory that was never allocated on the
        // heap.
        if (!about) {
            setAttribute(Qt::WA_DeleteOnClose);
        }
        setModal(about);
        // The size must be fixed in the constructor, because centre_on_reference reads the
        // dialog's rectangle before it is shown.
        setFixedSize(about ? QSize(650, 410) : QSize(590, 330));
        setStyleSheet(splash_style_sheet);

        auto* root = new QHBoxLayout(this);
        root->setContentsMargins(28, 26, 30, 24);
        root->setSpacing(28);
        root->addWidget(new SplashArtwork(this), 0);

        // Created without a parent; addLayout below hands it to the root layout, which owns it
        // from then on.
        auto* column = new QVBoxLayout;
        column->setContentsMargins(0, 12, 0, 6);
        column->setSpacing(10);
        root->addLayout(column, 1);
        auto plain_label = [this](QString const& name, QString const& text, bool wrap) {
            auto* label = new QLabel(text, this);
            label->setObjectName(name);
            // Plain text matters for the status line, which can show error text from the network:
            // markup in it is displayed as written and not rendered.
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(wrap);
            return label;
        };
        column->addWidget(plain_label(QStringLiteral("splashTitle"), QObject::tr("Velmor"), false));
        column->addWidget(plain_label(QStringLiteral("splashSubtitle"),
            QObject::tr("Open source photo editing. Free forever, no subscriptions."), true));
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color: #3b4655; background: #3b4655;"));
        column->addWidget(line);
        column->addWidget(
            plain_label(QStringLiteral("splashCredit"), QObject::tr("Version %1").arg(running_version), false));
        column->addWidget(
            plain_label(QStringLiteral("splashCredit"), QObject::tr("Made by the Velmor developers."), true));
        // The home page is the update address's site; a build whose address
        // is only the placeholder has no site to send the user to.
        if (update_manifest_url_is_set_up(update_manifest_url())) {
            // The two-argument arg fills both places in one pass, so a percent escape in the
            // address cannot be taken for the second place. Escaping keeps a quote or ampersand
            // from breaking the attribute.
            auto* home = new QLabel(QStringLiteral("<a href=\"%1\" style=\"color:#9ed0ff; text-decoration:none;\">%2</a>")
                                        .arg(project_home_page().toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                            QObject::tr("Project home page")),
                this);
            home->setObjectName(QStringLiteral("splashHome"));
            home->setTextFormat(Qt::RichText);
            home->setTextInteractionFlags(Qt::TextBrowserInteraction);
            home->setOpenExternalLinks(true);
            column->addWidget(home);
        }

        if (about) {
            QString const settings_file = app_settings().fileName();
            // Kept as a member because the button's handler needs it after construction. It stays
            // empty in the start-up form, which has no such button.
            settings_folder_ = QFileInfo(settings_file).absolutePath();
            column->addWidget(
                plain_label(QStringLiteral("splashSettingsCaption"), QObject::tr("Settings file:"), false));
            auto* path = plain_label(QStringLiteral("splashSettingsPath"), QDir::toNativeSeparators(settings_file), true);
            path->setTextInteractionFlags(Qt::TextSelectableByMouse);
            column->addWidget(path);
            auto* row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            auto* open = new QPushButton(QObject::tr("Open Settings Folder"), this);
            open->setObjectName(QStringLiteral("splashOpenSettingsFolderButton"));
            connect(open, &QPushButton::clicked, this, [this] { open_settings_folder(); });
            row->addWidget(open);
            row->addStretch(1);
            column->addLayout(row);
        }
        // Takes up the spare height, so the status row stays at the bottom in both forms.
        column->addStretch(1);

        auto* bottom = new QHBoxLayout;
        bottom->setContentsMargins(0, 0, 0, 0);
        bottom->setSpacing(12);
        // Must exist before begin_update_check is called, which writes to it straight away.
        status_label_ = plain_label(QStringLiteral("splashStatus"),
            about ? QObject::tr("Velmor is ready.") : QObject::tr("Starting workspace..."), true);
        bottom->addWidget(status_label_, 1);
        if (about) {
            auto* close = new QPushButton(QObject::tr("Close"), this);
            close->setObjectName(QStringLiteral("splashCloseButton"));
            connect(close, &QPushButton::clicked, this, &QDialog::accept);
            bottom->addWidget(close);
        }
        column->addLayout(bottom);
    }
    ~VelmorSplashDialog() override = default;

    // Leaves the status line with a final text when no request is made, and otherwise with a
    // waiting text that the answer replaces. The start-up form passes true to respect the user's
    // setting; the About box passes false, as opening it is itself a request. An absent setting
    // counts as enabled.
    void begin_update_check(QObject* request_owner, bool honour_startup_setting,
        std::function<void(UpdateInfo const&)> on_update_available)
    {
        if (honour_startup_setting
            && !app_settings().value(QStringLiteral("updates/checkOnStartup"), true).toBool()) {
            status_label_->setText(QObject::tr("Update checks are disabled."));
            return;
        }
        if (!update_manifest_url_is_set_up(update_manifest_url())) {
            // Said at once: there is nothing to wait for.
            UpdateCheckResult not_set_up;
            not_set_up.status = NotSetUp;
            status_label_->setText(update_check_status_text(not_set_up));
            return;
        }
        status_label_->setText(QObject::tr("Checking for updates..."));
        // The owner may outlive this dialog, so the callback must not hold a bare this. The
        // pointer turns null once the dialog is destroyed and then only the label update is
        // skipped; a found update is still passed on. With no owner given, the dialog owns the
        // request and the answer is dropped with it.
        QPointer<VelmorSplashDialog> guarded(this);
        request_update_check(request_owner != nullptr ? request_owner : this, running_version,
            [guarded, on_update_available = std::move(on_update_available)](UpdateCheckResult const& result) {
                if (guarded && guarded->status_label_ != nullptr) {
                    guarded->status_label_->setText(update_check_status_text(result));
                }
                if (result.update && on_update_available) {
                    on_update_available(*result.update);
                }
            });
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The About box has buttons and selectable text, so a click on its background must not
        // dismiss it. In the start-up form a press that reaches the dialog closes it.
        if (about_) {
            QDialog::mousePressEvent(event);
            return;
        }
        event->accept();
        close();
    }

private:
    void open_settings_folder()
    {
        // The folder may not exist while no setting has been written, so it is created first;
        // mkpath also succeeds when it is already there. Each step runs only if the one before
        // succeeded.
        bool const opened = !settings_folder_.isEmpty() && QDir().mkpath(settings_folder_)
            && QDesktopServices::openUrl(QUrl::fromLocalFile(settings_folder_));
        if (!opened) {
            if (auto* status = findChild<QLabel*>(QStringLiteral("splashStatus"))) {
                // Shares the label with the update check, so an answer arriving later replaces
                // this message.
                status->setText(QObject::tr("Could not open settings folder."));
            }
        }
    }

    bool about_ = false;
    QLabel* status_label_ = nullptr;
    QString settings_folder_;
};

// Uses the window that contains the parent, which may be a nested widget, and falls back to the
// primary screen. With neither, the rectangle stays invalid and the dialog is not moved. On a 1920
// by 1080 area at the origin, a 590 by 330 splash goes to (959 - 294, 539 - 164) = (665, 375).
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
    QWidget* parent, std::function<void(UpdateInfo const&)> on_update_available, std::function<void()> on_closed)
{
    auto* splash = new VelmorSplashDialog(false, parent);
    centre_on_reference(*splash, parent);
    splash->show();
    splash->raise();
    // Paint now rather than after the main window's first paint, which the
    // event loop takes first and which can take a few hundred milliseconds:
    // until then the mapped splash would be an empty black rectangle.
    splash->repaint();
    // The parent owns the request so that it survives the splash, which is usually gone after a
    // few seconds; the network may take longer.
    splash->begin_update_check(parent, true, std::move(on_update_available));
    if (on_closed) {
        // Closing, not destruction: when the parent window is torn down it takes the splash
        // with it, and by then the window is only half an object and must not be called.
        QObject::connect(splash, &QDialog::finished, splash, [on_closed] { on_closed(); });
    }
    // The splash is the timer's context, so if a click has already closed and deleted it, the
    // timer never fires on a dead object.
    QTimer::singleShot(3500, Qt::CoarseTimer, splash, [splash] { splash->close(); });
}

void show_about_splash(QWidget* parent)
{
    VelmorSplashDialog dialog(true, parent);
    centre_on_reference(dialog, parent);
    // The request only starts here; its answer is delivered by the event loop that exec runs. The
    // dialog owns it, so closing the box drops an answer still on its way.
    dialog.begin_update_check(&dialog, false, {});
    dialog.exec();
}

} // namespace velmor::ui
