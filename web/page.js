// The page of the browser edition: it runs the program (antitrasformate.js
// and antitrasformate.wasm, built from the same C++ sources as the terminal
// program), shows what the program hands it at each wait for a key, and
// sends it the keys.
//
// What the program hands over (platform/browser/browser_io.cpp lists the calls):
//   set-up       the screen's columns and rows, the reference frame's size,
//                the largest picture it draws, the key codes and how many
//                keys may wait: the page copies none of them.
//   text screen  cells: columns x rows x (code page 437 byte, attribute
//                byte), row after row; column, row: the cursor, both from 1.
//                An attribute is a colour text adapter's: bits 0-3
//                foreground, 4-6 background, 7 blink.
//   graph        the graph drawn by the program for the canvas in device
//                pixels (RGBA), the reference drawing (palette indices), its
//                texts and the curves' colours.
// What it gets back: a Unicode code point for a typed character, or one of
// the codes of the set-up.
//
// The program is compiled once when the page opens (from the file beside
// the page, or from the page itself when it is the one self-contained file);
// every start is a fresh instance of it, so nothing is fetched after the
// page has loaded. The page's address may carry two functions
// (#F1=...&F2=...): the program then starts with them as its arguments.
//
// window.antitrasformate is a small window onto the page for the tests and
// the measurements in tests/browser: the program's state, the keys taken,
// the last graph's reference drawing, a restart, and a hook called with the
// program's module before each start.
"use strict";

(() => {
  const BLINK_TICK_MS = 229; // the cursor changes every tick, blinking text every other
  // The longest the program runs on keys that wait (typed or pasted ahead)
  // before the browser has its turn: painting, and the next key (Ctrl-C).
  const SLICE_MS = 8;
  // The text is never smaller than this (CSS px): a smaller window pans.
  const MIN_FONT_PX = 10;
  const ROW_HEIGHT_CH = 2.4; // a row is 2.4 characters' advance high, so 80 x 25 cells are 4:3

  // The program's sizes and key codes (its set-up call). Until the first
  // start has them, no key is taken and nothing is shown.
  let sizes = null;

  const display = document.getElementById("display");
  const screenPanel = document.getElementById("screen");
  const canvas = document.getElementById("graph");
  const keys = document.getElementById("keys");
  const loading = document.getElementById("loading");
  const turn = document.getElementById("turn");
  const statusBar = document.getElementById("status");
  const message = document.getElementById("message");
  const again = document.getElementById("again");
  const retry = document.getElementById("retry");
  const spoken = document.getElementById("spoken");
  const functionsForm = document.getElementById("functions");
  const fields = [document.getElementById("f1"), document.getElementById("f2")];
  const fieldErrors = [document.getElementById("f1-error"), document.getElementById("f2-error")];

  const ENDINGS = {
    0: "Il programma è terminato.",
    255: "Il programma è stato interrotto con Ctrl\u2011C.", // a hyphen that does not break the line
    1: "Il programma è terminato: la grafica non è disponibile.",
    2: "Le funzioni non si possono tracciare: correggi quanto segnato accanto al campo e premi Traccia.",
  };

  // The 16 colours by name, for what is said of the graph.
  const COLOUR_NAMES = ["nero", "blu", "verde", "ciano", "rosso", "magenta", "marrone", "grigio chiaro",
    "grigio scuro", "azzurro", "verde chiaro", "ciano chiaro", "rosso chiaro", "magenta chiaro", "giallo", "bianco"];

  // ---- The keyboard -------------------------------------------------------

  // Keys wait here until the program asks for one, at most as many as the
  // program says; text pasted (or typed) beyond them waits as text and goes
  // into the queue as the program takes keys. The program waits here until
  // a key comes.
  const channel = new MessageChannel();
  const keyboard = {
    queue: [],
    head: 0,
    rest: "", // text not yet in the queue
    restAt: 0,
    resolve: null,
    turnAsked: false,
    sliceStart: 0,
    keysIn: 0,
    keysTaken: 0,
    lastTaken: null,
    waiting() {
      return this.queue.length - this.head;
    },
    pending() {
      return this.waiting() > 0 || this.restAt < this.rest.length;
    },
    // The key of a character of text: as in a terminal, a line end is
    // Enter, backspace and delete a Backspace, escape an Esc.
    codeOfCharacter(point) {
      if (point === 10 || point === 13) return sizes.keys.enter;
      if (point === 8 || point === 127) return sizes.keys.backspace;
      if (point === 27) return sizes.keys.escape;
      return point;
    },
    textOfCode(code) {
      if (code === sizes.keys.enter) return "\n";
      if (code === sizes.keys.backspace) return "\b";
      if (code === sizes.keys.escape) return "\x1b";
      return String.fromCodePoint(code);
    },
    push(code) {
      if (program.state !== "running" || !sizes) return;
      this.keysIn += 1;
      if (code === sizes.keys.break) {
        // Ctrl-C jumps every key that waits, which it throws away, as in
        // the terminal.
        this.drop();
        if (this.resolve) this.give(code);
        else this.queue.push(code);
        return;
      }
      if (this.resolve && !this.pending()) {
        this.sliceStart = performance.now();
        this.give(code);
      } else if (this.restAt < this.rest.length || this.waiting() >= sizes.maxWaitingKeys) {
        this.rest += this.textOfCode(code);
      } else {
        this.queue.push(code);
        this.askTurn();
      }
    },
    paste(text) {
      if (program.state !== "running" || !sizes || !text) return;
      text = text.replace(/\r\n?/g, "\n");
      let count = 0;
      for (let i = 0; i < text.length; i += 1) {
        const unit = text.charCodeAt(i);
        if (unit < 0xdc00 || unit > 0xdfff || i === 0 || text.charCodeAt(i - 1) < 0xd800 ||
            text.charCodeAt(i - 1) > 0xdbff) count += 1; // code points, not UTF-16 units
      }
      this.keysIn += count;
      this.rest = this.rest.slice(this.restAt) + text;
      this.restAt = 0;
      this.refill();
      this.askTurn();
    },
    // Text into the queue, while there is room.
    refill() {
      const room = sizes.maxWaitingKeys - this.waiting();
      for (let n = 0; n < room && this.restAt < this.rest.length; n += 1) {
        const point = this.rest.codePointAt(this.restAt);
        this.restAt += point > 0xffff ? 2 : 1;
        this.queue.push(this.codeOfCharacter(point));
      }
      if (this.restAt >= this.rest.length) {
        this.rest = "";
        this.restAt = 0;
      }
    },
    shift() {
      const code = this.queue[this.head];
      this.head += 1;
      if (this.head >= 1024 || this.head === this.queue.length) {
        this.queue = this.queue.slice(this.head);
        this.head = 0;
      }
      if (this.restAt < this.rest.length && this.waiting() < sizes.maxWaitingKeys / 2) this.refill();
      this.keysTaken += 1;
      this.lastTaken = code;
      return code;
    },
    give(code) {
      const resolve = this.resolve;
      this.resolve = null;
      if (code !== sizes.keys.redraw) {
        this.keysTaken += 1;
        this.lastTaken = code;
      }
      resolve(code);
    },
    // For the program's wait, at once: a key that waits, unless the program
    // has run long enough and the browser should have its turn first.
    take() {
      if (!this.pending() || performance.now() - this.sliceStart > SLICE_MS) return sizes.keys.none;
      return this.shift();
    },
    next() {
      return new Promise((resolve) => {
        this.resolve = resolve;
        if (this.pending()) this.askTurn();
      });
    },
    // A key that waits goes to the waiting program after the browser has
    // had its turn (a task of its own, after painting and input).
    askTurn() {
      if (this.turnAsked || !this.resolve) return;
      this.turnAsked = true;
      channel.port2.postMessage(null);
    },
    onTurn() {
      this.turnAsked = false;
      if (!this.resolve || !this.pending()) return;
      this.sliceStart = performance.now();
      const resolve = this.resolve;
      this.resolve = null;
      resolve(this.shift());
    },
    // Wake the waiting program without a key, so that it draws again.
    redraw() {
      if (this.resolve && !this.pending()) this.give(sizes.keys.redraw);
    },
    drop() {
      this.queue = [];
      this.head = 0;
      this.rest = "";
      this.restAt = 0;
    },
    clear() {
      this.drop();
      this.resolve = null;
      this.lastTaken = null;
    },
  };
  channel.port1.onmessage = () => keyboard.onTurn();

  function selectedText() {
    const selection = document.getSelection();
    return selection && !selection.isCollapsed ? selection.toString() : "";
  }

  // Keys that mean something to a browser's text field but nothing to the
  // program: they do nothing, as in the terminal.
  const IGNORED_KEYS = new Set(["Tab", "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Home", "End", "Delete",
    "PageUp", "PageDown", "Insert", "Clear"]);

  // Whether a key event belongs to the page's own controls (the function
  // fields and the buttons) rather than to the program.
  function forTheControls(event) {
    const target = event.target;
    return target !== keys && target instanceof Element && !!target.closest("input, button, textarea, select, a");
  }

  function selectScreen() {
    const range = document.createRange();
    range.selectNodeContents(canvas.hidden ? screenPanel : canvas);
    const selection = document.getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
    // Out of the field, so that the browser copies the selection.
    screenPanel.focus({ preventScroll: true });
  }

  function onKeyDown(event) {
    if (event.isComposing || event.keyCode === 229) return; // the input event brings the text
    if (program.state !== "running" || !sizes || forTheControls(event)) return;
    const key = event.key;
    // AltGr comes as Ctrl+Alt on some systems; Alt alone with a key is no key,
    // as in the terminal.
    const altGraph = event.ctrlKey && event.altKey;
    const plainCtrl = event.ctrlKey && !event.altKey && !event.metaKey;
    let code = null;
    if (IGNORED_KEYS.has(key) && !event.altKey && !event.metaKey && (key === "Tab" || !event.ctrlKey)) {
      event.preventDefault();
      return;
    } else if (key === "Enter") {
      code = sizes.keys.enter;
    } else if (key === "Backspace") {
      code = sizes.keys.backspace;
    } else if (key === "Escape") {
      code = sizes.keys.escape;
    } else if (key === "Cancel" || (key === "Pause" && event.ctrlKey)) {
      code = sizes.keys.break;
    } else if (plainCtrl && (key === "a" || key === "A" || event.code === "KeyA")) {
      event.preventDefault();
      selectScreen();
      return;
    } else if (plainCtrl && (key === "c" || key === "C" || event.code === "KeyC")) {
      if (selectedText()) return; // Ctrl-C copies what is selected
      code = sizes.keys.break;
    } else if (!event.metaKey && (altGraph || (!event.ctrlKey && !event.altKey)) && [...key].length === 1) {
      code = key.codePointAt(0);
    }
    if (code === null) return;
    event.preventDefault();
    if (document.activeElement !== keys) {
      // Typing again after a selection: the keyboard is the program's.
      document.getSelection().removeAllRanges();
      focusKeys();
    }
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
      keyboard.push(sizes ? sizes.keys.backspace : 0);
    } else {
      const typed = value.startsWith(FIELD_REST) ? value.slice(FIELD_REST.length)
        : value.endsWith(FIELD_REST) ? value.slice(0, value.length - FIELD_REST.length) : value;
      if (typed) keyboard.paste(typed);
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
  // A paste is text, line after line: each line an answer.
  keys.addEventListener("paste", (event) => {
    const text = event.clipboardData ? event.clipboardData.getData("text/plain") : "";
    event.preventDefault();
    keyboard.paste(text);
  });
  keys.addEventListener("blur", () => {
    // Keep the keyboard, unless the user is selecting text, is in one of
    // the page's controls or has gone to another window.
    setTimeout(() => {
      const active = document.activeElement;
      const inControls = active && active !== keys && active !== screenPanel && active !== document.body;
      if (document.hasFocus() && !selectedText() && !inControls) focusKeys();
    }, 0);
  });
  window.addEventListener("keydown", onKeyDown);
  display.addEventListener("click", () => {
    if (!selectedText()) focusKeys();
  });

  // ---- The text screen ----------------------------------------------------

  const unicode = new Array(256).fill(" "); // code page 437, from the program
  const rowElements = [];
  const shownRows = []; // what each row shows: its cells and the cursor's column
  let firstScreen = true;

  function makeRows() {
    screenPanel.replaceChildren();
    rowElements.length = 0;
    shownRows.length = 0;
    for (let r = 0; r < sizes.rows; r += 1) {
      const row = document.createElement("div");
      screenPanel.appendChild(row);
      rowElements.push(row);
      shownRows.push(null);
    }
    screenPanel.style.width = sizes.columns + "ch";
  }

  // A new start begins on a blank screen: what the last run showed goes
  // with it, also when the new one ends before it shows anything.
  function blankScreen() {
    rowElements.forEach((row, r) => {
      row.replaceChildren();
      shownRows[r] = null;
    });
    if (!canvas.hidden) {
      canvas.hidden = true;
      screenPanel.hidden = false;
      layout();
    }
  }

  function attributeClass(attr) {
    let name = "f" + (attr & 15);
    if ((attr >> 4) & 7) name += " b" + ((attr >> 4) & 7);
    if (attr & 128) name += " k";
    return name;
  }

  function drawRow(r, cells, cursorColumn) {
    const columns = sizes.columns;
    const base = r * columns * 2;
    // Blank cells on black at the row's end are left out (the panel is 80
    // columns wide anyway), but never the cursor's.
    let end = columns;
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

  // Draw the rows that changed; returns their numbers (from 0).
  function drawScreen(cells, column, row) {
    const changed = [];
    const rowBytes = sizes.columns * 2;
    for (let r = 0; r < sizes.rows; r += 1) {
      const cursorColumn = r + 1 === row ? column : 0;
      const slice = cells.subarray(r * rowBytes, (r + 1) * rowBytes);
      const shown = shownRows[r];
      if (shown && shown.cursorColumn === cursorColumn && equalBytes(shown.cells, slice)) continue;
      const textChanged = !shown || !equalBytes(shown.cells, slice);
      drawRow(r, cells, cursorColumn);
      shownRows[r] = { cells: slice.slice(), cursorColumn };
      if (textChanged) changed.push(r);
    }
    return changed;
  }

  function equalBytes(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; i += 1) if (a[i] !== b[i]) return false;
    return true;
  }

  // What a screen reader is told: every row whose text has changed, and
  // the row of the question now asked (once more, when it is asked again),
  // but not the echo of what is being typed.
  function announce(changed, row) {
    const last = keyboard.lastTaken;
    const typing = last !== null && (last >= 0 || last === sizes.keys.backspace);
    const said = new Set(changed);
    if (typing) said.delete(row - 1);
    else if (row >= 1) said.add(row - 1);
    const lines = [...said].sort((a, b) => a - b).map((r) => rowElements[r].textContent.trim()).filter((t) => t);
    if (lines.length === 0) return;
    speak(lines);
  }

  function speak(lines) {
    spoken.replaceChildren(...lines.map((line) => {
      const p = document.createElement("p");
      p.textContent = line;
      return p;
    }));
  }

  function showScreen(cells, column, row) {
    if (firstScreen) {
      firstScreen = false;
      loading.hidden = true;
      performance.mark("antitrasformate-first-screen");
    }
    const changed = drawScreen(cells, column, row);
    if (!canvas.hidden || screenPanel.hidden) {
      canvas.hidden = true;
      screenPanel.hidden = false;
      layout();
    }
    announce(changed, row);
    placeField(column || 1, row || 1);
    keepCursorInView(column || 1, row || 1);
  }

  // ---- The graph ----------------------------------------------------------

  let graphFrame = null; // the last graph's reference drawing
  let graphImageSize = null; // the size the graph was last drawn at, in pixels
  // Made at once, and the canvas kept at the size the next graph will have,
  // so that the first graph does not wait for either.
  const graphContext = canvas.getContext("2d", { alpha: false });

  function describeGraph(texts, curves) {
    const lines = texts.split("\n").filter((t) => t.trim());
    const title = lines.length > 0 ? lines[0] : "";
    let text = "Grafico delle risposte nel tempo" + (title ? ": " + title : "") + ".";
    if (lines.length > 1) text += " Testi del grafico: " + lines.slice(1).join("; ") + ".";
    if (curves.length === 1) {
      text += " La curva è in " + COLOUR_NAMES[curves[0]] + ".";
    } else if (curves.length > 1) {
      text += " " + curves.map((c, i) => "curva " + (i + 1) + " in " + COLOUR_NAMES[c]).join(", ") + ".";
      text = text.replace(/ curva 1/, " Curva 1");
    }
    return text + " Premi Invio per continuare.";
  }

  // pixels: the graph as the program drew it for the canvas (RGBA bytes of
  // width x height), or null when it is the one shown last.
  function showGraph(pixels, width, height, frame, texts, curves) {
    if (pixels) {
      const image = new ImageData(new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, width * height * 4),
        width, height);
      if (canvas.width !== image.width || canvas.height !== image.height) {
        canvas.width = image.width;
        canvas.height = image.height;
      }
      graphContext.putImageData(image, 0, 0);
      graphImageSize = { width: image.width, height: image.height };
      graphFrame = frame.slice();
      const description = describeGraph(texts, curves);
      // Said when the graph comes, not again when it is only drawn anew
      // for another size.
      if (canvas.hidden || description !== canvas.getAttribute("aria-label")) speak([description]);
      canvas.setAttribute("aria-label", description);
      canvas.textContent = description; // what printing or selecting the graph gives as text
      performance.mark("antitrasformate-graph");
    }
    if (canvas.hidden) {
      screenPanel.hidden = true;
      canvas.hidden = false;
      display.scrollTo(0, 0);
      layout();
    }
    placeGraph();
  }

  // ---- Fitting the window -------------------------------------------------

  let chPerPixel = 0.6; // the width of a character per pixel of font size
  let panning = false; // the text is at its smallest and the panel larger than the window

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

  // The graph's canvas: the largest 4:3 box in the window, its size in
  // device pixels, its place in CSS pixels.
  let graphBox = { width: 0, height: 0, left: 0, top: 0 }; // (until the first layout)

  // The size the program draws the graph at for the box, and the whole
  // factor the canvas is scaled up by: the box's own, at 1, within the
  // largest picture the program draws for the page (its limit is memory:
  // page_graph.hpp); beyond it, the box divided by the smallest whole
  // factor that brings it within, in whole steps of device pixels, so that
  // every pixel of the graph is factor x factor device pixels and every
  // line keeps one width.
  function drawingSize(box) {
    if (!sizes || (box.width <= sizes.maxWidth && box.height <= sizes.maxHeight)) {
      return { width: box.width, height: box.height, factor: 1 };
    }
    let factor = 2;
    while (box.width / factor > sizes.maxWidth || box.height / factor > sizes.maxHeight) factor += 1;
    const step = deviceStep(window.devicePixelRatio || 1);
    const whole = (pixels) => Math.max(step, Math.floor(pixels / (factor * step)) * step);
    return { width: whole(box.width), height: whole(box.height), factor };
  }

  function layout() {
    showEnterKey();
    const area = display.getBoundingClientRect();
    const width = area.width;
    const height = area.height;
    if (width <= 0 || height <= 0 || !sizes) return;
    // The text screen is 80ch x 60ch. A font's advance is not quite in
    // proportion to its size (small sizes may be rounded): one correction
    // by the size the panel came out at. Never below the smallest size:
    // then the panel pans in the window instead.
    // (Hidden, it is fitted when shown again.)
    if (!screenPanel.hidden) {
      const tall = sizes.rows * ROW_HEIGHT_CH;
      let fontSize = Math.min(width / (sizes.columns * chPerPixel), height / (tall * chPerPixel));
      screenPanel.style.fontSize = Math.max(fontSize, MIN_FONT_PX) + "px";
      let panel = screenPanel.getBoundingClientRect();
      if (panel.width > 0 && panel.height > 0) {
        fontSize *= Math.min(width / panel.width, height / panel.height);
        screenPanel.style.fontSize = Math.max(fontSize, MIN_FONT_PX) + "px";
        panel = screenPanel.getBoundingClientRect();
      }
      panning = fontSize < MIN_FONT_PX;
      display.classList.toggle("pan", panning);
      // Centred; a panel that pans starts at the top, where the screen does.
      screenPanel.style.left = Math.max(0, (width - panel.width) / 2) + "px";
      screenPanel.style.top = (panning ? 0 : Math.max(0, (height - panel.height) / 2)) + "px";
      turn.hidden = !(panning && height > width);
    } else {
      display.classList.remove("pan");
      turn.hidden = true;
    }
    const ratio = window.devicePixelRatio || 1;
    const step = deviceStep(ratio);
    const snap = (pixels) => Math.max(step, Math.floor(pixels / step) * step);
    // The whole steps of device pixels within the area, wherever the area
    // begins on the screen.
    const first = (css) => Math.ceil((css * ratio) / step - 1e-6) * step;
    const last = (css) => Math.floor((css * ratio) / step + 1e-6) * step;
    const left = first(area.left);
    const top = first(area.top);
    const deviceWidth = Math.max(step, last(area.right) - left);
    const deviceHeight = Math.max(step, last(area.bottom) - top);
    const box = deviceWidth * 3 <= deviceHeight * 4
      ? { width: snap(deviceWidth), height: snap((deviceWidth * 3) / 4) }
      : { width: snap((deviceHeight * 4) / 3), height: snap(deviceHeight) };
    // In CSS pixels from the area's corner.
    box.left = (left + Math.max(0, Math.floor((deviceWidth - box.width) / 2 / step) * step)) / ratio - area.left;
    box.top = (top + Math.max(0, Math.floor((deviceHeight - box.height) / 2 / step) * step)) / ratio - area.top;
    graphBox = box;
    const drawn = drawingSize(box);
    if (canvas.hidden) {
      if (canvas.width !== drawn.width || canvas.height !== drawn.height) {
        canvas.width = drawn.width;
        canvas.height = drawn.height;
      }
      return;
    }
    placeGraph();
    // A new size: the program draws the graph again for it.
    if (canvas.width !== drawn.width || canvas.height !== drawn.height) keyboard.redraw();
  }

  // The browser keeps CSS lengths in 1/64 px: a canvas whose place and size
  // are not exactly whole device pixels gets resampled, and loses or doubles
  // a row here and there; and where it lays the page out in CSS pixels
  // rather than device pixels, it puts a canvas on whole CSS pixels (at
  // device scale 2 one at 204.5 px is shown at 205). So the box is made of
  // steps of device pixels that are whole CSS pixels: 1 at device scale 1,
  // 2 at 2, 3 at 3, 5 at 1.25; else whole 64ths of a CSS pixel.
  function deviceStep(ratio) {
    for (let step = 1; step <= 16; step += 1) {
      const pixels = step / ratio;
      if (Math.abs(pixels - Math.round(pixels)) < 1e-6) return step;
    }
    for (let step = 1; step <= 64; step += 1) {
      const units = (step * 64) / ratio;
      if (Math.abs(units - Math.round(units)) < 1e-6) return step;
    }
    return 1;
  }

  // One canvas pixel on each device pixel, the canvas on whole device
  // pixels in the graph's box (of which it is the size, once the program has
  // drawn for it); a graph drawn at a whole fraction of the box (beyond the
  // largest picture the program draws) is scaled up by that whole factor,
  // without smoothing, and centred in the box on whole steps of device
  // pixels.
  function placeGraph() {
    const ratio = window.devicePixelRatio || 1;
    const step = deviceStep(ratio);
    const drawn = drawingSize(graphBox);
    const factor = canvas.width === drawn.width && canvas.height === drawn.height ? drawn.factor : 1;
    const width = canvas.width * factor;
    const height = canvas.height * factor;
    const inset = (room) => Math.max(0, Math.floor(room / 2 / step) * step) / ratio;
    canvas.style.width = width / ratio + "px";
    canvas.style.height = height / ratio + "px";
    canvas.style.left = graphBox.left + inset(graphBox.width - width) + "px";
    canvas.style.top = graphBox.top + inset(graphBox.height - height) + "px";
  }

  function cellPlace(column, row) {
    const fontSize = parseFloat(screenPanel.style.fontSize) || 16;
    return {
      left: parseFloat(screenPanel.style.left || "0") + (column - 1) * chPerPixel * fontSize,
      top: parseFloat(screenPanel.style.top || "0") + (row - 1) * ROW_HEIGHT_CH * chPerPixel * fontSize,
      width: chPerPixel * fontSize,
      height: ROW_HEIGHT_CH * chPerPixel * fontSize,
    };
  }

  // Keep the field at the cursor, so that a phone scrolls the right place
  // into view and puts its suggestions there.
  function placeField(column, row) {
    const cell = cellPlace(column, row);
    keys.style.left = cell.left + "px";
    keys.style.top = cell.top + "px";
  }

  // While the panel pans, the cursor's row (and the cursor) stays in view.
  function keepCursorInView(column, row) {
    if (!panning) return;
    const cell = cellPlace(column, row);
    const view = { width: display.clientWidth, height: display.clientHeight };
    let top = display.scrollTop;
    if (cell.top < top) top = cell.top;
    else if (cell.top + cell.height > top + view.height) top = cell.top + cell.height - view.height;
    let left = display.scrollLeft;
    if (cell.left < left) left = Math.max(0, cell.left - view.width / 2);
    else if (cell.left + cell.width > left + view.width) left = cell.left + cell.width - view.width / 2;
    display.scrollTo(left, top);
  }

  new ResizeObserver(() => {
    layout();
    if (!screenPanel.hidden && shownCursor) keepCursorInView(shownCursor.column, shownCursor.row);
  }).observe(display);
  let shownCursor = null;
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

  // ---- Touch screens -------------------------------------------------------

  // On a touch screen (a coarse pointer) an "Invio" key beside the save
  // buttons sends Enter while the on-screen keyboard is closed: a listing's
  // pages and the graph go on without opening it. The keyboard is taken
  // for open while the visual viewport is well below the tallest it has
  // been at this width (a keyboard that resizes the page or lays itself
  // over it shortens the visual viewport alike).
  const enterKey = document.getElementById("enter-key");
  const coarsePointer = window.matchMedia("(pointer: coarse)");
  let tallestView = { width: 0, height: 0 };

  function onScreenKeyboardShown() {
    const view = window.visualViewport;
    if (!view) return false;
    const height = view.height * view.scale;
    if (window.innerWidth !== tallestView.width) tallestView = { width: window.innerWidth, height: 0 };
    tallestView.height = Math.max(tallestView.height, height);
    return height < 0.75 * tallestView.height;
  }

  function showEnterKey() {
    enterKey.hidden = !(coarsePointer.matches && program.state === "running" && !onScreenKeyboardShown());
  }

  // The key takes no focus, so that the on-screen keyboard stays closed.
  enterKey.addEventListener("pointerdown", (event) => event.preventDefault());
  enterKey.addEventListener("mousedown", (event) => event.preventDefault());
  enterKey.addEventListener("click", () => {
    if (program.state === "running" && sizes) keyboard.push(sizes.keys.enter);
    showEnterKey();
  });
  coarsePointer.addEventListener("change", showEnterKey);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", showEnterKey);
  keys.addEventListener("focus", showEnterKey);
  keys.addEventListener("blur", showEnterKey);

  // ---- Printing ------------------------------------------------------------

  // The printed page's title names the functions drawn: those the run was
  // started with (from the fields or the address), or none when they were
  // typed at the program's questions. (The picture is save.js's.)
  const printTitle = document.getElementById("print-title");

  function printedTitle() {
    const given = program.arguments[0] === "--" ? program.arguments.slice(1) : program.arguments;
    if (given.length === 0) return "Antitrasformate: funzioni inserite dalla tastiera";
    return "Antitrasformate: " + given.map((text, i) => "F" + (i + 1) + "(S) = " + text).join("; ");
  }

  window.addEventListener("beforeprint", () => {
    printTitle.textContent = printedTitle();
    printTitle.hidden = false;
  });
  window.addEventListener("afterprint", () => {
    printTitle.hidden = true;
  });

  // ---- Blinking -----------------------------------------------------------

  if (!window.matchMedia("(prefers-reduced-motion: reduce)").matches) {
    let tick = 0;
    setInterval(() => {
      tick += 1;
      screenPanel.classList.toggle("cursor-off", tick % 2 === 1);
      screenPanel.classList.toggle("blink-off", tick % 4 >= 2);
    }, BLINK_TICK_MS);
  }

  // ---- The functions in the page's address ------------------------------------

  // "#F1=...&F2=..." -> the two texts ("" for one not given).
  function functionsOfAddress() {
    const found = ["", ""];
    const hash = window.location.hash.replace(/^#/, "");
    for (const part of hash.split("&")) {
      const match = /^F([12])=(.*)$/i.exec(part);
      if (!match) continue;
      try {
        found[Number(match[1]) - 1] = decodeURIComponent(match[2].replace(/\+/g, " "));
      } catch (badEscape) {
        found[Number(match[1]) - 1] = match[2];
      }
    }
    return found;
  }

  function addressOf(functions) {
    const parts = [];
    functions.forEach((text, i) => {
      if (text.trim()) parts.push("F" + (i + 1) + "=" + encodeURIComponent(text.trim()));
    });
    return parts.length > 0 ? "#" + parts.join("&") : "";
  }

  // The program's arguments: the functions given, in order, none empty;
  // after "--", so that no text in a field is taken for an option.
  function argumentsOf(functions) {
    const given = functions.map((text) => text.trim()).filter((text) => text);
    return given.length > 0 ? ["--", ...given] : [];
  }

  function clearFieldErrors() {
    fields.forEach((field, i) => {
      field.removeAttribute("aria-invalid");
      fieldErrors[i].replaceChildren();
    });
  }

  // The program's message for functions it cannot take: beside the field
  // it names ("F1(S): ..."), or beside the first when it names none.
  function showFieldError(why) {
    const lines = why.split("\n");
    const match = /^F([12])\(S\): /.exec(lines[0]);
    const which = match ? Number(match[1]) - 1 : 0;
    const first = match ? lines[0].slice(match[0].length) : lines[0];
    const parts = [document.createTextNode(first)];
    if (lines.length > 1) {
      const pre = document.createElement("pre");
      pre.textContent = lines.slice(1).join("\n");
      parts.push(pre);
    }
    fieldErrors[which].replaceChildren(...parts);
    fields[which].setAttribute("aria-invalid", "true");
    fields[which].focus();
  }

  function fillFields(functions) {
    fields.forEach((field, i) => {
      field.value = functions[i];
    });
  }

  functionsForm.addEventListener("submit", (event) => {
    event.preventDefault();
    const functions = fields.map((field) => field.value);
    const address = addressOf(functions);
    // A new address with the functions, without a new entry in the history
    // for each try.
    history.replaceState(null, "", address || window.location.pathname + window.location.search);
    start(argumentsOf(functions));
    keys.focus({ preventScroll: true });
  });

  window.addEventListener("hashchange", () => {
    const functions = functionsOfAddress();
    fillFields(functions);
    start(argumentsOf(functions));
  });

  // ---- The program --------------------------------------------------------

  const program = {
    state: "loading", // running, ended, failed
    exitCode: null,
    why: "",
    run: 0,
    module: null,
    beforeStart: null,
    arguments: [],
    keysAtStart: 0,
  };

  function base64Bytes(text) {
    const binary = atob(text.replace(/\s+/g, ""));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // The program's code: inside the page when it is the self-contained file,
  // else the file beside it.
  async function compileProgram() {
    const inside = document.getElementById("program-code");
    if (inside) return WebAssembly.compile(base64Bytes(inside.textContent));
    let response;
    try {
      response = await fetch("antitrasformate.wasm", { credentials: "omit" });
    } catch (error) {
      if (window.location.protocol === "file:") {
        throw new Error("aperta da un file, la pagina non può leggere il programma che le sta accanto: " +
          "apri invece antitrasformate.html, la pagina in un solo file");
      }
      throw new Error("il programma non si è potuto scaricare; controlla la connessione (" + describe(error) + ")");
    }
    if (!response.ok) throw new Error("il programma non si è potuto scaricare (risposta " + response.status + ")");
    const copy = response.clone();
    try {
      return await WebAssembly.compileStreaming(response);
    } catch (streamingFailed) {
      try {
        return await WebAssembly.compile(await copy.arrayBuffer()); // served without the wasm type
      } catch (error) {
        throw new Error("questo browser non riesce a eseguire il programma (" + describe(error) + ")");
      }
    }
  }
  let compiled = compileProgram();
  compiled.catch(() => {}); // reported when a start awaits it

  function describe(error) {
    return String(error && error.message ? error.message : error).replace(/\.+$/, "");
  }

  function showEnd(text, button) {
    message.textContent = text;
    again.hidden = button !== again;
    retry.hidden = button !== retry;
    statusBar.hidden = false;
    if (button) button.focus({ preventScroll: true });
  }

  // The program could not start: say why, and offer to try again (the code
  // is fetched and compiled again).
  function fail(what) {
    program.state = "failed";
    keyboard.clear();
    loading.hidden = true;
    showEnd("Non è stato possibile avviare il programma: " + what + ".", retry);
  }

  // The running program has failed (the page's part or the program's):
  // it ends here, with the reason, and may be started again.
  function crash(what) {
    if (program.state !== "running") return;
    program.state = "ended";
    program.exitCode = null;
    program.why = what;
    keyboard.clear();
    loading.hidden = true;
    showEnd("Il programma si è fermato per un errore: " + what + ".", again);
  }

  function setUp(given) {
    const first = !sizes;
    sizes = given;
    if (first) {
      makeRows();
      measureFont();
      layout();
    }
  }

  function setColours(instance) {
    const root = document.documentElement.style;
    for (let i = 0; i < 16; i += 1) {
      const rgb = instance._anti_text_colour(i);
      root.setProperty("--c" + i, "#" + rgb.toString(16).padStart(6, "0"));
    }
    for (let b = 0; b < 256; b += 1) unicode[b] = String.fromCodePoint(instance._anti_cp437_unicode(b));
  }

  // Each call of the program into the page: a failure in it ends the run
  // here rather than in the program, which would be left neither running
  // nor ended.
  function guarded(current, action, otherwise = () => undefined) {
    return (...args) => {
      if (!current()) return otherwise();
      try {
        return action(...args);
      } catch (error) {
        crash(describe(error));
        return otherwise();
      }
    };
  }

  async function start(args = program.arguments) {
    program.arguments = args;
    program.run += 1;
    const run = program.run;
    const current = () => program.run === run;
    keyboard.clear();
    program.state = "loading";
    statusBar.hidden = true;
    clearFieldErrors();
    let module;
    try {
      module = await compiled;
    } catch (error) {
      if (current()) fail(describe(error));
      return;
    }
    if (!current()) return;
    program.state = "running";
    program.keysAtStart = keyboard.keysTaken;
    program.exitCode = null;
    program.why = "";
    message.textContent = "";
    graphFrame = null;
    blankScreen();
    const never = new Promise(() => {});
    const live = () => current() && program.state === "running";
    const page = {
      setUp: guarded(live, setUp),
      takeKey: guarded(live, () => keyboard.take(), () => sizes.keys.none),
      showScreen: guarded(live, (cells, column, row) => {
        shownCursor = { column: column || 1, row: row || 1 };
        showScreen(cells, column, row);
      }),
      graphSize: guarded(live, () => {
        const drawn = drawingSize(graphBox);
        return drawn.width * 65536 + drawn.height;
      }, () => graphBox.width * 65536 + graphBox.height),
      showGraph: guarded(live, showGraph),
      nextKey() {
        return live() ? keyboard.next() : never;
      },
      ended: guarded(live, (code, why) => {
        if (why) console.warn("antitrasformate: " + why);
        program.state = "ended";
        program.exitCode = code;
        program.why = why;
        keyboard.clear();
        loading.hidden = true;
        if (code === 2 && why) {
          showFieldError(why);
          showEnd(ENDINGS[2], null);
          return;
        }
        showEnd(ENDINGS[code] || "Il programma è terminato con il codice " + code + (why ? " (" + why + ")" : "") + ".",
          again);
      }),
    };
    try {
      program.module = await createAntitrasformate({
        page,
        arguments: args.slice(),
        noInitialRun: false,
        print() {},
        printErr(text) {
          console.warn(text);
        },
        instantiateWasm(imports, receive) {
          WebAssembly.instantiate(module, imports).then(
            (instance) => receive(instance),
            (error) => {
              if (current()) fail("questo browser non riesce a eseguire il programma (" + describe(error) + ")");
            });
          return {};
        },
        preRun: [
          (instance) => {
            setColours(instance);
            if (program.beforeStart) program.beforeStart(instance);
          },
        ],
        onAbort(what) {
          if (current()) crash(describe(what));
        },
      });
    } catch (error) {
      if (current()) {
        if (program.state === "running") crash(describe(error));
        else fail(describe(error));
      }
    }
  }

  // Whatever escapes the program ends the run with its reason.
  // (An error event without an error is the browser's own notice, such as
  // a resize observer's that had more to say.)
  window.addEventListener("error", (event) => {
    if (event.error) crash(describe(event.error));
  });
  window.addEventListener("unhandledrejection", (event) => crash(describe(event.reason)));

  // Leaving the page (a reload, closing the tab) would lose a session under
  // way: the browser asks first.
  window.addEventListener("beforeunload", (event) => {
    if (program.state === "running" && keyboard.keysTaken > program.keysAtStart) {
      event.preventDefault();
      event.returnValue = "";
    }
  });

  again.addEventListener("click", () => {
    start();
    keys.focus({ preventScroll: true });
  });
  retry.addEventListener("click", () => {
    loading.hidden = false;
    statusBar.hidden = true;
    compiled = compileProgram();
    compiled.catch(() => {});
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
    get why() {
      return program.why;
    },
    get keysIn() {
      return keyboard.keysIn;
    },
    get keysTaken() {
      return keyboard.keysTaken;
    },
    get keysWaiting() {
      return keyboard.waiting();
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
      return program.state === "running" && keyboard.resolve !== null && !keyboard.pending();
    },
    graphShown() {
      return !canvas.hidden;
    },
    // The last graph's reference drawing (palette indices), base64, and the
    // size it was drawn at.
    frame() {
      return graphFrame ? base64(graphFrame) : null;
    },
    graphImageSize() {
      return graphImageSize;
    },
    set beforeStart(hook) {
      program.beforeStart = hook;
    },
    restart() {
      return start();
    },
  });

  // ---- Start ----------------------------------------------------------------

  resetField();
  keys.focus({ preventScroll: true });
  const fromAddress = functionsOfAddress();
  fillFields(fromAddress);
  start(argumentsOf(fromAddress));
})();
