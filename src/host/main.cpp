/*
 * Passes the program's arguments to run() and returns its exit code.
 */
#include "host/host.h"

int main(int argc, char** argv) {
    return tavirelo::host::run(argc, argv);
}
