/*
 * Runs a scene's list of bindings once, after a delay. start() only sets the timer, and RunCalls
 * does the work when it fires.
 */
#include "emotes/call_after_start.h"
#include "platform/reflect/field_codec.h"

#include "platform/core/log.h"
#include "platform/core/services.h"

namespace emotes {

const platform::TypeInfo& CallAfterStart::typeInfo() {
    static const platform::TypeInfo info = platform::TypeInfo::of<CallAfterStart>("CallAfterStart")
                                               .field("delay", &CallAfterStart::delay)
                                               .field("calls", &CallAfterStart::calls)
                                               .op("RunCalls", &CallAfterStart::RunCalls);
    return info;
}

void CallAfterStart::start() {
    // The string is the operation name registered in typeInfo(), so a rename must change both.
    invoke("RunCalls", delay);
}

void CallAfterStart::RunCalls() {
    platform::runBindings(calls, *this, "start call");
}

}  // namespace emotes
