/*
 * Checks how the garage's owned flags are turned into a base64 text, read back, and kept in the
 * preference store. The first tests work on the codec alone: fixed texts, round trips, and damaged
 * input that must be refused. The fixture tests then store, load and unlock through a memory
 * store, where an unlock builds on the record already stored and a refused one writes nothing.
 * They also follow an unreadable record, which is copied to a separate key before a new one
 * replaces it.
 */
#include "shell/bus_lock_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/base64.h"
#include "platform/store/memory_preference_store.h"
#include "shell/pref_keys.h"

namespace {

// The garage's built-in four buses with the first one owned: 32 bytes, 44 characters.
constexpr std::string_view first_bus_owned = "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQAAAAs=";

// Round trips alone would still pass if writer and reader changed together. Comparing with a fixed
// text pins the format, so records already stored stay readable.
TEST(BusLockCodec, FourEntriesMakeTheKnownText) {
    const std::vector<bool> entries = {true, false, false, false};
    EXPECT_EQ(serialise_bus_lock(entries).size(), 32u);
    EXPECT_EQ(encode_bus_lock(entries), first_bus_owned);
    EXPECT_EQ(decode_bus_lock(first_bus_owned), entries);
}

TEST(BusLockCodec, AnyLengthRoundTrips) {
    // The sizes cover the edges: no entries, one, and 300, which no longer fits in the lowest byte
    // of the count (300 = 1 * 256 + 44).
    const std::vector<std::vector<bool>> records = {
        {},
        {false},
        {true, true, true, true},
        {false, true, false, true, true, false, false, true},
        std::vector<bool>(300, true)};
    for (const auto& entries : records) {
        // The frame around the entries takes 28 bytes and each entry one more, so four entries
        // give 32 and an empty record 28.
        EXPECT_EQ(serialise_bus_lock(entries).size(), 28 + entries.size());
        EXPECT_EQ(decode_bus_lock(encode_bus_lock(entries)), entries) << entries.size();
    }
    EXPECT_EQ(encode_bus_lock({}), "AAEAAAD/////AQAAAAAAAAAPAQAAAAAAAAABCw==");
}

// Takes the bytes by value, so the caller's good record stays intact for the next case. The index
// is not checked: at must be below the record's size.
std::string with_byte(std::vector<std::uint8_t> bytes, std::size_t at, std::uint8_t value) {
    bytes[at] = value;
    return engine::base64_encode(bytes);
}

TEST(BusLockCodec, RejectsEverythingButOneBooleanArray) {
    const std::vector<std::uint8_t> good = serialise_bus_lock({true, false, false, false});
    std::vector<std::uint8_t> trailing = good;
    trailing.push_back(0);
    // Each case spoils one thing in a valid 32-byte record. The count starts at byte 22, lowest
    // byte first, so 5 there claims one entry too many, while 0x7f at byte 25 makes 0x7f000004,
    // about two billion, and 0xff there sets the sign bit. The entries fill bytes 27 to 30 and the
    // end record is byte 31. The cut text is still valid base64: 40 characters give 30 bytes,
    // which lack the last entry and the end record.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not base64", "not a record!"},
        {"cut text", std::string(first_bus_owned.substr(0, 40))},
        {"wrong first record", with_byte(good, 0, 1)},
        {"wrong root id", with_byte(good, 1, 2)},
        {"wrong header id", with_byte(good, 5, 0)},
        {"wrong version", with_byte(good, 9, 2)},
        {"not an array record", with_byte(good, 17, 16)},
        {"wrong object id", with_byte(good, 18, 2)},
        {"count beyond the data", with_byte(good, 22, 5)},
        {"count of two billion", with_byte(good, 25, 0x7f)},
        {"negative count", with_byte(good, 25, 0xff)},
        {"count short of the data", with_byte(good, 22, 3)},
        {"integer elements", with_byte(good, 26, 8)},
        {"entry neither 0 nor 1", with_byte(good, 28, 2)},
        {"no end record", with_byte(good, 31, 0)},
        {"trailing byte", engine::base64_encode(trailing)},
        {"header only",
         engine::base64_encode(std::vector<std::uint8_t>(good.begin(), good.begin() + 17))},
    };
    for (const auto& c : cases) EXPECT_FALSE(decode_bus_lock(c.text).has_value()) << c.what;
}

// Every cut and every single damaged byte of a record is read safely (the sanitizer build
// catches a read past the end).
TEST(BusLockCodec, NoCutOrDamagedRecordReadsPastItsEnd) {
    const std::vector<std::uint8_t> good = serialise_bus_lock({true, true, false, true, false});
    // The length stays below the full size, so even a record that lacks only its end byte must be
    // refused.
    for (std::size_t length = 0; length < good.size(); ++length) {
        EXPECT_FALSE(deserialise_bus_lock(std::span(good).first(length)).has_value()) << length;
    }
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (const std::uint8_t value : {0x00, 0x01, 0x02, 0x0b, 0x0f, 0x7f, 0x80, 0xff}) {
            std::vector<std::uint8_t> damaged = good;
            damaged[at] = value;
            const auto entries = deserialise_bus_lock(damaged);
            // A value equal to the byte already there leaves the record undamaged, and that case
            // is skipped. With five entries the flags are bytes 27 to 31, so a change that still
            // decodes must have turned a 0 into 1 or a 1 into 0 there.
            if (damaged != good && entries) {
                // Only a flipped entry can still be a record, of the same length.
                EXPECT_GE(at, 27u);
                EXPECT_EQ(entries->size(), 5u);
            }
        }
    }
}

// Googletest builds a new fixture for each test, so every test starts with an empty store and no
// log lines. The log callback captures this and appends to log_lines, which lets a test count the
// messages a call produced.
class BusLockRecordTest : public testing::Test {
  protected:
    engine::MemoryPreferenceStore store;
    std::vector<std::string> log_lines;
    DeveloperLogLine log = [this](const std::string& line) { log_lines.push_back(line); };
};

TEST_F(BusLockRecordTest, StoreThenLoadGivesTheEntries) {
    // A store without the key gives no value, which is different from a stored record with no
    // entries.
    EXPECT_FALSE(load_bus_lock_record(store).has_value());
    store_bus_lock_record(store, {true, false, false, false}, log);
    EXPECT_EQ(store.get_string(keys::PlayerData), first_bus_owned);
    EXPECT_EQ(load_bus_lock_record(store), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(log_lines.empty());
    EXPECT_FALSE(store.has_key(keys::PlayerDataBad));
}

TEST_F(BusLockRecordTest, UnlockReadsTheStoreAndSetsOneEntry) {
    store_bus_lock_record(store, {true, false, false, false}, log);
    // Another writer of the record since; the unlock must build on what is stored.
    store.set_string(keys::PlayerData, encode_bus_lock({true, false, true, false}));
    EXPECT_TRUE(unlock_bus_lock_entry(store, 1, log));
    EXPECT_EQ(load_bus_lock_record(store), (std::vector<bool>{true, true, true, false}));
    EXPECT_TRUE(unlock_bus_lock_entry(store, 1, log));  // already owned: stays owned
    EXPECT_EQ(load_bus_lock_record(store), (std::vector<bool>{true, true, true, false}));
    EXPECT_TRUE(log_lines.empty());
}

// The record has entries 0 to 3, so 4 is the first index past it and -1 checks the lower side.
// Each refusal leaves the stored text as it was and logs one line.
TEST_F(BusLockRecordTest, UnlockOutsideTheRecordChangesNothing) {
    store_bus_lock_record(store, {true, false, false, false}, log);
    for (const int k : {4, 5, 1000, -1}) {
        log_lines.clear();
        EXPECT_FALSE(unlock_bus_lock_entry(store, k, log)) << k;
        EXPECT_EQ(store.get_string(keys::PlayerData), first_bus_owned) << k;
        EXPECT_EQ(log_lines.size(), 1u) << k;
    }
}

TEST_F(BusLockRecordTest, AShortRecordIsExtendedFromTheInitialArrayByAnUnlock) {
    const std::vector<bool> initial = {true, false, false, true};
    // The record's own entries win, and the initial array fills only the positions the record
    // lacks: {false, true} keeps its two and takes false, true from positions 2 and 3.
    EXPECT_EQ(with_initial_tail({}, initial), initial);
    EXPECT_EQ(with_initial_tail({false, true}, initial),
              (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(with_initial_tail({false, true, true, false, true}, initial),
              (std::vector<bool>{false, true, true, false, true}))
        << "a longer record keeps its own entries";

    store_bus_lock_record(store, {}, log);
    // The empty record is first filled to {true, false, false, true} from the initial array, then
    // entry 2 is set, which gives {true, false, true, true}.
    EXPECT_TRUE(unlock_bus_lock_entry(store, 2, log, initial));
    EXPECT_EQ(load_bus_lock_record(store), (std::vector<bool>{true, false, true, true}));
    store_bus_lock_record(store, {false}, log);
    EXPECT_FALSE(unlock_bus_lock_entry(store, 4, log, initial)) << "past the garage's list";
    // A refused unlock does not store the extended list either: the record still has its single
    // entry.
    EXPECT_EQ(load_bus_lock_record(store), std::vector<bool>{false});
    EXPECT_EQ(log_lines.size(), 1u);
}

TEST_F(BusLockRecordTest, AnUnreadableRecordIsKeptBeforeANewOneIsWritten) {
    store.set_string(keys::PlayerData, "AAEAAAD/////AQAA");  // cut short
    EXPECT_FALSE(load_bus_lock_record(store).has_value());

    // Unlocking has nothing to build on and must not write.
    EXPECT_FALSE(unlock_bus_lock_entry(store, 1, log));
    EXPECT_EQ(store.get_string(keys::PlayerData), "AAEAAAD/////AQAA");
    EXPECT_FALSE(store.has_key(keys::PlayerDataBad));

    // Drops whatever the refused unlock logged, so that the count below belongs to the store call
    // alone.
    log_lines.clear();
    store_bus_lock_record(store, {false, false, false, false}, log);
    EXPECT_EQ(store.get_string(keys::PlayerDataBad), "AAEAAAD/////AQAA");
    EXPECT_EQ(load_bus_lock_record(store), (std::vector<bool>{false, false, false, false}));
    ASSERT_EQ(log_lines.size(), 1u);
    EXPECT_NE(log_lines[0].find("PlayerData.bad"), std::string::npos) << log_lines[0];

    // The record is readable now: later writes leave the kept text alone.
    log_lines.clear();
    EXPECT_TRUE(unlock_bus_lock_entry(store, 2, log));
    EXPECT_EQ(store.get_string(keys::PlayerDataBad), "AAEAAAD/////AQAA");
    EXPECT_TRUE(log_lines.empty());
}

// When the first key for kept text is taken, the next damaged text goes under a numbered one, so
// neither is lost.
TEST_F(BusLockRecordTest, AnOlderKeptRecordIsNeverOverwritten) {
    store.set_string(keys::PlayerDataBad, "older damage");
    store.set_string(keys::PlayerData, "newer damage");
    store_bus_lock_record(store, {true}, log);
    EXPECT_EQ(store.get_string(keys::PlayerDataBad), "older damage");
    EXPECT_EQ(store.get_string("PlayerData.bad.2"), "newer damage");

    // The same damage found again is not kept twice.
    store.set_string(keys::PlayerData, "newer damage");
    // The damaged text already sits under the .2 key, so storing again must find it there and add
    // no third copy.
    store_bus_lock_record(store, {true}, log);
    EXPECT_FALSE(store.has_key("PlayerData.bad.3"));
}

// The value under the key is an integer, not a text. It must be copied as an integer, so that
// get_int on the kept key still returns 15.
TEST_F(BusLockRecordTest, ARecordOfAnotherTypeIsKeptWithItsType) {
    store.set_int(keys::PlayerData, 15);
    EXPECT_FALSE(load_bus_lock_record(store).has_value());
    store_bus_lock_record(store, {true, false}, log);
    EXPECT_EQ(store.get_int(keys::PlayerDataBad), 15);
    EXPECT_EQ(load_bus_lock_record(store), (std::vector<bool>{true, false}));
}

}  // namespace
