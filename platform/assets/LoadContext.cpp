#include "platform/assets/LoadContext.h"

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

void LoadContext::RunFixups() {
    // Fixups may add fixups (a reference into a template loaded on demand).
    for (size_t i = 0; i < m_fixups.size(); ++i) {
        auto fixup = std::move(m_fixups[i]);
        fixup();
    }
    m_fixups.clear();
}

}  // namespace engine
