#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/store/preference_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The player's store: one SQLite file. Every write is its own committed transaction, synced to disk
// before the call returns, so a killed process or a power cut keeps every write that returned.
// `transaction` makes several writes one SQLite transaction, committed and synced once.
// Reads go to the file each time, so a second process sharing the store is seen at once; the
// statements are prepared once, which keeps a read in the microseconds.
//
// Use from one thread (the game's main thread). Separate processes may share the file.
class SqlitePreferenceStore final : public PreferenceStore {
  public:
    // Receives one plain line for every write or read that fails after the store was opened.
    using FailureSink = std::function<void(const std::string&)>;

    enum class OpenStatus {
        Opened,
        NotAStore,    // the file exists but is not one of our stores, or is damaged: leave it alone
        Unavailable,  // the file cannot be opened for writing (permissions, read-only media, ...)
    };
    struct OpenResult {
        std::unique_ptr<SqlitePreferenceStore> store;  // set when status is Opened
        OpenStatus status = OpenStatus::Unavailable;
        std::string reason;  // why it did not open, for the player's one-line message
    };

    // Opens the store at `file`, creating it when missing. A file that is not a store is never
    // written to: the result says so and the caller decides what to do with it.
    static OpenResult open(const std::filesystem::path& file, FailureSink on_failure);

    // Reads the store at `file` without writing anything (for a data directory or disk that
    // cannot be written) and copies every value into `into`. A value its row's type cannot hold
    // is left out, so it reads as the default there. Returns why it could not, or nothing.
    static std::optional<std::string> copy_read_only(const std::filesystem::path& file,
                                                     PreferenceStore& into);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int get_int(std::string_view key) const override;
    float get_float(std::string_view key) const override;
    std::string get_string(std::string_view key) const override;
    bool has_key(std::string_view key) const override;

    void set_int(std::string_view key, int value) override;
    void set_float(std::string_view key, float value) override;
    void set_string(std::string_view key, std::string_view value) override;

    std::optional<StoredValue> lookup(std::string_view key) const override;
    void clear() override;
    void transaction(const std::function<void()>& writes) override;

    const std::filesystem::path& file() const { return file_; }

  private:
    SqlitePreferenceStore(std::filesystem::path file, sqlite3* db, FailureSink on_failure);

    bool prepare_statements(std::string& error);
    void write(std::string_view key, const StoredValue& value);
    void report(const char* action, std::string_view key) const;
    void report_unsound(std::string_view key, StoredValue::Type type, int column) const;
    // A statement of this store's own ended: a commit outside a transaction, or a failure that
    // dooms the transaction it is part of.
    void finished(bool ok);
    bool exec(const char* sql);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_all_ = nullptr;
    FailureSink on_failure_;
    mutable std::set<std::string> reported_unsound_;  // keys whose unsound value was reported
    int transaction_depth_ = 0;
    bool transaction_failed_ = false;
};

}  // namespace engine
