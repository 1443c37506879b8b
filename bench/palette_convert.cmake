# The desktop display's palette conversion against SDL's own 8-bit to ARGB8888 blit.
if(TARGET SDL2::SDL2)
    add_executable(bench_palette_convert ${CMAKE_CURRENT_SOURCE_DIR}/palette_convert.cpp
        ${CMAKE_SOURCE_DIR}/platform/sdl/sdl_palette_convert.cpp)
    target_include_directories(bench_palette_convert PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(bench_palette_convert PRIVATE SDL2::SDL2 benchmark::benchmark)
endif()
