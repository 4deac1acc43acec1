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
// (#F1=...&F2=...): the program then starts with them as its arguments;
// "&verifica=1" (the "Verifica" button) starts it with --check before them,
// so that the student types the partial fractions and the program checks
// them.
//
// window.antitrasformate is a small window onto the page for the tests and
// the measurements in tests/browser: the program's state, the keys taken,
// the last graph's reference drawing, a restart, and a hook called with the
// program's module before each start; save.js reads the running module
// through it, and panels.js the compiled code and the fields' functions at
// each start.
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
  const lone = document.getElementById("lone");
  const checkButton = document.getElementById("check");
  const checking = document.getElementById("checking");
  // The panels beside the screen (panels.js): keys that move about a page
  // are the browser's there.
  const side = document.getElementById("side");

  const ENDINGS = {
    0: "Il programma è terminato.",
    255: "Il programma è stato interrotto con Ctrl\u2011C.", // a hyphen that does not break the line
    1: "Il programma è terminato: la grafica non è disponibile.",
    2: "Le funzioni non si possono tracciare: correggi quanto segnato accanto al campo e premi Traccia.",
  };

  const LEAVE_QUESTION = "La sessione in corso andrà persa. Ricominciare il programma?";
  const MISSING_SCRIPT = "una parte del programma (antitrasformate.js) non si è potuta scaricare; " +
    "controlla la connessione e premi Riprova per ricaricare la pagina";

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
    if (!canvas.hidden) {
      // A picture has no text to select: the graph is marked as selected,
      // and Ctrl-C copies it as a picture.
      document.getSelection().removeAllRanges();
      selectGraph(true);
      return;
    }
    const range = document.createRange();
    range.selectNodeContents(screenPanel);
    const selection = document.getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
    // Out of the field, so that the browser copies the selection.
    screenPanel.focus({ preventScroll: true });
  }

  // The graph selected by Ctrl-A, until another key, a click or the graph goes.
  let graphSelected = false;
  function selectGraph(selected) {
    graphSelected = selected && !canvas.hidden;
    canvas.classList.toggle("selected", graphSelected);
  }
  // The help line says what the keys do where the user is: at the text
  // screen, or at the graph.
  // Only the keyboard's line changes: the touch line stays as it is.
  const help = document.querySelector("#help .keyboard-help");
  const screenHelp = help ? help.textContent : "";
  const GRAPH_HELP = "Al grafico: Invio continua, Ctrl+A seleziona il grafico (poi Ctrl+C lo copia come immagine), " +
    "Alt+G lo salva, Alt+D ne salva i dati, Ctrl+C senza selezione termina.";
  new MutationObserver(() => {
    if (canvas.hidden) selectGraph(false);
    if (help) help.textContent = canvas.hidden ? screenHelp : GRAPH_HELP;
  }).observe(canvas, { attributes: true, attributeFilter: ["hidden"] });

  // Ctrl-C on the selected graph: its picture of 1280 x 960 (the one "Salva
  // grafico" saves) on the clipboard, with its description as text; where
  // the browser will not take a picture (no permission, an insecure page),
  // the description alone. The text is put there at once, in the key's own
  // copy event, which every browser allows; the picture follows when the
  // asynchronous clipboard takes it.
  function copyGraph() {
    const description = canvas.getAttribute("aria-label") || "";
    const putText = (event) => {
      event.clipboardData.setData("text/plain", description);
      event.preventDefault();
    };
    document.addEventListener("copy", putText, { once: true });
    let copied = false;
    try {
      copied = document.execCommand("copy");
    } catch (refused) {
      copied = false;
    }
    document.removeEventListener("copy", putText);
    if (!copied && navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(description).catch(() => {});
    }
    const saving = window.antitrasformateSaving;
    if (!saving || !navigator.clipboard || !navigator.clipboard.write || typeof ClipboardItem === "undefined") return;
    try {
      const picture = saving.graphPicture();
      if (!picture) return;
      navigator.clipboard.write([new ClipboardItem({
        "image/png": picture.then((blob) => blob || Promise.reject(new Error("nessuna immagine"))),
        "text/plain": new Blob([description], { type: "text/plain" }),
      })]).catch(() => {});
    } catch (refused) {
      // The description is on the clipboard already.
    }
  }

  function onKeyDown(event) {
    if (event.isComposing || event.keyCode === 229) return; // the input event brings the text
    if (program.state !== "running" || !sizes || forTheControls(event)) return;
    const key = event.key;
    // Tab, the arrows and the page keys move about a panel (and out of it,
    // by Tab); whatever else is typed there is the program's.
    if (IGNORED_KEYS.has(key) && side && event.target instanceof Node && side.contains(event.target)) return;
    // AltGr comes as Ctrl+Alt on some systems; Alt alone with a key is no key,
    // as in the terminal.
    const altGraph = event.ctrlKey && event.altKey;
    const plainCtrl = event.ctrlKey && !event.altKey && !event.metaKey;
    let code = null;
    if (IGNORED_KEYS.has(key) && !event.altKey && !event.metaKey && (key === "Tab" || !event.ctrlKey) &&
        !(key === "Insert" && event.shiftKey)) {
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
      if (graphSelected && !canvas.hidden) {
        event.preventDefault();
        copyGraph();
        return;
      }
      if (selectedText()) return; // Ctrl-C copies what is selected
      code = sizes.keys.break;
    } else if ((plainCtrl && (key === "v" || key === "V" || event.code === "KeyV")) ||
               (key === "Insert" && event.shiftKey && !event.ctrlKey && !event.altKey && !event.metaKey)) {
      // A paste: the browser's own, into the field, whatever was selected
      // or focused before (the paste event brings the text).
      pasteIntoKeys();
      return;
    } else if (key === "Insert" && event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey) {
      return; // Ctrl+Insert copies what is selected
    } else if (!event.metaKey && (altGraph || (!event.ctrlKey && !event.altKey)) && [...key].length === 1) {
      code = key.codePointAt(0);
    }
    if (code === null) return;
    event.preventDefault();
    selectGraph(false);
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
  // A paste is text, line after line: each line an answer. Wherever it
  // lands (the keyboard's field, the text screen after a selection, the
  // page; the context menu's Paste too), but in the function fields and
  // the buttons.
  document.addEventListener("paste", (event) => {
    if (forTheControls(event)) return;
    const text = event.clipboardData ? event.clipboardData.getData("text/plain") : "";
    event.preventDefault();
    if (program.state !== "running" || !sizes) return;
    selectGraph(false);
    if (document.activeElement !== keys) {
      document.getSelection().removeAllRanges();
      focusKeys();
    }
    keyboard.paste(text);
  });
  // Ctrl+V or Shift+Insert: the field takes the paste, also after a
  // selection has taken the focus out of it.
  function pasteIntoKeys() {
    if (document.activeElement === keys) return;
    document.getSelection().removeAllRanges();
    selectGraph(false);
    focusKeys();
  }
  // While the mouse button is down over the program's area the user may be
  // selecting: the field does not take the focus back then.
  let pointerDown = false;
  display.addEventListener("pointerdown", (event) => {
    if (event.button === 0) pointerDown = true;
    selectGraph(false);
  });
  window.addEventListener("pointerup", () => {
    pointerDown = false;
  });
  window.addEventListener("pointercancel", () => {
    pointerDown = false;
  });
  keys.addEventListener("blur", () => {
    // Keep the keyboard, unless the user is selecting text, is in one of
    // the page's controls or has gone to another window.
    setTimeout(() => {
      const active = document.activeElement;
      const inControls = active && active !== keys && active !== screenPanel && active !== document.body;
      if (document.hasFocus() && !pointerDown && !selectedText() && !inControls) focusKeys();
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
    // A fraction is three rows (numerator, bar, denominator): it is said
    // once, as a fraction, whichever of its rows changed.
    const texts = rowElements.map((element) => element.textContent);
    const bars = new Set();
    for (let r = 1; r + 1 < texts.length; r += 1) if (fractionBars(texts, r).length > 0) bars.add(r);
    const rowsSaid = new Set([...said].map((r) => (bars.has(r) ? r : bars.has(r + 1) ? r + 1 : bars.has(r - 1) ? r - 1 : r)));
    const lines = [...rowsSaid].sort((a, b) => a - b)
      .map((r) => (bars.has(r) ? fractionText(texts, r) : texts[r].trim())).filter((t) => t);
    if (lines.length === 0) return;
    speak(lines);
  }

  // The bars of fractions in row r: runs of at least three "-" (not the
  // arrow "--->") with a numerator above or a denominator below, as
  // [first column, column after].
  function fractionBars(texts, r) {
    const bars = [];
    const pattern = /-{3,}(?!>)/g;
    let match;
    while ((match = pattern.exec(texts[r])) !== null) {
      const from = match.index;
      const to = from + match[0].length;
      if (texts[r - 1].slice(from, to).trim() || texts[r + 1].slice(from, to).trim()) bars.push([from, to]);
    }
    return bars;
  }

  // The three rows of a fraction as they are read: "NUMERATORE fratto
  // DENOMINATORE" for each bar, the bar's row between, its signs in words.
  function fractionText(texts, r) {
    const bars = fractionBars(texts, r);
    const parts = [];
    let at = 0;
    for (const [from, to] of bars) {
      parts.push(inWords(texts[r].slice(at, from)));
      parts.push(inWords(texts[r - 1].slice(from, to)) + " fratto " + inWords(texts[r + 1].slice(from, to)));
      at = to;
    }
    parts.push(inWords(texts[r].slice(at)));
    // What stands above or below the row beside the bars.
    const outside = (text) => {
      let rest = "";
      let from = 0;
      for (const [a, b] of bars) {
        rest += text.slice(from, a) + " ";
        from = b;
      }
      return inWords(rest + text.slice(from));
    };
    parts.push(outside(texts[r - 1]), outside(texts[r + 1]));
    return parts.filter((part) => part).join(" ");
  }

  // The signs of a formula in words; the numbers as the program writes them.
  function inWords(text) {
    const numbers = [];
    const kept = text.replace(/\d+(?:\.\d+)?E[+-]\d+/g, (number) => {
      numbers.push(number);
      return "\u0000" + (numbers.length - 1) + "\u0000";
    });
    return kept.replace(/--->/g, " corrisponde a ").replace(/\^/g, " alla ").replace(/\*/g, " per ")
      .replace(/\+/g, " più ").replace(/-/g, " meno ").replace(/!/g, " fattoriale ")
      .replace(/\u0000(\d+)\u0000/g, (_, i) => numbers[Number(i)])
      .replace(/\s+/g, " ").trim();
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
    noteIntroduction();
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

  // What a screen reader says of the graph: its title, the time and the
  // values it spans, and each curve's shape (its largest and smallest
  // value and when, its value at the end, how often it crosses zero), from
  // the samples the program hands over for "Salva dati"; without them, the
  // graph's texts as they stand.
  function describeGraph(texts, curves) {
    const lines = texts.split("\n").filter((t) => t.trim());
    const title = lines.length > 0 ? lines[0] : "";
    let text = "Grafico delle risposte nel tempo" + (title ? ": " + title : "") + ".";
    const samples = graphSamples();
    if (samples) {
      text += " " + describeSamples(samples, curves);
      // The graph's words (the axes' names and scales); its bare numbers,
      // the axes' ends, are said above as the spans.
      const words = lines.slice(1).filter((line) => !/^\s*[-+]?\d+(\.\d+)?(E[-+]\d+)?\s*$/.test(line));
      if (words.length > 0) text += " Testi del grafico: " + words.join("; ") + ".";
    } else {
      if (lines.length > 1) text += " Testi del grafico: " + lines.slice(1).join("; ") + ".";
      if (curves.length === 1) {
        text += " La curva è in " + COLOUR_NAMES[curves[0]] + ".";
      } else if (curves.length > 1) {
        text += " " + curves.map((c, i) => "curva " + (i + 1) + " in " + COLOUR_NAMES[c]).join(", ") + ".";
        text = text.replace(/ curva 1/, " Curva 1");
      }
    }
    return text + " Premi Invio per continuare.";
  }

  // The samples of the graph on show, as the program writes them for
  // "Salva dati" ("t,f1,f2" and a line for each instant): { times: the
  // times' texts, t: the times, values: a list for each curve }, or null.
  function graphSamples() {
    const module = program.module;
    if (!module || !module._anti_graph_csv) return null;
    const address = module._anti_graph_csv();
    if (!address) return null;
    const csv = new TextDecoder().decode(module.HEAPU8.subarray(address, address + module._anti_text_length(address)));
    const rows = csv.split("\n").filter((line) => line.trim());
    if (rows.length < 2 || !/^t,/.test(rows[0])) return null;
    const count = rows[0].split(",").length - 1;
    const samples = { times: [], t: [], values: Array.from({ length: count }, () => []) };
    for (const row of rows.slice(1)) {
      const fields = row.split(",");
      if (fields.length !== count + 1 || !Number.isFinite(Number(fields[0]))) continue;
      samples.times.push(fields[0]);
      samples.t.push(Number(fields[0]));
      fields.slice(1).forEach((field, i) => samples.values[i].push(Number(field)));
    }
    return samples.t.length > 0 && count > 0 ? samples : null;
  }

  // A value as the graph's texts write it: 1.500E+00.
  function scientific(value) {
    const [mantissa, exponent] = value.toExponential(3).split("e");
    const power = Number(exponent);
    return mantissa + "E" + (power < 0 ? "-" : "+") + String(Math.abs(power)).padStart(2, "0");
  }

  function describeSamples(samples, curves) {
    const last = samples.t.length - 1;
    const finite = samples.values.flat().filter((v) => Number.isFinite(v));
    let text = "Tempo da " + samples.times[0] + " a " + samples.times[last] + " secondi";
    if (finite.length > 0) {
      text += "; valori da " + scientific(Math.min(...finite)) + " a " + scientific(Math.max(...finite));
    }
    text += ".";
    samples.values.forEach((values, i) => {
      const one = samples.values.length === 1;
      const name = one ? "La curva" : "Curva " + (i + 1);
      const colour = i < curves.length ? (one ? " è in " : ", in ") + COLOUR_NAMES[curves[i]] : "";
      let highest = -1;
      let lowest = -1;
      let crossings = 0;
      let sign = 0;
      values.forEach((v, k) => {
        if (!Number.isFinite(v)) return;
        if (highest < 0 || v > values[highest]) highest = k;
        if (lowest < 0 || v < values[lowest]) lowest = k;
        const s = Math.sign(v);
        if (s !== 0 && sign !== 0 && s !== sign) crossings += 1;
        if (s !== 0) sign = s;
      });
      if (highest < 0) {
        text += " " + name + colour + ": nessun valore.";
        return;
      }
      text += " " + name + colour + ": massimo " + scientific(values[highest]) + " a " + samples.times[highest] +
        " secondi, minimo " + scientific(values[lowest]) + " a " + samples.times[lowest] + " secondi";
      if (Number.isFinite(values[last])) text += ", alla fine " + scientific(values[last]);
      text += crossings === 0 ? "; non attraversa lo zero."
        : crossings === 1 ? "; attraversa lo zero una volta." : "; attraversa lo zero " + crossings + " volte.";
    });
    return text;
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
  // The introduction opens every cycle: from the second one on, the
  // functions are the student's, typed at the questions, whatever the run
  // was started with.
  const INTRODUCTION = "PROGRAMMA PER IL TRACCIAMENTO";
  let introductions = 0;
  let onIntroduction = false;

  function noteIntroduction() {
    const shown = screenPanel.textContent.includes(INTRODUCTION);
    if (shown && !onIntroduction) introductions += 1;
    onIntroduction = shown;
  }

  function printedTitle() {
    const end = program.arguments.indexOf("--");
    const given = end >= 0 ? program.arguments.slice(end + 1) : program.arguments;
    if (given.length === 0 || introductions > 1) return "Antitrasformate: funzioni inserite dalla tastiera";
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

  // "#F1=...&F2=..." -> the two texts ("" for one not given), whether
  // "&verifica=1" asks for their check, and what is refused of them (null,
  // or the field and the reason). The address is a link, not a form: "+"
  // is a plus, and "%2B" the same plus.
  function functionsOfAddress() {
    const functions = ["", ""];
    let refusal = null;
    let check = false;
    const hash = window.location.hash.replace(/^#/, "");
    for (const part of hash.split("&")) {
      if (/^verifica=1$/i.test(part)) check = true;
      const match = /^F([12])=(.*)$/i.exec(part);
      if (!match) continue;
      const which = Number(match[1]) - 1;
      const read = decodedLink(match[2]);
      // A line end copied with the link is no part of the function.
      functions[which] = read.text.replace(/[\r\n]+$/, "");
      const why = read.bad !== null ? badEscapeWhy(functions[which], read.bad) : controlWhy(functions[which]);
      if (why && !refusal) refusal = { which, why: "F" + (which + 1) + "(S): " + why };
    }
    return { functions, refusal, check };
  }

  // A link's text decoded as a link is, character by character; a "%" that
  // begins no character written in UTF-8 stays as it is, and the first
  // such one is `bad` (its place in the text decoded), else null.
  function decodedLink(raw) {
    let text = "";
    let bad = null;
    for (let i = 0; i < raw.length;) {
      let decoded = null;
      if (raw[i] === "%") {
        for (let bytes = 1; bytes <= 4 && decoded === null; bytes += 1) {
          const sequence = raw.slice(i, i + 3 * bytes);
          if (!new RegExp("^(%[0-9A-Fa-f]{2}){" + bytes + "}$").test(sequence)) break;
          try {
            decoded = { text: decodeURIComponent(sequence), length: sequence.length };
          } catch (notYet) {
            // a character of more bytes, or none
          }
        }
        if (decoded === null && bad === null) bad = [...text].length;
      }
      if (decoded === null) decoded = { text: raw[i], length: 1 };
      text += decoded.text;
      i += decoded.length;
    }
    return { text, bad };
  }

  // A text as the program's messages show one, with a caret under the
  // character at `column` (from 1); control characters as their symbols,
  // so that the line stays one line.
  function textWithCaret(text, column) {
    const shown = [...text].map((c) => {
      const point = c.codePointAt(0);
      return point < 0x20 ? String.fromCodePoint(0x2400 + point) : point === 0x7f ? "\u2421" : c;
    }).join("");
    return "\n  " + shown + "\n  " + " ".repeat(column - 1) + "^";
  }

  function badEscapeWhy(text, at) {
    const sequence = [...text].slice(at, at + 3).join("");
    return "nell'indirizzo della pagina, \"" + sequence + "\" alla colonna " + (at + 1) +
      " non è un carattere scritto con \"%\" (il segno \"%\" si scrive %25)" + textWithCaret(text, at + 1);
  }

  // A control character has no place in a function: the program would
  // stop its text there, or go on on another line.
  function controlWhy(text) {
    const characters = [...text];
    const at = characters.findIndex((c) => c.codePointAt(0) < 0x20 || c.codePointAt(0) === 0x7f);
    if (at < 0) return "";
    const code = "U+" + characters[at].codePointAt(0).toString(16).toUpperCase().padStart(4, "0");
    return "errore di sintassi alla colonna " + (at + 1) + ": carattere di controllo non ammesso (" + code + ")" +
      textWithCaret(text, at + 1);
  }

  function addressOf(functions, check) {
    const parts = [];
    functions.forEach((text, i) => {
      if (text.trim()) parts.push("F" + (i + 1) + "=" + encodeURIComponent(text.trim()));
    });
    if (check) parts.push("verifica=1");
    return parts.length > 0 ? "#" + parts.join("&") : "";
  }

  // The program's arguments: the functions given, in order, none empty;
  // after "--", so that no text in a field is taken for an option; with
  // `check`, --check before them.
  function argumentsOf(functions, check) {
    const given = functions.map((text) => text.trim()).filter((text) => text);
    const options = check ? ["--check"] : [];
    return given.length > 0 || check ? [...options, "--", ...given] : [];
  }

  function clearFieldErrors() {
    fields.forEach((field, i) => {
      field.removeAttribute("aria-invalid");
      fieldErrors[i].replaceChildren();
    });
  }

  // The program's message for functions it cannot take: beside the field
  // it names ("F1(S): ..."), or beside the first when it names none. The
  // program numbers the functions it was given: `fieldOf` says whose field
  // each is (a lone second field is the program's function 1).
  function showFieldError(why, fieldOf = program.given) {
    const lines = why.split("\n");
    const match = /^F([12])\(S\): /.exec(lines[0]);
    const which = fieldOf[match ? Number(match[1]) - 1 : 0] ?? 0;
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

  // The fields' functions, as their link would read them: a control
  // character is refused beside its field.
  function refusalOfFields(functions) {
    for (let which = 0; which < functions.length; which += 1) {
      const why = controlWhy(functions[which].trim());
      if (why) return { which, why: "F" + (which + 1) + "(S): " + why };
    }
    return null;
  }

  // The session's own link: the address its functions came from or were
  // written into.
  let sessionAddress = window.location.hash;

  // The functions started, unless refused; a lone second field is the
  // program's function 1, and the note beside the fields says so.
  function startFunctions(functions, refusal, check) {
    program.given = [0, 1].filter((i) => functions[i].trim());
    lone.hidden = !(program.given.length === 1 && program.given[0] === 1);
    checking.hidden = !check || !!refusal;
    sessionAddress = window.location.hash;
    if (program.onFunctions) program.onFunctions(functions.slice());
    if (refusal) refuse(refusal);
    else start(argumentsOf(functions, check));
  }

  function startFromAddress() {
    const read = functionsOfAddress();
    fillFields(read.functions);
    startFunctions(read.functions, read.refusal, read.check);
  }

  // A session under way (the program has taken a key since it started) is
  // not left without asking: a new start, a new address, Back and Forward
  // ask as leaving the page does (beforeunload).
  function underWay() {
    return program.state === "running" && keyboard.keysTaken > program.keysAtStart;
  }

  function mayLeave() {
    return !underWay() || window.confirm(LEAVE_QUESTION);
  }

  functionsForm.addEventListener("submit", (event) => {
    event.preventDefault();
    if (!mayLeave()) return;
    const functions = fields.map((field) => field.value);
    // "Verifica" is the form's second submit button.
    const check = !!checkButton && event.submitter === checkButton;
    const address = addressOf(functions, check);
    // A new address with the functions, without a new entry in the history
    // for each try.
    history.replaceState(null, "", address || window.location.pathname + window.location.search);
    keys.focus({ preventScroll: true });
    startFunctions(functions, refusalOfFields(functions), check);
  });

  // A new address, typed or by Back and Forward (both events come, the
  // first one decides): its functions are started, or, when the session
  // under way is kept, the address goes back to the session's link.
  function onAddressChange() {
    if (window.location.hash === sessionAddress) return;
    if (mayLeave()) {
      startFromAddress();
      return;
    }
    history.replaceState(history.state, "", sessionAddress || window.location.pathname + window.location.search);
  }
  window.addEventListener("hashchange", onAddressChange);
  window.addEventListener("popstate", onAddressChange);

  // ---- The program --------------------------------------------------------

  const program = {
    state: "loading", // running, ended, failed
    exitCode: null,
    why: "",
    run: 0,
    module: null,
    beforeStart: null,
    arguments: [],
    given: [0, 1], // the field of each function of the program's arguments
    onFunctions: null, // told the fields' functions at each start from them
    keysAtStart: 0,
    reloadToRetry: false,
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
  // is fetched and compiled again, or, with `reload`, the page loaded again).
  function fail(what, reload = false) {
    program.state = "failed";
    program.reloadToRetry = reload;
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

  // Functions the page refuses before the program sees them: as the
  // program's own refusal (an end with 2), said beside the field; the run
  // under way, if any, is over.
  function refuse(refusal) {
    program.run += 1;
    program.state = "ended";
    program.exitCode = 2;
    program.why = refusal.why;
    keyboard.clear();
    loading.hidden = true;
    graphFrame = null;
    blankScreen();
    clearFieldErrors();
    showFieldError(refusal.why, [0, 1]);
    showEnd(ENDINGS[2], null);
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
    introductions = 0;
    onIntroduction = false;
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
    // The script that makes the program's module did not load: only the
    // page loaded again can have it.
    if (typeof createAntitrasformate !== "function") {
      fail(MISSING_SCRIPT, true);
      return;
    }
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
          checking.hidden = true;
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
    if (underWay()) {
      event.preventDefault();
      event.returnValue = "";
    }
  });

  again.addEventListener("click", () => {
    start();
    keys.focus({ preventScroll: true });
  });
  retry.addEventListener("click", () => {
    if (program.reloadToRetry) {
      window.location.reload();
      return;
    }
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
    // The arguments of the last start.
    get arguments() {
      return program.arguments.slice();
    },
    // The program's code, compiled once (a promise of a WebAssembly.Module):
    // panels.js runs its own instances of it.
    get compiled() {
      return compiled;
    },
    // Called with the two fields' texts whenever the program is started
    // with them (Traccia, Verifica, a new address).
    set onFunctions(hook) {
      program.onFunctions = hook;
    },
    restart() {
      return start();
    },
  });

  // ---- Start ----------------------------------------------------------------

  resetField();
  keys.focus({ preventScroll: true });
  startFromAddress();
})();
