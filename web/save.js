// Saving from the page: "Salva grafico" saves the last graph shown as a PNG
// picture of 1280 x 960 pixels (the picture the terminal program writes
// with --png) and "Salva dati" its samples as CSV (what --csv writes), both
// while the graph is shown and after it, until the next graph comes or the
// program starts again; "Salva sessione" saves the session's screens as
// text, as the terminal program writes them when its output is not a
// terminal (for functions refused before the program began, its message,
// as the terminal program writes it). Keys: Alt+G, Alt+D and Alt+S. The
// files are named by what they hold and by the graph's number in the run:
// antitrasformate-grafico-1.png, antitrasformate-dati-1.csv,
// antitrasformate-sessione.txt.
//
// Printed, the page shows the last graph as the same 1280 x 960 picture,
// its black margin white and its texts and frame in dark ink (the curves
// keep their colours), made before printing and let go after.
//
// The program hands over what is saved only while the graph is shown
// (platform/browser/browser_io.cpp: the anti_graph_* and anti_session_text
// calls), so the picture and the samples are taken as each graph comes and
// kept here; the picture is encoded by the browser (canvas.toBlob), as the
// program links no encoder.
(() => {
  "use strict";

  const KEPT_WIDTH = 1280;
  const KEPT_HEIGHT = 960;
  const AWAKE_MS = 4000;
  // For print: the palette indices whose colour changes (plot/colours.hpp):
  // the screen colour round the plot area to white, the texts to black, the
  // frame, grid and range ends to a dark red.
  const PRINT_COLOURS = { 0: [255, 255, 255], 15: [0, 0, 0], 12: [160, 0, 0] };

  const bar = document.getElementById("saving");
  const graphButton = document.getElementById("save-graph");
  const dataButton = document.getElementById("save-data");
  const sessionButton = document.getElementById("save-session");
  const canvas = document.getElementById("graph");
  const printPicture = document.getElementById("print-graph");

  function page() {
    return window.antitrasformate || null;
  }

  function program() {
    const shown = page();
    return shown && shown.module ? shown.module : null;
  }

  function text(module, address) {
    const length = module._anti_text_length(address);
    return module.HEAPU8.slice(address, address + length);
  }

  function download(blob, name) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  // The last graph shown: its run and number, its picture (RGBA) and
  // samples, and the palette's colours (0xRRGGBB) it was drawn in.
  let kept = null;

  function keptGraph() {
    const shown = page();
    return kept && shown && kept.run === shown.runs ? kept : null;
  }

  function takeGraph() {
    const module = program();
    if (canvas.hidden || !module) return;
    const number = module._anti_graph_number();
    const run = page().runs;
    if (!number || (kept && kept.run === run && kept.number === number)) return;
    const address = module._anti_graph_rgba(KEPT_WIDTH, KEPT_HEIGHT);
    if (!address) return;
    const rgba = new Uint8ClampedArray(module.HEAPU8.slice(address, address + KEPT_WIDTH * KEPT_HEIGHT * 4));
    module._anti_graph_taken();
    const palette = [];
    for (let i = 0; i < 16; i += 1) palette.push(module._anti_text_colour(i));
    kept = { run, number, rgba, palette, csv: text(module, module._anti_graph_csv()) };
  }

  function pictureOf(rgba) {
    const picture = document.createElement("canvas");
    picture.width = KEPT_WIDTH;
    picture.height = KEPT_HEIGHT;
    picture.getContext("2d").putImageData(new ImageData(rgba, KEPT_WIDTH, KEPT_HEIGHT), 0, 0);
    return picture;
  }

  // The graph on show (or the last one shown) as a PNG picture of 1280 x
  // 960: a promise of its blob (null when the browser could not encode it),
  // or null when there is none. Also what Ctrl-C copies of the graph
  // (web/page.js).
  function graphPicture() {
    takeGraph();
    const graph = keptGraph();
    if (!graph) return null;
    return new Promise((resolve) => pictureOf(graph.rgba).toBlob(resolve, "image/png"));
  }

  function saveGraph() {
    const graph = keptGraph();
    if (!graph) return;
    pictureOf(graph.rgba).toBlob((blob) => {
      if (blob) download(blob, "antitrasformate-grafico-" + graph.number + ".png");
    }, "image/png");
  }

  function saveData() {
    const graph = keptGraph();
    if (!graph) return;
    download(new Blob([graph.csv], { type: "text/csv" }), "antitrasformate-dati-" + graph.number + ".csv");
  }

  // What the session has shown; when the program refused its functions
  // before showing anything, the message it ended with.
  function saveSession() {
    const module = program();
    const shown = page();
    let session = module ? text(module, module._anti_session_text()) : new Uint8Array(0);
    if (session.length === 0 && shown && shown.why) {
      session = new TextEncoder().encode("antitrasformate: " + shown.why + "\n");
    }
    if (session.length === 0) return;
    download(new Blob([session], { type: "text/plain;charset=utf-8" }), "antitrasformate-sessione.txt");
  }

  // The print picture: the kept picture with the print colours.
  function makePrintPicture() {
    const graph = keptGraph();
    if (!graph) {
      printPicture.hidden = true;
      return;
    }
    const changes = new Map();
    for (const [index, colour] of Object.entries(PRINT_COLOURS)) changes.set(graph.palette[index], colour);
    const source = graph.rgba;
    const out = new Uint8ClampedArray(source.length);
    for (let i = 0; i < source.length; i += 4) {
      const to = changes.get((source[i] << 16) | (source[i + 1] << 8) | source[i + 2]);
      if (to) {
        out[i] = to[0];
        out[i + 1] = to[1];
        out[i + 2] = to[2];
      } else {
        out[i] = source[i];
        out[i + 1] = source[i + 1];
        out[i + 2] = source[i + 2];
      }
      out[i + 3] = 255;
    }
    printPicture.width = KEPT_WIDTH;
    printPicture.height = KEPT_HEIGHT;
    printPicture.getContext("2d").putImageData(new ImageData(out, KEPT_WIDTH, KEPT_HEIGHT), 0, 0);
    printPicture.hidden = false;
  }

  function dropPrintPicture() {
    printPicture.hidden = true;
    printPicture.width = 0;
    printPicture.height = 0;
  }

  // The graph's buttons while there is a graph to save.
  function showButtons() {
    takeGraph();
    const graph = !!keptGraph();
    graphButton.hidden = !graph;
    dataButton.hidden = !graph;
  }

  function keepFocus(action) {
    return () => {
      action();
      document.getElementById("keys").focus({ preventScroll: true });
    };
  }

  graphButton.addEventListener("click", keepFocus(saveGraph));
  dataButton.addEventListener("click", keepFocus(saveData));
  sessionButton.addEventListener("click", keepFocus(saveSession));
  window.addEventListener("keydown", (event) => {
    if (!event.altKey || event.ctrlKey || event.metaKey) return;
    const action = { KeyG: saveGraph, KeyD: saveData, KeyS: saveSession }[event.code];
    if (!action) return;
    event.preventDefault();
    showButtons();
    action();
  });
  window.addEventListener("beforeprint", () => {
    showButtons();
    makePrintPicture();
  });
  window.addEventListener("afterprint", dropPrintPicture);

  // The buttons stand beside or below the graph, never over it; they are
  // dim while unused and bright while the mouse moves, for a while after a
  // touch, and while one has the focus (style.css).
  let asleep = null;
  function wake() {
    showButtons();
    bar.classList.add("awake");
    clearTimeout(asleep);
    asleep = setTimeout(() => bar.classList.remove("awake"), AWAKE_MS);
  }
  window.addEventListener("pointermove", (event) => {
    if (event.pointerType !== "touch") wake();
  });
  window.addEventListener("pointerdown", wake);
  new MutationObserver(showButtons).observe(canvas, { attributes: true, attributeFilter: ["hidden", "aria-label"] });
  // A new start (its first screen) lets the last run's graph go.
  new MutationObserver(showButtons).observe(document.getElementById("screen"), { childList: true, subtree: true });
  showButtons();
  dropPrintPicture();
  bar.hidden = false;
  window.antitrasformateSaving = Object.freeze({ graphPicture });
})();
