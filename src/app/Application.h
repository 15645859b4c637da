// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

namespace zm {

// An exception that escapes an event handler is shown in a standard error
// box and the message loop goes on.
class Application : public QApplication {
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
    static void showException(const char *what);
};

} // namespace zm
