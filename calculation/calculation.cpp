#include "calculation/calculation.h"

namespace korvilen {

void RunDisplaySteps(ChartState& s, ChartView& v) {
    PrintLunar(s, v);
    PrintSolar(s, v);
    PrintMonth(s, v);  // once more; it writes the same as the run inside PrintSolar
    PrintGua(s, v);
    ElementFreq(s, v);
    YinYangFreq(s, v);
    PrintElement(s, v);
    PrintTable(s, v);
    PrintDay(s, v);
    PrintHour(s, v);
}

}  // namespace korvilen
