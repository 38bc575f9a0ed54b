// The packaged place list and its search: what a user types finds the place
// meant, same-named places stay apart, the description reads right, and the
// committed list keeps its rules (zones in tzdata, coordinates in range,
// the former USSR's towns of 15,000 or more, today's zones).
#include "places/places.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <string>

#include "places/fold.h"
#include "places/place_list.h"

namespace korvilen::places {
namespace {

// Joins the descriptions of a result list one per line, so a failing check prints the whole ranked
// answer and not just the place that was wrong.
std::string Show(const std::vector<const Place*>& found) {
    std::string out;
    for (const Place* p : found) {
        out += DescribePlace(*p);
        out += '\n';
    }
    return out;
}

// The one place of the list with this name and region.
const Place& Named(std::string_view name, std::string_view region) {
    // Compares the stored name and region byte for byte, with no folding, so a caller must spell
    // them as the list does, with ё where the list has it.
    for (const Place& p : AllPlaces())
        if (p.name == name && p.region == region) return p;
    // On a miss this records a non-fatal failure and returns the list's first place, so the
    // caller's later checks fail against some other place instead of stopping the test.
    ADD_FAILURE() << "no " << name << ", " << region;
    return AllPlaces().front();
}

// Each query must put one particular place first, whatever its case or script, whether it is cut
// short, comes after a comma, or is a former or Russian-in-Latin name.
TEST(SearchPlaces, FindsByTheStartOfAnyWord) {
    struct Case {
        std::string_view query;
        std::string_view name;  // the first answer
        std::string_view region;
    };
    for (const Case c : {
             Case{"самара", "Самара", "Самарская обл."},
             Case{"SAM", "Самара", "Самарская обл."},  // no larger place begins "Sam"
             Case{"Samara", "Самара", "Самарская обл."},
             Case{"новосиб", "Новосибирск", "Новосибирская обл."},
             Case{"Нижний Н", "Нижний Новгород", "Нижегородская обл."},
             Case{"новгород нижн", "Нижний Новгород", "Нижегородская обл."},
             Case{"петербург", "Санкт-Петербург", "Санкт-Петербург"},
             Case{"ростов-на-д", "Ростов-на-Дону", "Ростовская обл."},
             Case{"орел", "Орёл", "Орловская обл."},
             Case{"ОРЁЛ", "Орёл", "Орловская обл."},
             Case{"королев", "Королёв", "Московская обл."},
             Case{"Киев", "Киев", "Киев"},
             Case{"kyiv", "Киев", "Киев"},
             Case{"kiev", "Киев", "Киев"},                   // the Russian name in Latin letters
             Case{"ekat", "Екатеринбург", "Свердловская обл."},
             Case{"Nikolaev", "Николаев", "Николаевская обл."},  // Mykolayiv
             Case{"zaporozh", "Запорожье", "Запорожская обл."},  // Zaporizhzhya
             Case{"Куйбышев", "Куйбышев", "Новосибирская обл."},  // a town of that name first,
             Case{"Куйбышев, Самар", "Самара", "Самарская обл."},  // then Samara, the Soviet name
             Case{"свердл", "Екатеринбург", "Свердловская обл."},
             Case{"Фрунзе", "Бишкек", "Бишкек"},
             Case{"Алма-Ата", "Алматы", "Алматы"},
             Case{"sao paulo", "Сан-Паулу", "São Paulo"},
             Case{"oktyabrskiy", "Октябрьский", "Респ. Башкортостан"},
         }) {
        // Labels every failure with the query, since all cases share one loop.
        SCOPED_TRACE(c.query);
        // Asks for up to ten answers; only the first is checked, and the other nine are shown when
        // it is wrong.
        const std::vector<const Place*> found = SearchPlaces(c.query, 10);
        // ASSERT and not EXPECT, because front() of an empty vector must not be reached; it also
        // ends the whole test at the first query that finds nothing.
        ASSERT_FALSE(found.empty());
        // Name and region are both checked, because many names repeat across regions.
        EXPECT_EQ(found.front()->name, c.name) << Show(found);
        EXPECT_EQ(found.front()->region, c.region) << Show(found);
    }
}

// "нижний" is taken by the first word of Нижний Тагил, and "Тагил" does not begin with н, so that
// town must not appear. "нижний т" does find something, so only the word pairing keeps it out.
TEST(SearchPlaces, EachQueryWordNeedsAWordOfItsOwn) {
    const std::vector<const Place*> found = SearchPlaces("нижний н", 100);
    EXPECT_TRUE(std::none_of(found.begin(), found.end(),
                             [](const Place* p) { return p->name == "Нижний Тагил"; }))
        << Show(found);
    EXPECT_FALSE(SearchPlaces("нижний т", 100).empty());
    // Both query words are the same, and the test expects that the single word of Самара cannot
    // answer both.
    EXPECT_TRUE(SearchPlaces("самара самара", 10).empty());
}

// Ranking puts whole-name matches before places that only have a word beginning with the query,
// and sorts the second group by population.
TEST(SearchPlaces, WholeNameFirstThenLargerFirst) {
    // "Советская Гавань" and "Советский" are larger than the Kirov Oblast's
    // Советск, but the query is the whole name of the two towns.
    const std::vector<const Place*> found = SearchPlaces("Советск", 10);
    // At least two whole-name matches and two others are needed for the ordering below to mean
    // anything.
    ASSERT_GE(found.size(), 4u) << Show(found);
    EXPECT_EQ(found[0]->name, "Советск");
    EXPECT_EQ(found[0]->region, "Калининградская обл.");
    EXPECT_EQ(found[1]->name, "Советск");
    EXPECT_EQ(found[1]->region, "Кировская обл.");
    // Then the places with a word beginning "советск", larger first.
    for (std::size_t i = 2; i < found.size(); ++i) {
        EXPECT_NE(found[i]->name, "Советск") << Show(found);
        // The check starts at i > 2, so the first prefix match is never compared with the last
        // whole-name match: population order starts again inside each group.
        if (i > 2) {
            EXPECT_GE(found[i - 1]->population, found[i]->population) << Show(found);
        }
    }
}

// Limit ten but exactly three answers: the list holds two towns named Железногорск and one other
// place with a word beginning "железногорск".
TEST(SearchPlaces, SameNamesToldApartByRegion) {
    const std::vector<const Place*> found = SearchPlaces("Железногорск", 10);
    ASSERT_EQ(found.size(), 3u) << Show(found);
    EXPECT_EQ(found[0]->name, "Железногорск");
    EXPECT_EQ(found[1]->name, "Железногорск");
    // The hyphen folds to a word break, so "Железногорск" is a whole word of this name. It still
    // ranks below the two exact names.
    EXPECT_EQ(found[2]->name, "Железногорск-Илимский");
    EXPECT_NE(found[0]->region, found[1]->region);
    // The descriptions must differ, or a user could not tell the two same-named towns apart.
    EXPECT_NE(DescribePlace(*found[0]), DescribePlace(*found[1]));

    // Text after the comma narrows by region, and a region word may be cut short: "крас" begins
    // Красноярский.
    const std::vector<const Place*> narrowed = SearchPlaces("Железногорск, крас", 10);
    ASSERT_EQ(narrowed.size(), 1u) << Show(narrowed);
    EXPECT_EQ(narrowed[0]->region, "Красноярский край");
    // After a comma, a country word that fits no Самара leaves nothing.
    EXPECT_EQ(SearchPlaces("Самара, Украина", 10).size(), 0u);
}

// The result size is clipped to the limit, and queries that fold to no word find nothing.
TEST(SearchPlaces, LimitsAndEmptyQueries) {
    // A single letter matches far more than five places, so the answer is exactly the limit; 208
    // does the same with a Latin letter.
    EXPECT_EQ(SearchPlaces("а", 5).size(), 5u);
    EXPECT_EQ(SearchPlaces("a", 7).size(), 7u);
    // A limit of zero gives an empty answer even for a query that matches.
    EXPECT_TRUE(SearchPlaces("самара", 0).empty());
    EXPECT_TRUE(SearchPlaces("", 10).empty());
    EXPECT_TRUE(SearchPlaces(" -,. ", 10).empty());
    // Only a region or country part and no name: nothing is searched, even though Россия fits
    // thousands of places.
    EXPECT_TRUE(SearchPlaces(", Россия", 10).empty());
    // Bytes that are not UTF-8 fold to separators only, so this query holds no word.
    EXPECT_TRUE(SearchPlaces("\xFF\xFE", 10).empty());
    EXPECT_TRUE(SearchPlaces("Qzxqzx", 10).empty());
}

// A whole description, with its degree and minute signs and hemisphere letters, fed back as a
// query must rank its own place first.
TEST(SearchPlaces, ADescribedPlaceFindsItself) {
    const Place& samara = Named("Самара", "Самарская обл.");
    const std::vector<const Place*> found = SearchPlaces(DescribePlace(samara), 10);
    ASSERT_FALSE(found.empty());
    // Compares addresses, so the answer must be that very entry of AllPlaces and not just a place
    // with the same fields.
    EXPECT_EQ(found.front(), &samara);
}

// Unlike SearchPlaces, PlacesNamed needs the whole folded name. After a comma, the parts may give
// the region, cut short or not, and then the country.
TEST(PlacesNamed, WholeNameWithAndWithoutRegion) {
    struct Case {
        std::string_view text;
        std::size_t count;
        std::string_view region;  // of the first match
    };
    for (const Case c : {
             Case{"Самара", 1, "Самарская обл."},
             Case{"самара", 1, "Самарская обл."},
             Case{"SAMARA", 1, "Самарская обл."},
             Case{"Самар", 0, ""},  // a whole name only
             Case{"Железногорск", 2, "Курская обл."},
             Case{"Железногорск, Красноярский край", 1, "Красноярский край"},
             Case{"Железногорск, Курская обл., Россия", 1, "Курская обл."},
             Case{"Железногорск, курская", 1, "Курская обл."},
             Case{"Железногорск, Украина", 0, ""},
             Case{"Киров", 2, "Кировская обл."},
             Case{"Kirov, Kaluzh", 0, ""},  // regions are named in Russian
             Case{"Киров, Калужская обл.", 1, "Калужская обл."},
             Case{"Орел", 1, "Орловская обл."},
             Case{"Rostov-on-Don", 1, "Ростовская обл."},
             Case{"Ростов на Дону", 1, "Ростовская обл."},
             Case{"Куйбышев", 1, "Новосибирская обл."},  // the town of that name, not Samara
             Case{"Куйбышев, Самарская обл.", 1, "Самарская обл."},
             Case{"Kiev", 1, "Киев"},
             Case{"Nikolaev", 1, "Николаевская обл."},
             // A current name goes before a former one: Korolyov was Kaliningrad.
             Case{"Калининград", 1, "Калининградская обл."},
             Case{"Калининград, Московская обл.", 1, "Московская обл."},
             Case{"Москва, Россия", 1, "Москва"},
             Case{"", 0, ""},
             Case{",", 0, ""},
         }) {
        SCOPED_TRACE(c.text);
        const std::vector<const Place*> found = PlacesNamed(c.text);
        // ASSERT stops the test at the first wrong count, so a later case is never run against a
        // missing result.
        ASSERT_EQ(found.size(), c.count) << Show(found);
        if (!found.empty()) {
            EXPECT_EQ(found.front()->region, c.region);
        }
    }
}

// For every listed place, its own description must find it, and every match must share its folded
// name.
TEST(PlacesNamed, EveryDescribedPlaceFindsItself) {
    // Also shows that no name, region or country holds a comma or an em dash,
    // which would break the description apart in the wrong place.
    for (const Place& p : AllPlaces()) {
        const std::vector<const Place*> found = PlacesNamed(DescribePlace(p));
        // Found by address, so the place itself and not a twin is among the matches.
        ASSERT_TRUE(std::find(found.begin(), found.end(), &p) != found.end()) << DescribePlace(p);
        const std::string name = FoldForSearch(p.name);
        // A match may fold equal through its Russian name or its Latin one, since some places
        // outside the former USSR keep a Latin name in Russian.
        for (const Place* other : found)
            ASSERT_TRUE(FoldForSearch(other->name) == name || FoldForSearch(other->latinName) == name)
                << DescribePlace(p) << " found " << DescribePlace(*other);
    }
}

// The region is left out when empty (the synthetic cases) and not repeated when it equals the name
// (Москва). South and west are marked by ю. ш. and з. д.
TEST(DescribePlace, DegreesAndMinutesOnEachSide) {
    // 53.20007° gives 0.20007 × 60 = 12.004′, shown as 12′; 50.15° gives 9′, padded to two digits.
    EXPECT_EQ(DescribePlace(Named("Самара", "Самарская обл.")),
              "Самара, Самарская обл., Россия — 53°12′ с. ш., 50°09′ в. д.");
    EXPECT_EQ(DescribePlace(Named("Москва", "Москва")), "Москва, Россия — 55°45′ с. ш., 37°37′ в. д.");
    EXPECT_EQ(DescribePlace(Named("Буэнос-Айрес", "Buenos Aires F.D.")),
              "Буэнос-Айрес, Buenos Aires F.D., Аргентина — 34°37′ ю. ш., 58°23′ з. д.");
    struct Case {
        double latitude, longitude;
        std::string_view coordinates;
    };
    for (const Case c : {
             Case{0.0, 0.0, "0°00′ с. ш., 0°00′ в. д."},
             Case{-0.004, -0.004, "0°00′ с. ш., 0°00′ в. д."},  // rounds to nothing: no side
             Case{-0.01, -0.01, "0°01′ ю. ш., 0°01′ з. д."},
             Case{10.9999, 179.9999, "11°00′ с. ш., 180°00′ в. д."},  // minutes carry into degrees
             Case{-89.5, -5.125, "89°30′ ю. ш., 5°08′ з. д."},
         }) {
        // A place built on the spot, not taken from the list, so DescribePlace works on any Place
        // value. The fields are name, region, country, Latin name, latitude, longitude, zone and
        // population.
        const Place p{"Тест", "", "Страна", "Test", c.latitude, c.longitude, "Etc/UTC", 0};
        EXPECT_EQ(DescribePlace(p), "Тест, Страна — " + std::string(c.coordinates));
    }
}

TEST(FormerNames, OfAPlaceOfTheList) {
    const std::vector<std::string_view> samara = FormerNames(Named("Самара", "Самарская обл."));
    // Samara's former names include its Soviet name, the one the search tests resolve to it.
    EXPECT_NE(std::find(samara.begin(), samara.end(), "Куйбышев"), samara.end());
    EXPECT_TRUE(FormerNames(Named("Тверь", "Тверская обл.")).size() >= 1);
    EXPECT_TRUE(FormerNames(Named("Барнаул", "Алтайский край")).empty());
    const Place own{"Тест", "", "Страна", "Test", 0, 0, "Etc/UTC", 0};
    // A place that is not an element of the list has no former names, even if it is valid.
    EXPECT_TRUE(FormerNames(own).empty());
}

// Each line holds eight tab-separated fields, with an optional ninth listing former names
// separated by ';'. A line is dropped for a wrong field count, a number that does not parse whole,
// a coordinate off the globe, or an empty name or zone.
TEST(ReadPlaceData, LeavesOutLinesThatAreNotPlaces) {
    const std::string_view first =
        "\n"
        "Самара\tСамарская обл.\tРоссия\tSamara\t53.20007\t50.15\tEurope/Samara\t1134730\tКуйбышев;Kuybyshev\n"
        "Сингапур\t\tСингапур\tSingapore\t1.28967\t103.85007\tAsia/Singapore\t3547809\n"
        "Семь\tr\tc\tSeven\t1\t2\tEtc/UTC\n"                  // a field missing
        "Десять\tr\tc\tTen\t1\t2\tEtc/UTC\t5\tf\textra\n"  // a field too many
        "Запятая\tr\tc\tComma\t1,5\t2\tEtc/UTC\t5\n"         // not a number
        "Полюс\tr\tc\tPole\t90.5\t2\tEtc/UTC\t5\n"           // off the globe
        "Люди\tr\tc\tPeople\t1\t2\tEtc/UTC\t5x\n"
        "\tr\tc\tNameless\t1\t2\tEtc/UTC\t5\n"
        "Пояс\tr\tc\tZoneless\t1\t2\t\t5\n"
        "Конец\tr\tc\tEnd\t-1.5\t-179.25\tEtc/UTC\t7";       // no newline at the end
    // The next piece goes on numbering the places its former names belong to.
    const std::string_view second =
        "Тверь\tТверская обл.\tРоссия\tTver'\t56.85\t35.9\tEurope/Moscow\t400212\tКалинин\n";
    // The pieces are read in order as one list.
    const std::array<std::string_view, 2> pieces{first, second};
    const detail::ReadPlaces read = detail::ReadPlaceData(pieces);
    // Of twelve lines, Самара, Сингапур (an empty region is allowed), Конец and Тверь are kept.
    ASSERT_EQ(read.places.size(), 4u);
    EXPECT_EQ(read.places[0].name, "Самара");
    EXPECT_EQ(read.places[0].zone, "Europe/Samara");
    // Exact double equality: the parsed text must give the same value as the literal.
    EXPECT_EQ(read.places[0].latitude, 53.20007);
    EXPECT_EQ(read.places[0].population, 1134730);
    EXPECT_EQ(read.places[1].region, "");
    EXPECT_EQ(read.places[1].country, "Сингапур");
    EXPECT_EQ(read.places[2].latinName, "End");
    EXPECT_EQ(read.places[2].longitude, -179.25);
    ASSERT_EQ(read.former.size(), 3u);
    EXPECT_EQ(read.former[0].place, 0u);
    EXPECT_EQ(read.former[0].name, "Куйбышев");
    EXPECT_EQ(read.former[1].name, "Kuybyshev");
    // Former names store the index among kept places, not the line number: Тверь is the fourth
    // place kept, index 3, across both pieces.
    EXPECT_EQ(read.former[2].place, 3u);
    EXPECT_EQ(read.former[2].name, "Калинин");
}

// --- the committed list ---

TEST(PlaceList, EveryLineReadsAsAPlace) {
    // Equal counts mean the reader dropped no line of the committed data.
    EXPECT_EQ(AllPlaces().size(), detail::PlaceDataLines());
    EXPECT_GT(AllPlaces().size(), 5000u);
    // Former names belong to places of the list, in its order.
    const std::span<const detail::FormerName> former = detail::FormerNameList();
    EXPECT_GT(former.size(), 100u);
    // Every former name points to an existing place, and entries are grouped in list order:
    // indexes never decrease.
    for (std::size_t i = 0; i < former.size(); ++i) {
        EXPECT_LT(former[i].place, AllPlaces().size());
        EXPECT_FALSE(former[i].name.empty());
        if (i > 0) {
            EXPECT_LE(former[i - 1].place, former[i].place);
        }
    }
}

TEST(PlaceList, EveryFieldIsSound) {
    const std::span<const Place> all = AllPlaces();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Place& p = all[i];
        SCOPED_TRACE(p.latinName);
        ASSERT_FALSE(p.name.empty());
        ASSERT_FALSE(p.latinName.empty());
        ASSERT_FALSE(p.country.empty());
        ASSERT_GE(p.latitude, -90.0);
        ASSERT_LE(p.latitude, 90.0);
        ASSERT_GE(p.longitude, -180.0);
        ASSERT_LE(p.longitude, 180.0);
        // Population is never negative, and the list is stored largest first.
        ASSERT_GE(p.population, 0);
        if (i > 0) {
            ASSERT_GE(all[i - 1].population, p.population) << "largest first";
        }
    }
}

// The set opens each distinct zone once. A zone is accepted when /usr/share/zoneinfo holds a file
// for it that starts with the compiled tzdata magic "TZif".
TEST(PlaceList, EveryZoneIsInTheSystemTimeZoneDatabase) {
    std::set<std::string_view> zones;
    for (const Place& p : AllPlaces()) zones.insert(p.zone);
    for (const std::string_view zone : zones) {
        std::ifstream file("/usr/share/zoneinfo/" + std::string(zone), std::ios::binary);
        // Zero-filled, so a missing file or short read compares unequal instead of leaving
        // garbage.
        char magic[4] = {};
        file.read(magic, 4);
        EXPECT_EQ(std::string_view(magic, 4), "TZif") << zone;
    }
}

TEST(PlaceList, NamesFoldToTheirAlphabets) {
    // Every name can be typed: Russian names fold to the Russian alphabet
    // (outside the former USSR some keep their Latin name), Latin names to
    // plain Latin letters.
    const auto only = [](std::string_view folded, std::string_view extra) {
        // Lowercase ASCII letters, digits and spaces always pass. Any other byte fails when extra
        // is empty; only whether extra is empty matters, not its text.
        for (std::size_t i = 0; i < folded.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(folded[i]);
            if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ') continue;
            // A lead byte that is the last byte of the string has no second byte and fails.
            if (extra.empty() || i + 1 >= folded.size()) return false;
            // а..п are D0 B0..D0 BF, р..я are D1 80..D1 8F; ё is never left.
            const unsigned char n = static_cast<unsigned char>(folded[++i]);
            if (!((c == 0xD0 && n >= 0xB0 && n <= 0xBF) || (c == 0xD1 && n >= 0x80 && n <= 0x8F))) return false;
        }
        return true;
    };
    for (const Place& p : AllPlaces()) {
        // Latin names must fold to plain ASCII. Russian names may fold to ASCII or the Russian
        // alphabet.
        EXPECT_TRUE(only(FoldForSearch(p.latinName), "")) << p.latinName;
        EXPECT_TRUE(only(FoldForSearch(p.name), "cyrillic")) << p.name;
    }
}

// Named fails the case if the place is missing. Country, zone and a population of at least 15,000
// are then checked.
TEST(PlaceList, FormerUssrTownsOfFifteenThousand) {
    // Small towns just above 15,000 in Russia, Kazakhstan and Ukraine, a
    // town the source names in Uzbek Latin only, and the largest.
    struct Case {
        std::string_view name, region, country, zone;
    };
    for (const Case c : {
             Case{"Кулунда", "Алтайский край", "Россия", "Asia/Barnaul"},
             Case{"Рошаль", "Московская обл.", "Россия", "Europe/Moscow"},
             Case{"Сарыкемер", "Жамбылская обл.", "Казахстан", "Asia/Almaty"},
             Case{"Зайсан", "Восточно-Казахстанская обл.", "Казахстан", "Asia/Almaty"},
             Case{"Болград", "Одесская обл.", "Украина", "Europe/Kyiv"},
             Case{"Касансай", "Наманганская обл.", "Узбекистан", "Asia/Tashkent"},
             Case{"Москва", "Москва", "Россия", "Europe/Moscow"},
         }) {
        SCOPED_TRACE(c.name);
        const Place& p = Named(c.name, c.region);
        EXPECT_EQ(p.country, c.country);
        EXPECT_EQ(p.zone, c.zone);
        EXPECT_GE(p.population, 15000);
    }
}

TEST(PlaceList, ZonesOfToday) {
    // Zones split off or renamed after the source's own were written.
    struct Case {
        std::string_view name, region, zone;
    };
    for (const Case c : {
             Case{"Барнаул", "Алтайский край", "Asia/Barnaul"},
             Case{"Томск", "Томская обл.", "Asia/Tomsk"},
             Case{"Саратов", "Саратовская обл.", "Europe/Saratov"},
             Case{"Ульяновск", "Ульяновская обл.", "Europe/Ulyanovsk"},
             Case{"Астрахань", "Астраханская обл.", "Europe/Astrakhan"},
             Case{"Киров", "Кировская обл.", "Europe/Kirov"},
             Case{"Киев", "Киев", "Europe/Kyiv"},
             Case{"Запорожье", "Запорожская обл.", "Europe/Kyiv"},
             Case{"Костанай", "Костанайская обл.", "Asia/Qostanay"},
             Case{"Новокузнецк", "Кемеровская обл.", "Asia/Novokuznetsk"},
             Case{"Калининград", "Калининградская обл.", "Europe/Kaliningrad"},
             Case{"Симферополь", "Автономная Респ. Крым", "Europe/Simferopol"},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Named(c.name, c.region).zone, c.zone);
    }
    // No place keeps a zone name tzdata has retired.
    for (const Place& p : AllPlaces()) {
        EXPECT_NE(p.zone, "Europe/Kiev") << p.latinName;
        EXPECT_NE(p.zone, "Europe/Zaporozhye") << p.latinName;
        EXPECT_NE(p.zone, "Europe/Uzhgorod") << p.latinName;
    }
}

// Each capital must be found by its whole Russian name; PlacesNamed folds the ё in Кишинёв.
TEST(PlaceList, CapitalsAndLargeCitiesOfTheWorld) {
    for (const std::string_view name : {"Вашингтон", "Пекин", "Токио", "Берлин", "Сингапур", "Нуакшот",
                                        "Ватикан", "Рейкьявик", "Канберра", "Тбилиси", "Ереван", "Кишинёв",
                                        "Таллин", "Рига", "Вильнюс", "Минск", "Душанбе", "Ашхабад"}) {
        EXPECT_FALSE(PlacesNamed(name).empty()) << name;
    }
}

}  // namespace
}  // namespace korvilen::places
