// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>

class QComboBox;
class QObject;
class QCheckBox;
class QLineEdit;
class QWidget;
namespace zm {
class RadioGroup;
class SpinEdit;
} // namespace zm

// One entry of a parameter's value table. Tables are static constant arrays.
// `text` is UTF-8 source text; files and the modem get its Windows-1251 form.
struct ParamValue {
    const char *text;
    int code;
};

// A modem setting bound to one control of the main window and one AT command.
// `index` is the current value: an index into `values` for the list kinds,
// the modem code itself for the spin edit kind. A parameter built without a
// control creates a hidden substitute (parented to `substituteParent`) that
// is never shown, so the value still lives, is read, written and saved.
class TModemParam {
public:
    TModemParam(const char *description, const char *letters, const ParamValue *values, int defaultIndex,
                int count);
    virtual ~TModemParam();
    TModemParam(const TModemParam &) = delete;
    TModemParam &operator=(const TModemParam &) = delete;

    // text is Windows-1251 bytes, compared byte for byte.
    virtual void SelectByText(const QByteArray &text);
    // Windows-1251 display text of the current value; a null QByteArray from the base.
    virtual QByteArray GetValueText() const;
    virtual void SelectByCode(int code);
    // Whether code is one this parameter can take and send: an entry of its
    // table, or within a spin edit's range. SelectByCode ignores any other.
    virtual bool AcceptsCode(int code) const;
    // letters + decimal code, without "AT" (e.g. "*B8"); "0" from the base.
    virtual QByteArray GetCommand() const;
    virtual void ControlChanged();

    int index;
    const char *description; // UTF-8
    const char *letters;     // "*" + one capital Latin letter
    const ParamValue *values;
    int defaultIndex;
    int count;

    // The parameter whose handlers are attached to control, or null.
    static TModemParam *boundTo(const QObject *control);

protected:
    // Marks this parameter as the one bound to control and gives the context
    // object for its handler connections: they all end in detachHandlers().
    QObject *attachTo(QWidget *control);
    void detachHandlers();
    // Takes ownership of a substitute control made because none was given;
    // it is hidden now and never shown.
    void adoptSubstitute(QWidget *substitute);

private:
    QPointer<QObject> binding_;
    QList<QPointer<QWidget>> substitutes_;
};
