# The optimised builds of the programs and the code they link are compiled for speed across
# files: a line passes through many small operations of the runtime and the program (read, trim,
# classify, convert, print), and link-time optimisation folds them into the conversion loops.
# Only with GCC, where this is checked to work; the Debug, sanitizer and fuzz builds are left as
# they are.
include(CheckIPOSupported)
check_ipo_supported(RESULT supported LANGUAGES CXX)
set(whole_program_supported ${supported} CACHE INTERNAL "link-time optimisation works here")

# optimise_whole_program(TARGET...): the targets get link-time optimisation and -O3 in the
# optimised build types.
function(optimise_whole_program)
    if(NOT whole_program_supported OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        return()
    endif()
    foreach(target ${ARGN})
        set_target_properties(${target} PROPERTIES
            INTERPROCEDURAL_OPTIMIZATION_RELEASE TRUE
            INTERPROCEDURAL_OPTIMIZATION_RELWITHDEBINFO TRUE)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:-O3>)
    endforeach()
endfunction()
