// The thread that commits to the room store, so that the event loop never waits on the
// disk: the loop hands over a batch (the writes of everything it did since the last
// hand-over, and what to send once they are kept) and goes on; the writer commits the
// whole batch in one transaction, then gives it back through `done` on its own thread
// (the server posts it onto the loop) with the commit's time in milliseconds (none when
// the batches wrote nothing). One batch at a time, in order: batches handed
// over while one is committed wait and go together in the next commit (group commit).
// Commits begin at least `spacing` apart: under load each gathers the batches of that
// time (fewer, larger commits: a commit writes its tables' last pages whatever its size),
// and a batch after a quiet spell is committed at once.
//
// A failed commit is fatal to the batch: `failed` is called with the reason and the
// writer stops taking batches (the server then shuts down; a restart restores every
// room as stored).
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "server/store/room_store.h"

namespace server {

template <class Payload>
class StoreWriter {
  public:
    struct Batch {
        std::vector<RoomWrite> writes;
        Payload payload;  // given back with the batch
    };
    using Done = std::function<void(std::vector<Payload>, std::optional<double> commitMs)>;
    using Failed = std::function<void(const std::string&)>;

    StoreWriter(RoomStore& store, Done done, Failed failed,
                std::chrono::microseconds spacing = std::chrono::microseconds(0))
        : store_(store),
          done_(std::move(done)),
          failed_(std::move(failed)),
          spacing_(spacing),
          thread_([this] { run(); }) {}

    ~StoreWriter() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    void submit(Batch batch) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(batch));
        }
        wake_.notify_one();
    }

  private:
    void run() {
        for (;;) {
            std::vector<Batch> batches;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) return;  // stopping, and everything handed over is kept
                wake_.wait_until(lock, lastCommit_ + spacing_, [&] { return stopping_; });
                batches.swap(queue_);
            }
            std::vector<RoomWrite> writes;
            std::vector<Payload> payloads;
            for (Batch& b : batches) {
                for (RoomWrite& w : b.writes) writes.push_back(std::move(w));
                payloads.push_back(std::move(b.payload));
            }
            if (broken_) continue;
            std::optional<double> commitMs;
            try {
                if (!writes.empty()) {
                    const auto started = std::chrono::steady_clock::now();
                    lastCommit_ = started;
                    store_.commit(writes);
                    commitMs = std::chrono::duration<double, std::milli>(
                                   std::chrono::steady_clock::now() - started)
                                   .count();
                }
            } catch (const std::exception& e) {
                broken_ = true;
                failed_(e.what());
                continue;
            }
            done_(std::move(payloads), commitMs);
        }
    }

    RoomStore& store_;
    Done done_;
    Failed failed_;
    const std::chrono::microseconds spacing_;
    std::chrono::steady_clock::time_point lastCommit_{};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Batch> queue_;
    bool stopping_ = false;
    bool broken_ = false;
    std::thread thread_;  // last: starts once the rest is made
};

}  // namespace server
