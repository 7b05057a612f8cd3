// The first screen's ask that the menu open "Play with friends" as soon as it comes.
// One per engine (services().facilities.state<FriendsRequest>()), taken by the screen.
#pragma once

namespace online {

struct FriendsRequest {
    bool open = false;
};

}  // namespace online
