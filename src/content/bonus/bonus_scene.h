#pragma once
// The bonus run's scene, "BonusLevel": the course from data/levels/bonus, the hangar the car
// drives out of, the prize platforms, the opening cut scene, the start countdown, the finish
// cameras, the bonus manager and the screens. It registers itself at start-up;
// RegisterBonusScene does it again (tests, after a reset of the scene list).
namespace orin {

constexpr const char* kBonusSceneName = "BonusLevel";
void RegisterBonusScene();

}  // namespace orin
