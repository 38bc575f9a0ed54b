// Cards in and out of the index as files: our JSON (export, backup and
// import), CSV for spreadsheets, and the JSON lines korvilen-chart prints.
//
// The JSON file:
//   {"format":"korvilen-cards","version":1,"cards":[
//   {"name":"Анна","birth":{"day":15,"month":5,"year":1980,"hour":6,"sex":2},
//    "clock":{"date":"1980-05-15","time":"09:30","place":"Самара","zone":"Europe/Samara",
//             "longitude":50.15,"later":false},
//    "group":"Клиенты","notes":"","created":"2024-05-01T09:30:00Z","changed":"2024-05-01T09:30:00Z"},
//   ...]}
// one card to a line; "clock" only for a card entered as a clock time.
#pragma once

#include "cards/card.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvilen::cards {

inline constexpr std::string_view ExchangeFormat = "korvilen-cards";
inline constexpr int ExchangeVersion = 1;
// A file larger than this is refused before it is read as JSON: ten thousand
// cards with long notes take a few megabytes.
inline constexpr std::size_t MaxImportBytes = std::size_t{64} << 20;

// One card as a JSON object on one line, with its number first when withId.
void AppendCardJson(std::string& out, const Card& card, bool withId);
// The whole export file, UTF-8.
std::string CardsToJson(std::span<const Card> cards);
// CSV for spreadsheets: UTF-8 with a byte order mark (so that Excel reads it
// as UTF-8), fields separated by semicolons and decimal commas, as a
// spreadsheet set up for Russian expects; lines end in CR LF.
std::string CardsToCsv(std::span<const Card> cards);

// An import file read: its cards, or what is wrong with it (naming the line
// and column, or the card and field), in Russian. Pure: bytes in, cards or
// an error out.
struct ParsedCards {
    std::vector<Card> cards;
    std::optional<std::string> error;
};
ParsedCards ParseCardsJson(std::string_view bytes);

}  // namespace korvilen::cards
