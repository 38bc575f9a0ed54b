// korvilen-chart run in memory: its arguments and standard input in, its exit
// status and both outputs back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/chart_cli.h"

namespace korvilen::cli {

struct CommandRun {
    int status;
    std::string out, err;
};

inline CommandRun Command(std::vector<std::string_view> args, std::string_view input = {}) {
    MemorySource in(input);
    StringSink out, err;
    const int status = RunCommand(args, in, out, err);
    return {status, out.text, err.text};
}

}  // namespace korvilen::cli
