#!/usr/bin/python3
"""The self-contained page: the built page folder's index.html with its
style, its scripts and the program itself inside, one file that works when
opened from the disk and without a network.

    bundle.py WEB_DIR    writes WEB_DIR/antitrasformate.html

The program's WebAssembly goes in as base64 in a script element of a type
the browser does not run (page.js compiles it from there), and the guide
(guide.html) in a template, which the browser keeps inert (panels.js
reads it from there); the page's security policy allows exactly the
inline style and scripts it holds, by their hashes.
"""
import base64
import hashlib
import os
import re
import sys


def digest(text):
    return "'sha256-%s'" % base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii")


def read(folder, name):
    with open(os.path.join(folder, name), encoding="utf-8") as f:
        return f.read()


def bundle(folder):
    page = read(folder, "index.html")
    style = read(folder, "style.css")
    scripts = [read(folder, name) for name in ("antitrasformate.js", "page.js", "save.js", "panels.js")]
    guide = read(folder, "guide.html")
    with open(os.path.join(folder, "antitrasformate.wasm"), "rb") as f:
        program = base64.b64encode(f.read()).decode("ascii")
    for text in scripts + [style]:
        if re.search(r"</(script|style)", text, re.IGNORECASE):
            raise SystemExit("bundle.py: a script or the style holds a closing tag")
    if re.search(r"</?template", guide, re.IGNORECASE):
        raise SystemExit("bundle.py: the guide holds a template tag")

    def replace_once(pattern, replacement, text):
        result, count = re.subn(pattern, lambda _: replacement, text, count=1)
        if count != 1:
            raise SystemExit("bundle.py: index.html has no %s" % pattern)
        return result

    page = replace_once(r'<link rel="stylesheet" href="style.css">', "<style>%s</style>" % style, page)
    page = replace_once(r'<script src="antitrasformate.js" defer></script>\n?', "", page)
    page = replace_once(r'<script src="page.js" defer></script>\n?', "", page)
    page = replace_once(r'<script src="save.js" defer></script>\n?', "", page)
    page = replace_once(r'<script src="panels.js" defer></script>\n?', "", page)
    inline = '<script type="application/octet-stream" id="program-code">%s</script>\n' % program
    inline += '<template id="guide-source">%s</template>\n' % guide
    inline += "".join("<script>%s</script>\n" % text for text in scripts)
    page = replace_once(r"</body>", inline + "</body>", page)
    page = replace_once(r"script-src 'self'", "script-src %s" % " ".join(digest(t) for t in scripts), page)
    page = replace_once(r"style-src 'self'", "style-src %s" % digest(style), page)
    page = replace_once(r"connect-src 'self'", "connect-src 'none'", page)
    with open(os.path.join(folder, "antitrasformate.html"), "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit("usage: bundle.py WEB_DIR")
    bundle(sys.argv[1])
