#pragma once
// The rooms' live subjects (core NATS, nothing stored), for spectators linked to a node
// that does not hold the room:
//  - events (ludo.watch.CODE): every frame the room's spectators get, its events with
//    the emotes and presence among them in their order, published by the room's owner
//    once they are kept; one subject, so that a subscriber gets them in that order;
//  - watchers (ludo.watchers.CODE): what the nodes with spectators of the room tell its
//    owner (how many watch there, and a new one's catch-up).
// A node subscribes to a room's events while it has a spectator of it; nobody polls.
//
// Thread: the loop's (nats_link.h); a subscription's callback runs on the loop, and
// never after its `Subscription` is destroyed.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "cluster/nats_link.h"

struct __natsSubscription;

namespace cluster {

enum class Channel { events, watchers };

/// The subject of a room's channel: ludo.watch.CODE or ludo.watchers.CODE. `code` is a
/// room code (letters and digits), or "*" for every room's.
std::string channelSubject(Channel channel, std::string_view code);

class Subscription {
  public:
    Subscription() = default;
    ~Subscription();
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    explicit operator bool() const { return subscription_ != nullptr; }

    struct Target;  ///< the callback and its link (room_channels.cpp)

  private:
    friend Subscription subscribe(NatsLink&, Channel, std::string_view,
                                  std::function<void(std::string_view)>);
    __natsSubscription* subscription_ = nullptr;
    std::shared_ptr<Target> target_;
};

/// Publishes one message on a room's channel (the owner does).
void publish(NatsLink& link, Channel channel, std::string_view code, std::string_view data);

/// Calls `received(data)` on the loop for each message of a room's channel, until the
/// subscription is destroyed. Throws NatsError when NATS refused the subscription.
Subscription subscribe(NatsLink& link, Channel channel, std::string_view code,
                       std::function<void(std::string_view data)> received);

}  // namespace cluster
