// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CompareCommands.h"
#include "app/SettingMarks.h"
#include "core/Language.h"
#include "params/ParamKinds.h"
#include "support/WindowRig.h"
#include "widgets/RadioGroup.h"
#include "widgets/SpinEdit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QWhatsThis>

using zm::Language;
using zm::SettingMarks;
using Window = zm::test::WindowRig;

// Checks that settings which differ from their factory values get a bold caption, appear in the
// differences list and carry help in the window's language. Each test opens its own window,
// changes settings through the widgets or directly in the parameters, and lets pending events run
// before it reads the marks. The operator's changes are stored as functions in the data rows, so
// one test body serves controls of different kinds in both models. Translations apply to the whole
// application: they are installed before the window is made, and Russian is put back after each
// test.
Q_DECLARE_METATYPE(zm::Language)

namespace {

// The marks object is a child of the form and is found by its type, so the reference is good only
// while the form lives.
SettingMarks &marksOf(TConfForm &form)
{
    auto *marks = form.findChild<SettingMarks *>();
    Q_ASSERT(marks);
    return *marks;
}

// Call this between a change and a look at the marks. The second pass gives a turn to events that
// were posted while the first was running.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// True only if the caption exists, is flagged as marked and is really drawn bold. A false result
// can come from any of the three, including a control without a caption.
bool captionBold(QWidget *control)
{
    QWidget *caption = SettingMarks::captionOf(control);
    return caption && SettingMarks::isMarked(caption) && caption->font().bold();
}

// Setting the index from code doesn't emit activated(), which Qt keeps for a choice by the user,
// so it is emitted by hand to act as the operator would.
void choose(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

// Items are counted in the order of the group's child buttons.
void clickItem(zm::RadioGroup *group, int item)
{
    QAbstractButton *button = group->findChildren<QAbstractButton *>().at(item);
    // On the item's text: a button is clicked there, not anywhere in its row.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, button->height() / 2));
}

// The old number is selected so that the digits replace it, and Return ends the entry.
void typeInto(zm::SpinEdit *spin, const QString &number)
{
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, number);
    QTest::keyClick(spin, Qt::Key_Return);
}

// The model's controls as the operator changes them, one way each.
using Change = std::function<QWidget *(TConfForm &, bool away)>;

} // namespace

// Lets a QVariant hold the function, which addColumn() and QFETCH need. The macro has to stand
// outside any named namespace.
Q_DECLARE_METATYPE(Change)

class TestSettingMarks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The English rows would otherwise leave their translations in place for the tests that
    // follow.
    void cleanup() { zm::installTranslations(Language::Russian); }
    void operatorChange_marksCaptionUntilFactoryValueIsBack_data();
    void operatorChange_marksCaptionUntilFactoryValueIsBack();
    void readAndModelSwitch_markAndUnmark();
    void factoryDifferences_listedInTheWindowsLanguage_data();
    void factoryDifferences_listedInTheWindowsLanguage();
    void everyShownSetting_hasTooltipAndWhatsThis_data();
    void everyShownSetting_hasTooltipAndWhatsThis();
    void shiftF1_showsTheFocusedSettingsHelp();
};

// Each function returns the control it changed, so the test can find the caption. With away set it
// leaves the factory value, otherwise it goes back to it.
void TestSettingMarks::operatorChange_marksCaptionUntilFactoryValueIsBack_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<Change>("change");
    QTest::newRow("ZM-21 list: radio speed") << QByteArray("ZM-21") << Change([](TConfForm &f, bool away) {
        choose(f.SpeedRadiochannel, away ? 2 : 0);
        return static_cast<QWidget *>(f.SpeedRadiochannel);
    });
    QTest::newRow("ZM-21 linked voltages") << QByteArray("ZM-21") << Change([](TConfForm &f, bool away) {
        choose(f.VoltageOutput, away ? 3 : 0);
        return static_cast<QWidget *>(f.VoltageOutput);
    });
    QTest::newRow("ZM-21 group: exchange mode") << QByteArray("ZM-21") << Change([](TConfForm &f, bool away) {
        clickItem(f.ExchangeMode, away ? 1 : 0);
        return static_cast<QWidget *>(f.ExchangeMode);
    });
    // The flag isn't needed here, as every click flips the box: the first ticks it and the second
    // brings back the unticked factory state.
    QTest::newRow("ZM-21 tick box: RTS/CTS") << QByteArray("ZM-21") << Change([](TConfForm &f, bool) {
        QTest::mouseClick(f.AutoRTSCTS, Qt::LeftButton, {}, QPoint(5, f.AutoRTSCTS->height() / 2));
        return static_cast<QWidget *>(f.AutoRTSCTS);
    });
    QTest::newRow("ZM-21 number: switch-on time")
        << QByteArray("ZM-21") << Change([](TConfForm &f, bool away) {
               // 40 is two whole steps of 20, so the number needs no rounding.
               typeInto(f.StartUpTimeEdit, away ? QStringLiteral("40") : QStringLiteral("0"));
               return static_cast<QWidget *>(f.StartUpTimeEdit);
           });
    // In ZM-21 this group belongs to the address command; in the ZM-23 row further down the same
    // control sets the exchange permission.
    QTest::newRow("ZM-21 exchange choice") << QByteArray("ZM-21") << Change([](TConfForm &f, bool away) {
        clickItem(f.AddressExchange, away ? 1 : 0);
        return static_cast<QWidget *>(f.AddressExchange);
    });
    QTest::newRow("ZM-23 number: output voltage")
        << QByteArray("ZM-23") << Change([](TConfForm &f, bool away) {
               typeInto(f.VoltageOutputSpin, away ? QStringLiteral("245") : QStringLiteral("0"));
               return static_cast<QWidget *>(f.VoltageOutputSpin);
           });
    QTest::newRow("ZM-23 group: exchange permission")
        << QByteArray("ZM-23") << Change([](TConfForm &f, bool away) {
               clickItem(f.AddressExchange, away ? 1 : 0);
               return static_cast<QWidget *>(f.AddressExchange);
           });
    QTest::newRow("ZM-23 list: serial speed (codes out of order)")
        << QByteArray("ZM-23") << Change([](TConfForm &f, bool away) {
               // Item 2 must be the factory speed, as the test ends by expecting no marks. The
               // codes don't follow the list order, so position and code can't be used for one
               // another.
               choose(f.SpeedUART, away ? 4 : 2);
               return static_cast<QWidget *>(f.SpeedUART);
           });
}

// A changed setting's caption turns bold, and plain again once the factory
// value is back; nothing else is marked, and the window keeps its size.
void TestSettingMarks::operatorChange_marksCaptionUntilFactoryValueIsBack()
{
    QFETCH(QByteArray, model);
    QFETCH(Change, change);
    Window window;
    TConfForm &f = *window.form;
    // The window opens with ZM-21, so only the other model needs a click.
    if (model == "ZM-23")
        f.ModemZM23Click();
    settle();
    // With no differences at the start, the single one counted later must come from the change.
    QVERIFY(marksOf(f).differing().isEmpty());
    // Taken before the caption turns bold, because bold text is usually wider and could push the
    // layout out.
    const QSize size = f.size();

    QWidget *control = change(f, true);
    settle();
    QVERIFY2(captionBold(control), qPrintable(control->objectName()));
    QCOMPARE(marksOf(f).differing().size(), 1);
    // A group marks its title, not its items.
    for (QAbstractButton *b : control->findChildren<QAbstractButton *>())
        QVERIFY(!b->font().bold());
    QCOMPARE(f.size(), size);

    change(f, false);
    settle();
    QVERIFY(!captionBold(control));
    QVERIFY(marksOf(f).differing().isEmpty());
}

void TestSettingMarks::readAndModelSwitch_markAndUnmark()
{
    Window window;
    TConfForm &f = *window.form;
    settle();
    // Values that arrive from the modem or a file are marked as well.
    f.state().Params.param(Slot::SerialSpeed)->SelectByCode(11);
    const QByteArray list = "*A#5#17";
    const unsigned length = static_cast<unsigned>(list.size());
    f.state().Params.AddressParam->ParseText(list.constData(), &length);
    settle();
    // The order is checked too: the serial speed from the slots comes first, the address parameter
    // last.
    QCOMPARE(marksOf(f).differing(), (QList<QByteArray>{"*B", "*A"}));
    QVERIFY(captionBold(f.SpeedUART));
    // The one address command marks two captions, the grid's and the exchange group's.
    QVERIFY(captionBold(f.AddressStringGrid));
    QVERIFY(captionBold(f.AddressExchange));
    QVERIFY(!captionBold(f.SpeedRadiochannel));
    // A model built anew holds its factory values: nothing is marked.
    f.ModemZM23Click();
    settle();
    QVERIFY(marksOf(f).differing().isEmpty());
    QVERIFY(!captionBold(f.SpeedUART));
    QVERIFY(!captionBold(f.AddressStringGrid));
}

void TestSettingMarks::factoryDifferences_listedInTheWindowsLanguage_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("value");
    // The value is the item's text with its command in brackets. The command is the same in both
    // languages, while the text is translated.
    QTest::newRow("Russian") << Language::Russian << QStringLiteral("Отличия от заводских")
                             << QStringLiteral("Буферизация кадров (*M1)");
    QTest::newRow("English") << Language::English << QStringLiteral("Differences from factory settings")
                             << QStringLiteral("Frame buffering (*M1)");
}

// " Файл " -> "Отличия от заводских": the comparison list, the window's
// value against the factory's, in the window's language.
void TestSettingMarks::factoryDifferences_listedInTheWindowsLanguage()
{
    QFETCH(Language, language);
    QFETCH(QString, title);
    QFETCH(QString, value);
    // Has to come before the window is built, so that its texts are made in the chosen language.
    QVERIFY(zm::installTranslations(language));
    Window window;
    TConfForm &f = *window.form;
    clickItem(f.ExchangeMode, 1);
    settle();
    f.compareCommands()->factoryItem()->trigger();
    // The dialog is looked for after trigger() has returned, so opening it must not block until it
    // is closed.
    auto *dialog = f.findChild<zm::CompareDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), title);
    QVERIFY(dialog->table());
    // One setting was changed, so one row is expected; an equal setting must not be listed.
    QCOMPARE(dialog->table()->rowCount(), 1);
    // Column 1 holds the window's value and column 2 the factory's, which must be filled in and
    // different.
    QCOMPARE(dialog->table()->item(0, 1)->text(), value);
    QVERIFY(!dialog->table()->item(0, 2)->text().isEmpty());
    QVERIFY(dialog->table()->item(0, 2)->text() != value);
    dialog->close();
}

void TestSettingMarks::everyShownSetting_hasTooltipAndWhatsThis_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QByteArray>("model");
    QTest::newRow("Russian ZM-21") << Language::Russian << QByteArray("ZM-21");
    QTest::newRow("Russian ZM-23") << Language::Russian << QByteArray("ZM-23");
    QTest::newRow("English ZM-21") << Language::English << QByteArray("ZM-21");
    QTest::newRow("English ZM-23") << Language::English << QByteArray("ZM-23");
}

void TestSettingMarks::everyShownSetting_hasTooltipAndWhatsThis()
{
    QFETCH(Language, language);
    QFETCH(QByteArray, model);
    QVERIFY(zm::installTranslations(language));
    Window window;
    TConfForm &f = *window.form;
    if (model == "ZM-23")
        f.ModemZM23Click();
    const QList<QWidget *> controls{
        f.SpeedUART,       f.SpeedRadiochannel, f.VoltageInput,     f.VoltageOutput, f.VoltageOutputSpin,
        f.FrameSizeBox,    f.ExchangeMode,      f.SelectUART,       f.ParityControl, f.AutoRTSCTS,
        f.StartUpTimeEdit, f.AddressExchange,   f.AddressStringGrid};
    int shown = 0;
    for (QWidget *control : controls) {
        // Asks whether the control would show within the form, whatever the state of the form
        // itself. This leaves out the output voltage widget that belongs to the other model.
        if (!control->isVisibleTo(&f))
            continue;
        ++shown;
        const QString tip = control->toolTip();
        // The caption, a blank line, then what the setting does.
        QVERIFY2(tip.count(QLatin1Char('\n')) >= 2,
                 qPrintable(control->objectName() + QLatin1String(": ") + tip));
        QCOMPARE(control->whatsThis(), tip);
        // The range is the Unicode Cyrillic block, so a single letter left from the Russian text
        // fails the English rows.
        if (language == Language::English)
            QVERIFY2(!tip.contains(QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]"))),
                     qPrintable(tip));
    }
    // Thirteen controls are listed, and each model hides one of the two output voltage widgets.
    // The count also stops the test from passing when the loop skips controls that should be
    // shown.
    QCOMPARE(shown, 12);
}

void TestSettingMarks::shiftF1_showsTheFocusedSettingsHelp()
{
    Window window;
    TConfForm &f = *window.form;
    f.activateWindow();
    f.SpeedRadiochannel->setFocus();
    // Sent to the focused combo box and not to the form, so the key must work from within a
    // setting.
    QTest::keyClick(f.SpeedRadiochannel, Qt::Key_F1, Qt::ShiftModifier);
    QWidget *popup = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // The help popup's class is private to Qt, so it can only be recognised by its class name
        // among the top-level widgets.
        if (w->isVisible() && QByteArray(w->metaObject()->className()) == "QWhatsThat")
            popup = w;
    }
    QVERIFY(popup);
    // The popup is a window of its own and is closed here explicitly.
    QWhatsThis::hideText();
}

QTEST_MAIN(TestSettingMarks)
#include "tst_settingmarks.moc"
