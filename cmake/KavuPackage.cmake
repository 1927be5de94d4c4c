# The installed CMake package: find_package(Kavu CONFIG) gives the libraries as Kavu::<name>, each carrying
# C++20, its include path and its dependencies.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Headers install as <prefix>/include/kavu/sdk/..., so they keep the paths they are included by.
set(KAVU_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/kavu)
set(KAVU_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kavu)

# kavu_export(TARGET): a library of the package, Kavu::<TARGET without "kavu_">, installed with the
# headers of its HEADERS file set. kavu_library calls it; a library declared otherwise needs this one line.
function(kavu_export target)
    string(REGEX REPLACE "^kavu_" "" exported ${target})
    set_target_properties(${target} PROPERTIES EXPORT_NAME ${exported})
    add_library(Kavu::${exported} ALIAS ${target})
    if(KAVU_INSTALL)
        install(TARGETS ${target} EXPORT KavuTargets
            ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
            LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
            FILE_SET HEADERS DESTINATION ${KAVU_INSTALL_INCLUDEDIR})
    endif()
endfunction()

# After every folder: the export set and the package's config and version files.
function(kavu_install_package)
    if(NOT KAVU_INSTALL)
        return()
    endif()
    install(EXPORT KavuTargets NAMESPACE Kavu:: DESTINATION ${KAVU_INSTALL_CMAKEDIR})
    configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/KavuConfig.cmake.in
        ${PROJECT_BINARY_DIR}/KavuConfig.cmake INSTALL_DESTINATION ${KAVU_INSTALL_CMAKEDIR})
    # Before 1.0 a minor version may change the interface.
    write_basic_package_version_file(${PROJECT_BINARY_DIR}/KavuConfigVersion.cmake
        COMPATIBILITY SameMinorVersion)
    install(FILES ${PROJECT_BINARY_DIR}/KavuConfig.cmake ${PROJECT_BINARY_DIR}/KavuConfigVersion.cmake
        DESTINATION ${KAVU_INSTALL_CMAKEDIR})
endfunction()
