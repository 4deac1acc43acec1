// Saving from the page: while a graph is shown, "Salva grafico" saves it as
// a PNG picture of 1280 x 960 pixels (the picture the terminal program
// writes with --png) and "Salva dati" its samples as CSV (what --csv
// writes); "Salva sessione" saves the session's screens as text, as the
// terminal program writes them when its output is not a terminal. Keys:
// Alt+G, Alt+D and Alt+S. The buttons show while the pointer moves. The files are named by what they hold and by the
// graph's number in the run: antitrasformate-grafico-1.png,
// antitrasformate-dati-1.csv, antitrasformate-sessione.txt.
//
// The program hands over what is saved (platform/browser/browser_io.cpp: the
// anti_graph_* and anti_session_text calls); the picture is encoded here,
// by the browser (canvas.toBlob), as the program links no encoder.
(() => {
  "use strict";

  const KEPT_WIDTH = 1280;
  const KEPT_HEIGHT = 960;
  const AWAKE_MS = 4000;

  const bar = document.getElementById("saving");
  const graphButton = document.getElementById("save-graph");
  const dataButton = document.getElementById("save-data");
  const sessionButton = document.getElementById("save-session");
  const canvas = document.getElementById("graph");

  function program() {
    const page = window.antitrasformate;
    return page && page.module ? page.module : null;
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

  function graphNumber(module) {
    return module ? module._anti_graph_number() : 0;
  }

  // The graph on show as a PNG picture of 1280 x 960: a promise of its blob
  // (null when the browser could not encode it), or null when no graph is
  // shown. Also what Ctrl-C copies of the graph (web/page.js).
  function graphPicture() {
    const module = program();
    const number = graphNumber(module);
    if (!number) return null;
    const address = module._anti_graph_rgba(KEPT_WIDTH, KEPT_HEIGHT);
    const rgba = new Uint8ClampedArray(module.HEAPU8.slice(address, address + KEPT_WIDTH * KEPT_HEIGHT * 4));
    module._anti_graph_taken();
    const picture = document.createElement("canvas");
    picture.width = KEPT_WIDTH;
    picture.height = KEPT_HEIGHT;
    picture.getContext("2d").putImageData(new ImageData(rgba, KEPT_WIDTH, KEPT_HEIGHT), 0, 0);
    return new Promise((resolve) => picture.toBlob(resolve, "image/png"));
  }

  function saveGraph() {
    const number = graphNumber(program());
    const picture = graphPicture();
    if (!picture) return;
    picture.then((blob) => {
      if (blob) download(blob, "antitrasformate-grafico-" + number + ".png");
    });
  }

  function saveData() {
    const module = program();
    const number = graphNumber(module);
    if (!number) return;
    const csv = text(module, module._anti_graph_csv());
    download(new Blob([csv], { type: "text/csv" }), "antitrasformate-dati-" + number + ".csv");
  }

  function saveSession() {
    const module = program();
    if (!module) return;
    const session = text(module, module._anti_session_text());
    download(new Blob([session], { type: "text/plain;charset=utf-8" }), "antitrasformate-sessione.txt");
  }

  // The graph's buttons only while a graph is shown.
  function showButtons() {
    const graph = !canvas.hidden;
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
    action();
  });
  // Shown while the pointer moves (or a finger touches), for a few seconds.
  let asleep = null;
  function wake() {
    bar.classList.add("awake");
    clearTimeout(asleep);
    asleep = setTimeout(() => bar.classList.remove("awake"), AWAKE_MS);
  }
  window.addEventListener("pointermove", wake);
  window.addEventListener("pointerdown", wake);
  new MutationObserver(showButtons).observe(canvas, { attributes: true, attributeFilter: ["hidden"] });
  showButtons();
  bar.hidden = false;
  window.antitrasformateSaving = Object.freeze({ graphPicture });
})();
