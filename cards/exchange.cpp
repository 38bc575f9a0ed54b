/*
 * Writes cards out as the JSON exchange file and as a semicolon-separated CSV for spreadsheets,
 * and reads the JSON file back into cards. Export builds each card as an ordered JSON object, so
 * the keys keep their written order, and wraps the list by hand in a header of format and version.
 * Import parses with a depth limit, then walks the tree through small readers. Each reader checks
 * one field's presence, type and range and throws an ImportError through a Place, so the message
 * names the card and the field; CardOf ends with CheckCard. Any error empties the result, so a
 * file is taken whole or not at all.
 */
#include "cards/exchange.h"

#include "calculation/chart_text.h"
#include "chart/chart_state.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <limits>

namespace korvilen::cards {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Our file is four levels deep (file, cards, card, birth); anything much
// deeper is not ours, and is refused before it costs memory.
constexpr int MaxDepth = 8;

OrderedJson CardObject(const Card& c, bool withId) {
    OrderedJson o;
    // The id is written only when asked for; the exchange file writes none.
    if (withId) o["id"] = c.id;
    o["name"] = c.name;
    o["birth"] = {{"day", c.birth.day}, {"month", c.birth.month}, {"year", c.birth.year},
                  {"hour", c.birth.hour}, {"sex", c.birth.sex}};
    if (c.clock) {
        o["clock"] = {{"date", IsoDate(c.clock->date)},
                      {"time", ClockTimeText(c.clock->clock)},
                      {"place", c.clock->place},
                      {"zone", c.clock->zone},
                      {"longitude", c.clock->longitude}};
        // Latitude appears only when it is known, while later is always written with a clock
        // entry.
        if (c.clock->latitude) o["clock"]["latitude"] = *c.clock->latitude;
        o["clock"]["later"] = c.clock->later;
    }
    o["group"] = c.group;
    o["notes"] = c.notes;
    o["created"] = FormatTimestamp(c.created);
    o["changed"] = FormatTimestamp(c.changed);
    return o;
}

// Texts from the index are UTF-8 as the window wrote them; a byte that is
// not (a file changed by hand) is written as U+FFFD rather than failing.
std::string Dump(const OrderedJson& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// ----------------------------------------------------------------- CSV

// A spreadsheet takes a cell that begins with = + - @ (or a tab or CR) as
// a formula; a text of ours never begins so, so a name like "=1+1" or
// "-Анна" stays text: a leading apostrophe, the usual guard.
std::string GuardedText(std::string_view text) {
    std::string cell;
    // Only the first character matters: "=1+1" becomes "'=1+1", while "a=1" is left alone.
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) cell += '\'';
    cell += text;
    return cell;
}

void AppendCsvField(std::string& out, std::string_view field) {
    // A field is quoted when it holds the separator, a quote or a line break, or when it starts or
    // ends with a space a reader might trim. Inside the quotes each quote is doubled, so a"b
    // becomes "a""b".
    const bool quote = field.find_first_of(";\"\r\n") != std::string_view::npos ||
                       (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quote) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

std::string DecimalComma(double v) {
    char text[32];
    // Four decimals are printed, then trailing zeros and a bare point are cut: 37.62 prints as
    // 37.6200 and becomes "37,62", and 30 becomes "30".
    std::snprintf(text, sizeof text, "%.4f", v);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

// "2024-05-01 09:30:00": the form spreadsheets read as a date and time.
std::string SpreadsheetTime(Timestamp t) {
    // Position 10 holds the T of the fixed 20-character form and the last character is the Z, so
    // both can be changed in place.
    std::string s = FormatTimestamp(t);
    s[10] = ' ';
    s.pop_back();
    return s;
}

// ----------------------------------------------------------------- import

struct ImportError {
    std::string message;
};

// Thrown from the parser's callback to stop it. It is not a JSON exception, so it gets its own
// handler.
struct TooDeep {};

// Where in the file a value is: "карточка 3 («Анна»), поле «birth.day»".
struct Place {
    // ParseCardsJson sets this before each card, so a field outside the cards, such as version,
    // has no card part in its message.
    std::size_t card = 0;  // 1-based; 0 outside the cards
    std::string name;

    std::string Of(std::string_view field) const {
        std::string text;
        if (card > 0) {
            text = "карточка " + std::to_string(card);
            if (!name.empty()) text += " («" + name + "»)";
            text += ", ";
        }
        return text + "поле «" + std::string(field) + "»";
    }
    [[noreturn]] void Fail(std::string_view field, std::string_view what) const {
        throw ImportError{Of(field) + ": " + std::string(what)};
    }
};

void OnlyKeys(const Json& object, std::initializer_list<std::string_view> keys, const Place& at,
              std::string_view prefix) {
    // Any key not in the list fails at once with its prefixed path, such as "birth.weight", so a
    // misspelt field is never silently dropped.
    for (const auto& [key, value] : object.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            at.Fail(std::string(prefix) + key, "такого поля в картотеке нет");
    }
}

const Json& Member(const Json& object, const char* key, const Place& at, std::string_view field) {
    const auto it = object.find(key);
    // Fail never returns, so the dereference below is reached only for a member that was found.
    if (it == object.end()) at.Fail(field, "нет такого поля");
    return *it;
}

std::string Text(const Json& object, const char* key, const Place& at, std::string_view field, bool required) {
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required) at.Fail(field, "нет такого поля");
        return {};
    }
    // A present value must be a string even for an optional field, so null is refused here.
    if (!it->is_string()) at.Fail(field, "должно быть строкой");
    return it->get<std::string>();
}

std::int64_t Integer(const Json& object, const char* key, std::int64_t low, std::int64_t high, const Place& at,
                     std::string_view field) {
    const Json& v = Member(object, key, at, field);
    if (!v.is_number_integer()) at.Fail(field, "должно быть целым числом");
    const auto out = [&] {
        at.Fail(field, "вне " + std::to_string(low) + "–" + std::to_string(high));
    };
    // The parser holds non-negative numbers as unsigned. Comparing them as uint64 first catches a
    // value above the int64 range before the cast.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) out();
        return static_cast<std::int64_t>(v.get<std::uint64_t>());
    }
    const std::int64_t i = v.get<std::int64_t>();
    if (i < low || i > high) out();
    return i;
}

Timestamp Time(const Json& object, const char* key, const Place& at, std::string_view field, Timestamp absent) {
    const auto it = object.find(key);
    if (it == object.end()) return absent;
    if (!it->is_string()) at.Fail(field, "должно быть строкой вида 2024-05-01T09:30:00Z");
    const auto t = ParseTimestamp(it->get<std::string>());
    if (!t) at.Fail(field, "«" + it->get<std::string>() + "» — не время вида 2024-05-01T09:30:00Z");
    return *t;
}

ClockEntry ClockOf(const Json& o, const Place& at) {
    if (!o.is_object()) at.Fail("clock", "должно быть объектом");
    OnlyKeys(o, {"date", "time", "place", "zone", "longitude", "latitude", "later"}, at, "clock.");
    ClockEntry e;
    const std::string date = Text(o, "date", at, "clock.date", true);
    const auto d = ParseIsoDate(date);
    if (!d) at.Fail("clock.date", "«" + date + "» — не дата вида 1980-05-15 или её нет в календаре");
    e.date = *d;
    const std::string time = Text(o, "time", at, "clock.time", true);
    const auto t = ParseClockTime(time);
    if (!t) at.Fail("clock.time", "«" + time + "» — не время вида 09:30");
    e.clock = *t;
    e.place = Text(o, "place", at, "clock.place", false);
    e.zone = Text(o, "zone", at, "clock.zone", true);
    const Json& lon = Member(o, "longitude", at, "clock.longitude");
    if (!lon.is_number()) at.Fail("clock.longitude", "должно быть числом");
    e.longitude = lon.get<double>();
    if (!std::isfinite(e.longitude) || e.longitude < -180 || e.longitude > 180)
        at.Fail("clock.longitude", "вне −180…180");
    // A null latitude counts as absent, just as a missing key does.
    if (const auto it = o.find("latitude"); it != o.end() && !it->is_null()) {
        if (!it->is_number()) at.Fail("clock.latitude", "должно быть числом");
        e.latitude = it->get<double>();
        if (!std::isfinite(*e.latitude) || *e.latitude < -90 || *e.latitude > 90) at.Fail("clock.latitude", "вне −90…90");
    }
    if (const auto it = o.find("later"); it != o.end()) {
        if (!it->is_boolean()) at.Fail("clock.later", "должно быть true или false");
        e.later = it->get<bool>();
    }
    return e;
}

Card CardOf(const Json& o, Place& at, Timestamp now) {
    if (!o.is_object()) at.Fail("cards", "каждая карточка должна быть объектом");
    OnlyKeys(o, {"id", "name", "birth", "clock", "group", "notes", "created", "changed"}, at, "");
    Card c;
    c.name = Text(o, "name", at, "name", true);
    // The name goes into the place before the other fields are read, so every later message names
    // the card. Names over 80 are cut and marked with an ellipsis.
    at.name = c.name.size() <= 80 ? c.name : c.name.substr(0, 80) + "…";
    // The id is checked only for its type; the card keeps id 0.
    if (const auto id = o.find("id"); id != o.end() && !id->is_number_integer())
        at.Fail("id", "должно быть целым числом");
    const Json& b = Member(o, "birth", at, "birth");
    if (!b.is_object()) at.Fail("birth", "должно быть объектом");
    OnlyKeys(b, {"day", "month", "year", "hour", "sex"}, at, "birth.");
    // These ranges bound each number on its own. Whether the day exists in that month is left to
    // CheckCard below.
    c.birth.day = static_cast<unsigned>(Integer(b, "day", 1, 31, at, "birth.day"));
    c.birth.month = static_cast<unsigned>(Integer(b, "month", 1, 12, at, "birth.month"));
    c.birth.year = static_cast<unsigned>(Integer(b, "year", 1924, 2007, at, "birth.year"));
    c.birth.hour = static_cast<unsigned>(Integer(b, "hour", 1, 12, at, "birth.hour"));
    c.birth.sex = static_cast<int>(Integer(b, "sex", 1, 2, at, "birth.sex"));
    if (const auto clock = o.find("clock"); clock != o.end() && !clock->is_null()) c.clock = ClockOf(*clock, at);
    c.group = Text(o, "group", at, "group", false);
    c.notes = Text(o, "notes", at, "notes", false);
    // changed falls back to created, and created falls back to the import's time, so a card with
    // neither gets both set to now.
    c.created = Time(o, "created", at, "created", now);
    c.changed = Time(o, "changed", at, "changed", c.created);
    try {
        CheckCard(c);
    } catch (const CardInvalid& e) {
        // CheckCard's error is rethrown as an ImportError with its field, so the message carries
        // the card's number and name.
        at.Fail(e.Field(), e.what());
    }
    return c;
}

// "строка 3, столбец 7" of a byte offset (1-based, as the parser counts),
// columns counted in characters.
std::string LineAndColumn(std::string_view bytes, std::size_t offset) {
    offset = std::min(offset, bytes.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < offset; ++i) {
        if (bytes[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "строка " + std::to_string(line) + ", столбец " + std::to_string(column);
}

}  // namespace

void AppendCardJson(std::string& out, const Card& card, bool withId) { out += Dump(CardObject(card, withId)); }

std::string CardsToJson(std::span<const Card> cards) {
    // The header is written by hand so that each card lands on its own line, with no id. An empty
    // span gives "cards":[ followed by a newline and ].
    std::string out = "{\"format\":\"";
    out += ExchangeFormat;
    out += "\",\"version\":" + std::to_string(ExchangeVersion) + ",\"cards\":[";
    for (std::size_t i = 0; i < cards.size(); ++i) {
        out += i == 0 ? "\n" : ",\n";
        AppendCardJson(out, cards[i], false);
    }
    out += "\n]}\n";
    return out;
}

std::string CardsToCsv(std::span<const Card> cards) {
    constexpr std::string_view Header =
        "Имя;Дата рождения;Время рождения;Пол;Дневной столп;Группа;Заметки;Дата и время по часам;Место;"
        "Часовой пояс;Долгота;Создана (UTC);Изменена (UTC)\r\n";
    // The UTF-8 byte order mark lets spreadsheets read the Cyrillic text as UTF-8; rows end in
    // CRLF.
    std::string out = "\xEF\xBB\xBF";
    out += Header;
    for (const Card& c : cards) {
        // The order matches Header's thirteen columns. Only the texts a person typed go through
        // GuardedText.
        const std::string fields[] = {
            GuardedText(c.name),
            BirthDateText(c.birth),
            std::string(HourListText(c.birth.hour)),
            std::string(SexText(c.birth.sex)),
            DayPillarText(c.birth),
            GuardedText(c.group),
            GuardedText(c.notes),
            c.clock ? ClockText(*c.clock) : std::string(),
            c.clock ? GuardedText(c.clock->place) : std::string(),
            c.clock ? GuardedText(c.clock->zone) : std::string(),
            c.clock ? DecimalComma(c.clock->longitude) : std::string(),
            SpreadsheetTime(c.created),
            SpreadsheetTime(c.changed),
        };
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            if (i > 0) out += ';';
            AppendCsvField(out, fields[i]);
        }
        out += "\r\n";
    }
    return out;
}

ParsedCards ParseCardsJson(std::string_view bytes) {
    ParsedCards result;
    // The size is checked before parsing, so an oversized file costs no parse; the shift by 20
    // shows the limit in megabytes.
    if (bytes.size() > MaxImportBytes) {
        result.error = "файл больше " + std::to_string(MaxImportBytes >> 20) + " МБ — это не картотека";
        return result;
    }
    std::string_view text = bytes;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte order mark some editors add
    Json root;
    try {
        root = Json::parse(text.begin(), text.end(), [](int depth, Json::parse_event_t, Json&) {
            if (depth > MaxDepth) throw TooDeep{};
            return true;
        });
    } catch (const Json::parse_error& e) {
        // With a byte order mark the shift is 3, so the reported line and column still point into
        // the file as given.
        const std::size_t shift = bytes.size() - text.size();
        result.error = LineAndColumn(bytes, e.byte + shift) + ": это не JSON (" + e.what() + ")";
        return result;
    } catch (const Json::exception& e) {
        // A number beyond a double ("1e999"): the parser names it.
        result.error = std::string("это не картотека: ") + e.what();
        return result;
    } catch (const TooDeep&) {
        result.error = "вложенность глубже " + std::to_string(MaxDepth) + " уровней — это не картотека";
        return result;
    }
    try {
        Place at;
        if (!root.is_object()) at.Fail("format", "файл — не объект JSON; это не картотека Корвилена");
        const auto format = root.find("format");
        // The format is checked before anything else, so a JSON file of another kind is refused as
        // not a card index.
        if (format == root.end() || *format != ExchangeFormat)
            at.Fail("format", "нет значения \"korvilen-cards\"; это не картотека Корвилена");
        const std::int64_t version =
            Integer(root, "version", 1, std::numeric_limits<std::int64_t>::max(), at, "version");
        // The version is checked before OnlyKeys, so a newer file with fields unknown here reports
        // its version instead of an unknown field.
        if (version > ExchangeVersion)
            at.Fail("version", std::to_string(version) + " — файл записан более новой версией Корвилена");
        OnlyKeys(root, {"format", "version", "cards"}, at, "");
        const Json& list = Member(root, "cards", at, "cards");
        if (!list.is_array()) at.Fail("cards", "должно быть списком");
        // The clock is read once for the whole import, so every card without a created time gets
        // the same one.
        const Timestamp now = Now();
        result.cards.reserve(list.size());
        for (const Json& o : list) {
            at.card = result.cards.size() + 1;
            // Cleared so that a card failing before its name is read does not show the previous
            // card's name.
            at.name.clear();
            result.cards.push_back(CardOf(o, at, now));
        }
    } catch (const ImportError& e) {
        // Cards read before the error are dropped too.
        result.cards.clear();
        result.error = e.message;
    }
    return result;
}

}  // namespace korvilen::cards
