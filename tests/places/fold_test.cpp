// Folding for the place search: Cyrillic and Latin case, ё as е, Latin
// accents, apostrophes, separators and malformed UTF-8.
#include "places/fold.h"

#include <gtest/gtest.h>

#include <string>

namespace korvilen::places {
namespace {

TEST(FoldForSearch, Cases) {
    struct Case {
        std::string_view text;
        std::string_view folded;
    };
    for (const Case c : {
             Case{"Самара", "самара"},
             Case{"САМАРА", "самара"},
             Case{"ЁЛКИ ёлки Елки", "елки елки елки"},
             Case{"Королёв", "королев"},
             Case{"Йошкар-Ола", "йошкар ола"},  // й is a letter of its own
             Case{"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "абвгдежзийклмнопрстуфхцчшщъыьэюя"},
             Case{"ЄІЇЎҐ Қ Ғ Ә Ө Ү Ұ Һ Ӂ", "єіїўґ қ ғ ә ө ү ұ һ ӂ"},
             Case{"Samara SAMARA", "samara samara"},
             Case{"São Paulo", "sao paulo"},
             Case{"Kraków Łódź Gießen", "krakow lodz giessen"},
             Case{"Bălţi Şirvan Gǝncǝ Əhmədbəyli Hà Nội", "balti sirvan gence ehmedbeyli ha noi"},
             Case{"Ærøskøbing Œuvre", "aeroskobing oeuvre"},
             Case{"ẞ-Ỻ-ǅ-Ǳ", "ss ll dz dz"},  // letters for two
             Case{"Oktyabr'skiy Oltinko‘l Mar’ina Tel’mankend", "oktyabrskiy oltinkol marina telmankend"},
             Case{"e\u0301 combined", "e combined"},  // a combining accent goes
             Case{"  Ростов-на-Дону, (Ростовская обл.)  ", "ростов на дону ростовская обл"},
             Case{"Самара, Самарская обл., Россия — 53°12′ с. ш.", "самара самарская обл россия 53 12 с ш"},
             Case{"«Москва»\u00A0№1", "москва 1"},
             Case{"北京 Beijing", "北京 beijing"},  // other scripts stay as they are
             Case{"", ""},
             Case{" ,.- ", ""},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FoldForSearch(c.text), c.folded);
    }
}

TEST(TransliterateFolded, RussianInLatinLetters) {
    struct Case {
        std::string_view folded;
        std::string_view latin;
    };
    for (const Case c : {
             Case{"екатеринбург", "ekaterinburg"},
             Case{"харьков", "kharkov"},
             Case{"нижний новгород", "nizhniy novgorod"},
             Case{"щучье подъячее", "shchuche podyachee"},
             Case{"юрьев ялта цхинвали", "yurev yalta tskhinvali"},
             Case{"ыэ", "ye"},
             Case{"rostov 1 北京 і", "rostov 1 北京 і"},  // all but Russian letters stay
         }) {
        SCOPED_TRACE(c.folded);
        EXPECT_EQ(TransliterateFolded(c.folded), c.latin);
    }
}

TEST(FoldForSearch, MalformedUtf8SeparatesWords) {
    struct Case {
        std::string text;
        std::string_view folded;
    };
    for (const Case& c : {
             Case{"Сам\xFF" "ара", "сам ара"},          // a byte that begins nothing
             Case{"ab\x80" "cd", "ab cd"},              // a stray continuation byte
             Case{"ab\xC0\xAF" "cd", "ab cd"},          // an overlong "/"
             Case{"ab\xED\xA0\x80" "cd", "ab cd"},      // a surrogate
             Case{"ab\xF4\x90\x80\x80" "cd", "ab cd"},  // beyond U+10FFFF
             Case{"ab\xD0", "ab"},                      // cut inside a letter
             Case{"\xD0\xD0\x90", "а"},                 // a lead byte, then a whole "А"
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FoldForSearch(c.text), c.folded);
    }
}

}  // namespace
}  // namespace korvilen::places
