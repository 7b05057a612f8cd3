#include "profile/name_box_fill.h"
#include "platform/reflect/field_codec.h"

#include "platform/core/services.h"
#include "platform/prefs/prefs_store.h"
#include "profile/profile_keys.h"

namespace profile {

const platform::TypeInfo& NameBoxFill::typeInfo() {
    static const platform::TypeInfo info =
        platform::TypeInfo::of<NameBoxFill>("NameBoxFill").field("input", &NameBoxFill::input);
    return info;
}

void NameBoxFill::start() {
    platform::TextInput* box = input.get();
    if (!box || !box->text.empty()) return;
    // A stored name came through this box, so it already keeps the box's limit.
    box->text = services().prefs.getString(kUserNameKey);
}

}  // namespace profile
