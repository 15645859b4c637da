// SPDX-License-Identifier: GPL-3.0-or-later
#include "params/AddressParam.h"

#include "core/AtolValue.h"
#include "core/Prompter.h"
#include "widgets/RadioGroup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QTableWidget>

#include <functional>

namespace {

constexpr int kHeaderHeight = 19;
constexpr int kLowest = 1;
constexpr int kHighest = 254;
constexpr int kDigitsPerNumber = 5;

const char *const kAddressHeader = "  Адрес";
const char *const kSpeedHeader = "   Скорость";
const char *const kRangeMessage = "Диапазон адресов 1-254";
const char *const kLimitMessage = "Максимальное количество адресов: ";
const char *const kZM21Caption = "Неверный параметр";
const char *const kZM23Caption = "Ошибка!";
const char *const kSpeedTexts[] = {"1200", "2400", "4800", "300", "9600"};
constexpr int kSpeedCount = 5;

// The object's event filter and the context of its connections: deleting it
// detaches every handler at once.
class Hooks : public QObject {
public:
    std::function<bool(QObject *, QEvent *)> filter;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return filter ? filter(watched, event) : false;
    }
};

class Quiet {
public:
    explicit Quiet(int &counter)
        : counter_(counter)
    {
        ++counter_;
    }
    ~Quiet() { --counter_; }
    Quiet(const Quiet &) = delete;
    Quiet &operator=(const Quiet &) = delete;

private:
    int &counter_;
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isTab(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

bool isFinishingKey(int key)
{
    return isEnter(key) || isTab(key) || key == Qt::Key_Up || key == Qt::Key_Down;
}

// Focus that really moved elsewhere; a popup opening or the window losing
// activation keeps the editor where it is.
bool isFocusLost(QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason r = static_cast<QFocusEvent *>(event)->reason();
    return r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason;
}

int releasedKey(QEvent *event)
{
    if (event->type() != QEvent::KeyRelease)
        return 0;
    auto *k = static_cast<QKeyEvent *>(event);
    return k->isAutoRepeat() ? 0 : k->key();
}

// An editor that took the focus back while its focus-out was being handled
// (it opened again on the next row) must not see that focus-out any more:
// it would think itself unfocused while it holds the focus.
bool reopened(const QWidget *editor)
{
    return editor->hasFocus();
}

int pressedKey(QEvent *event)
{
    return event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event)->key() : 0;
}

// Grid rows are counted from the fixed header row 0; the table's rows from 0.
QString cellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row - 1, column);
    return item ? item->text() : QString();
}

void setCellText(QTableWidget *grid, int row, int column, const QString &text)
{
    if (QTableWidgetItem *item = grid->item(row - 1, column))
        item->setText(text);
    else
        grid->setItem(row - 1, column, new QTableWidgetItem(text));
}

int currentRow(const QTableWidget *grid)
{
    return grid->currentRow() + 1;
}

int currentColumn(const QTableWidget *grid)
{
    return grid->currentColumn() < 0 ? 0 : grid->currentColumn();
}

void setHeader(QTableWidget *grid, int column, const char *utf8)
{
    auto *item = new QTableWidgetItem(QString::fromUtf8(utf8));
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->setHorizontalHeaderItem(column, item);
}

void prepareGrid(QTableWidget *grid, const char *hint)
{
    grid->setToolTip(QString::fromUtf8(hint));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->show();
    grid->horizontalHeader()->setFixedHeight(kHeaderHeight);
}

// The grid's active and inactive looks: the window colour while the list is
// editable, the inactive-border grey while it is not used.
void setLook(QTableWidget *grid, bool active)
{
    const QPalette app = QApplication::palette(grid);
    QPalette pal = grid->palette();
    pal.setColor(QPalette::Base, app.color(active ? QPalette::Base : QPalette::Window));
    grid->setPalette(pal);
}

// Editors sit beside the grid, not inside it, so keys they leave unused
// never reach the grid.
QWidget *editorParent(QTableWidget *grid)
{
    return grid->parentWidget() ? grid->parentWidget() : grid;
}

QRect cellRectFor(QTableWidget *grid, QWidget *editorParentWidget, int row, int column)
{
    QRect r = grid->visualRect(grid->model()->index(row - 1, column));
    const QPoint topLeft = editorParentWidget == grid
                               ? grid->viewport()->mapTo(grid, r.topLeft())
                               : grid->viewport()->mapTo(editorParentWidget, r.topLeft());
    r.moveTopLeft(topLeft);
    return r;
}

QLineEdit *makeAddressEditor(QTableWidget *grid)
{
    auto *editor = new QLineEdit(editorParent(grid));
    editor->hide();
    editor->setFrame(true);
    // Up to three digits, blanks shown as spaces.
    editor->setInputMask(QStringLiteral("000; "));
    editor->setText(QString());
    editor->resize(70, 20);
    return editor;
}

// The number typed into an address editor: 0 for empty or blank text.
int editorNumber(const QLineEdit *editor)
{
    const QByteArray bytes = editor->displayText().toLatin1();
    return static_cast<int>(zm::atolBytes(bytes.constData(), static_cast<int>(bytes.size())));
}

void placeEditor(QLineEdit *editor, QTableWidget *grid, int row, const QString &text)
{
    editor->setGeometry(cellRectFor(grid, editor->parentWidget(), row, 0));
    editor->setText(text);
    editor->show();
    editor->raise();
    editor->setFocus();
    editor->selectAll();
}

// Enter, Tab, Up and Down finish an edit only when armed; the first press of
// one of them after opening only arms, so the key that opened the editor
// never closes it again. Escape abandons the edit.
void editorRelease(int key, unsigned char &keyFlag, QLineEdit *editor, QTableWidget *grid)
{
    if (isFinishingKey(key)) {
        if (keyFlag == 1) {
            keyFlag = 0;
            grid->setFocus();
        } else {
            keyFlag = 1;
        }
    } else if (key == Qt::Key_Escape) {
        editor->clear();
        grid->setFocus();
        keyFlag = 0;
    } else {
        keyFlag = 1;
    }
}

// The finishing keys act on release; their presses must neither move the
// focus (Tab) nor reach anything else.
bool editorPressConsumed(int key)
{
    return isFinishingKey(key) || key == Qt::Key_Escape;
}

void tell(zm::IPrompter *prompter, const QString &text, const char *caption, int type)
{
    if (prompter)
        prompter->message(text, QString::fromUtf8(caption), type);
}

QByteArray number(int n)
{
    return QByteArray::number(n);
}

} // namespace

TAddress::TAddress(QTableWidget *grid, zm::RadioGroup *modeGroup, zm::IPrompter *prompter,
                   QWidget *substituteParent)
    : modeGroup(modeGroup)
    , grid(grid)
    , prompter_(prompter)
{
    if (grid == nullptr) {
        grid = new QTableWidget(substituteParent);
        grid->hide();
        substitutes_.append(grid);
        this->grid = grid;
    }
    if (modeGroup == nullptr) {
        modeGroup = new zm::RadioGroup(substituteParent);
        modeGroup->hide();
        substitutes_.append(modeGroup);
        this->modeGroup = modeGroup;
    }
    maxCount = 32;

    prepareGrid(grid, "Не более 32 адресов, диапазон адресов 1-254");
    grid->setColumnCount(1);
    grid->setColumnWidth(0, 120);
    // One column: Tab leaves the grid instead of walking its rows.
    grid->setTabKeyNavigation(false);

    auto *hooks = new Hooks;
    hooks_.reset(hooks);
    hooks->filter = [this](QObject *w, QEvent *e) { return filterEvent(w, e); };
    grid->installEventFilter(hooks);
    grid->viewport()->installEventFilter(hooks);
    QObject::connect(grid, &QTableWidget::currentCellChanged, hooks, [this](int row) {
        if (quiet_ == 0)
            gridCellChosen(row + 1);
    });
    QObject::connect(modeGroup, &zm::RadioGroup::itemClicked, hooks, [this](int item) { modeClicked(item); });
    modeGroup->setToolTip(QString::fromUtf8("Разрешение сетевого обмена"));

    QLineEdit *ed = makeAddressEditor(grid);
    editor = ed;
    ed->installEventFilter(hooks);

    Clear();
    ShowList(0);
}

TAddress::~TAddress()
{
    hooks_.reset();
    delete editor.data();
    for (const QPointer<QWidget> &w : std::as_const(substitutes_))
        delete w.data();
}

void TAddress::setActiveLook(bool active)
{
    if (grid)
        setLook(grid, active);
}

void TAddress::Clear()
{
    if (grid) {
        Quiet quiet(quiet_);
        grid->setRowCount(1);
        grid->setCurrentCell(0, 0);
        grid->setEnabled(false);
        setActiveLook(false);
        setHeader(grid, 0, kAddressHeader);
        grid->horizontalHeader()->setFixedHeight(kHeaderHeight);
    }
    if (modeGroup)
        modeGroup->setItemIndex(0);
    addresses.fill(0);
    addresses[0] = 1;
    count = 0;
    keyFlag = 0;
}

void TAddress::ShowList(int row)
{
    if (!grid)
        return;
    Quiet quiet(quiet_);
    const int rows = count < maxCount ? count + 1 : count;
    grid->setRowCount(rows);
    int r = 1;
    for (int n = kLowest; n <= kHighest; ++n) {
        if (addresses[n])
            setCellText(grid, r++, 0, QString::number(n));
    }
    if (r <= rows)
        setCellText(grid, r, 0, QString());
    if (row != 0 && row <= rows)
        grid->setCurrentCell(row - 1, 0);
    setHeader(grid, 0, kAddressHeader);
    grid->horizontalHeader()->setFixedHeight(kHeaderHeight);
}

int TAddress::AddAddress(int n)
{
    if (n < kLowest || n > kHighest) {
        tell(prompter_, QString::fromUtf8(kRangeMessage), kZM21Caption, zm::MsgPlain);
        return 0;
    }
    if (!addresses[n]) {
        if (count == maxCount) {
            tell(prompter_, QString::fromUtf8(kLimitMessage) + QString::number(maxCount), kZM21Caption,
                 zm::MsgPlain);
            return 0;
        }
        addresses[n] = 1;
        ++count;
    }
    int position = 0;
    for (int i = kLowest; i <= n; ++i)
        position += addresses[i];
    return position;
}

int TAddress::RemoveAtRow(int r)
{
    if (r < 1 || r > count)
        return 0;
    int seen = 0;
    for (int n = kLowest; n <= kHighest; ++n) {
        if (addresses[n] && ++seen == r) {
            addresses[n] = 0;
            --count;
            break;
        }
    }
    return r <= count ? r : r - 1;
}

QByteArray TAddress::GetCommand() const
{
    QByteArray out(letters);
    if (addresses[0] == 1)
        return out + "#000";
    for (int n = kLowest; n <= kHighest; ++n) {
        if (addresses[n])
            out += '#' + number(n);
    }
    return out;
}

void TAddress::ParseText(const char *text, const unsigned *length)
{
    const unsigned len = (text && length) ? *length : 0;
    unsigned i = 0;
    bool found = false;
    for (; i + 1 < len && text[i] != '\0'; ++i) {
        if (text[i] == '*' && text[i + 1] == 'A') {
            found = true;
            break;
        }
    }
    if (found) {
        i += 2;
        Clear();
        addresses[0] = 0;
        while (i < len && text[i] != '\0' && text[i] != '*') {
            if (text[i] != '#') {
                ++i;
                continue;
            }
            ++i;
            int digits = 0;
            int value = 0;
            while (i < len && digits < kDigitsPerNumber && isDigit(text[i])) {
                value = value * 10 + (text[i] - '0');
                ++digits;
                ++i;
            }
            if (digits > 0 && value >= kLowest && value <= kHighest && !addresses[value] &&
                count < maxCount) {
                addresses[value] = 1;
                ++count;
            }
        }
        if (count == 0) {
            addresses[0] = 1;
        } else {
            if (grid)
                grid->setEnabled(true);
            setActiveLook(true);
            if (modeGroup)
                modeGroup->setItemIndex(1);
        }
    }
    ShowList(0);
}

bool TAddress::rowIsEmpty(int row) const
{
    return cellText(grid, row, 0).isEmpty();
}

bool TAddress::filterEvent(QObject *watched, QEvent *event)
{
    if (!grid || !editor)
        return false;
    // Filters see input even for a disabled grid; the operator cannot reach it.
    if ((watched == grid || watched == grid->viewport()) && !grid->isEnabled())
        return false;
    if (watched == grid) {
        if (const int key = releasedKey(event))
            gridKeyReleased(key);
    } else if (watched == grid->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease)
            gridMouseReleased();
    } else if (watched == editor) {
        if (const int key = pressedKey(event))
            return editorKeyPressed(key);
        if (const int key = releasedKey(event)) {
            editorKeyReleased(key);
            return true;
        }
        if (isFocusLost(event)) {
            editorLeft();
            return reopened(editor);
        }
    }
    return false;
}

void TAddress::gridKeyReleased(int key)
{
    const int row = currentRow(grid);
    if (isEnter(key) || key == Qt::Key_Insert) {
        openEditor(row);
    } else if (key == Qt::Key_Delete) {
        ShowList(RemoveAtRow(row));
    }
}

void TAddress::gridMouseReleased()
{
    const int row = currentRow(grid);
    if (row >= 1 && rowIsEmpty(row))
        openEditor(row);
}

void TAddress::gridCellChosen(int row)
{
    if (row >= 1 && rowIsEmpty(row))
        openEditor(row);
}

bool TAddress::editorKeyPressed(int key)
{
    return editorPressConsumed(key);
}

void TAddress::editorKeyReleased(int key)
{

    editorRelease(key, keyFlag, editor, grid);
}

void TAddress::editorLeft()
{
    editor->hide();
    if (editor->text().trimmed().isEmpty()) {
        ShowList(0);
        keyFlag = 0;
        grid->setFocus();
        return;
    }
    const int n = editorNumber(editor);
    if (n == 0)
        return;
    const int p = AddAddress(n);
    if (p >= 1 && p < maxCount) {
        ShowList(p + 1);
        if (p + 1 == count + 1 && count < maxCount) {
            keyFlag = 1;
            openEditor(p + 1);
        }
        return;
    }
    keyFlag = 0;
    ShowList(p);
    grid->setFocus();
}

void TAddress::modeClicked(int item)
{
    if (item == 1) {
        addresses[0] = 0;
        {
            Quiet quiet(quiet_);
            if (grid && grid->rowCount() > 0)
                grid->setCurrentCell(0, 0);
        }
        if (grid)
            grid->setEnabled(true);
        setActiveLook(true);
        ShowList(0);
    } else if (item == 0) {
        addresses[0] = 1;
        if (grid)
            grid->setEnabled(false);
        setActiveLook(false);
    }
}

void TAddress::openEditor(int row)
{
    if (!grid || !editor || row < 1 || row > grid->rowCount())
        return;
    editRow_ = row;
    placeEditor(editor, grid, row, cellText(grid, row, 0));
}

TZM23Address::TZM23Address(QTableWidget *grid, zm::IPrompter *prompter, QWidget *substituteParent)
    : TAddress(nullptr, nullptr, prompter, substituteParent)
{
    if (grid == nullptr) {
        grid = new QTableWidget(substituteParent);
        grid->hide();
        substitutes_.append(grid);
    }
    this->grid = grid;
    maxCount = 254;

    prepareGrid(grid, "Установка индивидуальной скорости обмена");
    grid->setEnabled(true);
    grid->setColumnCount(2);
    grid->setColumnWidth(0, 50);
    grid->setColumnWidth(1, 70);
    setLook(grid, true);

    auto *hooks = new Hooks;
    hooks_.reset(hooks);
    hooks->filter = [this](QObject *w, QEvent *e) { return filterEvent(w, e); };
    grid->installEventFilter(hooks);
    grid->viewport()->installEventFilter(hooks);
    QObject::connect(grid, &QTableWidget::currentCellChanged, hooks, [this](int row, int column) {
        if (quiet_ == 0)
            gridCellChosen(row + 1, column);
    });

    auto *box = new QComboBox(editorParent(grid));
    speedBox = box;
    box->hide();
    box->setEditable(false);
    for (const char *t : kSpeedTexts)
        box->addItem(QString::fromLatin1(t));
    box->resize(70, box->sizeHint().height());
    box->view(); // made now, so its making never runs through the filter
    box->installEventFilter(hooks);
    QObject::connect(box, &QComboBox::activated, hooks, [this](int item) { speedChosen(item); });

    QLineEdit *ed = makeAddressEditor(grid);
    editor = ed;
    ed->installEventFilter(hooks);

    Clear();
    ShowAtRow(0);
}

TZM23Address::~TZM23Address()
{
    hooks_.reset();
    delete speedBox.data();
    delete editor.data();
}

void TZM23Address::setCurrent(int row, int column)
{
    Quiet quiet(quiet_);
    if (grid && row >= 1 && row <= grid->rowCount())
        grid->setCurrentCell(row - 1, column);
}

void TZM23Address::Clear()
{
    if (grid) {
        Quiet quiet(quiet_);
        grid->setRowCount(1);
        grid->setCurrentCell(0, currentColumn(grid));
        setHeader(grid, 0, kAddressHeader);
        setHeader(grid, 1, kSpeedHeader);
        grid->horizontalHeader()->setFixedHeight(kHeaderHeight);
    }
    speeds.fill(0);
    count = 0;
    keyFlag = 0;
}

int TZM23Address::ShowList(int address)
{
    if (!grid)
        return 1;
    Quiet quiet(quiet_);
    grid->setRowCount(count + 1);
    setHeader(grid, 0, kAddressHeader);
    setHeader(grid, 1, kSpeedHeader);
    grid->horizontalHeader()->setFixedHeight(kHeaderHeight);
    int r = 1;
    int rowOfAddress = 1;
    for (int n = kLowest; n <= kHighest; ++n) {
        if (!speeds[n])
            continue;
        const int code = speeds[n] - 1;
        setCellText(grid, r, 0, QString::number(n));
        setCellText(grid, r, 1, code < kSpeedCount ? QString::fromLatin1(kSpeedTexts[code]) : QString());
        if (n == address)
            rowOfAddress = r;
        ++r;
    }
    if (count < maxCount) {
        setCellText(grid, r, 0, QString());
        setCellText(grid, r, 1, QString());
    } else {
        grid->setRowCount(count);
    }
    return rowOfAddress;
}

void TZM23Address::ShowAtRow(int r)
{
    keyFlag = 1;
    ShowList(0);
    if (!grid)
        return;
    const int row = (r < 1 || count == 0) ? 1 : qMin(r, count);
    setCurrent(row, currentColumn(grid));
}

int TZM23Address::AddAddress(int n)
{
    if (n < kLowest || n > kHighest) {
        tell(prompter_, QString::fromUtf8(kRangeMessage), kZM23Caption, zm::MsgError);
        return 0;
    }
    if (!speeds[n]) {
        if (count == maxCount) {
            tell(prompter_, QString::fromUtf8(kLimitMessage) + QString::number(maxCount), kZM23Caption,
                 zm::MsgError);
            return 0;
        }
        speeds[n] = 1;
        ++count;
    }
    int position = 0;
    for (int i = kLowest; i <= n; ++i)
        position += speeds[i] != 0 ? 1 : 0;
    return position;
}

int TZM23Address::AddressAtRow(int r) const
{
    if (r < 1 || r > count)
        return 0;
    int seen = 0;
    for (int n = kLowest; n <= kHighest; ++n) {
        if (speeds[n] && ++seen == r)
            return n;
    }
    return 0;
}

QByteArray TZM23Address::GetCommand() const
{
    if (count == 0)
        return QByteArrayLiteral("A0 ");
    QByteArray out;
    for (int n = kLowest; n <= kHighest; ++n) {
        if (speeds[n])
            out += 'A' + number(n) + ':' + number(speeds[n] - 1) + ' ';
    }
    return out;
}

void TZM23Address::ParseText(const char *text, const unsigned *length)
{
    Clear();
    const unsigned len = (text && length) ? *length : 0;
    unsigned i = 0;
    bool found = false;
    for (; i + 1 < len && text[i] != '\0'; ++i) {
        if (text[i] == 'A') {
            found = true;
            break;
        }
    }
    while (found && i < len && text[i] != '\0') {
        if (text[i] != 'A') {
            ++i;
            continue;
        }
        ++i;
        int digits = 0;
        int value = 0;
        while (i < len && digits < kDigitsPerNumber && isDigit(text[i])) {
            value = value * 10 + (text[i] - '0');
            ++digits;
            ++i;
        }
        if (digits == 0)
            continue;
        const bool inRange = value >= kLowest && value <= kHighest;
        if (inRange && !speeds[value] && count < maxCount) {
            speeds[value] = 1;
            ++count;
        }
        if (i + 1 < len && text[i] == ':' && isDigit(text[i + 1])) {
            if (inRange && speeds[value])
                speeds[value] = static_cast<unsigned char>(text[i + 1] - '0' + 1);
            i += 2;
        }
    }
    ShowAtRow(0);
}

bool TZM23Address::filterEvent(QObject *watched, QEvent *event)
{
    if (!grid || !editor || !speedBox)
        return false;
    if ((watched == grid || watched == grid->viewport()) && !grid->isEnabled())
        return false;
    if (watched == grid) {
        if (const int key = pressedKey(event))
            return gridKeyPressed(key);
        if (const int key = releasedKey(event))
            gridKeyReleased(key);
    } else if (watched == grid->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease)
            gridMouseReleased();
    } else if (watched == editor) {
        if (const int key = pressedKey(event))
            return editorKeyPressed(key);
        if (const int key = releasedKey(event)) {
            editorKeyReleased(key);
            return true;
        }
        if (isFocusLost(event)) {
            editorLeft();
            return reopened(editor);
        }
    } else if (watched == speedBox) {
        if (isTab(pressedKey(event)))
            return true;
        if (const int key = releasedKey(event))
            speedKeyReleased(key);
        if (isFocusLost(event)) {
            // Its own list taking the focus is no leaving either.
            const QWidget *now = QApplication::focusWidget();
            if (!(now && now->window() == speedBox->view()->window()))
                speedLeft();
        }
    }
    return false;
}

bool TZM23Address::gridKeyPressed(int key)
{
    if (isTab(key))
        return true;
    if (key != Qt::Key_Right)
        return false;
    const int row = currentRow(grid);
    if (AddressAtRow(row) != 0 && currentColumn(grid) == 0) {
        keyFlag = 1;
        // The operator's move: selecting the speed cell opens its editor.
        grid->setCurrentCell(row - 1, 1);
    }
    return true;
}

void TZM23Address::gridKeyReleased(int key)
{
    const int row = currentRow(grid);
    if (isTab(key) || isEnter(key) || key == Qt::Key_Insert) {
        if (row < 1)
            return;
        if (currentColumn(grid) == 1) {
            if (AddressAtRow(row) != 0)
                openSpeedEditor(row);
        } else {
            openEditor(row);
        }
    } else if (key == Qt::Key_Delete) {
        const int n = AddressAtRow(row);
        if (n == 0)
            return;
        speeds[n] = 0;
        --count;
        ShowAtRow(row - 1);
        keyFlag = 0;
    }
}

void TZM23Address::gridMouseReleased()
{
    keyFlag = 1;
    const int row = currentRow(grid);
    if (row < 1)
        return;
    if (currentColumn(grid) == 0 && cellText(grid, row, 0).isEmpty())
        openEditor(row);
    else if (currentColumn(grid) == 1 && AddressAtRow(row) != 0)
        openSpeedEditor(row);
}

void TZM23Address::gridCellChosen(int row, int column)
{
    if (row < 1)
        return;
    if (column == 1 && AddressAtRow(row) != 0)
        openSpeedEditor(row);
    else if (column == 0 && cellText(grid, row, 0).isEmpty())
        openEditor(row);
}

bool TZM23Address::editorKeyPressed(int key)
{
    return editorPressConsumed(key);
}

void TZM23Address::editorKeyReleased(int key)
{
    editorRelease(key, keyFlag, editor, grid);
}

void TZM23Address::editorLeft()
{
    editor->hide();
    const int n = editorNumber(editor);
    const int position = n != 0 ? AddAddress(n) : 0;
    if (position != 0) {
        const int row = ShowList(n);
        setCurrent(row, currentColumn(grid));
        if (grid->hasFocus()) {
            setCurrent(row, 1);
            keyFlag = 1;
            openSpeedEditor(row);
            return;
        }
    } else {
        ShowAtRow(editRow_);
    }
    keyFlag = 0;
    grid->setFocus();
}

void TZM23Address::speedChosen(int item)
{
    const int n = AddressAtRow(speedRow_);
    if (n == 0 || item < 0 || item >= kSpeedCount)
        return;
    setCellText(grid, speedRow_, 1, speedBox->itemText(item));
    speeds[n] = static_cast<unsigned char>(item + 1);
}

void TZM23Address::speedKeyReleased(int key)
{
    // Tab ends the choice like Enter: the operator goes on to the next address.
    if (isEnter(key) || isTab(key))
        grid->setFocus();
}

void TZM23Address::speedLeft()
{
    speedBox->hide();
    keyFlag = 0;
    const int row = currentRow(grid);
    setCurrent(row, 0);
    const int next = row + 1;
    if (grid->hasFocus() && next <= grid->rowCount() && cellText(grid, next, 0).isEmpty()) {
        setCurrent(next, 0);
        keyFlag = 1;
        openEditor(next);
    }
}

void TZM23Address::openEditor(int row)
{
    if (!grid || !editor || row < 1 || row > grid->rowCount())
        return;
    editRow_ = row;
    placeEditor(editor, grid, row, cellText(grid, row, 0));
}

void TZM23Address::openSpeedEditor(int row)
{
    if (!grid || !speedBox || row < 1 || row > grid->rowCount())
        return;
    const QRect cell = cellRectFor(grid, speedBox->parentWidget(), row, 1);
    speedBox->setGeometry(cell.x() - 1, cell.y() - 1, cell.width() + 3, speedBox->height());
    const int n = AddressAtRow(row);
    const int code = n != 0 ? speeds[n] - 1 : -1;
    speedBox->setCurrentIndex(code >= 0 && code < kSpeedCount ? code : -1);
    speedRow_ = row;
    speedBox->show();
    speedBox->raise();
    speedBox->setFocus();
}
