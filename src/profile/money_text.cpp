/*
 * Turns an amount into zero-padded text and adds two amounts without wrapping.
 */
#include "profile/money_text.h"

#include <limits>

namespace profile {

std::string moneyText(int32_t money) {
    std::string t = std::to_string(money);
    constexpr size_t kWidth = 8;
    if (t.size() < kWidth) t.insert(0, kWidth - t.size(), '0');
    return t;
}

int32_t saturatingAdd(int32_t value, int32_t step) {
    // Two 32-bit values cannot overflow a 64-bit sum, so 2147483647 + 5 is seen as too large and
    // gives 2147483647.
    const int64_t sum = static_cast<int64_t>(value) + step;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

}  // namespace profile
