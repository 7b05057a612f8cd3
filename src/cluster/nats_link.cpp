/*
 * Carries publishes to JetStream and brings each outcome back to its caller. A publish leaves its
 * callback in pending_, keyed by the message pointer, before the message is sent; onAck, on a
 * thread of the client, takes the callback out and runs it there or posts it to the loop.
 * publishAndWait is the same path with an in-place answer and a future. Blocking jobs take a
 * separate way, through a queue with its own mutex that the worker threads empty. Shutdown follows
 * a fixed order: workers, publishes in flight, callbacks, then the connection.
 */
#include "cluster/nats_link.h"

#include <nats/nats.h>

#include <algorithm>
#include <cstdlib>
#include <future>

namespace cluster {

std::string statusText(int status) {
    return natsStatus_GetText(static_cast<natsStatus>(status));
}

namespace {

// Empty pieces are skipped, so "a,,b" gives a and b, and an empty text gives an empty list.
std::vector<std::string> splitUrls(const std::string& urls) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // After the last piece start is size + 1, which ends the loop: for "a,b" it goes 0, 2, 4
    // against a size of 3.
    while (start <= urls.size()) {
        std::size_t comma = urls.find(',', start);
        if (comma == std::string::npos) comma = urls.size();
        if (comma > start) out.push_back(urls.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

// Call it on the thread that made the failing call, right after it: libnats keeps its last error
// per thread.
void check(natsStatus status, const std::string& what) {
    if (status != NATS_OK) {
        throw NatsError(what + ": " + natsStatus_GetText(status) + " (" +
                        nats_GetLastError(nullptr) + ")");
    }
}

}  // namespace

NatsLink::NatsLink(LinkOptions options, Post post)
    : options_(std::move(options)), post_(std::move(post)) {
    std::vector<std::string> urls = splitUrls(options_.urls);
    if (urls.empty()) throw NatsError("no NATS URL given");
    // These pointers look into the strings of urls, which must stay unchanged until the servers
    // are set.
    std::vector<const char*> urlPointers;
    for (const std::string& url : urls) urlPointers.push_back(url.c_str());

    natsOptions* natsOpts = nullptr;
    check(natsOptions_Create(&natsOpts), "NATS options");
    // Frees the options on each way out, also when a check below throws.
    std::unique_ptr<natsOptions, void (*)(natsOptions*)> ownOpts(natsOpts, natsOptions_Destroy);
    check(
        natsOptions_SetServers(natsOpts, urlPointers.data(), static_cast<int>(urlPointers.size())),
        "NATS URL " + options_.urls);
    if (!options_.name.empty()) natsOptions_SetName(natsOpts, options_.name.c_str());
    // Reconnect for ever, quickly: a NATS server restart must not end the room server.
    natsOptions_SetMaxReconnect(natsOpts, -1);
    natsOptions_SetReconnectWait(natsOpts, 100);
    // Publishes made while the connection is down are kept here and sent after the reconnect; once
    // these 64 MiB are full, further ones fail.
    natsOptions_SetReconnectBufSize(natsOpts, 64 * 1024 * 1024);
    // With a ping every 2 s and at most 3 left unanswered, a connection that went silent counts as
    // lost after about 8 s, which starts the reconnecting.
    natsOptions_SetPingInterval(natsOpts, 2000);
    natsOptions_SetMaxPingsOut(natsOpts, 3);
    natsOptions_SetTimeout(natsOpts, 2000);
    natsOptions_SetMaxPendingMsgs(natsOpts, 1'000'000);
    // The endless reconnecting starts only after a first success: with no server reachable now,
    // this throws.
    check(natsConnection_Connect(&connection_, natsOpts), "connecting to NATS at " + options_.urls);

    jsOptions jsOpts;
    jsOptions_Init(&jsOpts);
    jsOpts.Wait = options_.ackWait.count();
    jsOpts.PublishAsync.MaxPending = 1'000'000;
    jsOpts.PublishAsync.AckHandler = &NatsLink::onAck;
    // The client keeps this raw pointer for its acknowledgements, so the link must stay at one
    // address; its copy operations are deleted.
    jsOpts.PublishAsync.AckHandlerClosure = this;
    natsStatus status = natsConnection_JetStream(&jetStream_, connection_, &jsOpts);
    if (status != NATS_OK) {
        // A constructor that throws gets no destructor call, so the open connection is closed here
        // by hand.
        natsConnection_Destroy(connection_);
        check(status, "JetStream at " + options_.urls);
    }
    // At least one worker starts even when 0 are asked for, since queued jobs would otherwise
    // never run.
    for (int i = 0; i < std::max(1, options_.workers); ++i) {
        workers_.emplace_back([this] { workerLoop(); });
    }
}

void NatsLink::stopWorkers() {
    {
        // The flag changes under the lock, so a worker that has just found nothing to do cannot
        // miss the wake-up. A second call finds no joinable thread and does nothing more. A job
        // must not call this, as its worker would join itself.
        std::lock_guard lock(jobsMutex_);
        stopping_ = true;
        jobs_.clear();
    }
    jobsReady_.notify_all();
    for (std::thread& worker : workers_) {
        if (worker.joinable()) worker.join();
    }
}

NatsLink::~NatsLink() {
    // Workers go first, because a job under way may still use the connection.
    stopWorkers();
    jsPubOptions wait;
    jsPubOptions_Init(&wait);
    wait.MaxWait = options_.ackWait.count();
    js_PublishAsyncComplete(jetStream_, &wait);
    {
        std::lock_guard lock(pendingMutex_);
        pending_.clear();  // acknowledgements that come now find no callback
    }
    jsCtx_Destroy(jetStream_);
    natsConnection_Close(connection_);
    natsConnection_Destroy(connection_);
}

// A failure on any step before or during the send reaches `done` as a Published with its error
// set, by the same route that an acknowledgement would take.
void NatsLink::publish(std::string_view subject, std::string_view data, const Headers& headers,
                       std::function<void(Published)> done, Answer answer) {
    std::string subjectText(subject);
    natsMsg* msg = nullptr;
    natsStatus status = natsMsg_Create(&msg, subjectText.c_str(), nullptr, data.data(),
                                       static_cast<int>(data.size()));
    for (const auto& [key, value] : headers) {
        // The first failure stops the remaining headers and skips the send.
        if (status == NATS_OK) status = natsMsgHeader_Set(msg, key.c_str(), value.c_str());
    }
    if (status == NATS_OK) {
        {
            // Registered before the send, because the acknowledgement can arrive on another thread
            // before js_PublishMsgAsync returns.
            std::lock_guard lock(pendingMutex_);
            pending_.emplace(msg, Waiting{std::move(done), answer});
        }
        jsPubOptions opts;
        jsPubOptions_Init(&opts);
        opts.MaxWait = options_.ackWait.count();
        // The client sets the pointer it is given to null when it takes the message, so it gets a
        // copy and msg stays usable as the key.
        natsMsg* sent = msg;
        status = js_PublishMsgAsync(jetStream_, &sent, &opts);
        if (status == NATS_OK) return;  // the library owns the message now
        // Nothing was sent, so the callback is taken back out of the map to report the failure
        // below.
        std::lock_guard lock(pendingMutex_);
        auto it = pending_.find(msg);
        done = std::move(it->second.done);
        pending_.erase(it);
    }
    natsMsg_Destroy(msg);
    Published failed;
    failed.error = std::string("publish to ") + subjectText + ": " + natsStatus_GetText(status);
    if (answer == Answer::inPlace) {
        done(failed);
    } else {
        post_([done = std::move(done), failed] { done(failed); });
    }
}

Published NatsLink::publishAndWait(std::string_view subject, std::string_view data,
                                   const Headers& headers) {
    std::promise<Published> answered;
    std::future<Published> result = answered.get_future();
    // The answer must come in place: posted to the loop, it would never run when the loop's own
    // thread is the one waiting here.
    publish(
        subject, data, headers, [&answered](Published p) { answered.set_value(std::move(p)); },
        Answer::inPlace);
    return result.get();
}

// The callback is moved out under the lock and run after it is released, so it may publish again
// without a deadlock.
void NatsLink::onAck(jsCtx*, natsMsg* msg, jsPubAck* ack, jsPubAckErr* error, void* self) {
    auto* link = static_cast<NatsLink*>(self);
    std::function<void(Published)> done;
    Answer answer = Answer::onLoop;
    {
        std::lock_guard lock(link->pendingMutex_);
        auto it = link->pending_.find(msg);
        if (it != link->pending_.end()) {
            done = std::move(it->second.done);
            answer = it->second.answer;
            link->pending_.erase(it);
        }
    }
    Published result;
    if (ack != nullptr) {
        result.ok = true;
        result.sequence = ack->Sequence;
        result.duplicate = ack->Duplicate;
    } else if (error != nullptr) {
        // This refusal has its own flag because it means that another writer was first, whereas
        // other errors may pass when tried again.
        result.wrongLastSequence = error->ErrCode == JSStreamWrongLastSequenceErr;
        result.error = error->ErrText != nullptr ? error->ErrText : natsStatus_GetText(error->Err);
    } else {
        result.error = "no acknowledgement";
    }
    // With an acknowledgement handler set, the message belongs to the handler, so it is freed even
    // when no callback is left.
    natsMsg_Destroy(msg);
    if (!done) return;
    if (answer == Answer::inPlace) {
        done(std::move(result));
    } else {
        link->post_([done = std::move(done), result = std::move(result)] { done(result); });
    }
}

void NatsLink::publishCore(std::string_view subject, std::string_view data) {
    // The client needs a null-terminated subject, which a string_view does not promise.
    std::string subjectText(subject);
    natsConnection_Publish(connection_, subjectText.c_str(), data.data(),
                           static_cast<int>(data.size()));
}

void NatsLink::runBlocking(std::function<void()> job) {
    {
        std::lock_guard lock(jobsMutex_);
        // Once stopping has begun, a job is dropped without notice to its caller.
        if (stopping_) return;
        jobs_.push_back(std::move(job));
    }
    jobsReady_.notify_one();
}

void NatsLink::workerLoop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(jobsMutex_);
            jobsReady_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // stopWorkers empties the queue as it sets the flag, so a stopping worker ends here
            // after its current job.
            if (jobs_.empty()) return;  // stopping, nothing left
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs without the lock, so jobs can overlap and can queue others. A job must not throw:
        // an exception leaving the thread ends the process.
        job();
    }
}

int NatsLink::serverCount() const {
    char** servers = nullptr;
    int count = 0;
    // A failed query counts as one server. On success the array and each string in it are ours to
    // free.
    if (natsConnection_GetServers(connection_, &servers, &count) != NATS_OK) return 1;
    for (int i = 0; i < count; ++i) std::free(servers[i]);
    std::free(static_cast<void*>(servers));
    return std::max(1, count);
}

int NatsLink::replicasFor(int asked) const {
    // Zero or less means automatic. Asking for 7 gives 5; asking for 0 gives 1 with two servers
    // and 3 with four.
    if (asked > 0) return std::clamp(asked, 1, 5);
    return serverCount() >= 3 ? 3 : 1;
}

bool NatsLink::connected() const {
    return natsConnection_Status(connection_) == NATS_CONN_STATUS_CONNECTED;
}

std::uint64_t NatsLink::reconnects() const {
    natsStatistics* stats = nullptr;
    // Zero is also the answer when the statistics cannot be read.
    if (natsStatistics_Create(&stats) != NATS_OK) return 0;
    std::uint64_t count = 0;
    if (natsConnection_GetStats(connection_, stats) == NATS_OK)
        natsStatistics_GetCounts(stats, nullptr, nullptr, nullptr, nullptr, &count);
    natsStatistics_Destroy(stats);
    return count;
}

}  // namespace cluster
