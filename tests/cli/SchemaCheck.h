// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checks zmconf-cli's JSON against the schema the README points to
// (docs/zmconf-cli.schema.json), with the part of JSON Schema that file
// uses: type, enum, const, properties, required, additionalProperties: false,
// items, minimum, maximum, pattern, anyOf and local $ref.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cmath>

namespace clitest {

// Validates one line of JSON output against a schema file read once at construction. A caller
// first asks loaded(), then calls check(), which parses the line, picks the whole schema or one
// entry of $defs, and hands both to validate(). That method walks value and schema together,
// calling itself for array items, object properties and the choices of anyOf. Faults gather in one
// list passed down by reference, each opening with a path to the place, such as "$.ports[2].name".
// Nothing changes after construction, so one instance can check many lines.
class SchemaCheck {
public:
    // The path is fixed at build time through ZM_SOURCE_DIR. A file that can't be opened or parsed
    // leaves m_root empty and is reported only through loaded().
    SchemaCheck()
    {
        QFile file(QStringLiteral(ZM_SOURCE_DIR "/docs/zmconf-cli.schema.json"));
        if (file.open(QIODevice::ReadOnly))
            m_root = QJsonDocument::fromJson(file.readAll()).object();
    }
    // Ask this before trusting check(): an empty schema holds no keyword to break, so with nothing
    // loaded any well-formed JSON would pass.
    bool loaded() const { return m_root.contains(QStringLiteral("$defs")); }

    // The faults found in one line of output against $defs/<definition>
    // (the whole schema when empty); empty when the line is valid.
    QStringList check(const QByteArray &line, const QString &definition = QString()) const
    {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        // A line that doesn't parse gives this single fault, since there is no value to walk.
        if (error.error != QJsonParseError::NoError)
            return {QStringLiteral("not JSON: ") + error.errorString()};
        QStringList faults;
        // The definition is a bare key under $defs, without the "#/$defs/" prefix that a $ref
        // carries.
        const QJsonObject schema =
            definition.isEmpty()
                ? m_root
                : m_root.value(QStringLiteral("$defs")).toObject().value(definition).toObject();
        validate(document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()), schema,
                 QStringLiteral("$"), faults);
        return faults;
    }

private:
    // Names a value by the schema's type words. JSON has one number type, so the value decides: 3
    // and 3.0 give "integer", 3.5 gives "number".
    static QString typeOf(const QJsonValue &v)
    {
        switch (v.type()) {
        case QJsonValue::Null:
            return QStringLiteral("null");
        case QJsonValue::Bool:
            return QStringLiteral("boolean");
        case QJsonValue::Double:
            return std::floor(v.toDouble()) == v.toDouble() ? QStringLiteral("integer")
                                                            : QStringLiteral("number");
        case QJsonValue::String:
            return QStringLiteral("string");
        case QJsonValue::Array:
            return QStringLiteral("array");
        case QJsonValue::Object:
            return QStringLiteral("object");
        case QJsonValue::Undefined:
            break;
        }
        return QStringLiteral("undefined");
    }

    // The schema is taken by value because a $ref replaces it below. Faults are appended and never
    // removed, so an empty list at the end means the value passed.
    void validate(const QJsonValue &value, QJsonObject schema, const QString &at, QStringList &faults) const
    {
        const QString ref = schema.value(QStringLiteral("$ref")).toString();
        // The prefix is 8 characters long, so mid(8) turns "#/$defs/port" into "port". The target
        // replaces the schema whole, and keywords beside the $ref are not looked at.
        if (ref.startsWith(QStringLiteral("#/$defs/"))) {
            const QJsonObject target =
                m_root.value(QStringLiteral("$defs")).toObject().value(ref.mid(8)).toObject();
            if (target.isEmpty())
                faults << at + QStringLiteral(": unknown $ref ") + ref;
            schema = target;
        }
        if (schema.contains(QStringLiteral("anyOf"))) {
            QStringList best;
            for (const QJsonValue &option : schema.value(QStringLiteral("anyOf")).toArray()) {
                // Each choice collects into its own list, so the faults of a rejected choice don't
                // spoil a value that a later one accepts.
                QStringList mine;
                validate(value, option.toObject(), at, mine);
                if (mine.isEmpty())
                    return;
                // Keeps the choice with the fewest faults for the message: of two choices with 4
                // and 1 faults, the second is reported. The first choice tried always fills the
                // empty list.
                if (best.isEmpty() || mine.size() < best.size())
                    best = mine;
            }
            faults << at + QStringLiteral(": matches no choice of anyOf, nearest: ") +
                          best.join(QStringLiteral("; "));
            return;
        }
        const QString type = typeOf(value);
        if (schema.contains(QStringLiteral("type"))) {
            const QJsonValue t = schema.value(QStringLiteral("type"));
            QStringList allowed;
            if (t.isArray()) {
                for (const QJsonValue &x : t.toArray())
                    allowed << x.toString();
            } else {
                allowed << t.toString();
            }
            // An integer also satisfies "number", but 3.5 does not satisfy "integer".
            if (!allowed.contains(type) &&
                !(type == QStringLiteral("integer") && allowed.contains(QStringLiteral("number")))) {
                faults << QStringLiteral("%1: %2 where %3 is wanted")
                              .arg(at, type, allowed.join(QLatin1Char('|')));
                // With the wrong type the remaining keywords would only add follow-on faults.
                return;
            }
        }
        if (schema.contains(QStringLiteral("const")) && value != schema.value(QStringLiteral("const")))
            faults << at + QStringLiteral(": not the constant ") +
                          schema.value(QStringLiteral("const")).toString();
        if (schema.contains(QStringLiteral("enum")) &&
            !schema.value(QStringLiteral("enum")).toArray().contains(value))
            faults << at + QStringLiteral(": ") + value.toVariant().toString() +
                          QStringLiteral(" is not one of the enum");
        // Both bounds are inclusive: a value equal to the minimum or maximum passes.
        if (value.isDouble()) {
            if (schema.contains(QStringLiteral("minimum")) &&
                value.toDouble() < schema.value(QStringLiteral("minimum")).toDouble())
                faults << at + QStringLiteral(": below the minimum");
            if (schema.contains(QStringLiteral("maximum")) &&
                value.toDouble() > schema.value(QStringLiteral("maximum")).toDouble())
                faults << at + QStringLiteral(": above the maximum");
        }
        if (value.isString() && schema.contains(QStringLiteral("pattern"))) {
            const QRegularExpression pattern(schema.value(QStringLiteral("pattern")).toString());
            // The match may start anywhere in the text, so a pattern that must cover the whole
            // string needs its own ^ and $.
            if (!pattern.match(value.toString()).hasMatch())
                faults << at + QStringLiteral(": \"") + value.toString() +
                              QStringLiteral("\" does not match ") + pattern.pattern();
        }
        if (value.isArray() && schema.contains(QStringLiteral("items"))) {
            const QJsonArray items = value.toArray();
            for (qsizetype i = 0; i < items.size(); ++i)
                validate(items.at(i), schema.value(QStringLiteral("items")).toObject(),
                         at + QStringLiteral("[%1]").arg(i), faults);
        }
        if (value.isObject()) {
            const QJsonObject object = value.toObject();
            const QJsonObject properties = schema.value(QStringLiteral("properties")).toObject();
            // Without a "required" keyword the array is empty and the loop does nothing.
            for (const QJsonValue &name : schema.value(QStringLiteral("required")).toArray()) {
                if (!object.contains(name.toString()))
                    faults << at + QStringLiteral(": lacks ") + name.toString();
            }
            for (auto it = object.begin(); it != object.end(); ++it) {
                // A listed property is checked by its own schema. An unlisted one is a fault only
                // where additionalProperties is explicitly false; a missing keyword is undefined,
                // which differs from false.
                if (properties.contains(it.key()))
                    validate(it.value(), properties.value(it.key()).toObject(),
                             at + QLatin1Char('.') + it.key(), faults);
                else if (schema.value(QStringLiteral("additionalProperties")) == QJsonValue(false))
                    faults << at + QStringLiteral(": unknown property ") + it.key();
            }
        }
    }

    QJsonObject m_root;
};

} // namespace clitest
