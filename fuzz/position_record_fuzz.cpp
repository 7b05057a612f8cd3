// Fuzz target: reading a position from any text. The reader either refuses with a
// reason, or returns a position that is whole: it writes back to a text that reads
// back to the same position, and every roll of it can be played (each legal piece and
// the pass) without leaving the board. Anything else (a crash, a sanitizer report, an
// exception, a position that does not hold) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "rules/rules.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const rules::Board& board = rules::standardBoard();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto read = rules::decodePosition(board, text);
    if (!read.position) {
        require(!read.error.empty());
        return 0;
    }
    const rules::Position& pos = *read.position;
    const auto again = rules::decodePosition(board, rules::encodePosition(board, pos));
    require(again.position && *again.position == pos);
    for (int roll = 1; roll <= rules::kDieFaces; ++roll) {
        const auto legal = rules::legalPieces(board, pos, roll);
        for (int i = 0; i < rules::kPieceCount; ++i) {
            const auto piece = static_cast<rules::Piece>(i);
            rules::Position child = pos;
            const auto out = rules::doMove(board, child, roll, piece);
            require(!legal.has(piece) || out.kind != rules::MoveKind::Invalid);
            for (int p = 0; p < rules::kPieceCount; ++p)
                require(child.stepsOf(static_cast<rules::Piece>(p)) <=
                        board.length(rules::colourOf(static_cast<rules::Piece>(p))));
        }
        rules::Position child = pos;
        const auto out = rules::doMove(board, child, roll, std::nullopt);
        require((out.kind == rules::MoveKind::Pass) == (legal.empty() && !pos.decided()));
    }
    return 0;
}
