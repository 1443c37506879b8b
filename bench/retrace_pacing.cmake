# The desktop display's 60 Hz pacing behind monitors of other refresh rates.
if(TARGET SDL2::SDL2)
    add_executable(bench_retrace_pacing ${CMAKE_CURRENT_SOURCE_DIR}/retrace_pacing.cpp
        ${CMAKE_SOURCE_DIR}/platform/sdl/sdl_pacing.cpp)
    target_include_directories(bench_retrace_pacing PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(bench_retrace_pacing PRIVATE SDL2::SDL2 benchmark::benchmark)
endif()
