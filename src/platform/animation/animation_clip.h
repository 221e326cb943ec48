#pragma once
// Key-framed motion of objects: a clip moves and turns an object and, by path, its children
// along timed poses; a controller is a set of named clips (its states). Built by code or from
// level data (a camera flight is one clip of world poses).
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace orin {

class GameObject;

struct PoseKey {
    float time = 0;  // seconds from the start of the clip
    Vec3 position;
    Quat rotation;
};

struct AnimationTrack {
    std::string path;             // child path under the animated object ("a/b"); empty: the object
    std::vector<PoseKey> keys;    // in time order
    bool animatePosition = true;
    bool animateRotation = true;
    bool worldSpace = false;      // keys are world poses (flights), else local to the parent
    bool smooth = true;           // curve through the positions and ease the turns; else straight
};

struct AnimationClip {
    std::string name;
    bool loop = false;
    std::string speedParameter;  // float parameter of the player multiplying the speed (optional)
    std::vector<AnimationTrack> tracks;

    float length() const;
    // Puts every track's object at its pose at time t (clamped to the clip).
    void Sample(GameObject& root, float t) const;
    // Pose of one track at time t.
    static PoseKey Evaluate(const AnimationTrack& track, float t);
};

struct AnimationController {
    std::string name;
    std::vector<AnimationClip> states;
    std::string defaultState;  // played when the player is enabled; empty: waits for Play

    const AnimationClip* Find(const std::string& state) const;

    // One looping state of world poses for the object itself: camera flights.
    static std::shared_ptr<AnimationController> Flight(const std::string& name, const std::string& state,
                                                       std::vector<PoseKey> keys, bool loop);
};

}  // namespace orin
