#pragma once
// The main menu's extra windows: the daily reward calendar, the star rating prompt and the
// "more games" window with the studio's other games.
#include <functional>

namespace orin {
class GameObject;
class Orin_DailyRewards;
class RateUsManager;
}  // namespace orin

namespace orin::content {

struct MenuExtras {
    Orin_DailyRewards* daily = nullptr;
    GameObject* dailyRoot = nullptr;  // shows and hides the calendar
    RateUsManager* rateUs = nullptr;
    GameObject* moreGamesRoot = nullptr;
    GameObject* featuredTile = nullptr;  // a menu element: the menu puts it under its windows
};

// Built on the menu's screen root; the calendar opens by itself when a reward is due, the rating
// prompt after a while on the menu, the "more games" window from the featured game tile.
// `onAllGames` opens the studio's store page (the "more games" window's last button).
MenuExtras BuildMenuExtras(GameObject* canvas, std::function<void()> onAllGames);

}  // namespace orin::content
