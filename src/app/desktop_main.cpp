#include "app/desktop_main.h"

#include <iostream>

namespace app {

int runDesktopApp(const Options&, platform::Engine&) {
    std::cerr << "The desktop window is not available in this build; run the headless demo: "
                 "ludo --headless --script -\n";
    return 1;
}

}  // namespace app
