// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Language.h"
#include "params/ParamSet.h"
#include "params/SettingHelp.h"

#include <QRegularExpression>
#include <QTest>

using zm::Language;

Q_DECLARE_METATYPE(zm::Language)

namespace {

// One character from the Cyrillic block is enough, so a single Russian word left in an English
// text is found.
bool hasCyrillic(const QString &text)
{
    return text.contains(QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]")));
}

// The letters of every setting the model has, the address list last.
QByteArrayList settingsOf(const QByteArray &model)
{
    // The name must be a known one, as the result of modelNamed() is dereferenced unchecked. Empty
    // entries of ModemParams are slots this model lacks and are skipped.
    ParamSet set;
    BuildModel(set, *zm::modelNamed(model));
    QByteArrayList letters;
    for (const auto &param : set.ModemParams) {
        if (param)
            letters << param->letters;
    }
    letters << set.AddressParam->letters;
    return letters;
}

} // namespace

class TestSettingHelp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this after every row, also when a check has ended the row early, so no row
    // passes its English translation on to the next.
    void cleanup() { zm::installTranslations(Language::Russian); }
    void everySetting_hasHelpInBothLanguages_data();
    void everySetting_hasHelpInBothLanguages();
    void table_holdsOnlySettingsTheModelHas();
};

void TestSettingHelp::everySetting_hasHelpInBothLanguages_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QByteArray>("letters");
    // The rows come from the built models, so a setting added to a model is tested for help
    // without a change here.
    for (const char *model : {"ZM-21", "ZM-23"}) {
        for (const QByteArray &letters : settingsOf(model))
            QTest::newRow((QByteArray(model) + " " + letters).constData()) << QByteArray(model) << letters;
    }
}

// Russian in the Russian window, English (with no Russian word left) in the
// English one, and never empty.
void TestSettingHelp::everySetting_hasHelpInBothLanguages()
{
    QFETCH(QByteArray, model);
    QFETCH(QByteArray, letters);
    // The language must be installed before settingHelp() is called: the same two arguments give
    // another text after the switch.
    QVERIFY(zm::installTranslations(Language::Russian));
    const QString russian = zm::settingHelp(zm::modelNamed(model), letters);
    QVERIFY2(!russian.trimmed().isEmpty(), "no help");
    QVERIFY(hasCyrillic(russian));
    QVERIFY(zm::installTranslations(Language::English));
    const QString english = zm::settingHelp(zm::modelNamed(model), letters);
    QVERIFY2(!english.trimmed().isEmpty(), "no English help");
    QVERIFY2(!hasCyrillic(english), qPrintable(english));
    QVERIFY(english != russian);
}

void TestSettingHelp::table_holdsOnlySettingsTheModelHas()
{
    const QByteArrayList zm21 = settingsOf("ZM-21");
    const QByteArrayList zm23 = settingsOf("ZM-23");
    qsizetype entries = 0;
    // Each entry must belong to its own model's settings; the total then has to equal both models'
    // settings together.
    for (const zm::SettingHelpEntry &entry : zm::settingHelpTable()) {
        const QByteArrayList &model = entry.model == zm::Model::ZM21 ? zm21 : zm23;
        QVERIFY2(model.contains(entry.letters), entry.letters);
        ++entries;
    }
    // One entry a setting: none missing, none twice.
    QCOMPARE(entries, zm21.size() + zm23.size());
    // *H is a ZM-21 setting, so asking for it on the ZM-23 must give nothing and not the other
    // model's text.
    QVERIFY(zm::settingHelp(zm::Model::ZM23, "*H").isEmpty());
}

QTEST_GUILESS_MAIN(TestSettingHelp)
#include "tst_settinghelp.moc"
