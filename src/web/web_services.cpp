/*
 * Passes strings from C++ to the page's JavaScript: shared text goes to the browser's share sheet
 * or the clipboard, and event names go to the console before the wrapped analytics sees them.
 */
#include "web/web_services.h"

#include <emscripten.h>

#include "web/web_store.h"

namespace web {

namespace {
EM_JS(void, page_share, (const char* subject, const char* title, const char* text), {
    var data = {title : UTF8ToString(title), text : UTF8ToString(text)};
    if (!data.title) data.title = UTF8ToString(subject);
    function copy() {
        if (navigator.clipboard && navigator.clipboard.writeText)
            navigator.clipboard.writeText(data.text).then(
                function() { Module.zephyranNotice("Copied to the clipboard"); }, function(){});
    }
    if (navigator.share)
        navigator.share(data).catch(function(err) {
            // AbortError means the player dismissed the share sheet, so only other failures fall
            // back to copying.
            if (err && err.name != "AbortError") copy();
        });
    else
        copy();
});
EM_JS(void, console_event, (const char* name),
      { console.info("analytics: " + UTF8ToString(name)); });
}  // namespace

void WebShare::share_text(const std::string& subject, const std::string& title,
                          const std::string& text) {
    page_share(subject.c_str(), title.c_str(), text.c_str());
}

void ConsoleAnalytics::log_event(const std::string& name) {
    console_event(name.c_str());
    // The inner service may be null; it logs before the sync so that what it wrote is included.
    if (inner_) inner_->log_event(name);
    sync_data_dir();  // the event file lives beside the store
}

}  // namespace web
