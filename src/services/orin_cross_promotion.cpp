/*
 * Promotes other games in two ways: CrossPromotionAdHandler fills a panel from one fixed entry,
 * and Orin_CrossPromotion steps through a list on a timer. The list is static and read by the
 * first component to run Start, so that component's settings choose the file for the others until
 * an engine reset. Each Rotate stores the link and name of the game on display, and OpenPromoGame
 * opens what was stored. Both ways end in CrossPromotionAdHandler::OpenURL, which reports a click
 * only after the address was accepted.
 */
#include "services/orin_cross_promotion.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "core/save_data.h"
#include "platform/engine/application.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/firebase_analytics.h"

namespace orin {

std::vector<Games> Orin_CrossPromotion::PromoGames;
bool Orin_CrossPromotion::Initialized = false;

namespace {
const bool kReset = [] {
    Engine::AddResetHook([] {
        Orin_CrossPromotion::PromoGames.clear();
        Orin_CrossPromotion::Initialized = false;
    });
    return true;
}();

// Upper limit for the whole output vector, so entries already in it when ReadList is called count
// too.
constexpr size_t kMaxGames = 50;

// A package name: letters, digits, '_' and '.', starting with a letter, not too long.
bool PlainBundleId(const std::string& id) {
    // The id is later joined to the store address unescaped, so characters such as '/', '?' and
    // '&' must not get in: "com.example.game1" passes, "1game" and "a?b" do not. The cast matters
    // because std::isalpha is undefined for negative char values.
    if (id.empty() || id.size() > 150 || !std::isalpha(static_cast<unsigned char>(id[0]))) return false;
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '.' && c != '_') return false;
    return true;
}

std::string ReadStorePagePrefix() {
    // The same setting the rest of the game opens its store pages with.
    if (auto text = Resources::LoadText("GameLinks")) {
        // With exceptions turned off, broken JSON gives a discarded value that is not an object,
        // so it falls through to the default prefix.
        auto j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_object() && j.contains("storePagePrefix") && j["storePagePrefix"].is_string())
            return j["storePagePrefix"].get<std::string>();
    }
    return "market://details?id=";
}

// Read once a run: the rotation asks for it every few seconds.
const std::string& StorePagePrefix() {
    // Lives for the whole process; the engine reset hook does not touch it.
    static const std::string prefix = ReadStorePagePrefix();
    return prefix;
}
}  // namespace

// The result is used as the last part of the list's resource path, so each name must match its
// list file.
const char* ToString(Developr d) {
    switch (d) {
        case Developr::OrinStudio: return "OrinStudio";
        case Developr::OrinArcade: return "OrinArcade";
        case Developr::OrinRacing: return "OrinRacing";
        case Developr::OrinKids: return "OrinKids";
        case Developr::OrinPuzzle: return "OrinPuzzle";
    }
    return "OrinStudio";
}

// ---- One fixed game ---------------------------------------------------------------------------

void CrossPromotionAdHandler::OnEnable() {
    if (hideOnRemoveAds && SaveData::Instance().RemoveAds) {
        gameObject()->SetActive(false);
        return;
    }
    adIndexToShow = 0;
}

void CrossPromotionAdHandler::Start() {
    // An empty ads list also stops here, since index 0 is not below size 0; the panel then keeps
    // its contents and the button gets no listener.
    if (adIndexToShow < 0 || adIndexToShow >= static_cast<int>(ads.size())) return;
    const CrossPromotionEntry& e = ads[static_cast<size_t>(adIndexToShow)];
    if (Image* i = iconHolder.get(); i && e.icon) i->sprite = e.icon;
    if (Text* t = titleText.get()) t->text = e.title;
    if (Button* b = urlOpenerBtn.get()) {
        // Copied so that the listener does not point into ads, which may change before the button
        // is pressed.
        std::string url = e.url, title = e.title;
        b->onClick.AddListener([url, title] { CrossPromotionAdHandler::OpenURL(url, title); });
    }
}

void CrossPromotionAdHandler::OpenURL(const std::string& url, const std::string& gamename) {
    if (!Application::OpenURL(url)) return;  // refused addresses are logged by the opener
    // The title is joined on without a separator: "Racer" is sent as "game_nameRacer".
    FirebaseAnalytics::Event("cp_icon_click", "cp_icon_click", "game_name" + gamename);
}

// ---- The rotating promotion -------------------------------------------------------------------

bool Orin_CrossPromotion::ReadList(const std::string& xmlText, std::vector<Games>& out) {
    pugi::xml_document doc;
    // No entity expansion beyond the XML basics, no external documents: pugixml reads none.
    auto result = doc.load_buffer(xmlText.data(), xmlText.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        Log::Warning(std::string("Cross promotion: the list is not XML (") + result.description() + ")");
        return false;
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        Log::Warning("Cross promotion: the list is empty");
        return false;
    }
    for (pugi::xml_node n : root.children()) {
        // Passes over comments and other nodes that are not elements.
        if (n.type() != pugi::node_element) continue;
        // An attribute that is absent reads as an empty string. A missing name or bundle id is
        // therefore caught by the test below, while a missing appid is accepted and stored empty.
        std::string name = n.attribute("name").as_string();
        std::string bundle = n.attribute("bundleid").as_string();
        std::string app = n.attribute("appid").as_string();
        if (name.empty() || name.size() > 60 || !PlainBundleId(bundle)) {
            Log::Warning("Cross promotion: skipped an entry without a name or with an odd bundle id");
            continue;
        }
        if (out.size() >= kMaxGames) break;
        // The icon stays null here; Start fills it in after the whole list has been read.
        out.push_back({name, nullptr, bundle, app});
    }
    return true;
}

SpritePtr Orin_CrossPromotion::IconFor(const std::string& name, const std::string& bundleId) {
    // "CrossPromotion/Icons/<list>/<bundle id>.png" when shipped; otherwise a rounded tile that
    // IconColorFor tints (the list itself carries no pictures).
    (void)name;
    (void)bundleId;
    // The shape is the same for every game; the tint is what tells them apart.
    return Sprites::RoundedRect(18);
}

Color Orin_CrossPromotion::IconColorFor(const std::string& name) {
    static const Color kColors[] = {Color::RGB255(0, 150, 199), Color::RGB255(255, 140, 105), Color::RGB255(46, 196, 120),
                                    Color::RGB255(140, 82, 230), Color::RGB255(255, 176, 32)};
    size_t h = 0;
    // The colour depends on the name alone, so a game keeps it wherever it stands in the list.
    // "AB" gives 65, then 65 * 31 + 66 = 2081, and 2081 % 5 = 1 picks the second colour. Overflow
    // on long names just wraps, as the type is unsigned.
    for (unsigned char c : name) h = h * 31 + c;
    return kColors[h % std::size(kColors)];
}

void Orin_CrossPromotion::Start() {
    (void)kReset;
    if (!Initialized) {
        // Set before the read, so a missing or broken list is not tried again by the next
        // component.
        Initialized = true;
        std::string file = DeveloperFile.empty() ? std::string("CrossPromotion/Developers/") + ToString(Developr_) : DeveloperFile;
        auto text = Resources::LoadText(file);
        if (!text) Log::Warning("Cross promotion: no list " + file);
        else if (ReadList(*text, PromoGames))
            for (auto& g : PromoGames) g.Icon = IconFor(g.Name, g.BundleID);
    }
    if (!EnabePromotion || PromoGames.empty()) {
        if (GameObject* p = PromotionPanel.get()) p->SetActive(false);
        return;
    }
    if (GameObject* p = PromotionPanel.get()) p->SetActive(true);
    // PromoType has two values, so exactly one of the two panels is switched on.
    if (GameObject* f = FramePanel.get()) f->SetActive(PromoType == Promo::Frame);
    if (GameObject* b = BannerPanel.get()) b->SetActive(PromoType == Promo::Banner);
    // The first game appears after one second, then the next every RepeatRate seconds.
    InvokeRepeating("Rotate", [this] { Rotate(); }, 1.0f, RepeatRate);
}

void Orin_CrossPromotion::Rotate() {
    if (PromoGames.empty()) return;
    // The index is public and the list is shared, so an index that no longer fits starts again
    // from the first game.
    if (index < 0 || index >= static_cast<int>(PromoGames.size())) index = 0;
    const Games& g = PromoGames[static_cast<size_t>(index)];
    if (PromoType == Promo::Banner) {
        if (Image* i = Icon_banner.get(); i && g.Icon) {
            i->sprite = g.Icon;
            i->color = IconColorFor(g.Name);
        }
        promoName = g.Name;
        if (Text* t = Name_banner.get()) t->text = g.Name;
    } else {
        if (Image* i = Icon_frame.get(); i && g.Icon) {
            i->sprite = g.Icon;
            i->color = IconColorFor(g.Name);
        }
        promoName = g.Name;
        if (Text* t = Name_frame.get()) t->text = g.Name;
    }
    promoLink = StorePagePrefix() + g.BundleID;
    // From here on index names the next game, not the one on display, which is why link and name
    // are kept separately. Three games give 0, 1, 2, 0. The empty check at the top keeps the
    // modulus from being zero.
    index = (index + 1) % static_cast<int>(PromoGames.size());
}

void Orin_CrossPromotion::OpenPromoGame() {
    // Covers a tap that comes before the first Rotate has set a link.
    if (promoLink.empty()) return;
    CrossPromotionAdHandler::OpenURL(promoLink, promoName);
}

}  // namespace orin
