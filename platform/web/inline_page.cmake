# Writes the page with its style sheet and scripts inside it, since each file a browser
# fetches on its own waits for a connection of its own before the program's files can load:
#   cmake -DPAGE=index.html -DOUT=out.html -DCSS=a.css "-DSCRIPTS=a.js;b.js" -P inline_page.cmake
# Each file replaces the element that names it; one the page does not name is an error.
file(READ ${PAGE} page)
function(inline element replacement)
    string(FIND "${page}" "${element}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${PAGE} has no ${element}")
    endif()
    string(REPLACE "${element}" "${replacement}" inlined "${page}")
    set(page "${inlined}" PARENT_SCOPE)
endfunction()
get_filename_component(css_name ${CSS} NAME)
file(READ ${CSS} css)
inline("<link rel=\"stylesheet\" href=\"${css_name}\">" "<style>\n${css}</style>")
foreach(script ${SCRIPTS})
    get_filename_component(name ${script} NAME)
    file(READ ${script} text)
    # A script that held its closing tag would end early inside the page.
    string(FIND "${text}" "</script" closing)
    if(NOT closing EQUAL -1)
        message(FATAL_ERROR "${script} holds </script and cannot go inside the page")
    endif()
    inline("<script src=\"${name}\"></script>" "<script>\n${text}</script>")
endforeach()
file(WRITE ${OUT} "${page}")
