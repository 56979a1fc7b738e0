#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/store/preference_store.h"

namespace engine {

// Keeps the values in this process only: the store of unit tests, and the game's fallback when the
// data directory cannot be written (the game then runs, but nothing outlives the process).
class MemoryPreferenceStore final : public PreferenceStore {
  public:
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

  private:
    const StoredValue* find(std::string_view key, StoredValue::Type type) const;

    std::map<std::string, StoredValue, std::less<>> values_;
    int transaction_depth_ = 0;
};

}  // namespace engine
