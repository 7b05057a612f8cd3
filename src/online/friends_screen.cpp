/*
 * Runs the screen between the player's taps and the server's answers. A tap that asks for
 * something passes it to the session held by OnlinePlay and writes a line of text without waiting.
 * While the screen is shown, update() compares the session's link status and room with the panel
 * in view, moves to the lobby or back to the start, and refills the lobby. The lobby's line has
 * several writers (the tap's brief text, the standing hint, the link's note), so the order of the
 * calls in update() decides which one the player sees.
 */
#include "online/friends_screen.h"

#include <algorithm>
#include <utility>

#include "online/friends_request.h"
#include "online/friends_texts.h"
#include "online/online_defaults.h"
#include "online/online_match.h"
#include "online/online_play.h"
#include "online/player_card.h"
#include "online/seat_record.h"
#include "platform/core/app_services.h"
#include "platform/core/clock.h"
#include "platform/core/facilities.h"
#include "platform/core/input.h"
#include "platform/core/services.h"
#include "platform/net/web_socket_url.h"
#include "platform/prefs/prefs_store.h"
#include "platform/reflect/field_codec.h"
#include "platform/reflect/rgba_codec.h"
#include "platform/standins/share/share_layer.h"

namespace online {

using namespace protocol;

namespace {

constexpr const char* kTypeTheCode = "Type the room's 6-character code.";
// How long a line answering a tap in the lobby stays (a copy, a start on its way).
constexpr double kBriefSeconds = 3;

}  // namespace

const platform::TypeInfo& FriendsScreen::typeInfo() {
    using F = FriendsScreen;
    static const platform::TypeInfo info = platform::TypeInfo::of<F>("FriendsScreen")
                                               .field("screen", &F::screen)
                                               .field("home", &F::home)
                                               .field("create", &F::create)
                                               .field("lobby", &F::lobby)
                                               .field("retry", &F::retry)
                                               .field("startControl", &F::startControl)
                                               .field("codeInput", &F::codeInput)
                                               .field("serverInput", &F::serverInput)
                                               .field("serverRow", &F::serverRow)
                                               .field("message", &F::message)
                                               .field("lobbyCode", &F::lobbyCode)
                                               .field("lobbyMessage", &F::lobbyMessage)
                                               .field("spectators", &F::spectators)
                                               .field("seatRows", &F::seatRows)
                                               .field("countMarks", &F::countMarks)
                                               .field("seatCaptions", &F::seatCaptions)
                                               .field("lobbyRows", &F::lobbyRows)
                                               .field("lobbyNames", &F::lobbyNames)
                                               .field("lobbyStates", &F::lobbyStates)
                                               .field("lobbyDots", &F::lobbyDots)
                                               .field("lobbyAvatars", &F::lobbyAvatars)
                                               .op("OpenFriends", &F::OpenFriends)
                                               .op("CloseFriends", &F::CloseFriends)
                                               .op("ShowCreate", &F::ShowCreate)
                                               .op("ShowHome", &F::ShowHome)
                                               .op("ChooseColourCount", &F::ChooseColourCount)
                                               .op("NextSeatKind", &F::NextSeatKind)
                                               .op("CreateRoom", &F::CreateRoom)
                                               .op("JoinRoom", &F::JoinRoom)
                                               .op("WatchRoom", &F::WatchRoom)
                                               .op("Retry", &F::Retry)
                                               .op("StartMatch", &F::StartMatch)
                                               .op("LeaveRoom", &F::LeaveRoom)
                                               .op("ShareInvite", &F::ShareInvite)
                                               .op("CopyCode", &F::CopyCode)
                                               .op("SaveServer", &F::SaveServer);
    return info;
}

// Brings the controls in line with the stored state before anything opens, then consumes the two
// reasons to open at once: the first screen's request and a link's room code.
void FriendsScreen::start() {
    refreshCreate();
    services().input.addBackHandler(shared_from_this(), [this] { return goBack(); });
    auto* defaults = services().facilities.find<OnlineDefaults>();
    const bool fixed = defaults && defaults->serverFixed;
    if (serverRow) serverRow->setActive(!fixed);
    if (serverInput) serverInput->text = serverUrlOf(services());
    const std::string linked = defaults ? std::exchange(defaults->roomFromLink, "") : "";
    // The exchange stands on the left of the || so that it runs in both cases. With the operands
    // swapped, a link would skip it and leave the flag up for the next start of this screen.
    if (std::exchange(services().facilities.state<FriendsRequest>().open, false) || !linked.empty())
        OpenFriends();
    // An invitation's link joins its room at once (the link opens the join once).
    if (!linked.empty()) {
        // JoinRoom reads its code from this field, so the link's code has to be in it before the
        // call.
        if (codeInput) codeInput->text = linked;
        JoinRoom();
    }
}

// Returns false, with nothing changed, while the screen is hidden. From the room's making it steps
// back to the start; from the other two panels it closes the screen.
bool FriendsScreen::goBack() {
    if (!screen || !screen->shown()) return false;
    if (shown(Panel::Create))
        show(Panel::Home);
    else
        CloseFriends();
    return true;
}

void FriendsScreen::show(Panel p) {
    // The table points at the members rather than copying them, and a panel the scene left unset
    // is passed over. The others are switched together, so at most one stays active.
    const std::array<std::pair<Panel, platform::Handle<platform::GameObject>*>, 3> panels{
        {{Panel::Home, &home}, {Panel::Create, &create}, {Panel::Lobby, &lobby}}};
    for (auto& [which, object] : panels)
        if (*object) (*object)->setActive(which == p);
}

bool FriendsScreen::shown(Panel p) const {
    const auto& object = p == Panel::Home ? home : p == Panel::Create ? create : lobby;
    return object && object->shown();
}

void FriendsScreen::say(const std::string& text) {
    if (message) message->text = text;
}

void FriendsScreen::OpenFriends() {
    if (screen) screen->setActive(true);
    auto* play = OnlinePlay::find(services().graph);
    // Closing the screen does not leave the room, so opening it again has to return to the lobby
    // of a room that is still held. An Idle session counts as no room, even if its last view still
    // says inRoom().
    const bool inRoom = play && play->hasSession() && play->session().room().inRoom() &&
                        play->session().status() != LinkStatus::Idle;
    show(inRoom ? Panel::Lobby : Panel::Home);
}

void FriendsScreen::CloseFriends() {
    if (screen) screen->setActive(false);
}

void FriendsScreen::ShowCreate() {
    show(Panel::Create);
}

void FriendsScreen::ShowHome() {
    show(Panel::Home);
}

void FriendsScreen::ChooseColourCount(int count) {
    if (count < 2 || count > 4) return;
    count_ = count;
    refreshCreate();
}

void FriendsScreen::NextSeatKind(int colour) {
    // The check also keeps the index into kinds_ in range.
    if (colour < 1 || colour > 3) return;  // red is the player who makes the room
    auto& k = kinds_[static_cast<size_t>(colour)];
    // Steps through the four kinds and wraps: 0 goes to 1, and 3 goes to (3 + 1) % 4 = 0, the
    // value every seat starts with.
    k = static_cast<shared::SeatKind>((static_cast<int>(k) + 1) % 4);
    refreshCreate();
}

// Redraws the room's making from count_ and kinds_, so each change to either must be followed by a
// call. kinds_ is only read: a colour dropped by a smaller count keeps its kind and shows it again
// when the count grows.
void FriendsScreen::refreshCreate() {
    const auto inPlay = shared::coloursOfMode(count_);
    for (size_t c = 0; c < 4; ++c) {
        const bool playing =
            std::find(inPlay.begin(), inPlay.end(), static_cast<int>(c)) != inPlay.end();
        // The lists are filled by the scene and may be shorter than four or hold unset entries,
        // hence both checks before each use.
        if (c < seatRows.size() && seatRows[c]) seatRows[c]->setActive(playing);
        if (c < seatCaptions.size() && seatCaptions[c])
            seatCaptions[c]->text = c == 0 ? "You" : shared::seatCaption(kinds_[c], "A friend");
    }
    for (size_t n = 0; n < countMarks.size(); ++n)
        if (countMarks[n]) countMarks[n]->setActive(static_cast<int>(n) + 2 == count_);
}

// Builds the request from the choices on the panel and shows the lobby before the room exists. If
// the room cannot be made, update() brings the player back to the start with the reason.
void FriendsScreen::CreateRoom() {
    Create c;
    const auto card = playerCard(services().prefs);
    c.name = card.name;
    c.avatar = card.avatar;
    for (int colour : shared::coloursOfMode(count_)) {
        c.colours.push_back(static_cast<Colour>(colour));
        // Red is a person whatever kinds_[0] holds, because the maker of the room plays it.
        const auto k = colour == 0 ? shared::SeatKind::Person : kinds_[static_cast<size_t>(colour)];
        // Every colour in play goes into colours; only those played by the computer are listed
        // again with a level. Levels count from 0 and kinds have the person first, so kind 1
        // becomes level 0 and kind 3 becomes level 2.
        if (k != shared::SeatKind::Person)
            c.computer.push_back(
                {static_cast<Colour>(colour), static_cast<Level>(static_cast<int>(k) - 1)});
    }
    OnlinePlay::of(services()).sessionForRequest().create(c);
    say("");
    if (lobbyMessage) lobbyMessage->text = "Making the room...";
    show(Panel::Lobby);
}

// Sends the join and stays on the current panel; update() changes to the lobby once the session
// reports being in the room, so a refusal can still be read beside the code.
void FriendsScreen::JoinRoom() {
    const auto code = roomCodeOf(codeInput ? codeInput->text : "");
    if (!code) {
        say(kTypeTheCode);
        return;
    }
    // Shows the code as it is sent: "ab 12cd" turns into "AB12CD".
    if (codeInput) codeInput->text = *code;
    const auto card = playerCard(services().prefs);
    OnlinePlay::of(services()).sessionForRequest().join(*code, card.name, card.avatar);
    say("Joining room " + *code + "...");
}

// Follows the same path as JoinRoom, but a spectator takes no seat and so sends no name or avatar.
void FriendsScreen::WatchRoom() {
    const auto code = roomCodeOf(codeInput ? codeInput->text : "");
    if (!code) {
        say(kTypeTheCode);
        return;
    }
    if (codeInput) codeInput->text = *code;
    OnlinePlay::of(services()).sessionForRequest().watch(*code);
    say("Opening room " + *code + "...");
}

void FriendsScreen::Retry() {
    auto* play = OnlinePlay::find(services().graph);
    if (!play || !play->hasSession()) return;
    play->session().retry();
    say("Connecting...");
}

void FriendsScreen::StartMatch() {
    auto* play = OnlinePlay::find(services().graph);
    if (!play || !play->hasSession()) return;
    play->session().start();
    // Passing true ties this line to the waiting phase, so it gives way as soon as the match is
    // under way, even within its three seconds.
    tellBriefly("Starting the match...", true);
}

void FriendsScreen::LeaveRoom() {
    OnlinePlay::of(services()).leaveRoom();
    // Clears the start panel's line, which could otherwise still say that a room is being joined.
    say("");
    show(Panel::Home);
}

void FriendsScreen::ShareInvite() {
    auto* play = OnlinePlay::find(services().graph);
    auto* share = services().facilities.find<platform::ShareLayer>();
    if (!play || !play->hasSession() || !share) return;
    const auto& session = play->session();
    // Without a code the invitation would lead to no room, so nothing is shared until the session
    // has one.
    if (session.room().code().empty()) return;
    platform::Intent send;
    send.setAction(platform::Intent::ACTION_SEND);
    send.setType("text/plain");
    // The link is built from the session's own url, not from the stored setting, which SaveServer
    // may have changed since the session began.
    send.putExtra(platform::Intent::EXTRA_TEXT, inviteText(session.url(), session.room().code()));
    share->startActivity(platform::Intent::createChooser(send, "Invite friends"));
}

void FriendsScreen::CopyCode() {
    auto* play = OnlinePlay::find(services().graph);
    if (!play || !play->hasSession() || play->session().room().code().empty()) return;
    services().app.copyText(play->session().room().code());
    tellBriefly("Code copied.", false);
}

// Works on a trimmed copy of the text. Blanks alone count as empty and drop the stored key; a text
// that does not parse leaves both the stored server and the field as they were, so the player can
// correct it.
void FriendsScreen::SaveServer() {
    if (!serverInput) return;
    std::string url = serverInput->text;
    while (!url.empty() && url.back() == ' ') url.pop_back();
    while (!url.empty() && url.front() == ' ') url.erase(url.begin());
    if (url.empty()) {
        services().prefs.deleteKey(kServerKey);
        // Read after the key is deleted, so that the field shows the address now in force.
        serverInput->text = serverUrlOf(services());
        say("The room server is the default again.");
        return;
    }
    std::string error;
    if (!platform::parseWebSocketUrl(url, error)) {
        say("Not a server address (ws://HOST:PORT/ws): " + error);
        return;
    }
    services().prefs.setString(kServerKey, url);
    serverInput->text = url;
    say("Room server saved.");
}

// Does nothing while the screen is hidden, so a match that starts then is entered from here only
// after the screen is opened again.
void FriendsScreen::update() {
    if (!screen || !screen->shown()) return;
    auto* play = OnlinePlay::find(services().graph);
    if (!play || !play->hasSession()) return;
    const auto& s = play->session();
    const auto& r = s.room();
    const std::string note = linkNote(s, services().clock.time);
    if (retry) retry->setActive(s.status() == LinkStatus::Unreachable);
    // In both states no answer is on its way, so a room view left over from before must not pull
    // the player into the lobby.
    const bool ended = s.status() == LinkStatus::Idle || s.status() == LinkStatus::Unreachable;
    if (!shown(Panel::Lobby)) {
        if (r.inRoom() && !ended)
            show(Panel::Lobby);
        else if (!note.empty())
            say(note);
        return;
    }
    if (!r.inRoom()) {
        // The room is being made: a refusal or a server out of reach goes back to the start.
        if (ended) {
            // An empty note is passed on as well, and then clears the start panel's old line.
            show(Panel::Home);
            say(note);
        } else if (lobbyMessage && !note.empty() && s.status() != LinkStatus::Connecting) {
            lobbyMessage->text = note;
        }
        return;
    }
    refreshLobby(*play);
    // Must follow refreshLobby, which rewrites this line every frame; a lost link or a refusal
    // then wins over the hint.
    if (lobbyMessage && !note.empty()) lobbyMessage->text = note;
    enterTheMatch(*play);
}

void FriendsScreen::enterTheMatch(OnlinePlay& play) {
    const RoomView& r = play.session().room();
    // Waits for a position to show as well as for the phase. The match number lets a rematch
    // through: after match 1, enteredMatch_ is 1 and match 2 differs, while further frames of
    // match 2 stop here.
    if (r.room().phase != Phase::Playing || !r.position() || enteredMatch_ == r.room().match)
        return;
    if (services().facilities.state<OnlineMatchEntry>().wanted) return;  // on its way already
    // Noted before the attempt, so a match that cannot be shown is reported once instead of being
    // tried again each frame.
    enteredMatch_ = r.room().match;
    std::string why;
    if (!enterOnlineMatch(services(), r, &why))
        tellBriefly("The match cannot be shown here: " + why + ".", false);
}

// Fills the rows by position in the room's seat list, not by colour. With four rows and two seats,
// rows 0 and 1 are filled and rows 2 and 3 are hidden.
void FriendsScreen::refreshLobby(OnlinePlay& play) {
    const auto& r = play.session().room();
    if (lobbyCode) lobbyCode->text = r.code();
    const auto& seats = r.room().seats;
    for (size_t i = 0; i < lobbyRows.size(); ++i) {
        const bool used = i < seats.size();
        if (lobbyRows[i]) lobbyRows[i]->setActive(used);
        if (!used) continue;
        const SeatLines lines = seatLines(r, seats[i]);
        if (i < lobbyNames.size() && lobbyNames[i]) lobbyNames[i]->text = lines.name;
        if (i < lobbyStates.size() && lobbyStates[i]) lobbyStates[i]->text = lines.state;
        if (i < lobbyDots.size() && lobbyDots[i])
            lobbyDots[i]->color = platform::parseColour(lines.dot);
        if (i < lobbyAvatars.size() && lobbyAvatars[i]) {
            lobbyAvatars[i]->picture = lines.avatarPicture;
            lobbyAvatars[i]->color = platform::parseColour(lines.avatarFill);
        }
    }
    const Phase phase = r.room().phase;
    // Also active once a match is over, where the host's Start asks for a rematch.
    if (startControl) startControl->setActive(r.host() && phase != Phase::Playing);
    if (spectators) spectators->text = spectatorLine(r);
    if (!lobbyMessage) return;
    // What happens next, unless the player's own request is still being answered.
    std::string next;
    // The phase is tested before the role, so a spectator of a finished match reads that it is
    // over, not that the host is awaited.
    if (phase == Phase::Playing)
        next = "The match has started.";
    else if (phase == Phase::Over)
        next = r.host() ? "The match is over. Start plays again." : "The match is over.";
    else if (r.spectator())
        next = "Waiting for the host to start.";
    else if (r.host())
        next = "Start when everyone is here. The computer plays the empty seats.";
    else
        next = "Waiting for the host to start.";
    // A text told at time 10 shows until just before 13. A start request also ends when the phase
    // is no longer Waiting; a copied code's line runs its full time.
    const bool briefly =
        services().clock.time < briefUntil_ && !(asking_ && phase != Phase::Waiting);
    lobbyMessage->text = briefly ? brief_ : next;
}

// Keeps the text as well as showing it, because refreshLobby would replace a line written only to
// the label. A later call takes the place of an earlier one, with a fresh three seconds.
void FriendsScreen::tellBriefly(std::string text, bool untilStarted) {
    brief_ = std::move(text);
    asking_ = untilStarted;
    briefUntil_ = services().clock.time + kBriefSeconds;
    if (lobbyMessage) lobbyMessage->text = brief_;
}

}  // namespace online
