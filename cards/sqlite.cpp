#include "cards/sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

namespace korvilen::cards::sql {
namespace {

// The base layer ("unix") with every open made read-only: the main file, a
// write-ahead log and a rollback journal alike are opened for reading and
// never created, and no file is deleted. SQLite reads a log that is
// there through a read-only handle; one that is not there cannot be made.
int ReadOnlyOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    // A nameless file is a scratch file for sorting; temp_store=MEMORY asks
    // for none, and none may be made.
    if (name == nullptr) return SQLITE_CANTOPEN;
    auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
    flags &= ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE | SQLITE_OPEN_DELETEONCLOSE);
    flags |= SQLITE_OPEN_READONLY;
    return base->xOpen(base, name, file, flags, outFlags);
}

int ReadOnlyDelete(sqlite3_vfs*, const char*, int) { return SQLITE_IOERR_DELETE; }

// SQLite waits through the file layer's sleep when it cannot read a log
// whose index (-shm) it may not write: up to some ten seconds of retries
// for a log that a killed window left, which only that window's next start
// can put right. Here that wait ends at once; a reader waits for a writer
// through Connection's own busy handler instead, which sleeps for real.
int ReadOnlySleep(sqlite3_vfs*, int microseconds) { return microseconds; }

}  // namespace

const char* ReadOnlyVfsName() {
    static sqlite3_vfs vfs;
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_initialize();
        sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        std::memcpy(&vfs, base, sizeof vfs);
        vfs.zName = "korvilen-readonly";
        vfs.pAppData = base;
        vfs.pNext = nullptr;
        vfs.xOpen = ReadOnlyOpen;
        vfs.xDelete = ReadOnlyDelete;
        vfs.xSleep = ReadOnlySleep;
        sqlite3_vfs_register(&vfs, 0);
    });
    return vfs.zName;
}

Connection::Connection(const std::string& path, OpenMode mode) {
    int flags = SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX;
    const char* vfs = nullptr;
    switch (mode) {
    case OpenMode::ReadWrite: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW; break;
    case OpenMode::Memory: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY; break;
    case OpenMode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        vfs = ReadOnlyVfsName();
        break;
    }
    const int rc = sqlite3_open_v2(mode == OpenMode::Memory ? ":memory:" : path.c_str(), &db_, flags, vfs);
    if (rc != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw SqliteError(rc, message);
    }
    sqlite3_extended_result_codes(db_, 1);
}

Connection::~Connection() { sqlite3_close_v2(db_); }

Connection::Connection(Connection&& other) noexcept : db_(other.db_), busyTimeout_(other.busyTimeout_) {
    other.db_ = nullptr;
    // The busy handler knows the connection by its address.
    if (db_) sqlite3_busy_handler(db_, &Connection::BusyWait, this);
}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        sqlite3_close_v2(db_);
        db_ = other.db_;
        busyTimeout_ = other.busyTimeout_;
        other.db_ = nullptr;
        if (db_) sqlite3_busy_handler(db_, &Connection::BusyWait, this);
    }
    return *this;
}

void Connection::Fail(int code) const { throw SqliteError(code, sqlite3_errmsg(db_), sqlite3_system_errno(db_)); }

void Connection::Execute(std::string_view sql) {
    // sqlite3_exec wants a terminated string; the SQL here is our own text.
    const std::string text(sql);
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw SqliteError(rc, message, sqlite3_system_errno(db_));
    }
}

Statement Connection::Prepare(std::string_view sql) { return Statement(*this, sql); }

std::int64_t Connection::QueryInt(std::string_view sql) {
    Statement s(*this, sql);
    return s.Step() ? s.Int(0) : 0;
}

std::string Connection::QueryText(std::string_view sql) {
    Statement s(*this, sql);
    return s.Step() ? s.Text(0) : std::string();
}

int Connection::BusyWait(void* self, int count) {
    auto& c = *static_cast<Connection*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) c.busySince_ = now;
    if (now - c.busySince_ >= c.busyTimeout_) return 0;
    // 1, 2, 4 ... ms, at most 25 ms between tries.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(25, 1 << std::min(count, 5))));
    return 1;
}

void Connection::SetBusyTimeout(int milliseconds) {
    busyTimeout_ = std::chrono::milliseconds(milliseconds);
    if (const int rc = sqlite3_busy_handler(db_, &Connection::BusyWait, this); rc != SQLITE_OK) Fail(rc);
}

void Connection::KeepLogOnClose() noexcept {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

std::int64_t Connection::LastInsertId() const noexcept { return sqlite3_last_insert_rowid(db_); }
int Connection::Changes() const noexcept { return sqlite3_changes(db_); }

std::string Connection::Serialize() {
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(db_, "main", &size, 0);
    if (!bytes) throw SqliteError(SQLITE_NOMEM, "the database could not be serialised");
    std::string image(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    sqlite3_free(bytes);
    return image;
}

Statement::Statement(Connection& db, std::string_view sql) : db_(db) {
    const int rc = sqlite3_prepare_v3(db.Handle(), sql.data(), static_cast<int>(sql.size()), 0, &stmt_, nullptr);
    if (rc != SQLITE_OK) db.Fail(rc);
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }

Statement& Statement::Bind(int index, std::int64_t value) {
    if (const int rc = sqlite3_bind_int64(stmt_, index, value); rc != SQLITE_OK) db_.Fail(rc);
    return *this;
}

Statement& Statement::Bind(int index, double value) {
    if (const int rc = sqlite3_bind_double(stmt_, index, value); rc != SQLITE_OK) db_.Fail(rc);
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
    // An empty view may have no data pointer; SQLite would bind NULL for it.
    const char* data = text.data() ? text.data() : "";
    const int rc = sqlite3_bind_text64(stmt_, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) db_.Fail(rc);
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (const int rc = sqlite3_bind_null(stmt_, index); rc != SQLITE_OK) db_.Fail(rc);
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    db_.Fail(rc);
}

void Statement::Run() {
    while (Step()) {
    }
}

void Statement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

bool Statement::IsNull(int column) const noexcept { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
std::int64_t Statement::Int(int column) const noexcept { return sqlite3_column_int64(stmt_, column); }
double Statement::Real(int column) const noexcept { return sqlite3_column_double(stmt_, column); }

std::string Statement::Text(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)) : std::string();
}

Transaction::Transaction(Connection& db, Kind kind) : db_(db) {
    db_.Execute(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
    if (!open_) return;
    // A failed statement may have ended the transaction already; then there
    // is nothing to roll back.
    if (!sqlite3_get_autocommit(db_.Handle())) sqlite3_exec(db_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
    db_.Execute("COMMIT");
    open_ = false;
}

}  // namespace korvilen::cards::sql
