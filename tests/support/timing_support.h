// What the timing programs share (not tests): processor time, the median of
// a run, and a count of the paint events that show a change on the screen.
#pragma once

#include <QEvent>
#include <QObject>

#include <algorithm>
#include <ctime>
#include <vector>

namespace korvilen::test {

// Processor time used so far, in milliseconds.
inline double CpuMilliseconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

inline double Median(std::vector<double> v) {
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(o, e);
    }
};

}  // namespace korvilen::test
