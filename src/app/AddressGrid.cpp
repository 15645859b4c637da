// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AddressGrid.h"

#include "core/AtolValue.h"
#include "core/Digits.h"
#include "core/Prompter.h"
#include "params/AddressParam.h"
#include "widgets/RadioGroup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>
#include <functional>
#include <utility>

namespace zm {

namespace {

constexpr int kHeaderHeight = 19;
constexpr int kLowest = kLowestAddress;
constexpr int kHighest = kHighestAddress;

// The list's refusals, in the words (and the translation context) they have
// always had.
const char *const kRangeMessage = QT_TRANSLATE_NOOP("zm::AddressParam", "Диапазон адресов 1-254");
const char *const kLimitMessage = QT_TRANSLATE_NOOP("zm::AddressParam", "Максимальное количество адресов: ");
const char *const kListedMessage = QT_TRANSLATE_NOOP("zm::AddressParam", "Адрес уже есть в списке: ");
const char *const kZM21Caption = QT_TRANSLATE_NOOP("zm::AddressParam", "Неверный параметр");
const char *const kZM23Caption = QT_TRANSLATE_NOOP("zm::AddressParam", "Ошибка!");

QString refusalText(const TAddressList &list, AddressEdit outcome, int address)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("zm::AddressParam", text); };
    switch (outcome) {
    case AddressEdit::Done:
        break;
    case AddressEdit::OutOfRange:
        return tr(kRangeMessage);
    case AddressEdit::ListFull:
        return tr(kLimitMessage) + QString::number(list.capacity());
    case AddressEdit::AlreadyListed:
        return tr(kListedMessage) + QString::number(address);
    }
    return QString();
}

const char *const kAddressHeader = QT_TRANSLATE_NOOP("zm::AddressGrid", "  Адрес");
const char *const kSpeedHeader = QT_TRANSLATE_NOOP("zm::AddressGrid", "   Скорость");

// The object's event filter and the context of its connections: deleting it
// detaches every handler at once.
class Hooks : public QObject {
public:
    std::function<bool(QObject *, QEvent *)> filter;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Without a filter the event goes on to the watched object.
        return filter ? filter(watched, event) : false;
    }
};

// Raises the counter for the length of a scope, so that early returns lower it again. The
// currentCellChanged handlers do nothing while it is above 0. A count, unlike a flag, lets such
// scopes nest.
class Quiet {
public:
    explicit Quiet(int &counter)
        : m_counter(counter)
    {
        ++m_counter;
    }
    ~Quiet() { --m_counter; }
    // A copy would lower the counter a second time without having raised it.
    Quiet(const Quiet &) = delete;
    Quiet &operator=(const Quiet &) = delete;

private:
    int &m_counter;
};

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

// Gives 0 for any other event and for the releases a held key repeats, so that holding Enter
// counts as one release, when it is really let go.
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

// Gives 0 for any other event, which callers use as "no key".
int pressedKey(QEvent *event)
{
    return event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event)->key() : 0;
}

// Grid rows are counted from the fixed header row 0; the table's rows from 0.
QString cellText(const QTableWidget *grid, int row, int column)
{
    // A cell that never got an item reads as empty text, so its row counts as blank.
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
    // The table gives -1 when no cell is current, which becomes 0 here; callers test row < 1 for
    // that.
    return grid->currentRow() + 1;
}

int currentColumn(const QTableWidget *grid)
{
    // No current column (-1) is taken as the address column.
    return grid->currentColumn() < 0 ? 0 : grid->currentColumn();
}

// The header row keeps its design height unless its font needs more.
void fixHeaderHeight(QTableWidget *grid)
{
    QHeaderView *header = grid->horizontalHeader();
    // A size hint of 16 gives 19, one of 24 gives 24.
    header->setFixedHeight(std::max(kHeaderHeight, header->sizeHint().height()));
}

void setHeader(QTableWidget *grid, int column, const char *utf8)
{
    // The header constants are only marked for translation, so the lookup happens here, in the
    // language now installed. The grid owns the new item and deletes the one it replaces.
    auto *item = new QTableWidgetItem(QCoreApplication::translate("zm::AddressGrid", utf8));
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->setHorizontalHeaderItem(column, item);
}

void prepareGrid(QTableWidget *grid, const char *hint)
{
    grid->setToolTip(QCoreApplication::translate("zm::AddressGrid", hint));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->show();
    fixHeaderHeight(grid);
}

// The grid's active and inactive looks: the window colour while the list is
// editable, the inactive-border grey while it is not used.
void setLook(QTableWidget *grid, bool active)
{
    // The colours come from the application's palette, because the grid's own Base may still be
    // the grey an earlier call put there.
    const QPalette app = QApplication::palette(grid);
    QPalette pal = grid->palette();
    pal.setColor(QPalette::Base, app.color(active ? QPalette::Base : QPalette::Window));
    grid->setPalette(pal);
}

// A column gets its design width, or more when its header or the widest
// text it holds needs more.
void fitColumn(QTableWidget *grid, int column, int designWidth, const QString &widest)
{
    // The margin is taken on both sides of the text. With a style margin of 2 and a text 24 wide,
    // content is 24 + 2 * 3 = 30, so a design width of 120 wins unless the header needs more.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const int content = grid->fontMetrics().horizontalAdvance(widest) + 2 * margin;
    grid->setColumnWidth(column,
                         std::max({designWidth, content, grid->horizontalHeader()->sectionSizeHint(column)}));
}

// Editors sit beside the grid, not inside it, so keys they leave unused
// never reach the grid.
QWidget *editorParent(QTableWidget *grid)
{
    return grid->parentWidget() ? grid->parentWidget() : grid;
}

// visualRect counts from the viewport's corner, the editor's geometry from its parent's. mapTo
// needs an ancestor of the viewport, which both results of editorParent are. With the viewport at
// (1, 20) in the grid and the grid at (10, 30) in its parent, a cell at (0, 19) lands at (11, 69).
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
    // A starting size only; placeEditor gives the editor its cell's rectangle.
    editor->resize(70, 20);
    return editor;
}

// The number typed into an address editor: 0 for empty or blank text.
int editorNumber(const QLineEdit *editor)
{
    // With an input mask, displayText keeps the blanks as spaces, where text() would drop them.
    const QByteArray bytes = editor->displayText().toLatin1();
    return static_cast<int>(zm::atolBytes(bytes.constData(), static_cast<int>(bytes.size())));
}

void placeEditor(QLineEdit *editor, QTableWidget *grid, int row, const QString &text, bool typed = false)
{
    editor->setGeometry(cellRectFor(grid, editor->parentWidget(), row, 0));
    editor->setText(text);
    editor->show();
    editor->raise();
    editor->setFocus();
    if (typed)
        editor->setCursorPosition(static_cast<int>(text.size()));
    else
        editor->selectAll();
}

// The address a grid row shows; 0 for an empty row.
int addressShown(const QTableWidget *grid, int row)
{
    return cellText(grid, row, 0).trimmed().toInt();
}

// The finishing keys act on release; their presses must neither move the
// focus (Tab) nor reach anything else.
bool editorPressConsumed(int key)
{
    return isFinishingKey(key) || key == Qt::Key_Escape;
}

} // namespace

AddressRefusal refusalOf(const TAddress &list, AddressEdit outcome, int address)
{
    return {refusalText(list, outcome, address),
            QCoreApplication::translate("zm::AddressParam", kZM21Caption), MsgPlain};
}

AddressRefusal refusalOf(const TZM23Address &list, AddressEdit outcome, int address)
{
    return {refusalText(list, outcome, address),
            QCoreApplication::translate("zm::AddressParam", kZM23Caption), MsgError};
}

AddressGridBase::AddressGridBase(QTableWidget *grid, IPrompter *prompter)
    : grid(grid)
    , m_prompter(prompter)
{
}

void AddressGridBase::tell(const AddressRefusal &refusal) const
{
    if (m_prompter && !refusal.text.isEmpty())
        m_prompter->message(refusal.text, refusal.caption, refusal.type);
}

QObject *AddressGridBase::hookInput()
{
    // The viewport needs the filter as well as the grid: a table gets its mouse events on the
    // viewport and its keys on itself.
    auto *hooks = new Hooks;
    m_hooks.reset(hooks);
    hooks->filter = [this](QObject *w, QEvent *e) { return filterEvent(w, e); };
    grid->installEventFilter(hooks);
    grid->viewport()->installEventFilter(hooks);
    return hooks;
}

void AddressGridBase::unhook()
{
    // Deleting the object removes it as an event filter and drops each connection that has it as
    // context.
    m_hooks.reset();
}

void AddressGridBase::openEditor(int row)
{
    if (!grid || !editor || row < 1 || row > grid->rowCount())
        return;
    m_editRow = row;
    m_editAddress = addressShown(grid, row);
    placeEditor(editor, grid, row, cellText(grid, row, 0));
}

void AddressGridBase::openNewAddressEditor(int row, const QString &typed)
{
    if (!grid || !editor || row < 1 || row > grid->rowCount())
        return;
    m_editRow = row;
    m_editAddress = 0;
    placeEditor(editor, grid, row, typed, true);
}

void AddressGridBase::focusGridUnlessMoved()
{
    const QWidget *now = QApplication::focusWidget();
    if (grid && (now == nullptr || now == editor || now == grid))
        grid->setFocus();
}

bool AddressGridBase::filterEvent(QObject *watched, QEvent *event)
{
    // Guards the handlers below, which use the list and editors without testing them again.
    if (!grid || !editor || !attached())
        return false;
    // Filters see input even for a disabled grid; the operator cannot reach it.
    if ((watched == grid || watched == grid->viewport()) && !grid->isEnabled())
        return false;
    if (watched == grid) {
        // A key of 0 means the event was no key press, so the release is tried next.
        if (const int key = pressedKey(event))
            return gridKeyPressed(key);
        if (const int key = releasedKey(event))
            gridKeyReleased(key);
    } else if (watched == grid->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease)
            gridMouseReleased();
    } else if (watched == editor) {
        if (const int key = pressedKey(event))
            return editorPressConsumed(key);
        if (const int key = releasedKey(event)) {
            // The release is kept from the line edit, as it may already have hidden it or moved it
            // to another row.
            editorKeyReleased(key);
            return true;
        }
        if (isFocusLost(event)) {
            // Runs while the focus is still changing and may open the same editor again, which is
            // why the focus is asked for afterwards.
            editorLeft();
            return reopened(editor);
        }
    } else {
        return otherEditorEvent(watched, event);
    }
    return false;
}

// Enter, Tab, Up and Down finish an edit only when armed; the first press of
// one of them after opening only arms, so the key that opened the editor
// never closes it again. Escape abandons the edit.
void AddressGridBase::editorKeyReleased(int key)
{
    // Example: Down moves the grid to a blank row and opens the editor on its press, so its
    // release arrives here and, with keyFlag 0, only arms. After typing 1 and 7, whose releases
    // arm as well, Enter closes at its first release.
    if (isFinishingKey(key)) {
        if (keyFlag == 1) {
            // Cleared before the focus moves: setFocus runs editorLeft, which may set keyFlag to 1
            // for the next editor, and clearing it afterwards would undo that.
            keyFlag = 0;
            grid->setFocus();
        } else {
            keyFlag = 1;
        }
    } else if (key == Qt::Key_Escape) {
        // Emptied before the focus moves, because editorLeft would otherwise add the number still
        // standing in the field.
        editor->clear();
        grid->setFocus();
        keyFlag = 0;
    } else {
        keyFlag = 1;
    }
}

bool AddressGridBase::gridKeyPressed(int)
{
    return false;
}

bool AddressGridBase::otherEditorEvent(QObject *, QEvent *)
{
    return false;
}

AddressGrid::AddressGrid(TAddress &list, QTableWidget *grid, RadioGroup *modeGroup, IPrompter *prompter)
    : AddressGridBase(grid, prompter)
    , modeGroup(modeGroup)
    , m_list(&list)
{
    prepareGrid(grid, QT_TRANSLATE_NOOP("zm::AddressGrid", "Не более 32 адресов, диапазон адресов 1-254"));
    grid->setColumnCount(1);
    setHeader(grid, 0, kAddressHeader);
    fitColumn(grid, 0, 120, QStringLiteral("254"));
    // One column: Tab leaves the grid instead of walking its rows.
    grid->setTabKeyNavigation(false);

    QObject *hooks = hookInput();
    connect(grid, &QTableWidget::currentCellChanged, hooks, [this](int row) {
        if (m_quiet == 0)
            gridCellChosen(row + 1);
    });
    if (modeGroup) {
        connect(modeGroup, &RadioGroup::itemClicked, hooks, [this](int item) { modeClicked(item); });
        modeGroup->setToolTip(QCoreApplication::translate("zm::AddressGrid", "Разрешение сетевого обмена"));
    }

    QLineEdit *ed = makeAddressEditor(grid);
    editor = ed;
    ed->installEventFilter(hooks);

    connect(&list, &TAddressList::cleared, hooks, [this] { cleared(); });
    connect(&list, &TAddressList::textTaken, hooks, [this] { textTaken(); });
    connect(&list, &QObject::destroyed, this, &AddressGrid::release);

    cleared();
    if (!list.allStations()) {
        grid->setEnabled(true);
        setActiveLook(true);
        if (modeGroup)
            modeGroup->setItemIndex(1);
    }
    ShowList(0);
}

// The release must happen here and not in the base: the filter calls virtual methods of this
// class, which are gone once the base destructor runs.
AddressGrid::~AddressGrid()
{
    release();
}

// Handlers go first, so that a focus-out sent while the editor is deleted cannot reach editorLeft.
// A second call does nothing: this runs when the list dies and again in the destructor, and by
// then the pointers are null.
void AddressGrid::release()
{
    unhook();
    delete editor.data();
    m_list = nullptr;
}

void AddressGrid::setActiveLook(bool active)
{
    if (grid)
        setLook(grid, active);
}

// The list was emptied: one empty row, every station, the grid unusable.
void AddressGrid::cleared()
{
    if (grid) {
        // Making a cell current emits currentCellChanged, which would open an editor on a blank
        // row.
        Quiet quiet(m_quiet);
        grid->setRowCount(1);
        grid->setCurrentCell(0, 0);
        grid->setEnabled(false);
        setActiveLook(false);
        setHeader(grid, 0, kAddressHeader);
        fixHeaderHeight(grid);
    }
    if (modeGroup)
        modeGroup->setItemIndex(0);
    keyFlag = 0;
}

// A text gave the list: with addresses in it, the list is used.
void AddressGrid::textTaken()
{
    if (m_list && !m_list->allStations()) {
        if (grid)
            grid->setEnabled(true);
        setActiveLook(true);
        if (modeGroup)
            modeGroup->setItemIndex(1);
    }
    ShowList(0);
}

void AddressGrid::ShowList(int row)
{
    if (!grid || !m_list)
        return;
    Quiet quiet(m_quiet);
    const int count = m_list->count();
    const int rows = count < m_list->capacity() ? count + 1 : count;
    grid->setRowCount(rows);
    int r = 1;
    for (int n = kLowest; n <= kHighest; ++n) {
        if (m_list->listed(n))
            setCellText(grid, r++, 0, QString::number(n));
    }
    if (r <= rows)
        setCellText(grid, r, 0, QString());
    if (row != 0 && row <= rows)
        grid->setCurrentCell(row - 1, 0);
    setHeader(grid, 0, kAddressHeader);
    fixHeaderHeight(grid);
}

bool AddressGrid::rowIsEmpty(int row) const
{
    return cellText(grid, row, 0).isEmpty();
}

bool AddressGrid::attached() const
{
    return m_list;
}

bool AddressGrid::gridKeyPressed(int key)
{
    if (!isDigit(key))
        return false;
    // A new address, on the empty row (the last row when the list is full,
    // so that the limit is said rather than an address overwritten).
    const int row = std::min(m_list->count() + 1, grid->rowCount());
    keyFlag = 0;
    {
        Quiet quiet(m_quiet);
        grid->setCurrentCell(row - 1, 0);
    }
    openNewAddressEditor(row, QString(QChar(u'0' + (key - Qt::Key_0))));
    return true;
}

void AddressGrid::gridKeyReleased(int key)
{
    // Acting on the release means nothing of this key is left to arrive in the editor it opens.
    const int row = currentRow(grid);
    if (isEnter(key) || key == Qt::Key_Insert) {
        openEditor(row);
    } else if (key == Qt::Key_Delete) {
        // The row RemoveAtRow gives becomes current; with 0 the current cell is not set.
        ShowList(m_list->RemoveAtRow(row));
    }
}

// Needed beside gridCellChosen: a click on the blank row that is already current changes no cell
// and emits nothing.
void AddressGrid::gridMouseReleased()
{
    const int row = currentRow(grid);
    if (row >= 1 && rowIsEmpty(row))
        openEditor(row);
}

void AddressGrid::gridCellChosen(int row)
{
    if (row >= 1 && rowIsEmpty(row))
        openEditor(row);
}

void AddressGrid::editorLeft()
{
    editor->hide();
    const int from = std::exchange(m_editAddress, 0);
    if (editor->text().trimmed().isEmpty()) {
        ShowList(0);
        keyFlag = 0;
        focusGridUnlessMoved();
        return;
    }
    // Digits that make 0 ("0", "000") are an address out of range like 255,
    // and are said so.
    const int n = editorNumber(editor);
    const bool known = m_list->listed(n);
    const AddressEditResult result = from != 0 ? m_list->ReplaceAddress(from, n) : m_list->AddAddress(n);
    tell(refusalOf(*m_list, result.outcome, n));
    const int p = result.position;
    const QWidget *now = QApplication::focusWidget();
    const bool stayed = now == nullptr || now == grid || now == editor;
    if (p >= 1 && from == 0 && !known && m_list->count() < m_list->capacity() && stayed) {
        // A new address, wherever it falls in the list: the empty row opens
        // again for the next one, so typing goes on into the list.
        ShowList(m_list->count() + 1);
        keyFlag = 1;
        openEditor(m_list->count() + 1);
        return;
    }
    keyFlag = 0;
    ShowList(p >= 1 ? p : m_editRow);
    focusGridUnlessMoved();
}

void AddressGrid::modeClicked(int item)
{
    if (item == 1) {
        m_list->ExchangeWithAll(false);
        {
            Quiet quiet(m_quiet);
            if (grid && grid->rowCount() > 0)
                grid->setCurrentCell(0, 0);
        }
        if (grid)
            grid->setEnabled(true);
        setActiveLook(true);
        ShowList(0);
    } else if (item == 0) {
        // The list is no longer used: an address being typed goes with it.
        if (editor && editor->isVisible()) {
            editor->clear();
            editor->hide();
            keyFlag = 0;
        }
        m_list->ExchangeWithAll(true);
        if (grid)
            grid->setEnabled(false);
        setActiveLook(false);
    }
}

ZM23AddressGrid::ZM23AddressGrid(TZM23Address &list, QTableWidget *grid, IPrompter *prompter)
    : AddressGridBase(grid, prompter)
    , m_list(&list)
{
    prepareGrid(grid, QT_TRANSLATE_NOOP("zm::AddressGrid", "Установка индивидуальной скорости обмена"));
    grid->setEnabled(true);
    grid->setColumnCount(2);
    setHeader(grid, 0, kAddressHeader);
    setHeader(grid, 1, kSpeedHeader);
    fitColumn(grid, 0, 50, QStringLiteral("254"));
    fitColumn(grid, 1, 70, QStringLiteral("9600"));
    setLook(grid, true);

    QObject *hooks = hookInput();
    connect(grid, &QTableWidget::currentCellChanged, hooks, [this](int row, int column) {
        if (m_quiet == 0)
            gridCellChosen(row + 1, column);
    });

    auto *box = new QComboBox(editorParent(grid));
    speedBox = box;
    box->hide();
    box->setEditable(false);
    for (const char *t : TZM23Address::kSpeedTexts)
        box->addItem(QString::fromLatin1(t));
    box->resize(70, box->sizeHint().height());
    // The speed editor covers its cell three pixels wider: the cell makes room for its items.
    if (grid->columnWidth(1) < box->sizeHint().width() - 3)
        grid->setColumnWidth(1, box->sizeHint().width() - 3);
    box->view(); // made now, so its making never runs through the filter
    box->installEventFilter(hooks);
    connect(box, &QComboBox::activated, hooks, [this](int item) { speedChosen(item); });

    QLineEdit *ed = makeAddressEditor(grid);
    editor = ed;
    ed->installEventFilter(hooks);

    connect(&list, &TAddressList::cleared, hooks, [this] { cleared(); });
    connect(&list, &TAddressList::textTaken, hooks, [this] { ShowAtRow(0); });
    connect(&list, &QObject::destroyed, this, &ZM23AddressGrid::release);

    cleared();
    ShowAtRow(0);
}

ZM23AddressGrid::~ZM23AddressGrid()
{
    release();
}

void ZM23AddressGrid::release()
{
    unhook();
    delete speedBox.data();
    delete editor.data();
    m_list = nullptr;
}

// Moves the current cell without opening an editor; a row outside the table is ignored.
void ZM23AddressGrid::setCurrent(int row, int column)
{
    Quiet quiet(m_quiet);
    if (grid && row >= 1 && row <= grid->rowCount())
        grid->setCurrentCell(row - 1, column);
}

void ZM23AddressGrid::cleared()
{
    if (grid) {
        Quiet quiet(m_quiet);
        grid->setRowCount(1);
        grid->setCurrentCell(0, currentColumn(grid));
        setHeader(grid, 0, kAddressHeader);
        setHeader(grid, 1, kSpeedHeader);
        fixHeaderHeight(grid);
    }
    keyFlag = 0;
}

int ZM23AddressGrid::ShowList(int address)
{
    if (!grid || !m_list)
        return 1;
    Quiet quiet(m_quiet);
    const int count = m_list->count();
    grid->setRowCount(count + 1);
    setHeader(grid, 0, kAddressHeader);
    setHeader(grid, 1, kSpeedHeader);
    fixHeaderHeight(grid);
    int r = 1;
    int rowOfAddress = 1;
    for (int n = kLowest; n <= kHighest; ++n) {
        const int code = m_list->SpeedOf(n);
        if (code < 0)
            continue;
        setCellText(grid, r, 0, QString::number(n));
        setCellText(grid, r, 1,
                    code < TZM23Address::kSpeedCount ? QString::fromLatin1(TZM23Address::kSpeedTexts[code])
                                                     : QString());
        if (n == address)
            rowOfAddress = r;
        ++r;
    }
    if (count < m_list->capacity()) {
        setCellText(grid, r, 0, QString());
        setCellText(grid, r, 1, QString());
    } else {
        grid->setRowCount(count);
    }
    return rowOfAddress;
}

void ZM23AddressGrid::ShowAtRow(int r)
{
    keyFlag = 1;
    ShowList(0);
    if (!grid || !m_list)
        return;
    const int count = m_list->count();
    const int row = (r < 1 || count == 0) ? 1 : qMin(r, count);
    setCurrent(row, currentColumn(grid));
}

bool ZM23AddressGrid::attached() const
{
    return speedBox && m_list;
}

bool ZM23AddressGrid::otherEditorEvent(QObject *watched, QEvent *event)
{
    if (watched != speedBox)
        return false;
    // Tab would move the focus away on its press; it is held back so that its release can end the
    // choice.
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
    return false;
}

bool ZM23AddressGrid::gridKeyPressed(int key)
{
    if (isTab(key))
        return true;
    if (isDigit(key)) {
        // As on ZM-21: a new address on the empty row (the last when full).
        const int row = std::min(m_list->count() + 1, grid->rowCount());
        setCurrent(row, 0);
        keyFlag = 0;
        openNewAddressEditor(row, QString(QChar(u'0' + (key - Qt::Key_0))));
        return true;
    }
    if (key != Qt::Key_Right)
        return false;
    const int row = currentRow(grid);
    if (m_list->AddressAtRow(row) != 0 && currentColumn(grid) == 0) {
        keyFlag = 1;
        // The operator's move: selecting the speed cell opens its editor.
        grid->setCurrentCell(row - 1, 1);
    }
    return true;
}

void ZM23AddressGrid::gridKeyReleased(int key)
{
    const int row = currentRow(grid);
    if (isTab(key) || isEnter(key) || key == Qt::Key_Insert) {
        if (row < 1)
            return;
        if (currentColumn(grid) == 1) {
            if (m_list->AddressAtRow(row) != 0)
                openSpeedEditor(row);
        } else {
            openEditor(row);
        }
    } else if (key == Qt::Key_Delete) {
        // A blank row has no address to remove, and then the display stays untouched.
        if (!m_list->RemoveAddress(m_list->AddressAtRow(row)))
            return;
        // The row above becomes current: deleting row 3 goes to 2, deleting row 1 asks for 0,
        // which ShowAtRow turns into 1.
        ShowAtRow(row - 1);
        keyFlag = 0;
    }
}

void ZM23AddressGrid::gridMouseReleased()
{
    // An editor opened by a click has no opening key still to be released, so the first finishing
    // key may close it.
    keyFlag = 1;
    const int row = currentRow(grid);
    if (row < 1)
        return;
    if (currentColumn(grid) == 0 && cellText(grid, row, 0).isEmpty())
        openEditor(row);
    else if (currentColumn(grid) == 1 && m_list->AddressAtRow(row) != 0)
        openSpeedEditor(row);
}

void ZM23AddressGrid::gridCellChosen(int row, int column)
{
    if (row < 1)
        return;
    if (column == 1 && m_list->AddressAtRow(row) != 0)
        openSpeedEditor(row);
    else if (column == 0 && cellText(grid, row, 0).isEmpty())
        openEditor(row);
}

void ZM23AddressGrid::editorLeft()
{
    editor->hide();
    const int from = std::exchange(m_editAddress, 0);
    const bool blank = editor->text().trimmed().isEmpty();
    // Digits that make 0 are out of range and said so; a listed address
    // typed over becomes the new one, keeping its speed.
    const int n = editorNumber(editor);
    AddressEditResult result{AddressEdit::Done, 0};
    if (!blank) {
        result = from != 0 ? m_list->ReplaceAddress(from, n) : m_list->AddAddress(n);
        tell(refusalOf(*m_list, result.outcome, n));
    }
    const int position = result.position;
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
        ShowAtRow(m_editRow);
    }
    keyFlag = 0;
    focusGridUnlessMoved();
}

void ZM23AddressGrid::speedChosen(int item)
{
    // Uses the row the box was opened on, whatever cell is current now.
    const int n = m_list->AddressAtRow(m_speedRow);
    if (n == 0 || item < 0 || item >= TZM23Address::kSpeedCount)
        return;
    setCellText(grid, m_speedRow, 1, speedBox->itemText(item));
    m_list->SetSpeed(n, item);
}

void ZM23AddressGrid::speedKeyReleased(int key)
{
    // Tab ends the choice like Enter: the operator goes on to the next address.
    if (isEnter(key) || isTab(key))
        grid->setFocus();
}

// Closes the speed box and steps back to the address column. If the grid got the focus and the
// next row is blank, entry goes on there: after the speed of row 3 of 3, row 4 opens for a new
// address, while after row 1 nothing opens because row 2 is filled.
void ZM23AddressGrid::speedLeft()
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

void ZM23AddressGrid::openSpeedEditor(int row)
{
    if (!grid || !speedBox || row < 1 || row > grid->rowCount())
        return;
    const QRect cell = cellRectFor(grid, speedBox->parentWidget(), row, 1);
    // One pixel is added to the left and above and three to the width: a cell at (100, 40), 70
    // wide, gives a box at (99, 39), 73 wide, with its own height kept.
    speedBox->setGeometry(cell.x() - 1, cell.y() - 1, cell.width() + 3, speedBox->height());
    const int code = m_list->SpeedOf(m_list->AddressAtRow(row));
    // Index -1 shows the box with nothing chosen when the code has no item.
    speedBox->setCurrentIndex(code >= 0 && code < TZM23Address::kSpeedCount ? code : -1);
    m_speedRow = row;
    speedBox->show();
    speedBox->raise();
    speedBox->setFocus();
}

} // namespace zm
