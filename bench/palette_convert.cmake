# The desktop display's palette conversion against SDL's own 8-bit to ARGB8888 blit, on a
# frame the real game draws through the headless backend and on a frame of noise, at 1x and
# scaled to a 1920 x 1080 surface against filling each block pixel by pixel.
if(TARGET tevrolin_platform_sdl)
    add_executable(bench_palette_convert ${CMAKE_CURRENT_SOURCE_DIR}/palette_convert.cpp)
    target_link_libraries(bench_palette_convert PRIVATE tevrolin_test_support
        tevrolin_palette_convert SDL2::SDL2 benchmark::benchmark)
    add_dependencies(bench_palette_convert data)
endif()
