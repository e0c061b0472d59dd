// libFuzzer target: the save decoder on arbitrary bytes. Besides the sanitizers' checks,
// whatever decodes as a save must come back unchanged through a write and a read.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "game/core/SaveSystem.h"
#include "platform/serialization/NrbfDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const engine::NrbfDecodeResult decoded = engine::NrbfDecoder::Decode(bytes);
    if (decoded.document ? !decoded.document->classes.contains(decoded.document->rootId)
                         : decoded.error.empty()) {
        __builtin_trap();
    }
    std::string reason;
    const std::optional<game::SaveData> save = game::SaveSystem::Decode(bytes, reason);
    if (save.has_value() != decoded.document.has_value() && save) __builtin_trap();
    if (save) {
        std::string again;
        const std::optional<game::SaveData> round =
            game::SaveSystem::Decode(game::SaveSystem::Encode(*save), again);
        if (!round || !(*round == *save)) __builtin_trap();
    }
    return 0;
}
