/*
 * Holds the single LaunchOptions object, built on first use and shared by its callers.
 */
#include "platform/engine/launch_options.h"

namespace orin {
LaunchOptions& LaunchOptions::Get() {
    static LaunchOptions o;
    return o;
}
}  // namespace orin
