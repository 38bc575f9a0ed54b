// korvilen-chart: the birth chart as a command (see --help).
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "cli/chart_cli.h"

int main(int argc, char** argv) {
    using namespace korvilen::cli;
    std::vector<std::string_view> args(argv + 1, argv + argc);
    FdSource in(STDIN_FILENO);
    FdSink out(STDOUT_FILENO);
    FdSink err(STDERR_FILENO);
    try {
        return RunCommand(args, in, out, err,
                          HelpLanguageOf(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")));
    } catch (const std::exception& e) {
        // A failed read or write (a closed pipe, a full disk).
        try {
            err.Write(std::string("korvilen-chart: ") + e.what() + "\n");
        } catch (...) {
        }
        return 3;
    }
}
