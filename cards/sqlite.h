// A small RAII layer over the SQLite C library: a connection, a statement
// whose values are only ever bound (never spliced into the SQL), and a
// transaction that rolls back unless committed. Every failure is a
// SqliteError carrying SQLite's result code and message.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace korvilen::cards::sql {

class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message, int systemError = 0)
        : std::runtime_error(message), code_(code), systemError_(systemError) {}
    // The primary result code (SQLITE_FULL, SQLITE_CORRUPT, ...).
    int Code() const noexcept { return code_ & 0xFF; }
    int ExtendedCode() const noexcept { return code_; }
    // The operating system's errno behind an I/O failure, or 0.
    int SystemError() const noexcept { return systemError_; }

private:
    int code_;
    int systemError_;
};

enum class OpenMode {
    ReadWrite,  // an existing file, for reading and writing
    Memory,     // a private database in memory
    // Reading only, through a file layer that opens every file read-only and
    // deletes none, so no call can create or change a file; `uri` may ask for
    // more (immutable=1, readonly_shm=1).
    ReadOnly,
};

class Statement;

class Connection {
public:
    // `path` is a file name, or a file: URI for ReadOnly. Throws SqliteError.
    Connection(const std::string& path, OpenMode mode);
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs SQL that takes no values (schema, pragmas), all of its statements.
    void Execute(std::string_view sql);
    Statement Prepare(std::string_view sql);
    // The first column of the first row of a statement without values.
    std::int64_t QueryInt(std::string_view sql);
    std::string QueryText(std::string_view sql);

    // How long a change waits for another program's change to end, and a
    // read for a writer; the waiting sleeps for real (BusyWait).
    void SetBusyTimeout(int milliseconds);
    // Closing leaves the write-ahead log as it is instead of writing it back
    // into the database file: for a file that is to stay untouched.
    void KeepLogOnClose() noexcept;
    std::int64_t LastInsertId() const noexcept;
    int Changes() const noexcept;
    // The whole database as the bytes of its file (a database in memory).
    std::string Serialize();

    sqlite3* Handle() const noexcept { return db_; }
    [[noreturn]] void Fail(int code) const;

private:
    static int BusyWait(void* self, int count);

    sqlite3* db_ = nullptr;
    std::chrono::milliseconds busyTimeout_{0};
    std::chrono::steady_clock::time_point busySince_;
};

class Statement {
public:
    Statement(Connection& db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Values by 1-based position. Text is bound as UTF-8 with its length, so
    // any bytes (a zero included) go in and come back whole.
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, double value);
    Statement& Bind(int index, std::string_view text);
    Statement& BindNull(int index);
    template <class T>
    Statement& Bind(int index, const std::optional<T>& value) {
        return value ? Bind(index, *value) : BindNull(index);
    }

    // One step: true while there is a row to read.
    bool Step();
    // Steps to the end (a statement that returns no rows).
    void Run();
    void Reset();

    bool IsNull(int column) const noexcept;
    std::int64_t Int(int column) const noexcept;
    double Real(int column) const noexcept;
    std::string Text(int column) const;

private:
    Connection& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN IMMEDIATE on construction, so a writer waits for another one (the
// busy timeout) here, at the start, rather than failing half way; ROLLBACK
// on destruction unless Commit ran. A reading one (Kind::Read) is a plain
// BEGIN: one snapshot for its reads, without the writers' lock.
class Transaction {
public:
    enum class Kind { Write, Read };
    explicit Transaction(Connection& db, Kind kind = Kind::Write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Connection& db_;
    bool open_ = true;
};

// The file layer of OpenMode::ReadOnly, registered once.
const char* ReadOnlyVfsName();

}  // namespace korvilen::cards::sql
