#include "frontend/garage_vehicles.h"

#include <nlohmann/json.hpp>

#include "frontend/screen_utils.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"

namespace orin {

namespace {
template <class T>
T Get(const nlohmann::json& j, const char* key, T fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if constexpr (std::is_same_v<T, std::string>) {
        return it->is_string() ? it->get<std::string>() : fallback;
    } else if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->get<bool>() : fallback;
    } else {
        return it->is_number() ? it->get<T>() : fallback;
    }
}
Color GetColor(const nlohmann::json& j, const char* key, Color fallback) {
    Color c;
    return frontend::ParseHtmlColor(Get<std::string>(j, key, ""), c) ? c : fallback;
}
}  // namespace

std::vector<GarageVehicle> GarageVehicles::Parse(const std::string& text) {
    std::vector<GarageVehicle> out;
    auto doc = nlohmann::json::parse(text, nullptr, false);
    const nlohmann::json* list = nullptr;
    if (doc.is_object() && doc.contains("vehicles") && doc["vehicles"].is_array()) list = &doc["vehicles"];
    else if (doc.is_array()) list = &doc;
    if (!list) {
        Log::Error("Vehicle table: no \"vehicles\" list");
        return out;
    }
    for (const auto& e : *list) {
        if (!e.is_object()) continue;
        GarageVehicle v;
        PlayerAttributes& a = v.attributes;
        a.Name = Get<std::string>(e, "Name", "Car");
        a.Info = Get<std::string>(e, "Info", "");
        a.Speed = Get<int>(e, "Speed", 0);
        a.Handling = Get<int>(e, "Handling", 0);
        a.Acceleration = Get<int>(e, "Acceleration", 0);
        a.Grip = Get<int>(e, "Grip", 0);
        a.starsNbr = Get<int>(e, "starsNbr", 0);
        a.Locked = Get<bool>(e, "Locked", false);
        a.cashPrice = Get<int>(e, "cashPrice", 0);
        a.LevelRequired = Get<int>(e, "LevelRequired", -1);
        v.templateName = Get<std::string>(e, "template", a.Name);
        v.description = Get<std::string>(e, "description", "");
        if (auto it = e.find("looks"); it != e.end() && it->is_object()) {
            const auto& l = *it;
            v.bodyStyle = Get<std::string>(l, "bodyStyle", v.bodyStyle);
            v.bodyColor = GetColor(l, "bodyColor", v.bodyColor);
            v.secondaryColor = GetColor(l, "secondaryColor", v.secondaryColor);
            v.wheelColor = GetColor(l, "wheelColor", v.wheelColor);
            v.length = Get<float>(l, "length", v.length);
            v.width = Get<float>(l, "width", v.width);
            v.height = Get<float>(l, "height", v.height);
            v.wheelbase = Get<float>(l, "wheelbase", v.wheelbase);
            v.wheelRadius = Get<float>(l, "wheelRadius", v.wheelRadius);
            v.groundClearance = Get<float>(l, "groundClearance", v.groundClearance);
        }
        a.defaultBodyColor = v.bodyColor;
        out.push_back(std::move(v));
    }
    return out;
}

std::vector<GarageVehicle> GarageVehicles::Load() {
    auto text = Resources::LoadText("vehicles");
    if (!text) {
        Log::Error("Vehicle table data/vehicles.json not found");
        return {};
    }
    return Parse(*text);
}

GameObject* GarageVehicles::BuildModel(const GarageVehicle& v, GameObject* parent) {
    CarStyle st;
    st.length = v.length;
    st.width = v.width;
    st.height = v.height;
    st.wheelBase = v.wheelbase;
    st.wheelRadius = v.wheelRadius;
    st.rideHeight = v.groundClearance;
    // The body style shapes the cabin: long and low for sports cars, upright for trucks.
    const std::string& s = v.bodyStyle;
    if (s == "hatch") { st.cabinLength = 0.55f; st.cabinOffset = -0.12f; }
    else if (s == "coupe") { st.cabinLength = 0.42f; st.cabinOffset = -0.06f; }
    else if (s == "muscle") { st.cabinLength = 0.38f; st.cabinOffset = -0.1f; st.spoiler = 0.12f; }
    else if (s == "pickup") { st.cabinLength = 0.32f; st.cabinOffset = 0.08f; }
    else if (s == "buggy") { st.cabinLength = 0.5f; st.cabinOffset = -0.05f; }
    else if (s == "rally") { st.cabinLength = 0.48f; st.cabinOffset = -0.08f; st.spoiler = 0.22f; }
    else if (s == "truck") { st.cabinLength = 0.36f; st.cabinOffset = 0.16f; }
    else if (s == "supercar") { st.cabinLength = 0.34f; st.cabinOffset = 0.0f; st.spoiler = 0.26f; }
    CarModel model = MeshShapes::Car(st);
    GameObject* car = CreateCarObject(v.attributes.Name, model, v.bodyColor, parent);
    return car;
}

}  // namespace orin
