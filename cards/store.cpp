#include "cards/store.h"

#include "cards/fold.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>

namespace korvilen::cards {
namespace {

using sql::Connection;
using sql::SqliteError;
using sql::Statement;
using sql::Transaction;

// Another program writing the index (two windows at once) holds it for a few
// milliseconds; five seconds of waiting covers a busy disk as well.
constexpr int BusyTimeoutMs = 5000;

// Each step brings the schema from the version before it to `to`, in one
// transaction with its user_version. A new version adds a step; a file of
// any older version is brought up step by step when it is opened for writing.
struct Migration {
    int to;
    std::string_view sql;
};

constexpr auto Migrations = std::to_array<Migration>({
    {1, R"sql(
CREATE TABLE cards (
    id INTEGER PRIMARY KEY AUTOINCREMENT,  -- never reused: a restored card gets its number back
    name TEXT NOT NULL CHECK (name <> ''),
    day INTEGER NOT NULL CHECK (day BETWEEN 1 AND 31),
    month INTEGER NOT NULL CHECK (month BETWEEN 1 AND 12),
    year INTEGER NOT NULL CHECK (year BETWEEN 1924 AND 2007),
    hour INTEGER NOT NULL CHECK (hour BETWEEN 1 AND 12),   -- the hour list's position + 1
    sex INTEGER NOT NULL CHECK (sex IN (1, 2)),
    -- the clock entry, all NULL for a chart from the lists
    clock_date TEXT,   -- 1980-05-15
    clock_time TEXT,   -- 09:30
    place TEXT,
    zone TEXT,
    longitude REAL CHECK (longitude BETWEEN -180 AND 180),
    latitude REAL CHECK (latitude BETWEEN -90 AND 90),  -- may be NULL with a clock entry too
    later INTEGER CHECK (later IN (0, 1)),
    grp TEXT NOT NULL DEFAULT '',
    notes TEXT NOT NULL DEFAULT '',
    created TEXT NOT NULL,  -- 2024-05-01T09:30:00Z
    changed TEXT NOT NULL,
    CHECK ((clock_date IS NULL) = (clock_time IS NULL) AND (clock_date IS NULL) = (zone IS NULL) AND
           (clock_date IS NULL) = (longitude IS NULL) AND (clock_date IS NULL) = (later IS NULL))
) STRICT;
CREATE INDEX cards_by_birth ON cards (year, month, day, hour, sex);
PRAGMA application_id = 1263687244;
)sql"},
});
static_assert(Migrations.back().to == SchemaVersion);
static_assert(ApplicationId == 1263687244);  // the number the first step writes

constexpr std::string_view Columns =
    "id, name, day, month, year, hour, sex, clock_date, clock_time, place, zone, longitude, later, grp, "
    "notes, created, changed, latitude";

void Migrate(Connection& db) {
    for (const Migration& m : Migrations) {
        Transaction t(db);
        // Another program may have taken the file up while this one waited.
        if (db.QueryInt("PRAGMA user_version") >= m.to) continue;
        db.Execute(m.sql);
        db.Execute("PRAGMA user_version = " + std::to_string(m.to));
        t.Commit();
    }
}

Card CardFromRow(const Statement& s) {
    Card c;
    c.id = s.Int(0);
    c.name = s.Text(1);
    c.birth = ChartInput{static_cast<unsigned>(s.Int(2)), static_cast<unsigned>(s.Int(3)),
                         static_cast<unsigned>(s.Int(4)), static_cast<unsigned>(s.Int(5)), static_cast<int>(s.Int(6))};
    if (!s.IsNull(7)) {
        ClockEntry e;
        // The schema checks the form of neither text; a file changed by
        // hand could hold anything, read as the first day and midnight.
        e.date = ParseIsoDate(s.Text(7)).value_or(std::chrono::year_month_day{});
        e.clock = ParseClockTime(s.Text(8)).value_or(std::chrono::minutes{0});
        e.place = s.Text(9);
        e.zone = s.Text(10);
        e.longitude = s.Real(11);
        e.later = s.Int(12) != 0;
        if (!s.IsNull(17)) e.latitude = s.Real(17);
        c.clock = std::move(e);
    }
    c.group = s.Text(13);
    c.notes = s.Text(14);
    c.created = ParseTimestamp(s.Text(15)).value_or(Timestamp{});
    c.changed = ParseTimestamp(s.Text(16)).value_or(Timestamp{});
    return c;
}

// Binds name .. changed, latitude (17 values) from `first` on.
void BindContent(Statement& s, const Card& c, int first) {
    s.Bind(first, std::string_view(c.name));
    s.Bind(first + 1, std::int64_t{c.birth.day});
    s.Bind(first + 2, std::int64_t{c.birth.month});
    s.Bind(first + 3, std::int64_t{c.birth.year});
    s.Bind(first + 4, std::int64_t{c.birth.hour});
    s.Bind(first + 5, std::int64_t{c.birth.sex});
    if (c.clock) {
        s.Bind(first + 6, std::string_view(IsoDate(c.clock->date)));
        s.Bind(first + 7, std::string_view(ClockTimeText(c.clock->clock)));
        s.Bind(first + 8, std::string_view(c.clock->place));
        s.Bind(first + 9, std::string_view(c.clock->zone));
        s.Bind(first + 10, c.clock->longitude);
        s.Bind(first + 11, std::int64_t{c.clock->later});
    } else {
        for (int i = 6; i <= 11; ++i) s.BindNull(first + i);
    }
    s.Bind(first + 12, std::string_view(c.group));
    s.Bind(first + 13, std::string_view(c.notes));
    s.Bind(first + 14, std::string_view(FormatTimestamp(c.created)));
    s.Bind(first + 15, std::string_view(FormatTimestamp(c.changed)));
    if (c.clock && c.clock->latitude)
        s.Bind(first + 16, *c.clock->latitude);
    else
        s.BindNull(first + 16);
}

// Inserts a card under its own number when it has one that is free, else
// under a new one; returns the number.
std::int64_t Insert(Connection& db, const Card& c) {
    Statement s = db.Prepare(
        "INSERT INTO cards (id, name, day, month, year, hour, sex, clock_date, clock_time, place, zone, "
        "longitude, later, grp, notes, created, changed, latitude) VALUES "
        "(CASE WHEN ?1 > 0 AND NOT EXISTS (SELECT 1 FROM cards WHERE id = ?1) THEN ?1 END, "
        "?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)");
    s.Bind(1, c.id);
    BindContent(s, c, 2);
    s.Run();
    return db.LastInsertId();
}

void Overwrite(Connection& db, const Card& c) {
    Statement s = db.Prepare(
        "UPDATE cards SET name = ?2, day = ?3, month = ?4, year = ?5, hour = ?6, sex = ?7, clock_date = ?8, "
        "clock_time = ?9, place = ?10, zone = ?11, longitude = ?12, later = ?13, grp = ?14, notes = ?15, "
        "created = ?16, changed = ?17, latitude = ?18 WHERE id = ?1");
    s.Bind(1, c.id);
    BindContent(s, c, 2);
    s.Run();
}

std::vector<Card> SelectAll(Connection& db) {
    std::vector<Card> cards;
    Statement s = db.Prepare("SELECT " + std::string(Columns) + " FROM cards ORDER BY id");
    while (s.Step()) cards.push_back(CardFromRow(s));
    return cards;
}

std::optional<Card> SelectOne(Connection& db, std::int64_t id) {
    Statement s = db.Prepare("SELECT " + std::string(Columns) + " FROM cards WHERE id = ?1");
    s.Bind(1, id);
    if (!s.Step()) return std::nullopt;
    return CardFromRow(s);
}

// ----------------------------------------------------------------- messages

std::string Quoted(const std::string& path) { return "«" + path + "»"; }

std::string SystemReason(int error) { return std::generic_category().message(error); }

// What went wrong, in words, with the system's own reason behind an I/O error.
std::string Reason(const SqliteError& e) {
    std::string text;
    switch (e.Code()) {
    case SQLITE_FULL: text = "на диске нет места"; break;
    case SQLITE_IOERR:
        text = e.ExtendedCode() == SQLITE_IOERR_WRITE   ? "ошибка записи на диск"
               : e.ExtendedCode() == SQLITE_IOERR_FSYNC ? "ошибка записи на диск (fsync)"
               : e.ExtendedCode() == SQLITE_IOERR_READ  ? "ошибка чтения с диска"
                                                        : "ошибка ввода-вывода";
        break;
    case SQLITE_CORRUPT: text = "файл повреждён"; break;
    case SQLITE_NOTADB: text = "это не файл базы данных"; break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: text = "файл занят другой программой"; break;
    case SQLITE_READONLY: text = "файл доступен только для чтения"; break;
    case SQLITE_CANTOPEN: text = "файл не открывается"; break;
    case SQLITE_PERM:
    case SQLITE_AUTH: text = "нет прав на файл"; break;
    case SQLITE_CONSTRAINT: text = "данные карточки не прошли проверку"; break;
    default: text = e.what();
    }
    if (e.SystemError() != 0) text += " (" + SystemReason(e.SystemError()) + ")";
    return text;
}

CardsError Refused(const std::string& path, const std::string& reason) {
    return CardsError(CardsError::Kind::Refused,
                      "Картотека " + Quoted(path) + " не открыта: " + reason +
                          ". Файл оставлен как есть; чтобы начать новую картотеку, переместите его из этой папки");
}

CardsError Failed(const std::string& what, const std::string& path, const std::string& reason) {
    return CardsError(CardsError::Kind::Failed, what + ": " + reason + " (картотека " + Quoted(path) + ")");
}

// ----------------------------------------------------------------- the file

struct FileId {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    bool operator==(const FileId& o) const noexcept {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

std::optional<struct stat> StatOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return st;
}

FileId IdOf(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim}; }

// A file: URI for the path: every byte but the unreserved ones and '/'
// percent-encoded, so '?', '#' and '%' in a folder's name stay part of it.
std::string FileUri(const std::string& path) {
    std::string uri = "file:";
    constexpr char hex[] = "0123456789ABCDEF";
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            uri += ch;
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 0xF];
        }
    }
    return uri;
}

enum class Purpose {
    Reading,    // the cards are read through this connection
    Inspecting  // what the file is, before a writer opens it
};

struct ReadOnlyFile {
    Connection db;
    bool immutable;  // read without the log: the file must not change meanwhile
    bool checked;    // quick_check ran (else the writer runs it, through the log)
    FileId id;
};

// Whether the log beside the file holds anything. A window that has the
// index open keeps its log; one that closed normally leaves none.
bool HasLog(const std::string& path) {
    const auto wal = StatOf(path + "-wal");
    return wal && wal->st_size > 0;
}

// That the database is ours, of a version we know, and sound.
void CheckOurs(const std::string& path, Connection& db, bool quickCheck) {
    const std::int64_t application = db.QueryInt("PRAGMA application_id");
    const std::int64_t version = db.QueryInt("PRAGMA user_version");
    if (application != ApplicationId) throw Refused(path, "это база данных другой программы, не картотека Корвилена");
    if (version > SchemaVersion)
        throw Refused(path, "картотеку записала более новая версия Корвилена (версия схемы " + std::to_string(version) +
                                ", эта программа знает версии до " + std::to_string(SchemaVersion) + ")");
    if (version < 1) throw Refused(path, "в файле нет версии схемы картотеки");
    if (!quickCheck) return;
    if (const std::string check = db.QueryText("PRAGMA quick_check"); check != "ok")
        throw Refused(path, "файл повреждён (" + check + ")");
}

// Opens the file for reading only and checks that it is a sound card index
// of a version this program knows. Nothing when there is no file.
//
// Without a log, the file alone is the whole index, read as it is
// (immutable: no lock, no log, nothing made beside it). With a log, a
// reader reads it through the log's index (-shm), which it opens read-only;
// when the log's index is stale (a window was killed) SQLite rebuilds it in
// memory. A writer about to open the file looks only at its first page here
// and checks the rest through the log once it has it open.
std::optional<ReadOnlyFile> OpenReadOnly(const std::string& path, Purpose purpose) {
    const auto st = StatOf(path);
    if (!st) {
        // A folder on the way that is missing, or is a file: no index there yet.
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        throw Failed("Картотека не прочитана", path, SystemReason(errno));
    }
    if (!S_ISREG(st->st_mode)) throw Refused(path, "это не обычный файл");
    if (st->st_size == 0) throw Refused(path, "файл пуст");
    {
        // The header says whether this is SQLite at all, before SQLite is asked.
        char header[16] = {};
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) throw Failed("Картотека не прочитана", path, SystemReason(errno));
        const ssize_t n = ::read(fd, header, sizeof header);
        ::close(fd);
        if (n != static_cast<ssize_t>(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0)
            throw Refused(path, "это не файл базы данных SQLite");
    }
    const bool logged = HasLog(path);
    const bool immutable = !logged || purpose == Purpose::Inspecting;
    if (!immutable && !StatOf(path + "-shm"))
        throw Failed("Картотека не прочитана", path, "рядом с файлом есть журнал записи (-wal) без его индекса (-shm); "
                                                      "откройте картотеку в окне программы, и она восстановит его");
    const std::string uri = FileUri(path) + (immutable ? "?mode=ro&immutable=1" : "?mode=ro&readonly_shm=1");
    try {
        Connection db(uri, sql::OpenMode::ReadOnly);
        db.SetBusyTimeout(BusyTimeoutMs);
        db.Execute("PRAGMA temp_store = MEMORY");
        const bool quickCheck = !(logged && purpose == Purpose::Inspecting);
        CheckOurs(path, db, quickCheck);
        return ReadOnlyFile{std::move(db), immutable, quickCheck, IdOf(*st)};
    } catch (const SqliteError& e) {
        if (e.Code() == SQLITE_NOTADB || e.Code() == SQLITE_CORRUPT) throw Refused(path, Reason(e));
        if (e.Code() == SQLITE_PROTOCOL || e.Code() == SQLITE_READONLY)
            throw Failed("Картотека не прочитана", path,
                         "журнал записи окна, закрытого аварийно, ещё не восстановлен; откройте картотеку в окне "
                         "программы, и она восстановит его");
        throw Failed("Картотека не прочитана", path, Reason(e));
    }
}

// Makes the folders of `folder` that are missing (mode 0700, as the XDG
// rule asks); returns those it made, outermost first.
std::vector<std::string> MakeFolders(const std::string& folder) {
    std::vector<std::string> missing;
    for (std::string f = folder; !f.empty() && f != "/"; f = f.substr(0, f.find_last_of('/'))) {
        struct stat st {};
        if (::stat(f.c_str(), &st) == 0) break;
        if (errno != ENOENT) throw std::system_error(errno, std::generic_category());
        missing.push_back(f);
        if (f.find('/') == std::string::npos) break;
    }
    std::vector<std::string> made;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            const int error = errno;
            for (auto m = made.rbegin(); m != made.rend(); ++m) ::rmdir(m->c_str());
            throw std::system_error(error, std::generic_category());
        }
        made.push_back(*it);
    }
    return made;
}

class Fd {
public:
    explicit Fd(int fd) noexcept : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const noexcept { return fd_; }

private:
    int fd_;
};

[[noreturn]] void ThrowErrno() { throw std::system_error(errno, std::generic_category()); }

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno();
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::fsync(fd) != 0) ThrowErrno();
}

// Puts `bytes` at `path` whole or not at all: written into an unnamed file in
// the folder, synced, then linked in under the name; a file that is there
// already stays. False when there was one (another program made the index
// meanwhile). Where the file system has no unnamed files, a temporary file
// "cards.sqlite.XXXXXX" beside it takes the place of one.
bool LinkInNewFile(const std::string& path, std::string_view bytes) {
    const std::string folder = path.substr(0, path.find_last_of('/'));
    Fd unnamed(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (unnamed.get() >= 0) {
        WriteAll(unnamed.get(), bytes);
        const std::string self = "/proc/self/fd/" + std::to_string(unnamed.get());
        int rc = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
        if (rc != 0 && errno == ENOENT)  // no /proc
            rc = ::linkat(unnamed.get(), "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH);
        if (rc == 0) return true;
        if (errno == EEXIST) return false;
        ThrowErrno();
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) ThrowErrno();
    std::string temp = path + ".XXXXXX";
    Fd named(::mkostemp(temp.data(), O_CLOEXEC));
    if (named.get() < 0) ThrowErrno();
    try {
        if (::fchmod(named.get(), 0600) != 0) ThrowErrno();
        WriteAll(named.get(), bytes);
        const bool linked = ::link(temp.c_str(), path.c_str()) == 0;
        if (!linked && errno != EEXIST) ThrowErrno();
        ::unlink(temp.c_str());
        return linked;
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
}

void SyncFolder(const std::string& folder) {
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

// ----------------------------------------------------------------- imports

using BirthKey = std::tuple<std::string, unsigned, unsigned, unsigned, unsigned, int>;
BirthKey KeyOf(const Card& c) {
    return {FoldForSearch(c.name), c.birth.day, c.birth.month, c.birth.year, c.birth.hour, c.birth.sex};
}

}  // namespace

std::vector<Card> ReadCards(const std::string& path) {
    // Read as it is, without the log, the file must be the same before and
    // after, and still without a log: a window that opened it meanwhile and
    // wrote its log back into it would have changed it. Then it is read
    // again; so it is when the log went away under the reader (a window that
    // was closing) or could not be read while a window was writing it.
    constexpr int Attempts = 8;
    for (int attempt = 1;; ++attempt) {
        try {
            std::optional<ReadOnlyFile> file = OpenReadOnly(path, Purpose::Reading);
            if (!file) return {};
            std::vector<Card> cards;
            try {
                cards = SelectAll(file->db);
            } catch (const SqliteError& e) {
                if (e.Code() == SQLITE_CORRUPT || e.Code() == SQLITE_NOTADB) throw Refused(path, Reason(e));
                throw Failed("Картотека не прочитана", path, Reason(e));
            }
            if (!file->immutable) return cards;
            const auto after = StatOf(path);
            if (after && IdOf(*after) == file->id && !HasLog(path)) return cards;
            if (attempt == Attempts) throw Failed("Картотека не прочитана", path, "файл всё время менялся, пока его читали");
        } catch (const CardsError& e) {
            if (e.GetKind() == CardsError::Kind::Refused || attempt == Attempts) throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * attempt));
    }
}

ImportPlan PlanImport(std::span<const Card> index, std::span<const Card> imported) {
    std::map<BirthKey, std::vector<const Card*>> mine;
    for (const Card& c : index) mine[KeyOf(c)].push_back(&c);
    std::map<BirthKey, std::vector<const Card*>> taken;  // added by this import
    ImportPlan plan;
    for (const Card& c : imported) {
        const BirthKey key = KeyOf(c);
        const auto same = [&c](const Card* other) { return SameContent(*other, c); };
        const auto m = mine.find(key);
        const auto t = taken.find(key);
        if ((m != mine.end() && std::ranges::any_of(m->second, same)) ||
            (t != taken.end() && std::ranges::any_of(t->second, same))) {
            ++plan.identical;
        } else if (m != mine.end()) {
            plan.conflicts.push_back({*m->second.front(), c});
        } else {
            plan.added.push_back(c);
            taken[key].push_back(&c);
        }
    }
    return plan;
}

CardIndex::CardIndex(std::string path) : path_(std::move(path)) {}
CardIndex::~CardIndex() = default;

void CardIndex::Close() noexcept {
    db_.reset();
    dataVersion_ = -1;
}

bool CardIndex::Open() {
    if (db_) return true;
    const std::optional<ReadOnlyFile> inspected = OpenReadOnly(path_, Purpose::Inspecting);
    if (!inspected) return false;
    const bool checked = inspected->checked;
    try {
        Connection db(path_, sql::OpenMode::ReadWrite);
        db.SetBusyTimeout(BusyTimeoutMs);
        try {
            // Through the log now: the version another program may have
            // written there, and the soundness of what the log holds.
            CheckOurs(path_, db, !checked);
        } catch (...) {
            // Refused: the log stays as it is, never written back into the file.
            db.KeepLogOnClose();
            throw;
        }
        db.Execute("PRAGMA synchronous = NORMAL");
        if (db.QueryText("PRAGMA journal_mode") != "wal") db.QueryText("PRAGMA journal_mode = WAL");
        Migrate(db);
        db_ = std::move(db);
    } catch (const SqliteError& e) {
        if (e.Code() == SQLITE_NOTADB || e.Code() == SQLITE_CORRUPT) throw Refused(path_, Reason(e));
        throw Failed("Картотека не открыта", path_, Reason(e));
    }
    return true;
}

sql::Connection& CardIndex::Db() { return *db_; }

namespace {

// Runs one use of the index; SQLite's failures become CardsError with `what`
// and the reason; a file found damaged is closed and refused from then on.
template <class Work>
auto Guarded(CardIndex& index, const std::string& what, Work&& work) -> decltype(work()) {
    try {
        return work();
    } catch (const SqliteError& e) {
        if (e.Code() == SQLITE_CORRUPT || e.Code() == SQLITE_NOTADB) {
            index.Close();
            throw Refused(index.Path(), Reason(e));
        }
        throw Failed(what, index.Path(), Reason(e));
    } catch (const CardInvalid& e) {
        throw Failed(what, index.Path(), e.what());
    } catch (const std::system_error& e) {
        throw Failed(what, index.Path(), SystemReason(e.code().value()));
    }
}

}  // namespace

std::vector<Card> CardIndex::All() {
    return Guarded(*this, "Картотека не прочитана", [this]() -> std::vector<Card> {
        seenAbsent_ = !Open();
        if (seenAbsent_) return {};
        Transaction t(Db(), Transaction::Kind::Read);  // one snapshot for the cards and the version
        dataVersion_ = Db().QueryInt("PRAGMA data_version");
        std::vector<Card> cards = SelectAll(Db());
        t.Commit();
        return cards;
    });
}

bool CardIndex::CreateFile(const std::function<void(sql::Connection&)>& fill) {
    const std::string folder = path_.substr(0, path_.find_last_of('/'));
    std::vector<std::string> made;
    try {
        Connection memory({}, sql::OpenMode::Memory);
        Migrate(memory);
        Transaction t(memory);
        fill(memory);
        t.Commit();
        std::string image = memory.Serialize();
        // Bytes 18 and 19 of the header, the file format's write and read
        // versions, are 2 in a database in write-ahead log mode: what
        // "PRAGMA journal_mode = WAL" writes there, which a database in
        // memory cannot.
        image[18] = image[19] = 2;
        made = MakeFolders(folder);
        if (!LinkInNewFile(path_, image)) return false;
        SyncFolder(folder);
        return true;
    } catch (const std::system_error&) {
        // Nothing of the index is left: neither the file nor the folders made for it.
        for (auto m = made.rbegin(); m != made.rend(); ++m) ::rmdir(m->c_str());
        throw;
    }
}

void CardIndex::Write(const std::function<void(sql::Connection&)>& change) {
    if (!Open() && CreateFile(change)) {
        seenAbsent_ = false;
        return;
    }
    // The file was there, or another program made it first: the change goes
    // into it (run anew: nothing of the first run was kept).
    if (!Open()) throw CardInvalid("", "файл картотеки исчез, пока его создавали");
    Transaction t(Db());
    change(Db());
    t.Commit();
}

Card CardIndex::Insert(Card card) {
    Write([&card](Connection& db) { card.id = cards::Insert(db, card); });
    return card;
}

Card CardIndex::Add(Card card) {
    return Guarded(*this, "Карточка не сохранена", [&]() -> Card {
        CheckCard(card);
        card.id = 0;
        card.created = card.changed = Now();
        return Insert(std::move(card));
    });
}

Card CardIndex::Update(const Card& card) {
    return Guarded(*this, "Карточка не изменена", [&]() -> Card {
        CheckCard(card);
        if (!Open()) throw CardInvalid("", "картотеки больше нет");
        Transaction t(Db());
        std::optional<Card> stored = SelectOne(Db(), card.id);
        if (!stored) throw CardInvalid("", "этой карточки больше нет в картотеке");
        Card updated = card;
        updated.created = stored->created;
        updated.changed = Now();
        Overwrite(Db(), updated);
        t.Commit();
        return updated;
    });
}

Card CardIndex::Remove(std::int64_t id) { return Remove(std::span<const std::int64_t>(&id, 1)).front(); }

std::vector<Card> CardIndex::Remove(std::span<const std::int64_t> ids) {
    return Guarded(*this, "Карточки не удалены", [&]() -> std::vector<Card> {
        if (!Open()) throw CardInvalid("", "картотеки больше нет");
        Transaction t(Db());
        std::vector<Card> removed;
        Statement s = Db().Prepare("DELETE FROM cards WHERE id = ?1");
        for (const std::int64_t id : ids) {
            std::optional<Card> stored = SelectOne(Db(), id);
            if (!stored) throw CardInvalid("", "карточки «" + std::to_string(id) + "» уже нет в картотеке");
            s.Bind(1, id);
            s.Run();
            s.Reset();
            removed.push_back(std::move(*stored));
        }
        t.Commit();
        return removed;
    });
}

void CardIndex::Restore(const Card& card) { Restore(std::span<const Card>(&card, 1)); }

void CardIndex::Restore(std::span<const Card> cards) {
    Guarded(*this, "Карточки не восстановлены", [&] {
        for (const Card& c : cards) CheckCard(c);
        Write([&](Connection& db) {
            for (const Card& c : cards) cards::Insert(db, c);
        });
    });
}

std::vector<std::string> CardIndex::Groups() {
    return Guarded(*this, "Картотека не прочитана", [this]() -> std::vector<std::string> {
        std::vector<std::string> groups;
        if (!Open()) return groups;
        Statement s = Db().Prepare("SELECT DISTINCT grp FROM cards WHERE grp <> '' ORDER BY grp");
        while (s.Step()) groups.push_back(s.Text(0));
        return groups;
    });
}

std::vector<Card> CardIndex::SameNameAndBirthAs(const Card& card) {
    return Guarded(*this, "Картотека не прочитана", [&]() -> std::vector<Card> {
        std::vector<Card> same;
        if (!Open()) return same;
        Statement s = Db().Prepare("SELECT " + std::string(Columns) +
                                   " FROM cards WHERE year = ?1 AND month = ?2 AND day = ?3 AND hour = ?4 AND "
                                   "sex = ?5 AND id <> ?6 ORDER BY id");
        s.Bind(1, std::int64_t{card.birth.year}).Bind(2, std::int64_t{card.birth.month});
        s.Bind(3, std::int64_t{card.birth.day}).Bind(4, std::int64_t{card.birth.hour});
        s.Bind(5, std::int64_t{card.birth.sex}).Bind(6, card.id);
        while (s.Step()) {
            Card other = CardFromRow(s);
            if (SameNameAndBirth(other, card)) same.push_back(std::move(other));
        }
        return same;
    });
}

ImportSummary CardIndex::Import(const ImportPlan& plan, std::span<const ConflictChoice> choices) {
    return Guarded(*this, "Ничего не импортировано", [&]() -> ImportSummary {
        if (choices.size() != plan.conflicts.size()) throw CardInvalid("", "не на все расхождения дан ответ");
        ImportSummary summary;
        summary.kept = plan.identical;
        std::vector<Card> added(plan.added.begin(), plan.added.end());
        std::vector<Card> replacements;
        for (std::size_t i = 0; i < choices.size(); ++i) {
            const ImportConflict& c = plan.conflicts[i];
            switch (choices[i]) {
            case ConflictChoice::KeepMine: ++summary.kept; break;
            case ConflictChoice::KeepBoth: added.push_back(c.imported); break;
            case ConflictChoice::TakeImported:
                replacements.push_back(c.imported);
                replacements.back().id = c.mine.id;
                break;
            }
        }
        for (Card& c : added) {
            CheckCard(c);
            c.id = 0;  // numbers are the index's own, never taken from a file
        }
        for (const Card& c : replacements) CheckCard(c);
        summary.added = added.size();
        summary.replaced = replacements.size();
        if (added.empty() && replacements.empty()) return summary;

        const auto fill = [&](Connection& db) {
            for (const Card& c : added) cards::Insert(db, c);
            for (Card c : replacements) {
                if (SelectOne(db, c.id)) {
                    Overwrite(db, c);
                } else {
                    c.id = 0;  // deleted meanwhile: added instead
                    cards::Insert(db, c);
                }
            }
        };
        // With no index yet, the import makes it, whole, as a first card would.
        Write(fill);
        return summary;
    });
}

bool CardIndex::ChangedElsewhere() {
    return Guarded(*this, "Картотека не прочитана", [this] {
        // A window that found no file learns of one another program made.
        if (!db_) return seenAbsent_ && StatOf(path_).has_value();
        return Db().QueryInt("PRAGMA data_version") != dataVersion_;
    });
}

}  // namespace korvilen::cards
