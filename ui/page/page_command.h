// korvilen --pdf FILE DAY MONTH YEAR HOUR SEX [--years FROM-TO] and
// korvilen --pdf FILE --card NAME [--years FROM-TO]: the chart's page written
// to a PDF without a window, for scripts.
//
// arguments -> ParsePageCommand (korvilen-chart's field and year rules,
// Russian messages) -> the card and its chart (korvilen-chart's --card) ->
// the offscreen platform -> CollectChartPage (today, the years) -> SavePageFile
#pragma once

#include "calculation/collecting_view.h"
#include "readings/years.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korvilen::ui {

struct PageCommand {
    std::string file;
    std::optional<ChartInput> input;
    std::optional<std::string> card;  // the card's name, instead of the fields
    std::optional<YearRange> years;
    std::string error;  // in Russian, for the error output after "korvilen: "
    int status = 0;     // 0: ready to write; 1: a field out of its rules; 2: wrong usage
};

// Whether the program is asked for a page (--pdf among the arguments, the
// program's name left out) rather than for its window.
bool IsPageCommand(std::span<const std::string_view> args) noexcept;
// The arguments of a page command, the program's name left out.
PageCommand ParsePageCommand(std::span<const std::string_view> args);

// The whole command: writes the page, or says on the error output why not
// and leaves no file. Returns the exit status: 0 written, 1 a bad field, a
// date that does not exist, no card or several of the name, or a file that
// cannot be written, 2 wrong usage, 3 a card index that cannot be read.
int RunPageCommand(int argc, char* argv[]);

}  // namespace korvilen::ui
