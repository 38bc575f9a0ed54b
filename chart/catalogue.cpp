/*
 * Turns the fixed tables into display text: colour names, dates as day.month.year and the line
 * naming a Chinese year. YearLine and YearColour both derive everything from YearPillar of the
 * same Gregorian year, so a line's words and its font colour agree.
 */
#include "chart/catalogue.h"

namespace korvilen {

std::string_view ColourName(Colour c) noexcept {
    switch (c) {
    case Colour::clBlack: return "clBlack";
    case Colour::clMaroon: return "clMaroon";
    case Colour::clGreen: return "clGreen";
    case Colour::clNavy: return "clNavy";
    case Colour::clPurple: return "clPurple";
    case Colour::clTeal: return "clTeal";
    case Colour::clSilver: return "clSilver";
    case Colour::clRed: return "clRed";
    case Colour::clBlue: return "clBlue";
    case Colour::clWhite: return "clWhite";
    }
    // An empty view for any Colour value that is none of the ten named ones.
    return {};
}

void FormatDate(TextBuffer& out, std::chrono::year_month_day d) {
    const auto month = static_cast<unsigned>(d.month());
    out << static_cast<unsigned>(d.day()) << "." << (month < 10 ? "0" : "") << month << "."
        << static_cast<unsigned>(static_cast<int>(d.year()));
}

Colour YearColour(int y) noexcept {
    // The colour follows the stem's element, not the branch's: 1923 gives stem 10, element Water,
    // whose row holds clBlack.
    return Describe(GanTable[static_cast<std::size_t>(YearPillar(y).gan - 1)].element).colour;
}

void YearLine(TextBuffer& out, int y, std::chrono::year_month_day first,
              std::chrono::year_month_day last) {
    const Pillar p = YearPillar(y);
    const GanRow& gan = GanTable[static_cast<std::size_t>(p.gan - 1)];
    const ZhiRow& zhi = ZhiTable[static_cast<std::size_t>(p.zhi - 1)];
    const ElementRow& element = Describe(gan.element);
    // Both year tables have always called the 1999 Rabbit a hare.
    const std::string_view animal = y == 1999 ? "Зайца" : zhi.animal;
    // The branch's gender picks the adjective that agrees with the animal: for 1923, branch 12 is
    // feminine, so the feminine form of the Water adjective comes first.
    out << "Год "
        << (zhi.gender == Gender::Feminine ? element.adjectiveFeminine : element.adjectiveMasculine)
        << " (" << element.word << ") " << animal << " (";
    FormatDate(out, first);
    out << "\u2014";
    FormatDate(out, last);
    out << ")";
}

}  // namespace korvilen
