#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/preference_store.h"

// The bus-lock record under "PlayerData": one boolean per garage bus (true = owned), stored as the
// base64 text of a serialised boolean array. Every writer of "PlayerData" goes through
// store_bus_lock_record or unlock_bus_lock_entry; nothing else writes the key.
//
// Byte layout (ids, versions and the count are 32-bit little-endian, the rest single bytes):
//   0  stream header: record type 0, root id 1, header id -1, version 1.0
//  17  array record:  record type 15, object id 1, element count n, element type 1 (boolean)
//  27  n entries:     1 true, 0 false
//  27+n end record:   record type 11
// so four entries make 32 bytes, 44 characters of text.

// One plain line for the developer log.
using DeveloperLogLine = std::function<void(const std::string&)>;

std::vector<std::uint8_t> serialise_bus_lock(const std::vector<bool>& entries);
// Nothing unless `bytes` is exactly one boolean array in the layout above.
std::optional<std::vector<bool>> deserialise_bus_lock(std::span<const std::uint8_t> bytes);

std::string encode_bus_lock(const std::vector<bool>& entries);
// Nothing when `text` is not the base64 text of such a record.
std::optional<std::vector<bool>> decode_bus_lock(std::string_view text);

// The stored record; nothing when "PlayerData" is missing or does not hold a readable record.
std::optional<std::vector<bool>> load_bus_lock_record(const engine::PreferenceStore& store);

// Writes `entries` as the record. A stored value that is not a readable record is first kept
// under "PlayerData.bad" (then "PlayerData.bad.2", ".3", ... when an older, different one is
// already kept there), with one line on the log, so nothing the player had is overwritten.
void store_bus_lock_record(engine::PreferenceStore& store, const std::vector<bool>& entries,
                           const DeveloperLogLine& log);

// The record as the garage reads it. A record may be shorter than the garage's list (0 entries is a
// valid record): the entries past its end read as the garage's initial lock array.
std::vector<bool> with_initial_tail(std::vector<bool> record, const std::vector<bool>& initial);

// Loads the record from the store, sets entry `k` and stores it. A record shorter than `initial`
// (the garage's initial lock array) is first extended to its length with its values. An index
// outside the extended record, or a missing or unreadable record, changes nothing (one line on
// the log) and gives false.
bool unlock_bus_lock_entry(engine::PreferenceStore& store, int k, const DeveloperLogLine& log,
                           const std::vector<bool>& initial = {});
