// What the ads layer was asked and what it showed, for tests and the runner's dump
// ("ads" in the platform record). Events are kept in game-time order.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/reflect/json_fwd.h"

namespace platform {

struct AdEvent {
    double time = 0;
    // "initialize", "request", "create", "load", "loaded", "failed", "show", "refused",
    // "hide", "release", "closed", "reward".
    std::string what;
    std::string ad;      // "banner 3", "interstitial 2", "rewarded video"; "" for none
    std::string unit;    // the ad-unit identifier, where one is given
    int request = 0;     // the request's number, for loads
    std::string detail;  // the house ad shown, the reward, or why a call was refused
};

class AdsRecord {
  public:
    // Adds an event; an event with an earlier time than the last (a load that was found
    // ready later than it became ready) is put in its place.
    void add(AdEvent e);
    const std::deque<AdEvent>& events() const { return events_; }
    // How many events of `what` there are for ads whose name starts with `adPrefix`
    // (the whole run, also those that no longer fit in the kept list).
    int count(const std::string& what, const std::string& adPrefix = "") const;
    // Game times of the kept events of `what` for ads starting with `adPrefix`.
    std::vector<double> times(const std::string& what, const std::string& adPrefix) const;
    nlohmann::json toJson() const;

    // The most events kept; older ones are dropped (counts stay whole).
    static constexpr size_t kKept = 5000;

  private:
    std::deque<AdEvent> events_;
    std::map<std::string, int> counts_;  // "what|ad kind"
    size_t dropped_ = 0;
};

// The kind part of an ad's name: "banner" of "banner 3".
std::string adKindOf(const std::string& adName);

}  // namespace platform
