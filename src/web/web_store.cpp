#include "web/web_store.h"

#include <emscripten.h>

namespace web {

namespace {
// Module.zephyranSync (pre.js) runs FS.syncfs one at a time and folds requests made while one
// runs into a single later one.
EM_JS(void, request_sync, (), { Module.zephyranSync.request(); });
EM_JS(int, sync_busy, (), { return Module.zephyranSync.busy() ? 1 : 0; });
}  // namespace

void sync_data_dir() {
    request_sync();
}

bool data_dir_syncing() {
    return sync_busy() != 0;
}

}  // namespace web
