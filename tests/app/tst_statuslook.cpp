// SPDX-License-Identifier: GPL-3.0-or-later
// Every status the dialogue shows is readable on a light and on a dark
// desktop, in a colour of the hue the dialogue names.
#include "app/ConfForm.h"
#include "app/ProgramState.h"
#include "app/StatusLook.h"
#include "dialogue/DialogueHost.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QTest>

// Checks that a status colour named by the dialogue becomes a pair of text and field colours that
// can be read on the palette in use. contrastRatio is proved first on pairs with known ratios,
// then serves as the measure for statusLook on a light and a dark palette. Last, the window is
// compared with statusLook before and after the application's palette changes. The macro lets a
// StatusColour travel through a test data column.
Q_DECLARE_METATYPE(zm::StatusColour)

namespace {

// The dialogue's hues, as it names them.
constexpr zm::StatusColour kGreen{0, 128, 0};
constexpr zm::StatusColour kRed{255, 0, 0};
constexpr zm::StatusColour kMaroon{128, 0, 0};
constexpr zm::StatusColour kYellow{255, 255, 0};

// Fixed colours, so the results do not depend on the desktop the test runs on. Only these three
// roles are set; the others keep their defaults.
QPalette lightPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(239, 239, 239));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    return p;
}

QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(49, 54, 59));
    p.setColor(QPalette::Base, QColor(35, 38, 41));
    p.setColor(QPalette::Text, QColor(252, 252, 252));
    return p;
}

} // namespace

class TestStatusLook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void contrastRatio_knownPairs_data();
    void contrastRatio_knownPairs();
    void status_readableInItsHue_data();
    void status_readableInItsHue();
    void window_showsTheReadableLookAndRedoesItForANewPalette();
};

void TestStatusLook::contrastRatio_knownPairs_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    // The largest ratio there is: (1 + 0.05) / (0 + 0.05) = 21, from the relative luminances of
    // white and black. Yellow has a luminance of about 0.928, so on white it gives 1.05 / 0.978,
    // or 1.07.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same") << QColor(128, 0, 0) << QColor(128, 0, 0) << 1.0;
    QTest::newRow("yellow on white") << QColor(255, 255, 0) << QColor(Qt::white) << 1.07;
    QTest::newRow("green on white") << QColor(0, 128, 0) << QColor(Qt::white) << 5.14;
}

void TestStatusLook::contrastRatio_knownPairs()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    // The expected ratios are rounded to two decimals, hence the tolerance.
    QVERIFY2(qAbs(zm::contrastRatio(a, b) - ratio) < 0.01,
             qPrintable(QString::number(zm::contrastRatio(a, b))));
    // The order of the two colours must not matter: the lighter one is found by the function, not
    // by the caller.
    QCOMPARE(zm::contrastRatio(a, b), zm::contrastRatio(b, a));
}

void TestStatusLook::status_readableInItsHue_data()
{
    QTest::addColumn<zm::StatusColour>("hue");
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<int>("hueFrom"); // the shown hue's range, in degrees
    QTest::addColumn<int>("hueTo");
    const struct {
        const char *status;
        zm::StatusColour hue;
        int from;
        int to;
    } statuses[] = {
        {"Модем готов", kGreen, 118, 122},
        {"Модем отключен", kMaroon, 0, 2},
        {"Сброс не завершен", kRed, 0, 2},
        // A dark yellow looks olive; the darker shade is amber.
        {"Запись конфигурации", kYellow, 35, 61},
    };
    // Four statuses on two palettes make eight rows, with the same hue range for both palettes.
    for (const auto &s : statuses) {
        QTest::addRow("%s, light", s.status) << s.hue << lightPalette() << s.from << s.to;
        QTest::addRow("%s, dark", s.status) << s.hue << darkPalette() << s.from << s.to;
    }
}

void TestStatusLook::status_readableInItsHue()
{
    QFETCH(zm::StatusColour, hue);
    QFETCH(QPalette, palette);
    QFETCH(int, hueFrom);
    QFETCH(int, hueTo);
    const zm::StatusLook look = zm::statusLook(hue, palette);
    const double ratio = zm::contrastRatio(look.text, look.field);
    QVERIFY2(ratio >= zm::kStatusContrast,
             qPrintable(QStringLiteral("%1 on %2: %3").arg(look.text.name(), look.field.name()).arg(ratio)));
    // A grey, black or white has no hue and gives -1, which lies below every range; contrast won
    // by giving up the colour therefore fails here.
    const int shown = look.text.hslHue();
    QVERIFY2(shown >= hueFrom && shown <= hueTo, qPrintable(QString::number(shown)));
}

void TestStatusLook::window_showsTheReadableLookAndRedoesItForANewPalette()
{
    const QPalette desktop = QApplication::palette();
    QApplication::setPalette(lightPalette());
    {
        ProgramState state;
        TConfForm form(state);
        form.showStatus(QStringLiteral("Запись конфигурации"), kYellow);
        zm::StatusLook look = zm::statusLook(kYellow, lightPalette());
        QCOMPARE(form.StatusLabel->palette().color(QPalette::Text), look.text);
        QCOMPARE(form.StatusLabel->palette().color(QPalette::Base), look.field);

        QApplication::setPalette(darkPalette());
        // Lets the pending events of the palette change reach the form, which then has to redo its
        // colours without another showStatus.
        QApplication::processEvents();
        look = zm::statusLook(kYellow, darkPalette());
        QCOMPARE(form.StatusLabel->palette().color(QPalette::Text), look.text);
        QCOMPARE(form.StatusLabel->palette().color(QPalette::Base), look.field);
        // Makes the checks above count: were both looks the same, a window that ignored the new
        // palette would pass as well.
        QVERIFY(look.text != zm::statusLook(kYellow, lightPalette()).text);
    }
    // Put back once the form is gone, so the change does not touch a window that is still being
    // checked.
    QApplication::setPalette(desktop);
}

QTEST_MAIN(TestStatusLook)
#include "tst_statuslook.moc"
