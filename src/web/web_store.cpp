#include "web/web_store.h"

#include <emscripten.h>

namespace web {

namespace {
// Module.zephyranSync (page/pre.js) runs FS.syncfs one at a time and folds requests made while
// one runs into a single later one.
EM_JS(void, request_sync, (), { Module.zephyranSync.request(); });
}  // namespace

void sync_data_dir() {
    request_sync();
}

}  // namespace web
