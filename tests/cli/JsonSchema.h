// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checks zmconf-cli's JSON against the schema the README points to
// (docs/zmconf-cli.schema.json) with a maintained validator, the Python
// jsonschema package, run by tests/cli/schema_check.py on the real output.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace clitest {

class JsonSchema {
public:
    // Whether the validator runs and takes the schema itself as valid.
    static bool ready()
    {
        const Result r = run(QByteArray(), QStringLiteral("--self"));
        return r.exitCode == 0;
    }

    // The faults found in the lines of output (one JSON document a line)
    // against $defs/<definition> (the whole schema when empty), each as
    // "line N: path: message"; empty when every line is valid.
    static QStringList check(const QByteArray &lines, const QString &definition = QString())
    {
        const Result r = run(lines, definition);
        QStringList faults;
        for (const QByteArray &line : r.out.split('\n')) {
            if (!line.isEmpty())
                faults << QString::fromUtf8(line);
        }
        // A validator that could not check says so, never "valid".
        if (r.exitCode != 0 && faults.isEmpty())
            faults << QStringLiteral("the schema check did not run (exit %1): %2")
                          .arg(r.exitCode)
                          .arg(QString::fromUtf8(r.err));
        return faults;
    }

private:
    struct Result {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };

    static Result run(const QByteArray &input, const QString &definition)
    {
        QProcess p;
        QStringList args{QStringLiteral(ZM_SOURCE_DIR "/tests/cli/schema_check.py"),
                         QStringLiteral(ZM_SOURCE_DIR "/docs/zmconf-cli.schema.json")};
        if (!definition.isEmpty())
            args << definition;
        p.start(QStringLiteral(ZM_PYTHON3), args);
        Result r;
        if (!p.waitForStarted(10000)) {
            r.err = p.errorString().toUtf8();
            return r;
        }
        p.write(input);
        p.closeWriteChannel();
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            r.err = "timed out";
            return r;
        }
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return r;
    }
};

} // namespace clitest
