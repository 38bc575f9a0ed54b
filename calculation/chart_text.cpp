// The chart as readable text, laid out like the main window: the year lines,
// the pillar table (hour, day, month, year), the Gua area, the element area
// and the luck pillars.
#include "calculation/chart_text.h"

#include <algorithm>
#include <array>

#include "chart/catalogue.h"
#include "readings/gua.h"
#include "readings/luck_pillars.h"

namespace korvilen {
namespace {

using W = WidgetId;

// The sign a picture shows ("GAN_06" -> 己, "T_KAN" -> ☵); anything unknown
// is shown by its picture name.
std::string_view PictureGlyph(std::string_view name) {
    for (const GanRow& g : GanTable)
        if (g.picture == name) return g.glyph;
    for (const ZhiRow& z : ZhiTable)
        if (z.picture == name) return z.glyph;
    for (const GuaRow& row : GuaTable)
        if (row.trigramPicture == name) return row.trigramGlyph;
    return name;
}

// "ЮВ, В, Ю, С": the favourable directions a direction picture marks, by their numbers.
void AppendFavourableDirections(std::string& out, std::string_view picture) {
    for (const GuaRow& row : GuaTable) {
        if (row.directionPicture != picture) continue;
        std::string_view separator;
        for (const Compass c : Directions(row, true)) {
            out += separator;
            out += CompassTable[static_cast<std::size_t>(c)].letters;
            separator = ", ";
        }
        return;
    }
    out += picture;
}

std::size_t CodePoints(std::string_view utf8) noexcept {
    std::size_t n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Appends text and pads it with spaces to width characters.
void Cell(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    for (std::size_t n = CodePoints(text); n < width; ++n) out += ' ';
}

void TrimLine(std::string& out) {
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += '\n';
}

}  // namespace

std::size_t Columns(std::string_view utf8) noexcept {
    std::size_t n = 0;
    for (char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80) n += b >= 0xE3 && b <= 0xE9 ? 2 : 1;
    }
    return n;
}

void WideCell(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    for (std::size_t n = Columns(text); n < width; ++n) out += ' ';
}

namespace {

// "15 мая 1980", as the window's date lists show it.
void AppendDate(std::string& out, const ChartInput& in) {
    out += std::to_string(in.day);
    out += ' ';
    if (in.month >= 1 && in.month <= 12) out += MonthGenitiveTable[in.month - 1];
    out += ' ';
    out += std::to_string(in.year);
}

}  // namespace

void AppendInputLine(std::string& out, const ChartInput& in) {
    out += "Дата рождения: ";
    AppendDate(out, in);
    out += "   Время рождения: ";
    out += HourListText(in.hour);
    out += in.sex == 1 ? "   Пол: М" : "   Пол: Ж";
}

void AppendBirthSummary(std::string& out, const ChartInput& in) {
    AppendDate(out, in);
    out += ", ";
    out += HourListText(in.hour);
    out += in.sex == 1 ? ", мужчина" : ", женщина";
}

std::string DaysText(int days) {
    const int lastTwo = days % 100;
    const int last = days % 10;
    const std::string_view word = lastTwo >= 11 && lastTwo <= 14 ? "дней"
                                  : last == 1                    ? "день"
                                  : last >= 2 && last <= 4       ? "дня"
                                                                 : "дней";
    std::string text = std::to_string(days);
    text += ' ';
    text += word;
    return text;
}

std::string DetailLineCaption(DetailLine line) {
    struct CaptionRow {
        std::string_view words;
        const Term* term;  // its characters follow in parentheses
    };
    constexpr std::array<CaptionRow, DetailLineCount> captions{{
        {"Небесный ствол и его божество", &TenGodsTerm},
        {"Земная ветвь", nullptr},
        {HiddenStemsTerm.ru, &HiddenStemsTerm},
        {"Стадия жизни ствола дня", &LifeStagesTerm},
        {NayinTerm.ru, &NayinTerm},
    }};
    const CaptionRow& row = captions[static_cast<std::size_t>(line)];
    return row.term ? TermText(row.words, row.term->hanzi) : std::string(row.words);
}

DetailedTable TabulateDetailed(const DetailedChart& d) {
    // "丙 Бин — Непрямая печать (偏印)"
    const auto stemWithGod = [](int gan, const Term& god) {
        const GanRow& row = GanTable[static_cast<std::size_t>(gan - 1)];
        std::string text(row.glyph);
        text += ' ';
        text += NameOf(row.label);
        text += " — ";
        AppendTerm(text, god);
        return text;
    };
    const auto at = [](DetailedTable& t, DetailLine line, std::size_t pillar) -> std::vector<std::string>& {
        return t.cells[static_cast<std::size_t>(line)][pillar];
    };

    DetailedTable table;
    for (std::size_t i = 0; i < d.pillars.size(); ++i) {
        const PillarDetail& p = d.pillars[i];
        const ZhiRow& zhi = ZhiTable[static_cast<std::size_t>(p.zhi - 1)];
        table.pillars[i] = std::string(GanTable[static_cast<std::size_t>(p.gan - 1)].glyph) + std::string(zhi.glyph);
        at(table, DetailLine::Stem, i).push_back(stemWithGod(p.gan, p.stemGod ? Describe(*p.stemGod) : DayMaster));
        at(table, DetailLine::Branch, i).push_back(std::string(zhi.glyph) + ' ' + std::string(NameOf(zhi.label)));
        for (const HiddenStem& h : p.Hidden())
            at(table, DetailLine::HiddenStems, i).push_back(stemWithGod(h.gan, Describe(h.god)));
        at(table, DetailLine::Stage, i).push_back(TermText(Describe(p.stage)));
        at(table, DetailLine::Nayin, i).push_back(TermText(p.nayin.name));
    }
    return table;
}

void AppendDetailedText(std::string& out, const DetailedChart& d, std::string_view startAge) {
    const DetailedTable table = TabulateDetailed(d);
    std::array<std::string, DetailLineCount> captions;
    std::size_t width = 0;  // the widest caption and its colon, in terminal columns
    for (std::size_t line = 0; line < DetailLineCount; ++line) {
        captions[line] = DetailLineCaption(static_cast<DetailLine>(line)) + ':';
        width = std::max(width, Columns(captions[line]));
    }

    out += "Подробная карта\n";
    for (std::size_t pillar = 0; pillar < table.pillars.size(); ++pillar) {
        out += '\n';
        out += PillarCaptions[pillar];
        out += ": ";
        out += table.pillars[pillar];
        out += '\n';
        for (std::size_t line = 0; line < DetailLineCount; ++line) {
            bool first = true;
            for (const std::string& text : table.Cell(static_cast<DetailLine>(line), pillar)) {
                out += "  ";
                WideCell(out, first ? captions[line] : std::string_view(), width + 1);
                first = false;
                out += text;
                out += '\n';
            }
        }
    }
    out += "\nНачало столпов удачи по дням: ";
    out += LuckStartText(d, startAge);
    out += '\n';
}

std::string LuckStartText(const DetailedChart& d, std::string_view startAge) {
    std::string text;
    if (d.luckStart) {
        text += DaysText(d.luckStart->days);
        text += " — ";
        TextBuffer age;
        FormatLuckStart(age, *d.luckStart);
        text += age.view();
    } else {
        text += "нет";
    }
    text += " (возраст в главном окне: ";
    text += startAge;
    text += ')';
    return text;
}

void AppendChartText(std::string& out, const ChartInput& in, const CollectingView& v,
                     const std::optional<DetailedChart>& detail) {
    const auto text = [&v](W w) -> std::string_view { return v[w].text; };

    AppendInputLine(out, in);
    out += "\n\n";

    constexpr std::size_t Caption = 32;
    Cell(out, "Китайский лунный календарь:", Caption);
    out += text(W::Label_YLunarAnimal);
    out += '\n';
    Cell(out, "Китайский солнечный календарь:", Caption);
    out += text(W::Label_YSolarAnimal);
    out += "\n\n";

    // The pillar table: a label and the character of its picture per cell.
    constexpr std::size_t RowCaption = 17;
    constexpr std::size_t PillarLabel = 15;  // then the character, two columns wide, and a gap
    struct PillarColumn {
        W gan, ganImage, zhi, zhiImage;
    };
    constexpr std::array<PillarColumn, 4> pillars{{  // in the order of PillarCaptions
        {W::Label_HourGan, W::Image_Hgan, W::Label_HourZhi, W::Image_Hzhi},
        {W::Label_DayGan, W::Image_Dgan, W::Label_DayZhi, W::Image_Dzhi},
        {W::Label_Mgan, W::Image_Mgan, W::Label_Mzhi, W::Image_Mzhi},
        {W::Label_YSolarGan, W::Image_YSolarGan, W::Label_YSolarZhi, W::Image_YSolarZhi},
    }};
    Cell(out, "", RowCaption);
    for (const std::string_view caption : PillarCaptions) Cell(out, std::string(caption) + ':', PillarLabel + 4);
    TrimLine(out);
    const auto pillarRow = [&](std::string_view caption, bool stems) {
        Cell(out, caption, RowCaption);
        for (const PillarColumn& p : pillars) {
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
    AppendFavourableDirections(out, text(W::Image1));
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
    for (std::size_t row = 0; row < 5; ++row) {
        out += "  ";
        Cell(out, row == 0 ? text(W::Label_YinFr) : row == 1 ? text(W::Label_YangFr) : "", 14);
        Cell(out, text(counts[row]), 16);
        out += text(relations[row]);
        TrimLine(out);
    }
    out += '\n';

    constexpr std::size_t Luck = 15;
    out += "Столпы удачи\n";
    for (const auto* row : {&LuckAgeLabels, &LuckStemLabels, &LuckBranchLabels}) {
        Cell(out, row == &LuckAgeLabels ? "В о з р а с т:" : "", RowCaption);
        for (W w : *row) Cell(out, text(w), Luck);
        TrimLine(out);
    }

    if (detail) {
        out += '\n';
        AppendDetailedText(out, *detail, text(W::Label_Age1));
    }
}

}  // namespace korvilen
