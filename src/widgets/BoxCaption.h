// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMessageBox;
class QString;
class QWidget;

namespace zm {

// How wide a window must be for its title bar to show `caption` whole: the
// text in the title's bold face, and the icon and three buttons beside it.
int captionRoom(const QWidget *window, const QString &caption);

// Makes a message box at least that wide for its own caption (a message box
// sizes itself for its text alone, and a window manager cuts the title).
// Call it after the caption is set.
void makeRoomForCaption(QMessageBox &box);

} // namespace zm
