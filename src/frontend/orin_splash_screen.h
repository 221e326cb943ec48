#pragma once
// The splash: a progress bar with its percentage while the save file is read and the service
// objects of the scene start, then the next scene (the main menu) loads in the background.
#include <memory>

#include "core/game_enums.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class AsyncOperation;
class Image;
class Text;

class Orin_SplashScreen : public Component {
public:
    Scenes NextScene = Scenes::MainMenu;
    float WaitTime = 3.0f;  // game seconds on the splash
    Ref<Image> fillBar;
    Ref<Text> percentageText;

    void Start() override;
    void InitializeGame();
    Routine StartGame();

    const std::shared_ptr<AsyncOperation>& loadOperation() const { return async_; }

private:
    void ShowProgress(float fraction);
    std::shared_ptr<AsyncOperation> async_;
};

}  // namespace orin
