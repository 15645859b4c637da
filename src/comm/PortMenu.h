// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Line.h"

#include <QObject>
#include <QPointer>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class TSerialDevice;

namespace zm {

// The window's view of the port manager: the " Порт " menu ("Отключен", then
// every port of the device map, a port that cannot be chosen greyed out with
// the reason, the chosen port ticked and kept in sight while it is away), the
// port's status panel and the " Терминал " command, which is usable while a
// port is open. Opening the menu reads the device map again; choosing an
// item chooses its port. Any of the widgets may be null.
class PortMenu : public QObject {
    Q_OBJECT
public:
    PortMenu(TSerialDevice &serial, QMenu *portMenu, QAction *terminalMenu, QLabel *statusPanel,
             QObject *parent = nullptr);

private:
    void rebuild();
    void tick(const zm::PortChoice &name);
    void showStatus();
    void terminalClicked();

    TSerialDevice &m_serial;
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_terminal;
    QPointer<QLabel> m_status;
    QActionGroup *m_group;
};

} // namespace zm
