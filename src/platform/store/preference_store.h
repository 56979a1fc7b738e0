#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct StoredValue {
    enum class Type { Int, Float, String };
    Type type = Type::Int;
    int int_value = 0;
    float float_value = 0.0f;
    std::string string_value;

    // "7", "0.5", or the text itself.
    std::string to_text() const;
};

// The game's persistent key/value map. A key holds one value of one type; reading a key that is
// missing, or that holds another type, gives 0, 0.0f or "". Every write is durable when it returns,
// except inside `transaction`, whose writes are durable together when it returns.
class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;

    virtual int get_int(std::string_view key) const = 0;
    virtual float get_float(std::string_view key) const = 0;
    virtual std::string get_string(std::string_view key) const = 0;
    virtual bool has_key(std::string_view key) const = 0;

    virtual void set_int(std::string_view key, int value) = 0;
    virtual void set_float(std::string_view key, float value) = 0;
    virtual void set_string(std::string_view key, std::string_view value) = 0;

    // For tools and automation: the stored value with its type, or nothing when the key is missing.
    virtual std::optional<StoredValue> lookup(std::string_view key) const = 0;

    // Removes every key. Used only for a fresh-install start (`--fresh`); the game never deletes.
    virtual void clear() = 0;

    // Runs `writes` (calls of this store's setters, with any reads they need, which see the writes
    // made before them) as one transaction: values that belong together, such as coins and what
    // they bought, are kept all or none. A process killed before it returns keeps none of them;
    // so does a write that fails inside, or an exception leaving `writes` (which passes on).
    // A transaction inside another one joins it: the outermost commits.
    virtual void transaction(const std::function<void()>& writes) = 0;

    // Called once after each commit: every write outside a transaction, every transaction, every
    // clear. Lets a test harness stop the process at a chosen commit, as a power cut would.
    void set_commit_observer(std::function<void()> observer) {
        commit_observer_ = std::move(observer);
    }

  protected:
    void committed() const {
        if (commit_observer_) commit_observer_();
    }

  private:
    std::function<void()> commit_observer_;
};

}  // namespace engine
