#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Assets;
class Node;

// An authored-data mistake: names the file and the element inside it.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a reader is in an authored file, and how it resolves references.
class LoadContext {
public:
    LoadContext(std::string file, Assets* assets) : m_file(std::move(file)), m_assets(assets) {}

    const std::string& File() const { return m_file; }
    Assets& GetAssets() const;

    // "file: /nodes/3/components/0/speed: message"
    [[noreturn]] void Fail(std::string_view message) const;
    std::string Where() const;

    void Push(std::string_view key) { m_path.emplace_back(key); }
    void Push(size_t index) { m_path.push_back(std::to_string(index)); }
    void Pop() { m_path.pop_back(); }

    // Node paths resolve through this function; references are fixed up once the whole
    // tree is built, so they may point forwards.
    using Resolver = std::function<Node*(std::string_view path)>;
    Resolver resolveNode;
    void Defer(std::function<void()> fixup) { m_fixups.push_back(std::move(fixup)); }
    // As Defer, with the path of this moment for the messages of its failures.
    void DeferHere(std::function<void()> fixup);
    void RunFixups();

private:
    std::string m_file;
    Assets* m_assets;
    std::vector<std::string> m_path;
    std::vector<std::function<void()>> m_fixups;
};

// Pushes a path element for the lifetime of the scope.
class ScopedPath {
public:
    template <class K>
    ScopedPath(LoadContext& ctx, K key) : m_ctx(ctx) {
        m_ctx.Push(key);
    }
    ~ScopedPath() { m_ctx.Pop(); }
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

private:
    LoadContext& m_ctx;
};

}  // namespace engine
