// The command line: one chart as text or JSON, the batch, the help, the version.
#include <vector>

#include "calculation/years_text.h"
#include "cli/chart_cli.h"

namespace korvilen::cli {
namespace {

// Written whole by --help or -h unless HelpLanguageOf picked Russian. It documents every form of
// the command, the JSON members and the exit statuses, so a change to options or output needs the
// matching edit here and in HelpTextRu.
constexpr std::string_view HelpText =
    "Usage: korvilen-chart [--json] [--years FROM-TO] DAY MONTH YEAR HOUR SEX\n"
    "       korvilen-chart [--json] [--years FROM-TO] [--later] --clock HH:MM\n"
    "                      --zone ZONE --longitude LON DAY MONTH YEAR SEX\n"
    "       korvilen-chart [--json] [--years FROM-TO] [--later] --clock HH:MM\n"
    "                      --place NAME DAY MONTH YEAR SEX\n"
    "       korvilen-chart --batch [--extended] [--years FROM-TO] < lines\n"
    "       korvilen-chart --batch --clock [--extended] [--years FROM-TO] [--later] < lines\n"
    "       korvilen-chart --cards\n"
    "       korvilen-chart [--json [--extended]] [--years FROM-TO] --card NAME\n"
    "       korvilen-chart --version\n"
    "\n"
    "Computes the Korvilen (BaZi) birth chart of one birth and prints it as\n"
    "Russian text laid out like the program's window, followed by the detailed\n"
    "chart (hidden stems, ten gods, stages of life, nayin, the luck start\n"
    "counted in days), or with --json as one JSON object on one line:\n"
    "  {\"in\":[D,M,Y,H,S],\"widgets\":{...},\"element_button\":\"Button_Water\"}\n"
    "where widgets maps each written widget of the window to {\"text\":...}\n"
    "(with \"color\" where the chart sets it) or {\"picture\":\"GAN_06\"}.\n"
    "\n"
    "--extended, with --json or --batch, adds the detailed chart as the last\n"
    "member of each chart's object (only the members of --years follow it):\n"
    "  \"extended\":{\"pillars\":{\"hour\":P,\"day\":P,\"month\":P,\"year\":P},\n"
    "              \"luck_start\":{\"days\":29,\"years\":9,\"months\":8,\"ru\":\"9 лет 8 мес.\"}}\n"
    "where each pillar P is\n"
    "  {\"stem\":\"乙\",\"branch\":\"酉\",\"stem_god\":\"偏财\",\n"
    "   \"hidden\":[{\"stem\":\"辛\",\"god\":\"比肩\",\"ru\":{\"stem\":\"Синь (8) - ИМ\",\"god\":\"Друг\"}}],\n"
    "   \"stage\":\"临官\",\"nayin\":\"泉中水\",\"ru\":{\"stem\":...,\"branch\":...,\"stem_god\":...,\n"
    "   \"stage\":...,\"nayin\":...}}\n"
    "with the branch's hidden stems (main qi first) and the ten gods of the\n"
    "stems against the day stem (\"日主\" for the day stem itself), the day stem's\n"
    "stage of life in the branch and the pillar's nayin; \"ru\" holds the Russian\n"
    "names. luck_start counts the days from the birth to the edge of its solar\n"
    "month in the direction of the luck pillars, three days to a year.\n"
    "\n"
    "--years FROM-TO (or --years YEAR), years within 1924-2100, adds the chart\n"
    "in time: the eight luck pillars in dates (pillar k begins at the birth\n"
    "date plus the luck start counted in days plus 10(k-1) years, and ends\n"
    "where pillar k+1 begins), the relations among the chart's own pillars,\n"
    "and the pillar of each year of the range with its ten god, hidden stems\n"
    "and relations. A year begins at the start of spring (from the program's\n"
    "table for 1924-2007, about 4 February otherwise). The luck pillar of a\n"
    "year is the one in force on its first day (0 for none: before the first\n"
    "begins, after the eighth ends); when another begins later within that\n"
    "year, it is the year's next luck pillar, and the year's relations are\n"
    "with both. The text gets a section after the detailed chart; the JSON\n"
    "(--json or --batch) gets three last members:\n"
    "  \"luck_pillars\":[{\"index\":1,\"stem\":\"庚\",\"branch\":\"辰\",\"from\":\"1983-09-15\",\n"
    "    \"to\":\"1993-09-15\",\"age\":{\"years\":3,\"months\":4},\"stem_god\":\"食神\",\n"
    "    \"relations\":[R,...],\"ru\":{\"pillar\":\"Гэн-Чэнь\",\"stem\":...,\"branch\":...,\n"
    "    \"stem_god\":...,\"age\":\"3 года 4 мес.\"}},... 8 in all],\n"
    "  \"relations\":[{\"kind\":\"combination\",\"a\":\"year\",\"b\":\"month\",\"pair\":\"巳申\"},...],\n"
    "  \"years\":[{\"year\":2026,\"stem\":\"丙\",\"branch\":\"午\",\"start\":\"2026-02-04\",\n"
    "    \"start_exact\":false,\"stem_god\":\"偏印\",\"hidden\":[...],\"luck_pillar\":5,\n"
    "    \"next_luck_pillar\":0,\"relations\":[R,...],\"ru\":{\"pillar\":\"Бин-У\",...,\n"
    "    \"start\":\"около 4 февраля\"}},...]\n"
    "where each relation R of a pillar with the chart is\n"
    "  {\"kind\":\"clash\",\"with\":\"day\",\"pair\":\"子午\"}\n"
    "kind: clash, combination, harm, punishment, trio (two branches of one\n"
    "trio, or with three characters in \"pair\" the whole trio, whose pillars\n"
    "are \"with\" and \"and\", or in the chart's own \"a\", \"b\" and \"c\"),\n"
    "stem_combination, stem_clash; with: year, month, day, hour (the chart's\n"
    "pillars), luck (the year's luck_pillar), next_luck (its next_luck_pillar).\n"
    "\"pair\" gives the characters in the order of the books' lists (子午,\n"
    "never 午子).\n"
    "\n"
    "  DAY    1-31         MONTH  1-12         YEAR  1924-2007\n"
    "  HOUR   1-12: the two-hour period of birth, 1 = 0:00—1:00,\n"
    "         2 = 1:00—3:00, ... 12 = 21:00—23:00\n"
    "  SEX    1 or \u041C (male; a Latin M too), 2 or \u0416 (female)\n"
    "\n"
    "--batch reads lines of these five fields from standard input and writes\n"
    "one JSON line for each, in order; blank lines are skipped. A date that\n"
    "does not exist gives\n"
    "  {\"in\":[...],\"error\":\"Invalid argument to date encode.\"}\n"
    "a malformed line gives {\"line\":N,\"error\":\"...\"} and the batch goes on.\n"
    "\n"
    "--clock HH:MM takes the birth as a clock time at a place instead of HOUR:\n"
    "--zone names the place's time zone in the time-zone database (Europe/Moscow,\n"
    "Asia/Novosibirsk) and --longitude its longitude in degrees, east positive\n"
    "(37.62; -74.01 for the west); or --place names a place of the program's\n"
    "list, in Russian or Latin letters (\"Самара\", \"Samara\"; a name that several\n"
    "places bear is an error listing them, \"Name, Region\" picks one), which\n"
    "gives both. The zone's history gives UTC, the longitude\n"
    "local mean solar time (UTC + longitude / 15 h), the equation of time true\n"
    "solar time, and that the chart's date and period; true solar 23:00-24:00\n"
    "gives the next date and 0:00-1:00. The text begins with these steps and\n"
    "notes; the JSON gains the member\n"
    "  \"birth_time\":{\"clock\":\"07:30\",\"zone\":\"Europe/Moscow\",\"abbreviation\":\"MSD\",\n"
    "    \"utc_offset_minutes\":240,\"utc\":\"1985-06-01T03:30\",\"longitude\":37.62,\n"
    "    \"mean_solar\":\"1985-06-01T06:00:29\",\"equation_of_time_minutes\":2.3,\n"
    "    \"true_solar\":\"1985-06-01T06:02:46\",\"date\":[1,6,1985],\"hour\":4,\"notes\":[...]}\n"
    "where date and hour are the chart's (hour as HOUR takes it). A clock time\n"
    "that a clock change skipped is an error naming the change; one that\n"
    "happened twice is read the first time, with --later the second.\n"
    "--batch --clock reads lines of seven fields DAY MONTH YEAR HH:MM ZONE\n"
    "LONGITUDE SEX; a birth that gives no chart (a skipped clock time, a date\n"
    "outside 1924-2007 after the correction) gives\n"
    "  {\"in\":[D,M,Y,\"HH:MM\",\"ZONE\",LON,S],\"error\":\"...\"}\n"
    "\n"
    "--cards lists the cards of the card index that the window keeps, one JSON\n"
    "object to a line: {\"id\":1,\"name\":...,\"birth\":{\"day\":15,\"month\":5,\n"
    "\"year\":1980,\"hour\":6,\"sex\":2},\"clock\":{...},\"group\":...,\"notes\":...,\n"
    "\"created\":...,\"changed\":...}. --card NAME prints the chart of the card of\n"
    "that name (case and \u0451/\u0435 ignored; else the one whose name contains NAME),\n"
    "with --json the chart's object with the card as its last member \"card\";\n"
    "--years adds the chart in time as for a chart given by its fields.\n"
    "The index is $XDG_DATA_HOME/korvilen/cards.sqlite (or\n"
    "~/.local/share/korvilen/cards.sqlite); it is read, never written.\n"
    "\n"
    "Exit status: 0 done; 1 a malformed batch line, a bad field, a date that\n"
    "does not exist, a clock time that gives no chart, or no card or several of\n"
    "that name; 2 wrong usage; 3 reading or writing failed (the card index among\n"
    "them).\n";

// The same in Russian, for a Russian locale (HelpLanguageOf).
constexpr std::string_view HelpTextRu =
    "Вызов: korvilen-chart [--json] [--years ОТ-ДО] ДЕНЬ МЕСЯЦ ГОД ЧАС ПОЛ\n"
    "       korvilen-chart [--json] [--years ОТ-ДО] [--later] --clock ЧЧ:ММ\n"
    "                      --zone ПОЯС --longitude ДОЛГОТА ДЕНЬ МЕСЯЦ ГОД ПОЛ\n"
    "       korvilen-chart [--json] [--years ОТ-ДО] [--later] --clock ЧЧ:ММ\n"
    "                      --place МЕСТО ДЕНЬ МЕСЯЦ ГОД ПОЛ\n"
    "       korvilen-chart --batch [--extended] [--years ОТ-ДО] < строки\n"
    "       korvilen-chart --batch --clock [--extended] [--years ОТ-ДО] [--later] < строки\n"
    "       korvilen-chart --cards\n"
    "       korvilen-chart [--json [--extended]] [--years ОТ-ДО] --card ИМЯ\n"
    "       korvilen-chart --version\n"
    "\n"
    "Рассчитывает карту рождения Ба Цзы, как программа «Корвилен», и выводит ее\n"
    "русским текстом, расположенным как в окне программы, с подробной картой\n"
    "под ним (скрытые стволы, десять божеств, стадии жизни, На Инь, начало\n"
    "столпов удачи, посчитанное по дням), а с --json — одним объектом JSON\n"
    "в одну строку:\n"
    "  {\"in\":[Д,М,Г,Ч,П],\"widgets\":{...},\"element_button\":\"Button_Water\"}\n"
    "где widgets сопоставляет каждому заполненному виджету окна {\"text\":...}\n"
    "(с \"color\", где карта задает цвет) или {\"picture\":\"GAN_06\"}.\n"
    "\n"
    "--extended вместе с --json или --batch добавляет подробную карту последним\n"
    "полем объекта каждой карты (после него — только поля --years):\n"
    "  \"extended\":{\"pillars\":{\"hour\":P,\"day\":P,\"month\":P,\"year\":P},\n"
    "              \"luck_start\":{\"days\":29,\"years\":9,\"months\":8,\"ru\":\"9 лет 8 мес.\"}}\n"
    "где каждый столп P —\n"
    "  {\"stem\":\"乙\",\"branch\":\"酉\",\"stem_god\":\"偏财\",\n"
    "   \"hidden\":[{\"stem\":\"辛\",\"god\":\"比肩\",\"ru\":{\"stem\":\"Синь (8) - ИМ\",\"god\":\"Друг\"}}],\n"
    "   \"stage\":\"临官\",\"nayin\":\"泉中水\",\"ru\":{\"stem\":...,\"branch\":...,\"stem_god\":...,\n"
    "   \"stage\":...,\"nayin\":...}}\n"
    "со скрытыми стволами ветви (главная ци первой) и десятью божествами стволов\n"
    "по отношению к стволу дня (\"日主\" — сам ствол дня), стадией жизни ствола\n"
    "дня в ветви и На Инь столпа; в \"ru\" — русские названия. luck_start считает\n"
    "дни от рождения до границы солнечного месяца в направлении столпов удачи,\n"
    "три дня — один год.\n"
    "\n"
    "--years ОТ-ДО (или --years ГОД), годы от 1924 до 2100, добавляет карту во\n"
    "времени: восемь столпов удачи по датам (столп k начинается в день рождения\n"
    "плюс начало по дням плюс 10(k-1) лет и действует до начала столпа k+1),\n"
    "отношения между столпами самой карты и столп каждого года с божеством,\n"
    "скрытыми стволами и отношениями. Год начинается в начало весны (по таблице\n"
    "программы для 1924–2007, иначе около 4 февраля). Столп удачи года — тот, что\n"
    "действует в первый день года (0 — никакой: до начала первого, после конца\n"
    "восьмого); если в течение года начинается следующий, он — next_luck_pillar,\n"
    "и отношения года даются с обоими. В тексте появляется раздел после\n"
    "подробной карты, в JSON (--json, --batch) — три последних поля:\n"
    "  \"luck_pillars\":[{\"index\":1,\"stem\":\"庚\",\"branch\":\"辰\",\"from\":\"1983-09-15\",\n"
    "    \"to\":\"1993-09-15\",\"age\":{\"years\":3,\"months\":4},\"stem_god\":\"食神\",\n"
    "    \"relations\":[R,...],\"ru\":{\"pillar\":\"Гэн-Чэнь\",...,\"age\":\"3 года 4 мес.\"}},... 8],\n"
    "  \"relations\":[{\"kind\":\"combination\",\"a\":\"year\",\"b\":\"month\",\"pair\":\"巳申\"},...],\n"
    "  \"years\":[{\"year\":2026,\"stem\":\"丙\",\"branch\":\"午\",\"start\":\"2026-02-04\",\n"
    "    \"start_exact\":false,\"stem_god\":\"偏印\",\"hidden\":[...],\"luck_pillar\":5,\n"
    "    \"next_luck_pillar\":0,\"relations\":[R,...],\"ru\":{\"pillar\":\"Бин-У\",...,\n"
    "    \"start\":\"около 4 февраля\"}},...]\n"
    "где каждое отношение R столпа с картой —\n"
    "  {\"kind\":\"clash\",\"with\":\"day\",\"pair\":\"子午\"}\n"
    "kind: clash (Столкновение), combination (Соединение), harm (Вред),\n"
    "punishment (Наказание), trio (Тройственный союз: две ветви одного союза или,\n"
    "с тремя знаками в \"pair\", весь союз, чьи столпы — \"with\" и \"and\", а в\n"
    "отношениях самой карты — \"a\", \"b\" и \"c\"), stem_combination (Соединение\n"
    "стволов), stem_clash (Столкновение стволов); with: year, month, day, hour\n"
    "(столпы карты), luck (luck_pillar года), next_luck (его next_luck_pillar).\n"
    "\"pair\" — знаки в порядке списков книг (子午, а не 午子).\n"
    "\n"
    "  ДЕНЬ   1–31         МЕСЯЦ  1–12         ГОД  1924–2007\n"
    "  ЧАС    1–12: двухчасовой период рождения, 1 = 0:00—1:00,\n"
    "         2 = 1:00—3:00, ... 12 = 21:00—23:00\n"
    "  ПОЛ    1 или \u041C (мужской; принимается и латинская M), 2 или \u0416 (женский)\n"
    "\n"
    "--batch читает строки из этих пяти полей со стандартного ввода и выводит\n"
    "по строке JSON на каждую, в том же порядке; пустые строки пропускаются.\n"
    "Несуществующая дата дает\n"
    "  {\"in\":[...],\"error\":\"Invalid argument to date encode.\"}\n"
    "(«недопустимые данные для даты»), неверная строка — {\"line\":N,\"error\":\"...\"},\n"
    "и обработка продолжается.\n"
    "\n"
    "--clock ЧЧ:ММ берет рождение как время по часам в месте рождения вместо ЧАС:\n"
    "--zone — часовой пояс места, название из базы часовых поясов (Europe/Moscow,\n"
    "Asia/Novosibirsk), --longitude — долгота в градусах, восточная со знаком плюс\n"
    "(37.62; -74.01 для западной); или --place — место из списка программы,\n"
    "по-русски или латиницей («Самара», «Samara»), которое дает и то и другое;\n"
    "название, которое носят несколько мест, — ошибка со списком мест,\n"
    "«Название, Область» выбирает одно. История пояса дает всемирное время,\n"
    "долгота — среднее солнечное (UTC + долгота / 15 ч), уравнение времени —\n"
    "истинное солнечное, а оно — дату и период карты; истинное солнечное время\n"
    "23:00—24:00 дает следующую дату и 0:00—1:00. Текст начинается с этих шагов\n"
    "и примечаний; в JSON добавляется член\n"
    "  \"birth_time\":{\"clock\":\"07:30\",\"zone\":\"Europe/Moscow\",\"abbreviation\":\"MSD\",\n"
    "    \"utc_offset_minutes\":240,\"utc\":\"1985-06-01T03:30\",\"longitude\":37.62,\n"
    "    \"mean_solar\":\"1985-06-01T06:00:29\",\"equation_of_time_minutes\":2.3,\n"
    "    \"true_solar\":\"1985-06-01T06:02:46\",\"date\":[1,6,1985],\"hour\":4,\"notes\":[...]}\n"
    "где date и hour — дата и период карты (час — как его принимает ЧАС). Время,\n"
    "пропущенное при переводе часов, — ошибка, называющая перевод; прошедшее\n"
    "дважды берется в первом прохождении, с --later — во втором.\n"
    "--batch --clock читает строки из семи полей ДЕНЬ МЕСЯЦ ГОД ЧЧ:ММ ПОЯС\n"
    "ДОЛГОТА ПОЛ; рождение, которое не дает карты (пропущенное время, дата вне\n"
    "1924—2007 после поправки), дает\n"
    "  {\"in\":[Д,М,Г,\"ЧЧ:ММ\",\"ПОЯС\",ДОЛГОТА,П],\"error\":\"...\"}\n"
    "\n"
    "--cards выводит карточки картотеки, которую ведет окно программы, по объекту\n"
    "JSON в строке: {\"id\":1,\"name\":...,\"birth\":{\"day\":15,\"month\":5,\n"
    "\"year\":1980,\"hour\":6,\"sex\":2},\"clock\":{...},\"group\":...,\"notes\":...,\n"
    "\"created\":...,\"changed\":...}. --card ИМЯ выводит карту карточки с этим\n"
    "именем (без различия регистра и \u0451/\u0435; если такой нет — той, чье имя\n"
    "содержит ИМЯ), с --json — объект карты, последнее поле которого \"card\" —\n"
    "сама карточка; --years добавляет карту во времени, как для карты по полям.\n"
    "Картотека — $XDG_DATA_HOME/korvilen/cards.sqlite (или\n"
    "~/.local/share/korvilen/cards.sqlite); она только читается, никогда\n"
    "не записывается.\n"
    "\n"
    "Код выхода: 0 — успешно; 1 — неверная строка в пакетном режиме, неверное\n"
    "поле, несуществующая дата, время по часам, которое не дает карты, или нет\n"
    "карточки с таким именем либо их несколько; 2 — неверный вызов; 3 — ошибка\n"
    "чтения или записи (в том числе картотеки).\n";

// The slot of an option that takes a value (--clock, --zone, --longitude,
// --place; also written --clock=07:30), or none.
std::optional<std::string_view>* ClockOption(ClockOptions& o, std::string_view a) {
    // The name is the part before any '=', so "--clock=07:30" matches while "--clockwise" does
    // not. The value itself is taken by RunCommand.
    const std::string_view name = a.substr(0, a.find('='));
    if (name == "--clock") return &o.clock;
    if (name == "--zone") return &o.zone;
    if (name == "--longitude") return &o.longitude;
    if (name == "--place") return &o.place;
    // Null means the argument is not one of these four, and RunCommand goes on to its other
    // checks.
    return nullptr;
}

}  // namespace

// The whole line is built first and handed to one Write. For example, Say(err, "unknown option ",
// "--x") writes "korvilen-chart: unknown option --x" and a newline.
void Say(ByteSink& sink, std::string_view a, std::string_view b) {
    std::string line = "korvilen-chart: ";
    line += a;
    line += b;
    line += '\n';
    sink.Write(line);
}

// The first variable that is set and not empty decides alone. With LC_ALL=C and LANG=ru_RU.UTF-8
// the help is English; with only LANG=ru_RU.UTF-8 it is Russian.
HelpLanguage HelpLanguageOf(const char* lcAll, const char* lcMessages, const char* lang) noexcept {
    // As for any message: LC_ALL overrides LC_MESSAGES, which overrides LANG;
    // a variable that is set but empty counts as unset.
    for (const char* value : {lcAll, lcMessages, lang})
        if (value && *value)
            return std::string_view(value).starts_with("ru") ? HelpLanguage::Russian : HelpLanguage::English;
    // All three are null or empty.
    return HelpLanguage::English;
}

// Runs in stages: the card commands first, then one pass over the arguments, then checks of
// --years and --extended. After that it dispatches to the clock form, the batch or the single
// chart. It returns 0, 1 or 2 itself; other statuses come only from the called commands.
int RunCommand(std::span<const std::string_view> args, ByteSource& in, ByteSink& out,
               ByteSink& err, HelpLanguage help) {
    // A value means RunCardsCommand took the call, and its status ends the command.
    if (const std::optional<int> status = RunCardsCommand(args, out, err)) return *status;
    bool json = false;
    bool batch = false;
    bool extended = false;
    std::vector<std::string_view> fields;
    ClockOptions clock;
    bool yearsNext = false;  // --years was the last argument: its range follows
    std::optional<std::string_view> yearsText;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // The argument after --years is always taken as its range, even one starting with "--".
        // "--years --json" makes "--json" the range text, which then fails ParseYearRange.
        if (yearsNext) {
            yearsText = a;
            yearsNext = false;
            continue;
        }
        // --help and --version end the command when reached. An earlier unknown option or missing
        // value has already returned 2, so "--foo --help" reports --foo.
        if (a == "--help" || a == "-h") {
            out.Write(help == HelpLanguage::Russian ? HelpTextRu : HelpText);
            return 0;
        }
        if (a == "--version") {
            // KORVILEN_VERSION is joined to the adjacent string literals, so it must expand to a
            // string literal.
            out.Write("korvilen-chart " KORVILEN_VERSION "\n");
            return 0;
        }
        if (a == "--json") {
            json = true;
        } else if (a == "--batch") {
            batch = true;
        } else if (a == "--extended") {
            extended = true;
        } else if (a == "--years") {
            yearsNext = true;
        } else if (a.starts_with("--years=")) {
            // substr(8) skips the eight characters of "--years=".
            yearsText = a.substr(8);
        } else if (a == "--later") {
            clock.later = true;
        } else if (std::optional<std::string_view>* slot = ClockOption(clock, a)) {
            // --clock 07:30 or --clock=07:30; a bare --clock (--batch --clock) has none.
            const std::size_t eq = a.find('=');
            // The value comes after '=' (possibly empty), or else from the next argument unless
            // that starts with "--". "--longitude -74.01" therefore takes -74.01.
            if (eq != std::string_view::npos) {
                *slot = a.substr(eq + 1);
            } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
                *slot = args[++i];
            } else if (slot == &clock.clock) {
                // A bare --clock only marks the clock form, as --batch --clock needs. The other
                // three options cannot be bare.
                clock.clockFlag = true;
            } else {
                Say(err, a, " needs a value; see korvilen-chart --help");
                return 2;
            }
        } else if (a.size() > 1 && a[0] == '-' && (a[1] < '0' || a[1] > '9')) {
            Say(err, "unknown option ", a);
            Say(err, "see korvilen-chart --help");
            return 2;
        } else {
            // Fields keep their order; ParseFields and RunClockCommand read them by position.
            fields.push_back(a);
        }
    }
    std::optional<YearRange> years;
    // A trailing --years with nothing after it leaves yearsText unset and years empty, so it gets
    // the same error as a bad range.
    if (yearsNext || yearsText) {
        if (yearsText) years = ParseYearRange(*yearsText);
        if (!years) {
            Say(err, "--years takes FROM-TO or YEAR within 1924-2100; see korvilen-chart --help");
            return 2;
        }
    }
    // Without --json or --batch there is no JSON for the extended member to join.
    if (extended && !json && !batch) {
        Say(err, "--extended goes with --json or --batch; see korvilen-chart --help");
        return 2;
    }
    // Any clock option hands everything over, the --batch checks included, so the branches below
    // see no clock options.
    if (clock.Any()) return RunClockCommand(clock, fields, json, batch, extended, years, in, out, err);
    if (batch) {
        if (!fields.empty()) {
            Say(err, "--batch reads its charts from standard input and takes no fields;"
                     " see korvilen-chart --help");
            return 2;
        }
        return RunBatch(in, out, extended, years);
    }
    // Exactly five fields, in the order DAY MONTH YEAR HOUR SEX.
    if (fields.size() != 5) {
        Say(err, "expected DAY MONTH YEAR HOUR SEX; see korvilen-chart --help");
        return 2;
    }
    const ParseResult r = ParseFields(fields);
    // A bad field value gives status 1, not the 2 of wrong usage.
    if (!r.input) {
        Say(err, r.error);
        return 1;
    }
    CollectingView view;
    std::optional<DetailedChart> detail;
    std::optional<ChartYears> chartYears;
    std::string text;
    // The text always carries the detailed chart; the JSON only with --extended.
    const bool ok = years                 ? CalculateDetailed(*r.input, view, detail, chartYears)
                    : extended || !json ? CalculateDetailed(*r.input, view, detail)
                                        : Calculate(*r.input, view);
    // ok is false when the calculation rejects the date. In JSON the error object still goes to
    // standard output; in text the message goes to standard error.
    if (json) {
        if (ok) {
            AppendChartJson(text, *r.input, view);
            if (extended) {
                // The same brace handling as AppendClockChartJson: each tail replaces the closing
                // brace and writes its own.
                text.pop_back();  // the tail brings the closing brace
                AppendExtendedTail(text, detail);
            }
            if (years) {
                text.pop_back();
                AppendYearsTail(text, chartYears, *years);
            }
        } else {
            // Writes the in-plus-error object that the help shows for a date that does not exist.
            AppendDateErrorJson(text, *r.input);
        }
        text += '\n';
        out.Write(text);
    } else if (ok) {
        AppendChartText(text, *r.input, view, detail);
        // chartYears can be empty even with --years, and the section is written only when it holds
        // a value.
        if (years && chartYears) {
            text += '\n';
            AppendYearsText(text, *chartYears, *years);
        }
        out.Write(text);
    } else {
        Say(err, DateErrorText());
    }
    // 1 for a rejected date in both text and JSON output.
    return ok ? 0 : 1;
}

}  // namespace korvilen::cli
