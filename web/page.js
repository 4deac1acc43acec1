// The page of the browser edition: it runs the program (antitrasformate.js
// and antitrasformate.wasm, built from the same C++ sources as the terminal
// program), shows what the program hands it at each wait for a key, and
// sends it the keys.
//
// What the program hands over (platform/browser_io.cpp lists the calls):
//   text screen  cells: 80 x 25 x (code page 437 byte, attribute byte), row
//                after row; column, row: the cursor, both from 1. An
//                attribute is a colour text adapter's: bits 0-3 foreground,
//                4-6 background, 7 blink.
//   graph        the graph drawn by the program at the canvas's size in
//                device pixels (RGBA), and the 640 x 480 reference drawing
//                (palette indices).
// What it gets back: a Unicode code point for a typed character, or one of
// the codes of platform/page_keys.hpp.
//
// The program is compiled once when the page opens; every start is a fresh
// instance of it, so nothing is fetched after the page has loaded.
//
// window.antitrasformate is a small window onto the page for the tests and
// the measurements in tests/browser: the program's state, the keys taken,
// the last graph's reference drawing, a restart, and a hook called with the
// program's module before each start.
"use strict";

(() => {
  const KEY_ENTER = -1;
  const KEY_BACKSPACE = -2;
  const KEY_ESCAPE = -3;
  const KEY_BREAK = -4;
  const KEY_REDRAW = -5; // no key: draw the graph again

  const COLUMNS = 80;
  const ROWS = 25;
  const FRAME_WIDTH = 640;
  const FRAME_HEIGHT = 480;
  const BLINK_TICK_MS = 229; // the cursor changes every tick, blinking text every other

  const display = document.getElementById("display");
  const screenPanel = document.getElementById("screen");
  const canvas = document.getElementById("graph");
  const keys = document.getElementById("keys");
  const statusBar = document.getElementById("status");
  const message = document.getElementById("message");
  const again = document.getElementById("again");
  const spoken = document.getElementById("spoken");

  const ENDINGS = {
    0: "Il programma è terminato.",
    255: "Il programma è stato interrotto con Ctrl\u2011C.", // a hyphen that does not break the line
    1: "Il programma è terminato: la grafica non è disponibile.",
  };

  // ---- The keyboard -------------------------------------------------------

  // Keys wait here until the program asks for one; the program waits here
  // until a key comes.
  const keyboard = {
    queue: [],
    resolve: null,
    keysIn: 0,
    keysTaken: 0,
    push(code) {
      if (program.state !== "running") return;
      this.keysIn += 1;
      if (this.resolve) {
        const resolve = this.resolve;
        this.resolve = null;
        this.keysTaken += 1;
        resolve(code);
      } else {
        this.queue.push(code);
      }
    },
    next() {
      if (this.queue.length > 0) {
        this.keysTaken += 1;
        return Promise.resolve(this.queue.shift());
      }
      return new Promise((resolve) => {
        this.resolve = resolve;
      });
    },
    // Wake the waiting program without a key, so that it draws again.
    redraw() {
      if (!this.resolve) return;
      const resolve = this.resolve;
      this.resolve = null;
      resolve(KEY_REDRAW);
    },
    clear() {
      this.queue = [];
      this.resolve = null;
    },
  };

  function selectedText() {
    const selection = document.getSelection();
    return selection && !selection.isCollapsed ? selection.toString() : "";
  }

  function onKeyDown(event) {
    if (event.isComposing || event.keyCode === 229) return; // the input event brings the text
    if (program.state !== "running" || event.target === again) return;
    const key = event.key;
    // AltGr comes as Ctrl+Alt on some systems; Alt alone with a key is no key,
    // as in the terminal.
    const altGraph = event.ctrlKey && event.altKey;
    let code = null;
    if (key === "Enter") {
      code = KEY_ENTER;
    } else if (key === "Backspace") {
      code = KEY_BACKSPACE;
    } else if (key === "Escape") {
      code = KEY_ESCAPE;
    } else if (key === "Cancel" || (key === "Pause" && event.ctrlKey)) {
      code = KEY_BREAK;
    } else if (event.ctrlKey && !event.altKey && !event.metaKey && (key === "c" || key === "C" || event.code === "KeyC")) {
      if (selectedText()) return; // Ctrl-C copies what is selected
      code = KEY_BREAK;
    } else if (!event.metaKey && (altGraph || (!event.ctrlKey && !event.altKey)) && [...key].length === 1) {
      code = key.codePointAt(0);
    }
    if (code === null) return;
    event.preventDefault();
    keyboard.push(code);
  }

  // On-screen keyboards send text into the field rather than keys: whatever
  // arrives there is taken out again. The field holds one blank, so that
  // deleting it tells a Backspace.
  const FIELD_REST = " ";

  function resetField() {
    keys.value = FIELD_REST;
    keys.setSelectionRange(FIELD_REST.length, FIELD_REST.length);
  }

  function takeField() {
    const value = keys.value;
    if (value.length < FIELD_REST.length) {
      keyboard.push(KEY_BACKSPACE);
    } else {
      for (const ch of value.slice(FIELD_REST.length)) {
        keyboard.push(ch === "\n" || ch === "\r" ? KEY_ENTER : ch.codePointAt(0));
      }
    }
    resetField();
  }

  function focusKeys() {
    if (program.state === "running" && document.activeElement !== keys) keys.focus({ preventScroll: true });
  }

  keys.addEventListener("input", (event) => {
    if (!event.isComposing) takeField();
  });
  keys.addEventListener("compositionend", takeField);
  keys.addEventListener("blur", () => {
    // Keep the keyboard, unless the user is selecting text or has gone to
    // another window.
    setTimeout(() => {
      if (document.hasFocus() && !selectedText()) focusKeys();
    }, 0);
  });
  window.addEventListener("keydown", onKeyDown);
  document.addEventListener("click", () => {
    if (!selectedText()) focusKeys();
  });

  // ---- The text screen ----------------------------------------------------

  const unicode = new Array(256).fill(" "); // code page 437, from the program
  const rowElements = [];
  const shownRows = []; // what each row shows: its cells and the cursor's column
  for (let r = 0; r < ROWS; r += 1) {
    const row = document.createElement("div");
    screenPanel.appendChild(row);
    rowElements.push(row);
    shownRows.push(null);
  }
  let firstScreen = true;

  function attributeClass(attr) {
    let name = "f" + (attr & 15);
    if ((attr >> 4) & 7) name += " b" + ((attr >> 4) & 7);
    if (attr & 128) name += " k";
    return name;
  }

  function drawRow(r, cells, cursorColumn) {
    const base = r * COLUMNS * 2;
    // Blank cells on black at the row's end are left out (the panel is 80
    // columns wide anyway), but never the cursor's.
    let end = COLUMNS;
    while (end > cursorColumn && cells[base + 2 * (end - 1)] === 32 && ((cells[base + 2 * end - 1] >> 4) & 7) === 0) {
      end -= 1;
    }
    const row = rowElements[r];
    const parts = [];
    let c = 0;
    while (c < end) {
      const attr = cells[base + 2 * c + 1];
      const cursor = c + 1 === cursorColumn;
      let text = unicode[cells[base + 2 * c]];
      let next = c + 1;
      if (!cursor) {
        while (next < end && next + 1 !== cursorColumn && cells[base + 2 * next + 1] === attr) {
          text += unicode[cells[base + 2 * next]];
          next += 1;
        }
      }
      if (attr === 7 && !cursor) {
        parts.push(document.createTextNode(text));
      } else {
        const span = document.createElement("span");
        span.className = cursor ? attributeClass(attr) + " cursor" : attributeClass(attr);
        span.textContent = text;
        parts.push(span);
      }
      c = next;
    }
    row.replaceChildren(...parts);
  }

  // Draw the rows that changed; returns the text of the cursor's row when
  // anything but that row changed (a new question is on the screen).
  function drawScreen(cells, column, row) {
    let others = false;
    for (let r = 0; r < ROWS; r += 1) {
      const cursorColumn = r + 1 === row ? column : 0;
      const slice = cells.subarray(r * COLUMNS * 2, (r + 1) * COLUMNS * 2);
      const shown = shownRows[r];
      if (shown && shown.cursorColumn === cursorColumn && equalBytes(shown.cells, slice)) continue;
      drawRow(r, cells, cursorColumn);
      shownRows[r] = { cells: slice.slice(), cursorColumn };
      if (r + 1 !== row) others = true;
    }
    return others && row >= 1 ? rowElements[row - 1].textContent.trimEnd() : null;
  }

  function equalBytes(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; i += 1) if (a[i] !== b[i]) return false;
    return true;
  }

  function showScreen(cells, column, row) {
    const news = drawScreen(cells, column, row);
    if (!canvas.hidden) {
      canvas.hidden = true;
      screenPanel.hidden = false;
      layout();
    }
    if (news) spoken.textContent = news;
    placeField(column || 1, row || 1);
    if (firstScreen) {
      firstScreen = false;
      performance.mark("antitrasformate-first-screen");
    }
  }

  // ---- The graph ----------------------------------------------------------

  let graphFrame = null; // the last graph's 640 x 480 reference drawing
  // Made at once, and the canvas kept at the size the next graph will have,
  // so that the first graph does not wait for either.
  const graphContext = canvas.getContext("2d", { alpha: false });

  // image: the graph as the program drew it for the canvas (ImageData).
  function showGraph(image, frame) {
    if (image) {
      if (canvas.width !== image.width || canvas.height !== image.height) {
        canvas.width = image.width;
        canvas.height = image.height;
      }
      graphContext.putImageData(image, 0, 0);
      graphFrame = frame.slice();
      spoken.textContent = "Grafico delle risposte. Premi Invio per continuare.";
      performance.mark("antitrasformate-graph");
    }
    if (canvas.hidden) {
      screenPanel.hidden = true;
      canvas.hidden = false;
    }
    placeGraph();
  }

  // ---- Fitting the window -------------------------------------------------

  let chPerPixel = 0.6; // the width of a character per pixel of font size

  function measureFont() {
    const probe = document.createElement("span");
    probe.style.position = "absolute";
    probe.style.visibility = "hidden";
    probe.style.fontSize = "100px";
    probe.textContent = "0".repeat(100);
    screenPanel.appendChild(probe);
    const width = probe.getBoundingClientRect().width;
    probe.remove();
    if (width > 0) chPerPixel = width / 10000;
  }

  // The graph's canvas, in device pixels: the largest 4:3 box in the window.
  let graphBox = { width: FRAME_WIDTH, height: FRAME_HEIGHT, left: 0, top: 0 };

  function layout() {
    const area = display.getBoundingClientRect();
    const width = area.width;
    const height = area.height;
    if (width <= 0 || height <= 0) return;
    // The text screen is 80ch x 60ch. A font's advance is not quite in
    // proportion to its size (small sizes may be rounded): one correction
    // by the size the panel came out at.
    // (Hidden, it is fitted when shown again.)
    if (!screenPanel.hidden) {
      let fontSize = Math.min(width / (COLUMNS * chPerPixel), height / (60 * chPerPixel));
      screenPanel.style.fontSize = fontSize + "px";
      let panel = screenPanel.getBoundingClientRect();
      if (panel.width > 0 && panel.height > 0) {
        fontSize *= Math.min(width / panel.width, height / panel.height);
        screenPanel.style.fontSize = fontSize + "px";
        panel = screenPanel.getBoundingClientRect();
      }
      screenPanel.style.left = Math.max(0, (width - panel.width) / 2) + "px";
      screenPanel.style.top = Math.max(0, (height - panel.height) / 2) + "px";
    }
    const ratio = window.devicePixelRatio || 1;
    const step = deviceStep(ratio);
    const snap = (pixels) => Math.max(step, Math.floor(pixels / step) * step);
    const deviceWidth = Math.max(1, Math.floor(width * ratio));
    const deviceHeight = Math.max(1, Math.floor(height * ratio));
    const box = deviceWidth * 3 <= deviceHeight * 4
      ? { width: snap(deviceWidth), height: snap((deviceWidth * 3) / 4) }
      : { width: snap((deviceHeight * 4) / 3), height: snap(deviceHeight) };
    box.left = Math.max(0, Math.floor((deviceWidth - box.width) / 2 / step) * step);
    box.top = Math.max(0, Math.floor((deviceHeight - box.height) / 2 / step) * step);
    graphBox = box;
    if (canvas.hidden) {
      if (canvas.width !== box.width || canvas.height !== box.height) {
        canvas.width = box.width;
        canvas.height = box.height;
      }
      return;
    }
    placeGraph();
    // A new size: the program draws the graph again for it.
    if (canvas.width !== box.width || canvas.height !== box.height) keyboard.redraw();
  }

  // The browser keeps CSS lengths in 1/64 px: a canvas whose place and size
  // are not exactly whole device pixels gets resampled, and loses or doubles
  // a row here and there. So the box is made of steps of device pixels that
  // are whole 64ths of a CSS pixel: 1 at device scales 1 and 2, 3 at 3, 5 at
  // 1.25.
  function deviceStep(ratio) {
    for (let step = 1; step <= 64; step += 1) {
      const units = (step * 64) / ratio;
      if (Math.abs(units - Math.round(units)) < 1e-6) return step;
    }
    return 1;
  }

  // One canvas pixel on each device pixel, the canvas on whole device
  // pixels in the graph's box (of which it is the size, once the program has
  // drawn for it).
  function placeGraph() {
    const ratio = window.devicePixelRatio || 1;
    canvas.style.width = canvas.width / ratio + "px";
    canvas.style.height = canvas.height / ratio + "px";
    canvas.style.left = graphBox.left / ratio + "px";
    canvas.style.top = graphBox.top / ratio + "px";
  }

  // Keep the field at the cursor, so that a phone scrolls the right place
  // into view and puts its suggestions there.
  function placeField(column, row) {
    const fontSize = parseFloat(screenPanel.style.fontSize) || 16;
    keys.style.left = parseFloat(screenPanel.style.left || "0") + (column - 1) * chPerPixel * fontSize + "px";
    keys.style.top = parseFloat(screenPanel.style.top || "0") + (row - 1) * 2.4 * chPerPixel * fontSize + "px";
  }

  new ResizeObserver(layout).observe(display);
  let ratioQuery = null;
  function watchPixelRatio() {
    // A new device pixel ratio (zoom, another screen) needs a new canvas.
    if (ratioQuery) ratioQuery.removeEventListener("change", onRatioChange);
    ratioQuery = window.matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)");
    ratioQuery.addEventListener("change", onRatioChange);
  }
  function onRatioChange() {
    watchPixelRatio();
    layout();
  }
  watchPixelRatio();

  // ---- Blinking -----------------------------------------------------------

  if (!window.matchMedia("(prefers-reduced-motion: reduce)").matches) {
    let tick = 0;
    setInterval(() => {
      tick += 1;
      screenPanel.classList.toggle("cursor-off", tick % 2 === 1);
      screenPanel.classList.toggle("blink-off", tick % 4 >= 2);
    }, BLINK_TICK_MS);
  }

  // ---- The program --------------------------------------------------------

  const program = {
    state: "loading", // running, ended, failed
    exitCode: null,
    run: 0,
    module: null,
    beforeStart: null,
  };

  const compiled = (async () => {
    const response = await fetch("antitrasformate.wasm", { credentials: "omit" });
    if (!response.ok) throw new Error("antitrasformate.wasm: " + response.status);
    const copy = response.clone();
    try {
      return await WebAssembly.compileStreaming(response);
    } catch (streamingFailed) {
      return WebAssembly.compile(await copy.arrayBuffer()); // served without the wasm type
    }
  })();

  function fail(what) {
    program.state = "failed";
    keyboard.clear();
    message.textContent = "Non è stato possibile avviare il programma in questo browser (" + what + ").";
    again.hidden = true;
    statusBar.hidden = false;
  }

  function setColours(instance) {
    const root = document.documentElement.style;
    for (let i = 0; i < 16; i += 1) {
      const rgb = instance._anti_text_colour(i);
      root.setProperty("--c" + i, "#" + rgb.toString(16).padStart(6, "0"));
    }
    for (let b = 0; b < 256; b += 1) unicode[b] = String.fromCodePoint(instance._anti_cp437_unicode(b));
  }

  async function start() {
    let module;
    try {
      module = await compiled;
    } catch (error) {
      fail(String(error && error.message ? error.message : error));
      return;
    }
    program.run += 1;
    const run = program.run;
    const current = () => program.run === run;
    keyboard.clear();
    program.state = "running";
    program.exitCode = null;
    statusBar.hidden = true;
    again.hidden = true;
    message.textContent = "";
    graphFrame = null;
    const page = {
      showScreen(cells, column, row) {
        if (current()) showScreen(cells, column, row);
      },
      graphSize() {
        return graphBox.width * 65536 + graphBox.height;
      },
      showGraph(image, frame) {
        if (current()) showGraph(image, frame);
      },
      nextKey() {
        return current() ? keyboard.next() : new Promise(() => {});
      },
      ended(code, why) {
        if (!current()) return;
        if (why) console.warn("antitrasformate: " + why);
        program.state = "ended";
        program.exitCode = code;
        keyboard.clear();
        message.textContent = ENDINGS[code] || "Il programma è terminato con il codice " + code + ".";
        again.hidden = false;
        statusBar.hidden = false;
        again.focus({ preventScroll: true });
      },
    };
    try {
      program.module = await createAntitrasformate({
        page,
        noInitialRun: false,
        print() {},
        printErr(text) {
          console.warn(text);
        },
        instantiateWasm(imports, receive) {
          WebAssembly.instantiate(module, imports).then(
            (instance) => receive(instance),
            (error) => fail(String(error)));
          return {};
        },
        preRun: [
          (instance) => {
            setColours(instance);
            if (program.beforeStart) program.beforeStart(instance);
          },
        ],
        onAbort(what) {
          if (current()) fail(String(what));
        },
      });
    } catch (error) {
      if (current()) fail(String(error && error.message ? error.message : error));
    }
  }

  again.addEventListener("click", () => {
    start();
    keys.focus({ preventScroll: true });
  });

  // ---- For the tests and the measurements ----------------------------------

  function base64(bytes) {
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }

  window.antitrasformate = Object.freeze({
    get state() {
      return program.state;
    },
    get exitCode() {
      return program.exitCode;
    },
    get keysIn() {
      return keyboard.keysIn;
    },
    get keysTaken() {
      return keyboard.keysTaken;
    },
    get module() {
      return program.module;
    },
    // How many times the program was started.
    get runs() {
      return program.run;
    },
    // The program waits for a key and has none queued.
    idle() {
      return program.state === "running" && keyboard.resolve !== null && keyboard.queue.length === 0;
    },
    graphShown() {
      return !canvas.hidden;
    },
    // The last graph's 640 x 480 reference drawing (palette indices), base64.
    frame() {
      return graphFrame ? base64(graphFrame) : null;
    },
    set beforeStart(hook) {
      program.beforeStart = hook;
    },
    restart() {
      return start();
    },
  });

  // ---- Start ----------------------------------------------------------------

  measureFont();
  layout();
  resetField();
  keys.focus({ preventScroll: true });
  start();
})();
