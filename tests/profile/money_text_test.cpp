/*
 * Checks the text form of money amounts and the addition used for rewards, both at the ends of the
 * 32-bit range.
 */
#include "profile/money_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(MoneyTextTest, PadsToEightDigitsAndShowsLongerAmountsInFull) {
    struct Case {
        int32_t money;
        const char* text;
    };
    const Case cases[] = {{0, "00000000"},        {5, "00000005"},          {1234567, "01234567"},
                          {12345678, "12345678"}, {123456789, "123456789"}, {kMax, "2147483647"},
                          {10000000, "10000000"}};
    for (const Case& c : cases) EXPECT_EQ(profile::moneyText(c.money), c.text) << c.money;
}

TEST(MoneyTextTest, RewardsStopAtTheLimitsInsteadOfWrapping) {
    struct Case {
        int32_t value, step, sum;
    };
    // The third case would pass the maximum by 2 and the last would fall 3 below the minimum; both
    // must stop at the limit. The cases that land on or inside the range show that ordinary sums
    // are untouched.
    const Case cases[] = {{10, 5, 15},     {kMax - 5, 5, kMax}, {kMax - 3, 5, kMax},
                          {kMax, 5, kMax}, {-10, 5, -5},        {kMin + 2, -5, kMin}};
    for (const Case& c : cases)
        EXPECT_EQ(profile::saturatingAdd(c.value, c.step), c.sum) << c.value;
}

}  // namespace
