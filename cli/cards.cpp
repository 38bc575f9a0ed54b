// korvilen-chart --cards and --card NAME: the card index read, never written.
#include "cards/exchange.h"
#include "cards/fold.h"
#include "cards/store.h"
#include "calculation/years_text.h"
#include "cli/chart_cli.h"

#include <vector>

namespace korvilen::cli {
namespace {

// "Анна — 15.05.1980, 9:00—11:00, Ж, группа «Клиенты»"
std::string CardLine(const cards::Card& c) {
    std::string line = c.name + " — " + cards::BirthDateText(c.birth) + ", " + std::string(HourListText(c.birth.hour)) +
                       ", " + std::string(cards::SexText(c.birth.sex));
    // A card without a group ends at the sex, with no trailing comma.
    if (!c.group.empty()) line += ", группа «" + c.group + "»";
    return line;
}

// The cards a name means: those of that name when case and ё/е are ignored,
// else those whose names contain it.
std::vector<const cards::Card*> Named(const std::vector<cards::Card>& all, std::string_view name) {
    const std::string wanted = cards::FoldForSearch(name);
    std::vector<const cards::Card*> whole, part;
    for (const cards::Card& c : all) {
        const std::string folded = cards::FoldForSearch(c.name);
        // An exact match goes only to whole, never also to part, so a name equal to one card's and
        // contained in another's counts once.
        if (folded == wanted) whole.push_back(&c);
        else if (folded.find(wanted) != std::string::npos) part.push_back(&c);
    }
    // Containment is used only when no name matches exactly: for "Анна" with cards "Анна" and
    // "Анна Мария" only the first comes back. The pointers point into all and hold only while that
    // vector lives unchanged.
    return whole.empty() ? part : whole;
}

// The chart of a card, as ChartOfCard gives it, its warning on the error
// output. With years, the chart in time follows as for a chart given by its
// fields.
int PrintCard(const cards::Card& card, bool json, bool extended, std::optional<YearRange> years, ByteSink& out,
              ByteSink& err) {
    // The clock entry is converted again now, so the chart printed can differ from the stored
    // birth; the warning says why, on the error output, before the chart.
    const CardChart chart = ChartOfCard(card);
    if (!chart.warning.empty()) Say(err, chart.warning);
    const ChartInput& birth = chart.birth;
    const std::optional<birth_time::BirthTimeResult>& clock = chart.clock;
    CollectingView view;
    std::optional<DetailedChart> detail;
    std::optional<ChartYears> chartYears;
    // A stored card is a good chart: its date was checked when it was saved.
    if (!(years ? CalculateDetailed(birth, view, detail, chartYears) : CalculateDetailed(birth, view, detail)))
        return 1;
    std::string text;
    // Each addition below drops the closing brace of the object so far and brings its own, so the
    // order birth_time, extended, years, card keeps the card as the last member.
    if (json) {
        AppendChartJson(text, birth, view);
        if (clock) {
            text.pop_back();
            text += ",\"birth_time\":";
            AppendBirthTimeJson(text, *clock);
            text += '}';
        }
        if (extended) {
            text.pop_back();
            AppendExtendedTail(text, detail);
        }
        if (years) {
            text.pop_back();
            AppendYearsTail(text, chartYears, *years);
        }
        text.pop_back();  // the card goes in as the last member
        text += ",\"card\":";
        cards::AppendCardJson(text, card, true);
        text += "}\n";
    } else {
        text = "Карточка: " + CardLine(card) + "\n";
        if (!card.notes.empty()) text += "Заметки: " + card.notes + "\n";
        text += '\n';
        if (clock) {
            birth_time::AppendStepsText(text, *clock);
            text += '\n';
        }
        AppendChartText(text, birth, view, detail);
        // With years asked but no years computed, the text simply has no years section.
        if (years && chartYears) {
            text += '\n';
            AppendYearsText(text, *chartYears, *years);
        }
    }
    // The whole output is built first and written in one call, so a throw while building it writes
    // nothing to out.
    out.Write(text);
    return 0;
}

}  // namespace

CardChart ChartOfCard(const cards::Card& card) {
    // Starts from the stored birth with no clock result and no warning; a card without a clock
    // entry goes back as it is.
    CardChart chart{card.birth, std::nullopt, {}};
    if (!card.clock) return chart;
    try {
        // The clock result is stored before ChartInputOf runs, so if that call throws, the chart
        // keeps the clock result while the birth stays the card's.
        chart.clock = birth_time::Convert(*card.clock);
        chart.birth = birth_time::ChartInputOf(*chart.clock, card.birth.sex);
    } catch (const birth_time::BirthTimeError& e) {
        chart.warning = "время по часам карточки не пересчитано (" + std::string(e.what()) + "); карта — сохраненная в карточке";
        return chart;
    }
    // Only a recomputed birth that differs from the stored one adds a warning, naming the new date
    // and hour list.
    if (!(chart.birth == card.birth))
        chart.warning = "по нынешней базе часовых поясов время по часам дает другую карту, чем сохраненная в карточке: " +
                        cards::BirthDateText(chart.birth) + ", " + std::string(HourListText(chart.birth.hour));
    return chart;
}

CardFound FindCard(std::string_view name, const cards::Environment& env) {
    CardFound found;
    const std::optional<std::string> path = cards::CardsFilePath(env);
    // No place for the index is status 3, the same as an unreadable file.
    if (!path) {
        found.error = "картотека не найдена: не заданы ни XDG_DATA_HOME, ни HOME";
        found.status = 3;
        return found;
    }
    std::vector<cards::Card> all;
    try {
        all = cards::ReadCards(*path);
    } catch (const cards::CardsError& e) {
        found.error = e.what();
        found.status = 3;
        return found;
    }
    const std::vector<const cards::Card*> named = Named(all, name);
    if (named.empty()) {
        found.error = "в картотеке «" + *path + "» нет карточки «" + std::string(name) + "»";
        found.status = 1;
    } else if (named.size() > 1) {
        found.error = "под именем «" + std::string(name) + "» в картотеке несколько карточек (" +
                      std::to_string(named.size()) + "); уточните имя:";
        for (const cards::Card* c : named) found.error += "\n  " + CardLine(*c);
        found.status = 1;
    } else {
        // The card is copied out because all, which the pointers point into, ends with this call.
        found.card = *named.front();
    }
    return found;
}

std::optional<int> RunCardsCommand(std::span<const std::string_view> args, ByteSink& out, ByteSink& err,
                                   const cards::Environment& env) {
    bool list = false, json = false, extended = false, others = false;
    std::optional<std::string_view> name, yearsText;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--cards") {
            list = true;
        } else if (args[i] == "--card") {
            if (i + 1 == args.size()) {
                Say(err, "--card needs the card's name; see korvilen-chart --help");
                return 2;
            }
            name = args[++i];
        } else if (args[i] == "--json") {
            json = true;
        } else if (args[i] == "--extended") {
            extended = true;
        } else if (args[i] == "--years") {
            // A trailing --years leaves the text set but empty, so the range check below decides
            // it.
            yearsText = i + 1 < args.size() ? args[++i] : std::string_view();
        } else if (args[i].starts_with("--years=")) {
            // 8 is the length of "--years=".
            yearsText = args[i].substr(8);
        } else {
            others = true;
        }
    }
    // Arguments are only judged once --cards or --card is present; otherwise the caller goes on to
    // its other commands.
    if (!list && !name) return std::nullopt;
    if (others) {
        Say(err, "--cards and --card NAME take no other arguments but --json, --extended and --years;"
                 " see korvilen-chart --help");
        return 2;
    }
    // For example, --card Анна --extended without --json, or --cards with --json, is status 2.
    if ((list && name) || (list && (json || extended || yearsText)) || (extended && !json)) {
        Say(err, "use --cards alone, or --card NAME with --json (and --extended) or --years;"
                 " see korvilen-chart --help");
        return 2;
    }
    std::optional<YearRange> years;
    if (yearsText) {
        years = ParseYearRange(*yearsText);
        if (!years) {
            Say(err, "--years takes FROM-TO or YEAR within 1924-2100; see korvilen-chart --help");
            return 2;
        }
    }
    // Each card becomes one JSON line; an empty index gives empty output and status 0.
    if (list) {
        const std::optional<std::string> path = cards::CardsFilePath(env);
        if (!path) {
            Say(err, "картотека не найдена: не заданы ни XDG_DATA_HOME, ни HOME");
            return 3;
        }
        std::vector<cards::Card> all;
        try {
            all = cards::ReadCards(*path);
        } catch (const cards::CardsError& e) {
            Say(err, e.what());
            return 3;
        }
        std::string text;
        for (const cards::Card& c : all) {
            cards::AppendCardJson(text, c, true);
            text += '\n';
        }
        out.Write(text);
        return 0;
    }
    // Here name is set, since list is false and the check above returned for neither.
    const CardFound found = FindCard(*name, env);
    if (!found.card) {
        Say(err, found.error);
        return found.status;
    }
    return PrintCard(*found.card, json, extended, years, out, err);
}

}  // namespace korvilen::cli
