/*
 * Turns the command-line arguments of a page request into a PageCommand, then writes that chart
 * page to a PDF without showing a window. ParsePageCommand sorts the options from the positional
 * fields and reports any problem through error and status, with no Qt involved. RunPageCommand
 * acts only on a command whose status is 0. It then starts an offscreen QGuiApplication, takes the
 * birth data from either the card or the fields, collects the page for today and saves it. Each
 * failure is printed as one "korvilen: " line, and its status becomes the exit code.
 */
#include "page_command.h"

#include "application.h"
#include "cli/chart_cli.h"
#include "page_file.h"
#include "paper/chart_page.h"
#include "today.h"

#include <QFile>
#include <QGuiApplication>

#include <array>
#include <cstdio>
#include <exception>
#include <vector>

namespace korvilen::ui {
namespace {

constexpr std::string_view Usage =
    "вызов: korvilen --pdf ФАЙЛ ДЕНЬ МЕСЯЦ ГОД ЧАС ПОЛ [--years ОТ-ДО] или korvilen --pdf ФАЙЛ --card ИМЯ [--years ОТ-ДО]";

// The fields as the Russian --help of korvilen-chart names them, in the
// order of cli::FieldRules.
constexpr std::array<std::string_view, 5> FieldNames{"ДЕНЬ", "МЕСЯЦ", "ГОД", "ЧАС", "ПОЛ"};

// Used for every usage error, so each such message ends with the usage text and gives status 2.
PageCommand Wrong(std::string error) {
    PageCommand c;
    c.error = std::move(error);
    c.error += "; ";
    c.error += Usage;
    c.status = 2;
    return c;
}

// What is wrong with the fields, in Russian.
std::string FieldError(const cli::ParseResult& r, std::span<const std::string_view> fields) {
    // The failing field's index selects its name, its rule and its text, which works because all
    // three are in the same order.
    const std::size_t i = r.field;
    std::string text(FieldNames[i]);
    if (r.problem == cli::FieldProblem::NotNumber) {
        // Index 4 is ПОЛ, so a non-numeric value gets the list of accepted codes instead of "не
        // число".
        if (i == 4) return text + " — 1 или М (мужской), 2 или Ж (женский)";
        return text + " — не число";
    }
    const cli::FieldRule& rule = cli::FieldRules[i];
    // The digits echoed only while they are short enough to read.
    if (fields[i].size() <= 12) {
        text += ' ';
        text += fields[i];
    }
    return text + " — вне пределов " + std::to_string(rule.low) + "–" + std::to_string(rule.high);
}

// The whole line goes out in a single fputs call.
void Say(std::string_view message) {
    std::string line = "korvilen: ";
    line += message;
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

}  // namespace

// The option may be anywhere among the arguments, but a look-alike such as "--pdfx" does not
// count.
bool IsPageCommand(std::span<const std::string_view> args) noexcept {
    for (const std::string_view a : args)
        if (a == "--pdf" || a.starts_with("--pdf=")) return true;
    return false;
}

PageCommand ParsePageCommand(std::span<const std::string_view> args) {
    std::optional<std::string_view> file, years, card;
    std::vector<std::string_view> fields;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // --pdf FILE or --pdf=FILE, --years FROM-TO or --years=FROM-TO, --card NAME or --card=NAME.
        const auto is = [a](std::string_view option) {
            // An exact match or the option followed by '='. Anything else starting with the option
            // name falls through to the unknown-parameter check.
            return a == option || (a.starts_with(option) && a.size() > option.size() && a[option.size()] == '=');
        };
        std::optional<std::string_view>* slot = is("--pdf")     ? &file
                                                : is("--years") ? &years
                                                : is("--card")  ? &card
                                                                : nullptr;
        if (slot) {
            // "--pdf=" yields an empty value, which the checks below reject. Without '=', the next
            // argument is taken even if it starts with '-'. If an option is repeated, the last
            // value wins.
            const std::size_t eq = a.find('=');
            if (eq != std::string_view::npos)
                *slot = a.substr(eq + 1);
            else if (i + 1 < args.size())
                *slot = args[++i];
            else
                return Wrong(std::string(a) + " — нет значения");
        } else if (a.size() > 1 && a[0] == '-' && (a[1] < '0' || a[1] > '9')) {
            return Wrong("неизвестный параметр " + std::string(a));
        } else {
            fields.push_back(a);
        }
    }
    if (!file || file->empty()) return Wrong("не указан файл после --pdf");
    if (card && card->empty()) return Wrong("не указано имя карточки после --card");
    if (card && !fields.empty()) return Wrong("карточка (--card) или поля ДЕНЬ МЕСЯЦ ГОД ЧАС ПОЛ — не то и другое");
    if (!card && fields.size() != FieldNames.size())
        return Wrong("нужны пять полей ДЕНЬ МЕСЯЦ ГОД ЧАС ПОЛ, указано: " + std::to_string(fields.size()));
    PageCommand c;
    c.file = *file;
    if (years) {
        c.years = cli::ParseYearRange(*years);
        // The range is checked even when a card is given.
        if (!c.years) return Wrong("--years — ОТ-ДО или ГОД в пределах 1924–2100");
    }
    if (card) {
        c.card = std::string(*card);
        return c;
    }
    const cli::ParseResult r = cli::ParseFields(fields);
    // A bad field gives status 1 and no usage text, unlike the errors from Wrong.
    if (!r.input) {
        c.error = FieldError(r, fields);
        c.status = 1;
        return c;
    }
    c.input = r.input;
    return c;
}

int RunPageCommand(int argc, char* argv[]) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const PageCommand command = ParsePageCommand(args);
    if (command.status != 0) {
        Say(command.error);
        return command.status;
    }
    // No display is needed, whatever the session has: the page is drawn
    // offscreen, and Qt takes none of its options from the page's arguments.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KeepNoSettings();
    int qtArgc = 1;
    // Qt sees only the program name, with argv's terminating null.
    std::array<char*, 2> qtArgv{argv[0], nullptr};
    QGuiApplication app(qtArgc, qtArgv.data());

    paper::PageSource source{std::nullopt, {}, command.years};
    ChartInput in{};
    if (command.card) {
        // The card as korvilen-chart --card finds it, its chart as that gives it.
        const cli::CardFound found = cli::FindCard(*command.card);
        // FindCard's own status, such as several cards of one name, becomes the exit code.
        if (!found.card) {
            Say(found.error);
            return found.status;
        }
        cli::CardChart chart = cli::ChartOfCard(*found.card);
        if (!chart.warning.empty()) Say(chart.warning);
        in = chart.birth;
        source.birthTime = std::move(chart.clock);
        source.cardName = found.card->name;
    } else {
        in = *command.input;
    }
    const auto page = paper::CollectChartPage(in, Today(), source);
    if (!page) {
        // The date is shown with the month zero-padded but not the day, e.g. 31, 2, 1990 gives
        // "31.02.1990".
        Say("такой даты нет: " + std::to_string(in.day) + '.' + (in.month < 10 ? "0" : "") + std::to_string(in.month) +
            '.' + std::to_string(in.year));
        return 1;
    }
    try {
        // Any std::exception from saving, such as an unwritable file, ends with status 1.
        SavePageFile(QFile::decodeName(command.file.c_str()), PageFileType::Pdf, *page);
    } catch (const std::exception& e) {
        Say(e.what());
        return 1;
    }
    return 0;
}

}  // namespace korvilen::ui
