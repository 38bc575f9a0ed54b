// A term of BaZi in its Chinese form and as Russian books name it. Wherever
// the program writes one it reads "Прямая печать (正印)": the Russian name,
// then the characters in brackets.
#pragma once

#include <string>
#include <string_view>

namespace korvilen {

// Where the books differ, the most common name (the help lists the others).
struct Term {
    std::string_view hanzi;
    std::string_view ru;
};

// "Прямая печать (正印)"; the second form takes a Russian wording of its own
// ("Божество ствола (十神)").
void AppendTerm(std::string& out, const Term& t);
void AppendTerm(std::string& out, std::string_view ru, std::string_view hanzi);
std::string TermText(const Term& t);
std::string TermText(std::string_view ru, std::string_view hanzi);

}  // namespace korvilen
