#pragma once
// A polite "rate us" prompt with five stars. Four or five stars hand over to the store's in-app
// review (once ever: "RateUsShown"); one to three close it and, on a timer, bring it back after
// twice the delay. Opened by a menu button (isMenuRateUs) or after OpenWorldRateUsTime seconds.
#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Button;

class RateUsManager : public Component {
public:
    std::vector<Ref<Button>> starsObjects;  // stars 1 to 5
    Ref<Button> closeBtn;
    Ref<GameObject> localReviewPanel;
    Ref<GameObject> loadingImage;
    std::function<void()> OnFailedAction;
    bool isMenuRateUs = false;
    bool timeDoubled = false;
    float timeToShow = 180;

    static bool RateUsShown();  // the "RateUsShown" preference

    void Start() override;
    void OnStarClick(int index);
    void NoThanks();
    void DisableSelf();
    void ShowLocalRateUsScreen();
    void TimeScale();

private:
    void StartSteps();
    Routine ShowAfterDelay(float seconds);
    Routine CloseLater();
    void StartReviewFlow();
    bool pausedGame_ = false;  // the prompt stopped the game's time
};

}  // namespace orin
