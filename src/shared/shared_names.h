// Names that more than one game folder uses: the scenes they load and the preference
// keys and link prefixes they share. Each is defined here once.
#pragma once

#include <string>

namespace shared {

// Scene names, as the scene files in Assets/Scenes are named.
inline const std::string kShellScene = "MainMenu";
inline const std::string kMenuScene = "Main Menu";
inline const std::string kMatchScene = "Ludo";

// Preference key: 1 while green is played by the computer.
inline const std::string kIsAiKey = "isAi";

// The start of a store page link; the app's id follows.
inline const std::string kStorePagePrefix = "market://details?id=";

}  // namespace shared
