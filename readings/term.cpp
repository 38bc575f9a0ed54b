/*
 * Formats a term as its Russian name followed by its characters in brackets, either appended to a
 * string or as a new one; the Term overloads pass on its two fields.
 */
#include "readings/term.h"

namespace korvilen {

void AppendTerm(std::string& out, std::string_view ru, std::string_view hanzi) {
    out += ru;
    out += " (";
    out += hanzi;
    out += ')';
}

void AppendTerm(std::string& out, const Term& t) { AppendTerm(out, t.ru, t.hanzi); }

std::string TermText(std::string_view ru, std::string_view hanzi) {
    std::string text;
    AppendTerm(text, ru, hanzi);
    return text;
}

std::string TermText(const Term& t) { return TermText(t.ru, t.hanzi); }

}  // namespace korvilen
