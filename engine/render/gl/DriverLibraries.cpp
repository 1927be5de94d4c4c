/*
 * Walks the libraries mapped into the process and marks the named ones so that a later dlclose
 * leaves them mapped.
 */
#include "engine/render/gl/DriverLibraries.h"

#include <dlfcn.h>
#include <link.h>

#include <cstddef>

void DriverLibraries::KeepLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero continues the walk; another value would end it.
            return 0;
        },
        nullptr);
}
