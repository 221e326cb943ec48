/*
 * Hands the arguments after the program name to the parser and returns the run's result as the
 * exit status.
 */
#include <string>
#include <vector>

#include "app/runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return orin::app::Run(orin::app::ParseArgs(args));
}
