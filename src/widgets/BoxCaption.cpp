// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/BoxCaption.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>

#include <algorithm>

namespace zm {

int captionRoom(const QWidget *window, const QString &caption)
{
    QFont title = window->font();
    title.setBold(true);
    const int bar = std::max(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window),
                             QFontMetrics(title).height() + 8);
    // The window icon and the minimise, maximise and close buttons are about
    // as wide as the bar is high; some room is left on each side of the text.
    return QFontMetrics(title).horizontalAdvance(caption) + 4 * bar + 2 * 16;
}

void makeRoomForCaption(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    // A row of its own under everything, as wide as the caption needs.
    grid->addItem(
        new QSpacerItem(captionRoom(&box, box.windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
        grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace zm
