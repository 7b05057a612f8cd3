// The command line of `ludo-server`: serving (the default), and its tools. parse never
// throws; a bad command line gives `error` (and the usage to print).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct ServerOptions {
    enum class Command { Serve, VerifyDice, Record, Help, Version };
    Command command = Command::Serve;

    std::string host = "::";  // all addresses, IPv4 too
    int port = 8080;          // 0: any free port (printed at start)
    std::filesystem::path dataDir = "ludo-server-data";
    std::optional<std::filesystem::path> site;  // a static site served on the same port
    bool durable = false;                       // sync every commit to the disk
    int maxSocketsPerAddress = 32;
    double messageRate = 20;   // per second, on average
    double messageBurst = 40;  // at once
    std::size_t maxRooms = 50000;
    std::int64_t computerDelayMs = 700;
    std::size_t outboundCap = 256 * 1024;  // bytes queued for one connection
    std::filesystem::path portFile;        // when set, the bound port is written there
    // Several servers on NATS (server/cluster/): empty nats, one server alone on SQLite.
    std::string nats;             // NATS URLs, comma-separated
    std::string node;             // this server's name among them (default: the host's name)
    std::string publicUrl;        // where clients reach this server (redirects)
    int natsReplicas = 0;         // copies of the rooms' record (0: 3 with 3 NATS servers, else 1)
    std::int64_t leaseMs = 9000;  // a room's lease lapses this long after its last renewal

    std::vector<std::string> arguments;  // the tool's (verify-dice RECORD, record CODE)
    std::string error;                   // non-empty: the command line is wrong
};

ServerOptions parseServerOptions(int argc, char** argv);
std::string serverUsage();

}  // namespace server
