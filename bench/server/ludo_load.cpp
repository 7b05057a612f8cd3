// The room server's load test: many rooms of four bots on one event loop, each room
// making about one action a second (a roll, then a legal move, with think time), the
// round trip of every action measured from its frame sent to its event received.
//
//   ludo-load --port P --mode real|bare --rooms N [--server-pid PID] [--warmup S]
//             [--measure S] [--think-ms MS] [--storm] [--flood] [--cost-pid PID]...
//             [--rtts FILE] [--check-bounds]
//
// real: the room server's protocol through ludo-server (every event checked by the
// bots: no gap, no repeat, every finished match's dice verified); bare: the same frames
// to bare-ws-server (bench/server/bare_ws_server.cpp), the floor. With --server-pid the
// server's CPU time per action and memory per socket are read from /proc over the
// measured window. --storm drops 10 % of the sockets at once after the window and
// resumes them (each seat, once caught up, sends again an action the drop may have
// lost); --flood adds a client that floods the server meanwhile; --cost-pid adds
// another process's CPU seconds over each window to its line (a NATS server's); --rtts
// writes the steady window's round trips (ms, one a line) for a script to merge;
// --check-bounds prints whether each bound of the load test is met and exits 1 when one
// is not. Prints one line of figures per phase.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/decode.h"
#include "protocol/encode.h"
#include "server/bots/bot_seat.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// Filled once by the argument loop in main and only read after that, so the handlers and the
// phases see the same values throughout a run. Process ids of 0 mean there is no process to read,
// and the figures taken from them come out as 0.
struct Options {
    unsigned short port = 0;
    bool real = true;
    int rooms = 100;
    int serverPid = 0;
    int warmup = 10;
    int measure = 30;
    int thinkMs = 1000;
    bool storm = false;
    bool flood = false;
    std::vector<int> costPids;
    std::string rttsFile;
    bool checkBounds = false;
};

// What one phase gathers. The phase lambda in main replaces the whole object before each window,
// so a window's figures must be used or written out before the next phase starts.
struct Stats {
    std::vector<double> rtts;  // ms, of the current phase
    std::vector<int> slowAt;   // of those over 50 ms: the second of the phase it ended in
    Clock::time_point since;
    std::uint64_t actions = 0;
    bool recording = false;

    // Called only while recording is set, and needs since to hold the start of the phase. A trip
    // of 60 ms that ends 12.7 s into the phase puts 60 in rtts and 12 in slowAt, because the cast
    // drops the fraction.
    void add(double ms) {
        rtts.push_back(ms);
        if (ms > 50)
            slowAt.push_back(static_cast<int>(
                std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - since).count()));
    }
};

// The connections, the rooms and main share these globals without locks: handlers run only on the
// thread that calls runFor, one at a time.
asio::io_context io{1};
Options opt;
Stats stats;
tcp::endpoint serverAt;
// Seeded with a constant, so the sequence of draws repeats from run to run. The think times and
// the storm's choice of sockets share it, so which room gets which draw still depends on the order
// in which timers fire.
std::mt19937 rng(7);
constexpr int kFlooder = 9;  // the flooding client's index in its room
int floodsClosed = 0;        // its connections the server closed

struct Room;

// One client socket together with the bot that plays through it. Handlers capture a shared_ptr to
// the Conn, so it stays alive while an operation is pending even if its owner has let go of it, as
// happens with each replaced flooding client.
class Conn : public std::enable_shared_from_this<Conn> {
  public:
    Conn(Room& room, int index)
        : room_(room), index_(index), seat(static_cast<std::uint32_t>(index + 1)) {}

    // Emplacing builds a new stream, which lets the same Conn, with its seat and counters, connect
    // again after drop(). The frames in first are held by the handlers until the handshake is
    // done.
    void connect(std::string target, std::vector<std::string> first) {
        ws_.emplace(io);
        auto self = shared_from_this();
        beast::get_lowest_layer(*ws_).async_connect(serverAt, [self, target,
                                                               first](beast::error_code ec) {
            if (ec) return self->failed("connect", ec);
            // Without this, Nagle's algorithm could hold back small frames, and that delay would
            // be counted in the round trips.
            beast::get_lowest_layer(*self->ws_).socket().set_option(tcp::no_delay(true));
            self->ws_->async_handshake("127.0.0.1", target, [self, first](beast::error_code ec) {
                if (ec) return self->failed("handshake", ec);
                self->ws_->text(true);
                // Must come before the first frames are sent, since send() discards anything given
                // to it while the link is not open.
                self->open_ = true;
                for (const auto& f : first) self->send(f);
                self->read();
            });
        });
    }

    // A queue of exactly one after the push means no write is in flight, so this call starts one.
    // Otherwise the handler in write() sends the new text when its turn comes. Beast allows only
    // one outstanding async_write on a stream.
    void send(std::string text) {
        if (!open_) return;
        out_.push_back(std::move(text));
        if (out_.size() == 1) write();
    }

    // Starts the clock for one action and notes the lowest event number that can answer it: a
    // message sent with seq 41 is answered by event 42 or a later one. A connection times one
    // action at a time, so another call replaces the pending one.
    void act(const protocol::ClientMessage& m) {
        sentAt_ = Clock::now();
        expect_ = m.seq + 1;
        send(protocol::encode(m));
    }

    // The bare server runs no protocol to match events against, so expect_ serves here only as a
    // flag that an answer is awaited.
    void bareAct(std::uint64_t n) {
        sentAt_ = Clock::now();
        expect_ = 1;
        send("{\"t\":\"roll\",\"seq\":" + std::to_string(n) + "}");
    }

    // Drops the link at once and resumes with the seat's token and last event.
    void drop() {
        open_ = false;
        out_.clear();
        beast::error_code ec;
        beast::get_lowest_layer(*ws_).socket().close(ec);
    }

    bool isOpen() const { return open_; }
    server::bots::BotSeat seat;
    std::uint64_t snapshots = 0;

  private:
    // The counter is static and so shared by all connections: at most five failures are printed in
    // a run, which keeps thousands of refused sockets from burying the figures.
    void failed(const char* what, beast::error_code ec) {
        static int reported = 0;
        if (reported++ < 5) std::fprintf(stderr, "ludo-load: %s: %s\n", what, ec.message().c_str());
    }
    void write() {
        auto self = shared_from_this();
        ws_->async_write(asio::buffer(out_.front()), [self](beast::error_code ec, std::size_t) {
            if (ec || !self->open_) return;
            self->out_.pop_front();
            if (!self->out_.empty()) self->write();
        });
    }
    void read();
    void onFrame(const std::string& text);

    Room& room_;
    int index_;
    std::optional<websocket::stream<beast::tcp_stream>> ws_;
    beast::flat_buffer buffer_;
    std::deque<std::string> out_;
    bool open_ = false;
    Clock::time_point sentAt_{};
    std::uint64_t expect_ = 0;  // the event that answers the pending action (0: none)
};

// Four seats and the one timer that paces them. Index 0 is the host, which creates the room and
// starts its matches; the other three join with the code it receives. The timer has to be emplaced
// before think() is first called.
struct Room {
    int id = 0;
    std::vector<std::shared_ptr<Conn>> conns;
    std::string code;
    int seated = 0;
    bool started = false;
    std::uint64_t bareCount = 0;
    std::optional<asio::steady_timer> timer;

    void think();
};

// Keeps one read pending at a time: each handler copies the frame out, empties the buffer so that
// frames do not run together, handles the text, then reads again. An error ends the chain.
void Conn::read() {
    auto self = shared_from_this();
    ws_->async_read(buffer_, [self](beast::error_code ec, std::size_t) {
        if (ec) {
            // open_ is still set here when the link ended without this side having marked it
            // closed, so a flooding client whose handshake succeeded is counted as closed by the
            // server.
            if (self->index_ == kFlooder && self->open_) ++floodsClosed;
            self->open_ = false;
            return;
        }
        const std::string text = beast::buffers_to_string(self->buffer_.data());
        self->buffer_.consume(self->buffer_.size());
        self->onFrame(text);
        if (self->open_) self->read();
    });
}

void Conn::onFrame(const std::string& text) {
    if (!opt.real) {
        // The first frame after a send ends the round trip and clears the flag, so the second
        // broadcast that the bare server sends for some actions adds no sample.
        if (expect_) {
            if (stats.recording)
                stats.add(
                    std::chrono::duration<double, std::milli>(Clock::now() - sentAt_).count());
            expect_ = 0;
        }
        return;
    }
    const auto decoded = protocol::decodeServer(text);
    if (!decoded.message) {
        std::fprintf(stderr, "ludo-load: unreadable frame: %s\n", decoded.error.c_str());
        return;
    }
    const auto& m = *decoded.message;
    if (std::holds_alternative<protocol::Snapshot>(m.body)) ++snapshots;
    // Read before the seat handles the message, because that may give it its seat. The Welcome
    // branch below needs to tell a first seating from the Welcome of a link that resumes a seat
    // already held.
    const bool hadSeat = seat.seat().has_value();
    seat.onMessage(m);
    // Comes before the resumed seat acts again below, since act() overwrites both expect_ and
    // sentAt_ and the pending round trip would be lost.
    if (expect_ && protocol::isEvent(m.body) && m.seq >= expect_) {
        if (stats.recording)
            stats.add(std::chrono::duration<double, std::milli>(Clock::now() - sentAt_).count());
        expect_ = 0;
    }
    // Caught up after a lost link: what was sent on the old one may be lost, so the seat
    // acts again at once (the server refuses a repeat as stale).
    if (seat.takeResumed())
        if (auto action = seat.next()) {
            act(*action);
            if (stats.recording) ++stats.actions;
        }
    if (const auto* w = std::get_if<protocol::Welcome>(&m.body)) {
        // The empty code marks the host's first Welcome. Once the code is stored, a later Welcome,
        // such as one after a resumed link, does not connect the three guests again. Each guest
        // asks for the seat of its own index, 1 to 3.
        if (index_ == 0 && room_.code.empty()) {
            room_.code = w->code;
            for (int i = 1; i < 4; ++i)
                room_.conns[static_cast<std::size_t>(i)]->connect(
                    "/ws",
                    {protocol::encode(protocol::ClientMessage{0, protocol::Hello{1, std::nullopt}}),
                     protocol::encode(
                         protocol::ClientMessage{0, protocol::Join{w->code, "Bot", i}})});
        }
        // Counts a connection once, at the Welcome that first gives it a seat. The fourth one
        // starts the match, whichever connection it arrives on, and started keeps that from
        // happening twice.
        if (!hadSeat && ++room_.seated == 4 && !room_.started) {
            room_.started = true;
            auto host = room_.conns[0];
            // The host starts once every join is in its lobby.
            asio::post(io, [host] {
                // Posted rather than sent at once, so lastSeq() is read when the loop reaches
                // this, after the current handler has returned. If the start is refused,
                // Room::think() tries again.
                host->send(protocol::encode(
                    protocol::ClientMessage{host->seat.lastSeq() + 3, protocol::Start{}}));
            });
        }
    }
    // The host asks for another match as soon as one ends, so that the room goes on producing load
    // for the rest of the window.
    if (index_ == 0 && std::holds_alternative<protocol::Over>(m.body))
        send(protocol::encode(protocol::ClientMessage{seat.lastSeq(), protocol::Start{}}));
    if (index_ == 0 && std::holds_alternative<protocol::Error>(m.body) &&
        std::get<protocol::Error>(m.body).code == protocol::ErrorCode::NotHost) {
    }
}

// Waits, lets the room act at most once, then arms the timer again, so a room has one wait pending
// at a time. The delay is half of thinkMs plus a random part below thinkMs: 1000 gives 500 to 1499
// ms, about a second on average. thinkMs is the divisor of the random draw and must be at least 1.
void Room::think() {
    timer->expires_after(std::chrono::milliseconds(
        opt.thinkMs / 2 + static_cast<int>(rng() % static_cast<unsigned>(opt.thinkMs))));
    timer->async_wait([this](beast::error_code ec) {
        if (ec) return;
        if (opt.real) {
            auto& host = *conns[0];
            // A start refused because the lobby had not caught up is tried again.
            if (started && !host.seat.playing() && !host.seat.over() && host.seat.lastError())
                host.send(protocol::encode(
                    protocol::ClientMessage{host.seat.lastSeq(), protocol::Start{}}));
            // The first seat that has something to do takes this wake-up, and the break keeps the
            // room to one action per delay.
            for (auto& c : conns)
                if (auto action = c->seat.next()) {
                    c->act(*action);
                    if (stats.recording) ++stats.actions;
                    break;
                }
        } else {
            // The connections take turns: with bareCount at 5, connection 1 sends the frame
            // numbered 6.
            auto& c = *conns[bareCount % 4];
            c.bareAct(++bareCount);
            if (stats.recording) ++stats.actions;
        }
        think();
    });
}

// Returns user and system CPU seconds since the process started, so callers subtract two readings.
// The command name in /proc/PID/stat may itself hold spaces or brackets, so the fields are counted
// from the last closing bracket: f[0] is then field 3, the state, and f[11] and f[12] are fields
// 14 and 15. At 100 ticks a second, 250 ticks are 2.5 s.
std::pair<double, double> cpuSecondsOf(int pid) {
    if (!pid) return {0, 0};
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), {});
    std::istringstream fields(all.substr(all.rfind(')') + 2));
    std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    if (f.size() < 13) return {0, 0};
    return {std::stod(f[11]) / tick, std::stod(f[12]) / tick};  // utime, stime
}

std::pair<double, double> serverCpuSeconds() {
    return cpuSecondsOf(opt.serverPid);
}

double costCpuSeconds() {
    double total = 0;
    for (int pid : opt.costPids) {
        const auto [user, system] = cpuSecondsOf(pid);
        total += user + system;
    }
    return total;
}

// Resident memory in KB, or 0 without a server pid. std::stod skips the blanks after the label and
// stops at the unit.
double serverRssKb() {
    if (!opt.serverPid) return 0;
    std::ifstream in("/proc/" + std::to_string(opt.serverPid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6));
    return 0;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// Sockets and timers make progress only inside this call. Whatever main does between two calls
// happens with every bot standing still.
void runFor(int seconds) {
    io.run_for(std::chrono::seconds(seconds));
}

}  // namespace

// Connects the rooms, lets them warm up, measures the steady window, then runs the storm and the
// flood if asked. Returns 2 for an unknown argument, 1 when a checked bound is not met and 0
// otherwise.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i on to the value it returns, so the loop does not take that value for an option.
        // With no argument left it gives an empty string.
        auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--port")
            opt.port = static_cast<unsigned short>(std::stoi(next()));
        else if (a == "--mode")
            opt.real = next() == "real";
        else if (a == "--rooms")
            opt.rooms = std::stoi(next());
        else if (a == "--server-pid")
            opt.serverPid = std::stoi(next());
        else if (a == "--warmup")
            opt.warmup = std::stoi(next());
        else if (a == "--measure")
            opt.measure = std::stoi(next());
        else if (a == "--think-ms")
            opt.thinkMs = std::stoi(next());
        else if (a == "--storm")
            opt.storm = true;
        else if (a == "--flood")
            opt.flood = true;
        else if (a == "--check-bounds")
            opt.checkBounds = true;
        else if (a == "--rtts")
            opt.rttsFile = next();
        else if (a == "--cost-pid")
            opt.costPids.push_back(std::stoi(next()));
        else {
            std::fprintf(stderr, "ludo-load: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    // Every room takes four sockets, so 1000 rooms need 4000 descriptors. The soft limit is raised
    // to the hard one, which needs no privilege.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    serverAt = tcp::endpoint(asio::ip::make_address("127.0.0.1"), opt.port);

    const double baseRss = serverRssKb();  // before any connection
    // Held by pointer so that a Room keeps its address while the vector grows: its connections
    // keep a reference to it and its timer handler keeps this.
    std::vector<std::unique_ptr<Room>> rooms;
    for (int r = 0; r < opt.rooms; ++r) {
        auto room = std::make_unique<Room>();
        room->id = r;
        for (int i = 0; i < 4; ++i) room->conns.push_back(std::make_shared<Conn>(*room, i));
        room->timer.emplace(io);
        rooms.push_back(std::move(room));
    }
    // Connecting: 100 rooms every 50 ms.
    asio::steady_timer pace(io);
    std::size_t next = 0;
    // Each pass goes on from next, so 300 rooms start in three batches, at 0, 50 and 100 ms. The
    // pacing keeps the server from getting every handshake at once. The timer handler refers to
    // these locals, which therefore have to outlive the runs of the loop.
    std::function<void()> connectSome = [&] {
        for (int k = 0; k < 100 && next < rooms.size(); ++k, ++next) {
            Room& room = *rooms[next];
            if (opt.real) {
                protocol::Create create;
                create.colours = {protocol::Colour::Red, protocol::Colour::Green,
                                  protocol::Colour::Blue, protocol::Colour::Yellow};
                create.name = "Bot";
                // Only the host connects here. The guests cannot join until its Welcome brings the
                // room code, and onFrame() connects them then.
                room.conns[0]->connect(
                    "/ws",
                    {protocol::encode(protocol::ClientMessage{0, protocol::Hello{1, std::nullopt}}),
                     protocol::encode(protocol::ClientMessage{0, create})});
            } else {
                for (auto& c : room.conns) c->connect("/ws?room=" + std::to_string(room.id), {});
            }
            room.think();
        }
        if (next < rooms.size()) {
            pace.expires_after(std::chrono::milliseconds(50));
            pace.async_wait([&](beast::error_code) { connectSome(); });
        }
    };
    connectSome();
    // A hundred rooms every 50 ms is 2000 a second, so the second term adds the whole seconds that
    // connecting takes: 5000 rooms get 2 s on top of the warm-up.
    runFor(opt.warmup + opt.rooms / 2000);

    struct Figures {
        double p99 = 0;
        double kbPerSocket = 0;
        std::size_t open = 0;
    };
    // Measures one window: clears the samples, reads the CPU counters, runs the loop, reads them
    // again and prints the differences. Rates are divided by the measured wall time, not by the
    // seconds asked for.
    auto phase = [&](const char* name, int seconds) {
        stats = Stats{};
        stats.recording = true;
        stats.since = Clock::now();
        const auto cpu0 = serverCpuSeconds();
        const double cost0 = costCpuSeconds();
        const auto own0 = cpuSecondsOf(static_cast<int>(getpid()));
        const auto t0 = Clock::now();
        runFor(seconds);
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        const auto cpu1 = serverCpuSeconds();
        const double cost = costCpuSeconds() - cost0;
        const auto own1 = cpuSecondsOf(static_cast<int>(getpid()));
        // The load runs on a single thread, so a figure near 100 % means the bots themselves are
        // the bottleneck and the round trips include their own delay.
        const double own = (own1.first - own0.first) + (own1.second - own0.second);
        stats.recording = false;
        Figures f;
        for (auto& r : rooms)
            for (auto& c : r->conns) f.open += c->isOpen();
        const double cpu = (cpu1.first - cpu0.first) + (cpu1.second - cpu0.second);
        const double rss = serverRssKb();
        f.p99 = percentile(stats.rtts, 0.99);
        // Only the memory gained since before the first connection is shared out: 42000 KB now
        // against 10000 KB at the start, with 4000 sockets open, is 8 KB each.
        f.kbPerSocket = f.open ? (rss - baseRss) / static_cast<double>(f.open) : 0.0;
        std::printf(
            "%s %s: rooms %d, sockets open %zu, actions %llu (%.0f/s), round trip p50 %.2f ms p99 "
            "%.2f ms max %.1f ms, "
            "server CPU %.1f %% (%.1f us per action), server RSS %.0f KB (%.2f KB per socket above "
            "the idle server's)\n",
            opt.real ? "real" : "bare", name, opt.rooms, f.open,
            static_cast<unsigned long long>(stats.actions),
            static_cast<double>(stats.actions) / wall, percentile(stats.rtts, 0.5), f.p99,
            percentile(stats.rtts, 1.0), 100 * cpu / wall,
            stats.actions ? 1e6 * cpu / static_cast<double>(stats.actions) : 0.0, rss,
            f.kbPerSocket);
        std::printf("%s %s: the bots' own CPU %.1f %%\n", opt.real ? "real" : "bare", name,
                    100 * own / wall);
        if (!stats.slowAt.empty()) {
            // When the slow round trips came: a burst in one second is a stall.
            std::map<int, int> bySecond;
            for (int at : stats.slowAt) ++bySecond[at];
            std::string when;
            for (const auto& [at, n] : bySecond)
                when += " " + std::to_string(at) + "s:" + std::to_string(n);
            std::printf("%s %s: round trips over 50 ms by second of the phase:%s\n",
                        opt.real ? "real" : "bare", name, when.c_str());
        }
        if (!opt.costPids.empty())
            std::printf("%s %s: other processes' CPU %.3f s over %.1f s\n",
                        opt.real ? "real" : "bare", name, cost, wall);
        std::fflush(stdout);
        return f;
    };
    std::vector<std::string> failed;  // the bounds not met, in words
    // Does nothing without --check-bounds, so failed stays empty and the exit code is 0 whatever
    // the figures are.
    auto bound = [&](bool met, const std::string& what) {
        if (!opt.checkBounds) return;
        std::printf("bound: %s: %s\n", what.c_str(), met ? "met" : "NOT MET");
        if (!met) failed.push_back(what);
    };
    char line[160];
    const Figures steady = phase("steady", opt.measure);
    // Has to be done before another phase runs, because that clears the samples.
    if (!opt.rttsFile.empty()) {
        std::ofstream out(opt.rttsFile);
        for (double ms : stats.rtts) out << ms << '\n';
    }
    if (opt.real) {
        std::snprintf(line, sizeof line, "steady p99 %.2f ms <= 50 ms", steady.p99);
        bound(steady.p99 <= 50, line);
        std::snprintf(line, sizeof line, "server memory %.2f KB per socket <= 16 KB",
                      steady.kbPerSocket);
        bound(steady.kbPerSocket <= 16, line);
    }

    if (opt.real && opt.storm) {
        std::vector<Conn*> dropped;
        for (auto& r : rooms)
            for (auto& c : r->conns)
                if (rng() % 10 == 0) dropped.push_back(c.get());
        // All links are closed before the first one reconnects, and the loop does not run in
        // between. Each Hello then carries the seat's last event number and token, by which the
        // server can tell where to resume.
        for (Conn* c : dropped) c->drop();
        for (Conn* c : dropped) {
            c->seat.linkRenewed();
            c->connect("/ws", {protocol::encode(protocol::ClientMessage{
                                  c->seat.lastSeq(), protocol::Hello{1, c->seat.token()}})});
        }
        std::printf("storm: dropped %zu sockets at once and resumed them\n", dropped.size());
        phase("after the storm", 10);
        std::size_t stuck = 0;
        for (Conn* c : dropped) stuck += c->seat.resuming();
        std::snprintf(line, sizeof line, "every dropped seat caught up within 10 s (%zu did not)",
                      stuck);
        bound(stuck == 0, line);
    }
    std::shared_ptr<Conn> flooder;
    if (opt.flood) {
        Room& floodRoom = *rooms.front();
        std::function<void()> floodOnce = [&] {
            // The flooding client refers to the first room but is not added to its conns, so it
            // takes no turns and is left out of the open sockets and the checks. Its frames are
            // queued together once the handshake succeeds.
            flooder = std::make_shared<Conn>(floodRoom, kFlooder);
            std::vector<std::string> frames{
                protocol::encode(protocol::ClientMessage{0, protocol::Hello{1, std::nullopt}})};
            for (int i = 0; i < 2000; ++i) frames.push_back("{\"t\":\"ping\",\"seq\":0}");
            flooder->connect("/ws", frames);
        };
        asio::steady_timer again(io);
        // Brings in a new flooding client every 100 ms, about a hundred over the phase, so the
        // pressure goes on after the server has closed earlier ones.
        std::function<void()> loop = [&] {
            floodOnce();
            again.expires_after(std::chrono::milliseconds(100));
            again.async_wait([&](beast::error_code ec) {
                if (!ec) loop();
            });
        };
        loop();
        const Figures flood = phase("with a flooding client", 10);
        again.cancel();
        // Others' p99 with the flooder: under the target, and within 10 ms of the steady
        // phase's (the machine is shared; a few ms either way is its noise).
        std::snprintf(line, sizeof line,
                      "the flood leaves the others' p99 (%.2f ms) within 10 ms of steady's and "
                      "<= 50 ms; flooders closed by the server: %d",
                      flood.p99, floodsClosed);
        // The stricter limit decides: a steady p99 of 8 ms allows 18 ms here, while one of 45 ms
        // allows only 50. At least one closed flooder is also required, as a sign that the server
        // did act against the flood.
        bound(flood.p99 <= 50 && flood.p99 <= steady.p99 + 10 && floodsClosed > 0, line);
    }
    if (opt.real) {
        // Summed over the rooms' seats for the whole run, warm-up included, since the seats'
        // counters are not reset between phases.
        server::bots::BotChecks total;
        std::uint64_t snapshots = 0;
        for (auto& r : rooms)
            for (auto& c : r->conns) {
                const auto& k = c->seat.checks();
                total.events += k.events;
                total.gaps += k.gaps;
                total.duplicates += k.duplicates;
                total.diceFailures += k.diceFailures;
                total.matchesOver += k.matchesOver;
                total.matchesVerified += k.matchesVerified;
                snapshots += c->snapshots;
            }
        std::printf(
            "checks: events %llu, gaps %llu, duplicates %llu, snapshots %llu, matches over %llu "
            "(seen by the bots), dice verified %llu, failed %llu\n",
            static_cast<unsigned long long>(total.events),
            static_cast<unsigned long long>(total.gaps),
            static_cast<unsigned long long>(total.duplicates),
            static_cast<unsigned long long>(snapshots),
            static_cast<unsigned long long>(total.matchesOver),
            static_cast<unsigned long long>(total.matchesVerified),
            static_cast<unsigned long long>(total.diceFailures));
        bound(total.gaps == 0 && total.duplicates == 0 && total.diceFailures == 0,
              "no event lost, repeated or out of order, every finished match's dice verified");
    }
    if (!failed.empty()) std::printf("bounds not met: %zu\n", failed.size());
    return failed.empty() ? 0 : 1;
}
