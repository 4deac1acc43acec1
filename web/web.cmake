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
# wait before the first screen.
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -flto -DNDEBUG")

# Asyncify instruments every function that may be on the way to the wait
# for a key, and takes every call that may throw (an exception passes through
# JavaScript) or that goes through a pointer for one: left alone, it would
# instrument most of the program, doubling the size of what it touches.
# These functions never wait (a name ends at the "*"s; a space is a "."):
set(ASYNCIFY_NEVER_WAITS
  # The exact arithmetic (Boost.Multiprecision), and every function that
  # takes an exact value but the entry of a number (ASYNCIFY_ADD below); the
  # expansion, pure computations.
  "*boost::*" "expansion::*"
  # The standard library's strings, containers, streams, locales and files,
  # which call no code of the program that waits.
  "std::__2::basic_string*" "std::__2::vector*" "void.std::__2::vector*"
  "std::__2::__vector_base*" "std::__2::__split_buffer*" "std::__2::allocator*"
  "void.std::__2::allocator_traits*" "std::__2::locale*" "void.std::__2::locale::*"
  "std::__2::num_*" "std::__2::__num_*" "std::__2::time_*" "std::__2::__time_*"
  "std::__2::numpunct*" "std::__2::moneypunct*" "std::__2::money_*" "std::__2::__money_*"
  "std::__2::ctype*" "std::__2::basic_*stream*" "std::__2::basic_ios*"
  "std::__2::istreambuf_iterator*" "std::__2::ostreambuf_iterator*"
  "virtual.thunk.to.std::*" "non-virtual.thunk.to.std::*"
  "std::__2::__fs::*" "void.std::__2::__fs::*" "operator.new*"
  "std::__2::__tree*" "std::__2::__hash*" "std::__2::deque*" "std::__2::__deque*"
  "void.std::__2::__sort*" "bool.std::__2::__insertion_sort*" "unsigned.int.std::__2::__sort*"
  "std::__2::to_string*" "std::__2::__itoa*" "std::__2::optional*" "std::__2::pair*"
  "__cxxabiv1::*" "__dynamic_cast"
  # The C library's formatting and reading of numbers.
  "__vfprintf_internal" "printf_core" "pop_arg" "__fwritex" "__toread" "__shgetc"
  "vsnprintf" "snprintf" "vsscanf" "sscanf" "strtod" "strtox"
  # The rooms below the seam (cells, raster, text), which include nothing
  # of the Io.
  "platform::symbol_cells::*" "platform::DrawAtSize*" "platform::PictureAtSize*"
  "platform::DrawScaled*" "platform::PlaceText*" "platform::ChooseTextForms*"
  "platform::ThickLines*" "platform::TextForms*" "platform::LoadDriver*"
  "platform::LoadFont*" "platform::ReadResource*" "platform::RowText*"
  "platform::TranscriptPage*" "platform::Cp437ToUtf8*" "platform::DrawFrame*"
  "platform::PlotAreaOf*" "platform::DrawShape*" "platform::ResourcePlaces*"
  "platform::LookedFor*" "platform::InstalledFolderFor*" "platform::SystemErrorText*"
  "platform::AppendUtf8*"
  # The numbers, the analysis, the exact transforms and the sampling: pure
  # computations on the store and on texts.
  "AnalysePair*" "AnalyseTrinomials*" "ClassifyTrinomial*" "Discriminant*"
  "EvaluateTrinomialTerm*" "ExactBeside*" "ExactOfTypedText*" "Factorial*" "FasterThan*"
  "FixedText*" "GrowsLikeAPowerOfT*" "IntPower*" "IntegerText*" "ListedAsSineForm*"
  "MakeTrinomialTerm*" "Negated*" "ParseInteger*" "ParseReal*" "PhaseOf*" "PlainRealText*"
  "PowerOf*" "SampleResponses*" "ScanExponents*" "ScientificText*" "ShortestRealText*"
  "SignedText*" "TrinomialTransformLines*" "TermLines*" "CheckLines*" "SolutionLines*" "TypedTermsOf*" "check_rows::*")
list(TRANSFORM ASYNCIFY_NEVER_WAITS PREPEND "'")
list(TRANSFORM ASYNCIFY_NEVER_WAITS APPEND "'")
list(JOIN ASYNCIFY_NEVER_WAITS "," ASYNCIFY_REMOVE)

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
  # Only the functions that may be on the way to the wait are instrumented
  # (ASYNCIFY_NEVER_WAITS above), and these: the entry of a number, which
  # takes an exact value and waits; the functions the optimiser made of
  # several alike ("byn$mgfn-shared$" and the first one's name, which may
  # be of the exact arithmetic while another one waits).
  "SHELL:-s ASYNCIFY_REMOVE=[${ASYNCIFY_REMOVE}]"
  "SHELL:-s ASYNCIFY_ADD=['*AskReal*','*mgfn-shared*']"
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

# The page's own files, next to the program, without their comments
# (web/strip_comments.py); guide.html, the student's guide, is fetched
# when the page's "Guida" opens it.
find_program(PYTHON3 python3 REQUIRED)
set(PAGE_FILES index.html style.css page.js save.js panels.js guide.html)
set(PAGE_OUTPUTS)
foreach(name ${PAGE_FILES})
  add_custom_command(OUTPUT ${ANTI_WEB_DIR}/${name}
    COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/web/strip_comments.py ${CMAKE_SOURCE_DIR}/web/${name} ${ANTI_WEB_DIR}/${name}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${name} ${CMAKE_SOURCE_DIR}/web/strip_comments.py)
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
