/*
 * Turns the list of owned buses into a fixed binary record, held as base64 text under one
 * preference key, and back again. Reading runs from the store through base64 to a strict parser,
 * and a mismatch at any stage gives none instead of a partial list. Writing takes the reverse
 * path, but first copies an existing unreadable value to a backup key. An unlock reads the record,
 * extends it, changes one entry and writes it all back, so the store is the only state kept
 * between calls.
 */
#include "shell/bus_lock_record.h"

#include <cstddef>

#include "platform/core/base64.h"
#include "shell/pref_keys.h"

namespace {

// Writer and reader share these values, so changing one makes records already in players' stores
// unreadable.
constexpr std::uint8_t header_record = 0;
constexpr std::uint8_t primitive_array_record = 15;
constexpr std::uint8_t end_record = 11;
constexpr std::uint8_t boolean_element = 1;
constexpr std::int32_t root_id = 1;
constexpr std::int32_t header_id = -1;
constexpr std::int32_t major_version = 1;
constexpr std::int32_t minor_version = 0;
constexpr std::int32_t array_id = 1;

// One record byte, four 4-byte numbers, one record byte, two more numbers and the element type: 1
// + 16 + 1 + 8 + 1 = 27.
constexpr std::size_t entries_offset = 27;
constexpr std::size_t framing_size = entries_offset + 1;  // everything but the entries

// Writes the lowest byte first whatever the machine's own order: 1 becomes 01 00 00 00, and -1
// becomes four FF bytes.
void put_int32(std::vector<std::uint8_t>& bytes, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

// Reads the record front to back; every read checks the length first.
class Reader {
  public:
    // Only a view is kept, so the bytes must outlive the reader.
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // The position moves only on a match; the end of the input counts as a mismatch.
    bool byte_is(std::uint8_t expected) {
        if (position_ >= bytes_.size() || bytes_[position_] != expected) return false;
        ++position_;
        return true;
    }

    std::optional<std::int32_t> int32() {
        if (bytes_.size() - position_ < 4) return std::nullopt;
        std::uint32_t bits = 0;
        // Goes from the last byte down, so the first one ends up lowest, mirroring put_int32.
        for (int i = 3; i >= 0; --i)
            bits = (bits << 8) | bytes_[position_ + static_cast<std::size_t>(i)];
        position_ += 4;
        return static_cast<std::int32_t>(bits);
    }

    // An input that is too short gives an empty optional, which equals no number, so truncation
    // fails here too.
    bool int32_is(std::int32_t expected) { return int32() == expected; }

    std::size_t remaining() const { return bytes_.size() - position_; }
    // `count` must not exceed remaining(); deserialise_bus_lock compares the two before it calls
    // this.
    std::span<const std::uint8_t> take(std::size_t count) {
        const std::span<const std::uint8_t> part = bytes_.subspan(position_, count);
        position_ += count;
        return part;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// The type is compared as well, so that the number 1 and the text "1" count as different values.
bool same_value(const engine::StoredValue& a, const engine::StoredValue& b) {
    return a.type == b.type && a.to_text() == b.to_text();
}

// Keeps the value's own type, which same_value needs to recognise the backup next time.
void put_value(engine::PreferenceStore& store, std::string_view key,
               const engine::StoredValue& value) {
    switch (value.type) {
        case engine::StoredValue::Type::Int:
            store.set_int(key, value.int_value);
            break;
        case engine::StoredValue::Type::Float:
            store.set_float(key, value.float_value);
            break;
        case engine::StoredValue::Type::String:
            store.set_string(key, value.string_value);
            break;
    }
}

// Keeps `bad` under the first backup key that is free or already holds the same value, so an
// older backup is never overwritten by a newer, different one.
void keep_unreadable_record(engine::PreferenceStore& store, const engine::StoredValue& bad,
                            const DeveloperLogLine& log) {
    // With a different value under the plain key, ".2" is tried next, then ".3", until a key is
    // free or matches.
    for (int number = 1;; ++number) {
        std::string key(keys::PlayerDataBad);
        if (number > 1) key += "." + std::to_string(number);
        const std::optional<engine::StoredValue> kept = store.lookup(key);
        if (kept && same_value(*kept, bad)) return;  // kept the last time already
        if (kept) continue;
        put_value(store, key, bad);
        if (log) {
            log("PlayerData is not a readable bus-lock record; its value was kept under " + key +
                " and a new record is written");
        }
        return;
    }
}

}  // namespace

// Each entry takes one byte, so {true, false} is stored with count 2, entries 01 00 and a total of
// 30 bytes.
std::vector<std::uint8_t> serialise_bus_lock(const std::vector<bool>& entries) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(framing_size + entries.size());
    bytes.push_back(header_record);
    put_int32(bytes, root_id);
    put_int32(bytes, header_id);
    put_int32(bytes, major_version);
    put_int32(bytes, minor_version);
    bytes.push_back(primitive_array_record);
    put_int32(bytes, array_id);
    put_int32(bytes, static_cast<std::int32_t>(entries.size()));
    bytes.push_back(boolean_element);
    for (const bool entry : entries) bytes.push_back(entry ? 1 : 0);
    bytes.push_back(end_record);
    return bytes;
}

std::optional<std::vector<bool>> deserialise_bus_lock(std::span<const std::uint8_t> bytes) {
    Reader reader(bytes);
    // The reads must stay in the order serialise_bus_lock writes; && stops at the first that
    // fails.
    const bool framing_ok = reader.byte_is(header_record) && reader.int32_is(root_id) &&
                            reader.int32_is(header_id) && reader.int32_is(major_version) &&
                            reader.int32_is(minor_version) &&
                            reader.byte_is(primitive_array_record) && reader.int32_is(array_id);
    if (!framing_ok) return std::nullopt;
    const std::optional<std::int32_t> count = reader.int32();
    // A negative count has to be refused before the cast below, which would turn it into a huge
    // size.
    if (!count || *count < 0 || !reader.byte_is(boolean_element)) return std::nullopt;
    // Exactly the entries and the end record must follow; nothing may trail.
    const auto entry_count = static_cast<std::size_t>(*count);
    if (reader.remaining() != entry_count + 1) return std::nullopt;

    std::vector<bool> entries;
    // The length check above ties the count to bytes really present, so a damaged count cannot ask
    // for a huge allocation.
    entries.reserve(entry_count);
    for (const std::uint8_t entry : reader.take(entry_count)) {
        // Other values mean damage and refuse the whole record, not just this entry.
        if (entry > 1) return std::nullopt;
        entries.push_back(entry == 1);
    }
    if (!reader.byte_is(end_record)) return std::nullopt;
    return entries;
}

std::string encode_bus_lock(const std::vector<bool>& entries) {
    return engine::base64_encode(serialise_bus_lock(entries));
}

std::optional<std::vector<bool>> decode_bus_lock(std::string_view text) {
    const std::optional<std::vector<std::uint8_t>> bytes = engine::base64_decode(text);
    if (!bytes) return std::nullopt;
    return deserialise_bus_lock(*bytes);
}

// A missing key, another value type and undecodable text all give none. A record with zero entries
// is still readable and gives an empty list.
std::optional<std::vector<bool>> load_bus_lock_record(const engine::PreferenceStore& store) {
    const std::optional<engine::StoredValue> stored = store.lookup(keys::PlayerData);
    if (!stored || stored->type != engine::StoredValue::Type::String) return std::nullopt;
    return decode_bus_lock(stored->string_value);
}

void store_bus_lock_record(engine::PreferenceStore& store, const std::vector<bool>& entries,
                           const DeveloperLogLine& log) {
    const std::optional<engine::StoredValue> stored = store.lookup(keys::PlayerData);
    const bool readable = stored && stored->type == engine::StoredValue::Type::String &&
                          decode_bus_lock(stored->string_value).has_value();
    // The backup has to come before the write below, which replaces the old value. A missing key
    // needs no backup.
    if (stored && !readable) keep_unreadable_record(store, *stored, log);
    store.set_string(keys::PlayerData, encode_bus_lock(entries));
}

// Entries already in the record win, and only missing places are filled: {1, 1} with initial {1,
// 0, 0} gives {1, 1, 0}. A longer record comes back unchanged.
std::vector<bool> with_initial_tail(std::vector<bool> record, const std::vector<bool>& initial) {
    for (std::size_t k = record.size(); k < initial.size(); ++k) record.push_back(initial[k]);
    return record;
}

bool unlock_bus_lock_entry(engine::PreferenceStore& store, int k, const DeveloperLogLine& log,
                           const std::vector<bool>& initial) {
    std::optional<std::vector<bool>> entries = load_bus_lock_record(store);
    if (!entries) {
        if (log) log("no readable bus-lock record; bus " + std::to_string(k) + " stays locked");
        return false;
    }
    // Extending comes before the range check, so a record of 2 entries with an initial list of 4
    // can still take bus 3.
    entries = with_initial_tail(std::move(*entries), initial);
    if (k < 0 || static_cast<std::size_t>(k) >= entries->size()) {
        if (log) {
            log("bus-lock record has " + std::to_string(entries->size()) + " entries; bus " +
                std::to_string(k) + " cannot be unlocked");
        }
        return false;
    }
    (*entries)[static_cast<std::size_t>(k)] = true;
    // Writes the whole list, added tail included. Unlocking a bus already owned stores the same
    // entries and also returns true.
    store_bus_lock_record(store, *entries, log);
    return true;
}
