// The preference keys of the profile, the base profile written on the first run and
// the display names of the tracks that get defaults.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace profile {

inline const std::string kUserNameKey = "PlayerUserName";
inline const std::string kFirstRunKey = "PlayerBaseInfo";
inline const std::string kLevelKey = "level";
inline const std::string kMoneyKey = "money";
inline const std::string kGemsKey = "Gems";
inline const std::string kChosenMusicKey = "ChosenPlayerMusic";
inline const std::string kBestPrefix = "Best";
inline const std::string kFavoritePrefix = "isFavorite";
// The value kept under the first-run marker; only its presence is ever tested.
inline constexpr int32_t kFirstRunDone = 1;
// What each reward adds.
inline constexpr int32_t kRewardStep = 5;

struct BaseValue {
    const char* key;
    int32_t value;
};

// Written in this order on the first run, then the first-run marker.
inline constexpr std::array<BaseValue, 8> kBaseProfile{{{"experience", 10},
                                                        {"level", 1},
                                                        {"wins", 0},
                                                        {"money", 5},
                                                        {"Gems", 0},
                                                        {"adsWatched", 0},
                                                        {"RewardGot", 0},
                                                        {"ChosenPlayerCharacter", 0}}};

}  // namespace profile
