#include "stunt/bonus/enablaer_handler.h"

namespace orin {

void EnablaerHandler::OnEnable() {
    // A copy: a call may change the list (or disable this object) while it runs.
    auto calls = enableFunctions;
    for (auto& f : calls)
        if (f) f();
}

}  // namespace orin
