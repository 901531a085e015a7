# add_converter(NAME SOURCE...): one of the two programs. Everything but main goes into the
# library NAME_core, so the tests can call the program's own operations; the program is
# main.cpp and usage.cpp of the calling folder beside it, both optimised as a whole.
function(add_converter name)
    add_library(${name}_core STATIC ${ARGN})
    target_include_directories(${name}_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name}_core PUBLIC runtime)
    add_executable(${name} main.cpp usage.cpp)
    target_link_libraries(${name} PRIVATE ${name}_core)
    optimise_whole_program(${name}_core ${name})
endfunction()
