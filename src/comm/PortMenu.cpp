// SPDX-License-Identifier: GPL-3.0-or-later
#include "comm/PortMenu.h"

#include "comm/SerialDevice.h"
#include "core/TerminalMessage.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>

#include <algorithm>

namespace zm {

namespace {

// Escaping comes last so that it covers both the name and the reason: a menu takes a single "&" as
// a shortcut mark, so a port "a&b" becomes "a&&b" and is shown as "a&b". With a reason the text
// reads "ttyS0 (reason)".
QString caption(const QByteArray &name, const QString &reason)
{
    QString text = QString::fromLocal8Bit(name);
    if (!reason.isEmpty())
        text += QStringLiteral(" (") + reason + QLatin1Char(')');
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

PortMenu::PortMenu(TSerialDevice &serial, QMenu *portMenu, QAction *terminalMenu, QLabel *statusPanel,
                   QObject *parent)
    : QObject(parent)
    , m_serial(serial)
    , m_menu(portMenu)
    , m_terminal(terminalMenu)
    , m_status(statusPanel)
    , m_group(new QActionGroup(this))
{
    // Exclusive, so ticking one item unticks the one before; tick() relies on this and never
    // clears a tick itself.
    m_group->setExclusive(true);
    if (m_menu) {
        connect(m_menu, &QMenu::aboutToShow, &serial, &TSerialDevice::PortMenuClick);
        m_menu->setToolTipsVisible(true);
    }
    connect(&serial, &TSerialDevice::portsChanged, this, &PortMenu::rebuild);
    connect(&serial, &TSerialDevice::portChosen, this, &PortMenu::tick);
    connect(&serial, &TSerialDevice::statusChanged, this, &PortMenu::showStatus);
    // Fills the menu from what the port manager holds now, without waiting for the first
    // portsChanged.
    rebuild();
    if (m_terminal) {
        connect(m_terminal, &QAction::triggered, this, &PortMenu::terminalClicked);
        // Stays off until showStatus() meets a status that says EnableTerminal.
        m_terminal->setEnabled(false);
    }
}

// Throws all items away and builds them anew from the port manager's list. Without a menu the
// group is left empty, and tick() then finds nothing to tick.
void PortMenu::rebuild()
{
    const auto old = m_group->actions();
    for (QAction *a : old) {
        m_group->removeAction(a);
        if (m_menu)
            m_menu->removeAction(a);
        // Later: the action being triggered may be one of these.
        a->deleteLater();
    }
    if (!m_menu)
        return;

    const zm::PortChoice chosen = m_serial.PortName();
    const bool waiting = m_serial.WaitingForPort();
    // The portName property is the key tick() searches by. It is set from the same value that
    // ChooseName gets, so tick and choice cannot disagree.
    auto addItem = [this](const QString &text, const zm::PortChoice &name) {
        auto *item = new QAction(text, m_menu);
        item->setCheckable(true);
        // "Отключен" carries no name.
        item->setProperty("portName", name.value_or(QByteArray()));
        m_group->addAction(item);
        m_menu->addAction(item);
        // The item names its port itself: the list may have been read again
        // since the menu was built.
        connect(item, &QAction::triggered, this, [this, name] { m_serial.ChooseName(name); });
        return item;
    };
    addItem(QCoreApplication::translate("zm::PortMenu", "Отключен"), std::nullopt)->setChecked(!chosen);
    const auto &ports = m_serial.Ports();
    for (const zm::SerialDeviceStruct &p : ports) {
        // The chosen port is not looked at when the ports are listed, so its Available is false
        // even while it works. That is why its item gets neither a reason nor the greying that the
        // others take from Available.
        const bool isChosen = p.Name == chosen;
        QAction *item = addItem(caption(p.Name, isChosen ? QString() : p.Reason), p.Name);
        item->setToolTip(p.Description);
        if (isChosen)
            item->setChecked(true);
        else
            item->setEnabled(p.Available);
    }
    // The chosen port stays in sight while it is away, and when it was named
    // by its path.
    if (chosen && std::none_of(ports.begin(), ports.end(),
                               [&](const zm::SerialDeviceStruct &p) { return p.Name == chosen; })) {
        // While waited for, the port reads like "ttyUSB0 (ожидание)" and is greyed; one chosen by
        // its path and not awaited stays enabled under its bare name.
        QAction *item = addItem(
            caption(*chosen, waiting ? QCoreApplication::translate("zm::PortMenu", "ожидание") : QString()),
            chosen);
        item->setChecked(true);
        item->setEnabled(!waiting);
    }
}

// No port is looked up as an empty name, which is what the "Отключен" item carries. setChecked
// does not emit triggered, so ticking here does not choose the port a second time.
void PortMenu::tick(const zm::PortChoice &name)
{
    const auto items = m_group->actions();
    const auto item = std::find_if(items.begin(), items.end(), [&](QAction *a) {
        return a->property("portName").toByteArray() == name.value_or(QByteArray());
    });
    if (item != items.end())
        (*item)->setChecked(true);
}

void PortMenu::showStatus()
{
    if (!m_status)
        return;
    const TSerialDevice::Status &status = m_serial.CurrentStatus();
    m_status->setText(status.text);
    m_status->setToolTip(status.toolTip);
    // Any other value of terminal leaves the command as it was, so a status that only changes the
    // text does not touch it.
    if (status.terminal == TSerialDevice::Status::EnableTerminal) {
        if (m_terminal)
            m_terminal->setEnabled(true);
    } else if (status.terminal == TSerialDevice::Status::DisableTerminal) {
        if (m_terminal)
            m_terminal->setEnabled(false);
        if (zm::ITerminalSink *sink = m_serial.TerminalSink())
            sink->hideTerminal();
    }
}

// The terminal is shown first and the menu's window activated after it, so that the window ends up
// active.
void PortMenu::terminalClicked()
{
    if (zm::ITerminalSink *sink = m_serial.TerminalSink())
        sink->showTerminal();
    if (m_menu && m_menu->parentWidget())
        m_menu->parentWidget()->window()->activateWindow();
}

} // namespace zm
