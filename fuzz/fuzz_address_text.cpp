// SPDX-License-Identifier: GPL-3.0-or-later
// TAddress::ParseText and TZM23Address::ParseText on any block. Whatever a list parses to must survive its
// own command text: parsing GetCommand() again gives the same list.

#include "FuzzSupport.h"

#include "params/AddressParam.h"

namespace {

struct Lists {
    TAddress zm21;
    TZM23Address zm23;
};

// Created once in LLVMFuzzerInitialize and never freed, so an input is parsed into lists that
// still hold what the previous one left.
Lists *lists = nullptr;

void parse(TAddressList &list, const char *text, unsigned length)
{
    const unsigned before = length;
    // ParseText gets the address of this function's own copy of length, so a change shows below
    // and never reaches the caller.
    list.ParseText(text, &length);
    if (length != before)
        zm::fuzz::broken("ParseText changed the length");
}

void parseCommand(TAddressList &list, const QByteArray &command)
{
    // QByteArray keeps a terminating zero after its data; the exact copy has none, so a parser
    // running on to it is reported.
    const auto copy = zm::fuzz::exactCopy(reinterpret_cast<const std::uint8_t *>(command.constData()),
                                          static_cast<std::size_t>(command.size()));
    parse(list, copy.get(), static_cast<unsigned>(command.size()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    zm::fuzz::startApplication(argc, argv);
    lists = new Lists;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto block = zm::fuzz::exactCopy(data, size);
    const unsigned length = static_cast<unsigned>(size);

    TAddress &zm21 = lists->zm21;
    parse(zm21, block.get(), length);
    // Bounds come first, so a bad count stops the run before the list is turned back into text.
    if (zm21.count() < 0 || zm21.count() > zm21.capacity())
        zm::fuzz::broken("ZM-21 list count out of bounds");
    const QByteArray command21 = zm21.GetCommand();
    // Taken before the second parse, which writes into the same object.
    const auto addresses21 = zm21.saved();
    parseCommand(zm21, command21);
    if (zm21.GetCommand() != command21 || zm21.saved() != addresses21)
        zm::fuzz::broken("ZM-21 list does not survive its command text");

    TZM23Address &zm23 = lists->zm23;
    parse(zm23, block.get(), length);
    if (zm23.count() < 0 || zm23.count() > zm23.capacity())
        zm::fuzz::broken("ZM-23 list count out of bounds");
    const QByteArray command23 = zm23.GetCommand();
    const auto speeds23 = zm23.saved();
    parseCommand(zm23, command23);
    // Equal text alone would not show that the saved values match too, so both are compared.
    if (zm23.GetCommand() != command23 || zm23.saved() != speeds23)
        zm::fuzz::broken("ZM-23 list does not survive its command text");
    zm::fuzz::settleEvents();
    return 0;
}
