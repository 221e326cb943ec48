/*
 * Gives the masked object a RectTransform on waking if it lacks one.
 */
#include "platform/ui/rect_mask.h"

#include "platform/ui/rect_transform.h"

namespace orin {

void RectMask::Awake() { EnsureRectTransform(gameObject()); }

}  // namespace orin
