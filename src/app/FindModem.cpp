// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FindModem.h"

#include "comm/SerialDevice.h"
#include "core/Prompter.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QInputDialog>
#include <QMenu>

namespace zm {

namespace {

// Adds a search command to the port menu and turns its outcome into a chosen port and a message
// box. A click hands the candidate ports to the finder and returns; the finder's signal later
// brings control to the second half, which picks a modem, selects its port and announces the end.
// The two halves share the tried port names and the port selected at the start. The serial device
// and the prompter are fetched through getters at each use, and either may be null.
QString caption()
{
    return QCoreApplication::translate("zm::FindModem", "Поиск модема");
}

// The two-argument arg() fills both places in one pass, so a percent sign inside the model text is
// not taken for a placeholder.
QString modemAndPort(const PortProbe &probe)
{
    return QCoreApplication::translate("zm::FindModem", "%1 на порту %2")
        .arg(QString::fromLatin1(probe.model), QString::fromLocal8Bit(probe.port));
}

} // namespace

FindModemCommand::FindModemCommand(QMenu *portMenu, QWidget *window, SerialGetter serial,
                                   PrompterGetter prompter)
    : QObject(window)
    , m_window(window)
    , m_serial(std::move(serial))
    , m_prompter(std::move(prompter))
    , m_choose([this](const std::vector<PortProbe> &found) { return runChooser(found); })
    , m_menu(portMenu)
    , m_separator(new QAction(portMenu))
    , m_item(new QAction(QCoreApplication::translate("zm::FindModem", "&Найти модем"), portMenu))
{
    m_item->setObjectName(QStringLiteral("FindModemItem"));
    m_separator->setSeparator(true);
    portMenu->addAction(m_separator);
    portMenu->addAction(m_item);
    connect(m_item, &QAction::triggered, this, &FindModemCommand::FindModemClick);
    connect(&m_finder, &PortFinder::finished, this, &FindModemCommand::searched);
}

void FindModemCommand::followPorts(TSerialDevice *serial)
{
    // Removing and re-adding moves an action to the menu's end; the separator goes first so that
    // it stays above the item.
    auto keepLast = [this] {
        for (QAction *action : {m_separator, m_item}) {
            m_menu->removeAction(action);
            m_menu->addAction(action);
        }
    };
    // Connected after the menu's own view, so this runs once it is rebuilt.
    connect(serial, &TSerialDevice::portsChanged, this, keepLast);
    keepLast();
}

QString FindModemCommand::whereToChoose()
{
    return QCoreApplication::translate("zm::FindModem",
                                       "Порт выбирается в меню «Порт» (там же «Найти модем»).");
}

void FindModemCommand::FindModemClick()
{
    // With no device or a search already running this returns without emitting finished().
    TSerialDevice *serial = m_serial();
    if (!serial || m_finder.running())
        return;
    const std::vector<SerialDeviceStruct> ports = portsToTry(serial->PortName());
    m_tried.clear();
    for (const SerialDeviceStruct &port : ports)
        m_tried << QString::fromLocal8Bit(port.Name);
    // Here finished() is emitted before the click handler returns, so a listener must be connected
    // beforehand. The cursor and the item are still untouched and need no restoring.
    if (ports.empty()) {
        tell(QCoreApplication::translate("zm::FindModem", "Модем не найден") + QStringLiteral("\n\n") +
                 QCoreApplication::translate("zm::FindModem", "Свободных портов нет."),
             MsgError);
        Q_EMIT finished();
        return;
    }
    m_portAtStart = serial->PortName();
    m_item->setEnabled(false);
    // Override cursors stack: this one is paired with the single restore in searched().
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_finder.start(ports, m_timeoutMs);
}

void FindModemCommand::searched()
{
    QApplication::restoreOverrideCursor();
    m_item->setEnabled(true);
    const std::vector<PortProbe> found = m_finder.answered();
    TSerialDevice *serial = m_serial();
    // A port the operator chose meanwhile is not taken away again.
    if (serial && serial->PortName() != m_portAtStart)
        serial = nullptr;
    // One answer gives index 0 without asking; with three, the chooser returns 0 to 2, or -1 for
    // none, which leaves the port as it is.
    int index = -1;
    if (found.size() == 1)
        index = 0;
    else if (found.size() > 1)
        index = m_choose(found);
    if (found.empty()) {
        tell(QCoreApplication::translate("zm::FindModem", "Модем не найден") + QStringLiteral("\n\n") +
                 QCoreApplication::translate("zm::FindModem", "Опрошены порты: %1.")
                     .arg(m_tried.join(QStringLiteral(", "))),
             MsgError);
    } else if (index >= 0 && index < static_cast<int>(found.size()) && serial) {
        const PortProbe &probe = found[static_cast<size_t>(index)];
        // Chosen as the menu chooses it: the dialogue polls it at once.
        if (serial->ChoosePort(probe.port))
            tell(QCoreApplication::translate("zm::FindModem", "Найден модем %1.").arg(modemAndPort(probe)),
                 MsgPlain);
    }
    Q_EMIT finished();
}

// Items keep the order of the answers, so an item's position is also its index in found.
int FindModemCommand::runChooser(const std::vector<PortProbe> &found)
{
    QStringList items;
    for (const PortProbe &probe : found)
        items << modemAndPort(probe);
    bool ok = false;
    const QString chosen = QInputDialog::getItem(
        m_window, caption(),
        QCoreApplication::translate("zm::FindModem", "Найдено модемов: %1. Выберите один:").arg(found.size()),
        items, 0, false, &ok);
    return ok ? static_cast<int>(items.indexOf(chosen)) : -1;
}

void FindModemCommand::tell(const QString &text, int type)
{
    if (IPrompter *prompter = m_prompter())
        prompter->message(text, caption(), type);
}

} // namespace zm
