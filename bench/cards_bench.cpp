// Speed of the card index's core with 10,000 cards (Google Benchmark): the
// search folding of a card's texts, reading every card, and a save
// committed. scripts/measure-cards.sh times the window itself.
#include "cards/fold.h"
#include "cards/store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

using namespace korvilen::cards;

// Draws `words` words from the vocabulary with the caller's generator, so a fixed seed always
// gives the same text; zero words give an empty string.
std::string Notes(std::mt19937& random, int words) {
    static const char* const vocabulary[] = {"встреча", "звонок", "четверг", "карьера", "здоровье", "отношения",
                                             "переезд", "год", "удачи", "столп", "стихия", "Вода", "Огонь"};
    std::string s;
    for (int i = 0; i < words; ++i) {
        if (i) s += ' ';
        s += vocabulary[random() % std::size(vocabulary)];
    }
    return s;
}

// A scratch index of `count` cards, made once.
class Index {
public:
    explicit Index(int count) {
        // Named by process id so simultaneous runs use separate folders; cleared first so no
        // earlier database at that path is reused.
        folder_ = std::filesystem::temp_directory_path() / ("korvilen-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        index_ = std::make_unique<CardIndex>((folder_ / "cards.sqlite").string());
        std::mt19937 random(19);
        std::vector<Card> cards;
        for (int i = 0; i < count; ++i) {
            Card c;
            c.name = "Анна Петрова " + std::to_string(i);
            // The day is kept to 1..28 so every date exists; the years run 1924..2007.
            c.birth = {static_cast<unsigned>(1 + random() % 28), static_cast<unsigned>(1 + random() % 12),
                       static_cast<unsigned>(1924 + random() % 84), static_cast<unsigned>(1 + random() % 12), 2};
            // Every third card, starting with card 0, has no group; the rest share one.
            c.group = i % 3 ? "Клиенты" : "";
            c.notes = Notes(random, static_cast<int>(random() % 60));
            cards.push_back(std::move(c));
        }
        // All cards go in through one Import call rather than one Add each.
        index_->Import(PlanImport({}, cards), {});
    }
    ~Index() {
        // The CardIndex is destroyed before its folder is removed.
        index_.reset();
        std::filesystem::remove_all(folder_);
    }
    CardIndex& Get() { return *index_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<CardIndex> index_;
};

Index& TenThousand() {
    // Built on first use and shared by both benchmarks that need it; destroyed at program exit,
    // which removes its folder.
    static Index index(10000);
    return index;
}

void BM_FoldCardTexts(benchmark::State& state) {
    std::mt19937 random(7);
    const std::string text = "Анна Петрова 1234\nКлиенты\n" + Notes(random, 30);
    for (auto _ : state) benchmark::DoNotOptimize(FoldForSearch(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FoldCardTexts);

void BM_ReadAllCards(benchmark::State& state) {
    CardIndex& index = TenThousand().Get();
    for (auto _ : state) benchmark::DoNotOptimize(index.All());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * 10000));
}
BENCHMARK(BM_ReadAllCards)->Unit(benchmark::kMillisecond);

void BM_SaveCommitted(benchmark::State& state) {
    CardIndex& index = TenThousand().Get();
    Card c;
    c.name = "Замер";
    c.birth = {15, 5, 1980, 6, 2};
    c.notes = "заметка";
    for (auto _ : state) {
        // Only the Add is timed; removing the saved card outside the timing keeps the index at
        // 10,000 cards for every iteration.
        const Card saved = index.Add(c);
        state.PauseTiming();
        index.Remove(saved.id);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveCommitted)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
