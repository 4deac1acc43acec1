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
  # One factory function that the page calls for every start of the program.
  "SHELL:-s MODULARIZE=1"
  "SHELL:-s EXPORT_NAME=createAntitrasformate"
  "SHELL:-s ENVIRONMENT=web"
  # The wait for a key suspends the program until the page has one.
  "SHELL:-s ASYNCIFY=1"
  "SHELL:-s ASYNCIFY_STACK_SIZE=65536"
  # The graph is drawn at the canvas's size, which may take some megabytes.
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS']"
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/resources/display.drv@/display.drv"
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/resources/strokes.font@/strokes.font")
set_property(TARGET antitrasformate APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/display.drv ${CMAKE_SOURCE_DIR}/resources/strokes.font)

# The page's own files, copied next to the program.
set(PAGE_FILES index.html style.css page.js save.js)
set(PAGE_OUTPUTS)
foreach(name ${PAGE_FILES})
  add_custom_command(OUTPUT ${ANTI_WEB_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${name} ${ANTI_WEB_DIR}/${name}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${name})
  list(APPEND PAGE_OUTPUTS ${ANTI_WEB_DIR}/${name})
endforeach()

# The same page in one file (antitrasformate.html), program and all, for
# opening from the disk and without a network.
find_program(PYTHON3 python3 REQUIRED)
add_custom_command(OUTPUT ${ANTI_WEB_DIR}/antitrasformate.html
  COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/web/bundle.py ${ANTI_WEB_DIR}
  DEPENDS ${PAGE_OUTPUTS} antitrasformate ${CMAKE_SOURCE_DIR}/web/bundle.py)
add_custom_target(page ALL DEPENDS ${PAGE_OUTPUTS} ${ANTI_WEB_DIR}/antitrasformate.html)
