/*
 * Describes the widgets' fields to the type system, converts click bindings to and from JSON, and
 * runs them. Button::click and TextInput::submit both end in runBindings, which looks up each
 * target and passes the operation name and argument to callOperation. What a binding does is
 * therefore data on the widget, not code here.
 */
#include "platform/ui/ui_widgets.h"
#include "platform/reflect/field_codec.h"

#include "platform/core/callback_boundary.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/services.h"

namespace platform {

const TypeInfo& Image::typeInfo() {
    static const TypeInfo info =
        TypeInfo::of<Image>("Image")
            .field("picture", &Image::picture)
            .property(
                "texture",
                [](const Component& c) -> nlohmann::json {
                    // Reads as a size such as "64x32", or null when no texture is set; writing it
                    // throws, since JSON cannot carry the pixels.
                    auto& t = static_cast<const Image&>(c).texture;
                    if (!t) return nullptr;
                    return std::to_string(t->width()) + "x" + std::to_string(t->height());
                },
                [](Component&, const nlohmann::json&, const RefResolver&) {
                    throw InvalidArgument("a texture is made by code, not set by name");
                })
            .field("shape", &Image::shape)
            .field("color", &Image::color)
            .field("outline", &Image::outline)
            .field("outlineWidth", &Image::outlineWidth)
            .field("cornerRadius", &Image::cornerRadius)
            .field("rotation", &Image::rotation)
            .field("points", &Image::points)
            .field("blocksClicks", &Image::blocksClicks)
            .field("pulse", &Image::pulse);
    return info;
}

const TypeInfo& Label::typeInfo() {
    static const TypeInfo info = TypeInfo::of<Label>("Label")
                                     .field("text", &Label::text)
                                     .field("fontSize", &Label::fontSize)
                                     .field("color", &Label::color)
                                     .field("align", &Label::align)
                                     .field("bold", &Label::bold);
    return info;
}

nlohmann::json FieldCodec<ClickBinding>::toJson(const ClickBinding& b) {
    // An empty argument writes no "arg" key, which fromJson reads back as empty.
    nlohmann::json j{{"target", FieldCodec<Handle<GameObject>>::toJson(b.target)}, {"op", b.op}};
    if (auto* i = std::get_if<int>(&b.arg)) j["arg"] = *i;
    if (auto* s = std::get_if<std::string>(&b.arg)) j["arg"] = *s;
    return j;
}

void FieldCodec<ClickBinding>::fromJson(ClickBinding& b, const nlohmann::json& j,
                                        const RefResolver& r) {
    // Only "op" is required. A missing target is passed to the handle codec as JSON null.
    if (!j.is_object() || !j.contains("op") || !j["op"].is_string())
        throwFieldType("a binding {\"target\": id, \"op\": name, \"arg\": value}", j);
    FieldCodec<Handle<GameObject>>::fromJson(b.target, j.value("target", nlohmann::json()), r);
    b.op = j["op"].get<std::string>();
    // Reset first, so that filling an existing binding from JSON without "arg", or with a null
    // one, does not keep the old argument.
    b.arg = std::monostate{};
    if (j.contains("arg")) {
        const auto& a = j["arg"];
        // Integers and strings are the two kinds accepted; 1.5, true or a list ends in
        // throwFieldType.
        if (a.is_number_integer())
            b.arg = intFromJson(a);
        else if (a.is_string())
            b.arg = a.get<std::string>();
        else if (!a.is_null())
            throwFieldType("an integer or a string argument", a);
    }
}

const TypeInfo& Button::typeInfo() {
    static const TypeInfo info =
        TypeInfo::of<Button>("Button")
            .field("interactable", &Button::interactable)
            .field("reach", &Button::reach)
            .property(
                "enabled", [](const Component& c) -> nlohmann::json { return c.enabled(); },
                [](Component& c, const nlohmann::json& j, const RefResolver& r) {
                    // Decoded into a local, so the change goes through setEnabled rather than
                    // straight into a field.
                    bool on = true;
                    FieldCodec<bool>::fromJson(on, j, r);
                    c.setEnabled(on);
                })
            .field("onClick", &Button::onClick)
            .op("click", &Button::click);
    return info;
}

bool Button::acceptsClicks() const {
    auto obj = objectHandle().get();
    // The handle is tested first, so a button whose object is gone answers false and the null
    // pointer is not followed.
    return obj && obj->shown() && enabled() && interactable && !isDestroyed();
}

void runBindings(const std::vector<ClickBinding>& bindings, const Component& owner,
                 const std::string& what) {
    const auto copy = bindings;
    for (auto& b : copy) {
        // Looked up in each pass rather than before the loop, so the effect of earlier bindings on
        // the target is seen.
        GameObject* target = b.target.get();
        if (!target) {
            owner.services().log.error("A " + what + " binding of '" + owner.object().name() +
                                       "' names an object that is gone (operation " + b.op + ")");
            // Only this binding is skipped; the ones after it still run.
            continue;
        }
        callOperation(*target, b.op, b.arg);
    }
}

void Button::click() {
    // Does not ask acceptsClicks, so a caller that must respect it checks before calling.
    runBindings(onClick, *this, "click");
}

const TypeInfo& TextInput::typeInfo() {
    static const TypeInfo info = TypeInfo::of<TextInput>("TextInput")
                                     .field("text", &TextInput::text)
                                     .field("placeholder", &TextInput::placeholder)
                                     .field("fontSize", &TextInput::fontSize)
                                     .field("characterLimit", &TextInput::characterLimit)
                                     .field("color", &TextInput::color)
                                     .field("onEndEdit", &TextInput::onEndEdit);
    return info;
}

void TextInput::submit(const std::string& value) {
    // Stored and cut before the bindings run, so a handler that reads the field sees the final
    // text.
    text = value;
    if (characterLimit > 0) {
        // Cut at a character boundary of the UTF-8 text.
        size_t chars = 0, i = 0;
        while (i < text.size() && chars < static_cast<size_t>(characterLimit)) {
            const auto ch = static_cast<unsigned char>(text[i]);
            // The lead byte tells how many bytes the character takes. With a limit of 2 and "aéb",
            // i goes from 0 to 1 to 3, and the text is cut to the 3 bytes of "aé".
            i += ch < 0x80 ? 1 : ch < 0xE0 ? 2 : ch < 0xF0 ? 3 : 4;
            ++chars;
        }
        // Text that ends inside a character can carry i past the end; without the min, resize
        // would then pad the text with zero bytes.
        text.resize(std::min(i, text.size()));
    }
    runBindings(onEndEdit, *this, "end-edit");
}

}  // namespace platform
