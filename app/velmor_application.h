#pragma once

#include <QApplication>
#include <QList>
#include <QProxyStyle>
#include <QString>

#include <functional>

namespace velmor::app {

// The application object. File-open events (sent by the desktop when the
// user opens a file with the program) are queued until the window installs
// its handler, so none is lost during start-up.
class VelmorApplication : public QApplication {
public:
    VelmorApplication(int& argc, char** argv);
    ~VelmorApplication() override;

    std::function<void(QString const&)> file_open_handler;
    QList<QString> pending_file_opens;

    // The files a new window opens in one call: the command line's first,
    // then those of the file-open events queued meanwhile (the queue empties).
    QList<QString> take_start_files(QList<QString> command_line_files);

protected:
    bool event(QEvent* event) override;
};

// The platform's style with four interaction hints of the editor: a quicker
// tool-button menu, sliders that jump to the click, growing form fields and
// left-aligned form labels.
class InteractionHintsStyle : public QProxyStyle {
public:
    InteractionHintsStyle();

    int styleHint(StyleHint hint, QStyleOption const* option = nullptr, QWidget const* widget = nullptr,
        QStyleHintReturn* return_data = nullptr) const override;
};

} // namespace velmor::app
