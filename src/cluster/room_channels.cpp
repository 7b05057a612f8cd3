/*
 * Sends and receives the messages of a room's channels over core NATS. A Subscription holds its
 * Target by shared pointer, while NATS gets only a weak one. deliver copies each message on the
 * client's thread and posts it to the loop, where the weak pointer is tried again before the
 * callback runs. Dropping the Target is therefore enough to silence messages already on their way.
 */
#include "cluster/room_channels.h"

#include <nats/nats.h>

namespace cluster {

struct Subscription::Target {
    NatsLink* link;
    std::function<void(std::string_view)> received;
};

namespace {

void deliver(natsConnection*, natsSubscription*, natsMsg* msg, void* closure) {
    // The closure is a weak pointer to the subscription's target, freed once NATS has
    // delivered the subscription's last message: a message that comes after the
    // subscription was destroyed finds nothing, here or on the loop.
    auto& weak = *static_cast<std::weak_ptr<Subscription::Target>*>(closure);
    // The bytes belong to the message, so they are copied before it is destroyed.
    std::string data(natsMsg_GetData(msg), static_cast<std::size_t>(natsMsg_GetDataLength(msg)));
    natsMsg_Destroy(msg);
    std::shared_ptr<Subscription::Target> target = weak.lock();
    if (!target) return;
    // The task takes the weak pointer, not target, so that a queued message does not keep a
    // destroyed subscription's callback alive.
    target->link->post([weak, data = std::move(data)] {
        // live also holds the callback while it runs, even if it destroys its own subscription.
        if (auto live = weak.lock()) live->received(data);
    });
}

void freeClosure(void* closure) {
    delete static_cast<std::weak_ptr<Subscription::Target>*>(closure);
}

}  // namespace

std::string channelSubject(Channel channel, std::string_view code) {
    return (channel == Channel::events ? "ludo.watch." : "ludo.watchers.") + std::string(code);
}

void publish(NatsLink& link, Channel channel, std::string_view code, std::string_view data) {
    link.publishCore(channelSubject(channel, code), data);
}

Subscription subscribe(NatsLink& link, Channel channel, std::string_view code,
                       std::function<void(std::string_view)> received) {
    Subscription out;
    // The target is complete before subscribing, since a message may arrive before the call
    // returns.
    out.target_ =
        std::make_shared<Subscription::Target>(Subscription::Target{&link, std::move(received)});
    auto* closure = new std::weak_ptr<Subscription::Target>(out.target_);
    std::string subject = channelSubject(channel, code);
    natsStatus status = natsConnection_Subscribe(&out.subscription_, link.connection(),
                                                 subject.c_str(), deliver, closure);
    if (status != NATS_OK) {
        // No last message will come for a refused subscription, so freeClosure would not be
        // called.
        delete closure;
        throw NatsError("subscribing to " + subject + ": " + statusText(status));
    }
    natsSubscription_SetOnCompleteCB(out.subscription_, freeClosure, closure);
    // Beyond 100,000 messages or 64 MiB waiting for delivery, the client drops new ones for this
    // subscription.
    natsSubscription_SetPendingLimits(out.subscription_, 100'000, 64 * 1024 * 1024);
    return out;
}

Subscription::~Subscription() {
    target_.reset();  // what is already posted finds nothing
    if (subscription_ != nullptr) {
        natsSubscription_Unsubscribe(subscription_);
        natsSubscription_Destroy(subscription_);
    }
}

Subscription::Subscription(Subscription&& other) noexcept
    : subscription_(other.subscription_), target_(std::move(other.target_)) {
    // Copying a raw pointer does not clear it; left set, both destructors would end the same
    // subscription.
    other.subscription_ = nullptr;
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Takes over the old subscription and ends it at the close of this block, once the new one
        // is in place.
        Subscription gone(std::move(*this));
        subscription_ = other.subscription_;
        target_ = std::move(other.target_);
        other.subscription_ = nullptr;
    }
    return *this;
}

}  // namespace cluster
