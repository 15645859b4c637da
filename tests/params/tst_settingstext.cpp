// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Cp1251.h"
#include "params/ParamSet.h"
#include "params/SettingsText.h"

#include <QTest>

namespace {

const QByteArray kZm21List = "\r\n*B3 *R2 *H4 *G5 *N1 *M1 *D0 *P2 *F1 *E0 *K17 *L200 *T10 *A#7#9\r\n";
// The ZM-23 gives its addresses as entries of address and speed code, here on a line of their own:
// A120:4 is address 120 with code 4.
const QByteArray kZm23List = "\r\n*B5 *R3 *G25 *V1 *M1 *F0 *T63\r\nA5:0 A120:4 \r\n";
const QByteArray kOk = "\r\nOK\r\n";

// A parameter set without a window, with every setting moved off its default
// first, so that "kept its value" and "took the default" differ.
struct Set {
    ParamSet params;
    // The model name must be a known one, as the optional is dereferenced unchecked. Code 1 serves
    // as the mark because each setting of both models accepts it; a refused or missing value later
    // shows up as 1.
    explicit Set(const QByteArray &model)
    {
        BuildModel(params, *zm::modelNamed(model));
        for (auto &param : params.ModemParams) {
            if (param)
                param->SelectByCode(1);
        }
    }
    // The order is that of ModemParams with the address list last, and the expected lists in the
    // tables have to follow it.
    QByteArrayList commands() const
    {
        QByteArrayList out;
        for (const auto &param : params.ModemParams) {
            if (param)
                out << param->GetCommand();
        }
        return out << params.AddressParam->GetCommand();
    }
};

QByteArrayList letters(const SettingIssues &issues, SettingIssue::Kind kind)
{
    QByteArrayList out;
    for (const SettingIssue &issue : issues) {
        if (issue.kind == kind)
            out << issue.letters + '=' + QByteArray::number(issue.value) + '@' +
                       QByteArray::number(issue.line);
    }
    return out;
}

} // namespace

Q_DECLARE_METATYPE(ListingVerdict)

class TestSettingsText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settingsList_takenOnlyWhenWhole_data();
    void settingsList_takenOnlyWhenWhole();
    void settingsList_valuesTheModelLacks_areRefusedAndKept_data();
    void settingsList_valuesTheModelLacks_areRefusedAndKept();
    void configText_missingAndUnknown_data();
    void configText_missingAndUnknown();
    void description_namesSettingValueAndSource();
};

// Whole means the list can be taken. WholeUnlessMore means it is complete as it stands, but
// further entries could still follow. Partial is a good beginning that more bytes may complete,
// and Unreadable is text that no further bytes can mend.
void TestSettingsText::settingsList_takenOnlyWhenWhole_data()
{
    using V = ListingVerdict;
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<ListingVerdict>("verdict");

    QTest::newRow("ZM-21 list with OK") << QByteArray("ZM-21") << kZm21List + kOk << V::Whole;
    // Dropping the last byte leaves the CR, which is enough to end the ZM-21 list; neither the LF
    // nor OK has to be waited for.
    QTest::newRow("ZM-21 list up to its CR") << QByteArray("ZM-21") << kZm21List.chopped(1) << V::Whole;
    QTest::newRow("ZM-21 with all stations")
        << QByteArray("ZM-21") << QByteArray("*B8 *R0 *H0 *G0 *N4 *M0 *D1 *P0 *F0 *E1 *K0 *L0 *T0 *A#000\r")
        << V::Whole;
    // Here the echoed command comes first, the address list stands ahead of the settings and no
    // blanks part them. None of this may cost the list its verdict.
    QTest::newRow("ZM-21 list first, LF, stars only, echo")
        << QByteArray("ZM-21")
        << QByteArray("ati4\n*A#7\n\n*B3*R2*H4*G5*N1*M1*D0*P2*F1*E0*K17*L200*T10\n\nOK\n") << V::Whole;
    QTest::newRow("ZM-21 letters without stars")
        << QByteArray("ZM-21") << QByteArray("B3 R2 H4 G5 N1 M1 D0 P2 F1 E0 K17 L200 T10 *A\r") << V::Whole;
    QTest::newRow("ZM-23 list with addresses") << QByteArray("ZM-23") << kZm23List + kOk << V::Whole;
    // Without OK, a ZM-23 line end does not prove that the address entries are over, so the list
    // is whole only if nothing more arrives.
    QTest::newRow("ZM-23 addresses on the settings' line")
        << QByteArray("ZM-23") << QByteArray("\r\n*B2 *R0 *G0 *V0 *M0 *F1 *T0 A5:1 A17:2 \r\n")
        << V::WholeUnlessMore;
    // A0 stands for an empty address list, and the OK after it settles that nothing follows.
    QTest::newRow("ZM-23 A0 for an empty list, LF")
        << QByteArray("ZM-23") << QByteArray("\n*B2 *R0 *G0 *V0 *M0 *F1 *T0 A0 \n\nOK\n") << V::Whole;
    QTest::newRow("ZM-23 empty address list")
        << QByteArray("ZM-23") << QByteArray("\r\n*B2 *R0 *G0 *V0 *M0 *F1 *T0\r\n\r\n") << V::WholeUnlessMore;
    // The constant is copied first because replace() changes the array it is called on. The
    // missing *K may still arrive, so this is Partial; in the next row OK has closed the list, and
    // the same gap makes it Unreadable.
    QTest::newRow("missing letter *K")
        << QByteArray("ZM-21") << QByteArray(kZm21List).replace("*K17 ", "") << V::Partial;
    QTest::newRow("missing letter *K, then OK")
        << QByteArray("ZM-21") << QByteArray(kZm21List).replace("*K17 ", "") + kOk << V::Unreadable;
    QTest::newRow("missing address list")
        << QByteArray("ZM-21") << QByteArray(kZm21List).replace(" *A#7#9", "") << V::Partial;
    QTest::newRow("only *B and *A") << QByteArray("ZM-21") << QByteArray("*B8 *A#000\r\n") << V::Partial;
    QTest::newRow("garbage with a capital G")
        << QByteArray("ZM-21") << QByteArray("\x01Gq\xfe\r\n") << V::Unreadable;
    // *G3 and a blank is a well-formed beginning of a ZM-23 list, so it stays Partial, unlike the
    // capital G among stray bytes in the row above.
    QTest::newRow("garbage with a capital G, ZM-23")
        << QByteArray("ZM-23") << QByteArray("*G3 ") << V::Partial;
    QTest::newRow("ERROR") << QByteArray("ZM-21") << QByteArray("\r\nERROR\r\n") << V::Unreadable;
    // The cut leaves *T1 out of *T10, which looks like a complete number but must not be taken as
    // the final value.
    QTest::newRow("cut inside the last value")
        << QByteArray("ZM-21") << kZm21List.left(kZm21List.indexOf("*T1") + 3) << V::Partial;
    // Dropping three bytes takes away the 9 and the line end, so the text stops right after a #
    // that still awaits its address.
    QTest::newRow("cut inside the address list")
        << QByteArray("ZM-21") << kZm21List.left(kZm21List.size() - 3) << V::Partial;
    // Up to here the text looks the same as a list without addresses, so only waiting can tell the
    // two apart.
    QTest::newRow("ZM-23 cut after the settings line")
        << QByteArray("ZM-23") << kZm23List.left(kZm23List.indexOf("A5")) << V::WholeUnlessMore;
    QTest::newRow("ZM-23 cut after an entry's blank")
        << QByteArray("ZM-23") << kZm23List.left(kZm23List.indexOf("A120")) << V::Partial;
    // What remains of A120:4 is A12, which could pass for address 12 if the missing speed and line
    // end were ignored.
    QTest::newRow("ZM-23 cut inside an entry")
        << QByteArray("ZM-23") << kZm23List.left(kZm23List.indexOf("A120") + 3) << V::Partial;
    // The first letter of OK alone is a beginning, not garbage.
    QTest::newRow("cut inside OK") << QByteArray("ZM-21") << kZm21List + "\r\nO" << V::Partial;
    QTest::newRow("value that is not a number")
        << QByteArray("ZM-21") << QByteArray(kZm21List).replace("*R2", "*Rx") << V::Unreadable;
    QTest::newRow("value longer than its field")
        << QByteArray("ZM-21") << QByteArray(kZm21List).replace("*R2", "*R123456789") << V::Unreadable;
    QTest::newRow("the other model's list") << QByteArray("ZM-21") << kZm23List + kOk << V::Unreadable;
    // One foreign setting is passed over, and the list still counts as whole. The rows below set
    // the limits: it may not come twice, nor after the ZM-23's address entries.
    QTest::newRow("a setting the model does not have")
        << QByteArray("ZM-21") << QByteArray(kZm21List).replace("*T1", "*X4 *T1") + kOk << V::Whole;
    QTest::newRow("ZM-23 a setting it does not have, before the entries")
        << QByteArray("ZM-23") << QByteArray(kZm23List).replace("*T", "*K5 *T") + kOk << V::Whole;
    QTest::newRow("a setting it does not have, twice")
        << QByteArray("ZM-21") << QByteArray(kZm21List).replace("*T1", "*X4 *X4 *T1") + kOk << V::Unreadable;
    QTest::newRow("ZM-23 a setting it does not have, after the entries")
        << QByteArray("ZM-23") << kZm23List + "*K5 " + kOk << V::Unreadable;
    // The text in front makes *K and *L appear a second time, and the list gives no way to tell
    // which value holds.
    QTest::newRow("a setting twice") << QByteArray("ZM-21") << "*K77 *L5 " + kZm21List + kOk << V::Unreadable;
    QTest::newRow("ZM-21 a second address list")
        << QByteArray("ZM-21") << "\r\n*A#9\r\n" + kZm21List + kOk << V::Unreadable;
    QTest::newRow("ZM-23 entries before the settings")
        << QByteArray("ZM-23") << "\r\nA9:1 \r\n" + kZm23List + kOk << V::Unreadable;
    // OK closes the answer, so a list that comes after it, or more text behind it as in the next
    // row, is refused.
    QTest::newRow("OK before the list") << QByteArray("ZM-21") << kOk + kZm21List + kOk << V::Unreadable;
    QTest::newRow("text after OK") << QByteArray("ZM-23") << kZm23List + kOk + "A9:1 " << V::Unreadable;
    // Every blank becomes a zero byte. The length is passed along with the text, so the zero does
    // not end it early and has to be refused as a byte.
    QTest::newRow("a zero byte") << QByteArray("ZM-21") << QByteArray(kZm21List).replace(' ', '\0')
                                 << V::Unreadable;
}

void TestSettingsText::settingsList_takenOnlyWhenWhole()
{
    QFETCH(QByteArray, model);
    QFETCH(QByteArray, text);
    QFETCH(ListingVerdict, verdict);
    Set set(model);
    // The last argument is the command sent, whose echo may stand in front of the list, as in the
    // row that begins with it.
    QCOMPARE(JudgeSettingsList(set.params, text.constData(), unsigned(text.size()), "ati4"), verdict);
}

// A refused setting appears in the commands with the 1 that Set gave it, while the others take the
// values from the text.
void TestSettingsText::settingsList_valuesTheModelLacks_areRefusedAndKept_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("refused");
    QTest::addColumn<QByteArrayList>("commands");

    QTest::newRow("all known") << QByteArray("ZM-21") << kZm21List << QByteArrayList{}
                               << QByteArrayList{"*B3", "*R2", "*H4", "*G5",  "*N1",   "*M1",  "*D0",
                                                 "*P2", "*F1", "*E0", "*K17", "*L200", "*T10", "*A#7#9"};
    QTest::newRow("combo code no entry has")
        << QByteArray("ZM-21") << QByteArray(kZm21List).replace("*B3", "*B99") << QByteArrayList{"*B=99@2"}
        << QByteArrayList{"*B1", "*R2", "*H4", "*G5",  "*N1",   "*M1",  "*D0",
                          "*P2", "*F1", "*E0", "*K17", "*L200", "*T10", "*A#7#9"};
    // Values beyond the range are refused, not clamped, so *K300 and *T64 leave *K1 and *T1. Each
    // gets an issue of its own, and the settings around them are still taken.
    QTest::newRow("spin codes beyond the range")
        << QByteArray("ZM-21") << QByteArray(kZm21List).replace("*K17", "*K300").replace("*T10", "*T64")
        << QByteArrayList{"*K=300@2", "*T=64@2"}
        << QByteArrayList{"*B3", "*R2", "*H4", "*G5", "*N1",   "*M1", "*D0",
                          "*P2", "*F1", "*E0", "*K1", "*L200", "*T1", "*A#7#9"};
    // *P is reported ahead of *F, as they stand in the list; the comparison depends on that order.
    QTest::newRow("check box and radio codes")
        << QByteArray("ZM-21") << QByteArray(kZm21List).replace("*F1", "*F2").replace("*P2", "*P3")
        << QByteArrayList{"*P=3@2", "*F=2@2"}
        << QByteArrayList{"*B3", "*R2", "*H4", "*G5",  "*N1",   "*M1",  "*D0",
                          "*P1", "*F1", "*E0", "*K17", "*L200", "*T10", "*A#7#9"};
    QTest::newRow("ZM-23 speed code 6 and voltage 51")
        << QByteArray("ZM-23") << QByteArray(kZm23List).replace("*B5", "*B6").replace("*G25", "*G51")
        << QByteArrayList{"*B=6@2", "*G=51@2"}
        << QByteArrayList{"*B1", "*R3", "*G1", "*V1", "*M1", "*F0", "*T63", "A5:0 A120:4 "};
}

void TestSettingsText::settingsList_valuesTheModelLacks_areRefusedAndKept()
{
    QFETCH(QByteArray, model);
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, refused);
    QFETCH(QByteArrayList, commands);
    Set set(model);
    // Judging looks at the form of the list and not at whether the model knows a value: *B99 is
    // readable, and only ApplySettingsList() refuses the 99.
    QVERIFY(JudgeSettingsList(set.params, text.constData(), unsigned(text.size())) !=
            ListingVerdict::Unreadable);
    const SettingIssues issues = ApplySettingsList(set.params, text.constData(), unsigned(text.size()));
    QCOMPARE(letters(issues, SettingIssue::UnknownValue), refused);
    QCOMPARE(letters(issues, SettingIssue::Missing), QByteArrayList{});
    QCOMPARE(set.commands(), commands);
}

void TestSettingsText::configText_missingAndUnknown_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("unknown");
    QTest::addColumn<QByteArrayList>("missing");
    QTest::addColumn<QByteArrayList>("commands");

    const QByteArray zm23 = "ZM-23\r\n*B4\r\n*R4\r\n*G20\r\n*V1\r\n*M1\r\n*F0\r\n*T3\r\n" +
                            zm::cp1251("Список разрешенных адресов:") + "\r\nA7:4 ";
    QTest::newRow("whole file") << QByteArray("ZM-23") << zm23 << QByteArrayList{} << QByteArrayList{}
                                << QByteArrayList{"*B4", "*R4", "*G20", "*V1", "*M1", "*F0", "*T3", "A7:4 "};
    // A setting with a refused value is reported as unknown only, not as missing too, since its
    // letters were found in the file.
    QTest::newRow("unknown code named with its line")
        << QByteArray("ZM-23") << QByteArray(zm23).replace("*T3", "*T300") << QByteArrayList{"*T=300@8"}
        << QByteArrayList{} << QByteArrayList{"*B4", "*R4", "*G20", "*V1", "*M1", "*F0", "*T1", "A7:4 "};
    QTest::newRow("a setting and the list lacking")
        << QByteArray("ZM-23") << zm23.left(zm23.indexOf("A7")).replace("*V1\r\n", "") << QByteArrayList{}
        << QByteArrayList{"*V=0@0", "*A=0@0"}
        << QByteArrayList{"*B4", "*R4", "*G20", "*V1", "*M1", "*F0", "*T3", "A0 "};
    // *B5 is taken and *K999 refused with its line; all the rest is missing and keeps code 1, and
    // the address list stays at all stations.
    QTest::newRow("ZM-21 file of three lines")
        << QByteArray("ZM-21") << QByteArray("ZM-21\r\n*B5\r\n*K999\r\n") << QByteArrayList{"*K=999@3"}
        << QByteArrayList{"*R=0@0", "*H=0@0", "*G=0@0", "*N=0@0", "*M=0@0", "*D=0@0",
                          "*P=0@0", "*F=0@0", "*E=0@0", "*L=0@0", "*T=0@0", "*A=0@0"}
        << QByteArrayList{"*B5", "*R1", "*H1", "*G1", "*N1", "*M1", "*D1",
                          "*P1", "*F1", "*E1", "*K1", "*L1", "*T1", "*A#000"};
}

void TestSettingsText::configText_missingAndUnknown()
{
    QFETCH(QByteArray, model);
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, unknown);
    QFETCH(QByteArrayList, missing);
    QFETCH(QByteArrayList, commands);
    Set set(model);
    const SettingIssues issues = ApplyConfigText(set.params, text.constData(), unsigned(text.size()));
    QCOMPARE(letters(issues, SettingIssue::UnknownValue), unknown);
    QCOMPARE(letters(issues, SettingIssue::Missing), missing);
    // Missing settings alone must not count as an unknown value: the row without *V and the list
    // expects false here.
    QCOMPARE(HasUnknownValue(issues), !unknown.isEmpty());
    QCOMPARE(set.commands(), commands);
}

void TestSettingsText::description_namesSettingValueAndSource()
{
    Set set("ZM-21");
    // Only *K is out of range, so there is exactly one issue to describe, and both texts below are
    // made from it.
    const QByteArray list = QByteArray(kZm21List).replace("*K17", "*K300");
    const SettingIssues issues = ApplySettingsList(set.params, list.constData(), unsigned(list.size()));
    QCOMPARE(issues.size(), 1);
    // No translation is installed in this test, so captions and messages are compared in Russian.
    QCOMPARE(issues[0].caption, QStringLiteral("Время работы передатчика радиостанции"));
    const QString fromModem = DescribeUnknownValues(issues, "ZM-21", true);
    QVERIFY2(fromModem.startsWith(QStringLiteral("Модем сообщил значения, которых нет у модели ZM-21")),
             qPrintable(fromModem));
    // The line break right after 300 shows that no line number follows when the values come from
    // the modem.
    QVERIFY2(fromModem.contains(QStringLiteral("Время работы передатчика радиостанции (*K): 300\n")),
             qPrintable(fromModem));
    // For a file, the text names the path and the line instead, as the user has to find the value
    // there.
    const QString fromFile = DescribeUnknownValues(issues, "ZM-21", false, QStringLiteral("/tmp/a.cfg"));
    QVERIFY2(fromFile.contains(QStringLiteral("В файле /tmp/a.cfg")), qPrintable(fromFile));
    QVERIFY2(fromFile.contains(QStringLiteral("(*K): 300, строка 2")), qPrintable(fromFile));
}

QTEST_MAIN(TestSettingsText)
#include "tst_settingstext.moc"
