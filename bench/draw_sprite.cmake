# DrawSprite against a per-pixel loop and SDL's colour-keyed blits, so it needs SDL itself.
find_package(SDL2 QUIET)
if(SDL2_FOUND)
    add_executable(bench_draw_sprite ${CMAKE_CURRENT_SOURCE_DIR}/draw_sprite.cpp)
    target_link_libraries(bench_draw_sprite PRIVATE tevrolin_test_support benchmark::benchmark
        SDL2::SDL2)
endif()
