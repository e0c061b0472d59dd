#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace engine {

// The live components of one type, in LiveOrder(), gathered again only when the live
// components change: a per-frame pass over them scans nothing.
template <class T>
class LiveList {
public:
    const std::vector<T*>& Of(Engine& engine) {
        uint64_t version = engine.LiveOrderVersion();
        if (version == m_version) return m_items;
        m_version = version;
        m_items.clear();
        for (Component* c : engine.LiveOrder())
            if (auto* item = dynamic_cast<T*>(c)) m_items.push_back(item);
        return m_items;
    }

private:
    uint64_t m_version = 0;  // LiveOrderVersion() starts at 1
    std::vector<T*> m_items;
};

}  // namespace engine
