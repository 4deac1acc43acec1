// The page's two panels beside the program's screen (below it in a narrow
// window): "Svolgimento", the worked solution of the functions in the
// fields, and "Guida", the student's guide.
//
// The worked solution is written by the program itself: a second instance
// of it, started with --steps before the functions, prints one HTML
// fragment per function (a <section> with headings, paragraphs, lists and
// MathML formulas) line by line to its print, or ends with 2 and says why
// on printErr. That instance is made from the code the page compiled once,
// has a page object of its own that shows nothing, and ends before it would
// wait for a key: the session under way keeps its screen, its keys and its
// focus. The panel is filled when "Svolgimento" opens it, and again at each
// start of the program from the fields while it is open.
//
// The guide is guide.html beside the page, fetched when "Guida" first opens
// it; in the one-file page it is inside, in a <template id="guide-source">.
//
// Both are HTML from outside this script: each is parsed inert (DOMParser,
// which runs nothing and loads nothing) and copied node by node into the
// page, only the elements of the allow-list below and of each only its
// class; the text of an element that is not allowed is kept, but for those
// whose content is no text to read (a script, a style ...), which go whole.
// What the page then adds is its own: its headings a level down, the
// fences that keep to the text's size, a box round each list item's text.
//
// Keys: the buttons are the page's own controls; the panels' headings can
// be reached by Tab from them; in a panel Tab, the arrows and the page keys
// move about the page, and whatever else is typed goes to the program
// (page.js).
(() => {
  "use strict";

  const HTML_SPACE = "http://www.w3.org/1999/xhtml";
  const MATHML_SPACE = "http://www.w3.org/1998/Math/MathML";
  const HTML_ALLOWED = new Set(["section", "h2", "h3", "p", "ol", "ul", "li", "pre", "code", "span"]);
  const MATHML_ALLOWED = new Set(["math", "mrow", "mi", "mn", "mo", "mfrac", "msup", "msub", "msqrt", "mtext",
    "mspace", "mtable", "mtr", "mtd"]);
  const LEFT_OUT = new Set(["script", "style", "template", "noscript", "iframe", "object", "embed", "svg",
    "annotation", "annotation-xml", "textarea", "select", "title"]);
  const CLASS_NAME = /^[A-Za-z][\w-]*$/;

  const side = document.getElementById("side");
  const stepsButton = document.getElementById("steps-button");
  const guideButton = document.getElementById("guide-button");
  const stepsPanel = document.getElementById("steps");
  const stepsTitle = document.getElementById("steps-title");
  const stepsBody = document.getElementById("steps-body");
  const guidePanel = document.getElementById("guide");
  const guideTitle = document.getElementById("guide-title");
  const guideBody = document.getElementById("guide-body");
  const fields = [document.getElementById("f1"), document.getElementById("f2")];

  function describe(error) {
    return String(error && error.message ? error.message : error).replace(/\.+$/, "");
  }

  // ---- The allow-list ------------------------------------------------------

  // A fragment's headings stand under the panel's own h2: each goes one
  // level down, so that the page's outline is the panel, then the
  // fragment's parts.
  const HEADING_BELOW = { h2: "h3", h3: "h4" };

  function allowedCopy(element) {
    const name = element.localName;
    let copy = null;
    if (element.namespaceURI === HTML_SPACE && HTML_ALLOWED.has(name)) {
      copy = document.createElement(HEADING_BELOW[name] || name);
    }
    else if (element.namespaceURI === MATHML_SPACE && MATHML_ALLOWED.has(name)) {
      copy = document.createElementNS(MATHML_SPACE, name);
    }
    if (!copy) return null;
    const classes = (element.getAttribute("class") || "").split(/\s+/).filter((c) => CLASS_NAME.test(c));
    if (classes.length > 0) copy.setAttribute("class", classes.join(" "));
    return copy;
  }

  function copyChildren(from, into) {
    for (const node of from.childNodes) {
      if (node.nodeType === Node.TEXT_NODE) {
        into.appendChild(document.createTextNode(node.data));
      } else if (node.nodeType === Node.ELEMENT_NODE && !LEFT_OUT.has(node.localName)) {
        const copy = allowedCopy(node);
        if (copy) {
          copyChildren(node, copy);
          into.appendChild(copy);
        } else {
          copyChildren(node, into);
        }
      }
    }
  }

  // A fence stretches to the height of what it encloses, and the math font
  // has no size between its own and one far taller: round what is no
  // taller than a line of text (S + 1, 0⁺, S^2 + 2S + 5) it stays at the
  // text's size, as on the board; round a fraction, a root or a table it
  // stretches.
  const FENCES = new Set(["(", ")", "[", "]", "{", "}", "|"]);
  const TALL = "mfrac, msqrt, mtable";

  function fencesAtTextSize(fragment) {
    for (const mo of fragment.querySelectorAll("mo")) {
      const row = mo.parentElement;
      if (FENCES.has(mo.textContent.trim()) && row && !row.querySelector(TALL)) mo.setAttribute("stretchy", "false");
    }
  }

  // What may scroll sideways, a formula wider than the panel in it
  // (style.css): a paragraph, or an item's text in a box of its own inside
  // the item, which keeps its number outside and in view.
  const SCROLLERS = "section p, section li > span.item";

  function itemsInBoxes(fragment) {
    for (const li of fragment.querySelectorAll("section li")) {
      const box = document.createElement("span");
      box.className = "item";
      box.append(...li.childNodes);
      li.append(box);
    }
  }

  // The page's own nodes for an HTML text: only what the allow-list keeps.
  function sanitized(text) {
    const parsed = new DOMParser().parseFromString(String(text), "text/html");
    const fragment = document.createDocumentFragment();
    copyChildren(parsed.body, fragment);
    fencesAtTextSize(fragment);
    itemsInBoxes(fragment);
    return fragment;
  }

  // ---- Opening and closing -------------------------------------------------

  function setOpen(button, panel, open) {
    panel.hidden = !open;
    button.setAttribute("aria-expanded", String(open));
    side.hidden = stepsPanel.hidden && guidePanel.hidden;
  }

  // A button pressed from the keyboard takes the reader to the heading of
  // the panel it opened (or stays where it is); one clicked gives the
  // keyboard back to the program.
  function afterPress(event, heading) {
    if (event.detail === 0) {
      if (heading) heading.focus();
      return;
    }
    const keys = document.getElementById("keys");
    const shown = window.antitrasformate;
    if (keys && shown && shown.state === "running") keys.focus({ preventScroll: true });
  }

  // ---- Svolgimento -----------------------------------------------------------

  const NO_FUNCTION = "Scrivi una funzione in un campo \u00abF(S) =\u00bb: qui compare il suo svolgimento, " +
    "passo per passo.";
  let stepsAsked = 0; // the last request: an older one that ends later shows nothing

  function showNotice(text, kind) {
    const p = document.createElement(kind === "error" ? "pre" : "p");
    p.className = kind;
    p.textContent = text;
    stepsBody.replaceChildren(p);
  }

  // A paragraph or an item with a formula wider than the panel scrolls
  // sideways. The browser lays a formula out before its math font has
  // settled and then gives some of those paragraphs no scroll bar, their
  // end out of reach; laid out once more, each gets its own.
  function scrollBarsAfterLayout(body) {
    const again = () => {
      for (const e of body.querySelectorAll(SCROLLERS)) {
        if (e.scrollWidth <= e.clientWidth) continue;
        e.classList.add("relaid");
        void e.offsetHeight;
        e.classList.remove("relaid");
      }
    };
    const settled = document.fonts && document.fonts.ready ? document.fonts.ready : Promise.resolve();
    settled.then(() => requestAnimationFrame(() => requestAnimationFrame(again)));
  }

  // What a run of the program with --steps printed: its fragments, allowed
  // through the list, into the panel.
  function showSteps(lines) {
    stepsBody.replaceChildren(sanitized(lines.join("\n")));
    if (!stepsBody.hasChildNodes()) showNotice("Il programma non ha scritto alcuno svolgimento.", "notice");
    scrollBarsAfterLayout(stepsBody);
  }

  // The program with --steps and the functions, to its end: { out, err,
  // code, why } (code null when it could not run).
  async function runSteps(given) {
    const shown = window.antitrasformate;
    const module = await shown.compiled;
    if (typeof createAntitrasformate !== "function") throw new Error("manca antitrasformate.js");
    return new Promise((resolve) => {
      const out = [];
      const err = [];
      let over = false;
      const finish = (code, why) => {
        if (over) return;
        over = true;
        resolve({ out, err, code, why });
      };
      const nothing = () => undefined;
      createAntitrasformate({
        arguments: ["--steps", "--", ...given],
        noInitialRun: false,
        page: {
          setUp: nothing,
          takeKey: () => -1,
          showScreen: nothing,
          graphSize: () => 0,
          showGraph: nothing,
          // The worked solution ends before any wait; should the program
          // wait all the same, it stays so, and the panel says why.
          nextKey() {
            finish(null, "il programma aspetta un tasto");
            return new Promise(() => {});
          },
          ended: finish,
        },
        print(text) {
          out.push(text);
        },
        printErr(text) {
          err.push(text);
        },
        instantiateWasm(imports, receive) {
          WebAssembly.instantiate(module, imports).then(receive, (error) => finish(null, describe(error)));
          return {};
        },
        onAbort(what) {
          finish(null, describe(what));
        },
      }).catch((error) => finish(null, describe(error)));
    });
  }

  async function fillSteps(functions) {
    const asked = ++stepsAsked;
    const given = functions.map((text) => text.trim()).filter((text) => text);
    if (given.length === 0) {
      showNotice(NO_FUNCTION, "notice");
      return;
    }
    stepsPanel.setAttribute("aria-busy", "true");
    showNotice("Calcolo dello svolgimento\u2026", "notice");
    let result;
    try {
      result = await runSteps(given);
    } catch (error) {
      result = { out: [], err: [], code: null, why: describe(error) };
    }
    if (asked !== stepsAsked) return;
    stepsPanel.removeAttribute("aria-busy");
    if (result.code === 0) {
      showSteps(result.out);
    } else if (result.code === null) {
      showNotice("Lo svolgimento non si \u00e8 potuto calcolare: " + result.why + ".", "error");
    } else {
      // The program's own message, as it writes it on standard error.
      const said = result.err.join("\n") || "antitrasformate: " + result.why;
      showNotice(said, "error");
    }
  }

  function fieldTexts() {
    return fields.map((field) => field.value);
  }

  stepsButton.addEventListener("click", (event) => {
    const open = stepsPanel.hidden;
    setOpen(stepsButton, stepsPanel, open);
    if (open) fillSteps(fieldTexts()).catch((error) => showNotice(describe(error), "error"));
    afterPress(event, open ? stepsTitle : null);
  });

  if (window.antitrasformate) {
    window.antitrasformate.onFunctions = (functions) => {
      if (!stepsPanel.hidden) fillSteps(functions).catch((error) => showNotice(describe(error), "error"));
    };
  }

  // ---- Guida ----------------------------------------------------------------

  let guideShown = false;

  async function guideText() {
    const inside = document.getElementById("guide-source");
    if (inside) return inside.innerHTML;
    const response = await fetch("guide.html", { credentials: "omit" });
    if (!response.ok) throw new Error("risposta " + response.status);
    return response.text();
  }

  async function fillGuide() {
    if (guideShown) return;
    guideShown = true;
    try {
      guideBody.replaceChildren(sanitized(await guideText()));
    } catch (error) {
      guideShown = false;
      const p = document.createElement("p");
      p.className = "error";
      p.textContent = "La guida non si \u00e8 potuta caricare (" + describe(error) + ").";
      guideBody.replaceChildren(p);
    }
  }

  guideButton.addEventListener("click", (event) => {
    const open = guidePanel.hidden;
    setOpen(guideButton, guidePanel, open);
    if (open) fillGuide().catch(() => {});
    afterPress(event, open ? guideTitle : null);
  });

  // For the tests: the allow-list, and the panel filled with what a run of
  // the program printed.
  window.antitrasformatePanels = Object.freeze({ sanitized, showSteps });
})();
