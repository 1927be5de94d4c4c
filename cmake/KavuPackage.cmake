# The installed CMake package: find_package(Kavu CONFIG) gives the libraries as Kavu::<name>, each carrying
# C++20, its include path and its dependencies; the drawing libraries come with the component "render"
# only, so that taking the SDK needs no graphics stack. pkg-config files serve builds without CMake.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Headers install as <prefix>/include/kavu/sdk/..., so they keep the paths they are included by.
set(KAVU_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/kavu)
set(KAVU_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kavu)
# The native stand-ins the editor backends load by name.
set(KAVU_INSTALL_NATIVEDIR ${CMAKE_INSTALL_LIBDIR}/kavu)

# kavu_export(TARGET [COMPONENT]): a library of the package, Kavu::<TARGET without "kavu_">, installed with
# the headers of its HEADERS file set, in the export set of its component (Kavu<Component>Targets) or the
# package's own. kavu_library calls it; a library declared otherwise needs this one line.
function(kavu_export target)
    set(component "${ARGN}")
    string(REGEX REPLACE "^kavu_" "" exported ${target})
    set_target_properties(${target} PROPERTIES EXPORT_NAME ${exported})
    add_library(Kavu::${exported} ALIAS ${target})
    if(KAVU_INSTALL)
        set(export_set KavuTargets)
        if(component)
            string(SUBSTRING ${component} 0 1 first)
            string(TOUPPER ${first} first)
            string(SUBSTRING ${component} 1 -1 rest)
            set(export_set Kavu${first}${rest}Targets)
            set_property(GLOBAL APPEND PROPERTY KAVU_COMPONENT_EXPORTS ${export_set})
        endif()
        install(TARGETS ${target} EXPORT ${export_set}
            ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
            LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
            FILE_SET HEADERS DESTINATION ${KAVU_INSTALL_INCLUDEDIR})
    endif()
endfunction()

# After every folder: the export sets, the package's config and version files, and the pkg-config files.
function(kavu_install_package)
    if(NOT KAVU_INSTALL)
        return()
    endif()
    install(EXPORT KavuTargets NAMESPACE Kavu:: DESTINATION ${KAVU_INSTALL_CMAKEDIR})
    get_property(component_exports GLOBAL PROPERTY KAVU_COMPONENT_EXPORTS)
    list(REMOVE_DUPLICATES component_exports)
    foreach(export_set IN LISTS component_exports)
        install(EXPORT ${export_set} NAMESPACE Kavu:: DESTINATION ${KAVU_INSTALL_CMAKEDIR})
    endforeach()
    configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/KavuConfig.cmake.in
        ${PROJECT_BINARY_DIR}/KavuConfig.cmake INSTALL_DESTINATION ${KAVU_INSTALL_CMAKEDIR})
    # Before 1.0 a minor version may change the interface.
    write_basic_package_version_file(${PROJECT_BINARY_DIR}/KavuConfigVersion.cmake
        COMPATIBILITY SameMinorVersion)
    install(FILES ${PROJECT_BINARY_DIR}/KavuConfig.cmake ${PROJECT_BINARY_DIR}/KavuConfigVersion.cmake
        DESTINATION ${KAVU_INSTALL_CMAKEDIR})
    kavu_install_pkg_config()
endfunction()

# kavu.pc: the SDK (Kavu::sdk and what it needs); kavu-sim.pc: the simulated world and the platform
# choice on top of it. The flags a sanitized build's libraries need go with them, and the pkg-config
# packages the folders name in the global property KAVU_PKG_CONFIG_REQUIRES.
function(kavu_install_pkg_config)
    get_property(requires GLOBAL PROPERTY KAVU_PKG_CONFIG_REQUIRES)
    list(JOIN requires " " KAVU_PC_REQUIRES)
    set(KAVU_PC_EXTRA_FLAGS "")
    if(KAVU_SANITIZE)
        set(KAVU_PC_EXTRA_FLAGS "-fsanitize=${_kavu_sanitizers}")
    endif()
    # The files find the prefix from where they lie, so the package may move.
    file(RELATIVE_PATH KAVU_PC_PREFIX_FROM_FILE /p/${CMAKE_INSTALL_LIBDIR}/pkgconfig /p)
    string(REGEX REPLACE "/$" "" KAVU_PC_PREFIX_FROM_FILE "${KAVU_PC_PREFIX_FROM_FILE}")
    set(KAVU_PC_NATIVE_RPATH "-Wl,-rpath,\${prefix}/${KAVU_INSTALL_NATIVEDIR}")
    if(KAVU_SANITIZE)
        string(APPEND KAVU_PC_NATIVE_RPATH " -Wl,--disable-new-dtags")
    endif()
    foreach(pc kavu kavu-sim)
        configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
        install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
    endforeach()
endfunction()
