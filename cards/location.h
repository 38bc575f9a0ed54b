// Where the card index lives: the user's data folder by the XDG rule, the
// same file the window finds through Qt's QStandardPaths::AppDataLocation
// for the application "korvilen":
//   $XDG_DATA_HOME/korvilen/cards.sqlite, or, when XDG_DATA_HOME is unset,
//   empty or not an absolute path, $HOME/.local/share/korvilen/cards.sqlite.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korvilen::cards {

inline constexpr std::string_view ApplicationFolder = "korvilen";
inline constexpr std::string_view CardsFileName = "cards.sqlite";

// A variable of the environment, or nothing when it is unset.
using Environment = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> ProcessEnvironment(const char* name);

// The card index's path; empty when neither variable gives a folder.
std::optional<std::string> CardsFilePath(const Environment& env = ProcessEnvironment);

}  // namespace korvilen::cards
