#pragma once

#include <memory>

#include "platform/store/preference_store.h"

namespace web {

// The page keeps the data directory in the browser's IndexedDB (Emscripten's IDBFS over /data).
// Files there live in memory until they are synced, so every committed write is followed by a
// sync: a reload, a closed tab or a crashed page keeps every write whose sync finished.
// One sync runs at a time; writes made meanwhile are taken by one more sync after it. The
// browser's database commits each sync as one transaction, so it holds a whole store file as of
// some commit, never a mix of two.
void sync_data_dir();

// Syncs pending or running (for tests and the page's "is everything saved" check).
bool data_dir_syncing();

// The store as opened, with a sync after every write.
class SyncedStore final : public engine::PreferenceStore {
  public:
    explicit SyncedStore(std::unique_ptr<engine::PreferenceStore> inner)
        : inner_(std::move(inner)) {}

    int get_int(std::string_view key) const override { return inner_->get_int(key); }
    float get_float(std::string_view key) const override { return inner_->get_float(key); }
    std::string get_string(std::string_view key) const override { return inner_->get_string(key); }
    bool has_key(std::string_view key) const override { return inner_->has_key(key); }
    std::optional<engine::StoredValue> lookup(std::string_view key) const override {
        return inner_->lookup(key);
    }

    void set_int(std::string_view key, int value) override {
        inner_->set_int(key, value);
        sync_data_dir();
    }
    void set_float(std::string_view key, float value) override {
        inner_->set_float(key, value);
        sync_data_dir();
    }
    void set_string(std::string_view key, std::string_view value) override {
        inner_->set_string(key, value);
        sync_data_dir();
    }
    void clear() override {
        inner_->clear();
        sync_data_dir();
    }

  private:
    std::unique_ptr<engine::PreferenceStore> inner_;
};

}  // namespace web
