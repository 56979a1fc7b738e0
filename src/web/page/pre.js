// Runs inside the program's module before it starts: the store's folder on IndexedDB, the
// script the page was asked to run, and the hooks the program calls on the page (page.js).
var Module = typeof Module !== "undefined" ? Module : {};
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // /data is the game's data directory, kept in IndexedDB; it is read in before the game starts.
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("data");
  FS.syncfs(true, function (err) {
    if (err) {
      // This visit plays on a fresh store, and a sync makes the database match /data: it would
      // put the fresh store in place of the progress that could not be read. None is made, so a
      // later visit that can read the database finds the progress as it was.
      console.error("zephyran: the saved progress could not be read (" + err +
                    "); nothing of this visit is saved");
      Module.zephyranSync.keepSaved();
    }
    if (Module.zephyranMark) Module.zephyranMark("store read");
    removeRunDependency("data");
  });
  if (Module.zephyranScriptText !== undefined) {
    FS.writeFile("/script.zs", Module.zephyranScriptText);
  }
});

// One sync of /data to IndexedDB at a time; requests made while one runs are folded into one
// more sync after it, so the last write is always in the last sync.
Module.zephyranSync = (function () {
  var running = false, again = false, waiters = [], kept = false;
  var lastStart = 0, lastDone = 0;
  // IDBFS copies a file when its time differs from the one it stored, in milliseconds: a file
  // written again in the millisecond the last sync read it would look unchanged. Files written
  // since the last sync began get a time after that sync's end, which it cannot have stored.
  function restamp() {
    FS.readdir("/data").forEach(function (name) {
      if (name === "." || name === "..") return;
      var path = "/data/" + name, st = FS.stat(path);
      if (!FS.isFile(st.mode) || st.mtime.getTime() < lastStart) return;
      var t = Math.max(Date.now(), lastDone + 1);
      FS.utime(path, t, t);
    });
  }
  function run() {
    running = true;
    again = false;
    if (lastDone) restamp();
    lastStart = Date.now();
    FS.syncfs(false, function (err) {
      lastDone = Date.now();
      if (err) console.error("zephyran: progress not saved to the browser: " + err);
      if (again) return run();
      running = false;
      var w = waiters;
      waiters = [];
      w.forEach(function (f) { f(); });
    });
  }
  return {
    request: function () {
      if (kept) return;
      if (running) again = true; else run();
    },
    // What the database holds stays as it is for the rest of this visit.
    keepSaved: function () { kept = true; },
    unsaved: function () { return kept; },
    busy: function () { return running; },
    // For tests: calls `done` once every sync asked for so far has finished.
    settled: function (done) { if (running) waiters.push(done); else done(); },
  };
})();
