// SPDX-License-Identifier: GPL-3.0-or-later
// LoadConfigFile on a file holding the input bytes: in command mode against
// each model, then as the operator's "open" (the file may switch the model).
// A file the loader accepted and the program then saved must load back to
// the same text. The sets live for the whole run; values carry over.

#include "FuzzSupport.h"

#include "config/ConfigFile.h"
#include "params/ParamSet.h"
#include "support/RecordingPrompter.h"

#include <QFile>

#include <array>

namespace {

struct Sets {
    zm::test::RecordingPrompter prompter;
    std::array<ParamSet, 2> open;
    ParamSet command21;
    ParamSet command23;

    Sets()
    {
        for (ParamSet *set : {&open[0], &open[1], &command21, &command23})
            set->setPrompter(&prompter);
        BuildZM21Params(open[0]);
        BuildZM23Params(open[1]);
        BuildZM21Params(command21);
        BuildZM23Params(command23);
    }
};

Sets *sets = nullptr;
QString filePath;

bool writeFile(const QByteArray &bytes)
{
    QFile file(filePath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool load(ParamSet &params, bool commandMode)
{
    sets->prompter.boxes.clear();
    return LoadConfigFile(filePath, params, commandMode, &sets->prompter);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    zm::fuzz::startApplication(argc, argv);
    filePath = zm::fuzz::tempDir() + QStringLiteral("/fuzz.cfg");
    sets = new Sets;
    return 0;
}

namespace {
void fuzzOne(const std::uint8_t *data, std::size_t size);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzOne(data, size);
    zm::fuzz::settleEvents();
    return 0;
}

namespace {

void fuzzOne(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // An empty file is refused and kept: another program may be writing it.
    if (!writeFile(bytes))
        return;
    if (size == 0) {
        if (load(sets->command21, true) || !QFile::exists(filePath))
            zm::fuzz::broken("an empty file was loaded or deleted");
        return;
    }

    // A refused file leaves the set as it was. The texts of the two command
    // mode sets are kept between inputs and taken anew after a load.
    static QByteArray text21 = ConfigFileText(sets->command21);
    static QByteArray text23 = ConfigFileText(sets->command23);
    const bool loaded21 = load(sets->command21, true);
    const QByteArray after21 = ConfigFileText(sets->command21);
    if (!loaded21 && after21 != text21)
        zm::fuzz::broken("a refused file changed the ZM-21 set");
    text21 = after21;
    const bool loaded23 = load(sets->command23, true);
    const QByteArray after23 = ConfigFileText(sets->command23);
    if (!loaded23 && after23 != text23)
        zm::fuzz::broken("a refused file changed the ZM-23 set");
    text23 = after23;
    // The same test of the model the loader makes: the first name found.
    const QByteArray fileModel = bytes.contains("ZM-21")   ? QByteArray("ZM-21")
                                 : bytes.contains("ZM-23") ? QByteArray("ZM-23")
                                                           : QByteArray();
    const bool wantSwitch = (size & 15) == 0;
    ParamSet *open = &sets->open[0];
    for (ParamSet &candidate : sets->open) {
        if ((candidate.ModemType() == fileModel) != wantSwitch) {
            open = &candidate;
            break;
        }
    }
    if (!load(*open, false))
        return;

    const QByteArray saved = ConfigFileText(*open);
    if (!writeFile(saved) || !load(*open, false))
        zm::fuzz::broken("a saved file does not load");
    if (ConfigFileText(*open) != saved)
        zm::fuzz::broken("a saved file loads to another text");
}

} // namespace
