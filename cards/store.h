// The card index: one SQLite file in the user's data folder (location.h),
// kept by the window and read by korvilen-chart.
//
// The file is made only when the first card is saved, and then whole: the
// first card is written into a database in memory, which goes to disk as an
// unnamed file that is linked in under the index's name once it is complete,
// so there is never a file without its card, nor a half-written one. From
// then on every change is one transaction in the write-ahead log
// (synchronous=NORMAL: a change that returned survives the program being
// killed at any moment); a writer waits for another (busy timeout) rather
// than failing.
//
// Before the file is opened for writing it is looked at for reading only
// (sql::OpenMode::ReadOnly): a file that is damaged, not SQLite, another
// program's database or one of a newer version of the schema is refused
// (CardsError::Kind::Refused) and never opened for writing, so it is never
// changed, renamed or overwritten.
#pragma once

#include "cards/card.h"
#include "cards/sqlite.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvilen::cards {

// The schema's version in PRAGMA user_version; the file's own application_id
// ("KRVL") tells our database from another program's.
inline constexpr int SchemaVersion = 1;
inline constexpr std::int64_t ApplicationId = 0x4B52564C;

class CardsError : public std::runtime_error {
public:
    enum class Kind {
        Refused,  // the file at the path is not a card index we may use; it is left as it is
        Failed,   // a change was not made (full disk, a folder that cannot be written ...)
    };
    CardsError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind GetKind() const noexcept { return kind_; }

private:
    Kind kind_;
};

// The cards of the file at `path`, read without writing anything anywhere:
// no file, nor the write-ahead log's companions, is created or changed, also
// while a window has the index open or after one was killed. No file: no
// cards. Throws CardsError (Refused) for a file we may not read.
std::vector<Card> ReadCards(const std::string& path);

// What to do with an imported card that has the name and birth data of a
// card in the index but other content.
enum class ConflictChoice { KeepMine, TakeImported, KeepBoth };

struct ImportConflict {
    Card mine;      // in the index
    Card imported;  // from the file
};

// An import sorted against the index: cards to add, how many are there
// already as they are, and the conflicts for the user to decide.
struct ImportPlan {
    std::vector<Card> added;
    std::size_t identical = 0;
    std::vector<ImportConflict> conflicts;
};
ImportPlan PlanImport(std::span<const Card> index, std::span<const Card> imported);

struct ImportSummary {
    std::size_t added = 0;
    std::size_t replaced = 0;
    std::size_t kept = 0;  // identical ones and conflicts decided for the index's card
};

class CardIndex {
public:
    explicit CardIndex(std::string path);
    ~CardIndex();
    CardIndex(const CardIndex&) = delete;
    CardIndex& operator=(const CardIndex&) = delete;

    const std::string& Path() const noexcept { return path_; }

    // Every card, in the order they were saved; none while there is no file.
    std::vector<Card> All();
    // Adds a card (CheckCard first); its times are set to now. Returns it as stored.
    Card Add(Card card);
    // Writes a card's name, group and notes (and the rest of its content)
    // over the stored one of its number; the change time is set to now.
    Card Update(const Card& card);
    // Deletes a card; returns it as it was, for Restore.
    Card Remove(std::int64_t id);
    // Deletes several cards at once, in one transaction.
    std::vector<Card> Remove(std::span<const std::int64_t> ids);
    // Puts removed cards back as they were, under their old numbers, in one transaction.
    void Restore(const Card& card);
    void Restore(std::span<const Card> cards);
    // The groups the cards use, each once.
    std::vector<std::string> Groups();
    // The cards of the same person by SameNameAndBirth (another than card.id).
    std::vector<Card> SameNameAndBirthAs(const Card& card);
    // Carries out an import: `choices` answers plan.conflicts in order. All of
    // it is one transaction: on any failure nothing is imported.
    ImportSummary Import(const ImportPlan& plan, std::span<const ConflictChoice> choices);
    // Whether another program changed the index since this one last read it.
    bool ChangedElsewhere();
    // Closes the file; the next call opens it again.
    void Close() noexcept;

private:
    bool Open();  // false: there is no file yet
    sql::Connection& Db();
    // Makes the file from what `fill` writes into a new database; false when
    // another program made it first (nothing is written then).
    bool CreateFile(const std::function<void(sql::Connection&)>& fill);
    // Makes a change in one transaction; with no file yet, the file is made
    // with the change in it.
    void Write(const std::function<void(sql::Connection&)>& change);
    // Stores a card as it is, under its number when that is free.
    Card Insert(Card card);

    std::string path_;
    std::optional<sql::Connection> db_;
    std::int64_t dataVersion_ = -1;
    bool seenAbsent_ = false;  // the last reading found no file
};

}  // namespace korvilen::cards
