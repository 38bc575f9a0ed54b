// A program that changes a card index for the tests that kill it
// (kill_test.sh), built on the real storage code.
//
//   kill_driver work DB LOG SEED   saves, edits, deletes, restores and imports
//                                  cards until it is killed; after each change
//                                  has returned it appends the change's number
//                                  to LOG, and before it begins, to
//                                  LOG.underway (in place of the one before);
//                                  "ready" on its output says when it begins
//                                  to open the index
//   kill_driver check DB LOG SEED  checks the index after a kill: PRAGMA
//                                  integrity_check, and the cards exactly those
//                                  of the changes LOG lists, or of those and
//                                  the one that was under way (which it then
//                                  adds to LOG); prints "before N" or "after N"
//                                  (N cards); exit 1 when anything differs
//   kill_driver race DB TAG N      saves N cards named TAG-0 .. TAG-N-1, each
//                                  as its own change, alongside another
//                                  program doing the same
//   kill_driver count DB TAG N     checks that the cards TAG-0 .. TAG-N-1 are
//                                  there, each once
//
// The changes are a sequence drawn from SEED: change i is the same in every
// run, given the changes before it, so the cards that the listed changes
// leave can be worked out again at any time.
#include "cards/exchange.h"
#include "cards/sqlite.h"
#include "cards/store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace korvilen::cards {
namespace {

enum class OpKind { Add, Edit, Remove, Restore, Import };

struct Op {
    OpKind kind;
    std::vector<Card> cards;  // Add: one, Import: several, Edit: the card as it becomes
    std::string target;       // Edit, Remove: the name of the card changed
};

// The cards the changes so far leave, by name (every name is unique), and the
// last card deleted, which Restore brings back.
struct Model {
    std::map<std::string, Card> cards;
    std::optional<Card> removed;
};

std::string Text(std::mt19937_64& random, std::size_t length) {
    // Cyrillic, Latin, Chinese, emoji, quotes and line ends, in UTF-8.
    static const char* const pieces[] = {"а", "Ё", "ж", "Щ", "q", "Z", " ", "\n", "\"", "'", "張", "🙂", "\\", "\t"};
    std::string s;
    while (s.size() < length) s += pieces[random() % std::size(pieces)];
    return s;
}

Card NewCard(std::mt19937_64& random, const std::string& name) {
    Card c;
    c.name = name;
    c.birth = ChartInput{static_cast<unsigned>(1 + random() % 28), static_cast<unsigned>(1 + random() % 12),
                         static_cast<unsigned>(1924 + random() % 84), static_cast<unsigned>(1 + random() % 12),
                         static_cast<int>(1 + random() % 2)};
    c.group = random() % 3 == 0 ? "" : Text(random, 1 + random() % 12);
    // Mostly short notes, now and then a large one, so that kills land inside
    // long writes as well.
    c.notes = Text(random, random() % 40 == 0 ? 100000 + random() % 200000 : random() % 400);
    if (random() % 4 == 0) {
        using namespace std::chrono;
        c.clock = ClockEntry{year{static_cast<int>(c.birth.year)} / month{c.birth.month} / day{c.birth.day},
                             minutes{random() % 1440}, "Europe/Moscow",
                             static_cast<double>(random() % 36000) / 100.0 - 180.0,
                             random() % 2 ? std::optional<double>(static_cast<double>(random() % 18000) / 100.0 - 90.0)
                                          : std::nullopt,
                             Text(random, 8), random() % 2 == 0};
    }
    return c;
}

Op Generate(const Model& m, unsigned long seed, std::size_t i) {
    std::mt19937_64 random(seed * 1000003 + i);
    const auto pick = [&]() -> const Card& {
        auto it = m.cards.begin();
        std::advance(it, static_cast<long>(random() % m.cards.size()));
        return it->second;
    };
    const std::string name = "card-" + std::to_string(i);
    const unsigned roll = random() % 100;
    // The index grows to some hundred cards and stays about there.
    if (m.cards.size() > 150 && roll < 50) return {OpKind::Remove, {}, pick().name};
    if (roll < 35 || m.cards.empty()) return {OpKind::Add, {NewCard(random, name)}, {}};
    if (roll < 60) {
        Card edited = pick();
        edited.notes = Text(random, random() % 2000);
        edited.group = Text(random, random() % 10);
        return {OpKind::Edit, {edited}, edited.name};
    }
    if (roll < 75) return {OpKind::Remove, {}, pick().name};
    if (roll < 85 && m.removed && !m.cards.contains(m.removed->name)) return {OpKind::Restore, {*m.removed}, {}};
    Op op{OpKind::Import, {}, {}};
    const std::size_t count = 2 + random() % 30;
    for (std::size_t k = 0; k < count; ++k) op.cards.push_back(NewCard(random, name + "-" + std::to_string(k)));
    return op;
}

void Apply(Model& m, const Op& op) {
    switch (op.kind) {
    case OpKind::Add:
    case OpKind::Import:
    case OpKind::Restore:
        for (const Card& c : op.cards) m.cards[c.name] = c;
        break;
    case OpKind::Edit: m.cards[op.target] = op.cards[0]; break;
    case OpKind::Remove:
        m.removed = m.cards.at(op.target);
        m.cards.erase(op.target);
        break;
    }
}

// The log's change numbers: 0, 1, 2 ... as far as they go.
std::size_t DoneCount(const std::string& log) {
    std::ifstream in(log);
    std::size_t count = 0, n = 0;
    while (in >> n) {
        if (n != count) {
            std::fprintf(stderr, "log out of order at %zu\n", n);
            std::exit(2);
        }
        ++count;
    }
    return count;
}

void AppendToLog(int fd, std::size_t i) {
    const std::string line = std::to_string(i) + "\n";
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::exit(2);
}

Model ModelAfter(unsigned long seed, std::size_t count) {
    Model m;
    for (std::size_t i = 0; i < count; ++i) Apply(m, Generate(m, seed, i));
    return m;
}

std::map<std::string, std::int64_t> IdsByName(CardIndex& index) {
    std::map<std::string, std::int64_t> ids;
    for (const Card& c : index.All()) ids[c.name] = c.id;
    return ids;
}

int Work(const std::string& db, const std::string& log, unsigned long seed) {
    std::size_t i = DoneCount(log);
    Model m = ModelAfter(seed, i);
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    const int underway = ::open((log + ".underway").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || underway < 0) return 2;
    // Started: the killer's clock begins here, not at the program's start,
    // which takes longer than the changes do under the sanitizers.
    if (std::fputs("ready\n", stdout) < 0 || std::fflush(stdout) != 0) return 2;
    CardIndex index(db);
    std::map<std::string, std::int64_t> ids = IdsByName(index);
    std::optional<Card> removed;  // as the index gave it back, with its number
    for (;; ++i) {
        const Op op = Generate(m, seed, i);
        // Of one width, written over the last: the file always holds one number.
        char number[16];
        const int width = std::snprintf(number, sizeof number, "%12zu\n", i);
        if (::pwrite(underway, number, static_cast<std::size_t>(width), 0) != width) std::exit(2);
        switch (op.kind) {
        case OpKind::Add: ids[op.cards[0].name] = index.Add(op.cards[0]).id; break;
        case OpKind::Edit: {
            Card c = op.cards[0];
            c.id = ids.at(op.target);
            index.Update(c);
            break;
        }
        case OpKind::Remove:
            removed = index.Remove(ids.at(op.target));
            ids.erase(op.target);
            break;
        case OpKind::Restore: {
            // The card as it was deleted (in an earlier run, perhaps).
            Card c = removed && removed->name == op.cards[0].name ? *removed : op.cards[0];
            index.Restore(c);
            ids = IdsByName(index);
            break;
        }
        case OpKind::Import:
            index.Import(PlanImport(index.All(), op.cards), {});
            ids = IdsByName(index);
            break;
        }
        AppendToLog(fd, i);
        Apply(m, op);
    }
}

bool Matches(const std::vector<Card>& cards, const Model& m) {
    if (cards.size() != m.cards.size()) return false;
    for (const Card& c : cards) {
        const auto it = m.cards.find(c.name);
        if (it == m.cards.end() || !SameContent(c, it->second)) return false;
    }
    return true;
}

int Check(const std::string& db, const std::string& log, unsigned long seed) {
    const std::size_t done = DoneCount(log);
    std::vector<Card> cards;
    try {
        cards = CardIndex(db).All();  // opening it recovers the log, as the next program would
        // A kill while the first change made the file leaves none, or a whole one.
        if (::access(db.c_str(), F_OK) == 0) {
            sql::Connection c(db, sql::OpenMode::ReadWrite);
            if (const std::string check = c.QueryText("PRAGMA integrity_check"); check != "ok") {
                std::fprintf(stderr, "integrity_check: %s\n", check.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the index after the kill: %s\n", e.what());
        return 1;
    }
    Model m = ModelAfter(seed, done);
    if (Matches(cards, m)) {
        std::printf("before %zu\n", cards.size());
        return 0;
    }
    // The change under way when the kill came was committed: all of it.
    Apply(m, Generate(m, seed, done));
    if (Matches(cards, m)) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        AppendToLog(fd, done);
        ::close(fd);
        std::printf("after %zu\n", cards.size());
        return 0;
    }
    std::fprintf(stderr, "after %zu changes the index holds %zu cards, which are neither the cards of those changes "
                 "(%zu) nor of those and the next\n", done, cards.size(), ModelAfter(seed, done).cards.size());
    return 1;
}

int Race(const std::string& db, const std::string& tag, int n) {
    CardIndex index(db);
    for (int i = 0; i < n; ++i) {
        Card c;
        c.name = tag + "-" + std::to_string(i);
        c.birth = ChartInput{1, 1, 1980, 1, 1};
        index.Add(c);
        if (i % 10 == 0) index.All();  // reading between the writes, too
    }
    return 0;
}

int Count(const std::string& db, const std::string& tag, int n) {
    std::map<std::string, int> seen;
    for (const Card& c : CardIndex(db).All()) ++seen[c.name];
    for (int i = 0; i < n; ++i) {
        if (seen[tag + "-" + std::to_string(i)] != 1) {
            std::fprintf(stderr, "%s-%d is there %d times\n", tag.c_str(), i, seen[tag + "-" + std::to_string(i)]);
            return 1;
        }
    }
    return 0;
}

}  // namespace
}  // namespace korvilen::cards

int main(int argc, char** argv) {
    using namespace korvilen::cards;
    if (argc != 5) {
        std::fputs("usage: kill_driver work|check DB LOG SEED | race|count DB TAG N\n", stderr);
        return 2;
    }
    const std::string mode = argv[1];
    try {
        if (mode == "work") return Work(argv[2], argv[3], std::stoul(argv[4]));
        if (mode == "check") return Check(argv[2], argv[3], std::stoul(argv[4]));
        if (mode == "race") return Race(argv[2], argv[3], std::stoi(argv[4]));
        if (mode == "count") return Count(argv[2], argv[3], std::stoi(argv[4]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kill_driver %s: %s\n", mode.c_str(), e.what());
        return 1;
    }
    return 2;
}
