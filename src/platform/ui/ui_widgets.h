// UI widgets: Image (a picture file, a texture, or a drawn shape), Label, Button and
// TextInput. Each draws inside its object's rectangle (world position = centre, size).
// A click goes to the top-most shown Button under the pointer that is enabled and
// interactable; an Image with blocksClicks stops a click from reaching what lies below.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/texture.h"
#include "platform/reflect/rgba_codec.h"
#include "platform/reflect/type_info.h"

namespace platform {

class Image : public Component {
  public:
    static const TypeInfo& typeInfo();
    const TypeInfo& type() const override { return typeInfo(); }

    std::string picture;               // content path of a picture file; "" for none
    std::shared_ptr<Texture> texture;  // shown instead of the picture when set
    // Drawn when there is neither: "rect", "roundrect", "circle", "ring", "star",
    // "triangle", "polygon", "pawn", "none".
    std::string shape = "rect";
    Rgba color{255, 255, 255, 255};
    Rgba outline{0, 0, 0, 0};
    float outlineWidth = 0;
    float cornerRadius = 0;
    float rotation = 0;        // degrees, for triangles and polygons
    std::vector<Vec3> points;  // polygon corners relative to the centre
    bool blocksClicks = false;
    bool pulse = false;  // gently pulsing (highlight rings)
};

class Label : public Component {
  public:
    static const TypeInfo& typeInfo();
    const TypeInfo& type() const override { return typeInfo(); }

    std::string text;
    int fontSize = 28;
    Rgba color{20, 20, 20, 255};
    std::string align = "center";  // "left", "center", "right"
    bool bold = false;
};

// One click binding: an operation by name on a target object, with its argument.
struct ClickBinding {
    Handle<GameObject> target;
    std::string op;
    Arg arg;
};

// Runs every binding in order (on a copy: a binding may change the list), each inside
// the callback boundary. A binding whose target is gone is logged, naming `owner` and
// what kind of binding (`what`, e.g. "click") it was.
void runBindings(const std::vector<ClickBinding>& bindings, const Component& owner,
                 const std::string& what);

template <>
struct FieldCodec<ClickBinding> {
    static nlohmann::json toJson(const ClickBinding& b);
    static void fromJson(ClickBinding& b, const nlohmann::json& j, const RefResolver& r);
};

class Button : public Component {
  public:
    static const TypeInfo& typeInfo();
    const TypeInfo& type() const override { return typeInfo(); }

    bool interactable = true;
    std::vector<ClickBinding> onClick;
    // A tap that lands on no button still reaches this one when it is within `reach`
    // scene units of the button's centre (0: only taps on its rectangle); among several,
    // the nearest centre wins. For small targets such as pieces on a board.
    float reach = 0;

    // Runs every binding in order, each in the callback boundary.
    void click();
    // Whether the button takes a click now: shown, enabled and interactable.
    bool acceptsClicks() const;
};

class TextInput : public Component {
  public:
    static const TypeInfo& typeInfo();
    const TypeInfo& type() const override { return typeInfo(); }

    std::string text;
    std::string placeholder;
    int fontSize = 28;
    int characterLimit = 24;
    Rgba color{20, 20, 20, 255};
    std::vector<ClickBinding> onEndEdit;

    // Replaces the text (cut at the character limit) and runs the end-edit bindings.
    void submit(const std::string& value);
};

}  // namespace platform
