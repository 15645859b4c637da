// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AtolValue.h"
#include "core/Cp1251.h"

#include <QTest>

// Feeds literal bytes to the two number extractors and to the Windows-1251 conversions. Both
// extractors return 65535 when the letter or key is not found, 0 when no digits follow it, and at
// most seven digits. They differ at the end of the data: ExtractValue leaves the last counted byte
// out, while ExtractKeyedValue uses it.
class TestCore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void extractValue_data();
    void extractValue();
    void extractValue_neverReadsPastLength();
    void keyedValue_data();
    void keyedValue();
    void cp1251_roundTripsEveryByte();
    void cp1251_knownBytes();
};

void TestCore::extractValue_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<char>("letter");
    QTest::addColumn<int>("expected");
    QTest::newRow("value ended by blank") << QByteArray("*B8 ") << 'B' << 8;
    // Three bytes are counted and the last, the 8, is left out. The letter is found with no digits
    // behind it, which gives 0 and not 65535.
    QTest::newRow("last byte never part of value") << QByteArray("*B8") << 'B' << 0;
    QTest::newRow("only B is the last byte") << QByteArray("xyB") << 'B' << 65535;
    QTest::newRow("letter absent") << QByteArray("*R1 *T5 ") << 'B' << 65535;
    // The search takes the first R, the one inside ERR7. The byte after it is another R, not a
    // digit, so the result is 0 and the later *R2 is not reached.
    QTest::newRow("first R anywhere wins") << QByteArray("ERR7 *R2 ") << 'R' << 0;
    QTest::newRow("first R inside word takes its digits") << QByteArray("R5x *R2 ") << 'R' << 5;
    QTest::newRow("star ends value") << QByteArray("*B12*R1 ") << 'B' << 12;
    QTest::newRow("CR ends value") << QByteArray("*T63\r\n") << 'T' << 63;
    QTest::newRow("LF does not end value") << QByteArray("*T6\n3 ") << 'T' << 6;
    QTest::newRow("negative number") << QByteArray("*B-4 ") << 'B' << -4;
    QTest::newRow("no digits gives 0") << QByteArray("*Bx ") << 'B' << 0;
    QTest::newRow("eight digits keep the first seven") << QByteArray("*B12345678 ") << 'B' << 1234567;
    // The octal escape stops after three digits, so the 5 is a character of its own. The count of
    // 7 covers six written bytes and the literal's closing zero.
    QTest::newRow("NUL inside value stops atol") << QByteArray("*B4\0005 ", 7) << 'B' << 4;
    QTest::newRow("empty text") << QByteArray() << 'B' << 65535;
    QTest::newRow("leading blanks end at once") << QByteArray("*B 7 ") << 'B' << 0;
}

void TestCore::extractValue()
{
    QFETCH(QByteArray, text);
    QFETCH(char, letter);
    QFETCH(int, expected);
    const unsigned length = static_cast<unsigned>(text.size());
    QCOMPARE(zm::ExtractValue(text.constData(), &length, letter), expected);
    // The length goes in through a pointer, and the call must leave it as it was.
    QCOMPARE(length, static_cast<unsigned>(text.size()));
}

void TestCore::extractValue_neverReadsPastLength()
{
    // The digits after the counted bytes must not be seen.
    const char buffer[] = "*B1234";
    const unsigned length = 4; // "*B12"
    // Four bytes are counted and the last of them, the 2, is left out, so 1 remains.
    QCOMPARE(zm::ExtractValue(buffer, &length, 'B'), 1);
}

void TestCore::keyedValue_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("two on one line") << QByteArray("*B8 *R1") << QByteArray("*B") << 8;
    QTest::newRow("value up to end of data") << QByteArray("x\r\n*R1") << QByteArray("*R") << 1;
    QTest::newRow("no digits") << QByteArray("*B\r\n") << QByteArray("*B") << 0;
    QTest::newRow("missing") << QByteArray("#B: 9600\r\n") << QByteArray("*B") << 65535;
    QTest::newRow("first occurrence") << QByteArray("*R2\r\n*R1") << QByteArray("*R") << 2;
    QTest::newRow("long run truncated") << QByteArray("*K123456789") << QByteArray("*K") << 1234567;
}

void TestCore::keyedValue()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, key);
    QFETCH(int, expected);
    QCOMPARE(zm::ExtractKeyedValue(text.constData(), static_cast<unsigned>(text.size()), key.constData()),
             expected);
}

void TestCore::cp1251_roundTripsEveryByte()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        if (b != 0x98) // the one byte Windows-1251 leaves undefined
            all.append(static_cast<char>(b));
    }
    QCOMPARE(zm::toCp1251(zm::fromCp1251(all)), all);
}

void TestCore::cp1251_knownBytes()
{
    QCOMPARE(zm::cp1251("Ошибка!"), QByteArray("\xCE\xF8\xE8\xE1\xEA\xE0!"));
    QCOMPARE(zm::cp1251("ё№"), QByteArray("\xB8\xB9"));
    // A character that the code page lacks becomes a question mark.
    QCOMPARE(zm::toCp1251(QString::fromUtf8("日")), QByteArray("?"));
}

QTEST_GUILESS_MAIN(TestCore)
#include "tst_core.moc"
