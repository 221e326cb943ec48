#pragma once
// The level selection's video offers: unlock all levels, all cars or everything after a few
// watched ads, free coins for one ad, and the next level opened for one ad.
namespace orin {
class GameObject;
class Text;
}  // namespace orin

namespace orin::content {

// `levelSelection` receives "UnlockNextLevel"; `coins` is the screen's balance label.
GameObject* BuildStoreOffers(GameObject* canvas, GameObject* levelSelection, Text* coins);

}  // namespace orin::content
