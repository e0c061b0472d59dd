/*
 * Turns the command line into a scripted play and an exit code. The options are checked first,
 * then the signal handlers, the run state and, for pictures, the GL context are set up before the
 * engine exists. The player then drives the engine and reports through two callbacks: one prints
 * each finished service, the other runs at every step, where it can stop the play or take a
 * picture. Success, a stop by signal and a stuck play all pass through the same quit, so the save
 * is attempted in each case and its result counts in the exit code.
 */
#include "apps/bartender/Autoplay.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "apps/bartender/AutoplayShots.h"
#include "apps/bartender/QuitSignals.h"
#include "apps/bartender/autoplay/ScriptedPlayer.h"
#include "game/core/RunState.h"
#include "game/core/SaveSystem.h"
#include "platform/core/Engine.h"

namespace {

struct AutoplayArgs {
    int32_t days = 0;
    uint64_t seed = 0;
    std::optional<std::string> shots;  // folder of the pictures (--headless-gl)
    int width = 720, height = 1280;
};

// A missing --size keeps the default 720x1280. Each side must be from 1 to 8192. On failure `out`
// may already hold new numbers, so the caller has to drop it.
bool ParseSize(const CommandLine& args, AutoplayArgs& out) {
    std::optional<std::string> value = args.Value("--size");
    if (!value) return true;
    return std::sscanf(value->c_str(), "%dx%d", &out.width, &out.height) == 2 && out.width > 0 &&
           out.height > 0 && out.width <= 8192 && out.height <= 8192;
}

std::optional<AutoplayArgs> Parse(const CommandLine& args, uint64_t seed) {
    AutoplayArgs out;
    out.seed = seed;
    bool daysOk = true;
    // An absent value and a malformed one both come back empty, and either ends the parse.
    std::optional<long long> days = args.Number("--autoplay", daysOk);
    if (!days || !daysOk || *days < 1 || *days > 10000) return std::nullopt;
    out.days = static_cast<int32_t>(*days);
    // Without --headless-gl the picture options are ignored and `shots` stays empty, which later
    // means that no pictures are taken.
    if (args.Has("--headless-gl")) {
        out.shots = args.Value("--shots");
        if (!out.shots || !ParseSize(args, out)) return std::nullopt;
    }
    return out;
}

// Names the pictures by service and step, in the order they are taken.
class ShotNamer {
public:
    explicit ShotNamer(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    std::string Next(std::string_view step) {
        // An order opens a new service and restarts the step count: the first "order" gives
        // service01-1-order.png and a "payment" after it service01-2-payment.png. A "dayend" has
        // no order of its own, so it continues the numbering of the last service.
        if (step == "order") {
            ++m_service;
            m_step = 0;
        }
        char name[64];
        // A string_view need not end in a null character, so its length is passed as the
        // precision.
        std::snprintf(name, sizeof name, "service%02d-%d-%.*s.png", m_service, ++m_step,
                      static_cast<int>(step.size()), step.data());
        return (m_folder / name).string();
    }

private:
    std::filesystem::path m_folder;
    int m_service = 0;
    int m_step = 0;
};

// The summary line, with the seed that plays the same days again.
void PrintSummary(const autoplay::PlaySummary& summary, uint64_t seed) {
    std::string line = autoplay::SummaryJson(summary);
    // Inserts just before the closing brace, so the summary has to be a non-empty JSON object with
    // no text after it: {...,"simSeconds":1.000} becomes {...,"simSeconds":1.000,"seed":7}.
    line.insert(line.size() - 1, ",\"seed\":" + std::to_string(seed));
    std::printf("%s\n", line.c_str());
}

int Play(engine::Engine& engine, const AutoplayArgs& parsed, AutoplayShots* shots) {
    autoplay::PlayOptions options;
    options.days = parsed.days;
    options.onService = [](const autoplay::ServiceRecord& record) {
        std::printf("%s\n", autoplay::ServiceJson(record).c_str());
        // Flushed for each service, so that a reader on a pipe sees the line at once and not when
        // the buffer fills.
        std::fflush(stdout);
    };
    ShotNamer namer(parsed.shots.value_or(""));
    // Set by the first picture that fails. The play goes on without further pictures, but the run
    // still exits with 1.
    bool shotFailed = false;
    // A quit signal ends the play at its next step; the game then quits as below.
    options.onStep = [&](std::string_view step) {
        if (QuitSignalled()) throw autoplay::StopPlaying{};
        if (shots && !shotFailed && !shots->Write(engine, namer.Next(step))) shotFailed = true;
    };
    int code = 0;
    try {
        // The player lives inside the try block, so it is gone before the engine quits. Its
        // callbacks refer to `namer` and `shotFailed`, which must outlive it.
        autoplay::ScriptedPlayer player(engine, std::move(options));
        PrintSummary(player.Play(), parsed.seed);
    } catch (const autoplay::StopPlaying&) {
        // A stop by signal prints no summary and leaves the code at 0.
        std::fprintf(stderr, "bartender: autoplay stopped by a signal\n");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bartender: autoplay %s\n", error.what());
        code = 1;
    }
    // Closing the game saves it, as on a phone.
    engine.SendQuit();
    // Asked only after the quit, because that is what saves. A failed picture or save gives 1 even
    // when the play itself succeeded.
    return shotFailed || game::SaveSystem::LastSaveFailed() ? 1 : code;
}

}  // namespace

int RunAutoplay(const CommandLine& args, uint64_t seed) {
    std::optional<AutoplayArgs> parsed = Parse(args, seed);
    if (!parsed) {
        std::fprintf(stderr,
                     "bartender: --autoplay takes a number of days (1 or more); --headless-gl "
                     "also needs --shots DIR (and maybe --size WxH)\n");
        return 2;
    }
    // Caught before the engine is built, so a signal during loading is remembered and takes effect
    // at the first step.
    CatchQuitSignals();
    game::RunState::Reset();
    // Declared outside the try block, so the GL context is destroyed after the engine that draws
    // with it.
    std::unique_ptr<AutoplayShots> shots;
    if (parsed->shots) {
        std::error_code ec;
        // The error_code overload reports a failure through `ec` instead of throwing, which
        // matters here because this call stands outside the try block.
        std::filesystem::create_directories(*parsed->shots, ec);
        shots = OpenAutoplayShots();
        if (!shots) return 1;
    }
    try {
        engine::Engine engine(engine::EngineOptions{.devMode = args.Has("--dev")});
        if (shots) shots->Attach(engine, parsed->width, parsed->height);
        return Play(engine, *parsed, shots.get());
    } catch (const std::exception& error) {
        // Play() handles the errors of the playing itself; this catches those from building the
        // engine, attaching the GL backend or quitting.
        std::fprintf(stderr, "bartender: %s\n", error.what());
        return 1;
    }
}

#if !(BARTENDER_WINDOW && !defined(__EMSCRIPTEN__))
// Builds without the desktop GL host draw nothing.
std::unique_ptr<AutoplayShots> OpenAutoplayShots() {
    std::fprintf(stderr, "bartender: this build has no OpenGL ES host for --headless-gl\n");
    return nullptr;
}
#endif
