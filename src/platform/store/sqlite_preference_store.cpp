#include "platform/store/sqlite_preference_store.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <utility>

#include "platform/store/sync_directory.h"

namespace engine {

namespace {

// Marks the file as ours in the SQLite header ("ZEPH"), so another program's database that
// happens to lie under our name is recognised and left alone.
constexpr int application_id = 0x5A455048;
constexpr int schema_version = 1;

// The one table. The checks keep every row's value in the type its row names, even against an
// outside edit with the sqlite3 shell. A float NaN is stored as NULL (SQLite has no REAL NaN).
constexpr const char* create_table_sql =
    "CREATE TABLE prefs (\n"
    "  key TEXT PRIMARY KEY NOT NULL CHECK (typeof(key) = 'text'),\n"
    "  type TEXT NOT NULL,\n"
    "  value,\n"
    "  CHECK ((type = 'int' AND typeof(value) = 'integer'\n"
    "          AND value BETWEEN -2147483648 AND 2147483647)\n"
    "      OR (type = 'float' AND typeof(value) IN ('real', 'null'))\n"
    "      OR (type = 'string' AND typeof(value) = 'text'))\n"
    ") WITHOUT ROWID";

// Another process may hold the write lock for a moment; wait rather than fail.
constexpr int busy_timeout_ms = 10000;

const char* type_name(StoredValue::Type type) {
    switch (type) {
        case StoredValue::Type::Int:
            return "int";
        case StoredValue::Type::Float:
            return "float";
        case StoredValue::Type::String:
            return "string";
    }
    return "string";
}

std::optional<StoredValue::Type> type_from_name(std::string_view name) {
    if (name == "int") return StoredValue::Type::Int;
    if (name == "float") return StoredValue::Type::Float;
    if (name == "string") return StoredValue::Type::String;
    return std::nullopt;
}

std::string_view column_text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

// The text stays owned by the caller until the statement is reset. A text too long for SQLite
// fails to bind, and the statement then fails cleanly on the missing value.
void bind_text(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty text must stay an empty text.
    const char* data = text.empty() ? "" : text.data();
    sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Ends the statement's read or write as soon as the caller is done with its row, so that no
// snapshot is held between calls (which would hide the other process's writes).
class ResetOnExit {
  public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

  private:
    sqlite3_stmt* statement_;
};

bool is_not_a_store_error(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A check made while opening. `failed` distinguishes a damaged or foreign file (NotAStore) from
// one we merely cannot use now (Unavailable), which must never be moved aside.
struct Check {
    bool ok = true;
    SqlitePreferenceStore::OpenStatus failed = SqlitePreferenceStore::OpenStatus::Unavailable;
    std::string reason;
    int code = SQLITE_OK;
};

Check sqlite_failure(sqlite3* db, int code) {
    Check check;
    check.ok = false;
    check.code = code;
    check.failed = is_not_a_store_error(code) ? SqlitePreferenceStore::OpenStatus::NotAStore
                                              : SqlitePreferenceStore::OpenStatus::Unavailable;
    check.reason = sqlite3_errmsg(db);
    return check;
}

Check not_a_store(std::string reason) {
    return Check{false, SqlitePreferenceStore::OpenStatus::NotAStore, std::move(reason), SQLITE_OK};
}

Check execute(sqlite3* db, const char* sql) {
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return code == SQLITE_OK ? Check{} : sqlite_failure(db, code);
}

// Runs a query whose first row holds one integer or text column.
Check query_integer(sqlite3* db, const char* sql, long long& out) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) return sqlite_failure(db, code);
    code = sqlite3_step(statement);
    Check check;
    if (code == SQLITE_ROW) {
        out = sqlite3_column_int64(statement, 0);
    } else if (code != SQLITE_DONE) {
        check = sqlite_failure(db, code);
    }
    sqlite3_finalize(statement);
    return check;
}

Check query_text(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) return sqlite_failure(db, code);
    code = sqlite3_step(statement);
    Check check;
    out.clear();
    if (code == SQLITE_ROW) {
        out = column_text(statement, 0);
    } else if (code != SQLITE_DONE) {
        check = sqlite_failure(db, code);
    }
    sqlite3_finalize(statement);
    return check;
}

struct Identity {
    long long application = 0;
    long long version = 0;
    long long objects = 0;  // tables, indexes, ... in the file
};

Check read_identity(sqlite3* db, Identity& identity) {
    if (Check c = query_integer(db, "PRAGMA application_id", identity.application); !c.ok) return c;
    if (Check c = query_integer(db, "PRAGMA user_version", identity.version); !c.ok) return c;
    return query_integer(db, "SELECT count(*) FROM sqlite_schema", identity.objects);
}

bool is_blank(const Identity& identity) {
    return identity.application == 0 && identity.version == 0 && identity.objects == 0;
}

// Makes the table in a blank file. Another process may be doing the same at this moment: the
// immediate transaction serialises the two, and the second finds the work done.
Check initialise(sqlite3* db) {
    if (Check c = execute(db, "BEGIN IMMEDIATE"); !c.ok) return c;
    Identity identity;
    Check check = read_identity(db, identity);
    if (check.ok && is_blank(identity)) {
        const std::string sql = "PRAGMA application_id = " + std::to_string(application_id) +
                                ";\nPRAGMA user_version = " + std::to_string(schema_version) +
                                ";\n" + create_table_sql;
        check = execute(db, sql.c_str());
    }
    if (check.ok) check = execute(db, "COMMIT");
    if (!check.ok) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return check;
}

// The first problem the integrity check finds, on one line.
std::string first_problem(std::string report) {
    for (char& c : report) {
        if (c == '\n') c = ' ';
    }
    constexpr std::string_view banner = "*** in database main *** ";
    if (report.starts_with(banner)) report.erase(0, banner.size());
    return report;
}

Check check_integrity(sqlite3* db) {
    std::string integrity;
    if (Check c = query_text(db, "PRAGMA integrity_check(1)", integrity); !c.ok) return c;
    if (integrity != "ok") return not_a_store("damaged database: " + first_problem(integrity));
    return {};
}

// Reads only; nothing here writes to a file that may turn out not to be ours.
Check check_layout(sqlite3* db, bool& blank) {
    Identity identity;
    if (Check c = read_identity(db, identity); !c.ok) return c;
    blank = is_blank(identity);
    if (blank) return {};
    if (identity.application != application_id) return not_a_store("not a preference store");
    if (identity.version != schema_version) {
        return not_a_store("preference store of unknown version " +
                           std::to_string(identity.version));
    }
    std::string table;
    if (Check c = query_text(db,
                             "SELECT sql FROM sqlite_schema WHERE type = 'table' AND "
                             "name = 'prefs'",
                             table);
        !c.ok) {
        return c;
    }
    if (table != create_table_sql) return not_a_store("preference table has an unknown layout");
    return {};
}

// One read transaction, so that a store another process is creating at this moment is seen
// either blank or complete, never half made (which would look like someone else's file).
Check check_identity(sqlite3* db, bool& blank) {
    if (Check c = execute(db, "BEGIN"); !c.ok) return c;
    Check check = check_layout(db, blank);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return check;
}

// Looks at an existing file through a read-only connection first. A connection that may write
// would, on closing, fold a log into a damaged file or delete the log: the evidence the player
// (or we) might need. `inspected` stays false when the file could not be looked at this way;
// the writing connection then makes the checks.
Check inspect_existing(const std::filesystem::path& file, bool& inspected) {
    inspected = false;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size == 0) return {};  // missing or empty: a new store

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return {};
    }
    sqlite3_busy_timeout(db, busy_timeout_ms);
    bool blank = false;
    Check check = check_integrity(db);
    if (check.ok) check = check_identity(db, blank);
    sqlite3_close_v2(db);
    inspected = check.ok;
    return check.ok || check.failed == SqlitePreferenceStore::OpenStatus::NotAStore ? check
                                                                                    : Check{};
}

// Write-ahead log with a sync at every commit: a returned write survives a killed process and a
// power cut, and readers in another process never wait for a writer.
Check configure(sqlite3* db) {
    // Switching the mode needs the file to itself for a moment, and SQLite refuses at once
    // rather than wait when another process is opening the store too; so wait here.
    std::string mode;
    Check check;
    for (int waited_ms = 0;; waited_ms += 5) {
        check = query_text(db, "PRAGMA journal_mode = WAL", mode);
        if (check.ok || (check.code & 0xff) != SQLITE_BUSY || waited_ms >= busy_timeout_ms) break;
        sqlite3_sleep(5);
    }
    if (!check.ok) return check;
    // Where the log cannot be used (some network file systems), the rollback journal with full
    // syncs keeps the same promise, only slower.
    return execute(db, "PRAGMA synchronous = FULL");
}

}  // namespace

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::open(const std::filesystem::path& file,
                                                              FailureSink on_failure) {
    OpenResult result;
    const bool existed = std::filesystem::exists(file);
    bool inspected = false;
    if (Check check = inspect_existing(file, inspected); !check.ok) {
        result.status = check.failed;
        result.reason = std::move(check.reason);
        return result;
    }

    sqlite3* db = nullptr;
    const int code =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        result.reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        sqlite3_close_v2(db);
        return result;
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        result.reason = "the file is read-only";
        sqlite3_close_v2(db);
        return result;
    }

    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busy_timeout_ms);
    bool blank = false;
    Check check = inspected ? Check{} : check_integrity(db);
    if (check.ok) check = check_identity(db, blank);
    if (check.ok && blank) check = initialise(db);
    if (check.ok && blank) check = check_identity(db, blank);
    if (check.ok) check = configure(db);
    if (!check.ok) {
        result.status = check.failed;
        result.reason = std::move(check.reason);
        sqlite3_close_v2(db);
        return result;
    }

    std::unique_ptr<SqlitePreferenceStore> store(
        new SqlitePreferenceStore(file, db, std::move(on_failure)));
    if (!store->prepare_statements(result.reason)) return result;
    if (!existed) sync_directory(file.parent_path());
    result.status = OpenStatus::Opened;
    result.store = std::move(store);
    return result;
}

namespace {

// Opens `uri` read-only and, when it is one of our stores, copies its rows.
std::optional<std::string> copy_rows(const std::string& uri, PreferenceStore& into) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        std::string reason = db ? sqlite3_errmsg(db) : "cannot open it";
        sqlite3_close_v2(db);
        return reason;
    }
    sqlite3_busy_timeout(db, busy_timeout_ms);
    bool blank = false;
    Check check = check_identity(db, blank);
    if (check.ok && blank) check = not_a_store("it holds no store");
    sqlite3_stmt* rows = nullptr;
    if (check.ok && sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &rows,
                                       nullptr) != SQLITE_OK)
        check = sqlite_failure(db, sqlite3_errcode(db));
    int code = SQLITE_DONE;
    while (check.ok && (code = sqlite3_step(rows)) == SQLITE_ROW) {
        const std::string key(column_text(rows, 0));
        const std::optional<StoredValue::Type> type = type_from_name(column_text(rows, 1));
        const int column = sqlite3_column_type(rows, 2);
        if (!type) continue;
        switch (*type) {
            case StoredValue::Type::Int: {
                const sqlite3_int64 v = sqlite3_column_int64(rows, 2);
                if (column == SQLITE_INTEGER && v >= std::numeric_limits<int>::min() &&
                    v <= std::numeric_limits<int>::max())
                    into.set_int(key, static_cast<int>(v));
                break;
            }
            case StoredValue::Type::Float:
                if (column == SQLITE_NULL)
                    into.set_float(key, std::numeric_limits<float>::quiet_NaN());
                else if (column == SQLITE_FLOAT)
                    into.set_float(key, static_cast<float>(sqlite3_column_double(rows, 2)));
                break;
            case StoredValue::Type::String:
                if (column == SQLITE_TEXT) into.set_string(key, column_text(rows, 2));
                break;
        }
    }
    if (check.ok && code != SQLITE_DONE) check = sqlite_failure(db, code);
    sqlite3_finalize(rows);
    sqlite3_close_v2(db);
    if (!check.ok) return check.reason;
    return std::nullopt;
}

// The file's name as an SQLite URI, with the characters a URI path cannot carry escaped.
std::string file_uri(const std::filesystem::path& file, const char* query) {
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char hex[] = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + query;
}

}  // namespace

std::optional<std::string> SqlitePreferenceStore::copy_read_only(const std::filesystem::path& file,
                                                                 PreferenceStore& into) {
    // A store in write-ahead mode needs its shared-memory file to be read; where that cannot be
    // made (a read-only directory) the file is read as it stands on disk.
    std::optional<std::string> failed = copy_rows(file_uri(file, "?mode=ro"), into);
    if (failed) {
        into.clear();
        if (!copy_rows(file_uri(file, "?immutable=1"), into)) return std::nullopt;
        into.clear();
    }
    return failed;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, sqlite3* db,
                                             FailureSink on_failure)
    : file_(std::move(file)), db_(db), on_failure_(std::move(on_failure)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_all_);
    sqlite3_close_v2(db_);
}

bool SqlitePreferenceStore::prepare_statements(std::string& error) {
    const auto prepare = [&](const char* sql, sqlite3_stmt*& statement) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) ==
            SQLITE_OK) {
            return true;
        }
        error = sqlite3_errmsg(db_);
        return false;
    };
    return prepare("SELECT type, value FROM prefs WHERE key = ?1", select_) &&
           prepare(
               "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
               "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
               upsert_) &&
           prepare("DELETE FROM prefs", delete_all_);
}

void SqlitePreferenceStore::report(const char* action, std::string_view key) const {
    if (!on_failure_) return;
    std::string line = "zephyran: preference store ";
    line += file_.string();
    line += ": ";
    line += action;
    if (!key.empty()) {
        line += " \"";
        line += key;
        line += '"';
    }
    line += " failed: ";
    line += sqlite3_errmsg(db_);
    on_failure_(line);
}

std::optional<StoredValue> SqlitePreferenceStore::lookup(std::string_view key) const {
    ResetOnExit reset(select_);
    bind_text(select_, 1, key);
    const int code = sqlite3_step(select_);
    if (code == SQLITE_DONE) return std::nullopt;
    if (code != SQLITE_ROW) {
        report("reading", key);
        return std::nullopt;
    }
    const std::optional<StoredValue::Type> type = type_from_name(column_text(select_, 0));
    if (!type) return std::nullopt;  // the table's checks make this unreachable

    StoredValue value;
    value.type = *type;
    const int column = sqlite3_column_type(select_, 1);
    // A hand edit with the table's checks switched off can leave a value its row's type cannot
    // hold; it reads as the type's default (a missing key's value), never wrapped or converted.
    bool sound = true;
    switch (*type) {
        case StoredValue::Type::Int: {
            const sqlite3_int64 stored = sqlite3_column_int64(select_, 1);
            sound = column == SQLITE_INTEGER && stored >= std::numeric_limits<int>::min() &&
                    stored <= std::numeric_limits<int>::max();
            if (sound) value.int_value = static_cast<int>(stored);
            break;
        }
        case StoredValue::Type::Float:
            sound = column == SQLITE_FLOAT || column == SQLITE_NULL;
            if (column == SQLITE_NULL)
                value.float_value = std::numeric_limits<float>::quiet_NaN();
            else if (sound)
                value.float_value = static_cast<float>(sqlite3_column_double(select_, 1));
            break;
        case StoredValue::Type::String:
            sound = column == SQLITE_TEXT;
            if (sound) value.string_value = column_text(select_, 1);
            break;
    }
    if (!sound) report_unsound(key, *type, column);
    return value;
}

void SqlitePreferenceStore::report_unsound(std::string_view key, StoredValue::Type type,
                                           int column) const {
    // One line a key, not one a read: the game reads some keys every frame.
    if (!reported_unsound_.insert(std::string(key)).second || !on_failure_) return;
    std::string found;
    if (column == SQLITE_BLOB) {
        found = "a blob of " + std::to_string(sqlite3_column_bytes(select_, 1)) + " bytes";
    } else if (column == SQLITE_NULL) {
        found = "nothing";
    } else {
        found = column_text(select_, 1);
        if (found.size() > 40) found = found.substr(0, 40) + "...";
    }
    StoredValue fallback;
    fallback.type = type;
    std::string line = "zephyran: preference store " + file_.string() + ": \"" + std::string(key) +
                       "\" holds " + found + ", which its type (" + type_name(type) +
                       ") cannot hold; read as " +
                       (type == StoredValue::Type::String ? "\"\"" : fallback.to_text()) +
                       " until it is written again";
    on_failure_(line);
}

int SqlitePreferenceStore::get_int(std::string_view key) const {
    const std::optional<StoredValue> value = lookup(key);
    return value && value->type == StoredValue::Type::Int ? value->int_value : 0;
}

float SqlitePreferenceStore::get_float(std::string_view key) const {
    const std::optional<StoredValue> value = lookup(key);
    return value && value->type == StoredValue::Type::Float ? value->float_value : 0.0f;
}

std::string SqlitePreferenceStore::get_string(std::string_view key) const {
    std::optional<StoredValue> value = lookup(key);
    return value && value->type == StoredValue::Type::String ? std::move(value->string_value)
                                                             : std::string();
}

bool SqlitePreferenceStore::has_key(std::string_view key) const {
    return lookup(key).has_value();
}

void SqlitePreferenceStore::write(std::string_view key, const StoredValue& value) {
    reported_unsound_.erase(std::string(key));
    ResetOnExit reset(upsert_);
    bind_text(upsert_, 1, key);
    sqlite3_bind_text(upsert_, 2, type_name(value.type), -1, SQLITE_STATIC);
    switch (value.type) {
        case StoredValue::Type::Int:
            sqlite3_bind_int(upsert_, 3, value.int_value);
            break;
        case StoredValue::Type::Float:
            if (std::isnan(value.float_value)) {
                sqlite3_bind_null(upsert_, 3);
            } else {
                sqlite3_bind_double(upsert_, 3, value.float_value);
            }
            break;
        case StoredValue::Type::String:
            bind_text(upsert_, 3, value.string_value);
            break;
    }
    const bool ok = sqlite3_step(upsert_) == SQLITE_DONE;
    if (!ok) report("writing", key);
    finished(ok);
}

void SqlitePreferenceStore::finished(bool ok) {
    if (transaction_depth_ > 0) {
        if (!ok) transaction_failed_ = true;
    } else if (ok) {
        committed();
    }
}

bool SqlitePreferenceStore::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void SqlitePreferenceStore::transaction(const std::function<void()>& writes) {
    if (transaction_depth_ > 0) {
        writes();
        return;
    }
    // Immediate: the write lock is taken now, so that no other process's write can come between
    // this transaction's reads and its writes.
    if (!exec("BEGIN IMMEDIATE")) {
        report("starting a transaction", {});
        return;
    }
    transaction_depth_ = 1;
    transaction_failed_ = false;
    try {
        writes();
    } catch (...) {
        transaction_depth_ = 0;
        exec("ROLLBACK");
        throw;
    }
    transaction_depth_ = 0;
    if (transaction_failed_) {
        // What did go through is taken back, so that no half of the values stays.
        exec("ROLLBACK");
        return;
    }
    if (!exec("COMMIT")) {
        report("committing a transaction", {});
        exec("ROLLBACK");
        return;
    }
    committed();
}

void SqlitePreferenceStore::set_int(std::string_view key, int value) {
    StoredValue stored;
    stored.type = StoredValue::Type::Int;
    stored.int_value = value;
    write(key, stored);
}

void SqlitePreferenceStore::set_float(std::string_view key, float value) {
    StoredValue stored;
    stored.type = StoredValue::Type::Float;
    stored.float_value = value;
    write(key, stored);
}

void SqlitePreferenceStore::set_string(std::string_view key, std::string_view value) {
    StoredValue stored;
    stored.type = StoredValue::Type::String;
    stored.string_value = std::string(value);
    write(key, stored);
}

void SqlitePreferenceStore::clear() {
    reported_unsound_.clear();
    ResetOnExit reset(delete_all_);
    const bool ok = sqlite3_step(delete_all_) == SQLITE_DONE;
    if (!ok) report("clearing", {});
    finished(ok);
}

}  // namespace engine
