// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace zmcli {

// A station's hold on a port, between and beyond the runs of its children:
// an exclusive lock on a file named after the port's device in
// <runtime>/zmconf/claims. Another station does not take a claimed port, and
// zmconf-cli's commands refuse it; the station's own children are let
// through by the lock itself: they inherit its descriptor (its number in
// ZMCONF_CLAIM_FD), and only the holder of the lock can take it again.
class PortClaim {
public:
    PortClaim() = default;
    ~PortClaim();
    PortClaim(const PortClaim &) = delete;
    PortClaim &operator=(const PortClaim &) = delete;

    // False when another process holds the claim (its text, "station NAME
    // (PID n)", in *holder) or the claim file cannot be made.
    bool take(const QByteArray &port, const QString &owner, QString *holder);
    void release();
    bool held() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

    // Whether this process may use the port: nobody claims it, or the
    // descriptor named by ZMCONF_CLAIM_FD holds its claim. Else the holder's
    // text goes into *holder.
    static bool mayUse(const QByteArray &port, QString *holder);

    // The device behind a port name or path, as the claim is named after it.
    static QByteArray deviceOf(const QByteArray &port);

private:
    int m_fd = -1;
};

} // namespace zmcli
