// Linux twin of the host's start-up: arguments are already UTF-8, the terminal is the console, and there is
// no COM.

#include "platform/host_process.h"

namespace tavirelo::platform {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

void attachConsole() {}

void enterComApartment() {}

void leaveComApartment() {}

}  // namespace tavirelo::platform
