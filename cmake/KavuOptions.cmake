# Warnings, sanitizers and the helpers every folder uses to declare its targets and tests.
# Taken into another project with add_subdirectory, the tree builds its libraries only, without -Werror;
# each option can still be turned on from there.
option(KAVU_TESTS "Build the unit tests" ${PROJECT_IS_TOP_LEVEL})
option(KAVU_APPS "Build the demo and the tools" ${PROJECT_IS_TOP_LEVEL})
option(KAVU_BENCHMARKS "Build the benchmarks" OFF)
option(KAVU_THREADED_ONLY "Build only the threaded tests (the ThreadSanitizer build)" OFF)
option(KAVU_FUZZ "Build the libFuzzer targets (clang only)" OFF)
option(KAVU_WARNINGS_AS_ERRORS "Build with -Werror" ${PROJECT_IS_TOP_LEVEL})
option(KAVU_INSTALL "Add the install rules of the libraries, headers and CMake package" ${PROJECT_IS_TOP_LEVEL})
set(KAVU_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address;undefined or thread")

# The libraries carry C++20 to whoever links them (kavu_library); these settings hold for this tree's own
# directories only, never for a project that adds it.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-Wall -Wextra)
if(KAVU_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
    # The Java classes of add_jar alike.
    set(CMAKE_JAVA_COMPILE_FLAGS -Xlint:all -Werror)
endif()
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

# kavu_folder_needs(MESSAGE CONDITION...): the rest of the folder needs what CONDITION (an if() condition)
# says was found. Without it this tree's own demo and tests stop the configuration with MESSAGE, while a
# project that takes the tree for the SDK alone goes without the folder. A macro, so that its return()
# leaves the folder.
macro(kavu_folder_needs message)
    if(NOT (${ARGN}))
        if(KAVU_APPS OR KAVU_TESTS)
            message(FATAL_ERROR "${message}")
        endif()
        return()
    endif()
endmacro()

# kavu_library(NAME SOURCES... [DEPS ...] [COMPONENT NAME]): one static library per source folder, with the
# headers of that folder and of its sub-folders that hold no library of their own. It is part of the CMake
# package as Kavu::<NAME without "kavu_"> (see kavu_export), an alias of the same name in the tree; with
# a COMPONENT, only for those who ask for that component. Taken by another project with add_subdirectory,
# a library is built only when something there links it.
function(kavu_library name)
    cmake_parse_arguments(ARG "" "COMPONENT" "SOURCES;DEPS" ${ARGN})
    if(ARG_SOURCES)
        add_library(${name} STATIC ${ARG_SOURCES})
        set(scope PUBLIC)
    else()
        # A folder of headers only.
        add_library(${name} INTERFACE)
        set(scope INTERFACE)
    endif()
    kavu_folder_headers(headers)
    target_sources(${name} ${scope} FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR} FILES ${headers})
    target_include_directories(${name} ${scope}
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<INSTALL_INTERFACE:${KAVU_INSTALL_INCLUDEDIR}>)
    target_compile_features(${name} ${scope} cxx_std_20)
    target_link_libraries(${name} ${scope} ${ARG_DEPS})
    if(KAVU_SANITIZE)
        # A sanitized library needs the sanitizer's runtime wherever it is linked, here or in an application
        # on the installed package, which is then checked alike.
        target_compile_options(${name} ${scope} -fsanitize=${_kavu_sanitizers})
        target_link_options(${name} ${scope} -fsanitize=${_kavu_sanitizers})
    endif()
    if(NOT PROJECT_IS_TOP_LEVEL)
        set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
    endif()
    kavu_export(${name} ${ARG_COMPONENT})
endfunction()

# kavu_folder_headers(VAR): the headers under the current folder, less those under the folders of the
# libraries declared before it (KAVU_FOLDERS puts sdk/client/protocol before sdk/client). Other sub-folders'
# headers are its own, like those of the native stand-ins that sim's headers include.
function(kavu_folder_headers var)
    file(GLOB_RECURSE candidates CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    get_property(library_dirs GLOBAL PROPERTY KAVU_LIBRARY_DIRS)
    set(headers "")
    foreach(header IN LISTS candidates)
        set(own TRUE)
        foreach(dir IN LISTS library_dirs)
            string(FIND "${header}" "${dir}/" at)
            if(at EQUAL 0)
                set(own FALSE)
            endif()
        endforeach()
        if(own)
            list(APPEND headers ${header})
        endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY KAVU_LIBRARY_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
    set(${var} ${headers} PARENT_SCOPE)
endfunction()

# Stand-ins for the platforms' native libraries are shared libraries that programs load by name at run
# time, never link; they all go to one folder that every test, benchmark and tool searches.
set(KAVU_NATIVE_DIR ${PROJECT_BINARY_DIR}/native)
add_custom_target(kavu_native_libraries)

# kavu_native_library(NAME SOURCES... [DEPS ...] [INSTALLED]): a loadable library, file name as the
# platform names it. INSTALLED ones go with the package, into KAVU_INSTALL_NATIVEDIR.
function(kavu_native_library name)
    cmake_parse_arguments(ARG "INSTALLED" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${KAVU_NATIVE_DIR})
    add_dependencies(kavu_native_libraries ${name})
    if(NOT PROJECT_IS_TOP_LEVEL)
        set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
    endif()
    if(ARG_INSTALLED AND KAVU_INSTALL)
        install(TARGETS ${name} LIBRARY DESTINATION ${KAVU_INSTALL_NATIVEDIR})
    endif()
endfunction()

# kavu_finds_native_libraries(TARGET): whatever links the library TARGET finds the native stand-ins by name,
# in the build tree or where the package installed them: the run path goes with it.
function(kavu_finds_native_libraries target)
    target_link_options(${target} INTERFACE
        "$<BUILD_INTERFACE:LINKER:-rpath,${KAVU_NATIVE_DIR}>"
        "$<INSTALL_INTERFACE:LINKER:-rpath,$<INSTALL_PREFIX>/${KAVU_INSTALL_NATIVEDIR}>")
    if(KAVU_SANITIZE)
        # The sanitizers' runtimes make the dlopen: only an old-style RPATH holds for it.
        target_link_options(${target} INTERFACE LINKER:--disable-new-dtags)
    endif()
    add_dependencies(${target} kavu_native_libraries)
endfunction()

# kavu_loads_native_libraries(TARGET): the program finds the native stand-ins by name. The path is an
# old-style RPATH, which the loader also searches for loads made from other objects: the sanitizers'
# runtimes make every dlopen on the program's behalf.
function(kavu_loads_native_libraries target)
    set_property(TARGET ${target} APPEND PROPERTY BUILD_RPATH ${KAVU_NATIVE_DIR})
    target_link_options(${target} PRIVATE -Wl,--disable-new-dtags)
    add_dependencies(${target} kavu_native_libraries)
endfunction()

# kavu_test(NAME SOURCES... [DEPS ...] [ENVIRONMENT VAR=value...] [THREADED] [DBUS]): one GoogleTest binary,
# one process per test. THREADED tests are the ones CI also runs under ThreadSanitizer. DBUS tests start
# private buses (tests/support/PrivateBus.h) and carry the D-Bus libraries' sanitizer suppressions.
function(kavu_test name)
    if(NOT KAVU_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "THREADED;DBUS" "" "SOURCES;DEPS;ENVIRONMENT" ${ARGN})
    if(ARG_DBUS)
        list(APPEND ARG_DEPS kavu_test_bus kavu_dbus_suppressions)
    endif()
    if(KAVU_THREADED_ONLY AND NOT ARG_THREADED)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    kavu_loads_native_libraries(${name})
    # One label per test: a list would be split into separate properties on its way to ctest.
    set(label unit)
    if(ARG_THREADED)
        set(label threaded)
    endif()
    set(environment)
    if(ARG_ENVIRONMENT)
        set(environment ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
    gtest_discover_tests(${name} PROPERTIES LABELS ${label} ${environment} DISCOVERY_TIMEOUT 60)
endfunction()

# kavu_fuzzer(NAME SOURCES... [DEPS ...] [CORPUS DIR]): a libFuzzer target, built only with KAVU_FUZZ, with
# its seed corpus (default: corpus/ beside its source). The kavu_fuzzers target builds every one, and
# fuzzers.txt in the build tree lists each with its corpus, one "BINARY CORPUS" a line, for scripts/fuzz.
if(KAVU_FUZZ)
    add_custom_target(kavu_fuzzers)
endif()
function(kavu_fuzzer name)
    if(NOT KAVU_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_CORPUS)
        set(ARG_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    kavu_loads_native_libraries(${name})
    add_dependencies(kavu_fuzzers ${name})
    set_property(GLOBAL APPEND_STRING PROPERTY KAVU_FUZZER_LIST "$<TARGET_FILE:${name}> ${ARG_CORPUS}\n")
endfunction()

# After every folder of fuzzers: the list scripts/fuzz runs.
function(kavu_write_fuzzer_list)
    get_property(list GLOBAL PROPERTY KAVU_FUZZER_LIST)
    file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/fuzzers.txt CONTENT "${list}")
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
