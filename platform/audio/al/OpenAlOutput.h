#pragma once

#include <memory>

#include "platform/audio/AudioOutput.h"

namespace engine {

// The sound device through OpenAL, natively and in the browser alike: one source plays a
// short queue of buffers that the audio service refills each frame. In the browser the
// device starts on the first touch (autoplay rules).
class OpenAlOutput {
public:
    // The default device, or nullptr when there is none (then the application plays silently).
    static std::unique_ptr<AudioOutput> Open();
};

}  // namespace engine
