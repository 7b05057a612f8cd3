// FriendsEntry: "Play with friends" on the first screen. Its tap opens the menu with the
// friends' screen; a page opened by an invitation's link (?room=CODE) goes there at once,
// where the join of that room starts.
#pragma once

#include "platform/core/component.h"
#include "platform/reflect/type_info.h"

namespace online {

class FriendsEntry : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    void start() override;
    void OpenFriends();
};

}  // namespace online
