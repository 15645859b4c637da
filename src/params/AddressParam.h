// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>

#include <array>
#include <memory>

class QComboBox;
class QLineEdit;
class QObject;
class QEvent;
class QTableWidget;
class QWidget;
namespace zm {
class IPrompter;
class RadioGroup;
} // namespace zm

// ZM-21 address list: up to 32 station addresses 1..254 and the choice
// between exchanging with every station and with the list only (the radio
// group `modeGroup`: item 0 all stations, item 1 the list). The list is a
// membership table, so every text and every grid row comes out ascending.
//
// The grid is the main window's QTableWidget: its horizontal header is the
// fixed row 0, so grid row r (1-based, as used here) is table row r-1. The
// object owns the cell editor it creates; a null grid or radio group is
// replaced by a hidden substitute parented to substituteParent. Limit
// messages go to the prompter (none when it is null). The destructor detaches
// every handler it installed.
class TAddress {
public:
    TAddress(QTableWidget *grid, zm::RadioGroup *modeGroup, zm::IPrompter *prompter = nullptr,
             QWidget *substituteParent = nullptr);
    virtual ~TAddress();
    TAddress(const TAddress &) = delete;
    TAddress &operator=(const TAddress &) = delete;

    // The list as command text without "AT": "*A#000", "*A#5#17", "*A", or
    // for ZM-23 "A0 " / "A5:0 A17:2 " (Windows-1251/ASCII bytes).
    virtual QByteArray GetCommand() const;
    // Replaces the list with the one found in text; never reads past *length
    // bytes and stops at a zero byte.
    virtual void ParseText(const char *text, const unsigned *length);

    const char *listName = "Список разрешенных адресов"; // UTF-8
    const char *letters = "*A";

    // Empty list, exchange with all stations, grid disabled.
    void Clear();
    // Shows the list; row (when not 0) becomes current.
    void ShowList(int row);
    // Lists n; gives n's position in the list, or 0 (with a message) when n is
    // outside 1..254 or the list is full.
    int AddAddress(int n);
    // Removes the address of grid row r; gives the row to make current, or 0
    // when row r holds no address.
    int RemoveAtRow(int r);

    int maxCount = 32;
    // [0]: 1 = exchange with every station; [1..254]: 1 = listed. [255] unused.
    std::array<unsigned char, 256> addresses{};
    int count = 0;
    // Arms the editor's finishing keys (Enter, Tab, Up, Down).
    unsigned char keyFlag = 0;
    QPointer<zm::RadioGroup> modeGroup;
    QPointer<QLineEdit> editor;
    QPointer<QTableWidget> grid;

protected:
    zm::IPrompter *prompter_ = nullptr;
    int editRow_ = 0; // the row the editor was opened on

private:
    bool filterEvent(QObject *watched, QEvent *event);
    void gridKeyReleased(int key);
    void gridMouseReleased();
    void gridCellChosen(int row);
    bool editorKeyPressed(int key);
    void editorKeyReleased(int key);
    void editorLeft();
    void modeClicked(int item);
    void openEditor(int row);
    void setActiveLook(bool active);
    bool rowIsEmpty(int row) const;

    std::unique_ptr<QObject> hooks_;
    int quiet_ = 0; // current-cell changes made here are not the operator's

protected:
    QList<QPointer<QWidget>> substitutes_;
};

// ZM-23 address list: up to 254 addresses, each with its own exchange speed
// (codes 0 "1200", 1 "2400", 2 "4800", 3 "300", 4 "9600"). The grid has the
// address column and the speed column; the object owns its address editor and
// its speed editor. The base part runs on hidden substitutes and plays no
// further part.
class TZM23Address : public TAddress {
public:
    explicit TZM23Address(QTableWidget *grid, zm::IPrompter *prompter = nullptr,
                          QWidget *substituteParent = nullptr);
    ~TZM23Address() override;

    QByteArray GetCommand() const override;
    void ParseText(const char *text, const unsigned *length) override;

    void Clear();
    // Shows the list; gives the row of address (1 when it is 0 or not listed).
    int ShowList(int address);
    // Shows the list with row r (held to 1..count) current; arms keyFlag.
    void ShowAtRow(int r);
    int AddAddress(int n);
    // The address shown in grid row r, or 0.
    int AddressAtRow(int r) const;

    int maxCount = 254;
    int count = 0;
    // [n], n in 1..254: 0 = not listed, else speed code + 1. [0], [255] unused.
    std::array<unsigned char, 256> speeds{};
    QPointer<QTableWidget> grid;
    QPointer<QComboBox> speedBox;
    QPointer<QLineEdit> editor;
    unsigned char keyFlag = 0;

private:
    bool filterEvent(QObject *watched, QEvent *event);
    bool gridKeyPressed(int key);
    void gridKeyReleased(int key);
    void gridMouseReleased();
    void gridCellChosen(int row, int column);
    bool editorKeyPressed(int key);
    void editorKeyReleased(int key);
    void editorLeft();
    void speedChosen(int item);
    void speedKeyReleased(int key);
    void speedLeft();
    void openEditor(int row);
    void openSpeedEditor(int row);
    void setCurrent(int row, int column);

    std::unique_ptr<QObject> hooks_;
    int speedRow_ = 0;
    int editRow_ = 0;
    int quiet_ = 0;
};
