// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Settings of both models as the simulator stores them, as the modem lists
// them, and as the main window shows them (Session::describe() form).
namespace zm::e2e {

// Stored settings far from the factory ones, in the simulator's state format.
inline const QByteArray kZm21State =
    "ZM-21\n*B11\n*R2\n*H3\n*G5\n*N1\n*M1\n*D0\n*P2\n*F1\n*E0\n*K17\n*L200\n*T15\n"
    "*A#5#17#200\n";
inline const QByteArray kZm23State = "ZM-23\n*B5\n*R3\n*G25\n*V1\n*M1\n*F0\n*T63\n*A-\n*A5:0\n*A120:4\n";

// The same settings as a settings list the way the modem reads them out.
inline const QByteArray kZm21List =
    "\r\n*B11 *R2 *H3 *G5 *N1 *M1 *D0 *P2 *F1 *E0 *K17 *L200 *T15 *A#5#17#200\r\n";
inline const QByteArray kZm23List = "\r\n*B5 *R3 *G25 *V1 *M1 *F0 *T63\r\nA5:0 A120:4 \r\n";

// What the window shows for those settings.
inline const QStringList kZm21Shown = {
    QStringLiteral("SpeedUART=19200"),
    QStringLiteral("SpeedRadiochannel=4800"),
    QStringLiteral("VoltageInput=400"),
    QStringLiteral("VoltageOutput=200 (400)"),
    QStringLiteral("FrameSizeBox=32 (disabled)"),
    QStringLiteral("ExchangeMode=Буферизация кадров"),
    QStringLiteral("SelectUART=RS-485"),
    QStringLiteral("ParityControl=Проверка нечетности"),
    QStringLiteral("AutoRTSCTS=ticked (disabled)"),
    QStringLiteral("#9=*E0"),
    QStringLiteral("#10=*K17"),
    QStringLiteral("#11=*L200"),
    QStringLiteral("StartUpTimeEdit=300"),
    QString::fromUtf8("AddressExchange=c адресным листом"),
    QStringLiteral("AddressStringGrid=5; 17; 200"),
};
inline const QStringList kZm23Shown = {
    QStringLiteral("SpeedUART=38400"),
    QStringLiteral("SpeedRadiochannel=300"),
    QStringLiteral("VoltageOutputSpin=250"),
    QString::fromUtf8("AddressExchange=c адресным листом"),
    QStringLiteral("ExchangeMode=Буферизация кадров"),
    QStringLiteral("AutoRTSCTS=cleared"),
    QStringLiteral("StartUpTimeEdit=1260"),
    QStringLiteral("AddressStringGrid=5 1200; 120 9600"),
    QStringLiteral("SelectUART=RS-232 (disabled)"),
};

// What the window shows for the modem's factory settings, which are also
// the program's defaults of that model.
inline const QStringList kZm21Factory = {
    QStringLiteral("SpeedUART=9600"),
    QStringLiteral("SpeedRadiochannel=1200"),
    QStringLiteral("VoltageInput=Соответствует радиостанции"),
    QStringLiteral("VoltageOutput=Соответствует радиостанции"),
    QStringLiteral("FrameSizeBox=250"),
    QStringLiteral("ExchangeMode=\"Прозрачный режим\""),
    QStringLiteral("SelectUART=RS-232"),
    QStringLiteral("ParityControl=Проверка отсутствует"),
    QStringLiteral("AutoRTSCTS=cleared"),
    QStringLiteral("#9=*E1"),
    QStringLiteral("#10=*K0"),
    QStringLiteral("#11=*L0"),
    QStringLiteral("StartUpTimeEdit=Соответствует радиостанции"),
    QString::fromUtf8("AddressExchange=cо всеми"),
    QStringLiteral("AddressStringGrid= (disabled)"),
};
inline const QStringList kZm23Factory = {
    QStringLiteral("SpeedUART=9600"),
    QStringLiteral("SpeedRadiochannel=1200"),
    QStringLiteral("VoltageOutputSpin=Соответствует радиостанции"),
    QString::fromUtf8("AddressExchange=cо всеми"),
    QStringLiteral("ExchangeMode=\"Прозрачный режим\""),
    QStringLiteral("AutoRTSCTS=ticked"),
    QStringLiteral("StartUpTimeEdit=Соответствует радиостанции"),
    QStringLiteral("AddressStringGrid="),
};

} // namespace zm::e2e
