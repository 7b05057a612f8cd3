// The `ludo` executable: the desktop game, or the headless runner with --headless.
#include <iostream>

#include "app/launcher.h"

int main(int argc, char** argv) {
    return app::launch(argc, argv, std::cout, std::cerr);
}
