// SPDX-License-Identifier: GPL-3.0-or-later
// Configuration files through the " Файл " menu with the file choice
// scripted: saved from one model, loaded with and without a modem connected.
#include "ModelSettings.h"
#include "Session.h"
#include "SimProcess.h"

#include "app/ConfigFileCommands.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using zm::e2e::kWaitMs;
using zm::e2e::kZm21Factory;
using zm::e2e::Session;
using zm::e2e::SimProcess;

class E2eConfig : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openConfig_takesFileOnlyOfTheConnectedModel_data();
    void openConfig_takesFileOnlyOfTheConnectedModel();
};

void E2eConfig::openConfig_takesFileOnlyOfTheConnectedModel_data()
{
    QTest::addColumn<QString>("fileModel");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("modem");
    QTest::addColumn<bool>("refused");

    QTest::newRow("ZM-23 file, no modem: the window becomes ZM-23")
        << QStringLiteral("ZM-23") << zm::e2e::kZm23List << zm::e2e::kZm23Shown << QByteArray() << false
        << false;
    QTest::newRow("ZM-23 file, ZM-21 connected: refused")
        << QStringLiteral("ZM-23") << zm::e2e::kZm23List << zm::e2e::kZm23Shown << QByteArray() << true
        << true;
    QTest::newRow("ZM-21 file, ZM-21 connected: loaded and written")
        << QStringLiteral("ZM-21") << zm::e2e::kZm21List << zm::e2e::kZm21Shown << zm::e2e::kZm21State << true
        << false;
}

void E2eConfig::openConfig_takesFileOnlyOfTheConnectedModel()
{
    QFETCH(QString, fileModel);
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, shown);
    QFETCH(QByteArray, stored);
    QFETCH(bool, modem);
    QFETCH(bool, refused);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.cfg"));
    SimProcess sim;
    Session s;
    QVERIFY(s.show());
    zm::ConfigFileCommands *commands = s.form->configCommands();
    commands->setSavePathChooser([&path] { return path; });
    commands->setOpenPathChooser([&path] { return path; });

    // The file: the window's settings in the file's model, saved with no modem.
    if (fileModel == QStringLiteral("ZM-23"))
        s.form->_ZM23->trigger();
    s.takeSettings(settings);
    QCOMPARE(s.describeLike(shown), shown);
    s.form->Item_Save->trigger();
    QVERIFY(QFile::exists(path));
    QVERIFY(QFile(path).size() > 0);

    // Back to the ZM-21 defaults: by the menu, or by the factory reset,
    // which with no modem only rebuilds the window's model.
    if (fileModel == QStringLiteral("ZM-23"))
        s.form->_ZM21->trigger();
    else
        s.form->ButtonReset->click();
    QCOMPARE(s.state.Params.ModemType, QByteArray("ZM-21"));
    QCOMPARE(s.describeLike(kZm21Factory), kZm21Factory);

    if (modem) {
        QVERIFY2(sim.start({QStringLiteral("--state"), sim.statePath()}), qPrintable(sim.error()));
        QVERIFY(s.choosePort(sim));
        QVERIFY(s.waitReady());
    }

    s.form->Item_Open->trigger();
    if (refused) {
        QCOMPARE(s.prompter.boxes.size(), 1);
        QCOMPARE(s.prompter.boxes[0].text, QStringLiteral("Файл конфигурации другого модема"));
        QCOMPARE(s.prompter.boxes[0].caption, QStringLiteral("Ошибка!"));
        QCOMPARE(s.prompter.boxes[0].type, int(zm::MsgError));
        QCOMPARE(s.state.Params.ModemType, QByteArray("ZM-21"));
        QCOMPARE(s.describeLike(kZm21Factory), kZm21Factory);
        QVERIFY(s.state.Dialogue.CommandMode);
        return;
    }
    QVERIFY(s.prompter.boxes.isEmpty());
    QCOMPARE(s.state.Params.ModemType, fileModel.toLatin1());
    QCOMPARE(s.describeLike(shown), shown);
    if (!modem)
        return;

    // What came from the file goes to the modem and is stored there.
    s.form->ButtonWrite->click();
    QTRY_VERIFY_WITH_TIMEOUT(sim.received().contains("AT&W\r"), 2 * kWaitMs);
    QVERIFY(s.waitReady());
    QCOMPARE(sim.readState(), stored);
    QVERIFY(s.prompter.boxes.isEmpty());
}

ZM_E2E_MAIN(E2eConfig)

#include "tst_e2e_config.moc"
