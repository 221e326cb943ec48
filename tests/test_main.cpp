// The suite's entry point. It gives every test the quiet, repeatable surroundings the suite is
// written for (no sound device, two raster threads) unless the caller chose otherwise, so a bare
// `ctest` or a single test binary run behaves as the test scripts do.
//
// Under the address sanitizer it also keeps Mesa's software driver loaded to the end of the run:
// the driver keeps memory until the process exits, and those blocks are only recognisable (and
// suppressed by tests/lsan.supp) while the driver's frames still have a module name.
#include <gtest/gtest.h>

#include <cstdlib>

#if defined(ORIN_SANITIZE_BUILD)
#include <dlfcn.h>

extern "C" {
// Read by the sanitizer runtimes before main; an LSAN_OPTIONS / UBSAN_OPTIONS in the environment
// is applied on top of these.
const char* __lsan_default_options() { return "suppressions=" ORIN_LSAN_SUPPRESSIONS ":print_suppressions=0"; }
const char* __ubsan_default_options() { return "print_stacktrace=1"; }
}

namespace {
void KeepGraphicsDriverLoaded() {
    static const char* const kDriverLibraries[] = {
        "libEGL_mesa.so.0",
        "libGLX_mesa.so.0",
        "libglapi.so.0",
        "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
        "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so",
        "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
        "/usr/lib/aarch64-linux-gnu/dri/kms_swrast_dri.so",
    };
    for (const char* lib : kDriverLibraries) {
        // RTLD_NODELETE: a later dlclose by the GL loader leaves the library mapped. A missing
        // library is simply skipped (another distribution lays them out differently).
        (void)dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
}
}  // namespace
#endif

int main(int argc, char** argv) {
    setenv("ALSOFT_DRIVERS", "null", /*overwrite=*/0);
    setenv("LP_NUM_THREADS", "2", /*overwrite=*/0);
#if defined(ORIN_SANITIZE_BUILD)
    KeepGraphicsDriverLoaded();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
