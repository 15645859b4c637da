// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OperationView.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>

namespace zm {

OperationView::OperationView(QProgressBar *progress, QWidget *panelRow, std::function<void()> stop,
                             QObject *parent)
    : QObject(parent)
    , m_progress(progress)
    , m_button(new QPushButton(QCoreApplication::translate("zm::OperationView", "Стоп"), panelRow))
    , m_escape(new QShortcut(QKeySequence(Qt::Key_Escape), panelRow))
    , m_stop(std::move(stop))
{
    m_button->setObjectName(QStringLiteral("StopButton"));
    m_button->setToolTip(QCoreApplication::translate("zm::OperationView",
                                                     "Остановить после команды, что уже отправлена (Esc)"));
    m_button->setFocusPolicy(Qt::NoFocus);
    // No wider than its word: the status bar stays within the window's width.
    m_button->setMaximumWidth(m_button->fontMetrics().horizontalAdvance(m_button->text()) +
                              4 * m_button->fontMetrics().averageCharWidth());
    // Its room is kept while it is hidden: the fixed-size window does not
    // change its width each time an operation starts and ends.
    QSizePolicy policy = m_button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_button->setSizePolicy(policy);
    m_button->hide();
    // Before the row's closing stretch, so the row's width counts it.
    if (auto *row = qobject_cast<QBoxLayout *>(panelRow->layout()))
        row->insertWidget(row->count() - 1, m_button);
    m_escape->setObjectName(QStringLiteral("StopShortcut"));
    m_escape->setContext(Qt::WindowShortcut);
    m_escape->setEnabled(false);
    connect(m_button, &QPushButton::clicked, this, [this] { m_stop(); });
    connect(m_escape, &QShortcut::activated, this, [this] { m_stop(); });

    // Room on the bar for the longest of its words.
    const QFontMetrics metrics(m_progress->font());
    int widest = 0;
    for (const QString &text : texts())
        widest = std::max(widest, metrics.horizontalAdvance(text));
    m_progress->setMinimumWidth(widest + 2 * metrics.averageCharWidth());
    // Its panel keeps that room while the bar is hidden, as the button does.
    QSizePolicy bar = m_progress->sizePolicy();
    bar.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(bar);
}

QStringList OperationView::texts()
{
    QStringList texts;
    for (const char *text : {"Проверено", "Записано", "Сброшено", "Прочитано"})
        texts.append(QCoreApplication::translate("zm::ModemDialogue", text));
    texts.append(QCoreApplication::translate("zm::ModemDialogue", "осталось %1 с").arg(888));
    return texts;
}

void OperationView::show(const QString &text, bool stoppable)
{
    if (text != m_text) {
        m_text = text;
        // The bar's format reads % as its own placeholders.
        m_progress->setFormat(QString(text).replace(QLatin1Char('%'), QStringLiteral("%%")));
        m_progress->setTextVisible(!text.isEmpty());
    }
    if (m_button->isHidden() == stoppable)
        m_button->setVisible(stoppable);
    const auto *window = qobject_cast<const QMainWindow *>(m_button->window());
    const bool greyed = window && window->centralWidget() && !window->centralWidget()->isEnabled();
    if (m_escape->isEnabled() != (stoppable && greyed))
        m_escape->setEnabled(stoppable && greyed);
}

} // namespace zm
