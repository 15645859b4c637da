// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "params/AddressParam.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QComboBox;
class QEvent;
class QLineEdit;
class QTableWidget;

namespace zm {

class IPrompter;
class RadioGroup;

// The box that says why the grid's edit of a list was refused: the text,
// caption and box type each model has always used. Done says nothing (an
// empty text). `address` is the address typed.
struct AddressRefusal {
    QString text;
    QString caption;
    int type = 0;
};
AddressRefusal refusalOf(const TAddress &list, AddressEdit outcome, int address);
AddressRefusal refusalOf(const TZM23Address &list, AddressEdit outcome, int address);

// The grid editors of the two address lists: each shows its list in the main
// window's QTableWidget and turns the operator's keys, clicks and typing into
// the list's operations, and tells the operator (through the prompter, when
// there is one) what the list refused. The list itself
// (params/AddressParam.h) knows no grid and opens no box.
//
// The grid's horizontal header is the fixed row 0, so grid row r (1-based, as
// used here) is table row r-1. An editor owns the cell editors it creates
// (beside the grid, in the grid's parent) and detaches every handler it
// installed when it is destroyed or when its list is.

// What the two grid editors share: the grid, the address editor beside it,
// the finishing keys' arming, and how the input their filter sees is handed
// on. Each grid answers for its own keys, clicks and editors.
class AddressGridBase : public QObject {
    Q_OBJECT
public:
    // Arms the editor's finishing keys (Enter, Tab, Up, Down).
    unsigned char keyFlag = 0;
    QPointer<QLineEdit> editor;
    QPointer<QTableWidget> grid;

protected:
    AddressGridBase(QTableWidget *grid, IPrompter *prompter);

    // Puts the filter on the grid and its viewport. The object it gives
    // filters the editors too and is the context of the grid's connections:
    // unhook() takes them all off at once.
    QObject *hookInput();
    void unhook();
    // Opens the address editor over the address cell of grid row `row`.
    void openEditor(int row);
    // Opens it for a new address over row `row`, holding `typed` already.
    void openNewAddressEditor(int row, const QString &typed);
    // After an edit the grid takes the focus back, unless the operator has
    // put it somewhere else meanwhile (a click on another control).
    void focusGridUnlessMoved();
    // Says a refusal, when there is a prompter to say it.
    void tell(const AddressRefusal &refusal) const;

    int m_editRow = 0;     // the row the address editor was last opened on
    int m_editAddress = 0; // the address that row held then; 0 for a new one

private:
    bool filterEvent(QObject *watched, QEvent *event);
    void editorKeyReleased(int key);
    // Whether the list and the grid's own editors are still there.
    virtual bool attached() const = 0;
    // A key pressed on the grid; true keeps it from the grid.
    virtual bool gridKeyPressed(int key);
    virtual void gridKeyReleased(int key) = 0;
    virtual void gridMouseReleased() = 0;
    virtual void editorLeft() = 0;
    // Input to an editor other than the address editor.
    virtual bool otherEditorEvent(QObject *watched, QEvent *event);

    std::unique_ptr<QObject> m_hooks;
    IPrompter *m_prompter = nullptr;
};

// ZM-21: one column of addresses, and the radio group `modeGroup` choosing
// between every station (item 0) and the list (item 1); the grid is usable
// only with the list.
class AddressGrid : public AddressGridBase {
    Q_OBJECT
public:
    AddressGrid(TAddress &list, QTableWidget *grid, RadioGroup *modeGroup, IPrompter *prompter = nullptr);
    ~AddressGrid() override;

    // Shows the list; row (when not 0) becomes current.
    void ShowList(int row);

    QPointer<RadioGroup> modeGroup;

private:
    void release();
    void cleared();
    void textTaken();
    bool attached() const override;
    bool gridKeyPressed(int key) override;
    void gridKeyReleased(int key) override;
    void gridMouseReleased() override;
    void gridCellChosen(int row);
    void editorLeft() override;
    void modeClicked(int item);
    void setActiveLook(bool active);
    bool rowIsEmpty(int row) const;

    QPointer<TAddress> m_list;
    int m_quiet = 0; // current-cell changes made here are not the operator's
};

// ZM-23: the address column and the speed column, with an address editor and
// a speed editor.
class ZM23AddressGrid : public AddressGridBase {
    Q_OBJECT
public:
    ZM23AddressGrid(TZM23Address &list, QTableWidget *grid, IPrompter *prompter = nullptr);
    ~ZM23AddressGrid() override;

    // Shows the list; gives the row of address (1 when it is 0 or not listed).
    int ShowList(int address);
    // Shows the list with row r (held to 1..count) current; arms keyFlag.
    void ShowAtRow(int r);

    QPointer<QComboBox> speedBox;

private:
    void release();
    void cleared();
    bool attached() const override;
    bool gridKeyPressed(int key) override;
    void gridKeyReleased(int key) override;
    void gridMouseReleased() override;
    void gridCellChosen(int row, int column);
    void editorLeft() override;
    bool otherEditorEvent(QObject *watched, QEvent *event) override;
    void speedChosen(int item);
    void speedKeyReleased(int key);
    void speedLeft();
    void openSpeedEditor(int row);
    void setCurrent(int row, int column);

    QPointer<TZM23Address> m_list;
    int m_speedRow = 0;
    int m_quiet = 0;
};

} // namespace zm
