// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "terminal/TerminalText.h"

#include <QtGlobal>

#include <deque>

namespace zm::terminal {

// The blocks of traffic the terminal was handed, oldest first, with their
// real bytes and times: the program's one record of the traffic. It outlives
// the terminal window's view and grows while the window is hidden;
// "Очистить" empties it. The view is rebuilt from it when the operator
// changes its form, Ctrl+E takes its last block, and "save the traffic"
// writes it. Every block gets a sequence number that never repeats, so the
// view can tell which of its lines are still here.
//
// A block is kept as its recorded text (recordedText(): trailing line ends
// dropped, inner ones turned into blanks, every other byte kept) and a few
// bytes that tell where its line ends were, from which its real bytes come
// back exactly: a long session costs little more than one byte a byte
// received.
//
// With a limit, the oldest blocks go as soon as the bytes of all blocks
// exceed it; the newest block always stays, however large. Without one
// (0) the journal keeps everything until it is cleared.
class TrafficJournal {
public:
    void setLimit(qint64 bytes);
    qint64 limit() const { return m_limit; }

    // Appends the block and drops what the limit no longer allows; returns
    // the block's sequence number.
    quint64 append(TrafficBlock block);
    void clear();

    bool isEmpty() const { return m_blocks.empty(); }
    std::size_t size() const { return m_blocks.size(); }
    // The real bytes of all blocks kept.
    qint64 bytes() const { return m_bytes; }
    // The sequence number of the oldest block kept, and the one the next
    // block will get.
    quint64 firstSequence() const { return m_next - m_blocks.size(); }
    quint64 nextSequence() const { return m_next; }
    // The block with this sequence number, its real bytes and all; it must be kept.
    TrafficBlock at(quint64 sequence) const;
    // Its recorded text (the buffer the journal keeps, not a copy).
    const QByteArray &recorded(quint64 sequence) const { return stored(sequence).recorded; }
    bool isPoll(quint64 sequence) const { return stored(sequence).poll; }
    std::uint8_t kind(quint64 sequence) const { return stored(sequence).kind; }
    // Every block kept, oldest first, with its real bytes.
    std::deque<TrafficBlock> blocks() const;

private:
    struct Stored {
        qint64 msecs = 0;
        qint64 size = 0; // of the real bytes
        std::uint8_t kind = 0;
        bool poll = false;
        QByteArray recorded;
        // Where recordedText() changed a byte: for each, the distance from
        // the previous one (doubled, plus 1 for LF, as a base-128 varint);
        // then, after a 0, the line-end bytes it dropped from the end.
        QByteArray lineEnds;
    };
    const Stored &stored(quint64 sequence) const { return m_blocks[sequence - firstSequence()]; }
    void trim();

    std::deque<Stored> m_blocks;
    qint64 m_bytes = 0;
    qint64 m_limit = 0;
    quint64 m_next = 0;
};

} // namespace zm::terminal
