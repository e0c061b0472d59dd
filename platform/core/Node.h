#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/assets/TypeInfo.h"
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace engine {

class Engine;

// A node of the scene tree: placement, ordered children, active flag, layer, components.
// Nodes own their children and components; destruction is deferred to the end of the frame.
class Node {
public:
    Node(Engine& engine, std::string name);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    Engine& GetEngine() const { return *m_engine; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    // Placement relative to the parent.
    Vec3 LocalPosition() const { return m_localPosition; }
    Quat LocalRotation() const { return m_localRotation; }
    Vec3 LocalScale() const { return m_localScale; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat r);
    void SetLocalScale(Vec3 s);
    // Turns about the local axes: rotation = rotation x Euler(degrees).
    void RotateLocal(Vec3 eulerDegrees);

    // Placement in the world.
    Vec3 WorldPosition() const;
    Quat WorldRotation() const;
    Vec3 WorldScale() const;  // approximate for rotated, non-uniform parents
    const Mat4& WorldMatrix() const;
    void SetWorldPosition(Vec3 p);
    void SetWorldRotation(Quat r);
    Vec3 Forward() const { return WorldRotation() * Vec3{0, 0, 1}; }

    // Tree.
    Node* Parent() const { return m_parent; }
    // Moves the node under a new parent (nullptr: the scene root); keepWorld keeps its
    // world placement, otherwise its local values stay.
    void SetParent(Node* parent, bool keepWorld = true);
    size_t ChildCount() const { return m_children.size(); }
    Node* Child(size_t index) const;
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    // Path of child names separated by '/', below this node.
    Node* Find(std::string_view path) const;
    std::string Path() const;

    // Activity: a node runs only while it and all its ancestors are active.
    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    bool Destroyed() const { return m_destroyed; }

    // Components.
    template <class T>
    T* AddComponent() {
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        Attach(std::move(owned), &TypeInfo::Of<T>());
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component, const TypeInfo& type) {
        Component* raw = component.get();
        Attach(std::move(component), &type);
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& owned : m_components) {
            Component* c = owned.get();
            // A final type matches only itself, so comparing type records is enough, and far
            // cheaper than a cast that searches the class tree (layout asks this of every widget
            // each frame). The application is one program, so each type has one record.
            if constexpr (std::is_final_v<T>) {
                const Component& component = *c;
                if (&typeid(component) == &typeid(T)) return static_cast<T*>(c);
            } else if (auto* t = dynamic_cast<T*>(c)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : m_children)
            if (T* found = child->GetComponentInChildren<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return m_children; }

private:
    friend class Engine;
    friend class NodeBuilder;

    void Attach(std::unique_ptr<Component> component, const TypeInfo* type);
    void InvalidateWorld();
    void UpdateHierarchyActivity(bool parentActive);
    void RefreshComponents();
    void CollectSubtree(std::vector<Node*>& out);
    bool IsInScene() const;
    std::unique_ptr<Node> DetachFromParent();

    Engine* m_engine;
    std::string m_name;
    Vec3 m_localPosition{0, 0, 0};
    Quat m_localRotation{0, 0, 0, 1};
    Vec3 m_localScale{1, 1, 1};
    Node* m_parent = nullptr;
    std::vector<std::unique_ptr<Node>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_destroyed = false;
    int m_layer = 0;
    mutable bool m_worldDirty = true;
    mutable Mat4 m_world;
};

template <class C>
C* FindComponentOn(Node* node) {
    return node ? node->GetComponent<C>() : nullptr;
}

}  // namespace engine
