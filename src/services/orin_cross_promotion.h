#pragma once
// The studio's other games: CrossPromotionAdHandler shows one fixed game on a panel;
// Orin_CrossPromotion rotates a banner or frame through the list read once a run from the text
// resource "CrossPromotion/Developers/<list>" (XML entries with "name", "bundleid", "appid").
// A missing, broken or hostile list shows nothing and is logged; every address goes through the
// application's safe address opener.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/ui/sprite.h"

namespace orin {

class Button;
class Image;
class Text;

struct CrossPromotionEntry {
    std::string title;
    SpritePtr icon;
    std::string url;
};

class CrossPromotionAdHandler : public Component {
public:
    std::vector<CrossPromotionEntry> ads;
    int adIndexToShow = 0;
    bool hideOnRemoveAds = true;
    Ref<Image> iconHolder;
    Ref<Text> titleText;
    Ref<Button> urlOpenerBtn;

    void OnEnable() override;
    void Start() override;
    static void OpenURL(const std::string& url, const std::string& gamename);
};

enum class Promo : int { Banner = 0, Frame = 1 };
// The publisher storefront lists a build can read.
enum class Developr : int { OrinStudio = 0, OrinArcade = 1, OrinRacing = 2, OrinKids = 3, OrinPuzzle = 4 };
const char* ToString(Developr d);

struct Games {
    std::string Name;
    SpritePtr Icon;
    std::string BundleID;
    std::string AppID;
};

class Orin_CrossPromotion : public Component {
public:
    bool EnabePromotion = true;
    Developr Developr_ = Developr::OrinStudio;
    Promo PromoType = Promo::Frame;
    float RepeatRate = 5;
    Ref<GameObject> PromotionPanel, BannerPanel, FramePanel;
    Ref<Image> Icon_banner, Icon_frame;
    Ref<Text> Name_banner, Name_frame;
    std::string DeveloperFile;
    std::string promoLink, promoName;
    int index = 0;
    static std::vector<Games> PromoGames;
    static bool Initialized;

    void Start() override;
    void OpenPromoGame();
    void Rotate();
    // Reads a list document; entries without a name or with a bundle id that is not a plain
    // package name are skipped. False (and nothing read) for a document that is not a list.
    static bool ReadList(const std::string& xmlText, std::vector<Games>& out);
    // The game's icon: its picture resource when there is one, else a tile drawn from its name.
    static SpritePtr IconFor(const std::string& name, const std::string& bundleId);
    static Color IconColorFor(const std::string& name);
};

}  // namespace orin
