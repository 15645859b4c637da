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
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

using zm::e2e::kWaitMs;
using zm::e2e::kZm21Factory;
using zm::e2e::Session;
using zm::e2e::SimProcess;

// Drives saving, opening, reading and writing of settings with the file dialogs replaced by fixed
// paths, and checks the message boxes, the window's values and the bytes the simulated modem
// receives. One test carries a file from one window state to another and on to a modem, or has it
// refused for being of another model. The other feeds in values the model does not have and
// follows them up to the next write. Both set the window to known values first, so that a value
// taken from the source can be told from one that was kept.
class E2eConfig : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openConfig_takesFileOnlyOfTheConnectedModel_data();
    void openConfig_takesFileOnlyOfTheConnectedModel();
    void valuesTheModelLacks_namedInOneBoxAndNeverSent_data();
    void valuesTheModelLacks_namedInOneBoxAndNeverSent();
};

// `settings` is what the window is given before saving, `shown` what it must then display, and
// `stored` the simulator's state after the write. `stored` matters only when a modem is connected
// and the file is accepted; the other two cases end earlier and leave it empty.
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

// Goes through save, return to the factory values, optional connection, open, and write. The file
// is made by the window itself, so the same `shown` list serves both before saving and after
// loading.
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
    // Declared before the session, so it is destroyed after the window. It is started only in the
    // cases with a modem.
    SimProcess sim;
    Session s;
    QVERIFY(s.show());
    zm::ConfigFileCommands *commands = s.form->configCommands();
    commands->setSavePathChooser([&path] { return path; });
    commands->setOpenPathChooser([&path] { return path; });

    // The file: the window's settings in the file's model, saved with no modem.
    if (fileModel == QStringLiteral("ZM-23"))
        s.window().chooseZm23();
    s.takeSettings(settings);
    // Checked before saving: if the settings had not been taken, the file would be wrong and the
    // later failure misleading.
    QCOMPARE(s.describeLike(shown), shown);
    s.window().save();
    QVERIFY(QFile::exists(path));
    QVERIFY(QFile(path).size() > 0);

    // Back to the ZM-21 defaults: by the menu, or by the factory reset,
    // which with no modem only rebuilds the window's model.
    if (fileModel == QStringLiteral("ZM-23"))
        s.window().chooseZm21();
    else
        s.window().reset();
    QCOMPARE(s.state.Params.ModemType(), QByteArray("ZM-21"));
    // Without this the final comparison could pass simply because the window had kept the saved
    // values.
    QCOMPARE(s.describeLike(kZm21Factory), kZm21Factory);

    if (modem) {
        // Connected only now, after the file is saved and the window is back to ZM-21, so none of
        // the steps above sends anything to it.
        QVERIFY2(sim.start({QStringLiteral("--state"), sim.statePath()}), qPrintable(sim.error()));
        QVERIFY(s.choosePort(sim));
        QVERIFY(s.waitReady());
    }

    s.window().open();
    if (refused) {
        QCOMPARE(s.prompter.boxes.size(), 1);
        // The design's text, and both models on a line of their own.
        QCOMPARE(s.prompter.boxes[0].text,
                 QStringLiteral("Файл конфигурации другого модема\n\nФайл: ZM-23, модем: ZM-21"));
        QCOMPARE(s.prompter.boxes[0].caption, QStringLiteral("Ошибка!"));
        QCOMPARE(s.prompter.boxes[0].type, int(zm::MsgError));
        // A refused file changes nothing: the model and the factory values stay, and the modem
        // remains in command mode.
        QCOMPARE(s.state.Params.ModemType(), QByteArray("ZM-21"));
        QCOMPARE(s.describeLike(kZm21Factory), kZm21Factory);
        QVERIFY(s.state.Dialogue.CommandMode);
        return;
    }
    QVERIFY(s.prompter.boxes.isEmpty());
    QCOMPARE(s.state.Params.ModemType(), fileModel.toLatin1());
    QCOMPARE(s.describeLike(shown), shown);
    if (!modem)
        return;

    // What came from the file goes to the modem and is stored there.
    s.window().write();
    // This is the first write to the simulator in the test, so any AT&W in its log belongs to it.
    QTRY_VERIFY_WITH_TIMEOUT(sim.received().contains("AT&W\r"), 2 * kWaitMs);
    QVERIFY(s.waitReady());
    // Compares the state the simulator kept, not just the commands sent, so it covers every
    // setting held there.
    QCOMPARE(sim.readState(), stored);
    QVERIFY(s.prompter.boxes.isEmpty());
}

void E2eConfig::valuesTheModelLacks_namedInOneBoxAndNeverSent_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("boxHas");
    QTest::addColumn<QByteArrayList>("written");

    // The window shows *B3, *K17 and *E0 before the read. The modem lists 99 for *B and 300 for
    // *K, which the model lacks, so 3 and 17 stay; its *E1 is valid and replaces the 0.
    QTest::newRow("the modem's settings list")
        << QStringLiteral("modem")
        << QStringList{QStringLiteral("Модем сообщил значения, которых нет у модели ZM-21:"),
                       QStringLiteral("Скорость обмена по последовательному интерфейсу (*B): 99"),
                       QStringLiteral("Время работы передатчика радиостанции (*K): 300")}
        << QByteArrayList{"AT*B3\r\n", "AT*K17\r\n", "AT*E1\r\n"};
    // Here the file's *B8 is valid and replaces 3, *K300 is refused so 17 stays, and *E is absent
    // from the file so 0 stays. The box names the bad value with its line and the absent setting
    // in a part of its own.
    QTest::newRow("a file with a value too many and a setting too few")
        << QStringLiteral("file")
        << QStringList{QStringLiteral("есть значения, которых нет у модели ZM-21:"),
                       QStringLiteral("Время работы передатчика радиостанции (*K): 300, строка 21"),
                       QStringLiteral("нет параметров:\n\nКонтроль ошибок (*E)")}
        << QByteArrayList{"AT*B8\r\n", "AT*K17\r\n", "AT*E0\r\n"};
}

// What the window shows is what a write sends: values the model does not
// have, from the modem or a file, are named in one box with where they came
// from, and those settings keep what they showed before (as do settings a
// file lacks).
void E2eConfig::valuesTheModelLacks_namedInOneBoxAndNeverSent()
{
    QFETCH(QString, source);
    QFETCH(QStringList, boxHas);
    QFETCH(QByteArrayList, written);
    const bool fromModem = source == QStringLiteral("modem");

    SimProcess sim;
    QStringList options{QStringLiteral("--state"), sim.statePath()};
    // The simulator reports these two values in its settings list, which makes the read bring in
    // what the ZM-21 does not have.
    if (fromModem)
        options << QStringLiteral("--list-value") << QStringLiteral("B=99") << QStringLiteral("--list-value")
                << QStringLiteral("K=300");
    QVERIFY2(sim.start(options), qPrintable(sim.error()));
    Session s;
    QVERIFY(s.show());
    QVERIFY(s.choosePort(sim));
    QVERIFY(s.waitReady());

    // Shown before: 300 baud, 17 for the transmitter, error control off.
    s.state.Params.param(Slot::SerialSpeed)->SelectByCode(3);
    // Both the modem's list and the unedited file have *E1, so a 0 that survives shows the setting
    // was kept.
    s.state.Params.param(Slot::ErrorControl)->SelectByCode(0);
    s.state.Params.param(Slot::TransmitterTime)->SelectByCode(17);

    if (fromModem) {
        s.window().read();
        // The box comes up in the course of the read, so it is awaited first and the ready state
        // after it.
        QTRY_VERIFY_WITH_TIMEOUT(!s.prompter.boxes.isEmpty(), kWaitMs);
        QVERIFY(s.waitReady());
    } else {
        QFile golden(QStringLiteral(ZM_TEST_DATA_DIR "/zm21-defaults.cfg"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        QByteArray text = golden.readAll().replace("*K0\r\n", "*K300\r\n");
        const qsizetype value = text.indexOf("*E1\r\n");
        // Finds the nearest line before the setting that starts with #. The + 2 steps over the
        // line break, which stays in the file to end the line above.
        const qsizetype comment = text.lastIndexOf("\r\n#", value) + 2;
        // Cuts the comment and the setting together; 5 is the length of "*E1" with its line end.
        // With the comment at 100 and the setting at 130, 35 bytes go, from 100 up to 135.
        text.remove(comment, value + 5 - comment);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("odd.cfg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        file.close();
        // The chooser refers to this block's `path`, so the file has to be opened before the block
        // ends.
        s.form->configCommands()->setOpenPathChooser([&path] { return path; });
        s.window().open();
        // The temporary path is not known when the data rows are built, so the part of the text
        // that names the file is added here.
        boxHas.prepend(QStringLiteral("В файле ") + path + QLatin1Char(' '));
    }
    // One box for everything, though both cases have more than one setting to report.
    QCOMPARE(s.prompter.boxes.size(), 1);
    QCOMPARE(s.prompter.boxes[0].caption, QStringLiteral("Ошибка!"));
    // std::as_const keeps the loop from detaching the shared list.
    for (const QString &part : std::as_const(boxHas))
        QVERIFY2(s.prompter.boxes[0].text.contains(part), qPrintable(s.prompter.boxes[0].text));

    // The log already holds the traffic of connecting and perhaps of a read. Only what comes after
    // this offset is the write.
    const qsizetype before = sim.received().size();
    s.window().write();
    QTRY_VERIFY_WITH_TIMEOUT(sim.received().mid(before).contains("AT&W\r"), 2 * kWaitMs);
    QVERIFY(s.waitReady());
    const QByteArray sent = sim.received().mid(before);
    // The expected commands include the line end, so a longer number starting with the same digits
    // does not match.
    for (const QByteArray &command : std::as_const(written))
        QVERIFY2(sent.contains(command), sent.constData());
    // Searched without the line end, so the foreign values are caught in whatever form they are
    // sent.
    QVERIFY2(!sent.contains("AT*B99") && !sent.contains("AT*K300"), sent.constData());
    // The write adds no box of its own: the foreign values were reported once, when they came in.
    QCOMPARE(s.prompter.boxes.size(), 1);
}

ZM_E2E_MAIN(E2eConfig)

#include "tst_e2e_config.moc"
