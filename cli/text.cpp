// The chart as readable text, laid out like the main window: the year lines,
// the pillar table (hour, day, month, year), the Gua area, the element area
// and the luck pillars.
#include <array>
#include <charconv>

#include "cli/chart_cli.h"

namespace korvilen::cli {
namespace {

using W = WidgetId;

// The Chinese characters that the stem and branch pictures show.
constexpr std::array<std::string_view, 10> StemGlyphs{"甲", "乙", "丙", "丁", "戊",
                                                       "己", "庚", "辛", "壬", "癸"};
// ZHI_01 to ZHI_12 map to indexes 0 to 11 in this order, so reordering the array changes every
// branch character shown; StemGlyphs is read the same way for GAN_01 to GAN_10.
constexpr std::array<std::string_view, 12> BranchGlyphs{"子", "丑", "寅", "卯", "辰", "巳",
                                                         "午", "未", "申", "酉", "戌", "亥"};

// Pairs a trigram picture name with the character printed for it; PictureGlyph compares the whole
// name, so only an exact match is replaced.
struct TrigramGlyph {
    std::string_view picture;
    std::string_view glyph;
};
// Searched in order by picture name; a name not listed is printed as the name itself.
constexpr std::array<TrigramGlyph, 8> TrigramGlyphs{{
    {"T_KAN", "☵"}, {"T_KUN", "☷"}, {"T_ZHEN", "☳"}, {"T_XUN", "☴"},
    {"T_QIAN", "☰"}, {"T_DUI", "☱"}, {"T_GEN", "☶"}, {"T_LI", "☲"},
}};

// The favourable directions that each direction picture marks, numbered 1 to 4.
struct Directions {
    std::string_view picture;
    std::string_view favourable;
};
// Looked up by the exact text of the Image1 widget in AppendChartText; a picture not listed here
// is printed under its own name.
constexpr std::array<Directions, 8> FavourableDirections{{
    {"GUA_1", "ЮВ, В, Ю, С"},
    {"GUA_2", "СВ, З, СЗ, ЮЗ"},
    {"GUA_3", "Ю, С, ЮВ, В"},
    {"GUA_4", "С, Ю, В, ЮВ"},
    {"GUA_6", "З, СВ, ЮЗ, СЗ"},
    {"GUA_7", "СЗ, ЮЗ, СВ, З"},
    {"GUA_8", "ЮЗ, СЗ, З, СВ"},
    {"GUA_9", "В, ЮВ, С, Ю"},
}};

// "GAN_06" -> 己; anything unknown is shown by its picture name.
std::string_view PictureGlyph(std::string_view name) {
    // Yields 0 unless every character is a decimal digit, e.g. "06" gives 6 but "6a" gives 0; 0
    // then fails the range checks below.
    const auto number = [](std::string_view digits) {
        unsigned v = 0;
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        return ec == std::errc{} && p == digits.data() + digits.size() ? v : 0u;
    };
    // Only six-character names qualify, so the number always has two digits: "GAN_10" gives
    // StemGlyphs[9], while "GAN_1" or "GAN_11" falls through to the trigram search and comes back
    // unchanged.
    if (name.size() == 6 && name.substr(0, 4) == "GAN_") {
        const unsigned n = number(name.substr(4));
        if (n >= 1 && n <= StemGlyphs.size()) return StemGlyphs[n - 1];
    }
    if (name.size() == 6 && name.substr(0, 4) == "ZHI_") {
        const unsigned n = number(name.substr(4));
        if (n >= 1 && n <= BranchGlyphs.size()) return BranchGlyphs[n - 1];
    }
    for (const TrigramGlyph& t : TrigramGlyphs)
        if (t.picture == name) return t.glyph;
    return name;
}

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx), so "甲" (three bytes) counts
// as one; padding therefore goes by code points, not by display width.
std::size_t CodePoints(std::string_view utf8) noexcept {
    std::size_t n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Appends text and pads it with spaces to width characters.
void Cell(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    // Text already at or past width gets no padding and is not cut, so a long value pushes the
    // following columns to the right.
    for (std::size_t n = CodePoints(text); n < width; ++n) out += ' ';
}

// Drops the spaces that Cell padding left at the line's end before closing it; trailing spaces of
// the last value itself go too.
void TrimLine(std::string& out) {
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += '\n';
}

}  // namespace

// Everything but the first row comes from the widget texts collected in v, so the output shows
// whatever the view last set; in supplies only the date, hour and sex.
void AppendChartText(std::string& out, const ChartInput& in, const CollectingView& v) {
    const auto text = [&v](W w) -> std::string_view { return v[w].text; };

    // The input row as the window's lists show it.
    constexpr std::array<std::string_view, 12> months{
        "января", "февраля", "марта", "апреля", "мая", "июня",
        "июля", "августа", "сентября", "октября", "ноября", "декабря"};
    constexpr std::array<std::string_view, 12> hours{
        "0:00—1:00", "1:00—3:00", "3:00—5:00", "5:00—7:00", "7:00—9:00", "9:00—11:00",
        "11:00—13:00", "13:00—15:00", "15:00—17:00", "17:00—19:00", "19:00—21:00", "21:00—23:00"};
    out += "Дата рождения: ";
    out += std::to_string(in.day);
    out += ' ';
    // A month outside 1 to 12 leaves the name out, giving two spaces between day and year.
    if (in.month >= 1 && in.month <= 12) out += months[in.month - 1];
    out += ' ';
    out += std::to_string(in.year);
    out += "   Время рождения: ";
    // in.hour is a two-hour period index: 1 is the first entry, 7 is "11:00—13:00"; outside 1 to
    // 12 nothing is written.
    if (in.hour >= 1 && in.hour <= 12) out += hours[in.hour - 1];
    // Any sex value other than 1 prints Ж.
    out += in.sex == 1 ? "   Пол: М\n\n" : "   Пол: Ж\n\n";

    constexpr std::size_t Caption = 32;
    Cell(out, "Китайский лунный календарь:", Caption);
    out += text(W::Label_YLunarAnimal);
    out += '\n';
    Cell(out, "Китайский солнечный календарь:", Caption);
    out += text(W::Label_YSolarAnimal);
    out += "\n\n";

    // The pillar table: a label and the character of its picture per cell.
    constexpr std::size_t RowCaption = 17;
    // Headings are padded to PillarLabel + 4, the label width plus the two-column character and
    // its two-space gap: 15 + 2 + 2 = 19, so each heading sits above its column.
    constexpr std::size_t PillarLabel = 15;  // then the character, two columns wide, and a gap
    struct Pillar {
        std::string_view heading;
        W gan, ganImage, zhi, zhiImage;
    };
    // The order of this array sets the columns from left to right.
    constexpr std::array<Pillar, 4> pillars{{
        {"ЧАС:", W::Label_HourGan, W::Image_Hgan, W::Label_HourZhi, W::Image_Hzhi},
        {"ДЕНЬ:", W::Label_DayGan, W::Image_Dgan, W::Label_DayZhi, W::Image_Dzhi},
        {"МЕСЯЦ:", W::Label_Mgan, W::Image_Mgan, W::Label_Mzhi, W::Image_Mzhi},
        {"ГОД:", W::Label_YSolarGan, W::Image_YSolarGan, W::Label_YSolarZhi, W::Image_YSolarZhi},
    }};
    // An empty caption cell shifts the headings by the width of the row captions below them.
    Cell(out, "", RowCaption);
    for (const Pillar& p : pillars) Cell(out, p.heading, PillarLabel + 4);
    TrimLine(out);
    // stems picks the gan or the zhi widgets of each pillar, so the same loop writes both rows.
    const auto pillarRow = [&](std::string_view caption, bool stems) {
        Cell(out, caption, RowCaption);
        for (const Pillar& p : pillars) {
            Cell(out, text(stems ? p.gan : p.zhi), PillarLabel);
            out += PictureGlyph(text(stems ? p.ganImage : p.zhiImage));
            out += "  ";
        }
        TrimLine(out);
    };
    pillarRow("Небесный ствол:", true);
    pillarRow("Земная ветвь:", false);
    out += '\n';

    constexpr std::size_t GuaCaption = 27;
    Cell(out, "Гуа:", GuaCaption);
    out += text(W::Label_Gua);
    out += '\n';
    Cell(out, "Триграмма:", GuaCaption);
    out += text(W::Label_Bagua);
    out += "  ";
    out += PictureGlyph(text(W::Image_Bagua));
    out += '\n';
    Cell(out, "Благоприятные направления:", GuaCaption);
    // Stays the picture name when no entry of FavourableDirections matches, so an unknown picture
    // prints as it is.
    std::string_view directions = text(W::Image1);
    for (const Directions& d : FavourableDirections)
        if (d.picture == directions) directions = d.favourable;
    out += directions;
    out += "\n\n";

    out += "Стихия личности: ";
    out += text(W::Label_Element);
    out += ' ';
    out += text(W::Label_Elstad);
    out += '\n';
    constexpr std::array<W, 5> counts{W::Label_MetalFr, W::Label_WaterFr, W::Label_EarthFr,
                                      W::Label_FireFr, W::Label_WoodFr};
    constexpr std::array<W, 5> relations{W::Label_E1, W::Label_E2, W::Label_E3, W::Label_E4,
                                         W::Label_E5};
    // Each of the five rows pairs an element count with its relation label; only the first two
    // rows carry the Yin and Yang counts, and the others get an empty 14-column cell so the
    // columns stay aligned.
    for (std::size_t row = 0; row < 5; ++row) {
        out += "  ";
        Cell(out, row == 0 ? text(W::Label_YinFr) : row == 1 ? text(W::Label_YangFr) : "", 14);
        Cell(out, text(counts[row]), 16);
        out += text(relations[row]);
        TrimLine(out);
    }
    out += '\n';

    constexpr std::size_t Luck = 15;
    constexpr std::array<W, 6> ages{W::Label_Age1, W::Label_Age2, W::Label_Age3,
                                    W::Label_Age4, W::Label_Age5, W::Label_Age6};
    constexpr std::array<W, 6> stems{W::Label_Tgan1, W::Label_Tgan2, W::Label_Tgan3,
                                     W::Label_Tgan4, W::Label_Tgan5, W::Label_Tgan6};
    constexpr std::array<W, 6> branches{W::Label_Tzhi1, W::Label_Tzhi2, W::Label_Tzhi3,
                                        W::Label_Tzhi4, W::Label_Tzhi5, W::Label_Tzhi6};
    out += "Столпы удачи\n";
    // Walks the three widget arrays by address, so the caption test compares pointers; only the
    // ages row gets a caption.
    for (const auto* row : {&ages, &stems, &branches}) {
        Cell(out, row == &ages ? "В о з р а с т:" : "", RowCaption);
        for (W w : *row) Cell(out, text(w), Luck);
        TrimLine(out);
    }
}

}  // namespace korvilen::cli
