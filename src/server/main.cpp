// ludo-server: serves private online rooms (server.h), or runs one of its tools:
// verify-dice RECORD and record --data-dir DIR CODE.
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>

#include "protocol/decode.h"
#include "server/dice_record_file.h"
#include "server/rooms/room_host.h"
#include "server/serve_on_nats.h"
#include "server/server.h"
#include "server/server_options.h"
#include "server/store/sqlite_room_store.h"

namespace {

using server::ServerOptions;

// The exit status tells a script the outcome: 0 when the proof holds, 1 when the record was read
// but does not verify, 2 when the file cannot be opened or parsed.
int verifyDice(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "ludo-server verify-dice: cannot read %s\n", file.c_str());
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    const auto read = server::readDiceRecord(text.str());
    if (!read.record) {
        std::fprintf(stderr, "ludo-server verify-dice: %s: %s\n", file.c_str(), read.error.c_str());
        return 2;
    }
    const auto check = dice_proof::verifyRecord(*read.record);
    std::printf("%s\n", check.sentence().c_str());
    return check.verified ? 0 : 1;
}

int printRecord(const ServerOptions& o) {
    auto store = server::openSqliteRoomStore(o.dataDir, false);
    std::string code = o.arguments.front();
    // toupper is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char. A code typed as "abc" is looked up as "ABC".
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto events = store->eventsOf(code, 0);
    // Walks from the back because a room that was restarted has one Over event per finished match;
    // the last one in the list is printed. Texts that do not decode are passed over.
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        const auto m = protocol::decodeServer(it->text);
        if (m.message && std::holds_alternative<protocol::Over>(m.message->body)) {
            std::printf("%s\n", it->text.c_str());
            return 0;
        }
    }
    std::fprintf(stderr, "ludo-server record: room %s has no finished match in %s\n", code.c_str(),
                 o.dataDir.string().c_str());
    return 1;
}

int serve(const ServerOptions& o) {
    // With a NATS setting the local folder, store and file limit below are not set up here.
    if (!o.nats.empty()) return server::serveOnNats(o);
    // The error_code overload reports failure instead of throwing, and a folder that already
    // exists is not an error.
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "ludo-server: cannot make the data folder %s: %s\n",
                     o.dataDir.string().c_str(), ec.message().c_str());
        return 1;
    }
    // The store holds seat tokens' hashes and the running matches' seeds: the owner's only.
    ::chmod(o.dataDir.c_str(), 0700);
    ::umask(077);
    // Every connection is a file: take all the process may have.
    rlimit files{};
    // Raises the soft limit to the hard one. If either call fails, the server carries on with the
    // limit it had.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    // Opened after the umask, so a file created with mode 0644 ends up 0600. The locals are
    // destroyed in reverse order: the server goes first, then the host, and the store whose raw
    // pointer the host was given outlives both.
    auto store = server::openSqliteRoomStore(o.dataDir, o.durable);
    server::OsRandom random;
    server::RoomTiming timing;
    timing.computerDelayMs = o.computerDelayMs;
    server::HostLimits limits;
    limits.maxRooms = o.maxRooms;
    server::RoomHost host(random, timing, limits);
    // Saved rooms are loaded before the server starts to run.
    host.restore(*store, server::Server::wallNow());
    host.setStore(store.get());
    server::Server srv(o, *store, host);
    return srv.run();
}

}  // namespace

int main(int argc, char** argv) {
    const ServerOptions o = server::parseServerOptions(argc, argv);
    if (!o.error.empty()) {
        std::fprintf(stderr, "ludo-server: %s\n\n%s", o.error.c_str(),
                     server::serverUsage().c_str());
        return 2;
    }
    // An exception from a command, such as the one OsRandom::fill throws, ends as one line on
    // stderr and status 1 instead of std::terminate.
    try {
        switch (o.command) {
            case ServerOptions::Command::Help:
                std::printf("%s", server::serverUsage().c_str());
                return 0;
            case ServerOptions::Command::Version:
                std::printf("ludo-server, protocol version %d\n", protocol::kVersion);
                return 0;
            case ServerOptions::Command::VerifyDice:
                // front() needs a non-empty list, so the option parser has to supply the argument
                // for this command and for record.
                return verifyDice(o.arguments.front());
            case ServerOptions::Command::Record:
                return printRecord(o);
            case ServerOptions::Command::Serve:
                return serve(o);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ludo-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
