// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SettingMarks.h"

#include "config/FactoryDiff.h"
#include "params/ParamSet.h"
#include "params/SettingHelp.h"
#include "widgets/RadioGroup.h"
#include "widgets/SpinEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QTableWidget>

#include <algorithm>

namespace zm {
namespace {

// The layout that holds w, searched from w's parent down.
QLayout *layoutHolding(QWidget *w, int *index)
{
    QWidget *parent = w->parentWidget();
    if (!parent || !parent->layout())
        return nullptr;
    QList<QLayout *> layouts{parent->layout()};
    for (qsizetype i = 0; i < layouts.size(); ++i) {
        QLayout *layout = layouts[i];
        const int at = layout->indexOf(w);
        if (at >= 0) {
            *index = at;
            return layout;
        }
        for (int j = 0; j < layout->count(); ++j) {
            if (QLayout *inner = layout->itemAt(j)->layout())
                layouts.append(inner);
        }
    }
    return nullptr;
}

// The label laid out right above a list or a number: in a grid the cell
// above, in a column the item before.
QLabel *labelAbove(QWidget *control)
{
    int index = -1;
    QLayout *layout = layoutHolding(control, &index);
    if (!layout)
        return nullptr;
    QLayoutItem *above = nullptr;
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        if (row > 0)
            above = grid->itemAtPosition(row - 1, column);
    } else if (index > 0) {
        above = layout->itemAt(index - 1);
    }
    return above ? qobject_cast<QLabel *>(above->widget()) : nullptr;
}

QFont weightOnly(QFont::Weight weight)
{
    QFont font;
    font.setWeight(weight);
    return font;
}

QString uiText(const char *utf8)
{
    return QCoreApplication::translate("zm::params", utf8);
}

} // namespace

SettingMarks::SettingMarks(ParamSet &set, const ParamControls &controls, QWidget *window)
    : QObject(window)
    , m_set(set)
    , m_controls(controls)
    , m_window(window)
{
    m_later.setSingleShot(true);
    m_later.setInterval(0);
    connect(&m_later, &QTimer::timeout, this, &SettingMarks::refresh);
    connect(&set, &ParamSet::modelBuilt, this, &SettingMarks::bind);
    // The operator's own changes raise no signal of the parameters: every
    // key and click that ends in the window has the marks looked at again.
    qApp->installEventFilter(this);
    if (!set.ModemType().isEmpty())
        bind();
}

SettingMarks::~SettingMarks()
{
    qApp->removeEventFilter(this);
}

QWidget *SettingMarks::captionOf(QWidget *control)
{
    if (!control)
        return nullptr;
    if (auto *grid = qobject_cast<QTableWidget *>(control))
        return grid->horizontalHeader();
    if (qobject_cast<RadioGroup *>(control) || qobject_cast<QCheckBox *>(control))
        return control;
    return labelAbove(control);
}

bool SettingMarks::isMarked(const QWidget *caption)
{
    return caption && caption->property("zmDiffers").toBool();
}

void SettingMarks::setMarked(QWidget *caption, bool marked)
{
    if (!caption || isMarked(caption) == marked)
        return;
    caption->setProperty("zmDiffers", marked);
    // Only the weight is set here; the rest of the font stays inherited.
    caption->setFont(marked ? weightOnly(QFont::Bold) : QFont());
    // A group's items keep their own weight: the mark is on the title.
    if (qobject_cast<RadioGroup *>(caption)) {
        for (QAbstractButton *b : caption->findChildren<QAbstractButton *>())
            b->setFont(weightOnly(QFont::Normal));
    }
}

// The caption gets the width it needs in bold now, so marking it later
// never widens its column.
void SettingMarks::reserveRoom(QWidget *caption)
{
    if (!caption || qobject_cast<QHeaderView *>(caption))
        return;
    const bool marked = isMarked(caption);
    caption->setMinimumWidth(0);
    setMarked(caption, true);
    caption->ensurePolished();
    int width = caption->minimumSizeHint().width();
    if (auto *label = qobject_cast<QLabel *>(caption))
        width = std::max(width, label->sizeHint().width());
    setMarked(caption, false);
    setMarked(caption, marked);
    caption->setMinimumWidth(width);
}

void SettingMarks::bind()
{
    const ParamControls &c = m_controls;
    const QList<QWidget *> controls{
        c.SpeedUART,       c.SpeedRadiochannel, c.VoltageInput,     c.VoltageOutput, c.VoltageOutputSpin,
        c.FrameSizeBox,    c.ExchangeMode,      c.SelectUART,       c.ParityControl, c.AutoRTSCTS,
        c.StartUpTimeEdit, c.AddressExchange,   c.AddressStringGrid};
    const std::optional<Model> model = m_set.model();
    m_shown.clear();
    delete m_context.data();
    m_context = new QObject(this);
    for (QWidget *control : controls) {
        if (!control)
            continue;
        QByteArray letters;
        QString caption;
        if (TModemParam *param = ParamView::boundTo(control)) {
            letters = param->letters;
            caption = uiText(param->description);
        } else if (control == c.AddressStringGrid || (control == c.AddressExchange && model == Model::ZM21)) {
            if (m_set.AddressParam) {
                letters = m_set.AddressParam->letters;
                caption = uiText(m_set.AddressParam->listName);
            }
        }
        QString help = settingHelp(model, letters);
        if (letters.isEmpty() || help.isEmpty()) {
            // A control the model binds nothing to keeps what it showed, and says so.
            const QString note = notInModelHelp(model);
            if (control->isVisibleTo(m_window) && !control->toolTip().endsWith(note)) {
                control->setToolTip(
                    control->toolTip().isEmpty() ? note : control->toolTip() + QStringLiteral("\n\n") + note);
                control->setWhatsThis(control->toolTip());
            }
            setMarked(captionOf(control), false);
            continue;
        }
        const QString text = caption + QStringLiteral("\n\n") + help;
        control->setToolTip(text);
        control->setWhatsThis(text);
        reserveRoom(captionOf(control));
        m_shown.append({control, letters});
        watch(control);
    }
    // A read, a loaded file or an undo puts values on the controls.
    for (const auto &param : m_set.ModemParams) {
        if (param)
            connect(param.get(), &TModemParam::changed, this, &SettingMarks::later);
    }
    if (TAddressList *list = m_set.AddressParam.get()) {
        connect(list, &TAddressList::cleared, this, &SettingMarks::later);
        connect(list, &TAddressList::textTaken, this, &SettingMarks::later);
    }
    refresh();
}

void SettingMarks::refresh()
{
    m_later.stop();
    QList<QByteArray> differing;
    for (const Difference &d : differencesFromFactory(m_set)) {
        // A ZM-23 list entry has its own letter; the grid shows it as "*A".
        const QByteArray letters = d.letters == "A" ? QByteArrayLiteral("*A") : d.letters;
        if (!letters.isEmpty() && !differing.contains(letters))
            differing.append(letters);
    }
    m_differing = differing;
    for (const Shown &shown : std::as_const(m_shown)) {
        if (shown.control)
            setMarked(captionOf(shown.control), differing.contains(shown.letters));
    }
}

// The operator's choices on the controls; typing in the address grid is
// seen by the event filter.
void SettingMarks::watch(QWidget *control)
{
    if (auto *combo = qobject_cast<QComboBox *>(control))
        connect(combo, &QComboBox::activated, m_context, [this] { later(); });
    else if (auto *group = qobject_cast<RadioGroup *>(control))
        connect(group, &RadioGroup::itemClicked, m_context, [this] { later(); });
    else if (auto *box = qobject_cast<QCheckBox *>(control))
        connect(box, &QCheckBox::clicked, m_context, [this] { later(); });
    else if (auto *spin = qobject_cast<SpinEdit *>(control)) {
        for (auto signal : {&SpinEdit::exited, &SpinEdit::topClick, &SpinEdit::bottomClick})
            connect(spin, signal, m_context, [this] { later(); });
        connect(spin, &SpinEdit::keyReleased, m_context, [this] { later(); });
    }
}

void SettingMarks::later()
{
    if (!m_later.isActive())
        m_later.start();
}

bool SettingMarks::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyRelease || type == QEvent::MouseButtonRelease || type == QEvent::FocusOut) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && m_window && widget->window() == m_window)
            later();
    }
    return false;
}

} // namespace zm
