// Where the desktop keeps the user's pictures, by the XDG user-folder convention.
#pragma once

#include <string>

namespace platform {

// The user's pictures folder: what `xdg-user-dir PICTURES` prints when that program is
// installed (started directly, no shell), else $HOME/Pictures. A folder that is just the
// home folder (no pictures folder configured) also gives $HOME/Pictures. "" when neither
// is known. The folder may not exist yet.
std::string userPicturesFolder();

// The same choice from its inputs: the program's output ("" when it is missing or
// failed) and $HOME ("" when unset).
std::string choosePicturesFolder(const std::string& xdgUserDirOutput, const std::string& home);

}  // namespace platform
