// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/TrafficJournal.h"

#include <utility>

namespace zm::terminal {
namespace {

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

void putVarint(QByteArray &out, quint64 value)
{
    while (value >= 0x80) {
        out.append(static_cast<char>(0x80 | (value & 0x7F)));
        value >>= 7;
    }
    out.append(static_cast<char>(value));
}

quint64 takeVarint(const QByteArray &in, qsizetype &at)
{
    quint64 value = 0;
    for (int shift = 0; at < in.size(); shift += 7) {
        const auto byte = static_cast<unsigned char>(in[at++]);
        value |= quint64(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            break;
    }
    return value;
}

// What recordedText() took out of `bytes`, so that restore() can put it back.
QByteArray lineEndsOf(const QByteArray &bytes)
{
    qsizetype end = bytes.size();
    while (end > 0 && isLineEnd(bytes[end - 1]))
        --end;
    QByteArray out;
    qsizetype last = -1;
    for (qsizetype i = 0; i < end; ++i) {
        if (!isLineEnd(bytes[i]))
            continue;
        // Never 0: the distance is at least 1, doubled.
        putVarint(out, quint64(i - last) * 2 + (bytes[i] == '\n' ? 1 : 0));
        last = i;
    }
    if (end < bytes.size()) {
        out.append('\0');
        out.append(bytes.constData() + end, bytes.size() - end);
    }
    return out;
}

QByteArray restore(const QByteArray &recorded, const QByteArray &lineEnds)
{
    QByteArray bytes = recorded;
    if (lineEnds.isEmpty())
        return bytes;
    qsizetype at = 0;
    qsizetype position = -1;
    while (at < lineEnds.size()) {
        if (lineEnds[at] == '\0') {
            bytes.append(lineEnds.constData() + at + 1, lineEnds.size() - at - 1);
            break;
        }
        const quint64 entry = takeVarint(lineEnds, at);
        position += static_cast<qsizetype>(entry / 2);
        if (position >= 0 && position < bytes.size())
            bytes[position] = (entry & 1) ? '\n' : '\r';
    }
    return bytes;
}

} // namespace

// Keeps a running byte total beside the queue, so whatever adds or removes a block must change
// both; a new limit applies at once.
void TrafficJournal::setLimit(qint64 bytes)
{
    m_limit = qMax<qint64>(0, bytes);
    trim();
}

quint64 TrafficJournal::append(TrafficBlock block)
{
    Stored s;
    s.msecs = block.msecs;
    s.kind = block.kind;
    s.poll = block.poll;
    s.size = block.bytes.size();
    s.lineEnds = lineEndsOf(block.bytes);
    s.recorded = recordedText(std::move(block.bytes));
    s.recorded.squeeze();
    m_bytes += s.size;
    m_blocks.push_back(std::move(s));
    const quint64 sequence = m_next++;
    trim();
    return sequence;
}

TrafficBlock TrafficJournal::at(quint64 sequence) const
{
    const Stored &s = stored(sequence);
    TrafficBlock block;
    block.msecs = s.msecs;
    block.kind = s.kind;
    block.poll = s.poll;
    block.bytes = restore(s.recorded, s.lineEnds);
    return block;
}

std::deque<TrafficBlock> TrafficJournal::blocks() const
{
    std::deque<TrafficBlock> out;
    for (quint64 s = firstSequence(); s < nextSequence(); ++s)
        out.push_back(at(s));
    return out;
}

void TrafficJournal::clear()
{
    // m_next stays as it is, so numbering goes on after clearing.
    m_blocks.clear();
    m_bytes = 0;
}

void TrafficJournal::trim()
{
    if (m_limit <= 0)
        return;
    while (m_blocks.size() > 1 && m_bytes > m_limit) {
        m_bytes -= m_blocks.front().size;
        m_blocks.pop_front();
    }
}

} // namespace zm::terminal
