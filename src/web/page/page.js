// The page around the game: checks what the browser can do, shows the loading progress, hands
// the query's options to the program and runs it. Nothing is fetched from any other host.
(function () {
  "use strict";
  const $ = (id) => document.getElementById(id);
  const params = new URLSearchParams(location.search);

  function problem(text) {
    $("loading").hidden = true;
    $("problem").hidden = false;
    $("problem-text").textContent = text;
    console.error("zephyran: " + text);
  }
  function progress(fraction, text) {
    const pct = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    $("fill").style.width = pct + "%";
    $("bar").setAttribute("aria-valuenow", String(pct));
    if (text) $("status").textContent = text;
  }

  function hasWebGL2() {
    try {
      const c = document.createElement("canvas");
      return !!(window.WebGL2RenderingContext && c.getContext("webgl2"));
    } catch (e) {
      return false;
    }
  }
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    problem("This browser cannot run WebAssembly, which the game needs. Please open it in a " +
      "current browser, or turn WebAssembly back on.");
    return;
  }
  if (!hasWebGL2()) {
    problem("This browser or device has no WebGL 2, which the game needs to draw. Please open " +
      "it in a current browser, or turn hardware acceleration on.");
    return;
  }

  // The program's command line from the query: ?script=NAME&seed=N&fresh=1&ads=MODE.
  const args = ["--data-dir", "/data"];
  const seed = params.get("seed");
  if (seed !== null) args.push("--seed", seed);
  if (params.get("fresh") === "1") args.push("--fresh");
  const ads = params.get("ads");
  if (ads !== null) args.push("--ads", ads);
  if (params.get("noads") === "1") args.push("--no-ads");
  const memory = params.get("memory") ||
    (navigator.deviceMemory ? String(Math.round(navigator.deviceMemory * 1024)) : null);
  if (memory !== null) args.push("--memory-mb", memory);
  const script = params.get("script");
  // Scripts come from the page's own scripts/ folder: plain names only.
  if (script !== null && !/^[A-Za-z0-9_-]+(\/[A-Za-z0-9_-]+)*(\.zs)?$/.test(script)) {
    document.title = "FAIL";
    problem("The script name \"" + script + "\" is not one of the page's scripts.");
    return;
  }
  if (script !== null) args.push("/script.zs");

  let notice_timer = 0;
  const canvas = $("canvas");
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  const Module = {
    arguments: args,
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    // Download with a real count of bytes, then compilation, on the same bar.
    instantiateWasm: function (imports, done) {
      fetchWithProgress("zephyran.wasm", (got, total) => {
        progress(total ? 0.9 * got / total : 0.5, "Downloading… " + Math.round(got / 1048576) +
          (total ? " / " + Math.round(total / 1048576) : "") + " MB");
      }).then((bytes) => {
        progress(0.92, "Starting…");
        return WebAssembly.instantiate(bytes, imports);
      }).then((result) => {
        progress(1, script ? "Running " + script + "…" : "Starting…");
        done(result.instance, result.module);
      }).catch((err) => problem("The game could not be loaded: " + err));
      return {};
    },
    zephyranReady: function () {
      $("loading").hidden = true;
      canvas.focus();
      window.zephyranMenuFrame = performance.now();
    },
    zephyranScene: function (index) {
      // When each scene first drew (for the bench: the main menu is scene 1).
      window.zephyranSceneTimes = window.zephyranSceneTimes || {};
      if (!(index in window.zephyranSceneTimes)) window.zephyranSceneTimes[index] = performance.now();
    },
    zephyranFailed: function (why) { problem(why); },
    zephyranEnded: function () { problem("The game has ended. Reload the page to play again."); },
    zephyranScriptResult: function (status, title, report) {
      window.zephyranResult = {status: status, title: title, report: report};
      console.log("zephyran script " + script + ": " + title);
      document.title = title;
    },
    zephyranOrientation: function (portrait) {
      document.body.dataset.scene = portrait ? "portrait" : "landscape";
    },
    zephyranAudio: function (on) {
      const ctx = Module.SDL2 && Module.SDL2.audioContext;
      if (!ctx) return;
      if (on) ctx.resume(); else ctx.suspend();
    },
    zephyranNotice: function (text) {
      const n = $("notice");
      n.textContent = text;
      n.hidden = false;
      clearTimeout(notice_timer);
      notice_timer = setTimeout(() => { n.hidden = true; }, 3000);
    },
  };
  window.Module = Module;

  // Browsers start sound only after the player's first touch, click or key.
  const wake = () => {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === "suspended" && !document.hidden) ctx.resume();
  };
  for (const type of ["pointerdown", "touchstart", "keydown"])
    window.addEventListener(type, wake, {capture: true, passive: true});

  $("fullscreen").addEventListener("click", () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen)
      document.documentElement.requestFullscreen().catch(() => {});
    canvas.focus();
  });

  function fetchWithProgress(url, onProgress) {
    return fetch(url).then((response) => {
      if (!response.ok) throw new Error(url + ": " + response.status);
      const total = Number(response.headers.get("Content-Length")) || 0;
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      const reader = response.body.getReader();
      const chunks = [];
      let got = 0;
      function pump() {
        return reader.read().then(({done, value}) => {
          if (done) {
            const all = new Uint8Array(got);
            let at = 0;
            for (const c of chunks) { all.set(c, at); at += c.length; }
            return all.buffer;
          }
          chunks.push(value);
          got += value.length;
          onProgress(got, total);
          return pump();
        });
      }
      return pump();
    });
  }

  function start() {
    const tag = document.createElement("script");
    tag.src = "zephyran.js";
    tag.onerror = () => problem("The game could not be loaded (zephyran.js).");
    document.body.appendChild(tag);
  }
  if (script === null) {
    start();
  } else {
    document.title = "RUNNING " + script;
    const file = script.endsWith(".zs") ? script : script + ".zs";
    fetch("scripts/" + file).then((r) => {
      if (!r.ok) throw new Error("no script " + file);
      return r.text();
    }).then((text) => {
      Module.zephyranScriptText = text;
      start();
    }).catch((err) => {
      document.title = "FAIL";
      window.zephyranResult = {status: 2, title: "FAIL", report: String(err)};
      problem(String(err));
    });
  }
})();
