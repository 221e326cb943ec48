/*
 * Numbers objects from 1 and creates the token that Ref watches.
 */
#include "platform/engine/object.h"

#include <atomic>

namespace orin {

namespace {
std::atomic<uint64_t> g_nextId{1};
}

Object::Object() : id_(g_nextId++), alive_(std::make_shared<const char>(0)) {}
Object::~Object() = default;

}  // namespace orin
