#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sequence/Sequence.h"

namespace engine {

// What sequences belong to (components): the scheduler keeps the count of each owner's
// sequences here, so that stopping an owner that has none costs nothing.
class SequenceOwner {
protected:
    SequenceOwner() = default;
    ~SequenceOwner() = default;

private:
    friend class SequenceScheduler;
    size_t m_sequenceCount = 0;
};

// Runs the timed sequences of all owners. A sequence resumes in the frame phase its
// wait asks for, never in the same phase it suspended in, and is destroyed (never resumed)
// when its owner stops it, even from inside its own body.
class SequenceScheduler {
public:
    SequenceScheduler() = default;
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;
    ~SequenceScheduler();

    // Runs the sequence at once up to its first wait.
    void Start(SequenceOwner* owner, Sequence sequence, float now, uint64_t frame);
    // Frame phase 5: sequences waiting one frame or whose seconds are over.
    void ResumeTimed(float now, uint64_t frame);
    // Frame phase 8: sequences waiting for the end of the frame.
    void ResumeEndOfFrame(float now, uint64_t frame);
    void StopOwnedBy(const SequenceOwner* owner);
    size_t Count() const;

private:
    struct Entry {
        Sequence::Handle handle;
        SequenceOwner* owner = nullptr;
        float resumeAt = 0.0f;
        uint64_t waitFrame = 0;
        bool waitInEndPhase = false;
        bool running = false;
        bool finished = false;
    };

    void Resume(Entry& entry, float now, uint64_t frame, bool endPhase);
    void Finish(Entry& entry);
    void Compact();

    std::vector<std::unique_ptr<Entry>> m_entries;  // stable addresses while bodies run
    int m_resuming = 0;  // while > 0, entries are not erased, only flagged
};

}  // namespace engine
