# Warnings, sanitizers and the helpers every folder uses to declare its targets and tests.
option(KAVU_TESTS "Build the unit tests" ON)
option(KAVU_BENCHMARKS "Build the benchmarks" OFF)
option(KAVU_FUZZ "Build the libFuzzer targets (clang only)" OFF)
set(KAVU_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address;undefined or thread")

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-Wall -Wextra -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 at -O2 and above reports std::string concatenation as overlapping copies (GCC bug 105329).
    add_compile_options(-Wno-restrict)
endif()

if(KAVU_FUZZ)
    # Coverage for the libraries too, so the fuzzers see into the code they exercise.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(KAVU_SANITIZE)
    list(JOIN KAVU_SANITIZE "," _kavu_sanitizers)
    add_compile_options(-fsanitize=${_kavu_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${_kavu_sanitizers})
endif()

# kavu_library(NAME SOURCES... [DEPS ...]): one static library per source folder.
function(kavu_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_SOURCES)
        # A folder of headers only.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# Stand-ins for the platforms' native libraries are shared libraries that programs load by name at run
# time, never link; they all go to one folder that every test, benchmark and tool searches.
set(KAVU_NATIVE_DIR ${PROJECT_BINARY_DIR}/native)
add_custom_target(kavu_native_libraries)

# kavu_native_library(NAME SOURCES... [DEPS ...]): a loadable library, file name as the platform names it.
function(kavu_native_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${KAVU_NATIVE_DIR})
    add_dependencies(kavu_native_libraries ${name})
endfunction()

# kavu_loads_native_libraries(TARGET): the program finds the native stand-ins by name.
function(kavu_loads_native_libraries target)
    set_property(TARGET ${target} APPEND PROPERTY BUILD_RPATH ${KAVU_NATIVE_DIR})
    add_dependencies(${target} kavu_native_libraries)
endfunction()

# kavu_test(NAME SOURCES... [DEPS ...] [THREADED]): one GoogleTest binary, one process per test.
# THREADED tests are the ones CI also runs under ThreadSanitizer.
function(kavu_test name)
    if(NOT KAVU_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "THREADED" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    kavu_loads_native_libraries(${name})
    # One label per test: a list would be split into separate properties on its way to ctest.
    set(label unit)
    if(ARG_THREADED)
        set(label threaded)
    endif()
    gtest_discover_tests(${name} PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
endfunction()

# kavu_fuzzer(NAME SOURCES... [DEPS ...]): a libFuzzer target, built only with KAVU_FUZZ.
function(kavu_fuzzer name)
    if(NOT KAVU_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# kavu_benchmark(NAME SOURCES... [DEPS ...]): a Google Benchmark binary, built only with KAVU_BENCHMARKS.
function(kavu_benchmark name)
    if(NOT KAVU_BENCHMARKS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    kavu_loads_native_libraries(${name})
endfunction()
