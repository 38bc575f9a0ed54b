// The card index file: made whole with its first card and not before, any
// text kept exactly, files that are not ours left alone, reading that writes
// nothing, a full disk and a folder that cannot be made, imports.
#include "cards/store.h"
#include "cards_support.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>

namespace korvilen::cards {
namespace {

using test::ListingOf;
using test::MakeCard;
using test::ReadFile;
using test::ScratchFolder;
using test::WriteFile;

// What SQLite itself says of a file, through a plain connection of its own.
std::string Pragma(const std::string& path, const std::string& pragma) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    std::string value = "(failed)";
    if (sqlite3_prepare_v2(db, ("PRAGMA " + pragma).c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return value;
}

void ExpectSameCards(const std::vector<Card>& got, const std::vector<Card>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].id, expected[i].id);
        EXPECT_TRUE(SameContent(got[i], expected[i])) << got[i].name << " / " << expected[i].name;
        EXPECT_EQ(got[i].created, expected[i].created);
        EXPECT_EQ(got[i].changed, expected[i].changed);
    }
}

// Files may grow to `bytes` at most while it lives: a write beyond fails as
// on a full disk (EFBIG), and the signal that would end the test is ignored.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

CardsError::Kind KindOf(const std::function<void()>& f, std::string* message = nullptr) {
    try {
        f();
    } catch (const CardsError& e) {
        if (message) *message = e.what();
        return e.GetKind();
    }
    ADD_FAILURE() << "no error";
    return CardsError::Kind::Failed;
}

TEST(CardIndex, NoFileUntilTheFirstCardThenAWholeOne) {
    ScratchFolder scratch;
    const std::string path = scratch / "data/korvilen/cards.sqlite";
    CardIndex index(path);
    EXPECT_TRUE(index.All().empty());
    EXPECT_TRUE(index.Groups().empty());
    EXPECT_TRUE(ReadCards(path).empty());
    EXPECT_TRUE(ListingOf(scratch.Path()).empty());  // looking made nothing

    const Card saved = index.Add(MakeCard("Анна", {15, 5, 1980, 6, 2}, "Клиенты", "первая"));
    EXPECT_EQ(saved.id, 1);
    EXPECT_EQ(saved.created, saved.changed);
    EXPECT_LE(Now() - saved.created, std::chrono::seconds(5));
    struct stat st {};
    ASSERT_EQ(stat((scratch / "data").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // the user's clients are nobody else's business
    // Only the file itself: neither a temporary file nor a log beside it.
    EXPECT_EQ(ListingOf(scratch / "data/korvilen").size(), 1u);
    // A sound database in write-ahead log mode, of our schema, with the card.
    EXPECT_EQ(Pragma(path, "journal_mode"), "wal");
    EXPECT_EQ(Pragma(path, "integrity_check"), "ok");
    EXPECT_EQ(Pragma(path, "user_version"), std::to_string(SchemaVersion));
    ExpectSameCards(ReadCards(path), {saved});
    ExpectSameCards(CardIndex(path).All(), {saved});
}

TEST(CardIndex, AnyTextComesBackExactly) {
    ScratchFolder scratch;
    const std::string path = scratch / "cards.sqlite";
    std::string huge;
    for (int i = 0; huge.size() < (2u << 20); ++i) huge += "Строка " + std::to_string(i) + " — ёжик 🦔\r\n";
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"Анна", ""},
        {"Ёлкин-Палкин Пётр Семёнович", huge},
        {std::string("zero\0inside", 11), std::string("\0\0", 2)},
        {"'); DROP TABLE cards; --", "\" ; ' \\ %s %n ?1 :name @x $y"},
        {"👩‍👩‍👧 Ӝ א ב 張偉 e\xcc\x81 \xef\xbb\xbf", "\t \u00a0 \u2028 \U0010FFFF"},
        {std::string(100000, 'N'), "long name"},
        {" leading and trailing ", "  "},
    };
    std::vector<Card> saved;
    {
        CardIndex index(path);
        for (const auto& [name, notes] : texts) {
            Card c = MakeCard(name, {1, 1, 1924, 1, 1}, notes.substr(0, 64), notes);
            saved.push_back(index.Add(c));
            EXPECT_EQ(saved.back().name, name);
            EXPECT_EQ(saved.back().notes, notes);
        }
    }
    ExpectSameCards(CardIndex(path).All(), saved);
    ExpectSameCards(ReadCards(path), saved);
}

TEST(CardIndex, EditDeleteAndRestoreUnderTheSameNumber) {
    ScratchFolder scratch;
    CardIndex index(scratch / "cards.sqlite");
    Card anna = index.Add(MakeCard("Анна", {15, 5, 1980, 6, 2}, "Клиенты"));
    Card boris = index.Add(MakeCard("Борис", {1, 1, 1960, 12, 1}, "Семья"));
    boris.clock = test::SamaraClock();
    index.Add(MakeCard("Вера", {2, 2, 1970, 2, 2}, "Клиенты"));
    EXPECT_EQ(index.Groups(), (std::vector<std::string>{"Клиенты", "Семья"}));

    anna.notes = "вторая встреча";
    anna.group = "Ученики";
    const Card edited = index.Update(anna);
    EXPECT_EQ(edited.created, anna.created);
    EXPECT_TRUE(SameContent(index.All()[0], anna));

    const Card removed = index.Remove(boris.id);
    EXPECT_EQ(removed.name, "Борис");
    EXPECT_EQ(index.All().size(), 2u);
    EXPECT_EQ(KindOf([&] { index.Remove(boris.id); }), CardsError::Kind::Failed);
    index.Restore(removed);
    const std::vector<Card> all = index.All();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].id, boris.id);
    EXPECT_EQ(all[1].created, removed.created);
    EXPECT_TRUE(SameContent(all[1], removed));

    // The same person, by name and birth, whatever the case and ё.
    const auto same = index.SameNameAndBirthAs(MakeCard("АННА", {15, 5, 1980, 6, 2}));
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same[0].id, anna.id);
    EXPECT_TRUE(index.SameNameAndBirthAs(anna).empty());  // not itself
    EXPECT_TRUE(index.SameNameAndBirthAs(MakeCard("Анна", {15, 5, 1980, 7, 2})).empty());

    // A card that breaks the rules is refused before anything is written.
    Card bad = anna;
    bad.name = "  ";
    EXPECT_EQ(KindOf([&] { index.Update(bad); }), CardsError::Kind::Failed);
    EXPECT_EQ(index.All()[0].name, "Анна");
}

TEST(CardIndex, AnotherProgramsChangesAreSeen) {
    ScratchFolder scratch;
    const std::string path = scratch / "cards.sqlite";
    CardIndex mine(path), theirs(path);
    EXPECT_TRUE(mine.All().empty());
    EXPECT_FALSE(mine.ChangedElsewhere());
    theirs.Add(MakeCard("Анна"));  // makes the file
    EXPECT_TRUE(mine.ChangedElsewhere());
    EXPECT_EQ(mine.All().size(), 1u);
    EXPECT_FALSE(mine.ChangedElsewhere());
    theirs.Add(MakeCard("Борис"));
    EXPECT_TRUE(mine.ChangedElsewhere());
    mine.Add(MakeCard("Вера"));
    EXPECT_EQ(theirs.All().size(), 3u);
}

// A file at the index's path that is not a card index we may use.
struct Stranger {
    const char* what;
    std::string (*make)(const ScratchFolder&, const std::string& path);  // returns a word of the reason
};

std::string MakeOurs(const std::string& path, int cards) {
    CardIndex index(path);
    for (int i = 0; i < cards; ++i) index.Add(MakeCard("Карточка " + std::to_string(i), {1, 1, 1924, 1, 1}, {}, std::string(3000, 'x')));
    return {};
}

void SetUserVersion(const std::string& path, int version) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, ("PRAGMA user_version = " + std::to_string(version)).c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

const Stranger Strangers[] = {
    {"not a database", [](const ScratchFolder&, const std::string& p) { WriteFile(p, std::string(5000, 'z')); return std::string("не файл базы данных SQLite"); }},
    {"an empty file", [](const ScratchFolder&, const std::string& p) { WriteFile(p, ""); return std::string("пуст"); }},
    {"a folder", [](const ScratchFolder&, const std::string& p) { mkdir(p.c_str(), 0700); return std::string("не обычный файл"); }},
    {"another program's database", [](const ScratchFolder&, const std::string& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE people(name); INSERT INTO people VALUES('x')", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         return std::string("другой программы");
     }},
    {"a newer version", [](const ScratchFolder&, const std::string& p) {
         MakeOurs(p, 1);
         SetUserVersion(p, SchemaVersion + 1);
         return std::string("более новая версия");
     }},
    {"damaged pages", [](const ScratchFolder&, const std::string& p) {
         MakeOurs(p, 12);
         std::string bytes = ReadFile(p);
         // The headers of the pages after the first: the tree's structure, which SQLite checks.
         for (std::size_t i = 4096; i < bytes.size(); i += 4096) bytes.replace(i, 12, std::string(12, '\x5a'));
         WriteFile(p, bytes);
         return std::string("повреждён");
     }},
    {"cut short", [](const ScratchFolder&, const std::string& p) {
         MakeOurs(p, 12);
         std::string bytes = ReadFile(p);
         WriteFile(p, bytes.substr(0, bytes.size() / 2 + 512));
         return std::string("повреждён");
     }},
};

TEST(CardIndex, AFileThatIsNotOursIsRefusedAndLeftAsItIs) {
    for (const Stranger& s : Strangers) {
        SCOPED_TRACE(s.what);
        ScratchFolder scratch;
        const std::string path = scratch / "cards.sqlite";
        const std::string reason = s.make(scratch, path);
        const auto before = ListingOf(scratch.Path());
        CardIndex index(path);
        std::string message;
        EXPECT_EQ(KindOf([&] { index.All(); }, &message), CardsError::Kind::Refused);
        EXPECT_NE(message.find("«" + path + "»"), std::string::npos) << message;
        EXPECT_NE(message.find(reason), std::string::npos) << message;
        EXPECT_NE(message.find("переместите"), std::string::npos) << message;
        EXPECT_EQ(KindOf([&] { index.Add(MakeCard("Новая")); }), CardsError::Kind::Refused);
        EXPECT_EQ(KindOf([&] { index.Import(PlanImport({}, std::vector{MakeCard("Новая")}), {}); }),
                  CardsError::Kind::Refused);
        EXPECT_EQ(KindOf([&] { ReadCards(path); }), CardsError::Kind::Refused);
        EXPECT_EQ(ListingOf(scratch.Path()), before);  // bytes and times alike, and nothing beside it
    }
}

TEST(CardIndex, ReadingWritesNothingWithOrWithoutAWriter) {
    ScratchFolder scratch;
    const std::string path = scratch / "cards.sqlite";
    MakeOurs(path, 2);
    // No log beside the file: read as it is.
    auto before = ListingOf(scratch.Path());
    EXPECT_EQ(ReadCards(path).size(), 2u);
    EXPECT_EQ(ListingOf(scratch.Path()), before);

    // A window has the index open: its log and the log's index are there.
    // (Another process: within one, SQLite shares the log's index between
    // connections, the writer's handle with the reader.)
    {
        int ready[2], done[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(done), 0);
        const pid_t window = fork();
        if (window == 0) {
            CardIndex index(path);
            index.Add(MakeCard("Из окна"));
            char c = 1;
            (void)!write(ready[1], &c, 1);
            (void)!read(done[0], &c, 1);  // open until the reader is through
            _exit(0);
        }
        char c = 0;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        before = ListingOf(scratch.Path());
        EXPECT_TRUE(before.contains(path + "-wal") && before.contains(path + "-shm"));
        const auto cards = ReadCards(path);
        ASSERT_EQ(cards.size(), 3u);
        EXPECT_EQ(cards.back().name, "Из окна");  // still only in the log
        EXPECT_EQ(ListingOf(scratch.Path()), before);
        (void)!write(done[1], &c, 1);
        int status = 0;
        waitpid(window, &status, 0);
        for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
    }

    // A window killed after saving: the log holds a card the file does not.
    const pid_t child = fork();
    if (child == 0) {
        CardIndex window(path);
        window.Add(MakeCard("До гибели"));
        _exit(0);  // no close: the log stays as a kill leaves it
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    before = ListingOf(scratch.Path());
    ASSERT_TRUE(before.contains(path + "-wal") && before.contains(path + "-shm"));
    const auto cards = ReadCards(path);
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(cards.back().name, "До гибели");  // only in the log
    EXPECT_EQ(ListingOf(scratch.Path()), before);
    // The window, opened again, finds it too.
    EXPECT_EQ(CardIndex(path).All().size(), 4u);
}

TEST(CardIndex, AFullDiskLosesNothingAndLeavesNothingHalfWritten) {
    ScratchFolder scratch;
    const std::string path = scratch / "data/korvilen/cards.sqlite";
    CardIndex index(path);
    std::string message;
    {
        // The first card: not even the folders stay.
        FileSizeLimit limit(2048);
        EXPECT_EQ(KindOf([&] { index.Add(MakeCard("Анна")); }, &message), CardsError::Kind::Failed);
    }
    EXPECT_NE(message.find(std::generic_category().message(EFBIG)), std::string::npos) << message;
    EXPECT_TRUE(ListingOf(scratch.Path()).empty());

    const Card anna = index.Add(MakeCard("Анна"));
    const Card boris = index.Add(MakeCard("Борис"));
    {
        FileSizeLimit limit(64 * 1024);
        EXPECT_EQ(KindOf([&] { index.Add(MakeCard("Вера", {1, 1, 1990, 1, 1}, {}, std::string(300000, 'v'))); }, &message),
                  CardsError::Kind::Failed);
        EXPECT_NE(message.find("Карточка не сохранена"), std::string::npos) << message;
        // SQLite tells a full disk (ENOSPC) by its own code; a file too large is a failed write.
        EXPECT_NE(message.find("ошибка записи на диск"), std::string::npos) << message;
        // An import of many: none of them.
        std::vector<Card> many;
        for (int i = 0; i < 40; ++i) many.push_back(MakeCard("Импорт " + std::to_string(i), {2, 2, 1950, 1, 1}, {}, std::string(5000, 'i')));
        EXPECT_EQ(KindOf([&] { index.Import(PlanImport(index.All(), many), {}); }), CardsError::Kind::Failed);
    }
    ExpectSameCards(index.All(), {anna, boris});
    index.Close();
    EXPECT_EQ(Pragma(path, "integrity_check"), "ok");
    ExpectSameCards(CardIndex(path).All(), {anna, boris});
    EXPECT_EQ(index.Add(MakeCard("Вера")).name, "Вера");  // room again: on it goes
}

TEST(CardIndex, AFolderThatCannotBeMadeGivesItsReason) {
    ScratchFolder scratch;
    WriteFile(scratch / "data", "a file where the folder should be");
    const auto before = ListingOf(scratch.Path());
    CardIndex index(scratch / "data/korvilen/cards.sqlite");
    std::string message;
    EXPECT_EQ(KindOf([&] { index.Add(MakeCard("Анна")); }, &message), CardsError::Kind::Failed);
    EXPECT_NE(message.find(std::generic_category().message(ENOTDIR)), std::string::npos) << message;
    EXPECT_EQ(ListingOf(scratch.Path()), before);
    EXPECT_TRUE(index.All().empty());
}

TEST(Import, SortsNewIdenticalAndConflictingCards) {
    Card anna = MakeCard("Анна", {15, 5, 1980, 6, 2}, "Клиенты", "заметки");
    anna.id = 4;
    const Card boris = MakeCard("Борис", {1, 1, 1960, 12, 1});
    const std::vector<Card> index{anna, boris};
    const std::vector<Card> file{
        MakeCard("Анна", {15, 5, 1980, 6, 2}, "Клиенты", "заметки"),    // identical
        MakeCard("АННА", {15, 5, 1980, 6, 2}, "Клиенты", "другие"),     // conflict with Анна
        MakeCard("Анна", {15, 5, 1980, 7, 2}),                          // another period: new
        MakeCard("Галина", {3, 3, 1933, 3, 2}),                         // new
        MakeCard("Галина", {3, 3, 1933, 3, 2}),                         // twice in the file: once
    };
    const ImportPlan plan = PlanImport(index, file);
    ASSERT_EQ(plan.added.size(), 2u);
    EXPECT_EQ(plan.added[0].birth.hour, 7u);
    EXPECT_EQ(plan.added[1].name, "Галина");
    EXPECT_EQ(plan.identical, 2u);
    ASSERT_EQ(plan.conflicts.size(), 1u);
    EXPECT_EQ(plan.conflicts[0].mine.id, 4);
    EXPECT_EQ(plan.conflicts[0].imported.notes, "другие");
}

TEST(Import, CarriesOutEachChoiceInOneTransaction) {
    const struct {
        ConflictChoice choice;
        std::vector<std::string> notes;  // of the cards afterwards, in order
        ImportSummary summary;
    } cases[] = {
        {ConflictChoice::KeepMine, {"мои", "новая"}, {1, 0, 1}},
        {ConflictChoice::TakeImported, {"из файла", "новая"}, {1, 1, 0}},
        {ConflictChoice::KeepBoth, {"мои", "новая", "из файла"}, {2, 0, 0}},
    };
    for (const auto& k : cases) {
        ScratchFolder scratch;
        CardIndex index(scratch / "cards.sqlite");
        index.Add(MakeCard("Анна", {15, 5, 1980, 6, 2}, {}, "мои"));
        const ImportPlan plan = PlanImport(
            index.All(), std::vector{MakeCard("Анна", {15, 5, 1980, 6, 2}, {}, "из файла"),
                                     MakeCard("Борис", {1, 1, 1960, 12, 1}, {}, "новая")});
        const ImportSummary s = index.Import(plan, std::vector{k.choice});
        EXPECT_EQ(s.added, k.summary.added);
        EXPECT_EQ(s.replaced, k.summary.replaced);
        EXPECT_EQ(s.kept, k.summary.kept);
        std::vector<std::string> notes;
        for (const Card& c : index.All()) notes.push_back(c.notes);
        EXPECT_EQ(notes, k.notes);
    }
}

TEST(Import, IntoNoIndexMakesTheFileWithAllOfThem) {
    ScratchFolder scratch;
    const std::string path = scratch / "new/cards.sqlite";
    CardIndex index(path);
    std::vector<Card> file;
    for (int i = 0; i < 50; ++i) file.push_back(MakeCard("Человек " + std::to_string(i)));
    EXPECT_EQ(index.Import(PlanImport({}, file), {}).added, 50u);
    EXPECT_EQ(ReadCards(path).size(), 50u);
    EXPECT_EQ(Pragma(path, "journal_mode"), "wal");
}

}  // namespace
}  // namespace korvilen::cards
