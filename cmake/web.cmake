# The browser build (emscripten). A host build of this project gives the data directory and
# the tool that writes the sources' texts in CP949 (clang takes no such execution character
# set; see the top CMakeLists.txt):
#     emcmake cmake -S . -B build-web -DTEVROLIN_HOST_BUILD=<host build>
# builds the page's program (platform/web/); with -DTEVROLIN_NODE_SUITE=ON it builds the
# headless test suite to run under node instead.
if(TEVROLIN_NODE_SUITE AND TEVROLIN_GAME_ONLY)
    message(FATAL_ERROR "TEVROLIN_NODE_SUITE builds the tests, which TEVROLIN_GAME_ONLY leaves out")
endif()
set(TEVROLIN_HOST_BUILD "" CACHE PATH "A host build of this project: its data and tools")
if(NOT TEVROLIN_HOST_BUILD)
    message(FATAL_ERROR "The browser build needs -DTEVROLIN_HOST_BUILD=<host build directory>")
endif()
set(TEVROLIN_DATA_DIR ${TEVROLIN_HOST_BUILD}/data CACHE PATH "The data directory of a host build")
# Emscripten's linker runs tools on node, which look for their modules where Debian keeps them.
if(EXISTS /usr/share/nodejs)
    set(ENV{NODE_PATH} /usr/share/nodejs)
    set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
endif()

# Static data above the first 64 KB, as on Windows, where no pointer is that low: the window
# calls tell a resource number (MAKEINTRESOURCEA) from a name by that rule.
add_link_options(-sGLOBAL_BASE=65536)

# Copies and fills of memory as single instructions, not loops or calls out to JavaScript for
# each row. TEVROLIN_WEB_PLAIN builds the page's second program, tevrolin-plain, for browsers
# without these instructions or WebAssembly SIMD: the page picks the one its browser runs.
option(TEVROLIN_WEB_PLAIN "Build the page's program without bulk memory and SIMD instructions" OFF)
if(NOT TEVROLIN_WEB_PLAIN)
    add_compile_options(-mbulk-memory)
    add_link_options(-mbulk-memory)
endif()

if(TEVROLIN_NODE_SUITE)
    # The tests under node read the machine's own files; the module is compiled at once,
    # without fetch, which node's own would try on a file path.
    add_link_options(-sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
        -sWASM_ASYNC_COMPILATION=0)
endif()
