#include "online/online_play.h"

#include "match/game_manager.h"
#include "online/online_defaults.h"
#include "online/online_match.h"
#include "online/seat_record.h"
#include "platform/core/clock.h"
#include "platform/core/facilities.h"
#include "platform/core/log.h"
#include "platform/core/scene_graph.h"
#include "platform/core/services.h"
#include "platform/engine/scene_manager.h"
#include "platform/net/web_socket.h"
#include "platform/prefs/prefs_store.h"
#include "shared/shared_names.h"

namespace online {

namespace {

// Stands in for the network where a run has none: every link closes at once, saying so.
class NoNetwork : public platform::Network {
    class Refused : public platform::WebSocketLink {
      public:
        State state() const override { return state_; }
        void send(std::string) override {}
        void close() override {}
        std::vector<platform::LinkEvent> take() override {
            if (state_ == State::Closed) return {};
            state_ = State::Closed;
            return {platform::LinkEvent::closed(1006, "this run has no network")};
        }

      private:
        State state_ = State::Connecting;
    };

  public:
    std::unique_ptr<platform::WebSocketLink> open(const std::string&) override {
        return std::make_unique<Refused>();
    }
};

}  // namespace

const platform::TypeInfo& OnlinePlay::typeInfo() {
    static const platform::TypeInfo info = platform::TypeInfo::of<OnlinePlay>("OnlinePlay");
    return info;
}

OnlinePlay* OnlinePlay::find(platform::SceneGraph& graph) {
    auto o = graph.findAny(kOnlinePlayObject);
    return o ? o->getComponent<OnlinePlay>() : nullptr;
}

OnlinePlay& OnlinePlay::of(platform::Services& services) {
    if (auto* live = find(services.graph)) return *live;
    auto& o = services.graph.createObject(kOnlinePlayObject);
    services.graph.markSurvive(o);
    auto& play = o.addComponent<OnlinePlay>();
    play.s_ = &services;
    return play;
}

std::string serverUrlOf(platform::Services& services) {
    if (const auto* d = services.facilities.find<OnlineDefaults>(); d && !d->serverUrl.empty()) {
        if (d->serverFixed) return d->serverUrl;
        const std::string stored = services.prefs.getString(kServerKey);
        return stored.empty() ? d->serverUrl : stored;
    }
    const std::string stored = services.prefs.getString(kServerKey);
    return stored.empty() ? kLocalServer : stored;
}

std::string OnlinePlay::serverUrl() const {
    return serverUrlOf(*s_);
}

// A session on the installed network (or on none, whose links close saying so).
std::unique_ptr<OnlineSession> OnlinePlay::makeSession(const std::string& url) const {
    static NoNetwork none;  // stateless: shared by every engine of the process
    platform::Network* net = s_->facilities.find<platform::Network>();
    return std::make_unique<OnlineSession>(net ? *net : none, url);
}

OnlineSession& OnlinePlay::session() {
    if (!session_) session_ = makeSession(serverUrl());
    return *session_;
}

OnlineSession& OnlinePlay::sessionForRequest() {
    const std::string url = serverUrl();
    if (session_ && session_->url() != url) {
        forBoard_.clear();
        session_.reset();
    }
    return session();
}

std::optional<SeatRecord> OnlinePlay::storedSeat() const {
    return readSeatRecord(s_->prefs);
}

bool OnlinePlay::resumeStored() {
    const auto seat = storedSeat();
    if (!seat) return false;
    // The seat belongs to the server it was taken on.
    if (!session_ || session_->url() != seat->server) session_ = makeSession(seat->server);
    forBoard_.clear();
    storedToken_ = seat->token;
    storedEvent_ = seat->lastEvent;
    // From nothing: this run's room view knows nothing of the room (its settings, seats,
    // position), which only a snapshot gives; the events since the stored one would not.
    session_->resume(seat->code, seat->token, 0);
    return true;
}

void OnlinePlay::leaveRoom() {
    if (session_) session_->leave();
    forBoard_.clear();
    storedToken_.clear();
    try {
        clearSeatRecord(s_->prefs);
    } catch (const std::exception& e) {
        s_->log.warning(std::string("the online seat could not be forgotten: ") + e.what());
    }
}

std::deque<Happening> OnlinePlay::takeBoardHappenings() {
    std::deque<Happening> out;
    out.swap(forBoard_);
    return out;
}

void OnlinePlay::boardShowed(std::uint64_t lastEvent) {
    if (lastEvent <= storedEvent_ || storedToken_.empty()) return;
    storedEvent_ = lastEvent;
    keepSeat();
}

void OnlinePlay::keepSeat() {
    const auto& room = session_->room();
    SeatRecord r{session_->url(), room.code(), *room.token(), storedEvent_};
    try {
        writeSeatRecord(s_->prefs, r);
    } catch (const std::exception& e) {
        s_->log.warning(std::string("the online seat could not be stored: ") + e.what());
    }
}

void OnlinePlay::update() {
    // An online match asked for from outside the menu: its board once the menu is there.
    if (auto* entry = s_->facilities.find<OnlineMatchEntry>();
        entry && entry->throughMenu && !s_->scenes.hasPending() &&
        s_->graph.find(match::kMenuManagerObject)) {
        entry->throughMenu = false;
        s_->scenes.load(shared::kMatchScene);
    }
    if (!session_) return;
    session_->update(s_->clock.time);
    // A seat taken again by "Resume match": its board as soon as the room's match is known.
    if (auto* entry = s_->facilities.find<OnlineMatchEntry>(); entry && entry->onceTheRoomAnswers) {
        const auto& room = session_->room();
        if (room.position() && room.room().phase != protocol::Phase::Waiting) {
            entry->onceTheRoomAnswers = false;
            std::string why;
            if (!enterOnlineMatch(*s_, room, &why))
                s_->log.warning("online: the resumed room cannot be shown: " + why);
        } else if (session_->status() == LinkStatus::Idle ||
                   session_->status() == LinkStatus::Unreachable) {
            entry->onceTheRoomAnswers = false;  // refused (the seat is gone) or no server
        }
    }
    for (auto& h : session_->takeHappenings()) {
        if (h.kind == Happening::Kind::Message) {
            if (const auto* e = std::get_if<protocol::Error>(&h.message.body);
                e && e->code == protocol::ErrorCode::BadToken) {
                // The server no longer knows the seat: nothing to resume.
                storedToken_.clear();
                clearSeatRecord(s_->prefs);
            }
        }
        if (h.kind != Happening::Kind::Status) forBoard_.push_back(std::move(h));
    }
    const auto& room = session_->room();
    if (room.token() && !room.spectator() && !room.code().empty() &&
        *room.token() != storedToken_) {
        storedToken_ = *room.token();
        storedEvent_ = 0;
        keepSeat();
    }
}

}  // namespace online
