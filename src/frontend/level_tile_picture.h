#pragma once
// The picture of a level on its level-selection tile. Loaded when the tile is first switched on
// (the grid switches its tiles on a few at a time, so a long list never stalls one frame), and
// only then: a grid of a hundred levels reads its pictures as it shows them.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Image;

class LevelTilePicture : public Component {
public:
    Ref<Image> picture;    // shown once its picture has loaded
    std::string resource;  // "images/levels/career/level_07.png", under the data folder

    void OnEnable() override;
    bool loaded() const { return loaded_; }

private:
    bool tried_ = false;
    bool loaded_ = false;
};

}  // namespace orin
