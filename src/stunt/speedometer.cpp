/*
 * Looks up the source label once at start, then copies its text in LateUpdate, after the frame's
 * Update calls have had their chance to change it.
 */
#include "stunt/speedometer.h"

#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace orin {

void Speedometer::Start() {
    if (!speedLabel) speedLabel = GetComponent<Text>();
    if (GameObject* label = GameObject::Find("KMH Label")) KMHLabel = label->GetComponent<Text>();
    showSpeed = static_cast<bool>(KMHLabel);
}

void Speedometer::LateUpdate() {
    if (showSpeed && KMHLabel && speedLabel) speedLabel->text = KMHLabel->text;
}

}  // namespace orin
