// A room server node among several, on NATS (`ludo-server --nats URL`): its link, its
// rooms' leases and record, the store over them (nats_room_store.h), and what moves
// rooms between nodes. When another node's lease of a room lapses, this node takes
// the room over on a worker (lease by compare-and-set with the epoch bumped, record
// read back and its old writer fenced) and hands it to the room host; when this node
// loses a room, the host drops it and closes its links with 4002, so that the clients
// connect again and are sent to the new owner. It is also the host's router: which
// node owns a room, and which room a seat token belongs to; a spectator of a room held
// elsewhere watches it from here (room_watchers.h).
//
// Threads: every function on the server's event loop; the take-overs' blocking reads
// run on the link's workers and come back through the loop.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "cluster/nats_link.h"
#include "cluster/room_leases.h"
#include "cluster/room_log.h"
#include "server/cluster/cluster_metrics.h"
#include "server/cluster/nats_room_store.h"
#include "server/cluster/room_watchers.h"
#include "server/rooms/room_host.h"
#include "server/rooms/room_router.h"
#include "server/serve_on_nats.h"
#include "server/server_options.h"

namespace server {

class Server;

// Tasks for a loop that does not run yet: kept until `bind`, then posted to it.
class LatePost {
  public:
    void post(std::function<void()> task);
    void bind(boost::asio::io_context& io);
    // The loop is gone: tasks posted from now on are dropped.
    void close();
    cluster::Post poster() {
        return [this](std::function<void()> task) { post(std::move(task)); };
    }

  private:
    std::mutex mutex_;
    boost::asio::io_context* io_ = nullptr;
    bool closed_ = false;
    std::deque<std::function<void()>> waiting_;
};

class ClusterNode : public RoomRouter {
  public:
    // Connects and opens the buckets and the stream; throws cluster::NatsError.
    ClusterNode(const ServerOptions& options, LatePost& post);
    ~ClusterNode() override;

    RoomStore& store() { return *store_; }
    // Starts taking rooms over and renewing leases on the server's loop; detach() stops
    // that before the server and its loop go.
    void attach(Server& server, RoomHost& host);
    void detach();

    std::optional<Route> route(const std::string& code) override;
    std::optional<std::string> roomOfToken(const std::string& tokenHash) override;
    bool watch(const std::shared_ptr<Peer>& peer, const std::string& code,
               std::uint64_t seq) override;
    void unwatch(Peer& peer, const std::string& code) override;

    const ClusterMetrics& metrics() const { return metrics_; }
    std::size_t owned() const { return leases_->ownedCount(); }

  private:
    void tick();
    void lapsed(const std::string& code, const cluster::Owner& from);
    void lost(const std::string& code);

    std::string node_;
    cluster::LeaseTimes times_;
    ClusterMetrics metrics_;  // outlives the log, whose commits report into it
    std::unique_ptr<cluster::NatsLink> link_;
    std::unique_ptr<cluster::RoomLeases> leases_;
    std::unique_ptr<cluster::RoomLog> log_;
    std::unique_ptr<NatsRoomStore> store_;
    std::unique_ptr<RoomWatchers> watchers_;
    Server* server_ = nullptr;
    RoomHost* host_ = nullptr;
    std::unique_ptr<boost::asio::steady_timer> timer_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace server
