// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "comm/PortFinder.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;
class TSerialDevice;

namespace zm {

class IPrompter;

// " Порт " → "Найти модем" (and `zmconf --port auto`): every free port is
// polled at once (PortFinder); the one whose modem answers is chosen as if
// picked in the menu, and a box says which. None: a box says so and names
// the ports tried. Several: the operator picks one from the list. The ports
// are opened only now, never while the menu is merely looked at.
class FindModemCommand : public QObject {
    Q_OBJECT
public:
    using SerialGetter = std::function<TSerialDevice *()>;
    using PrompterGetter = std::function<IPrompter *()>;
    // Gives the index of the modem chosen among several, or -1 for none.
    using Chooser = std::function<int(const std::vector<PortProbe> &found)>;

    // The item goes into portMenu, after a separator.
    FindModemCommand(QMenu *portMenu, QWidget *window, SerialGetter serial, PrompterGetter prompter);
    // The menu lists "Отключен" and the ports first, rebuilt whenever they
    // change: the item is kept below them.
    void followPorts(TSerialDevice *serial);

    void setChooser(Chooser chooser) { m_choose = std::move(chooser); }
    void setTimeout(int ms) { m_timeoutMs = ms; }

    // Starts the search; the result comes once the ports have answered or
    // their time is up. Does nothing while one is under way.
    void FindModemClick();
    bool searching() const { return m_finder.running(); }
    QAction *item() const { return m_item; }
    // Where the window's port is chosen, for the box that finds none chosen.
    static QString whereToChoose();

Q_SIGNALS:
    // The search is over (whatever it found, and after its box).
    void finished();

private:
    void searched();
    int runChooser(const std::vector<PortProbe> &found);
    void tell(const QString &text, int type);

    QWidget *m_window;
    SerialGetter m_serial;
    PrompterGetter m_prompter;
    Chooser m_choose;
    QMenu *m_menu;
    QAction *m_separator;
    QAction *m_item;
    PortFinder m_finder;
    int m_timeoutMs = kProbeMs;
    QStringList m_tried;
    zm::PortChoice m_portAtStart;
};

} // namespace zm
