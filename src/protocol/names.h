// The words of the protocol: each enumeration's names on the wire and each error code's
// sentence, one table per enumeration. tokenOf never fails; parse returns nullopt for a
// word that is not one of the table's.
#pragma once

#include <optional>
#include <string_view>

#include "protocol/messages.h"

namespace protocol {

std::string_view tokenOf(Colour c);
std::string_view tokenOf(Level l);
std::string_view tokenOf(SeatKind k);
std::string_view tokenOf(Phase p);
std::string_view tokenOf(TurnPhase p);
std::string_view tokenOf(Actor a);
std::string_view tokenOf(SeatState s);
std::string_view tokenOf(ErrorCode e);

// The sentence `error` carries for the code, as docs/protocol.md lists it.
std::string_view sentenceOf(ErrorCode e);

template <class E>
std::optional<E> parseToken(std::string_view word);
template <>
std::optional<Colour> parseToken<Colour>(std::string_view word);
template <>
std::optional<Level> parseToken<Level>(std::string_view word);
template <>
std::optional<SeatKind> parseToken<SeatKind>(std::string_view word);
template <>
std::optional<Phase> parseToken<Phase>(std::string_view word);
template <>
std::optional<TurnPhase> parseToken<TurnPhase>(std::string_view word);
template <>
std::optional<Actor> parseToken<Actor>(std::string_view word);
template <>
std::optional<SeatState> parseToken<SeatState>(std::string_view word);
template <>
std::optional<ErrorCode> parseToken<ErrorCode>(std::string_view word);

// The kind of a level's computer seat, and back (nullopt for a person seat).
SeatKind seatKindOf(Level l);
std::optional<Level> levelOf(SeatKind k);

}  // namespace protocol
