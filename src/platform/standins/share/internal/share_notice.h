// The short notice the share layer shows in the game once it has handed a picture on
// ("Shared", or why it could not): a rounded panel with one line of text near the bottom
// of the screen, carried over scene loads and removed after a couple of seconds.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/reflect/type_info.h"

namespace platform {

class Engine;

// Seconds a notice stays on screen.
inline constexpr double kShareNoticeSeconds = 2.0;
// The name of the notice's object.
inline const std::string kShareNoticeName = "Share Notice";

// Sits on the notice's object and removes it once its time is up.
class ShareNotice : public Component {
  public:
    static const TypeInfo& typeInfo();
    const TypeInfo& type() const override { return typeInfo(); }

    void start() override;

  private:
    Routine expire();
};

// Shows `text` as the notice, replacing one still on screen. The object is a survivor,
// so a scene load in the meantime does not cut the notice short.
void showShareNotice(Engine& engine, const std::string& text);

}  // namespace platform
