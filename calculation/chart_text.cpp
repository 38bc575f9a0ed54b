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
    // Searched in order: stems, then branches, then trigrams; the first picture name that matches
    // wins.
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
    // Uses the first Gua row whose direction picture matches, and lists its directions with
    // separators between them.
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
    // A picture no row names is written as it stands.
    out += picture;
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), i.e. code points: "мая" is
// six bytes and three characters.
std::size_t CodePoints(std::string_view utf8) noexcept {
    std::size_t n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Appends text and pads it with spaces to width characters.
void Cell(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    // A text already at or past the width gets no padding and is not cut.
    for (std::size_t n = CodePoints(text); n < width; ++n) out += ' ';
}

// Drops the padding left by the last cells, so no line ends in spaces.
void TrimLine(std::string& out) {
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += '\n';
}

}  // namespace

std::size_t Columns(std::string_view utf8) noexcept {
    std::size_t n = 0;
    for (char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        // Lead bytes E3 to E9 begin the three-byte sequences of U+3000 to U+9FFF, counted as two
        // columns: "壬辰" is six bytes and four columns, while a two-byte Cyrillic letter counts
        // one.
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
    // A month outside 1..12 writes no name, leaving only the two spaces between day and year.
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
    // Sex 1 is male; any other value prints female.
    out += in.sex == 1 ? "   Пол: М" : "   Пол: Ж";
}

void AppendBirthSummary(std::string& out, const ChartInput& in) {
    AppendDate(out, in);
    out += ", ";
    out += HourListText(in.hour);
    out += in.sex == 1 ? ", мужчина" : ", женщина";
}

std::string DaysText(int days) {
    // Russian plural by the last two digits: 11 to 14 take "дней" whatever the last digit is. For
    // example, 21 gives "день", 22 "дня", 25 "дней" and 112 "дней".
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
    // Indexed by DetailLine's value, so the rows must stay in the enum's order.
    constexpr std::array<CaptionRow, DetailLineCount> captions{{
        {"Небесный ствол и его божество", &TenGodsTerm},
        {"Земная ветвь", nullptr},
        {HiddenStemsTerm.ru, &HiddenStemsTerm},
        {"Стадия жизни ствола дня", &LifeStagesTerm},
        {NayinTerm.ru, &NayinTerm},
    }};
    const CaptionRow& row = captions[static_cast<std::size_t>(line)];
    // A row with a term gets that term's characters in parentheses; the branch line has none.
    return row.term ? TermText(row.words, row.term->hanzi) : std::string(row.words);
}

DetailedTable TabulateDetailed(const DetailedChart& d) {
    // "丙 Бин — Непрямая печать (偏印)"
    const auto stemWithGod = [](int gan, const Term& god) {
        // Stems are numbered from 1, so the table row is gan - 1; the same holds for branches
        // below.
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
        // A pillar with no stem god is shown as DayMaster.
        at(table, DetailLine::Stem, i).push_back(stemWithGod(p.gan, p.stemGod ? Describe(*p.stemGod) : DayMaster));
        at(table, DetailLine::Branch, i).push_back(std::string(zhi.glyph) + ' ' + std::string(NameOf(zhi.label)));
        // Each hidden stem becomes its own line of the cell, so the cell can have one to three
        // lines.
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
    // The width is taken in columns, not bytes or code points, because the captions carry Chinese
    // characters.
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
                // Only a cell's first line carries the caption; later lines pad an empty caption
                // so that their text lines up under the first. The extra column leaves a space
                // after the colon.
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
    // With no luck start, the days part reads "нет", but the window's age still follows.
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

std::vector<TextLine> ChartTextLines(const ChartInput& in, const CollectingView& v) {
    // Each cell's text is the last text collected for that widget.
    const auto text = [&v](W w) { return std::string(v[w].text); };
    // A cell padded to width characters, then `after` spaces more.
    const auto cell = [](std::string t, std::size_t width = 0, std::size_t after = 0) {
        return TextCell{std::move(t), width, after, 1};
    };
    std::vector<TextLine> lines;
    const auto line = [&lines](std::vector<TextCell> cells, std::size_t indent = 0, bool header = false) {
        lines.push_back(TextLine{indent, header, std::move(cells)});
    };
    const auto blank = [&lines] { lines.push_back(TextLine{}); };

    std::string input;
    AppendInputLine(input, in);
    line({cell(input)});
    blank();

    constexpr std::size_t Caption = 32;
    line({cell("Китайский лунный календарь:", Caption), cell(text(W::Label_YLunarAnimal))});
    line({cell("Китайский солнечный календарь:", Caption), cell(text(W::Label_YSolarAnimal))});
    blank();

    // The pillar table: a label and the character of its picture per cell.
    constexpr std::size_t RowCaption = 17;
    constexpr std::size_t PillarLabel = 15;  // then the character, two columns wide, and a gap
    struct PillarColumn {
        W gan, ganImage, zhi, zhiImage;
    };
    // Must stay in PillarCaptions' order, because the header loop below takes its captions from
    // there.
    constexpr std::array<PillarColumn, 4> pillars{{  // in the order of PillarCaptions
        {W::Label_HourGan, W::Image_Hgan, W::Label_HourZhi, W::Image_Hzhi},
        {W::Label_DayGan, W::Image_Dgan, W::Label_DayZhi, W::Image_Dzhi},
        {W::Label_Mgan, W::Image_Mgan, W::Label_Mzhi, W::Image_Mzhi},
        {W::Label_YSolarGan, W::Image_YSolarGan, W::Label_YSolarZhi, W::Image_YSolarZhi},
    }};
    std::vector<TextCell> header{cell("", RowCaption)};
    for (const std::string_view caption : PillarCaptions) {
        // The header spans the label and the character below it: the label's 15 columns plus 4 for
        // the two-column character and its two-space gap.
        TextCell c = cell(std::string(caption) + ':', PillarLabel + 4);
        c.span = 2;  // over the label and the character
        header.push_back(std::move(c));
    }
    line(std::move(header), 0, true);
    const auto pillarRow = [&](std::string_view caption, bool stems) {
        std::vector<TextCell> cells{cell(std::string(caption), RowCaption)};
        for (const PillarColumn& p : pillars) {
            cells.push_back(cell(text(stems ? p.gan : p.zhi), PillarLabel));
            // The image widget's text is a picture name; PictureGlyph turns it into its character,
            // followed by two spaces.
            cells.push_back(cell(std::string(PictureGlyph(text(stems ? p.ganImage : p.zhiImage))), 0, 2));
        }
        line(std::move(cells));
    };
    pillarRow("Небесный ствол:", true);
    pillarRow("Земная ветвь:", false);
    blank();

    constexpr std::size_t GuaCaption = 27;
    line({cell("Гуа:", GuaCaption), cell(text(W::Label_Gua))});
    line({cell("Триграмма:", GuaCaption), cell(text(W::Label_Bagua), 0, 2),
          cell(std::string(PictureGlyph(text(W::Image_Bagua))))});
    std::string directions;
    AppendFavourableDirections(directions, text(W::Image1));
    line({cell("Благоприятные направления:", GuaCaption), cell(directions)});
    blank();

    line({cell("Стихия личности: " + text(W::Label_Element) + ' ' + text(W::Label_Elstad))});
    constexpr std::array<W, 5> counts{W::Label_MetalFr, W::Label_WaterFr, W::Label_EarthFr,
                                      W::Label_FireFr, W::Label_WoodFr};
    constexpr std::array<W, 5> relations{W::Label_E1, W::Label_E2, W::Label_E3, W::Label_E4,
                                         W::Label_E5};
    // Five rows, one per element count and relation; the yin and yang counts fill the first column
    // of only the first two rows. The rows are indented by two.
    for (std::size_t row = 0; row < 5; ++row)
        line({cell(row == 0 ? text(W::Label_YinFr) : row == 1 ? text(W::Label_YangFr) : "", 14),
              cell(text(counts[row]), 16), cell(text(relations[row]))},
             2);
    blank();

    constexpr std::size_t Luck = 15;
    line({cell("Столпы удачи")});
    // Three rows of luck pillars; only the age row has a caption.
    for (const auto* row : {&LuckAgeLabels, &LuckStemLabels, &LuckBranchLabels}) {
        std::vector<TextCell> cells{cell(row == &LuckAgeLabels ? "В о з р а с т:" : "", RowCaption)};
        for (W w : *row) cells.push_back(cell(text(w), Luck));
        line(std::move(cells));
    }
    return lines;
}

void AppendTextLines(std::string& out, std::span<const TextLine> lines) {
    for (const TextLine& l : lines) {
        out.append(l.indent, ' ');
        for (const TextCell& c : l.cells) {
            Cell(out, c.text, c.width);
            out.append(c.after, ' ');
        }
        TrimLine(out);
    }
}

void AppendHtmlEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
}

void AppendHtmlLines(std::string& out, std::span<const TextLine> lines) {
    // A line of one cell is a paragraph; lines of several cells that follow
    // each other are the rows of one table, as wide as its widest row.
    for (std::size_t i = 0; i < lines.size();) {
        const TextLine& first = lines[i];
        if (first.cells.empty()) {
            ++i;
            continue;
        }
        // Single-cell lines become paragraphs, even between table rows, which ends the run of
        // rows.
        if (first.cells.size() == 1) {
            out += "<p>";
            AppendHtmlEscaped(out, first.cells.front().text);
            out += "</p>\n";
            ++i;
            continue;
        }
        std::size_t end = i;
        std::size_t columns = 0;
        // Gathers the run of consecutive multi-cell lines; the table's width is the largest sum of
        // spans among them.
        for (; end < lines.size() && lines[end].cells.size() > 1; ++end) {
            std::size_t n = 0;
            for (const TextCell& c : lines[end].cells) n += c.span;
            columns = std::max(columns, n);
        }
        out += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n";
        for (; i < end; ++i) {
            const std::string_view tag = lines[i].header ? "th" : "td";
            out += "<tr>";
            std::size_t n = 0;
            for (const TextCell& c : lines[i].cells) {
                out += '<';
                out += tag;
                if (c.span > 1) out += " colspan=\"" + std::to_string(c.span) + '"';
                out += '>';
                AppendHtmlEscaped(out, c.text);
                out += "</";
                out += tag;
                out += '>';
                n += c.span;
            }
            // Short rows are filled with empty cells. In the Gua area, the trigram row has three
            // cells and the other two rows have two, so each of those gets one empty cell.
            for (; n < columns; ++n) out += "<td></td>";
            out += "</tr>\n";
        }
        out += "</table>\n";
    }
}

void AppendChartText(std::string& out, const ChartInput& in, const CollectingView& v,
                     const std::optional<DetailedChart>& detail) {
    AppendTextLines(out, ChartTextLines(in, v));
    if (detail) {
        out += '\n';
        // The window's first age label is passed as the start age to compare with the count in
        // days.
        AppendDetailedText(out, *detail, v[W::Label_Age1].text);
    }
}

void AppendDetailedHtml(std::string& out, const DetailedChart& detail) {
    const DetailedTable table = TabulateDetailed(detail);
    // An empty corner cell above the captions' column.
    out += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n<tr><th></th>";
    for (std::size_t c = 0; c < table.pillars.size(); ++c) {
        out += "<th>";
        AppendHtmlEscaped(out, PillarCaptions[c]);
        out += ' ';
        AppendHtmlEscaped(out, table.pillars[c]);
        out += "</th>";
    }
    out += "</tr>\n";
    for (std::size_t line = 0; line < DetailLineCount; ++line) {
        const auto row = static_cast<DetailLine>(line);
        out += "<tr><th align=\"left\">";
        AppendHtmlEscaped(out, DetailLineCaption(row));
        out += "</th>";
        for (std::size_t c = 0; c < table.pillars.size(); ++c) {
            out += "<td>";
            std::string_view separator;
            for (const std::string& text : table.Cell(row, c)) {
                out += separator;
                AppendHtmlEscaped(out, text);
                // The lines of one cell, the hidden stems for example, are split by line breaks
                // within a single cell.
                separator = "<br>";
            }
            out += "</td>";
        }
        out += "</tr>\n";
    }
    out += "</table>\n";
}

}  // namespace korvilen
