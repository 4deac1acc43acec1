#!/usr/bin/python3
"""The functions that may be on the stack while the page's program waits
for a key: those Asyncify must instrument (ASYNCIFY_WAITS in web/web.cmake).

    asyncify_chain.py PROGRAM.wat    prints them, one a line

PROGRAM.wat is the program as the optimiser hands it to Asyncify, in text
and with its functions' names: link with EMCC_DEBUG=1 EMCC_TEMP_DIR=DIR and
--profiling-funcs, then

    wasm-opt --strip-dwarf --post-emscripten -Oz --low-memory-unused \
      DIR/emscripten_temp/emcc-2-post_finalize.wasm -o p.wasm -g --mvp-features
    wasm-dis p.wasm -o PROGRAM.wat

A function waits if it calls one that does, directly or through the
exception glue (invoke_*, whose first argument is the callee's place in the
table); the wait itself is the page's nextKey (platform/browser/
browser_io.cpp), which the Io's WaitKey calls. The program calls through a
pointer no function that waits but that WaitKey, which ReadLine calls
(dialogue/console.cpp): a call through a pointer counts only there, and the
script stops if ReadLine makes no such call. Names come out as the
demangler wrote them.
"""
import collections
import re
import sys

FUNC = re.compile(r"^ \(func \$(\S+)(.*)$")
IMPORT = re.compile(r'^ \(import "[^"]*" "([^"]*)" \(func \$(\S+)(.*)\)\)$')
CALL = re.compile(r"\(call \$([^\s)]+)")
INDIRECT = re.compile(r"\(call_indirect \(type \$([^\s)]+)\)")
CONST = re.compile(r"^\s*\(i32\.const (-?\d+)\)")
ELEM = re.compile(r"^ \(elem (?:\$\S+ )?\(i32\.const (\d+)\)(?: func)? (.*)\)$")
RESULT = re.compile(r"\(result (\S+)\)")
LETTERS = {"i": "i32", "j": "i64", "f": "f32", "d": "f64"}


def type_name(params, result):
    """The name wasm-dis gives a function type, as call_indirect shows it."""
    return "_".join(params or ["none"]) + "_=>_" + (result or "none")


def signature(header):
    params = []
    for match in re.finditer(r"\(param ([^()]*)\)", header):
        params += [word for word in match.group(1).split() if not word.startswith("$")]
    result = RESULT.search(header)
    return type_name(params, result.group(1) if result else None)


def invoke_target_type(name):
    """invoke_vii(place, a, b) calls a function of type (i32, i32) -> none."""
    letters = name[len("invoke_"):]
    result = None if letters[0] == "v" else LETTERS[letters[0]]
    return type_name([LETTERS[c] for c in letters[1:]], result)


def unescaped(name):
    return re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), name)


def read(path):
    types = {}                          # function -> its type
    calls = collections.defaultdict(set)       # function -> functions it calls
    typed_calls = collections.defaultdict(set)  # function -> types it calls through the table
    table = {}
    imports = {}                        # internal name -> imported name
    current = None
    lines = open(path, encoding="utf-8").read().split("\n")
    for number, line in enumerate(lines):
        match = IMPORT.match(line)
        if match:
            imports[match.group(2)] = match.group(1)
            types[match.group(2)] = signature(match.group(3))
            continue
        match = ELEM.match(line)
        if match:
            start = int(match.group(1))
            for offset, name in enumerate(match.group(2).split()):
                table[start + offset] = name.lstrip("$")
            continue
        match = FUNC.match(line)
        if match:
            current = match.group(1)
            types[current] = signature(match.group(2))
            continue
        if current is None:
            continue
        for match in CALL.finditer(line):
            callee = match.group(1)
            if imports.get(callee, "").startswith("invoke_"):
                place = CONST.match(lines[number + 1]) if number + 1 < len(lines) else None
                if place and int(place.group(1)) in table:
                    calls[current].add(table[int(place.group(1))])
                else:
                    typed_calls[current].add(invoke_target_type(imports[callee]))
            else:
                calls[current].add(callee)
        for match in INDIRECT.finditer(line):
            typed_calls[current].add(match.group(1))
    return types, calls, typed_calls, table, imports


def waiting_functions(path, wait_import, callers_through_io):
    types, calls, typed_calls, table, imports = read(path)
    waits = {name for name, imported in imports.items() if imported in (wait_import, "__asyncjs__" + wait_import)}
    if not waits:
        raise SystemExit("asyncify_chain.py: no import %s" % wait_import)
    io_waits = {name for name in table.values() if name in calls and calls[name] & waits}
    io_types = {types[name] for name in io_waits}
    waits |= io_waits
    for caller in callers_through_io:
        found = [name for name in types if unescaped(name).startswith(caller + "(")]
        if not found or not any(typed_calls[name] & io_types for name in found):
            raise SystemExit("asyncify_chain.py: %s calls no Io through a pointer" % caller)
        waits.update(found)
    changed = True
    while changed:
        changed = False
        for function, callees in calls.items():
            if function not in waits and callees & waits:
                waits.add(function)
                changed = True
    return sorted(unescaped(name) for name in waits if name not in imports)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit("usage: asyncify_chain.py PROGRAM.wat")
    for name in waiting_functions(sys.argv[1], "PageNextKey", ["ReadLine"]):
        print(name)
