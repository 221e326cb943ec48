// Installers for the track devices a level or a piece names: flying scenery, sliding and rising
// hazards, drop traps, trigger volumes that start them, the pendulum's swing and the arm's spin,
// barrel-roll lips and flip-up ramps. Settings come by field name; pieces referenced in them are
// {"levelObject": ..., "index": ...} and are looked up among the placed copies.
#include <cmath>

#include "content/pieces/level_devices.h"
#include "content/pieces/piece_templates.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"
#include "stunt/kinematic_motion.h"
#include "stunt/tricks/animation_manager.h"
#include "stunt/tricks/device_timer.h"
#include "stunt/tricks/do_move.h"
#include "stunt/tricks/do_move_y.h"
#include "stunt/tricks/fix_rotation_trigger.h"
#include "stunt/tricks/gravity_activator.h"
#include "stunt/tricks/moving_object.h"
#include "stunt/tricks/plane_enable_disable.h"
#include "stunt/tricks/ramp_flip.h"
#include "stunt/tricks/roll_trigger.h"
#include "stunt/tricks/stunt_trigger.h"

namespace orin {

namespace {

using Json = nlohmann::ordered_json;

float F(const Json& s, const char* k, float d) { return SettingNumber(s, k, d); }
bool B(const Json& s, const char* k, bool d) { return SettingBool(s, k, d); }

// The piece a setting names, among the copies placed by the level being set up.
GameObject* Referenced(const Json& ref) {
    // A null reference means the setting was left out and passes silently; any other value that
    // isn't an object is reported. Both give nullptr, as does a call made while no level is being
    // set up, so callers must test the result.
    if (ref.is_null()) return nullptr;
    if (!ref.is_object()) {
        json_read::Report(InstallingWhere(), std::string("a piece reference must be {\"levelObject\", \"index\"}, found ") +
                                                 json_read::KindOf(ref.type()));
        return nullptr;
    }
    LevelPieces* placed = LevelPieces::Current();
    if (!placed) return nullptr;
    return placed->Find(json_read::Field(ref, "levelObject", std::string(), InstallingWhere()),
                        json_read::Field(ref, "index", -1, InstallingWhere()));
}

// A member of an object, any type (null when absent or when `obj` is not an object).
Json Member(const Json& obj, const char* key) {
    // Returning a null value instead of failing lets the result go straight into Referenced, which
    // treats it as "no piece named".
    if (!obj.is_object()) return Json();
    auto it = obj.find(key);
    return it == obj.end() ? Json() : *it;
}

// Calls DoRestart on whatever slide the object carries.
void RestartSlides(GameObject* g) {
    if (!g) return;
    // A piece may carry either kind of slide or both, so both are tried. A piece with neither is
    // left alone.
    if (auto* m = g->GetComponent<DoMove>()) m->DoRestart();
    if (auto* m = g->GetComponent<DoMoveY>()) m->DoRestart();
}

// "restartEvery" / "startDelay": a device timer keeps the slide cycling by itself.
void AddTimer(GameObject* piece, const Json& s) {
    float every = F(s, "restartEvery", 0);
    // The presence of startDelay is enough for a timer, whatever its value; restartEvery must be
    // above 0 to bring one about by itself. With {"startDelay": 2} the timer gets a delay of 2 and
    // a restartEvery of 0, and with neither key no timer is added.
    if (every <= 0 && s.find("startDelay") == s.end()) return;
    auto* t = piece->AddComponent<DeviceTimer>();
    t->startDelay = F(s, "startDelay", 0);
    t->restartEvery = every;
    Ref<GameObject> target(piece);
    // The listener looks the slides up at each tick and not now, and a target that is gone arrives
    // as null, which RestartSlides accepts.
    t->onTick.AddListener([target] { RestartSlides(target.get()); });
}

KinematicMotion* MotionOf(GameObject* piece) { return piece ? piece->GetComponentInChildren<KinematicMotion>(true) : nullptr; }

// Registration happens as a side effect of initialising this constant, before any code calls into
// it. Each entry ties a component name from the level data to a function that gets the piece and
// its settings.
const bool kRegistered = [] {
    RegisterPieceComponent("AnimationManager", [](GameObject* piece, const Json& s) {
        // The flight path is an object of its own: the flyer moves, its path stays.
        GameObject* path = GameObject::Create(piece->name + "Flight", piece->parentObject());
        auto pts = s.find("path");
        if (pts != s.end() && pts->is_array())
            for (size_t i = 0; i < pts->size(); ++i) {
                const Json& p = (*pts)[i];
                // The three reads are chained: y is tried only if x was read, and z only if y was.
                // Testing z alone therefore covers a point of the wrong size and a bad number in
                // any place.
                auto x = p.is_array() && p.size() == 3 ? json_read::As<float>(p[0], InstallingWhere().At("path").At(i)) : std::nullopt;
                auto y = x ? json_read::As<float>(p[1], InstallingWhere().At("path").At(i)) : std::nullopt;
                auto z = y ? json_read::As<float>(p[2], InstallingWhere().At("path").At(i)) : std::nullopt;
                if (!z) {
                    json_read::Report(InstallingWhere().At("path").At(i), "expected [x, y, z]; this point is left out");
                    continue;
                }
                // The node keeps the index of its point in the data, so after a bad second point
                // the names run Node0, Node2. The coordinates are world positions and not offsets
                // from the path object.
                GameObject* node = GameObject::Create("Node" + std::to_string(i), path);
                node->transform().SetPosition({*x, *y, *z});
            }
        auto* am = path->AddComponent<AnimationManager>();
        // The number is cut to a whole one and clamped before the cast, so the enum can't get a
        // value outside 0 to 2. A setting of 5 becomes 2 and -1 becomes 0.
        am->animType = static_cast<AnimationManager::AnimType>(std::clamp(static_cast<int>(F(s, "animType", 0)), 0, 2));
        am->_Target = piece;
    });
    RegisterPieceComponent("DoMove", [](GameObject* piece, const Json& s) {
        auto* m = piece->AddComponent<DoMove>();
        m->axis = static_cast<Axis>(std::clamp(static_cast<int>(F(s, "axis", 0)), 0, 2));
        m->value = F(s, "value", 0);
        m->duration = F(s, "duration", 1);
        m->isFrom = B(s, "isFrom", false);
        // The rest position must be stored before the piece is shifted below. With x = 10, value =
        // 4 and isFrom set, the piece starts at 14 while initialPosition stays 10.
        m->initialPosition = piece->transform().position();
        if (m->isFrom) {
            Vec3 p = m->initialPosition;
            // The axis serves as an index into the vector here, which is safe only because it was
            // clamped to 0 to 2 above.
            p[static_cast<int>(m->axis)] += m->value;
            piece->transform().SetPosition(p);
        }
        AddTimer(piece, s);
    });
    RegisterPieceComponent("DoMoveY", [](GameObject* piece, const Json& s) {
        auto* m = piece->AddComponent<DoMoveY>();
        m->yValue = F(s, "yValue", 0);
        m->duration = F(s, "duration", 1);
        m->isFrom = B(s, "isFrom", false);
        m->initialPosition = piece->transform().position();
        // The same rule as for DoMove, on the height alone: a piece at y = 2 with yValue = -3 and
        // isFrom starts at -1 and remembers 2.
        if (m->isFrom) piece->transform().SetPosition(m->initialPosition + Vec3{0, m->yValue, 0});
        AddTimer(piece, s);
    });
    RegisterPieceComponent("GravityActivator", [](GameObject* piece, const Json& s) {
        auto* g = piece->AddComponent<GravityActivator>();
        g->tagToCompare = SettingString(s, "tagToCompare", g->tagToCompare);
        auto list = s.find("objectsToActivateGravityUpon");
        if (list != s.end() && list->is_array())
            for (auto& ref : *list)
                if (GameObject* o = Referenced(ref)) {
                    // Each named piece needs a body that can fall later, so one is added where it
                    // is missing. Kinematic and without gravity, it hangs in place until the
                    // activator releases it. References are resolved only now, so a piece not yet
                    // placed is skipped.
                    auto* rb = o->GetComponent<Rigidbody>();
                    if (!rb) rb = o->AddComponent<Rigidbody>();
                    rb->isKinematic = true;
                    rb->useGravity = false;
                    g->objectsToActivateGravityUpon.emplace_back(rb);
                }
    });
    RegisterPieceComponent("Moving_Object", [](GameObject* piece, const Json& s) {
        auto* mo = piece->AddComponent<Moving_Object>();
        // The type comes as a number: 0 means the trigger fires on entering and 1 on leaving, with
        // the border at 0.5.
        mo->triggerType = F(s, "triggerType", 0) > 0.5f ? TriggerType::Exit : TriggerType::Enter;
        // obj is set only if the named piece exists and already carries a tween; otherwise it
        // keeps its default.
        if (GameObject* o = Referenced(Member(s, "obj")))
            if (auto* tw = o->GetComponent<TweenAnimation>()) mo->obj = tw;
        auto events = s.find("onTriggerEvent");
        if (events != s.end() && events->is_array())
            for (auto& e : *events) {
                Ref<GameObject> target(Referenced(Member(e, "target")));
                std::string call = SettingString(e, "call", "DoRestart");
                // An event whose target can't be found is dropped here. The listener tests the
                // target again when it fires, because the piece may be gone by then.
                if (!target) continue;
                mo->onTriggerEvent.AddListener([target, call] {
                    if (!target) return;
                    // Two call names are understood, and any other name does nothing when the
                    // trigger fires. "ActivateGravityOnObjects" also needs a GravityActivator on
                    // the target.
                    if (call == "DoRestart") RestartSlides(target.get());
                    else if (call == "ActivateGravityOnObjects")
                        if (auto* g = target->GetComponent<GravityActivator>()) g->ActivateGravityOnObjects();
                });
            }
    });
    RegisterPieceComponent("Swing", [](GameObject* piece, const Json& s) {
        // Swing and Spin don't add a motion; they retune the one already in the piece, and a piece
        // without one ignores the setting. Amplitude and period keep the piece's own values when
        // left out, but phase goes back to 0.
        if (auto* m = MotionOf(piece)) {
            m->kind = KinematicMotion::Kind::Swing;
            m->amplitude = F(s, "amplitude", m->amplitude);
            m->period = F(s, "period", m->period);
            m->phase = F(s, "phase", 0);
        }
    });
    RegisterPieceComponent("Spin", [](GameObject* piece, const Json& s) {
        if (auto* m = MotionOf(piece)) {
            m->kind = KinematicMotion::Kind::Spin;
            m->degreesPerSecond = F(s, "degreesPerSecond", m->degreesPerSecond);
        }
    });
    RegisterPieceComponent("RollTrigger", [](GameObject* piece, const Json& s) {
        auto* r = piece->AddComponent<RollTrigger>();
        r->minVelocity = F(s, "minVelocity", r->minVelocity);
        // The count is read as a float and cut towards zero, so 2.9 gives 2 rolls.
        r->rollCount = static_cast<int>(F(s, "rollCount", static_cast<float>(r->rollCount)));
        r->automaticRollCount = B(s, "automaticRollCount", r->automaticRollCount);
    });
    RegisterPieceComponent("RampFlip", [](GameObject* piece, const Json&) { piece->AddComponent<RampFlip>(); });
    RegisterPieceComponent("StuntTrigger", [](GameObject* piece, const Json&) { piece->AddComponent<StuntTrigger>(); });
    RegisterPieceComponent("FixRotationTrigger", [](GameObject* piece, const Json&) { piece->AddComponent<FixRotationTrigger>(); });
    RegisterPieceComponent("PlaneEnableDisable", [](GameObject* piece, const Json& s) {
        auto* p = piece->AddComponent<PlaneEnableDisable>();
        // Plane ends up null when the setting is missing or names no placed piece.
        p->Plane = Referenced(Member(s, "Plane"));
    });
    return true;
}();

}  // namespace

// Reading the constant changes nothing. The call gives other code a symbol to refer to in this
// file, so a linker taking it from a static library keeps it, and with it the registration above.
void EnsureDeviceInstallers() { (void)kRegistered; }

}  // namespace orin
