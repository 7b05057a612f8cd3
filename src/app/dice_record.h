// The runner's record of the current match's dice: `platform.dice` in the dump, each
// colour in play with its count of every face, {"RED": [ones, ..., sixes], ...}; empty
// outside a match.
#pragma once

#include "platform/engine/engine.h"

namespace app {

void installDiceRecord(platform::Engine& engine);

}  // namespace app
