// The store's file: what survives a reopen, a killed writer and a second process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/store/sqlite_preference_store.h"
#include "temp_dir.h"

namespace {

using engine::SqlitePreferenceStore;

// Drives the SQLite store against a real file in a temporary directory, then judges the result by
// reopening that file. Work that must happen in another process runs in a forked child, which
// answers through its exit status; the parent waits for that status before it looks at the file.
// Raw SQLite connections beside the store check the file's integrity, plant rows the store would
// not write and read back the storage type of a value. Stores opened here in the parent turn a
// line on the failure log into a test failure, while children pass their own callback or none.
std::unique_ptr<SqlitePreferenceStore> open_store(const std::filesystem::path& file) {
    auto opened =
        SqlitePreferenceStore::open(file, [](const std::string& line) { ADD_FAILURE() << line; });
    EXPECT_EQ(opened.status, SqlitePreferenceStore::OpenStatus::Opened) << opened.reason;
    return std::move(opened.store);
}

// Returns the first row of SQLite's own check, which is "ok" for a sound database. A failed open
// gives "cannot open" and a failed query gives SQLite's message, so a comparison with "ok" fails
// in those cases too and prints the reason.
std::string integrity_of(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            // The text belongs to the statement, so it is copied into the string before the
            // statement is finalized.
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    return result;
}

// A child process that reports its failures through its exit status (no test macros there).
template <typename Body>
pid_t spawn(Body body) {
    // The child leaves through _exit, so it never returns into the test runner it was copied from
    // and runs none of the parent's exit handlers. Locals of the body, such as an opened store,
    // are still destroyed first, because the body returns before _exit is called.
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    return pid;
}

// Waits for the child and folds both ways of ending into one number: a normal exit gives its code,
// a signal gives 128 plus the signal number. A child ended by SIGKILL (9) therefore gives 137,
// which cannot be mistaken for the small codes the bodies return. A failed wait gives -1.
int exit_status(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class StoreFileTest : public testing::Test {
  protected:
    // Declared before the file path because members are initialised in order and the path is built
    // from this directory.
    TempDir dir;
    std::filesystem::path file = dir.path() / "prefs.sqlite3";
};

TEST_F(StoreFileTest, ValuesKeepTheirTypeAcrossAReopen) {
    {
        // The inner scope closes this store, so the reads below go through a newly opened one.
        auto store = open_store(file);
        store->set_int("Cash", 1500);
        store->set_float("music", 0.05f);
        store->set_string("PlayerData", "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQAAAAs=");
        store->set_string("Truck", "3");  // a digit text stays a text
    }
    auto store = open_store(file);
    EXPECT_EQ(store->get_int("Cash"), 1500);
    EXPECT_EQ(store->get_float("music"), 0.05f);
    EXPECT_EQ(store->get_string("PlayerData"), "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQAAAAs=");
    EXPECT_EQ(store->get_string("Truck"), "3");
    // The text "3" is not converted to a number: an int read of a string key gives the int
    // default.
    EXPECT_EQ(store->get_int("Truck"), 0);
    EXPECT_EQ(integrity_of(file), "ok");
}

TEST_F(StoreFileTest, AWriteInOneProcessIsReadAtOnceInAnother) {
    // The reader stays open across the child's write, and its first read returns the default. The
    // second read must then give 510, which would fail if the reader held on to its earlier
    // answer.
    auto reader = open_store(file);
    EXPECT_EQ(reader->get_int("Cash"), 0);
    EXPECT_EQ(exit_status(spawn([&] {
                  // The child opens its own store, since an SQLite connection must not be carried
                  // across a fork.
                  auto opened = SqlitePreferenceStore::open(file, nullptr);
                  if (!opened.store) return 1;
                  opened.store->set_int("Cash", 510);
                  return 0;
              })),
              0);
    EXPECT_EQ(reader->get_int("Cash"), 510);
}

// Every write that returned before the kill is in the file, and the file is whole.
TEST_F(StoreFileTest, AWriterKilledMidLoopLosesNoReturnedWrite) {
    int reports[2];
    ASSERT_EQ(::pipe(reports), 0);
    const pid_t child = spawn([&] {
        ::close(reports[0]);
        auto opened = SqlitePreferenceStore::open(file, nullptr);
        if (!opened.store) return 1;
        for (std::int32_t i = 0; i < 1000000; ++i) {
            // The number goes into the pipe after both writes have returned, so a report of i
            // proves that key i and text i were accepted by the store.
            opened.store->set_int("key" + std::to_string(i), i);
            opened.store->set_string("text" + std::to_string(i), std::string(200, 'a' + i % 26));
            if (::write(reports[1], &i, sizeof i) != sizeof i) return 2;
        }
        return 0;
    });
    ASSERT_GT(child, 0);
    ::close(reports[1]);

    std::int32_t last = -1;
    std::int32_t report = 0;
    // Waits for 300 reports, 0 to 299, so the kill lands while the child is well into its loop.
    // The read also ends early if the child dies and the pipe closes.
    for (int count = 0; count < 300 && ::read(reports[0], &report, sizeof report) == sizeof report;
         ++count) {
        last = report;
    }
    ::kill(child, SIGKILL);
    // Reaping the child first means no further report can arrive. The reads after it drain what
    // was still in the pipe, raising the last reported number, and stop at end of file because the
    // parent closed its own write end.
    EXPECT_EQ(exit_status(child), 128 + SIGKILL);
    while (::read(reports[0], &report, sizeof report) == sizeof report) last = report;
    ::close(reports[0]);
    ASSERT_GE(last, 299);

    EXPECT_EQ(integrity_of(file), "ok");
    auto store = open_store(file);
    // Checks up to the last report and no further: a write after it may or may not have reached
    // the file. The text is a function of i, so for 27 it is 200 times 'b'.
    for (std::int32_t i = 0; i <= last; ++i) {
        ASSERT_EQ(store->get_int("key" + std::to_string(i)), i);
        ASSERT_EQ(store->get_string("text" + std::to_string(i)), std::string(200, 'a' + i % 26));
    }
}

// A process killed inside a transaction leaves the values it had written there out of the file.
TEST_F(StoreFileTest, AWriterKilledInsideATransactionKeepsNoneOfIt) {
    // The temporary store is destroyed at the end of this statement, so it is closed before the
    // fork.
    open_store(file)->set_int("Cash", 2000);
    const pid_t child = spawn([&] {
        auto opened = SqlitePreferenceStore::open(file, nullptr);
        if (!opened.store) return 1;
        auto& store = *opened.store;
        // The signal is raised inside the body, after three writes and before the transaction can
        // commit. The reopened file must show the earlier 2000, not 500, and neither of the two
        // new keys.
        store.transaction([&] {
            store.set_int("Cash", 500);
            store.set_int("Buybus", 1);
            store.set_int("Truck", 1);
            ::raise(SIGKILL);
        });
        return 0;
    });
    ASSERT_GT(child, 0);
    EXPECT_EQ(exit_status(child), 128 + SIGKILL);
    EXPECT_EQ(integrity_of(file), "ok");
    auto store = open_store(file);
    EXPECT_EQ(store->get_int("Cash"), 2000);
    EXPECT_FALSE(store->has_key("Buybus"));
    EXPECT_FALSE(store->has_key("Truck"));
}

// Two games on one store: neither fails a write, neither loses one, and the file stays whole.
TEST_F(StoreFileTest, TwoProcessesWritingAtOnceLoseNothing) {
    open_store(file);  // both children find a ready store
    constexpr int writes = 300;
    const auto writer = [&](char name) {
        // The exit code tells which check failed: 1 for the open, 2 for a value that did not read
        // back, 3 for a line on the failure log.
        return spawn([&, name] {
            int failures = 0;
            auto opened =
                SqlitePreferenceStore::open(file, [&](const std::string&) { ++failures; });
            if (!opened.store) return 1;
            for (int i = 0; i < writes; ++i) {
                // The prefix keeps the two writers' own keys apart (a0 and b0), while "shared" is
                // fought over by both.
                const std::string key = std::string(1, name) + std::to_string(i);
                opened.store->set_int(key, i);
                opened.store->set_int("shared", i);
                if (opened.store->get_int(key) != i) return 2;
            }
            return failures == 0 ? 0 : 3;
        });
    };
    const pid_t first = writer('a');
    const pid_t second = writer('b');
    EXPECT_EQ(exit_status(first), 0);
    EXPECT_EQ(exit_status(second), 0);

    EXPECT_EQ(integrity_of(file), "ok");
    auto store = open_store(file);
    for (int i = 0; i < writes; ++i) {
        ASSERT_EQ(store->get_int("a" + std::to_string(i)), i);
        ASSERT_EQ(store->get_int("b" + std::to_string(i)), i);
    }
    // Each writer's last value for the shared key is 299, so the result is the same whichever
    // process finishes last.
    EXPECT_EQ(store->get_int("shared"), writes - 1);
}

// No store exists beforehand, so both children may try to create it at the same moment. Each
// writes a key named after its process id, and a failed open prints its reason to stderr because
// the parent sees just the exit code.
TEST_F(StoreFileTest, TwoProcessesCreatingTheStoreAtOnceBothOpenIt) {
    const auto opener = [&] {
        return spawn([&] {
            auto opened = SqlitePreferenceStore::open(file, nullptr);
            if (!opened.store) {
                std::fprintf(stderr, "%s\n", opened.reason.c_str());
                return 1;
            }
            opened.store->set_int("opened" + std::to_string(::getpid()), 1);
            return 0;
        });
    };
    const pid_t first = opener();
    const pid_t second = opener();
    EXPECT_EQ(exit_status(first), 0);
    EXPECT_EQ(exit_status(second), 0);
    EXPECT_EQ(integrity_of(file), "ok");
}

}  // namespace

namespace {

// Writes one row past the table's checks, as a hand edit with the checks switched off would.
void edit_by_hand(const std::filesystem::path& file, const std::string& key, const char* type,
                  const char* value_sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const std::string sql =
        "PRAGMA ignore_check_constraints = ON; INSERT OR REPLACE INTO prefs "
        "(key, type, value) VALUES ('" +
        key + "', '" + type + "', " + value_sql + ")";
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close_v2(db);
}

// Asks SQLite for the storage type actually held in the row, which the store's typed getters do
// not show. Gives "none" when the key has no row or the query cannot run.
std::string type_of_value(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string type = "none";
    const std::string sql = "SELECT typeof(value) FROM prefs WHERE key = '" + key + "'";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return type;
}

}  // namespace

// A value outside the table's rules (an edit with the checks off) reads as the type's default with
// one line on the failure log however often it is read, never wrapped into a wrong number; the
// next write stores a sound value again.
TEST_F(StoreFileTest, AValueOutsideTheTablesRulesReadsAsTheDefaultWithOneLine) {
    // The first two ints lie outside the 32-bit range, the second by one below -2147483648. The
    // others have a storage type that does not match the declared one.
    const struct {
        const char* key;
        const char* type;
        const char* value_sql;
    } cases[] = {
        {"Cash", "int", "99999999999"},
        {"Cash", "int", "-2147483649"},
        {"Cash", "int", "2.5"},
        {"Cash", "int", "'500'"},
        {"Cash", "int", "NULL"},
        {"sound", "float", "'loud'"},
        {"sound", "float", "x'01'"},
        {"PlayerData", "string", "7"},
        {"PlayerData", "string", "x'00'"},
    };
    { open_store(file); }
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value_sql);
        // The row is planted before the store is opened, and each case gets a new store and an
        // empty list of lines.
        edit_by_hand(file, c.key, c.type, c.value_sql);
        std::vector<std::string> lines;
        auto opened =
            SqlitePreferenceStore::open(file, [&](const std::string& l) { lines.push_back(l); });
        ASSERT_TRUE(opened.store);
        auto& store = *opened.store;
        // Nine reads in all, three of each type, must leave a single line in the log.
        for (int read = 0; read < 3; ++read) {
            EXPECT_EQ(store.get_int(c.key), 0);
            EXPECT_EQ(store.get_float(c.key), 0.0f);
            EXPECT_EQ(store.get_string(c.key), "");
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(std::string("\"") + c.key + "\""), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("read as"), std::string::npos) << lines[0];

        const std::string type = c.type;
        // The bad value reads as 0, so adding 500 stores 500; a wrapped number would give some
        // other sum.
        if (type == "int") store.set_int(c.key, store.get_int(c.key) + 500);
        if (type == "float") store.set_float(c.key, 1.0f);
        if (type == "string") store.set_string(c.key, "x");
        EXPECT_EQ(type_of_value(file, c.key), type == "int"     ? "integer"
                                              : type == "float" ? "real"
                                                                : "text");
        if (type == "int") {
            EXPECT_EQ(store.get_int(c.key), 500);
        }
        // The sound write and the read after it add no second line.
        EXPECT_EQ(lines.size(), 1u);
    }
}
