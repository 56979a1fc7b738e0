// The game's store semantics, held by both stores: the in-memory one of unit tests and the file.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/store/memory_preference_store.h"
#include "platform/store/sqlite_preference_store.h"
#include "temp_dir.h"

namespace {

using engine::PreferenceStore;
using engine::StoredValue;
using namespace std::string_literals;

// Runs one set of tests over two stores through their common interface, so the in-memory store and
// the SQLite file must give the same answers. Each kind is a small factory; the typed fixture
// holds the factory and the store it opened, and a test body sees just the interface. The tests
// cover defaults, exact round trips, key identity, type changes, clearing and transactions, whose
// commits are counted through an observer. A last test, outside the fixture, checks how a stored
// value prints as text.
struct MemoryStore {
    std::unique_ptr<PreferenceStore> open() {
        return std::make_unique<engine::MemoryPreferenceStore>();
    }
};

// Owns the directory that holds its file, so it has to outlive the store it opens. A line on the
// store's failure log fails the running test.
struct FileStore {
    TempDir dir;
    std::unique_ptr<PreferenceStore> open() {
        auto opened = engine::SqlitePreferenceStore::open(
            dir.path() / "prefs.sqlite3", [](const std::string& line) { ADD_FAILURE() << line; });
        EXPECT_EQ(opened.status, engine::SqlitePreferenceStore::OpenStatus::Opened)
            << opened.reason;
        return std::move(opened.store);
    }
};

template <typename Kind>
class StoreTest : public testing::Test {
  protected:
    // The order matters: the factory must exist before the store is opened from it, and members
    // are destroyed in reverse, so the store goes before the factory and its directory.
    Kind kind;
    std::unique_ptr<PreferenceStore> store_ = kind.open();
};

using StoreKinds = testing::Types<MemoryStore, FileStore>;
TYPED_TEST_SUITE(StoreTest, StoreKinds);

TYPED_TEST(StoreTest, MissingKeysReadAsTheirDefaults) {
    // The base class depends on the template parameter, so the member is reached through this.
    PreferenceStore& store = *this->store_;
    EXPECT_EQ(store.get_int("Cash"), 0);
    EXPECT_EQ(store.get_float("sound"), 0.0f);
    EXPECT_EQ(store.get_string("PlayerData"), "");
    EXPECT_FALSE(store.has_key("Cash"));
    // The typed getters cannot tell a missing key from a stored default; lookup and has_key can.
    EXPECT_FALSE(store.lookup("Cash").has_value());
}

TYPED_TEST(StoreTest, IntsRoundTrip) {
    PreferenceStore& store = *this->store_;
    // Both ends of the int range are included, so a store that narrows or offsets the value is
    // caught.
    for (const int value :
         {0, 1, -1, 500, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        store.set_int("Cash", value);
        EXPECT_EQ(store.get_int("Cash"), value);
        EXPECT_EQ(store.lookup("Cash")->type, StoredValue::Type::Int);
    }
}

TYPED_TEST(StoreTest, FloatsRoundTripBitForBit) {
    PreferenceStore& store = *this->store_;
    for (const float value :
         {0.0f, -0.0f, 1.0f, 0.05f, -3.25e-7f, std::numeric_limits<float>::denorm_min(),
          std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()}) {
        store.set_float("music", value);
        const float read = store.get_float("music");
        EXPECT_EQ(read, value);
        // -0.0f compares equal to 0.0f, so the sign needs its own check.
        EXPECT_EQ(std::signbit(read), std::signbit(value)) << value;
    }
    // NaN is unequal to itself, so it cannot go through the equality check in the loop above.
    store.set_float("music", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(store.get_float("music")));
    EXPECT_TRUE(store.has_key("music"));
}

TYPED_TEST(StoreTest, StringsRoundTripByteForByte) {
    PreferenceStore& store = *this->store_;
    // The s suffix keeps the full length of a literal with a zero byte inside: "nul\0inside"s has
    // 10 bytes, where a plain C string would stop after 3. The quotes and SQL text must come back
    // as data.
    for (const std::string& value :
         {""s, "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQAAAAs="s,
          "it's \"quoted\"; DROP TABLE prefs; --"s, "caf\xc3\xa9 \xe2\x80\x99"s, "nul\0inside"s,
          "\xff\xfe not UTF-8"s, std::string(100000, 'x')}) {
        store.set_string("PlayerData", value);
        EXPECT_EQ(store.get_string("PlayerData"), value);
        EXPECT_EQ(store.lookup("PlayerData")->type, StoredValue::Type::String);
    }
    // An empty text is a value, not a missing key.
    store.set_string("PlayerData", "");
    EXPECT_TRUE(store.has_key("PlayerData"));
}

TYPED_TEST(StoreTest, KeysAreExactBytes) {
    PreferenceStore& store = *this->store_;
    const std::string keys[] = {"Level",     "level", "Level ", "", "key with 'quote'",
                                "nul\0key"s, "nul"};
    // All seven keys are written before the first is read, so two keys treated as one would show
    // up as an overwritten number. If "nul\0key" were cut at its zero byte, it would read 7
    // instead of 6.
    for (int i = 0; i < 7; ++i) store.set_int(keys[i], i + 1);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(store.get_int(keys[i]), i + 1) << i;
}

TYPED_TEST(StoreTest, AKeyHoldsOneTypeAndOtherTypesReadAsDefaults) {
    PreferenceStore& store = *this->store_;
    store.set_int("quality", 4);
    // Reading with another type neither converts the value nor removes it: the key still exists
    // afterwards.
    EXPECT_EQ(store.get_float("quality"), 0.0f);
    EXPECT_EQ(store.get_string("quality"), "");
    EXPECT_TRUE(store.has_key("quality"));

    store.set_float("quality", 2.5f);  // the last write decides the type
    EXPECT_EQ(store.get_int("quality"), 0);
    EXPECT_EQ(store.get_float("quality"), 2.5f);
    EXPECT_EQ(store.lookup("quality")->type, StoredValue::Type::Float);

    store.set_string("quality", "4");
    // The text "4" reads as int 0, not 4, although the key held the int 4 at the start.
    EXPECT_EQ(store.get_int("quality"), 0);
    EXPECT_EQ(store.get_string("quality"), "4");
}

TYPED_TEST(StoreTest, ClearRemovesEveryKey) {
    PreferenceStore& store = *this->store_;
    store.set_int("Cash", 10);
    store.set_float("sound", 1.0f);
    store.set_string("PlayerData", "x");
    store.clear();
    EXPECT_FALSE(store.has_key("Cash"));
    EXPECT_FALSE(store.has_key("sound"));
    EXPECT_FALSE(store.has_key("PlayerData"));
    store.set_int("Cash", 3);  // still usable
    EXPECT_EQ(store.get_int("Cash"), 3);
}

// Coins and what they bought go in one transaction: one commit, all values or none of them.
TYPED_TEST(StoreTest, ATransactionCommitsItsWritesOnceAndTogether) {
    PreferenceStore& store = *this->store_;
    int commits = 0;
    // The observer is set before the first write, so the single write outside a transaction counts
    // as one commit.
    store.set_commit_observer([&] { ++commits; });
    store.set_int("Cash", 2000);
    EXPECT_EQ(commits, 1);
    store.transaction([&] {
        store.set_int("Cash", store.get_int("Cash") - 1500);
        EXPECT_EQ(store.get_int("Cash"), 500);  // a read inside sees the write before it
        // The inner call must not commit by itself: the count is still 1 after it and becomes 2
        // when the outer body ends.
        store.transaction([&] { store.set_int("Buybus", 1); });  // joins the outer one
        store.set_string("PlayerData", "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQEAAAs=");
        EXPECT_EQ(commits, 1);
    });
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(store.get_int("Cash"), 500);
    EXPECT_EQ(store.get_int("Buybus"), 1);
    EXPECT_EQ(store.get_string("PlayerData"), "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQEAAAs=");
}

TYPED_TEST(StoreTest, ATransactionLeftByAnExceptionKeepsNoneOfItsWrites) {
    PreferenceStore& store = *this->store_;
    store.set_int("Cash", 2000);
    int commits = 0;
    // Set after the write of 2000, so the count covers just the transaction and must stay 0.
    store.set_commit_observer([&] { ++commits; });
    // The exception has to reach the caller as well as undo the writes, so Cash is back at 2000
    // and Buybus does not exist.
    EXPECT_THROW(store.transaction([&] {
        store.set_int("Cash", 500);
        store.set_int("Buybus", 1);
        throw std::runtime_error("cut off");
    }),
                 std::runtime_error);
    EXPECT_EQ(commits, 0);
    EXPECT_EQ(store.get_int("Cash"), 2000);
    EXPECT_FALSE(store.has_key("Buybus"));
    store.set_int("Truck", 1);  // still usable, and on its own again
    // One commit for this write shows that the abandoned transaction is no longer open; a write
    // still inside it would not have been counted yet.
    EXPECT_EQ(commits, 1);
}

// The type field picks which member is printed. The string case with 7 and 1.0f in the other
// members shows that they are ignored.
TEST(StoredValueText, PrintsEachTypeSoItReadsBack) {
    const auto value = [](StoredValue::Type type, int i, float f, std::string s) {
        StoredValue v;
        v.type = type;
        v.int_value = i;
        v.float_value = f;
        v.string_value = std::move(s);
        return v;
    };
    using T = StoredValue::Type;
    // A whole float keeps a decimal part, so 1.0f prints as "1.0" and cannot be taken for an int.
    // 0.05f prints in its short form, without the extra digits of its binary value.
    const struct {
        StoredValue value;
        std::string text;
    } cases[] = {
        {value(T::Int, -300, 0, ""), "-300"},
        {value(T::Float, 0, 1.0f, ""), "1.0"},
        {value(T::Float, 0, 0.05f, ""), "0.05"},
        {value(T::Float, 0, -0.5f, ""), "-0.5"},
        {value(T::Float, 0, 1e20f, ""), "1e+20"},
        {value(T::Float, 0, std::numeric_limits<float>::infinity(), ""), "inf"},
        {value(T::Float, 0, std::numeric_limits<float>::quiet_NaN(), ""), "nan"},
        {value(T::String, 7, 1.0f, "text 7"), "text 7"},
        {value(T::String, 0, 0, ""), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.to_text(), c.text);
}

}  // namespace
