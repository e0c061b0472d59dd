#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "platform/assets/TypeInfo.h"

namespace engine {

// Authored data by resource path, loaded once and kept for the whole run (so a data file
// shared by several scenes is read once). Resource "Props/Crate3" is the file
// <root>/resources/Props/Crate3.json.
class Assets {
public:
    explicit Assets(std::filesystem::path root);
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;
    ~Assets();

    const std::filesystem::path& Root() const { return m_root; }
    // Checks a loaded template's node description by building a trial copy of it (the
    // scene tree lives above the assets, so its owner sets this); unset, nothing is built.
    using TemplateCheck = std::function<void(const nlohmann::json& node, LoadContext& ctx)>;
    const TemplateCheck& GetTemplateCheck() const { return m_templateCheck; }
    void SetTemplateCheck(TemplateCheck check) { m_templateCheck = std::move(check); }
    std::filesystem::path ResourceFile(std::string_view resourcePath) const;
    // Whether the resource's file is there (asked of the file system once: a file read in
    // stays there as far as this store is concerned, its asset being kept).
    bool Exists(std::string_view resourcePath) const;

    // Loads (or returns the cached) asset; a missing or malformed file throws LoadError.
    template <class T>
    T* Load(std::string_view resourcePath);
    // The same for an asset outside resources/, by its file below the root ("shaders/x.json").
    template <class T>
    T* LoadFile(const std::string& relative) {
        return LoadAt<T>(relative, relative);
    }
    // The resource path an asset was loaded from ("" for one not loaded here).
    std::string PathOf(const void* asset) const;

    // Parses a JSON file below the root, failing with the file name on a syntax error.
    nlohmann::json ReadJson(const std::filesystem::path& relative) const;
    // A file's bytes in one read; nothing when it cannot be read.
    static std::optional<std::string> ReadWhole(const std::filesystem::path& file);

    // The default asset root: ENGINE_ASSET_ROOT in the environment, else the build's folder.
    static std::filesystem::path DefaultRoot();

private:
    struct Holder {
        virtual ~Holder() = default;
    };
    template <class T>
    struct TypedHolder : Holder {
        std::unique_ptr<T> value;
    };

    template <class T>
    T* LoadAt(const std::string& relative, std::string_view name);

    std::filesystem::path m_root;
    TemplateCheck m_templateCheck;
    std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Holder>> m_cache;
    std::map<const void*, std::string> m_paths;
    std::set<std::pair<std::type_index, std::string>> m_loading;
    std::set<std::string, std::less<>> m_read;  // files below the root read in
};

// An asset type loads itself with `static std::unique_ptr<T> LoadAsset(const json&, LoadContext&)`;
// a described record without one is read field by field.
template <class T>
concept SelfLoadingAsset = requires(const nlohmann::json& j, LoadContext& ctx) {
    { T::LoadAsset(j, ctx) } -> std::same_as<std::unique_ptr<T>>;
};

template <class T>
T* Assets::Load(std::string_view resourcePath) {
    return LoadAt<T>("resources/" + std::string(resourcePath) + ".json", resourcePath);
}

template <class T>
T* Assets::LoadAt(const std::string& relative, std::string_view name) {
    auto key = std::make_pair(std::type_index(typeid(T)), relative);
    if (auto it = m_cache.find(key); it != m_cache.end())
        return static_cast<TypedHolder<T>*>(it->second.get())->value.get();
    if (!m_loading.insert(key).second) throw LoadError(relative + ": refers to itself");
    struct Done {
        std::set<std::pair<std::type_index, std::string>>& loading;
        std::pair<std::type_index, std::string> key;
        ~Done() { loading.erase(key); }
    } done{m_loading, key};
    nlohmann::json json = ReadJson(relative);
    m_read.insert(relative);
    LoadContext ctx(relative, this);
    auto holder = std::make_unique<TypedHolder<T>>();
    if constexpr (SelfLoadingAsset<T>) {
        holder->value = T::LoadAsset(std::move(json), ctx);
    } else {
        static_assert(DescribedRecord<T>, "an asset type needs LoadAsset or Describe");
        holder->value = std::make_unique<T>();
        TypeInfo::Of<T>().ReadObject(holder->value.get(), json, ctx);
    }
    ctx.RunFixups();
    // A record may check its invariants once it is complete.
    if constexpr (requires(const T& t) { T::Validate(t, ctx); }) T::Validate(*holder->value, ctx);
    T* raw = holder->value.get();
    m_paths[raw] = std::string(name);
    m_cache[key] = std::move(holder);
    return raw;
}

template <DescribedRecord T>
void FieldCodec<T>::Read(const nlohmann::json& j, T& v, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an object");
    TypeInfo::Of<T>().ReadObject(&v, j, ctx);
}

template <class T>
void FieldCodec<T*, std::enable_if_t<!std::is_base_of_v<Component, T> &&
                                     !std::is_same_v<T, Node>>>::Read(const nlohmann::json& j,
                                                                      T*& v, LoadContext& ctx) {
    v = nullptr;
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return;
    if (!j.is_string()) ctx.Fail("expected a resource path");
    std::string path = j.get<std::string>();
    if (!ctx.GetAssets().Exists(path)) ctx.Fail("no resource '" + path + "'");
    v = ctx.GetAssets().Load<std::remove_const_t<T>>(path);
}

}  // namespace engine
