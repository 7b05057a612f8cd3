// How the money label shows an amount.
#pragma once

#include <cstdint>
#include <string>

namespace profile {

// The decimal text of `money` padded with "0" to eight characters ("00000005"); a text
// of more than eight characters is shown in full.
std::string moneyText(int32_t money);

// `value` + `step` in 32-bit arithmetic that stops at the largest and smallest values
// instead of wrapping round.
int32_t saturatingAdd(int32_t value, int32_t step);

}  // namespace profile
