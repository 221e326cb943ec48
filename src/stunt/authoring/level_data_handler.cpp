/*
 * Copies gate and ramp transforms from the scene into a shared LevelsData. A gate overwrites its
 * single record, while each direct child of a ramp parent is appended to the list for that type.
 */
#include "stunt/authoring/level_data_handler.h"

#include "platform/engine/game_object.h"

namespace orin {

void LevelDataHandler::CopyValues(const Transform& from, MyTransform& to) { to = MyTransform::From(from); }

void LevelDataHandler::Start() {
    if (readParent) ReadValuesFromScene();
}

void LevelDataHandler::ReadValuesFromScene() {
    if (!levelData) return;
    if (startPoint) CopyValues(startPoint->transform(), levelData->startPointData);
    if (finishPoint) CopyValues(finishPoint->transform(), levelData->finishPointData);
    // Each parent is paired with a pointer to its list inside levelData, so the pushes below
    // change the shared record itself. Another ramp type needs its own pair here.
    const std::pair<GameObject*, std::vector<MyTransform>*> ramps[] = {
        {ramp1Parent.get(), &levelData->ramp1Data},   {ramp2Parent.get(), &levelData->ramp2Data},
        {ramp3Parent.get(), &levelData->ramp3Data},   {ramp6Parent.get(), &levelData->ramp6Data},
        {ramp8Parent.get(), &levelData->ramp8Data},   {ramp13Parent.get(), &levelData->ramp13Data},
        {ramp18Parent.get(), &levelData->ramp18Data},
    };
    for (auto& [parent, list] : ramps) {
        if (!parent) continue;
        for (Transform* child : parent->transform().children()) list->push_back(MyTransform::From(*child));
    }
}

}  // namespace orin
