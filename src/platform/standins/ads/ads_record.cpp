/*
 * Logs ad events in time order, keeps totals per event and kind of ad, and reports both as JSON.
 * The log is cut to a fixed length but the totals are not reduced with it, so count covers every
 * event added, while times and the event list cover only those still kept.
 */
#include "platform/standins/ads/internal/ads_record.h"

#include <algorithm>

#include "platform/reflect/json.h"

namespace platform {

std::string adKindOf(const std::string& adName) {
    // Drops a trailing number: "banner 12" becomes "banner", while "rewarded video" stays whole
    // because its last word is not made of digits.
    const auto space = adName.find_last_of(' ');
    if (space == std::string::npos) return adName;
    const std::string tail = adName.substr(space + 1);
    const bool numbered = !tail.empty() && std::all_of(tail.begin(), tail.end(),
                                                       [](char c) { return c >= '0' && c <= '9'; });
    return numbered ? adName.substr(0, space) : adName;
}

void AdsRecord::add(AdEvent e) {
    // Counted before the insertion below, which moves the strings out of e.
    ++counts_[e.what + "|" + adKindOf(e.ad)];
    // Events can arrive late, since a load is recorded with the time it was due. An event goes
    // after those of equal time, so ties keep their order of arrival.
    auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](double t, const AdEvent& x) { return t < x.time; });
    events_.insert(at, std::move(e));
    while (events_.size() > kKept) {
        events_.pop_front();
        ++dropped_;
    }
}

int AdsRecord::count(const std::string& what, const std::string& adPrefix) const {
    int n = 0;
    for (auto& [key, c] : counts_) {
        const auto bar = key.find('|');
        // For the key "show|banner" the part before the bar must match exactly and the rest only
        // by prefix; an empty prefix matches every ad. Numbers are stripped from the keys, so
        // "banner 1" finds nothing here, although times can match it.
        if (key.substr(0, bar) == what && key.compare(bar + 1, adPrefix.size(), adPrefix) == 0)
            n += c;
    }
    return n;
}

std::vector<double> AdsRecord::times(const std::string& what, const std::string& adPrefix) const {
    std::vector<double> out;
    for (auto& e : events_)
        if (e.what == what && e.ad.compare(0, adPrefix.size(), adPrefix) == 0)
            out.push_back(e.time);
    return out;
}

nlohmann::json AdsRecord::toJson() const {
    using nlohmann::json;
    json summary = json::object();
    for (const char* what : {"load", "show", "closed", "reward"}) {
        json byKind = json::object();
        for (const char* kind : {"banner", "interstitial", "rewarded video"})
            byKind[kind] = count(what, kind);
        summary[what] = byKind;
    }
    json list = json::array();
    for (auto& e : events_) {
        json j{{"time", e.time}, {"what", e.what}};
        if (!e.ad.empty()) j["ad"] = e.ad;
        if (!e.unit.empty()) j["unit"] = e.unit;
        // Request numbers of 0 and empty texts mean "not given" and are left out of the entry.
        if (e.request > 0) j["request"] = e.request;
        if (!e.detail.empty()) j["detail"] = e.detail;
        list.push_back(std::move(j));
    }
    return {{"requested", summary["load"]}, {"shown", summary["show"]},
            {"closed", summary["closed"]},  {"rewards", count("reward", "rewarded video")},
            {"eventsDropped", dropped_},    {"events", list}};
}

}  // namespace platform
