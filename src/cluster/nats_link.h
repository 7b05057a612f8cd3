#pragma once
// The link to a NATS cluster with JetStream: one connection, one JetStream context, a
// few worker threads for the client's blocking calls, and the hand-over of every
// result to the room server's event loop.
//
// Threading rule of the whole cluster layer: libnats runs threads of its own (its
// reader, its message and acknowledgement deliveries, its timers); the room server runs
// one event loop. Every callback that a function of this layer takes is run on the
// loop, through the `Post` given at construction, never on a libnats thread. Every
// function of this layer is called on the loop thread too, unless it says otherwise.
// Nothing of a callback's arguments outlives the callback unless it is copied.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

struct __natsConnection;
struct __jsCtx;
struct __natsMsg;
struct jsPubAck;
struct jsPubAckErr;

namespace cluster {

/// Runs a task on the room server's event loop. Callable from any thread.
using Post = std::function<void(std::function<void()>)>;

/// What a start-up call throws: the connection, a bucket or the stream could not be
/// opened. `what()` names the URL or the bucket and the client's error.
struct NatsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct LinkOptions {
    std::string urls;  ///< one URL or several, comma-separated (nats://host:4222,...)
    std::string name;  ///< the connection's name, shown by the NATS server's monitoring
    std::chrono::milliseconds ackWait{5000};  ///< how long a publish waits for JetStream
    int workers = 4;  ///< threads for blocking calls (take-overs read in parallel)
};

using Headers = std::vector<std::pair<std::string, std::string>>;

/// The outcome of a JetStream publish, as the loop sees it.
struct Published {
    bool ok = false;
    std::uint64_t sequence = 0;      ///< the stream sequence the message got (when ok)
    bool duplicate = false;          ///< JetStream had it already (same message id)
    bool wrongLastSequence = false;  ///< refused: the subject moved on (a stale writer)
    std::string error;               ///< what failed, when not ok
};

class NatsLink {
  public:
    /// Connects and opens JetStream; blocks until connected. Throws NatsError.
    NatsLink(LinkOptions options, Post post);
    /// Waits for the publishes in flight (up to ackWait), stops the workers, closes.
    /// The callbacks of publishes that did not finish are not run.
    ~NatsLink();
    NatsLink(const NatsLink&) = delete;
    NatsLink& operator=(const NatsLink&) = delete;

    /// Where a publish's `done` runs: on the loop, or at once on the client's thread that
    /// received the acknowledgement (for a caller that waits off the loop; keep it short).
    enum class Answer { onLoop, inPlace };

    /// Publishes to a JetStream subject without waiting; `done` gets the outcome (also
    /// when the publish could not be sent at all). Any thread.
    void publish(std::string_view subject, std::string_view data, const Headers& headers,
                 std::function<void(Published)> done, Answer answer = Answer::onLoop);

    /// Publishes and waits for the outcome; needs no loop, so any thread may call it (the
    /// loop's too, which then stands still meanwhile).
    Published publishAndWait(std::string_view subject, std::string_view data,
                             const Headers& headers);

    /// A plain (core NATS) publish: no storage, no acknowledgement. Any thread.
    void publishCore(std::string_view subject, std::string_view data);

    /// Runs `job` on a worker thread, where the client's blocking calls may wait. Jobs
    /// start in order; with several workers they may overlap. Any thread.
    void runBlocking(std::function<void()> job);

    /// Lets the jobs under way run to their end and drops those not started (the
    /// destructor does it too). For an owner whose jobs use what it destroys before the link.
    void stopWorkers();

    /// Hands a task to the loop. Any thread.
    void post(std::function<void()> task) const { post_(std::move(task)); }

    /// How many NATS servers the cluster has, as the connection learnt them (at least 1).
    int serverCount() const;
    /// How many copies the cluster's data gets: `asked` when given (1 to 5), otherwise
    /// three where the cluster has three NATS servers or more, else one.
    int replicasFor(int asked) const;
    bool connected() const;
    /// How often the connection was made again after a loss (a NATS server restart or
    /// failover). Any thread.
    std::uint64_t reconnects() const;

    __natsConnection* connection() const { return connection_; }
    __jsCtx* jetStream() const { return jetStream_; }
    const LinkOptions& options() const { return options_; }

  private:
    static void onAck(__jsCtx*, __natsMsg* msg, jsPubAck* ack, jsPubAckErr* error, void* self);
    void workerLoop();

    LinkOptions options_;
    Post post_;
    __natsConnection* connection_ = nullptr;
    __jsCtx* jetStream_ = nullptr;

    std::mutex pendingMutex_;
    struct Waiting {
        std::function<void(Published)> done;
        Answer answer;
    };
    std::map<const __natsMsg*, Waiting> pending_;

    std::mutex jobsMutex_;
    std::condition_variable jobsReady_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

/// The text of a libnats status (for messages).
std::string statusText(int status);

}  // namespace cluster
