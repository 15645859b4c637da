// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"

#include <QIcon>
#include <QMessageBox>
#include <exception>

namespace zm {

// Sets the application's identity and keeps the event loop running when a handler throws: notify
// wraps the delivery of each event and passes the exception's text to showException, which waits
// in a modal box.
Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("zmconf"));
    setApplicationVersion(QStringLiteral(ZM_VERSION));
    setOrganizationName(QString());
    setOrganizationDomain(QString());
    // Wayland compositors match a window to its menu entry (name, icon) by this.
    setDesktopFileName(QStringLiteral("org.example.zmconf"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("zmconf")));
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        showException(e.what());
    } catch (...) {
        showException("unknown exception");
    }
    // After an exception the event is reported as not handled.
    return false;
}

void Application::showException(const char *what)
{
    QMessageBox box(QMessageBox::Critical, applicationName(), QString::fromLocal8Bit(what), QMessageBox::Ok);
    // Markup in the exception's text is shown literally.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace zm
