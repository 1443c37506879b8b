# The desktop display's 60 Hz pacing behind monitors of other refresh rates.
if(TARGET tevrolin_platform_sdl)
    add_executable(bench_retrace_pacing ${CMAKE_CURRENT_SOURCE_DIR}/retrace_pacing.cpp)
    target_link_libraries(bench_retrace_pacing PRIVATE tevrolin_platform_sdl benchmark::benchmark)
endif()
