// SPDX-License-Identifier: GPL-3.0-or-later
// ModemDialogue::ParseReply on any block, followed by a few send-timer ticks.
// Byte 0 sets the scene: bits 0-2 choose the outstanding query (none,
// identify, keep-alive, read, factory reset, store, parameter, leave), bit 3
// the model (ZM-21 or ZM-23), bit 4 command mode, bits 5-6 the failures
// already counted and bit 7 an open waiting dialog. The rest is the block.
//
// One rig per model lives for the whole run (building a parameter set costs
// far more than a reply); the dialogue state, the queue, the prompter and the
// line are reset before every input, parameter values carry over.

#include "FuzzSupport.h"

#include "dialogue/DialogueHost.h"
#include "dialogue/ModemDialogue.h"
#include "dialogue/OutcomeText.h"
#include "params/ParamSet.h"
#include "support/RecordingPrompter.h"

#include <QFile>
#include <QList>

#include <array>

namespace {

class NullLine : public zm::ILine {
public:
    void Send(const char *text, unsigned length) override { sent.append(QByteArray(text, length)); }
    bool SetLineParams(int, TCommStopBits, TCommParity) override { return true; }
    zm::PortChoice PortName() const override { return QByteArray("ttyFUZZ0"); }
    QList<QByteArray> sent;
};

// Words every outcome into a box for the prompter, as the window does.
class QuietHost : public zm::IDialogueHost {
public:
    zm::IPrompter *prompter = nullptr;
    void startSendTimer() override {}
    void stopSendTimer() override {}
    void requestQuit() override {}
    void setMainWindowEnabled(bool) override {}
    void setModemMenuEnabled(bool) override {}
    void showStatus(const QString &, zm::StatusColour) override {}
    void showProgress(bool, int) override {}
    void setModelPanel(const QString &) override {}
    int report(const zm::Outcome &outcome) override { return zm::showOutcome(*prompter, outcome); }
};

struct Rig {
    ParamSet params;
    DialogueState state;
    QuietHost host;
    zm::test::RecordingPrompter prompter;
    NullLine line;
    std::unique_ptr<ModemDialogue> dialogue;
    QByteArray model;

    explicit Rig(const QByteArray &modelName, const QString &logPath)
        : model(modelName)
    {
        params.setPrompter(&prompter);
        host.prompter = &prompter;
        BuildModel(params, *zm::modelNamed(model));
        dialogue = std::make_unique<ModemDialogue>(state, params, host, prompter);
        dialogue->setLine(&line);
        dialogue->setErrorLogPath(logPath);
        dialogue->setTimestampSource([] { return QByteArray("15.12.2026  10:20:30"); });
        dialogue->setWaiter([](int) {});
    }

    // A reply may switch the model; the next input expects this rig's own.
    void restoreModel() { SwitchModel(params, *zm::modelNamed(model)); }
};

constexpr std::array<int, 8> kCodes = {QueryNone,      QueryIdentify,        QueryKeepAlive,
                                       QueryRead,      QueryFactoryReset,    QueryStore,
                                       QueryParameter, QueryLeaveCommandMode};

// The queue as it stands while the code is outstanding: its own query in
// front, one more operation behind it.
void queueFor(ModemDialogue &dialogue, int code)
{
    switch (code) {
    case QueryRead:
        dialogue.EnqueueQuery(zm::proto::readQuery());
        break;
    case QueryFactoryReset:
        dialogue.EnqueueQuery(zm::proto::factoryResetQuery());
        break;
    case QueryStore:
        dialogue.EnqueueQuery(zm::proto::storeQuery());
        break;
    case QueryParameter:
        dialogue.EnqueueQuery({"AT*B3\r\n", QueryParameter});
        break;
    case QueryLeaveCommandMode:
        dialogue.EnqueueQuery(zm::proto::leaveQuery());
        break;
    default:
        return;
    }
    dialogue.EnqueueQuery(zm::proto::readQuery());
}

std::array<Rig *, 2> rigs{};
QString logPath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    zm::fuzz::startApplication(argc, argv);
    logPath = zm::fuzz::tempDir() + QStringLiteral("/ConfigZM.err");
    rigs = {new Rig("ZM-21", logPath), new Rig("ZM-23", logPath)};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t scene = data[0];
    Rig &rig = *rigs[(scene >> 3) & 1];
    rig.state = DialogueState();
    rig.prompter.boxes.clear();
    rig.prompter.answers.clear();
    rig.prompter.waitOpen = false;
    rig.prompter.waitFinished = nullptr;
    rig.line.sent.clear();

    const int code = kCodes[scene & 7];
    queueFor(*rig.dialogue, code);
    rig.state.PendingCode = code;
    rig.state.CommandMode = (scene & 0x10) != 0;
    rig.state.ErrorCount = static_cast<std::int8_t>((scene >> 5) & 3);
    if (rig.state.ErrorCount != 0)
        rig.state.LastError = "\r\nERROR\r\n";
    if (scene & 0x80)
        rig.dialogue->ShowWaitDialog();

    const std::size_t n = size - 1;
    const auto block = zm::fuzz::exactCopy(data + 1, n);
    unsigned length = static_cast<unsigned>(n);
    if (rig.dialogue->ParseReply(block.get(), &length) != block.get())
        zm::fuzz::broken("ParseReply returned another block");
    if (length != 0)
        zm::fuzz::broken("ParseReply left the block unconsumed");
    if (!rig.params.model())
        zm::fuzz::broken("ParseReply left an unknown model");

    for (int i = 0; i < 3; ++i)
        rig.dialogue->OnModemSendTimer();

    QFile::remove(logPath);
    rig.restoreModel();
    zm::fuzz::settleEvents();
    return 0;
}
