/*
 * Keeps typed preferences in a map in memory. The typed getters share one lookup that treats a
 * wrong type like a missing key; setters replace the whole entry, type included. Outside a
 * transaction each change is announced as a commit at once. Inside one, a depth counter holds that
 * back until the outermost call ends, and a snapshot undoes the writes if the callback throws.
 */
#include "platform/store/memory_preference_store.h"

namespace engine {

// The pointer refers into the map, so read it before the entry is overwritten, cleared or rolled
// back.
const StoredValue* MemoryPreferenceStore::find(std::string_view key, StoredValue::Type type) const {
    const auto it = values_.find(key);
    if (it == values_.end() || it->second.type != type) return nullptr;
    return &it->second;
}

int MemoryPreferenceStore::get_int(std::string_view key) const {
    const StoredValue* value = find(key, StoredValue::Type::Int);
    return value != nullptr ? value->int_value : 0;
}

float MemoryPreferenceStore::get_float(std::string_view key) const {
    const StoredValue* value = find(key, StoredValue::Type::Float);
    return value != nullptr ? value->float_value : 0.0f;
}

std::string MemoryPreferenceStore::get_string(std::string_view key) const {
    const StoredValue* value = find(key, StoredValue::Type::String);
    return value != nullptr ? value->string_value : std::string();
}

// Ignores the type: a key holding a string is present, though get_int gives 0 for it.
bool MemoryPreferenceStore::has_key(std::string_view key) const {
    return values_.contains(key);
}

void MemoryPreferenceStore::set_int(std::string_view key, int value) {
    StoredValue stored;
    stored.type = StoredValue::Type::Int;
    stored.int_value = value;
    values_.insert_or_assign(std::string(key), std::move(stored));
    if (transaction_depth_ == 0) committed();
}

void MemoryPreferenceStore::set_float(std::string_view key, float value) {
    StoredValue stored;
    stored.type = StoredValue::Type::Float;
    stored.float_value = value;
    values_.insert_or_assign(std::string(key), std::move(stored));
    if (transaction_depth_ == 0) committed();
}

void MemoryPreferenceStore::set_string(std::string_view key, std::string_view value) {
    StoredValue stored;
    stored.type = StoredValue::Type::String;
    stored.string_value = std::string(value);
    values_.insert_or_assign(std::string(key), std::move(stored));
    if (transaction_depth_ == 0) committed();
}

std::optional<StoredValue> MemoryPreferenceStore::lookup(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryPreferenceStore::clear() {
    values_.clear();
    if (transaction_depth_ == 0) committed();
}

void MemoryPreferenceStore::transaction(const std::function<void()>& writes) {
    // A nested call takes no snapshot: if it throws and the outer callback catches that, its
    // writes stay and commit with the rest.
    if (transaction_depth_ > 0) {
        writes();
        return;
    }
    auto before = values_;
    ++transaction_depth_;
    try {
        writes();
    } catch (...) {
        // Without this, later setters would count as nested and never announce a commit.
        --transaction_depth_;
        values_ = std::move(before);
        throw;
    }
    --transaction_depth_;
    committed();
}

}  // namespace engine
