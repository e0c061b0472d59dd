/*
 * Runs each sequence up to its next wait, notes the frame, phase and due time there, and resumes
 * it from the matching phase pass. Entries are erased only when no resume is under way, because a
 * running body may start or stop sequences and so re-enter this code.
 */
#include "platform/sequence/SequenceScheduler.h"

#include <algorithm>

namespace engine {

SequenceScheduler::~SequenceScheduler() {
    for (auto& entry : m_entries) {
        if (entry->handle) entry->handle.destroy();
    }
}

void SequenceScheduler::Start(SequenceOwner* owner, Sequence sequence, float now, uint64_t frame) {
    Sequence::Handle handle = sequence.Release();
    if (!handle) return;
    m_entries.push_back(std::make_unique<Entry>(Entry{handle, owner}));
    owner->m_sequenceCount++;
    Entry& entry = *m_entries.back();
    ++m_resuming;
    Resume(entry, now, frame, false);
    --m_resuming;
    Compact();
}

void SequenceScheduler::Resume(Entry& entry, float now, uint64_t frame, bool endPhase) {
    Sequence::Handle handle = entry.handle;
    entry.running = true;
    handle.resume();
    Entry& e = entry;
    e.running = false;
    // The body may have stopped its own owner while it ran, so the flag counts as much as reaching
    // the end.
    if (e.finished || handle.done()) {
        Finish(e);
        return;
    }
    const WaitRequest& wait = handle.promise().wait;
    e.waitFrame = frame;
    e.waitInEndPhase = endPhase;
    // A wait of 0.5 begun at 2.0 is due at 2.5.
    e.resumeAt = wait.kind == WaitKind::Seconds ? now + wait.seconds : now;
}

void SequenceScheduler::Finish(Entry& entry) {
    if (entry.handle) entry.handle.destroy();
    entry.handle = {};
    // StopOwnedBy has already lowered the count for an entry it flagged while running; lowering it
    // again would wrap the unsigned count.
    if (entry.owner && !entry.finished) entry.owner->m_sequenceCount--;
    entry.finished = true;
}

void SequenceScheduler::ResumeTimed(float now, uint64_t frame) {
    ++m_resuming;
    // Sequences started by the bodies below land past this count and have already run to their
    // first wait.
    size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *m_entries[i];
        // A wait begun in frame 10 resumes in frame 11 at the earliest, even one of zero seconds.
        if (e.finished || e.running || e.waitFrame >= frame) continue;
        WaitKind kind = e.handle.promise().wait.kind;
        bool due = kind == WaitKind::Frame || (kind == WaitKind::Seconds && now >= e.resumeAt);
        if (due) Resume(e, now, frame, false);
    }
    --m_resuming;
    Compact();
}

void SequenceScheduler::ResumeEndOfFrame(float now, uint64_t frame) {
    ++m_resuming;
    size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *m_entries[i];
        if (e.finished || e.running) continue;
        if (e.handle.promise().wait.kind != WaitKind::EndOfFrame) continue;
        // A wait begun earlier in this frame, outside this pass, still ends in it.
        if (e.waitFrame == frame && e.waitInEndPhase) continue;
        Resume(e, now, frame, true);
    }
    --m_resuming;
    Compact();
}

void SequenceScheduler::StopOwnedBy(const SequenceOwner* owner) {
    if (owner->m_sequenceCount == 0) return;
    for (auto& entry : m_entries) {
        Entry& e = *entry;
        if (e.owner != owner || e.finished) continue;
        if (e.running) {
            // Destroyed when its body next suspends; never resumed again.
            e.owner->m_sequenceCount--;
            e.owner = nullptr;
            e.finished = true;
            continue;
        }
        Finish(e);
    }
    Compact();
}

void SequenceScheduler::Compact() {
    if (m_resuming > 0) return;
    std::erase_if(m_entries, [](const auto& e) { return e->finished && !e->running; });
}

size_t SequenceScheduler::Count() const {
    return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                             [](const auto& e) { return !e->finished; }));
}

}  // namespace engine
