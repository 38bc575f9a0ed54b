#include "cards/location.h"

#include <cstdlib>

namespace korvilen::cards {
namespace {

// A folder named by the environment, when it is one we can trust: the XDG
// rule takes only absolute paths, so a relative one never makes the file
// depend on the current directory.
std::optional<std::string> AbsoluteFolder(std::optional<std::string> value) {
    if (!value || value->empty() || value->front() != '/') return std::nullopt;
    while (value->size() > 1 && value->back() == '/') value->pop_back();
    return value;
}

}  // namespace

std::optional<std::string> ProcessEnvironment(const char* name) {
    if (const char* value = std::getenv(name)) return std::string(value);
    return std::nullopt;
}

std::optional<std::string> CardsFilePath(const Environment& env) {
    std::optional<std::string> data = AbsoluteFolder(env("XDG_DATA_HOME"));
    if (!data) {
        const std::optional<std::string> home = AbsoluteFolder(env("HOME"));
        if (!home) return std::nullopt;
        data = (*home == "/" ? std::string() : *home) + "/.local/share";
    }
    if (*data == "/") data->clear();
    return *data + "/" + std::string(ApplicationFolder) + "/" + std::string(CardsFileName);
}

}  // namespace korvilen::cards
