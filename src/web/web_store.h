#pragma once

namespace web {

// The page keeps the data directory in the browser's IndexedDB (Emscripten's IDBFS over /data).
// Files there live in memory until they are synced, so the store's commit observer calls this
// after every commit (a write, or a transaction's writes together): a reload, a closed tab or a
// crashed page keeps every commit whose sync finished. One sync runs at a time; commits made
// meanwhile are taken by one more sync after it. The browser's database takes each sync as one
// transaction, so it holds the store's files as of one commit, never a mix of two.
void sync_data_dir();

}  // namespace web
