#pragma once
// The rooms' live subjects (core NATS, nothing stored): the events a room broadcasts,
// for its spectators on any node, and its presence (who is online), both published by
// the room's owner. A node subscribes to a room's subject while it has a spectator or a
// client of that room; nobody polls.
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

enum class Channel { events, presence };

/// The subject of a room's channel: ludo.watch.CODE or ludo.presence.CODE.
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
