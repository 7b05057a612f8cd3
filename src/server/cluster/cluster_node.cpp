/*
 * Wires leases, log, store and watchers to one NATS link and ties them to the server's loop. The
 * node is built before that loop exists, so LatePost holds the link's tasks until bind. From
 * attach on, a timer drives the leases and watchers; a lapsed lease sends a take-over to a worker,
 * whose result is posted back to the loop, and a lost one makes the store and host drop the room.
 * Shutdown runs the other way: detach, close the post, then destroy the server before the node.
 */
#include "server/cluster/cluster_node.h"

#include <boost/asio/post.hpp>
#include <cstdio>

#include "server/rooms/os_random.h"
#include "server/server.h"

namespace server {

void LatePost::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    if (io_ != nullptr) {
        // asio's post only queues the task and does not run it here, so holding the mutex cannot
        // deadlock with a task that posts again.
        boost::asio::post(*io_, std::move(task));
    } else {
        waiting_.push_back(std::move(task));
    }
}

void LatePost::bind(boost::asio::io_context& io) {
    std::lock_guard lock(mutex_);
    io_ = &io;
    // Posted under the lock, so the tasks that waited enter the loop in their order and ahead of
    // newer ones.
    for (auto& task : waiting_) boost::asio::post(io, std::move(task));
    waiting_.clear();
}

void LatePost::close() {
    std::lock_guard lock(mutex_);
    // Taking the mutex lets a post in progress finish first; once close returns, io_ is not used
    // again and the loop may be destroyed.
    closed_ = true;
    waiting_.clear();
}

ClusterNode::ClusterNode(const ServerOptions& o, LatePost& post)
    : node_(o.node),
      times_{std::chrono::milliseconds(o.leaseMs), std::chrono::milliseconds(o.leaseMs / 3)} {
    // The link comes first because the other parts keep working through it; members are destroyed
    // in reverse order, so it also goes last of them.
    link_ = std::make_unique<cluster::NatsLink>(
        cluster::LinkOptions{o.nats, "ludo-server " + o.node, std::chrono::milliseconds(2000), 4},
        post.poster());
    const int replicas = link_->replicasFor(o.natsReplicas);
    leases_ = std::make_unique<cluster::RoomLeases>(
        *link_, "ludo_owners", o.node, o.publicUrl, times_, replicas,
        cluster::RoomLeases::Events{
            [this](const std::string& code) { lost(code); },
            [this](const std::string& code, const cluster::Owner& from) { lapsed(code, from); }});
    // The log gets a plain pointer to the leases. It stays valid because leases_ is declared
    // before log_ and so is destroyed after it.
    log_ = std::make_unique<cluster::RoomLog>(
        *link_, cluster::LogNames{}, replicas,
        [leases = leases_.get()](const std::string& code) { return leases->mayWrite(code); });
    log_->setReports(cluster::LogReports{[this](std::size_t count, double ms) {
                                             metrics_.snapshotWrites += count;
                                             metrics_.snapshotMs.observe(ms);
                                         },
                                         [this](double ms) { metrics_.appendMs.observe(ms); },
                                         [this](const std::string&) { ++metrics_.fencedWrites; }});
    store_ = std::make_unique<NatsRoomStore>(*link_, *leases_, *log_, replicas);
    watchers_ = std::make_unique<RoomWatchers>(*link_, *leases_, o.node, times_.lease);
}

ClusterNode::~ClusterNode() {
    detach();
    link_->stopWorkers();  // a take-over under way uses the leases and the log
}

void ClusterNode::detach() {
    // Expires the weak pointers held by the timer's handler and by take-overs under way, so that
    // they stop before touching the server or host. It is not made anew, so a detached node cannot
    // be attached again. serveOnNats and the destructor both call detach, so a repeat must do no
    // harm.
    alive_.reset();
    if (watchers_) watchers_->detach();
    timer_.reset();
    server_ = nullptr;
    host_ = nullptr;
}

void ClusterNode::attach(Server& server, RoomHost& host) {
    server_ = &server;
    host_ = &host;
    // The timer belongs to the server's loop, hence detach must destroy it while the server still
    // exists. It must also be in place before tick() below, which arms it.
    timer_ = std::make_unique<boost::asio::steady_timer>(server.io());
    server.addMetrics([this](std::ostream& out) {
        metrics_.render(out,
                        {leases_->ownedCount(), link_->reconnects(), watchers_->watchingHere()});
    });
    watchers_->attach(host, [this] { server_->pump(); });
    tick();
}

void ClusterNode::tick() {
    leases_->tick();
    watchers_->tick();
    // Twelve ticks fit in one lease: 9000 ms gives one every 750 ms. The wait is armed after the
    // work, so ticks do not overlap.
    timer_->expires_after(times_.lease / 12);
    timer_->async_wait(
        [this, alive = std::weak_ptr<int>(alive_)](const boost::system::error_code& ec) {
            // Destroying the timer cancels the wait with an error, but a handler already queued
            // can still arrive without one; the weak pointer catches that case.
            if (!ec && alive.lock()) tick();
        });
}

void ClusterNode::lapsed(const std::string& code, const cluster::Owner& from) {
    // Read on a worker; the room comes back to the loop whole, or not at all.
    link_->runBlocking([this, alive = std::weak_ptr<int>(alive_), code, from] {
        std::optional<StoredRoom> room;
        std::string failure;
        try {
            // The epoch won here is handed to recover for reading the record. Without one, room
            // stays empty and the task posted below does nothing.
            if (std::optional<std::uint64_t> epoch = leases_->takeOver(code, from)) {
                if (std::optional<cluster::RoomRecord> record = log_->recover(code, *epoch)) {
                    room = NatsRoomStore::storedRoom(code, *record);
                } else {
                    leases_->release(code);  // a code claimed but never committed
                }
            }
        } catch (const std::exception& e) {
            failure = e.what();
            leases_->forget(code);
        }
        link_->post([this, alive, code, room = std::move(room), failure]() mutable {
            if (!alive.lock() || !host_) return;  // detached: the server is going
            if (!failure.empty()) {
                std::fprintf(stderr, "ludo-server: taking room %s over failed: %s\n", code.c_str(),
                             failure.c_str());
                return;
            }
            if (!room) return;
            // An exception leaving this handler would come out of the loop's run and end the
            // server for the sake of one room.
            try {
                // The store reads the snapshot first, since the next line moves the room away.
                store_->adopted(code, room->snapshot);
                host_->adopt(std::move(*room), Server::wallNow());
                ++metrics_.takeovers;
                server_->pump();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "ludo-server: room %s could not be restored: %s\n",
                             code.c_str(), e.what());
            }
        });
    });
}

void ClusterNode::lost(const std::string& code) {
    ++metrics_.lost;
    // The store forgets the room even when the node is detached; only the steps after the check
    // need a host.
    store_->dropped(code);
    if (!host_) return;
    host_->drop(code);
    server_->pump();
}

std::optional<Route> ClusterNode::route(const std::string& code) {
    std::optional<cluster::Owner> owner = leases_->owner(code);
    // No known owner and this node as owner give the same answer, nullopt. On node "a", a room of
    // "b" gives b's URL, or an empty one with the flag set while "b" is quiet.
    if (!owner || owner->node == node_) return std::nullopt;
    if (owner->quiet) return Route{"", true};  // its node may be dead: ask again soon
    return Route{owner->url, false};
}

std::optional<std::string> ClusterNode::roomOfToken(const std::string& tokenHash) {
    return store_->roomOfToken(tokenHash);
}

bool ClusterNode::watch(const std::shared_ptr<Peer>& peer, const std::string& code,
                        std::uint64_t seq) {
    return watchers_->watch(peer, code, seq);
}

void ClusterNode::unwatch(Peer& peer, const std::string& code) {
    watchers_->unwatch(peer, code);
}

int serveOnNats(const ServerOptions& o) {
    LatePost post;
    // Declaration order matters here: the node is built before the server, which needs its store,
    // and outlives both server and host, which keep references to it. The post outlives them all,
    // as the link's workers use it until the node's destructor stops them.
    ClusterNode node(o, post);
    OsRandom random;
    RoomTiming timing;
    timing.computerDelayMs = o.computerDelayMs;
    HostLimits limits;
    limits.maxRooms = o.maxRooms;
    RoomHost host(random, timing, limits);
    host.setStore(&node.store());
    host.setRouter(&node);
    Server server(o, node.store(), host);
    // Tasks kept since the node was built are queued now and run once server.run() starts.
    post.bind(server.io());
    node.attach(server, host);
    const int status = server.run();
    // Done while the server is still alive, because the timer sits on its loop. Closing the post
    // next drops whatever workers still send after the loop is gone.
    node.detach();
    post.close();
    return status;
}

}  // namespace server
