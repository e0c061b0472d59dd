/*
 * Streams 16-bit mono samples to the default OpenAL device through one source and a fixed pool of
 * buffers. A buffer's id is either in the free list or in the source's queue: Wanted() moves
 * played ones back to the list, and Write() fills free ones and queues them. Write() reclaims
 * nothing itself, so Wanted() has to be called between writes to keep the stream going.
 */
#include "platform/audio/al/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <vector>

#include "platform/audio/Audio.h"

namespace engine {
namespace {

// About 23 ms each; five queued keep roughly a tenth of a second ahead of the device, which
// rides out a slow frame without delaying a tap's sound noticeably.
constexpr size_t kBufferSamples = 1024;
constexpr size_t kBuffers = 5;

class StreamOutput : public AudioOutput {
public:
    StreamOutput(ALCdevice* device, ALCcontext* context) : m_device(device), m_context(context) {
        alGenSources(1, &m_source);
        alGenBuffers(static_cast<ALsizei>(kBuffers), m_buffers.data());
        m_free.assign(m_buffers.begin(), m_buffers.end());
    }
    ~StreamOutput() override {
        alSourceStop(m_source);
        // Detaches the queued buffers, since OpenAL refuses to delete a buffer that a source still
        // uses.
        alSourcei(m_source, AL_BUFFER, 0);
        alDeleteSources(1, &m_source);
        alDeleteBuffers(static_cast<ALsizei>(kBuffers), m_buffers.data());
        // A context is released before it is destroyed, and the device closes last because it
        // cannot close while it has contexts.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        alcCloseDevice(m_device);
    }

    // Counts whole free buffers: two free ones ask for 2048 samples. Played buffers are reclaimed
    // even while paused.
    size_t Wanted(float) override {
        ALint processed = 0;
        alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0; --processed) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(m_source, 1, &buffer);
            m_free.push_back(buffer);
        }
        return m_paused ? 0 : m_free.size() * kBufferSamples;
    }

    void Write(std::span<const int16_t> samples) override {
        // Only full buffers are queued: of 2500 samples, two buffers take 2048 and the last 452
        // are not played.
        for (size_t at = 0; at + kBufferSamples <= samples.size() && !m_free.empty();
             at += kBufferSamples) {
            ALuint buffer = m_free.back();
            m_free.pop_back();
            // OpenAL copies the samples here, so the span need not outlive the call.
            alBufferData(buffer, AL_FORMAT_MONO16, samples.data() + at,
                         static_cast<ALsizei>(kBufferSamples * sizeof(int16_t)),
                         Audio::kSampleRate);
            alSourceQueueBuffers(m_source, 1, &buffer);
        }
        // Starts the stream, or restarts it after it ran dry.
        ALint state = 0;
        alGetSourcei(m_source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING && !m_paused) alSourcePlay(m_source);
    }

    // Resuming only clears the flag; the next Write() finds the source not playing and starts it.
    void SetPaused(bool paused) override {
        m_paused = paused;
        if (paused) alSourcePause(m_source);
    }

private:
    ALCdevice* m_device;
    ALCcontext* m_context;
    ALuint m_source = 0;
    std::array<ALuint, kBuffers> m_buffers{};
    std::vector<ALuint> m_free;
    bool m_paused = false;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenAlOutput::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    // The context must be current before StreamOutput is built, as its constructor already makes
    // OpenAL calls.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<StreamOutput>(device, context);
}

}  // namespace engine
