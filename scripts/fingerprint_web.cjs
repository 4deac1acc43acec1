// The browser build's program (BUILD_DIR/web/antitrasformate.js and .wasm)
// run in node with a stand-in for the page (web/page.js's Module.page), for
// scripts/fingerprint. Reads a JSON request on standard input:
//
//   {"web": DIR, "args": [...], "keys": [lines], "width": W, "height": H}
//
// Keys are given one at a time, each only when the program asks for the
// next (takeKey never has one waiting), so every wait shows its screen;
// once the lines are used up the page sends Ctrl-Break. Writes a JSON object
// of outputs (texts, and sha256 digests of the large binary ones) to
// standard output.
"use strict";
const fs = require("fs");
const path = require("path");
const crypto = require("crypto");

const request = JSON.parse(fs.readFileSync(0, "utf8"));
const sha = (data) => crypto.createHash("sha256").update(data).digest("hex");

// The keys as the page's codes.
let sizes = null;
const queue = [];
function queueKeys() {
  for (const line of request.keys) {
    for (const ch of line) queue.push(ch.codePointAt(0));
    queue.push("enter");
  }
}

const screens = crypto.createHash("sha256");
const graphs = crypto.createHash("sha256");
const kept = crypto.createHash("sha256");
const out = { print: "", printErr: "", setUp: "", screenCount: 0, graphCount: 0, keptLog: "" };
let program = null;
let finished;
const done = new Promise((resolve) => { finished = resolve; });

function textAt(address) {
  const length = program._anti_text_length(address);
  return Buffer.from(program.HEAPU8.slice(address, address + length)).toString("utf8");
}

const page = {
  setUp(given) {
    sizes = given;
    out.setUp = JSON.stringify(given);
    queueKeys();
  },
  takeKey() { return sizes.keys.none; },
  showScreen(cells, column, row) {
    out.screenCount += 1;
    screens.update(`screen ${column} ${row}\n`);
    screens.update(Buffer.from(cells));
  },
  graphSize() { return request.width * 65536 + request.height; },
  showGraph(rgba, width, height, frame, texts, curves) {
    out.graphCount += 1;
    graphs.update(`graph ${rgba ? "new" : "same"} ${width} ${height} ${frame.length} ${curves.join(",")}\n`);
    if (rgba) graphs.update(Buffer.from(rgba));
    graphs.update(Buffer.from(frame));
    graphs.update(texts + "\n");
    // What the page's save buttons take (web/save.js): the graph's number,
    // its picture at 1280 x 960 and its samples.
    const number = program._anti_graph_number();
    const address = program._anti_graph_rgba(1280, 960);
    const picture = address ? sha(Buffer.from(program.HEAPU8.slice(address, address + 1280 * 960 * 4))) : "none";
    program._anti_graph_taken();
    const csv = textAt(program._anti_graph_csv());
    out.keptLog += `graph ${number} picture ${picture} csv ${sha(csv)}\n`;
    kept.update(csv);
  },
  nextKey() {
    if (!queue.length) return Promise.resolve(sizes.keys.break);
    const key = queue.shift();
    return Promise.resolve(key === "enter" ? sizes.keys.enter : key);
  },
  ended(code, why) {
    out.ended = `${code} ${why}\n`;
    setImmediate(finished);
  },
};

const create = require(path.join(request.web, "antitrasformate.js"));
const wasm = fs.readFileSync(path.join(request.web, "antitrasformate.wasm"));
create({
  page,
  arguments: request.args.slice(),
  print(text) { out.print += text + "\n"; },
  printErr(text) { out.printErr += text + "\n"; },
  instantiateWasm(imports, receive) {
    WebAssembly.instantiate(wasm, imports).then((result) => receive(result.instance));
    return {};
  },
  preRun: [(instance) => { program = instance; }],
}).catch((error) => { out.error = String(error); finished(); });

const timer = setTimeout(() => { out.error = "time-out"; finished(); }, 50000);
done.then(() => {
  clearTimeout(timer);
  out.screens = screens.digest("hex");
  out.graphs = graphs.digest("hex");
  out.csvs = kept.digest("hex");
  if (program && program._anti_session_text) out.session = textAt(program._anti_session_text());
  if (program && program._anti_text_colour) {
    const table = [];
    for (let i = 0; i < 16; i += 1) table.push(program._anti_text_colour(i).toString(16));
    for (let b = 0; b < 256; b += 1) table.push(program._anti_cp437_unicode(b).toString(16));
    out.tables = table.join(" ") + "\n";
  }
  out.screenCount = String(out.screenCount);
  out.graphCount = String(out.graphCount);
  process.stdout.write(JSON.stringify(out));
  process.exit(0);
});
