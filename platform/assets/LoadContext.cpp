/*
 * Keeps the file name and element path that load errors report, and a queue of fixups to run once
 * the objects they patch are built.
 */
#include "platform/assets/LoadContext.h"

#include <utility>

namespace engine {

Assets& LoadContext::GetAssets() const {
    if (!m_assets) Fail("no asset store to load references from");
    return *m_assets;
}

std::string LoadContext::Where() const {
    std::string where = m_file + ": ";
    if (m_path.empty()) return where + "/";
    for (const std::string& p : m_path)
        where += "/" + p;
    return where;
}

void LoadContext::Fail(std::string_view message) const {
    throw LoadError(Where() + ": " + std::string(message));
}

void LoadContext::DeferHere(std::function<void()> fixup) {
    Defer([this, path = m_path, fixup = std::move(fixup)] {
        // Puts back the path of the deferral so that Fail inside the fixup names that element.
        std::vector<std::string> outer = std::exchange(m_path, path);
        fixup();
        m_path = std::move(outer);
    });
}

void LoadContext::RunFixups() {
    // Fixups may add fixups (a reference into a template loaded on demand).
    for (size_t i = 0; i < m_fixups.size(); ++i) {
        // Moved out before the call because a fixup may append to m_fixups, and a reallocation
        // would pull the running function from under itself. The loop uses an index for the same
        // reason.
        auto fixup = std::move(m_fixups[i]);
        fixup();
    }
    m_fixups.clear();
}

}  // namespace engine
