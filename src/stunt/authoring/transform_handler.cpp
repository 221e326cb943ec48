/*
 * Turns this object's children into three parallel lists and back: index i in each list belongs to
 * the same child. Positions and rotations are taken in world space and scales in local space, and
 * CreateObjects hands them back in that form. The count set by recording also limits how many
 * pieces are created or deleted, so recording comes first.
 */
#include "stunt/authoring/transform_handler.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace orin {

void TransformHandler::GetTransformValues() {
    objectsCount = transform().childCount();
    Log::Info("numberOfChilds : " + std::to_string(objectsCount));
    // Emptied in place rather than replaced, since a saved entry holds these same lists.
    childPosition->clear();
    childRotation->clear();
    childScale->clear();
    for (Transform* child : transform().children()) {
        childPosition->push_back(child->position());
        childRotation->push_back(child->rotation());
        childScale->push_back(child->localScale());
    }
}

// Also empties the lists of an entry already saved from this group.
void TransformHandler::ResetTransformValues() {
    objectsCount = 0;
    childPosition->clear();
    childRotation->clear();
    childScale->clear();
}

void TransformHandler::SetLevelData() {
    if (!LevelDataScriptable) {
        Log::Error("No layout record to save into on " + gameObject()->name);
        return;
    }
    levelData->levelObject = Object;
    levelData->levelObjectPositions = childPosition;
    levelData->levelObjectRotations = childRotation;
    levelData->levelObjectScales = childScale;
    LevelDataScriptable->levelData.push_back(levelData);
    Log::Info("Data Saved Successfully");
}

void TransformHandler::ClearSavedData() {
    if (!LevelDataScriptable || LevelDataScriptable->levelData.empty()) {
        Log::Info("No Data To Clear");
        return;
    }
    auto& list = LevelDataScriptable->levelData;
    auto it = std::find(list.begin(), list.end(), levelData);
    if (it != list.end()) list.erase(it);
}

void TransformHandler::CreateObjects() {
    if (isObjectsCreated) {
        Log::Info("Objects Already Created");
        return;
    }
    isObjectsCreated = true;
    // The smallest of the four sizes keeps each index in range if the lists and the count
    // disagree.
    size_t n = std::min({static_cast<size_t>(std::max(0, objectsCount)), childPosition->size(), childRotation->size(),
                         childScale->size()});
    for (size_t i = 0; i < n; ++i) {
        GameObject* copy = Templates::Instantiate(Object, (*childPosition)[i], (*childRotation)[i], gameObject());
        if (copy) copy->transform().SetLocalScale((*childScale)[i]);
    }
}

void TransformHandler::DeleteObjects() {
    if (objectsCount <= 0) {
        Log::Info("No Object To Delete");
        return;
    }
    int n = std::min(objectsCount, transform().childCount());
    // Gathered first, so destroying one cannot shift the child indices still to be read.
    std::vector<GameObject*> doomed;
    for (int i = 0; i < n; ++i) doomed.push_back(transform().GetChild(i)->gameObject());
    for (GameObject* g : doomed) GameObject::Destroy(g);
    isObjectsCreated = false;
}

}  // namespace orin
