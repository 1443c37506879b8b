# The browser build (emscripten): the game on the canvas backend of platform/web/, its data
# directory preloaded from a host build, whose tools also write the sources' texts in CP949.
#     emcmake cmake -S . -B build-web -DTEVROLIN_HOST_BUILD=<host build directory>
set(TEVROLIN_HOST_BUILD "" CACHE PATH "A host build of this project: its data and tools")
if(NOT TEVROLIN_HOST_BUILD)
    message(FATAL_ERROR "The browser build needs -DTEVROLIN_HOST_BUILD=<host build directory>")
endif()
set(TEVROLIN_CP949_LITERALS ${TEVROLIN_HOST_BUILD}/tools/cp949_literals/cp949_literals)

# Clang takes no execution character set but UTF-8: the game is compiled from copies of its
# sources whose narrow literals are CP949 bytes, so its texts and report match the desktop's.
function(tevrolin_cp949_sources out)
    set(converted)
    foreach(source IN LISTS ARGN)
        file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
        set(copy ${CMAKE_BINARY_DIR}/cp949/${relative})
        get_filename_component(folder ${copy} DIRECTORY)
        add_custom_command(OUTPUT ${copy}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
            COMMAND ${TEVROLIN_CP949_LITERALS} ${source} ${copy}
            DEPENDS ${source} ${TEVROLIN_CP949_LITERALS}
            COMMENT "Writing the texts of ${relative} in CP949"
            VERBATIM)
        list(APPEND converted ${copy})
    endforeach()
    set(${out} ${converted} PARENT_SCOPE)
endfunction()

# Emscripten's tools run on node and look for their modules where Debian keeps them.
if(NOT DEFINED ENV{NODE_PATH} AND EXISTS /usr/share/nodejs)
    set(ENV{NODE_PATH} /usr/share/nodejs)
endif()
