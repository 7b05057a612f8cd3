/*
 * Bridges the menu's resume offer and the online client with two callbacks: one looks for a
 * readable seat record in the preferences, the other takes that seat again.
 */
#include "online/online_resume.h"

#include <memory>

#include "match/resume_offer.h"
#include "online/online_match.h"
#include "online/online_play.h"
#include "online/seat_record.h"
#include "platform/core/facilities.h"
#include "platform/core/services.h"

namespace online {

void installOnlineResume(platform::Services& s) {
    auto resume = std::make_shared<match::OnlineResume>();
    platform::Services* services = &s;
    resume->stored = [services] { return readSeatRecord(services->prefs).has_value(); };
    resume->resume = [services] {
        if (!OnlinePlay::of(*services).resumeStored()) return;
        // Reached only when resumeStored() reports success; a failed resume leaves the entry as it
        // was.
        services->facilities.state<OnlineMatchEntry>().onceTheRoomAnswers = true;
    };
    s.facilities.install<match::OnlineResume>(std::move(resume));
}

}  // namespace online
