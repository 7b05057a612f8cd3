/*
 * Turns the command line into a ServerOptions value without printing or exiting: a problem is left
 * as text in its error field for the caller. A subcommand counts only as the first word; then one
 * loop takes the options in any order, and checks that involve several of them follow once all are
 * known. Each step runs only while there is no error, so the first one found is the one reported.
 * The usage text is kept by hand beside the loop, and a new option needs both.
 */
#include "server/server_options.h"

#include <unistd.h>

#include <charconv>
#include <string_view>

namespace server {
namespace {

// Accepts a number only when it fills the whole text and lies within lo and hi, both included.
// "80a" leaves characters over, a number too big for T sets ec, and from_chars takes neither a
// leading space nor a plus sign. On failure `out` keeps its value, which is the default.
template <class T>
bool number(std::string_view text, T& out, T lo, T hi) {
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// The same contract as number() for fractions. std::stod reports bad or overflowing text by
// throwing, which becomes false here, and `used` reveals trailing characters, as in "2.5x".
bool decimal(std::string_view text, double& out, double lo, double hi) {
    try {
        std::size_t used = 0;
        const double v = std::stod(std::string(text), &used);
        // Written as a negated "within range" so that NaN, for which every comparison is false, is
        // refused too.
        if (used != text.size() || !(v >= lo && v <= hi)) return false;
        out = v;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// The defaults and limits quoted in this text are typed in, not taken from the options, so a
// change to either must be repeated here.
std::string serverUsage() {
    return R"(Usage: ludo-server [OPTION]...          serve rooms
       ludo-server verify-dice RECORD      check a finished match's dice record
       ludo-server record --data-dir DIR CODE
                                           print the dice record of a room's last match

Hosts private online Ludo rooms over WebSocket (ws://HOST:PORT/ws) and decides every
roll and move; the protocol is docs/protocol.md. The same port answers GET /healthz and
GET /metrics (Prometheus text), and with --site the files of a static site.

  --port N                     the TCP port (default 8080; 0: any free port)
  --host ADDRESS               the address to listen on (default :: , every address)
  --data-dir DIR               where the rooms are kept (default ./ludo-server-data)
  --site DIR                   serve the static site in DIR on the same port
  --sync-every-commit          sync each commit to the disk before sending it (also a
                               power cut loses nothing; without it, as the game's
                               profile is kept, a killed server loses nothing)
  --max-sockets-per-address N  connections from one address (default 32)
  --message-rate N             messages a connection may send a second (default 20)
  --message-burst N            of them at once (default 40)
  --max-rooms N                rooms at once (default 50000)
  --computer-delay-ms N        the computer's think time per roll and move (default 700)
  --port-file FILE             write the port listened on to FILE once listening
  --nats URL[,URL...]          one node of several: rooms kept in NATS JetStream, shared
                               with the other nodes (docs/deploy.md); without it, one
                               server alone on SQLite
  --node NAME                  this node's name among them (default: the host's name)
  --public-url URL             where clients reach this node (ws://HOST:PORT/ws), for
                               the other nodes' redirects; needed with --nats
  --nats-replicas N            copies of the rooms' record (default 3 with 3 NATS
                               servers or more, else 1)
  --lease-ms N                 a room moves to another node this long after its node
                               went silent (default 9000)
  --help                       this text
  --version                    the version

SIGTERM or SIGINT stops the server cleanly: every accepted event is kept, clients are
told to come back (close 1001), and the next start restores every room.
)";
}

// Expects argv[0] to be the program's name and skips it. Callers must look at `error` before using
// the rest, because options read before the problem have already been stored.
ServerOptions parseServerOptions(int argc, char** argv) {
    ServerOptions o;
    std::vector<std::string_view> args(argv + 1, argv + argc);
    std::size_t i = 0;
    if (!args.empty() && args[0] == "verify-dice") {
        o.command = ServerOptions::Command::VerifyDice;
        ++i;
    } else if (!args.empty() && args[0] == "record") {
        o.command = ServerOptions::Command::Record;
        ++i;
    }
    // Takes the word after an option and moves i onto it; the loop's own ++i then steps past. For
    // "--port 9000" i goes from 0 to 1 here and to 2 in the loop. The next word is taken whatever
    // it looks like, so "--host --help" sets the host to "--help".
    auto value = [&](std::string_view name) -> std::optional<std::string_view> {
        if (i + 1 >= args.size()) {
            o.error = std::string(name) + " needs a value";
            return std::nullopt;
        }
        return args[++i];
    };
    for (; i < args.size() && o.error.empty(); ++i) {
        const std::string_view a = args[i];
        std::optional<std::string_view> v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this: a later mistake is still reported, and of --help and
            // --version the last one given wins.
            o.command = ServerOptions::Command::Help;
        } else if (a == "--version") {
            o.command = ServerOptions::Command::Version;
        } else if (a == "--sync-every-commit") {
            o.durable = true;
        } else if (a == "--port") {
            // When the value is missing, v is empty and the && stops there, so the "needs a value"
            // message is not overwritten by the one about the range.
            if ((v = value(a)) && !number(*v, o.port, 0, 65535))
                o.error = "--port: a number from 0 to 65535";
        } else if (a == "--host") {
            if ((v = value(a))) o.host = std::string(*v);
        } else if (a == "--data-dir") {
            if ((v = value(a))) o.dataDir = std::string(*v);
        } else if (a == "--site") {
            if ((v = value(a))) o.site = std::string(*v);
        } else if (a == "--port-file") {
            if ((v = value(a))) o.portFile = std::string(*v);
        } else if (a == "--max-sockets-per-address") {
            if ((v = value(a)) && !number(*v, o.maxSocketsPerAddress, 1, 1000000))
                o.error = std::string(a) + ": a number from 1 to 1000000";
        } else if (a == "--message-rate") {
            if ((v = value(a)) && !decimal(*v, o.messageRate, 0.1, 100000))
                o.error = std::string(a) + ": a number from 0.1";
        } else if (a == "--message-burst") {
            if ((v = value(a)) && !decimal(*v, o.messageBurst, 1, 100000))
                o.error = std::string(a) + ": a number from 1";
        } else if (a == "--max-rooms") {
            // The type is spelled out because the plain int bounds would clash with the type of
            // maxRooms when the compiler deduces T.
            if ((v = value(a)) && !number<std::size_t>(*v, o.maxRooms, 1, 10000000))
                o.error = std::string(a) + ": a number from 1";
        } else if (a == "--computer-delay-ms") {
            if ((v = value(a)) && !number<std::int64_t>(*v, o.computerDelayMs, 0, 60000))
                o.error = std::string(a) + ": a number from 0 to 60000";
        } else if (a == "--nats") {
            if ((v = value(a))) o.nats = std::string(*v);
        } else if (a == "--node") {
            if ((v = value(a))) o.node = std::string(*v);
        } else if (a == "--public-url") {
            if ((v = value(a))) o.publicUrl = std::string(*v);
        } else if (a == "--nats-replicas") {
            if ((v = value(a)) && !number(*v, o.natsReplicas, 1, 5))
                o.error = std::string(a) + ": a number from 1 to 5";
        } else if (a == "--lease-ms") {
            if ((v = value(a)) && !number<std::int64_t>(*v, o.leaseMs, 1000, 60000))
                o.error = std::string(a) + ": a number from 1000 to 60000";
        } else if (!a.empty() && a[0] == '-') {
            // Reached by any unmatched word with a leading dash, so "--port=80" ends here: values
            // are given as a separate word. A RECORD or CODE starting with a dash is refused
            // likewise.
            o.error = "unknown option " + std::string(a);
        } else if (o.command == ServerOptions::Command::Serve) {
            o.error = "unexpected argument " + std::string(a);
        } else {
            // Kept for any command other than serving; how many words a subcommand needs is
            // checked at the end.
            o.arguments.emplace_back(a);
        }
    }
    // Checked after the loop because --node and --public-url may come before or after --nats.
    if (o.error.empty() && !o.nats.empty()) {
        if (o.node.empty()) {
            char name[256] = {};
            // The buffer starts zeroed and its last byte is withheld from the call, so a cut-off
            // name still ends in a null. If the call fails the name stays empty and is refused
            // below.
            if (::gethostname(name, sizeof name - 1) == 0) o.node = name;
        }
        // This applies to the host's name as well: one with a dot, like "a.b", does not pass, and
        // --node must then be given.
        const bool nodeOk =
            !o.node.empty() && o.node.size() <= 64 &&
            o.node.find_first_not_of(
                "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_") ==
                std::string::npos;
        if (!nodeOk)
            o.error = "--node: letters, digits, - and _ (up to 64)";
        else if (o.publicUrl.empty() || o.publicUrl.find(' ') != std::string::npos)
            o.error =
                "--nats needs --public-url, where clients reach this server (ws://host:port/ws)";
    }
    // Exactly one word: none and two are both errors.
    if (o.error.empty() && o.command == ServerOptions::Command::VerifyDice &&
        o.arguments.size() != 1)
        o.error = "verify-dice takes one RECORD file";
    if (o.error.empty() && o.command == ServerOptions::Command::Record && o.arguments.size() != 1)
        o.error = "record takes one room CODE";
    return o;
}

}  // namespace server
