// Makes a script of the page smaller for the page that is served: Debian's
// terser (node-terser) compresses it and shortens its local names, keeping
// every name the page's scripts share (their top-level names) as it is.
//
//     node minify.js SOURCE TARGET
//
// SOURCE and TARGET may be the same file.
"use strict";
const fs = require("fs");
const { minify } = require("terser");

async function main(source, target) {
  const code = fs.readFileSync(source, "utf8");
  const result = await minify(code, { ecma: 2020, compress: true, mangle: true, toplevel: false });
  fs.writeFileSync(target, result.code + "\n");
}

if (process.argv.length !== 4) {
  console.error("uso: minify.js SORGENTE DESTINAZIONE");
  process.exit(2);
}
main(process.argv[2], process.argv[3]).catch((error) => {
  console.error("minify.js: " + error.message);
  process.exit(1);
});
