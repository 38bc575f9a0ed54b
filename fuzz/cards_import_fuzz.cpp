// Fuzz target: the card index's import parser (a file chosen by the user,
// and so outside bytes).
//
// Besides the sanitizers' checks each input is held against what an import
// promises: an error or cards, never both; an error names a line or a field;
// every card read is one the index may hold (CheckCard); and the cards read,
// exported again, read back the same (so an import followed by an export
// loses nothing), CSV included without fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "cards/exchange.h"

using namespace korvilen::cards;

namespace {

[[noreturn]] void Fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "cards_import_fuzz: %s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ParsedCards parsed = ParseCardsJson(bytes);
    if (parsed.error) {
        if (!parsed.cards.empty()) Fail("cards beside an error", *parsed.error);
        const std::string& e = *parsed.error;
        if (e.find("строка ") == std::string::npos && e.find("поле «") == std::string::npos &&
            e.find("вложенность") == std::string::npos && e.find("МБ") == std::string::npos &&
            e.find("это не картотека") == std::string::npos)
            Fail("an error that names neither a line nor a field", e);
        return 0;
    }
    for (const Card& c : parsed.cards) {
        try {
            CheckCard(c);
        } catch (const CardInvalid& e) {
            Fail("a card the index may not hold", e.what());
        }
        if (c.id != 0) Fail("a number taken from the file", c.name);
    }
    const std::string again = CardsToJson(parsed.cards);
    const ParsedCards back = ParseCardsJson(again);
    if (back.error) Fail("the export of what was read does not read back", *back.error);
    if (back.cards.size() != parsed.cards.size()) Fail("the export read back has another number of cards", again);
    for (std::size_t i = 0; i < back.cards.size(); ++i) {
        const Card& a = parsed.cards[i];
        const Card& b = back.cards[i];
        if (!SameContent(a, b) || a.created != b.created || a.changed != b.changed)
            Fail("a card changed on its way out and back", a.name);
    }
    (void)CardsToCsv(parsed.cards);
    return 0;
}
