// Many rooms on a few nodes, each node committing its rooms' actions through one
// nats-server (started here on loopback, its store in a temporary folder), at a set
// rate: the commit latency each action waits for (p50, p99), and the CPU per action of
// the nodes and of nats-server. Then the same actions committed to SQLite in WAL mode,
// one transaction per batch, as the single-node store does: the ratio of the two.
//
//   cluster_load [--rooms 10000] [--nodes 4] [--rate 10000] [--seconds 20]
//                [--snapshot-bytes 1200] [--event-bytes 150] [--replicas 1]
//   cluster_load --takeover [ROOMS]   one node's rooms taken over by another

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "cluster/nats_link.h"
#include "cluster/room_leases.h"
#include "cluster/room_log.h"
#include "support/nats_server_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Drives a set commit rate through several node threads in one process and compares its CPU cost
// with SQLite's. Each node thread claims its share of the rooms, raises a shared ready count and
// waits for the shared go flag, so that setup stays out of the measurement. A writer thread then
// commits batches while the node's own thread keeps running the loop and ticking the leases. After
// the joins the main thread merges the per-node results and replays the same number of actions
// into SQLite. The take-over run is a separate path with its own server.
struct Settings {
    int rooms = 10000;
    int nodes = 4;
    int rate = 10000;  // actions per second over all rooms
    int seconds = 20;
    int snapshotBytes = 1200;
    int eventBytes = 150;
    int replicas = 1;
};

// Returns the user plus system CPU time a process has used so far, so callers subtract two
// readings. It gives 0 when the stat text cannot be read.
double cpuSecondsOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may itself hold spaces or a ')', so the split
    // starts after the last one.
    std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::vector<std::string> fields;
    std::string field;
    for (char c : text.substr(close + 2)) {
        if (c == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // utime and stime: fields 14 and 15 of the file, 12 and 13 after the name.
    double ticks = std::stod(fields.at(11)) + std::stod(fields.at(12));
    // The kernel counts in clock ticks: 250 ticks at 100 per second are 2.5 s.
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Writes i as six base-31 digits, the lowest last, so different numbers below 31^6 give different
// codes. For 32 the last two digits are 1 and 1, which gives AAAABB.
std::string code(int i) {
    static const char* alphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
    std::string out(6, 'A');
    for (int k = 5; k >= 0; --k) {
        out[k] = alphabet[i % 31];
        i /= 31;
    }
    return out;
}

// Reorders values in place, which does not disturb a later call on the same vector. The index is
// rounded down: p = 0.99 over 100 values picks index 98 of the sorted order.
double percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0;
    std::size_t at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return values[at];
}

// Every batch period the due rooms commit together, as the server's store writer does.
constexpr auto kBatch = 5ms;

// Filled by one node's writer thread and read by main after the joins, so it needs no lock.
struct NodeResult {
    std::vector<double> latencyMs;
    std::uint64_t actions = 0;
    std::uint64_t refused = 0;
};

void runNode(const Settings& s, const std::string& url, int index, std::atomic<bool>& go,
             std::atomic<int>& ready, NodeResult& result) {
    cluster_test::TestLoop loop;
    cluster::NatsLink link({url, "node" + std::to_string(index), 5000ms, 2}, loop.poster());
    cluster::RoomLeases leases(link, "bench_owners", "node" + std::to_string(index), "ws://node/ws",
                               cluster::LeaseTimes{9000ms, 3000ms}, s.replicas, {});
    cluster::RoomLog log(link, cluster::LogNames{}, s.replicas,
                         [&](const std::string& c) { return leases.mayWrite(c); });
    std::vector<std::string> mine;
    // Deals the rooms out in turn: with 4 nodes, node 1 gets rooms 1, 5, 9 and so on. A room whose
    // claim fails is left out of this node's load.
    for (int i = index; i < s.rooms; i += s.nodes) {
        if (leases.claim(code(i))) {
            log.openNew(code(i), 1);
            mine.push_back(code(i));
        }
    }
    std::vector<std::uint64_t> nextSeq(mine.size(), 1);
    const std::string snapshot(static_cast<std::size_t>(s.snapshotBytes), 's');
    const std::string event(static_cast<std::size_t>(s.eventBytes), 'e');
    // Raised only after the claims, because main starts its CPU readings once all nodes are ready.
    // The leases are still ticked while waiting for go.
    ++ready;
    while (!go) loop.runUntil([] { return true; }, 10ms, [&] { leases.tick(); });

    const double perNodeRate = static_cast<double>(s.rate) / s.nodes;
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(s.seconds);
    std::atomic<bool> writing{true};
    // Commits run on their own thread so that waiting for one does not hold up the loop and the
    // lease ticks below.
    std::thread writer([&] {
        std::size_t cursor = 0;
        double owed = 0;
        auto due = start;
        while (Clock::now() < end) {
            // Moves on by whole periods and not from the current time. After a slow commit the
            // next sleep returns at once, the late batches follow back to back, and their lateness
            // counts in the latency.
            due += kBatch;
            std::this_thread::sleep_until(due);
            // Carries the fraction of an action over to the next batch. At 10000 actions/s on 4
            // nodes each period owes 12.5, so the batches hold 12 and 13 in turn.
            owed += perNodeRate * std::chrono::duration<double>(kBatch).count();
            std::vector<cluster::RoomCommit> commits;
            while (owed >= 1 && !mine.empty()) {
                owed -= 1;
                // Goes round the rooms in turn. When a batch has more actions than the node has
                // rooms, a room appears in it again with its next sequence number.
                std::size_t r = cursor++ % mine.size();
                commits.push_back({mine[r], {{nextSeq[r]++, event}}, snapshot});
            }
            if (commits.empty()) continue;
            // Each action waited from its due time, on average half a batch before.
            std::vector<std::string> refused = log.commit(commits);
            // A commit that returns 4 ms after its due time counts as 6.5 ms, with half of the 5
            // ms period added.
            double ms = std::chrono::duration<double, std::milli>(Clock::now() - due).count() +
                        std::chrono::duration<double, std::milli>(kBatch).count() / 2;
            // One sample per action, not per batch, so larger batches weigh more in the
            // percentiles.
            for (std::size_t k = 0; k < commits.size(); ++k) result.latencyMs.push_back(ms);
            result.actions += commits.size();
            result.refused += refused.size();
        }
        writing = false;
    });
    loop.runUntil([&] { return !writing.load(); }, std::chrono::seconds(s.seconds + 60),
                  [&] { leases.tick(); });
    // The writer uses this function's locals by reference, so it must end before they go.
    writer.join();
}

// Returns CPU seconds, not elapsed time. The reading covers the whole process, so it is taken
// after the node threads have been joined; opening the database and creating the tables fall
// before it.
double sqliteSeconds(const Settings& s, std::uint64_t actions, const std::string& folder) {
    sqlite3* db = nullptr;
    std::string path = folder + "/rooms.sqlite3";
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE events(code TEXT, seq INTEGER, text TEXT, PRIMARY KEY(code, seq));"
                 "CREATE TABLE rooms(code TEXT PRIMARY KEY, snapshot TEXT);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* event = nullptr;
    sqlite3_stmt* room = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO events VALUES(?,?,?)", -1, &event, nullptr);
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO rooms VALUES(?,?)", -1, &room, nullptr);
    const std::string snapshot(static_cast<std::size_t>(s.snapshotBytes), 's');
    const std::string text(static_cast<std::size_t>(s.eventBytes), 'e');
    // The same actions in batches of the size the NATS run had (rate x batch period).
    std::uint64_t perBatch = std::max<std::uint64_t>(
        1, static_cast<std::uint64_t>(s.rate * std::chrono::duration<double>(kBatch).count()));
    double before = cpuSecondsOf(getpid());
    // Each room counts its own events from 1, which keeps the (code, seq) primary key unique.
    std::vector<std::uint64_t> seq(static_cast<std::size_t>(s.rooms), 1);
    for (std::uint64_t done = 0, r = 0; done < actions;) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        // k limits the transaction and done the whole run, while r goes round the rooms. With 50
        // per batch, 120 actions make transactions of 50, 50 and 20.
        for (std::uint64_t k = 0; k < perBatch && done < actions; ++k, ++done, ++r) {
            std::string c = code(static_cast<int>(r % static_cast<std::uint64_t>(s.rooms)));
            // SQLite must copy this string, which ends with the iteration; the event text and the
            // snapshot outlive the statements and are bound without a copy.
            sqlite3_bind_text(event, 1, c.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(event, 2, static_cast<sqlite3_int64>(seq[r % seq.size()]++));
            sqlite3_bind_text(event, 3, text.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(event);
            // A stepped statement has to be reset before it can take new values in the next round.
            sqlite3_reset(event);
            sqlite3_bind_text(room, 1, c.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(room, 2, snapshot.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(room);
            sqlite3_reset(room);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    double after = cpuSecondsOf(getpid());
    // Statements are finalized first, as sqlite3_close refuses to close a connection that still
    // has some.
    sqlite3_finalize(event);
    sqlite3_finalize(room);
    sqlite3_close(db);
    return after - before;
}

// One node's rooms (each with one commit) taken over by another node at once, as after
// the first node died: the time from the lapse to the last room read back and fenced.
void takeoverRun(const std::string& url, int rooms, int workers) {
    cluster_test::TestLoop loop;
    cluster::NatsLink deadLink({url, "dead", 5000ms, 2}, loop.poster());
    cluster::RoomLeases dead(deadLink, "bench_owners", "dead", "ws://dead/ws",
                             cluster::LeaseTimes{9000ms, 3000ms}, 1, {});
    cluster::RoomLog deadLog(deadLink, cluster::LogNames{}, 1,
                             [&](const std::string& c) { return dead.mayWrite(c); });
    std::vector<cluster::RoomCommit> commits;
    for (int i = 0; i < rooms; ++i) {
        std::string c = code(i);
        // Below 31^5 every code starts with A, so replacing that letter keeps the codes distinct.
        c[0] = 'T';  // codes of their own, apart from the load run's
        if (!dead.claim(c)) continue;
        deadLog.openNew(c, 1);
        commits.push_back({c, {{1, std::string(150, 'e')}}, std::string(1200, 's')});
    }
    deadLog.commit(commits);
    cluster::NatsLink link({url, "taker", 5000ms, workers}, loop.poster());
    cluster::RoomLeases leases(link, "bench_owners", "taker", "ws://taker/ws",
                               cluster::LeaseTimes{9000ms, 3000ms}, 1, {});
    cluster::RoomLog log(link, cluster::LogNames{}, 1,
                         [&](const std::string& c) { return leases.mayWrite(c); });
    // The tasks below skip a room without a known owner, so the clock starts only once the taker
    // sees one for the last room, or after 10 s. At least one claim must have succeeded for back()
    // to be valid.
    loop.runUntil([&] { return leases.owner(commits.back().code).has_value(); }, 10s);
    const auto start = Clock::now();
    std::atomic<int> done{0}, taken{0};
    for (const cluster::RoomCommit& c : commits) {
        link.runBlocking([&, c] {
            if (auto from = leases.owner(c.code)) {
                // The owner just read is passed to the take-over, and the epoch it yields to the
                // recovery. A room counts as taken only when all three steps succeed.
                if (auto epoch = leases.takeOver(c.code, *from)) {
                    if (log.recover(c.code, *epoch)) ++taken;
                }
            }
            // Counted on failure too, so that the wait below can end when some rooms were not
            // taken.
            ++done;
        });
    }
    loop.runUntil([&] { return done.load() == static_cast<int>(commits.size()); }, 300s);
    std::printf(
        "take-over of %zu rooms by one node (%d workers): %.2f s after the lapse, %d taken\n",
        commits.size(), workers, std::chrono::duration<double>(Clock::now() - start).count(),
        taken.load());
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and steps past it. With none left the default stays.
        auto number = [&](int& into) {
            if (i + 1 < argc) into = std::atoi(argv[++i]);
        };
        if (a == "--rooms")
            number(s.rooms);
        else if (a == "--nodes")
            number(s.nodes);
        else if (a == "--rate")
            number(s.rate);
        else if (a == "--seconds")
            number(s.seconds);
        else if (a == "--snapshot-bytes")
            number(s.snapshotBytes);
        else if (a == "--event-bytes")
            number(s.eventBytes);
        else if (a == "--replicas")
            number(s.replicas);
        else if (a == "--takeover") {
            // Runs at once with the number that follows, or 2500 rooms, so later options are not
            // read.
            int rooms = 2500;
            number(rooms);
            cluster_test::NatsServerProcess nats;
            takeoverRun(nats.url(), rooms, 8);
            return 0;
        } else {
            std::printf(
                "usage: cluster_load [--rooms N] [--nodes N] [--rate ACTIONS_PER_S]\n"
                "  [--seconds S] [--snapshot-bytes B] [--event-bytes B] [--replicas R]\n");
            return a == "--help" ? 0 : 2;
        }
    }
    cluster_test::NatsServerProcess nats;
    // Sized before the threads start, since each keeps a reference to its own element.
    std::vector<NodeResult> results(static_cast<std::size_t>(s.nodes));
    std::atomic<bool> go{false};
    std::atomic<int> ready{0};
    std::vector<std::thread> nodes;
    for (int n = 0; n < s.nodes; ++n) {
        nodes.emplace_back([&, n] { runNode(s, nats.url(), n, go, ready, results[n]); });
    }
    while (ready < s.nodes) std::this_thread::sleep_for(10ms);
    // Both readings come before go, so the nodes cannot commit load outside the measured span.
    double selfBefore = cpuSecondsOf(getpid());
    double natsBefore = cpuSecondsOf(nats.pid());
    go = true;
    for (std::thread& t : nodes) t.join();
    // The process total still includes threads that have ended, and it is read before the SQLite
    // run adds its own.
    double selfCpu = cpuSecondsOf(getpid()) - selfBefore;
    double natsCpu = cpuSecondsOf(nats.pid()) - natsBefore;

    std::vector<double> latency;
    std::uint64_t actions = 0, refused = 0;
    for (NodeResult& r : results) {
        latency.insert(latency.end(), r.latencyMs.begin(), r.latencyMs.end());
        actions += r.actions;
        refused += r.refused;
    }
    double p50 = percentile(latency, 0.5), p99 = percentile(latency, 0.99);
    double sqliteCpu = sqliteSeconds(s, actions, nats.folder());
    // Seconds per action turned into microseconds: 2 s in the nodes and 3 s in the server over
    // 200000 actions give 25 us.
    double natsPathUs = (selfCpu + natsCpu) / static_cast<double>(actions) * 1e6;
    double sqliteUs = sqliteCpu / static_cast<double>(actions) * 1e6;
    std::printf("rooms %d on %d nodes, %d actions/s for %d s, replicas %d\n", s.rooms, s.nodes,
                s.rate, s.seconds, s.replicas);
    std::printf("actions committed %llu (%.0f/s), refused %llu\n",
                static_cast<unsigned long long>(actions), actions / static_cast<double>(s.seconds),
                static_cast<unsigned long long>(refused));
    std::printf("commit wait per action: p50 %.2f ms, p99 %.2f ms\n", p50, p99);
    std::printf(
        "CPU per action: nodes %.1f us + nats-server %.1f us = %.1f us; SQLite WAL %.1f us;"
        " ratio %.1f\n",
        selfCpu / actions * 1e6, natsCpu / actions * 1e6, natsPathUs, sqliteUs,
        natsPathUs / sqliteUs);
    // One refused commit is enough to make the exit status 1.
    return refused == 0 ? 0 : 1;
}
