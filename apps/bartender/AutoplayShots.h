#pragma once

#include <memory>
#include <string>

namespace engine {
class Engine;
}

// Pictures of the game as the player sees it, drawn off screen with OpenGL ES (desktop builds,
// under Xvfb without a screen).
class AutoplayShots {
public:
    virtual ~AutoplayShots() = default;
    // Gives the engine's renderer the GL backend, drawing off screen at width x height.
    virtual void Attach(engine::Engine& engine, int width, int height) = 0;
    // Writes the last drawn frame as a PNG; false (after saying why) when it cannot.
    virtual bool Write(engine::Engine& engine, const std::string& path) = 0;
};

// A GL context for the shots, made before the engine and kept until after it; nullptr (after
// saying why) where there is none.
std::unique_ptr<AutoplayShots> OpenAutoplayShots();
