/*
 * Plays a bank's sounds by name, keeping one-shot voices and named loops as positions in sample
 * buffers. An end-of-frame hook drives it: with an output, late voices are dropped and as many
 * samples as the output wants are mixed and written; without one, positions just advance by the
 * frame time. Voices and loops refer to sounds by index in the bank, and the same index selects
 * the rendered samples, so the bank's list must stay unchanged while this service lives.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SoundSynth.h"
#include "platform/haptics/Haptics.h"

namespace engine {

struct Audio::Voice {
    size_t sound = 0;  // index in the bank
    size_t position = 0;
    float askedAt = 0;  // game time
};

struct Audio::Loop {
    std::string name;
    size_t sound = 0;
    size_t position = 0;
    float volume = 1.0f;
};

namespace {

// Static, so the bank pointer stays valid and is never null, even without a bank asset.
const SoundBank& EmptyBank() {
    static const SoundBank bank;
    return bank;
}

SoundChannel ChannelOf(const SoundDefinition& sound) {
    return sound.channel == "music" ? SoundChannel::Music : SoundChannel::Effects;
}

// Rounds up, so a partial last sample counts; 0.25 seconds gives 11025.
size_t LengthInSamples(const SoundDefinition& sound) {
    return static_cast<size_t>(std::ceil(sound.Length() * static_cast<float>(Audio::kSampleRate)));
}

}  // namespace

Audio::Audio(Engine& engine) : m_engine(engine) {
    // A folder of assets without sounds (a test's) plays silently; a damaged bank fails.
    Assets& assets = engine.GetAssets();
    m_bank = assets.Exists(kBank) ? assets.Load<SoundBank>(kBank) : &EmptyBank();
    // One slot per sound, sized once: Mix and Samples hand out references and pointers into this
    // list.
    m_samples.resize(m_bank->sounds.size());
    engine.AddHook(FramePhase::EndOfFrame, [this] { Update(); });
}

// Defined here because destroying the vectors needs the complete Voice and Loop types, which the
// header only declares.
Audio::~Audio() = default;

void Audio::Play(std::string_view name) {
    // Noted before the lookup, so requests for unknown names are recorded too.
    Note(name);
    const SoundDefinition* sound = Definition(name);
    if (!sound) return;
    if (sound->vibrate > 0) Haptics::Of(m_engine).Vibrate(sound->vibrate);
    if (!Audible(*sound)) return;
    // Voices are appended in the order asked for, so the first is the oldest.
    if (m_voices.size() >= kMaxVoices) m_voices.erase(m_voices.begin());
    m_voices.push_back(
        {static_cast<size_t>(sound - m_bank->sounds.data()), 0, m_engine.Clock().Time()});
}

void Audio::StartLoop(std::string_view name, float volume) {
    // Asking again for a running loop only changes its volume: its position stays and no new
    // request is noted.
    if (Loop* loop = FindLoop(name)) {
        loop->volume = std::clamp(volume, 0.0f, 1.0f);
        return;
    }
    Note(name);
    if (const SoundDefinition* sound = Definition(name))
        m_loops.push_back({std::string(name), static_cast<size_t>(sound - m_bank->sounds.data()), 0,
                           std::clamp(volume, 0.0f, 1.0f)});
}

void Audio::SetLoopVolume(std::string_view name, float volume) {
    if (Loop* loop = FindLoop(name)) loop->volume = std::clamp(volume, 0.0f, 1.0f);
}

void Audio::StopLoop(std::string_view name) {
    std::erase_if(m_loops, [&](const Loop& loop) { return loop.name == name; });
}

bool Audio::LoopPlaying(std::string_view name) const {
    const Loop* loop = FindLoop(name);
    return loop && Audible(m_bank->sounds[loop->sound]);
}

void Audio::SetChannelOn(SoundChannel channel, bool on) {
    (channel == SoundChannel::Music ? m_musicOn : m_effectsOn) = on;
    // Only one-shots are removed. Loops stay in their list, and Mix skips them until their channel
    // is on again.
    std::erase_if(m_voices, [&](const Voice& v) { return !Audible(m_bank->sounds[v.sound]); });
}

bool Audio::ChannelOn(SoundChannel channel) const {
    return channel == SoundChannel::Music ? m_musicOn : m_effectsOn;
}

void Audio::SetPaused(bool paused) {
    m_paused = paused;
    if (m_output) m_output->SetPaused(paused);
}

void Audio::UseOutput(std::unique_ptr<AudioOutput> output) {
    // Rendering happens before the output is installed, so the first mixed frames do not have to
    // wait for it.
    if (output) Synthesise();
    m_output = std::move(output);
    // A pause set earlier must reach the new output too.
    if (m_output) m_output->SetPaused(m_paused);
}

void Audio::Synthesise() {
    for (const SoundDefinition& sound : m_bank->sounds)
        Samples(sound);
}

void Audio::Mix(std::span<int16_t> out) {
    m_mixBuffer.assign(out.size(), 0.0f);
    for (Voice& voice : m_voices) {
        const std::vector<float>& samples = *Samples(m_bank->sounds[voice.sound]);
        // The inner min keeps the subtraction from wrapping below zero when a voice already stands
        // past its end. With 1000 samples, position 900 and 735 wanted, 100 are added; the
        // position then becomes 1635 and the voice is removed below.
        const size_t count =
            std::min(out.size(), samples.size() - std::min(voice.position, samples.size()));
        for (size_t i = 0; i < count; ++i)
            m_mixBuffer[i] += samples[voice.position + i];
        voice.position += out.size();
    }
    std::erase_if(m_voices,
                  [&](const Voice& v) { return v.position >= m_samples[v.sound].size(); });
    for (Loop& loop : m_loops) {
        if (!Audible(m_bank->sounds[loop.sound])) continue;
        const std::vector<float>& samples = *Samples(m_bank->sounds[loop.sound]);
        // Also keeps the modulo below from dividing by zero.
        if (samples.empty()) continue;
        // Moved on silently (no output yet), a loop's place may lie in its cross-fade.
        loop.position %= samples.size();
        for (size_t i = 0; i < out.size();
             ++i, loop.position = (loop.position + 1) % samples.size())
            m_mixBuffer[i] += samples[loop.position] * loop.volume;
    }
    // Voices are summed as floats and limited only here, so a sum of 1.4 becomes 32767 instead of
    // overflowing the 16-bit sample.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] =
            static_cast<int16_t>(std::lround(std::clamp(m_mixBuffer[i], -1.0f, 1.0f) * 32767.0f));
}

void Audio::Update() {
    if (m_paused) return;
    if (!m_output) {
        // The fraction is carried over so that short frames lose no time: 308.7 samples advance
        // 308 and leave 0.7, and another 308.7 then makes 309.4 and advances 309.
        m_pendingSamples += m_engine.Clock().FrameTime() * kSampleRate;
        const auto whole = static_cast<size_t>(m_pendingSamples);
        m_pendingSamples -= static_cast<double>(whole);
        Advance(whole);
        return;
    }
    // Must come before the early return below, or voices would pile up while the output takes
    // nothing.
    DropLateVoices();
    m_outBuffer.resize(m_output->Wanted(m_engine.Clock().FrameTime()));
    if (m_outBuffer.empty()) return;
    Mix(m_outBuffer);
    m_output->Write(m_outBuffer);
}

// Moves the voices on without mixing them: one-shots end, loops wrap.
void Audio::Advance(size_t samples) {
    for (Voice& voice : m_voices)
        voice.position += samples;
    std::erase_if(m_voices, [&](const Voice& v) {
        return v.position >= LengthInSamples(m_bank->sounds[v.sound]);
    });
    // The lower bound of 1 avoids a modulo by zero for a sound of no length. A two-second loop has
    // 88200 samples, so position 88000 plus 735 wraps to 535.
    for (Loop& loop : m_loops)
        loop.position = (loop.position + samples) %
                        std::max<size_t>(1, LengthInSamples(m_bank->sounds[loop.sound]));
}

// A device that takes nothing for a while (a browser's sound before the first touch) would
// otherwise play every sound asked for meanwhile at once when it starts.
void Audio::DropLateVoices() {
    const float now = m_engine.Clock().Time();
    std::erase_if(m_voices, [&](const Voice& v) {
        // A half-second sound asked for at 10.0 is dropped once the clock passes 10.75.
        return now - v.askedAt > m_bank->sounds[v.sound].Length() + kLateSeconds;
    });
}

const SoundDefinition* Audio::Definition(std::string_view name) const {
    return m_bank->Find(name);
}

// Finds the slot from the sound's address, so the argument must be an element of the bank's own
// list, not a copy. Renders on first use and reuses the result afterwards.
const std::vector<float>* Audio::Samples(const SoundDefinition& sound) {
    std::vector<float>& samples = m_samples[static_cast<size_t>(&sound - m_bank->sounds.data())];
    if (samples.empty()) samples = SoundSynth::Render(sound, kSampleRate);
    return &samples;
}

bool Audio::Audible(const SoundDefinition& sound) const {
    return ChannelOn(ChannelOf(sound));
}

Audio::Loop* Audio::FindLoop(std::string_view name) {
    for (Loop& loop : m_loops)
        if (loop.name == name) return &loop;
    return nullptr;
}

const Audio::Loop* Audio::FindLoop(std::string_view name) const {
    // The other overload only reads, so casting const away here changes nothing.
    return const_cast<Audio*>(this)->FindLoop(name);
}

void Audio::Note(std::string_view name) {
    m_requests.push_back({std::string(name), m_engine.Clock().FrameCount()});
}

}  // namespace engine
