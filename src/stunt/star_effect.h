#pragma once
// The result panel's stars: the first N of three stars light up one after another with a pop.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {

class Image;

class StarEffect : public Component {
public:
    std::vector<Ref<Image>> stars;
    Color litColor = Color::RGB255(255, 198, 41);
    Color unlitColor = Color::RGB255(60, 70, 100);
    float interval = 0.35f;  // real seconds between two stars
    int shown = 0;           // stars lit by the last Play

    void Play(int count);

private:
    Routine LightStars(int count);
};

}  // namespace orin
