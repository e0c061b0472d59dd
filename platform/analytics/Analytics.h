#pragma once

namespace engine {

// The analytics SDK as the application sees it: initialised once at start-up, outside
// development mode.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void Initialize() = 0;

    // The backend in use; the local one unless a host installs another.
    static Analytics& Instance();
    static void Use(Analytics& backend);
};

// Keeps everything on the device: it only notes that it was initialised.
class LocalAnalytics : public Analytics {
public:
    void Initialize() override { ++initializations_; }
    int Initializations() const { return initializations_; }

private:
    int initializations_ = 0;
};

}  // namespace engine
