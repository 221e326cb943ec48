/*
 * Dresses a car model in its stored look or its factory look. Setup and OnEnable both lead to
 * ApplyStoredLook, which chooses pictures, colour and wheel and passes them to ApplyPictures,
 * ChangeBodyColor and ChangeWheel. Body changes go through a single cloned material held in
 * bodyMat; until FindBodyMaterial has found one, pictures and colours are dropped without an
 * error. Saving and resetting also involve the shared TexturePainter, but only while this car is
 * its target.
 */
#include "frontend/customization/vehicle_customizer.h"

#include <algorithm>
#include <cctype>

#include "core/save_data.h"
#include "frontend/customization/paint_pictures.h"
#include "frontend/customization/texture_painter.h"
#include "platform/engine/game_object.h"
#include "platform/engine/templates.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "stunt/vehicle_list.h"

namespace orin {

namespace {
bool NamedBody(const std::string& name) {
    std::string lower = name;
    // Taking unsigned char matters: std::tolower is undefined for negative values, which a plain
    // char can hold. "CarBody_01" becomes "carbody_01" and matches.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("body") != std::string::npos;
}
}  // namespace

void VehicleCustomizer::FindBodyMaterial() {
    // Later calls keep the first match, so callers may repeat this freely without cloning again.
    if (bodyMat) return;
    for (MeshRenderer* r : GetComponentsInChildren<MeshRenderer>(true)) {
        for (auto& m : r->materials) {
            if (!m || !NamedBody(m->name)) continue;
            // Its own copy: the shared material paints every other copy of the car.
            m = m->Clone();
            // The renderer's slot and bodyMat now share one clone, so whatever is later set on
            // bodyMat shows on the model.
            bodyMat = m;
            bodyRenderer = r;
            return;
        }
    }
}

void VehicleCustomizer::Setup(int vehicle, Color defaultColor) {
    vehicleId = vehicle;
    defaultBodyColor = defaultColor;
    // The folder derives from the object's name, and must be set before ApplyStoredLook reads
    // pictures from it.
    std::string folder = PaintPictures::FolderFor(gameObject()->name).string();
    myPaintedMainTexturePath = folder;
    myPaintedMaskTexturePath = folder;
    FindBodyMaterial();
    // An inactive model is left alone here; OnEnable applies the look once it is switched on.
    if (gameObject()->activeInHierarchy()) ApplyStoredLook();
}

void VehicleCustomizer::OnEnable() {
    // OnEnable can run before Setup; the id is still -1 then and there is no record to read.
    if (vehicleId >= 0) ApplyStoredLook();
}

void VehicleCustomizer::ApplyStoredLook() {
    FindBodyMaterial();
    if (!useStoredLook) {
        ShowFactoryLook();
        return;
    }
    PaintJob job = PaintPictures::Load(myPaintedMainTexturePath);
    myPaintedMainTexture = job.body;
    myPaintedMaskTexture = job.mask;
    if (job.empty()) ApplyPictures(defaultBodyMainTexture, defaultBodyMaskTexture);
    else ApplyPictures(job.body, job.mask);

    Color color = defaultBodyColor;
    const SaveData& save = SaveData::Instance();
    // The save may hold fewer records than there are vehicles; without one, the default colour and
    // the model's own wheels are used.
    const bool saved = vehicleId >= 0 && static_cast<size_t>(vehicleId) < save.players.size();
    if (saved) {
        Color parsed;
        const std::string& text = save.players[static_cast<size_t>(vehicleId)].BodyColor;
        // Text of another length, or text that does not parse, keeps the default colour.
        if (text.size() == 9 && ParseHexColor(text, parsed)) color = parsed;
    }
    ChangeBodyColor(color);
    ChangeWheel(saved ? save.players[static_cast<size_t>(vehicleId)].SelectedWheelIndex : -1);
}

void VehicleCustomizer::ShowFactoryLook() {
    FindBodyMaterial();
    ApplyPictures(defaultBodyMainTexture, defaultBodyMaskTexture);
    ChangeBodyColor(defaultBodyColor);
    ChangeWheel(-1);
}

void VehicleCustomizer::ApplyPictures(std::shared_ptr<Texture> body, std::shared_ptr<Texture> mask) {
    if (!bodyMat) return;
    bodyMat->mainTexture = body;
    // A mask is set only together with a body picture; clearing the picture clears the mask too.
    bodyMat->colorMask = body ? mask : nullptr;
}

void VehicleCustomizer::ChangeBodyColor(const Color& color) {
    if (bodyMat) bodyMat->color = color;
}

void VehicleCustomizer::ResetBodyColor() { ChangeBodyColor(defaultBodyColor); }

Color VehicleCustomizer::currentBodyColor() const { return bodyMat ? bodyMat->color : defaultBodyColor; }

void VehicleCustomizer::ChangeWheel(int wheelModelIndex) {
    // Previously fitted copies go first, so repeated calls do not stack wheels on the holders.
    for (auto& w : newWheels)
        if (GameObject* g = w.get()) {
            g->SetActive(false);
            GameObject::Destroy(g);
        }
    newWheels.clear();
    fittedWheel_ = -1;
    auto showOwn = [this](bool show) {
        for (auto& w : defaultWheelModels)
            if (GameObject* g = w.get()) g->SetActive(show);
    };
    if (wheelModelIndex < 0) {
        showOwn(true);
        return;
    }
    if (static_cast<size_t>(wheelModelIndex) >= wheelModels.size()) return;
    const std::string& name = wheelModels[static_cast<size_t>(wheelModelIndex)];
    // Checked before the model's own wheels are hidden, so an unknown template does not hide them.
    if (!Templates::Has(name)) return;
    showOwn(false);
    for (GameObject* holder : wheelHolders.All()) {
        if (!holder) continue;
        GameObject* copy = Templates::Instantiate(name, holder, false);
        if (!copy) continue;
        copy->transform().SetLocalPosition(Vec3::Zero());
        copy->transform().SetLocalRotation(Quat::Identity());
        copy->transform().SetLocalScale(wheelSize);
        copy->layer = holder->layer;
        // Only direct children get the holder's layer; deeper objects keep their own.
        for (Transform* c : copy->transform().children()) c->gameObject()->layer = holder->layer;
        newWheels.emplace_back(copy);
    }
    // Set last: after every early return above, fittedWheel() reports -1.
    fittedWheel_ = wheelModelIndex;
}

void VehicleCustomizer::SetupTexturePainter() {
    if (TexturePainter* p = TexturePainter::Instance) p->SetupOn(this);
}

bool VehicleCustomizer::SavePaintedTexture() {
    TexturePainter* p = TexturePainter::Instance;
    // With no painter, or one working on another car, there is nothing to write, and that counts
    // as success.
    if (!p || p->target() != this) return true;
    return p->SaveRenderedTextureToFile(myPaintedMainTexturePath);
}

void VehicleCustomizer::ResetToDefault() {
    // The files go first, so a later ApplyStoredLook does not bring the old decals back. The
    // fitted wheel is not touched.
    PaintPictures::Delete(myPaintedMainTexturePath);
    myPaintedMainTexture.reset();
    myPaintedMaskTexture.reset();
    if (TexturePainter* p = TexturePainter::Instance; p && p->target() == this) p->ClearToFactory();
    ApplyPictures(defaultBodyMainTexture, defaultBodyMaskTexture);
    ResetBodyColor();
}

}  // namespace orin
