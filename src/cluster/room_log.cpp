#include "cluster/room_log.h"

#include <nats/nats.h>

#include <charconv>

#include "cluster/internal/jetstream_setup.h"

namespace cluster {

namespace {

constexpr const char* kMessageId = "Nats-Msg-Id";
constexpr const char* kEpoch = "Ludo-Epoch";
constexpr const char* kKind = "Ludo-Kind";
constexpr const char* kTakeover = "takeover";
constexpr int kAttempts = 8;  // an append tried this often (NATS away) before it fails
constexpr std::chrono::hours kKeep{24 * 7};

std::uint64_t parseNumber(std::string_view text) {
    std::uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string header(natsMsg* msg, const char* key) {
    const char* value = nullptr;
    if (natsMsgHeader_Get(msg, key, &value) != NATS_OK || value == nullptr) return {};
    return value;
}

// One message of a room's subject at or after `from`, or nullopt at the end. Throws
// NatsError when NATS failed.
std::optional<std::pair<LoggedEvent, bool>> readAt(jsCtx* js, const std::string& stream,
                                                   const std::string& subject, std::uint64_t from) {
    jsDirectGetMsgOptions get;
    jsDirectGetMsgOptions_Init(&get);
    get.Sequence = from;
    get.NextBySubject = subject.c_str();
    natsMsg* msg = nullptr;
    natsStatus status = js_DirectGetMsg(&msg, js, stream.c_str(), nullptr, &get);
    if (status == NATS_NOT_FOUND) return std::nullopt;
    if (status != NATS_OK) throw NatsError("reading " + subject + ": " + statusText(status));
    LoggedEvent event;
    event.sequence = parseNumber(header(msg, "Nats-Sequence"));
    event.data.assign(natsMsg_GetData(msg), static_cast<std::size_t>(natsMsg_GetDataLength(msg)));
    bool marker = header(msg, kKind) == kTakeover;
    natsMsg_Destroy(msg);
    if (event.sequence == 0) throw NatsError("reading " + subject + ": no sequence in the answer");
    return std::make_pair(std::move(event), marker);
}

}  // namespace

RoomLog::RoomLog(NatsLink& link, LogNames names, int replicas,
                 std::function<bool(const std::string&)> mayWrite, Events events)
    : link_(link),
      names_(std::move(names)),
      mayWrite_(std::move(mayWrite)),
      events_(std::move(events)) {
    openStream(link_, names_.stream, {names_.subjectPrefix + "*"}, replicas, kKeep);
    snapshots_.reset(openBucket(link_, names_.snapshots, replicas, kKeep), kvStore_Destroy);
}

RoomLog::~RoomLog() {
    alive_.reset();
}

void RoomLog::openNew(const std::string& code, std::uint64_t epoch) {
    rooms_[code] = Room{};
    rooms_[code].epoch = epoch;
}

void RoomLog::append(const std::string& code, std::string data,
                     std::function<void(std::optional<std::uint64_t>)> done) {
    auto it = rooms_.find(code);
    if (it == rooms_.end() || !mayWrite_(code)) {
        if (it != rooms_.end()) fence(code);
        done(std::nullopt);
        return;
    }
    Room& room = it->second;
    std::string id =
        code + '.' + std::to_string(room.epoch) + '.' + std::to_string(++room.appended);
    room.queue.push_back(Pending{std::move(data), std::move(id), std::move(done), 0});
    if (!room.inFlight) sendNext(code);
}

void RoomLog::sendNext(const std::string& code) {
    Room& room = rooms_.at(code);
    if (room.queue.empty()) return;
    if (!mayWrite_(code)) {
        fence(code);
        return;
    }
    Pending& next = room.queue.front();
    room.inFlight = true;
    ++next.attempts;
    Headers headers{{kExpectedLastSubjectSequence, std::to_string(room.lastSequence)},
                    {kMessageId, next.messageId},
                    {kEpoch, std::to_string(room.epoch)}};
    link_.publish(subject(code), next.data, headers,
                  [this, alive = std::weak_ptr<int>(alive_), code](Published p) {
                      if (!alive.lock()) return;
                      auto it = rooms_.find(code);
                      if (it == rooms_.end() || it->second.queue.empty()) return;
                      Room& room = it->second;
                      room.inFlight = false;
                      if (p.ok) {
                          room.lastSequence = p.sequence;
                          auto done = std::move(room.queue.front().done);
                          room.queue.pop_front();
                          sendNext(code);
                          done(p.sequence);
                      } else if (p.wrongLastSequence || room.queue.front().attempts >= kAttempts) {
                          fence(code);
                      } else {
                          sendNext(code);  // the same message id: JetStream keeps it once
                      }
                  });
}

void RoomLog::snapshot(const std::string& code, std::uint64_t upTo, std::string data) {
    auto it = rooms_.find(code);
    if (it == rooms_.end()) return;
    it->second.snapshotWaiting.emplace(upTo, std::move(data));
    if (!it->second.snapshotInFlight) sendSnapshot(code);
}

void RoomLog::sendSnapshot(const std::string& code) {
    Room& room = rooms_.at(code);
    if (!room.snapshotWaiting) return;
    if (!mayWrite_(code)) {
        fence(code);
        return;
    }
    auto [upTo, data] = std::move(*room.snapshotWaiting);
    room.snapshotWaiting.reset();
    room.snapshotInFlight = true;
    std::string value = std::to_string(upTo) + ' ' + std::to_string(room.epoch) + '\n' + data;
    Headers headers{{kExpectedLastSubjectSequence, std::to_string(room.snapshotRevision)}};
    link_.publish("$KV." + names_.snapshots + "." + code, value, headers,
                  [this, alive = std::weak_ptr<int>(alive_), code, upTo, data](Published p) {
                      if (!alive.lock()) return;
                      auto it = rooms_.find(code);
                      if (it == rooms_.end()) return;
                      Room& room = it->second;
                      room.snapshotInFlight = false;
                      if (p.ok) {
                          room.snapshotRevision = p.sequence;
                      } else if (p.wrongLastSequence) {
                          fence(code);
                          return;
                      } else if (!room.snapshotWaiting) {
                          room.snapshotWaiting.emplace(upTo, data);  // NATS away: again
                      }
                      sendSnapshot(code);
                  });
}

void RoomLog::fence(const std::string& code) {
    auto it = rooms_.find(code);
    if (it == rooms_.end()) return;
    std::deque<Pending> failed = std::move(it->second.queue);
    rooms_.erase(it);
    for (Pending& pending : failed) pending.done(std::nullopt);
    if (events_.fenced) events_.fenced(code);
}

void RoomLog::close(const std::string& code) {
    rooms_.erase(code);
}

void RoomLog::erase(const std::string& code) {
    close(code);
    std::shared_ptr<kvStore> snapshots = snapshots_;
    jsCtx* js = link_.jetStream();
    std::string stream = names_.stream;
    std::string subject = this->subject(code);
    link_.runBlocking([snapshots, js, stream, subject, code] {
        jsOptions opts;
        jsOptions_Init(&opts);
        opts.Stream.Purge.Subject = subject.c_str();
        js_PurgeStream(js, stream.c_str(), &opts, nullptr);
        kvStore_Purge(snapshots.get(), code.c_str(), nullptr);
    });
}

void RoomLog::recover(const std::string& code, std::uint64_t epoch,
                      std::function<void(std::optional<Recovered>)> done) {
    rooms_.erase(code);
    std::shared_ptr<kvStore> snapshots = snapshots_;
    jsCtx* js = link_.jetStream();
    std::string stream = names_.stream;
    std::string subject = this->subject(code);
    NatsLink* link = &link_;
    link_.runBlocking([this, link, alive = std::weak_ptr<int>(alive_), snapshots, js, stream,
                       subject, code, epoch, done = std::move(done)]() mutable {
        std::optional<Recovered> recovered;
        std::uint64_t lastSequence = 0;
        std::uint64_t snapshotRevision = 0;
        try {
            Recovered read;
            kvEntry* entry = nullptr;
            natsStatus status = kvStore_Get(&entry, snapshots.get(), code.c_str());
            if (status == NATS_OK) {
                snapshotRevision = kvEntry_Revision(entry);
                std::string_view value(static_cast<const char*>(kvEntry_Value(entry)),
                                       static_cast<std::size_t>(kvEntry_ValueLen(entry)));
                std::size_t space = value.find(' ');
                std::size_t newline = value.find('\n');
                if (space != std::string_view::npos && newline != std::string_view::npos) {
                    read.snapshotUpTo = parseNumber(value.substr(0, space));
                    read.snapshot = std::string(value.substr(newline + 1));
                }
                kvEntry_Destroy(entry);
            } else if (status != NATS_NOT_FOUND) {
                throw NatsError("reading the snapshot of " + code + ": " + statusText(status));
            }
            // The tail, then the marker; a writer that slipped a message in between is read
            // too, and the marker tried again after it.
            lastSequence = read.snapshotUpTo;  // the subject's last message, unless more follow
            std::uint64_t from = read.snapshotUpTo + 1;
            for (int attempt = 0; attempt < kAttempts && !recovered; ++attempt) {
                while (auto message = readAt(js, stream, subject, from)) {
                    lastSequence = message->first.sequence;
                    from = lastSequence + 1;
                    if (!message->second) read.tail.push_back(std::move(message->first));
                }
                natsMsg* marker = nullptr;
                natsMsg_Create(&marker, subject.c_str(), nullptr, nullptr, 0);
                natsMsgHeader_Set(marker, kExpectedLastSubjectSequence,
                                  std::to_string(lastSequence).c_str());
                natsMsgHeader_Set(marker, kKind, kTakeover);
                natsMsgHeader_Set(marker, kEpoch, std::to_string(epoch).c_str());
                jsPubAck* ack = nullptr;
                jsErrCode error = static_cast<jsErrCode>(0);
                natsStatus sent = js_PublishMsg(&ack, js, marker, nullptr, &error);
                natsMsg_Destroy(marker);
                if (sent == NATS_OK) {
                    lastSequence = ack->Sequence;
                    jsPubAck_Destroy(ack);
                    recovered = std::move(read);
                } else if (error != JSStreamWrongLastSequenceErr) {
                    throw NatsError("fencing " + subject + ": " + statusText(sent));
                }
            }
        } catch (const NatsError&) {
            recovered.reset();
        }
        link->post([this, alive, code, epoch, lastSequence, snapshotRevision,
                    recovered = std::move(recovered), done = std::move(done)]() mutable {
            if (!alive.lock()) return;
            if (recovered) {
                Room& room = rooms_[code];
                room = Room{};
                room.epoch = epoch;
                room.lastSequence = lastSequence;
                room.snapshotRevision = snapshotRevision;
            }
            done(std::move(recovered));
        });
    });
}

std::vector<LoggedEvent> RoomLog::readAll(const std::string& code) const {
    std::vector<LoggedEvent> events;
    std::uint64_t from = 1;
    std::string subject = this->subject(code);
    while (auto message = readAt(link_.jetStream(), names_.stream, subject, from)) {
        from = message->first.sequence + 1;
        if (!message->second) events.push_back(std::move(message->first));
    }
    return events;
}

}  // namespace cluster
