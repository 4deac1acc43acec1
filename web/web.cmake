# The browser edition, built with Emscripten (emcmake cmake ...): the
# program in WebAssembly with the page around it, a folder of static files,
# and the same page as one self-contained file (web/bundle.py).
#
#   ANTI_WEB_DIR   where the page goes (default: web/ in the build folder)
#
# The program's rooms are libraries, as in the terminal build (CMakeLists.txt
# defines them), so that only what the browser's entry point needs is
# linked: the terminal room is not even defined here, nor is encode linked
# (and its PNG encoder is not compiled, as it needs zlib). The display driver and the font are
# embedded in the program's file system, in the current directory where the
# graphics layer reads them.

set(ANTI_WEB_DIR "${CMAKE_BINARY_DIR}/web" CACHE PATH "Where the page is built")

# The page is compiled for size: what the browser fetches is most of the
# wait before the first screen. The program asks no type of its name nor
# casts down (no typeid, no dynamic_cast): the type information is left to
# the exceptions, which keep theirs.
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -flto -DNDEBUG -fno-rtti")

# Asyncify instruments only the functions that may be on the stack while
# the program waits for a key: the chain from main to the page's nextKey,
# the one call that suspends the program (instrumenting every function that
# may throw, or call through a pointer, would double most of the program).
# The program calls through a pointer no function that waits but the Io's
# WaitKey, which ReadLine calls; web/asyncify_chain.py finds the chain in
# the program as the optimiser hands it to Asyncify. A function that waits
# and is missing here stops the page at its first wait (the browser tests
# walk every screen). A name ends at the "*"s; a space is a ".".
set(ASYNCIFY_WAITS
  "main" "main::*" "platform::ProgramExit.(anonymous.namespace)::Guarded*"
  "RunProgram*" "RunMainLoop*"
  # The dialogues' waits: a line, an answer, an Enter, the fields of the
  # entry, the pages of the exact transforms.
  "ReadLine*" "ReadAnswer*" "WaitForEnter*" "AskInPlace*"
  "(anonymous.namespace)::AskInteger*" "(anonymous.namespace)::AskReal*"
  "(anonymous.namespace)::ClosePage*" "(anonymous.namespace)::TrinomialPages::*"
  # The check of the fractions typed: its pages and its question.
  "ShowFractionCheck*" "(anonymous.namespace)::ShowPages*"
  # The graph, which waits for the key that closes it.
  "PlotOneCurve*" "PlotTwoCurves*" "(anonymous.namespace)::Plot*"
  "platform::(anonymous.namespace)::BrowserIo::WaitKey*")
list(TRANSFORM ASYNCIFY_WAITS PREPEND "'")
list(TRANSFORM ASYNCIFY_WAITS APPEND "'")
list(JOIN ASYNCIFY_WAITS "," ASYNCIFY_ONLY)

add_executable(antitrasformate
  ${CMAKE_SOURCE_DIR}/platform/browser/browser_io.cpp
  ${CMAKE_SOURCE_DIR}/app/browser_main.cpp)
# The session's plain text that the page saves comes from cells/: no
# terminal encoder is linked.
target_link_libraries(antitrasformate PRIVATE browser app cells)
set_target_properties(antitrasformate PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${ANTI_WEB_DIR})
target_link_options(antitrasformate PRIVATE
  -fexceptions
  # Optimised for size at link (the WebAssembly optimiser's passes).
  -Oz
  -flto
  # One factory function that the page calls for every start of the program.
  "SHELL:-s MODULARIZE=1"
  "SHELL:-s EXPORT_NAME=createAntitrasformate"
  "SHELL:-s ENVIRONMENT=web"
  # The wait for a key suspends the program until the page has one.
  "SHELL:-s ASYNCIFY=1"
  "SHELL:-s ASYNCIFY_STACK_SIZE=65536"
  # Only the functions on the way to the wait are instrumented
  # (ASYNCIFY_WAITS above).
  "SHELL:-s ASYNCIFY_ONLY=[${ASYNCIFY_ONLY}]"
  # The graph is drawn at the canvas's size, which may take some megabytes.
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  # Every browser the page serves decodes UTF-8 itself, and the program
  # neither jumps with longjmp nor evaluates code: their JavaScript is left out.
  "SHELL:-s TEXTDECODER=2"
  "SHELL:-s SUPPORT_LONGJMP=0"
  "SHELL:-s DYNAMIC_EXECUTION=0"
  # The smaller allocator, some kilobytes less.
  "SHELL:-s MALLOC=emmalloc"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS']"
  # Only the settings page.js hands the factory: the glue for the others
  # is left out.
  "SHELL:-s INCOMING_MODULE_JS_API=['arguments','noInitialRun','print','printErr','instantiateWasm','preRun','onAbort']"
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/resources/display.drv@/display.drv"
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/resources/strokes.font@/strokes.font")
set_property(TARGET antitrasformate APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/display.drv ${CMAKE_SOURCE_DIR}/resources/strokes.font)

# What emcc leaves of the program, optimised for size again until nothing
# more gives (some hundred bytes less under gzip).
find_program(WASM_OPT wasm-opt NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_custom_command(TARGET antitrasformate POST_BUILD
  COMMAND ${WASM_OPT} -Oz --converge --strip-debug --strip-producers --mvp-features
    ${ANTI_WEB_DIR}/antitrasformate.wasm -o ${ANTI_WEB_DIR}/antitrasformate.wasm)

# The scripts are made smaller with Debian's terser (node-terser, through
# web/minify.js) where it is installed: a fifth less travels. Without it
# they are served as they are.
find_program(NODE node NO_CMAKE_FIND_ROOT_PATH)
find_path(TERSER_DIR terser/package.json PATHS /usr/share/nodejs /usr/lib/nodejs NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NODE AND TERSER_DIR)
  set(MINIFY ${CMAKE_COMMAND} -E env NODE_PATH=${TERSER_DIR} ${NODE} ${CMAKE_SOURCE_DIR}/web/minify.js)
  add_custom_command(TARGET antitrasformate POST_BUILD
    COMMAND ${MINIFY} ${ANTI_WEB_DIR}/antitrasformate.js ${ANTI_WEB_DIR}/antitrasformate.js)
endif()

# The page's own files, next to the program, without their comments
# (web/strip_comments.py), the scripts made smaller; guide.html, the
# student's guide, is fetched when the page's "Guida" opens it.
find_program(PYTHON3 python3 REQUIRED)
set(PAGE_FILES index.html style.css page.js save.js panels.js guide.html)
set(PAGE_OUTPUTS)
foreach(name ${PAGE_FILES})
  set(make_smaller)
  if(MINIFY AND name MATCHES "[.]js$")
    set(make_smaller COMMAND ${MINIFY} ${ANTI_WEB_DIR}/${name} ${ANTI_WEB_DIR}/${name})
  endif()
  add_custom_command(OUTPUT ${ANTI_WEB_DIR}/${name}
    COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/web/strip_comments.py ${CMAKE_SOURCE_DIR}/web/${name} ${ANTI_WEB_DIR}/${name}
    ${make_smaller}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${name} ${CMAKE_SOURCE_DIR}/web/strip_comments.py ${CMAKE_SOURCE_DIR}/web/minify.js)
  list(APPEND PAGE_OUTPUTS ${ANTI_WEB_DIR}/${name})
endforeach()

# The same page in one file (antitrasformate.html), program and all, for
# opening from the disk and without a network.
add_custom_command(OUTPUT ${ANTI_WEB_DIR}/antitrasformate.html
  COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/web/bundle.py ${ANTI_WEB_DIR}
  DEPENDS ${PAGE_OUTPUTS} antitrasformate ${CMAKE_SOURCE_DIR}/web/bundle.py)

# Beside each file of the folder page its gzip -9 copy (page.js.gz ...), which
# a static host, and web/serve.py, sends to a browser that accepts it: a
# fifth of the bytes travel. The one-file page is for the disk and is left
# as it is.
find_program(GZIP gzip REQUIRED)
set(COMPRESSED_OUTPUTS)
foreach(name ${PAGE_FILES} antitrasformate.js antitrasformate.wasm)
  if(name MATCHES "^antitrasformate[.]")
    set(source antitrasformate)
  else()
    set(source ${ANTI_WEB_DIR}/${name})
  endif()
  add_custom_command(OUTPUT ${ANTI_WEB_DIR}/${name}.gz
    COMMAND ${GZIP} -9 -n -k -f ${ANTI_WEB_DIR}/${name}
    DEPENDS ${source})
  list(APPEND COMPRESSED_OUTPUTS ${ANTI_WEB_DIR}/${name}.gz)
endforeach()
add_custom_target(page ALL DEPENDS ${PAGE_OUTPUTS} ${COMPRESSED_OUTPUTS} ${ANTI_WEB_DIR}/antitrasformate.html)
