// "Resume match" for an online match: the stored seat (seat_record.h) offered by the
// menu's Resume control, and taken again when it is tapped; the match scene follows as
// soon as the room has answered with its match. Installed by the app on every platform.
#pragma once

namespace platform {
struct Services;
}

namespace online {

// Installs the match folder's OnlineResume facility for this engine.
void installOnlineResume(platform::Services& services);

}  // namespace online
