#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/assets/FieldCodec.h"
#include "platform/core/Component.h"

namespace engine {

class Node;
class TypeInfo;

// One operation a button calls: a public parameterless operation of a component on a node.
// Authored as {"node": "path", "component": "Type", "operation": "Name"}; the type and its
// operation are checked when the data is read, the node and its component once the tree is
// built (inside a template the path is relative to the template's root).
struct ButtonCall {
    Node* node = nullptr;
    std::string component;
    std::string operation;

    // Calls the operation on the first component of that type on the node (enabled or not,
    // as authored bindings do); false when the node or the component is gone.
    bool Invoke() const;
};

template <>
struct FieldCodec<ButtonCall> {
    static void Read(const nlohmann::json& j, ButtonCall& v, LoadContext& ctx);
};

// Clicked by a press and a release on it while it is live and interactable. A button that
// is not interactable is still drawn and still covers what lies below it, but does nothing.
// The press is caught by a graphic (an Image) on the button's node or below it.
class Button : public Component {
public:
    static void Describe(TypeInfo& t);

    bool interactable = true;
    std::vector<ButtonCall> onClick;
    // The sound a click plays (a name in the sound bank); none when empty.
    std::string clickSound;

    bool Responsive() const { return interactable && IsLive(); }
    // Plays the click sound and runs the bound operations in order, when responsive;
    // returns whether it did.
    bool Click();

    void OnDeactivate() override;
};

}  // namespace engine
