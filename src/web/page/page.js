// The page around the game: checks what the browser can do, shows the loading progress, hands
// the query's options to the program and runs it. Nothing is fetched from any other host.
(function () {
  "use strict";
  const $ = (id) => document.getElementById(id);
  const params = new URLSearchParams(location.search);
  // When each step of the start was reached, in ms from navigation (for the bench).
  const boot = window.zephyranBoot = {};
  const mark = (name) => { if (!(name in boot)) boot[name] = performance.now(); };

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

  // The game's context is asked for on the game's own canvas with the attributes the game
  // asks for (SDL's: no alpha, a depth buffer, no stencil, no multisampling), so that the game
  // is given this same context rather than waiting for a second one.
  const canvas = $("canvas");
  function hasWebGL2() {
    try {
      return !!(window.WebGL2RenderingContext &&
        canvas.getContext("webgl2", {alpha: false, depth: true, stencil: false, antialias: false}));
    } catch (e) {
      return false;
    }
  }
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    problem("This browser cannot run WebAssembly, which the game needs. Please open it in a " +
      "current browser, or turn WebAssembly back on.");
    return;
  }
  // The program downloads and compiles while the browser sets up WebGL, which takes it a moment.
  const download = new AbortController();
  const program = compileProgram("zephyran.wasm", download.signal);
  program.catch(() => {});
  if (!hasWebGL2()) {
    download.abort();
    problem("This browser or device has no WebGL 2, which the game needs to draw. Please open " +
      "it in a current browser, or turn hardware acceleration on.");
    return;
  }

  mark("checked");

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
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  const Module = {
    arguments: args,
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    // The program compiled as it downloaded (compileProgram), set up with the runtime's imports.
    instantiateWasm: function (imports, done) {
      program.then((module) => WebAssembly.instantiate(module, imports).then((instance) => {
        progress(1, script ? "Running " + script + "…" : "Starting…");
        done(instance, module);
      })).catch((err) => problem("The game could not be loaded: " + err));
      return {};
    },
    zephyranMark: mark,
    zephyranReady: function () {
      mark("first frame");
      started = true;
      if (wanted.sound) Module._zephyran_start_sound();
      if (wanted.pads) Module._zephyran_start_pads();
      $("loading").hidden = true;
      if (Module.zephyranSync && Module.zephyranSync.unsaved())
        Module.zephyranNotice("Your saved progress could not be read: this visit is not saved",
                              8000);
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
    zephyranNotice: function (text, ms) {
      const n = $("notice");
      n.textContent = text;
      n.hidden = false;
      clearTimeout(notice_timer);
      notice_timer = setTimeout(() => { n.hidden = true; }, ms || 3000);
    },
  };
  window.Module = Module;

  // Browsers start sound only after the player's first touch, click or key: the game opens its
  // sound then (and resumes it if the browser held it back). The game's pads start when the
  // browser reports one, which it does once a button is pressed. Either waits for the game's
  // first frame if it comes sooner.
  let started = false;
  const wanted = {sound: false, pads: false};
  const wake = () => {
    wanted.sound = true;
    if (started) Module._zephyran_start_sound();
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === "suspended" && !document.hidden) ctx.resume();
  };
  for (const type of ["pointerdown", "touchstart", "keydown"])
    window.addEventListener(type, wake, {capture: true, passive: true});
  window.addEventListener("gamepadconnected", () => {
    wanted.pads = true;
    if (started) Module._zephyran_start_pads();
  });

  $("fullscreen").addEventListener("click", () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen)
      document.documentElement.requestFullscreen().catch(() => {});
    canvas.focus();
  });

  // Downloads the program with a real count of bytes on the bar, and compiles it as it arrives
  // (the server gives it the type application/wasm); where the browser cannot compile a stream,
  // once it is whole. Resolves to the compiled module.
  function compileProgram(url, signal) {
    const onProgress = (got, total) => {
      progress(total ? 0.9 * got / total : 0.5, "Downloading… " + Math.round(got / 1048576) +
        (total ? " / " + Math.round(total / 1048576) : "") + " MB");
    };
    const downloaded = () => {
      mark("downloaded");
      progress(0.92, "Starting…");
    };
    const compiled = (module) => {
      mark("compiled");
      return module;
    };
    return fetch(url, {signal: signal}).then((response) => {
      if (!response.ok) throw new Error(url + ": " + response.status);
      const total = Number(response.headers.get("Content-Length")) || 0;
      const streams = response.body && response.body.tee && WebAssembly.compileStreaming;
      if (!streams) {
        return response.arrayBuffer().then((bytes) => {
          onProgress(bytes.byteLength, total);
          downloaded();
          return WebAssembly.compile(bytes);
        }).then(compiled);
      }
      const [counted, compiledFrom] = response.body.tee();
      const reader = counted.getReader();
      let got = 0;
      (function pump() {
        reader.read().then(({done, value}) => {
          if (done) return downloaded();
          got += value.length;
          onProgress(got, total);
          pump();
        }).catch(() => {});
      })();
      return WebAssembly.compileStreaming(new Response(compiledFrom, {
        headers: {"Content-Type": "application/wasm"}})).then(compiled);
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
