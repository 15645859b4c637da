// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the main window fits its room, for both models, at scale 1
// and 2 and with a large font; and message boxes are wide enough for their
// captions.
#include "app/ConfForm.h"
#include "app/GuiPrompter.h"
#include "app/ProgramState.h"
#include "core/Language.h"
#include "core/Prompter.h"
#include "terminal/TerminalForm.h"
#include "widgets/BoxCaption.h"
#include "widgets/SpinEdit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// What the window's texts are measured in; the style decides the rooms.
int advance(const QWidget *w, const QString &text, bool bold = false)
{
    // A copy of the widget's own font is measured, so a large application font or a style's
    // special font counts. A font that is already bold stays bold even when the caller does not
    // ask for it.
    QFont font = w->font();
    font.setBold(bold || font.bold());
    return QFontMetrics(font).horizontalAdvance(text);
}

// Gives a report a name to search for. An unnamed QLabel two levels below a widget named "panel"
// comes out as "panel/… (QLabel)": the loop climbs until an ancestor has a name, and adds one "/…"
// whatever the depth. With no named ancestor the name stays empty and just the class is left.
QString nameOf(const QWidget *w)
{
    QString name = w->objectName();
    for (const QWidget *p = w->parentWidget(); name.isEmpty() && p; p = p->parentWidget())
        name = p->objectName().isEmpty() ? QString() : p->objectName() + QStringLiteral("/…");
    return QStringLiteral("%1 (%2)").arg(name, QString::fromLatin1(w->metaObject()->className()));
}

// Collects "widget: text needs N px, has M" for every text cut in window.
class Fitting {
public:
    // Findings are gathered here rather than asserted one by one, so a single run lists all the
    // cuts of a window; the caller fails when the list is not empty.
    QStringList cut;

    // A text that needs exactly the room it has still fits; one pixel more is reported.
    void need(const QWidget *w, const QString &text, int needed, int room)
    {
        if (needed > room)
            cut << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                       .arg(nameOf(w), text)
                       .arg(needed)
                       .arg(room);
    }

    void walk(QWidget *window)
    {
        // The search is recursive, so inner widgets such as the line edit of a spin box come up on
        // their own as well.
        for (QWidget *w : window->findChildren<QWidget *>()) {
            // Widgets hidden inside the window have no room worth measuring, and child windows
            // have a geometry of their own that is not relative to this window. isVisibleTo() asks
            // about the widget itself and its parents up to the window.
            if (!w->isVisibleTo(window) || w->isWindow())
                continue;
            inside(w);
            if (auto *label = qobject_cast<QLabel *>(w))
                checkLabel(label);
            else if (auto *combo = qobject_cast<QComboBox *>(w))
                checkCombo(combo);
            else if (auto *spin = qobject_cast<QSpinBox *>(w))
                checkSpin(spin);
            else if (auto *edit = qobject_cast<QLineEdit *>(w))
                checkLineEdit(edit, edit->text());
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                checkButton(button);
            else if (auto *header = qobject_cast<QHeaderView *>(w))
                checkHeader(header);
            else if (auto *bar = qobject_cast<QMenuBar *>(w))
                checkMenuBar(bar);
            if (auto *box = qobject_cast<QGroupBox *>(w))
                checkGroupTitle(box);
        }
    }

    // The text is a parameter, not read from the edit, so texts that are not on show at the moment
    // can be measured against the same widget.
    void checkLineEdit(const QLineEdit *edit, const QString &text)
    {
        // Without a frame the whole width belongs to the text. With a frame of 2 and no margins,
        // an edit 100 px wide leaves 96, and a text of 92 px plus its 4 just fits.
        const int frame =
            edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
        const QMargins m = edit->textMargins();
        // Two pixels each side of the text, as a line edit keeps them.
        need(edit, text, advance(edit, text) + 2 * 2, edit->width() - 2 * frame - m.left() - m.right());
    }

private:
    // A control must lie within its parent, or the parent cuts it.
    void inside(const QWidget *w)
    {
        const QWidget *parent = w->parentWidget();
        // What a scroll area shows may well be larger than its view, so neither its direct
        // children nor the children of its viewport are held to the parent's rectangle.
        if (!parent || qobject_cast<const QAbstractScrollArea *>(parent) ||
            qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()))
            return;
        // geometry() is given in the parent's coordinates and rect() starts at 0,0 there, so the
        // two can be compared directly. Touching the edge counts as inside.
        if (!parent->rect().contains(w->geometry()))
            cut << QStringLiteral("%1: lies outside %2 (%3,%4 %5x%6 in %7x%8)")
                       .arg(nameOf(w), nameOf(parent))
                       .arg(w->x())
                       .arg(w->y())
                       .arg(w->width())
                       .arg(w->height())
                       .arg(parent->width())
                       .arg(parent->height());
    }

    void checkLabel(const QLabel *label)
    {
        const QMargins m = label->contentsMargins();
        // The margin lies on both sides of the text, the indent on one. An indent of zero or
        // below, such as Qt's default of -1, takes nothing off here.
        int room = label->contentsRect().width() - 2 * label->margin();
        if (label->indent() > 0)
            room -= label->indent();
        Q_UNUSED(m);
        // A label breaks its text at line feeds, so the lines are measured one at a time; measured
        // as one string they would seem far too wide.
        for (const QString &line : label->text().split(QLatin1Char('\n')))
            need(label, line, advance(label, line), room);
    }

    void checkCombo(const QComboBox *combo)
    {
        // initFrom() fills in the rectangle, state and font, but not whether the box is editable
        // or framed. Both can move the edit field in a style, so they are set by hand before the
        // style is asked.
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.frame = combo->hasFrame();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        // All items are measured, not just the current one, because the user may pick any of them.
        // The field rectangle already leaves out the arrow.
        for (int i = 0; i < combo->count(); ++i)
            need(combo, combo->itemText(i), advance(combo, combo->itemText(i)) + 2, field.width());
    }

    void checkSpin(const QSpinBox *spin)
    {
        // QSpinBox keeps its lineEdit() protected, so the inner edit is looked up among the direct
        // children.
        const QLineEdit *edit = spin->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
        // Plain numbers: the widest is the one with more digits or a sign.
        QStringList texts{spin->locale().toString(spin->minimum()), spin->locale().toString(spin->maximum())};
        if (!spin->specialValueText().isEmpty())
            texts << spin->specialValueText();
        for (const QString &text : texts) {
            const QMargins m = edit->textMargins();
            need(spin, text, advance(spin, text) + 2 * 2, edit->width() - m.left() - m.right());
        }
    }

    void checkButton(const QAbstractButton *button)
    {
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        const QStyle *style = button->style();
        // Check boxes and radio buttons lose room to their indicator, so the style's contents
        // rectangle is taken; other buttons lose a margin on both sides. The text is measured with
        // its "&", so the need is a little above what is drawn.
        int room = 0;
        if (qobject_cast<const QCheckBox *>(button))
            room = style->subElementRect(QStyle::SE_CheckBoxContents, &opt, button).width();
        else if (qobject_cast<const QRadioButton *>(button))
            room = style->subElementRect(QStyle::SE_RadioButtonContents, &opt, button).width();
        else
            room = button->width() - 2 * style->pixelMetric(QStyle::PM_ButtonMargin, &opt, button);
        need(button, button->text(), advance(button, button->text()), room);
    }

    void checkGroupTitle(const QGroupBox *box)
    {
        if (box->title().isEmpty())
            return;
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.text = box->title();
        opt.textAlignment = box->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        opt.lineWidth = 1;
        // The room runs from where the style starts the title to the right edge of the box: a box
        // 200 px wide whose title starts at 8 has 192. A negative start is taken as 0, or it would
        // add room that is not there.
        const QRect label =
            box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
        // Some styles draw the title bold; measured so, it fits in either.
        need(box, box->title(), advance(box, box->title(), true), box->width() - std::max(0, label.left()));
    }

    void checkHeader(const QHeaderView *header)
    {
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            // The text just names the section in the report; the need itself is the header's own
            // size hint, which includes its margins.
            const QString text = header->model()->headerData(i, header->orientation()).toString();
            need(header, text, header->sectionSizeHint(i), header->sectionSize(i));
        }
        // Every column in view without scrolling sideways.
        if (header->orientation() == Qt::Horizontal)
            need(header, QStringLiteral("all columns"), header->length(), header->viewport()->width());
    }

    void checkMenuBar(const QMenuBar *bar)
    {
        for (QAction *action : bar->actions()) {
            const QRect place = bar->actionGeometry(action);
            // QRect::right() is the last column inside, so in a bar 300 px wide 299 is still in
            // and 300 is out. An empty rectangle means that the bar gave the menu no place at all.
            if (place.isEmpty() || place.right() >= bar->width())
                cut << QStringLiteral("%1: menu \"%2\" out of the bar").arg(nameOf(bar), action->text());
        }
    }
};

// Answers every box at once; the window's start needs none.
class QuietPrompter : public zm::IPrompter {
public:
    // Returning MrOk at once keeps a modal box from halting the run with nobody there to close it.
    // The wait dialog is likewise reported as not open, in step with openWaitDialog() showing
    // nothing.
    int message(const QString &, const QString &, int, const QString &) override { return zm::MrOk; }
    void openWaitDialog(const QString &, const QString &, std::function<void(int)>) override {}
    bool waitDialogOpen() const override { return false; }
    void setWaitDialogResult(int) override {}
    void raiseWaitDialog() override {}
};

// Set in the environment of a child process, so that a child whose scale still does not match
// fails instead of starting a child of its own.
const char *const kChildMark = "ZM_FITTING_CHILD";

} // namespace

class TestFitting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyTextFits_data();
    void everyTextFits();
    void messageBox_isWideEnoughForItsCaption_data();
    void messageBox_isWideEnoughForItsCaption();
};

void TestFitting::everyTextFits_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("points"); // 0: the desktop's default font
    QTest::addColumn<QString>("language");
    for (const char *language : {"ru", "en"}) {
        for (const char *model : {"ZM-21", "ZM-23"}) {
            for (int scale : {1, 2}) {
                for (int points : {0, 14}) {
                    // Tags read like "ZM-21 x1 default ru" or "ZM-23 x2 14pt en". They must stay
                    // unique, since a child process is told by tag which row to run.
                    const QByteArray tag =
                        QByteArray(model) + " x" + QByteArray::number(scale) + " " +
                        (points ? QByteArray::number(points) + "pt" : QByteArray("default")) + " " + language;
                    QTest::newRow(tag.constData())
                        << QByteArray(model) << scale << points << QString::fromLatin1(language);
                }
            }
        }
    }
}

void TestFitting::everyTextFits()
{
    QFETCH(QByteArray, model);
    QFETCH(int, scale);
    QFETCH(int, points);
    QFETCH(QString, language);
    const zm::Language shown =
        language == QLatin1String("en") ? zm::Language::English : zm::Language::Russian;
    QVERIFY(zm::installTranslations(shown));
    // Runs on any way out, also when a check fails and returns, so a later row or test starts in
    // Russian again.
    const auto russianAgain = qScopeGuard([] { zm::installTranslations(zm::Language::Russian); });

    // The scale factor is read when the application starts: another scale
    // runs this row in a child process of this test.
    const int ownScale =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariableIntValue("QT_SCALE_FACTOR") : 1;
    if (scale != ownScale) {
        QVERIFY(!qEnvironmentVariableIsSet(kChildMark));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        env.insert(QString::fromLatin1(kChildMark), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Qt Test takes "function:tag" as an argument and runs that one row. The output channels
        // are merged so that a failure below shows all the child printed.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("everyTextFits:") + QString::fromUtf8(QTest::currentDataTag())});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray out = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, out.constData());
        // The exit code alone does not prove that the row ran, as a skipped row also ends with 0;
        // the PASS line of this function must be there too.
        QVERIFY2(out.contains("PASS   : TestFitting::everyTextFits("), out.constData());
        return;
    }

    // The font is changed before the form is built, so its first layout already works with the
    // large one.
    const QFont desktop = QApplication::font();
    if (points) {
        QFont large = desktop;
        large.setPointSize(points);
        QApplication::setFont(large);
    }
    {
        // Locals are destroyed in reverse: the terminal first, then the form, then the prompter
        // and the state that the form was given.
        ProgramState state;
        QuietPrompter prompter;
        TConfForm form(state);
        // The row's language is the one shown.
        QCOMPARE(form.ButtonRead->text(),
                 shown == zm::Language::English ? QStringLiteral("&Read") : QStringLiteral("Про&читать"));
        TTerminalForm terminal(&form, state.Terminal);
        form.setTerminal(&terminal);
        form.setPrompter(&prompter);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (model == "ZM-23")
            form._ZM23->trigger();
        QCOMPARE(state.Params.ModemType(), model);
        // Texts the running window shows in its panels.
        form.Panels[1]->setText(QStringLiteral("zmsim-demo 9600-8N1"));
        form.setModelPanel(QString::fromLatin1(model) + QStringLiteral(" V1.80"));
        // Laid out again (layout requests travel up one parent per pass), the
        // window takes the size its content asks for.
        for (int pass = 0; pass < 10; ++pass)
            QApplication::processEvents();
        // Measuring before the window has its final size would compare the texts with rooms that
        // are about to change.
        QTRY_COMPARE(form.size(), form.layout()->totalSizeHint());

        Fitting fitting;
        fitting.walk(&form);
        // The status field shows one text at a time; here all the possible ones are held against
        // its width.
        for (const QString &status : TConfForm::statusTexts())
            fitting.checkLineEdit(form.StatusLabel, status);
        // Shutdown and the font's return come before the verdict, because a failing QVERIFY2
        // returns at once and would leave the large font to the next row.
        form.shutdown();
        QApplication::setFont(desktop);
        QVERIFY2(fitting.cut.isEmpty(), qPrintable(fitting.cut.join(QLatin1Char('\n'))));
    }
    QApplication::setFont(desktop);
}

void TestFitting::messageBox_isWideEnoughForItsCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    // Here and in the last row the text is much shorter than the caption, so a box sized by its
    // text alone would cut the caption.
    QTest::newRow("invalid parameter") << QStringLiteral("Неверный параметр") << QStringLiteral("*B");
    QTest::newRow("waiting") << QStringLiteral("Ожидание подключения модема")
                             << QStringLiteral("    Подключите модем               ");
    QTest::newRow("error") << QStringLiteral("Ошибка!") << QStringLiteral("Да");
}

void TestFitting::messageBox_isWideEnoughForItsCaption()
{
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    zm::GuiPrompter prompter(&owner);
    int width = -1;
    int room = -1; // stays so when no box came up
    // Must be set up before message(), which does not return until the box is closed. The timer
    // fires inside the box's own event loop, measures the box while it exists and then closes it.
    QTimer::singleShot(0, &owner, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            QCOMPARE(box->windowTitle(), caption);
            width = box->width();
            room = zm::captionRoom(box, caption);
            box->done(QMessageBox::Ok);
        }
    });
    prompter.message(text, caption, zm::MsgPlain);
    // Tells "no box appeared" apart from "box too narrow": without a box, width and room would
    // both be -1 and the next check would pass.
    QVERIFY(room > 0);
    QVERIFY2(width >= room, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(room)));
}

QTEST_MAIN(TestFitting)
#include "tst_fitting.moc"
