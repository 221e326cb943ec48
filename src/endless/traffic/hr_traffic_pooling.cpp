/*
 * Recycles a fixed set of traffic cars around the camera. CreateTraffic fills the set once and
 * leaves the cars hidden; from then on Update sends cars that have left the window to Realign,
 * which places them ahead and hides them again if the spot does not suit. OpenWalls then thins out
 * cars that have closed up far ahead. These checks work from each car's currentLine, active state
 * and destroyed flag, which the car's own code changes too.
 */
#include "endless/traffic/hr_traffic_pooling.h"

#include <algorithm>
#include <cmath>

#include "endless/gameplay_controller.h"
#include "endless/traffic/hr_traffic_car.h"
#include "platform/engine/engine.h"
#include "platform/engine/object_pool.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"

namespace orin {

namespace {
Ref<HR_TrafficPooling>& InstanceRef() {
    static Ref<HR_TrafficPooling> r;
    return r;
}
const bool kReset = [] {
    Engine::AddResetHook([] { InstanceRef().reset(); });
    return true;
}();

// World box of a car's look-ahead volume (traffic cars drive unrotated between realignments).
Bounds VolumeBox(const HR_TrafficCar& car) {
    const BoxCollider* box = car.triggerCollider.get();
    // Bounds takes a centre and half sizes, so a car without a volume counts as 2 by 2 by 5 m.
    if (!box) return {car.transform().position(), {1, 1, 2.5f}};
    Vec3 c = box->transform().TransformPoint(box->center);
    return {c, box->size * 0.5f};
}
}  // namespace

HR_TrafficPooling* HR_TrafficPooling::instance() {
    (void)kReset;
    if (!InstanceRef()) InstanceRef() = GameObject::FindObjectOfType<HR_TrafficPooling>(true);
    return InstanceRef().get();
}

void HR_TrafficPooling::OnDestroy() {
    if (InstanceRef().get() == this) InstanceRef().reset();
}

void HR_TrafficPooling::Start() {
    if (Camera* cam = Camera::main()) reference = cam->gameObject();
    Invoke("CreateTraffic", [this] { CreateTraffic(); }, trafficSpawnDelay);
}

void HR_TrafficPooling::CreateTraffic() {
    if (created_) return;
    created_ = true;
    ObjectPool* pool = ObjectPool::Find("Traffic");
    for (auto& entry : trafficCars) {
        for (int i = 0; i < entry.frequence; ++i) {
            GameObject* car = nullptr;
            if (pool) {
                Vec3 at{0, 0, -1000};  // behind the start: the first frames put it on the road
                Quat rot = Quat::Identity();
                if (!pool->HasKind(entry.trafficCar)) pool->AddKind(entry.trafficCar);
                car = pool->Spawn(entry.trafficCar, at, rot);
            } else {
                car = Templates::Instantiate(entry.trafficCar);
            }
            if (!car) continue;
            if (auto* tc = car->GetComponent<HR_TrafficCar>()) _trafficCars.emplace_back(tc);
            // Hidden until Update first finds it outside the window and places it.
            car->SetActive(false);
        }
    }
}

int HR_TrafficPooling::carsAllowed() const {
    int all = static_cast<int>(_trafficCars.size());
    if (startCars <= 0) return all;
    GameplayController* gc = GameplayController::Instance();
    float dist = gc ? gc->totalDistanceCovered : 0;
    // With startCars 10 and one more per 400 m, 1700 m gives 10 + 4 = 14, and the pool's size caps
    // it. A step of zero or less allows the whole pool.
    int n = startCars + (metersPerExtraCar > 0 ? static_cast<int>(dist / metersPerExtraCar) : all);
    return std::min(all, n);
}

// Hidden cars are included, so callers have to check for active ones themselves.
std::vector<HR_TrafficCar*> HR_TrafficPooling::GetCarsOnLane(int laneIndex) const {
    std::vector<HR_TrafficCar*> out;
    for (auto& c : _trafficCars)
        if (c && c->currentLine == laneIndex) out.push_back(c.get());
    return out;
}

bool HR_TrafficPooling::Overlaps(const HR_TrafficCar& car) const {
    Bounds mine = VolumeBox(car);
    Vec3 p = car.transform().position();
    for (auto& o : _trafficCars) {
        if (!o || o.get() == &car || !o->gameObject()->activeInHierarchy()) continue;
        Bounds other = VolumeBox(*o);
        // The point of the other box nearest to this car's position is tested against this car's
        // own box.
        Vec3 closest{std::clamp(p.x, other.min().x, other.max().x), std::clamp(p.y, other.min().y, other.max().y),
                     std::clamp(p.z, other.min().z, other.max().z)};
        if (mine.Contains(closest)) return true;
    }
    return false;
}

void HR_TrafficPooling::Realign(HR_TrafficCar& car, float refZ) {
    GameObject* go = car.gameObject();
    go->SetActive(true);
    if (lines.empty()) return;
    int lane = Random::Range(0, static_cast<int>(lines.size()));
    car.currentLine = lane;
    float x = lines[static_cast<size_t>(lane)] ? lines[static_cast<size_t>(lane)]->transform().position().x : 0;
    Vec3 p{x, go->transform().position().y, refZ + static_cast<float>(Random::Range(150, 500))};
    if (car.rigid) {
        car.rigid->SetPosition(p);
        car.rigid->SetRotation(Quat::Identity());
    }
    // The transform is set as well as the body, because OnReAligned and the two checks below read
    // the position from it at once.
    go->transform().SetPositionAndRotation(p, Quat::Identity());
    car.OnReAligned();
    if (Overlaps(car) || ClosesTheRoad(car)) go->SetActive(false);
}

void HR_TrafficPooling::OpenWalls(float refZ) {
    // Cars of different speeds can close up into a wall across every lane. One that far ahead,
    // in the fog, leaves the road (the pool sends it on again later), so a way through stays.
    for (auto& ref : _trafficCars) {
        HR_TrafficCar* c = ref.get();
        if (!c || c->destroyed || !c->gameObject()->activeInHierarchy()) continue;
        float z = c->transform().position().z;
        // Nearer cars stay, so this pass makes none vanish close to the camera.
        if (z - refZ < wallClearDistance) continue;
        // A car standing in a jam far ahead leaves the road too: jams grow into walls.
        if (c->stuck()) {
            c->gameObject()->SetActive(false);
            continue;
        }
        if (!ClosesTheRoad(*c)) continue;
        // The wall's car furthest ahead goes.
        bool furthest = true;
        for (auto& o : _trafficCars)
            if (o && o.get() != c && o->gameObject()->activeInHierarchy() && !o->destroyed &&
                std::fabs(o->transform().position().z - z) < wallGap && o->transform().position().z > z)
                furthest = false;
        // Hiding one car takes effect at once, so the rest of this pass already sees the opened
        // lane. Of wall cars at 300, 310 and 320 the one at 320 goes and the other two stay.
        if (furthest) c->gameObject()->SetActive(false);
    }
}

bool HR_TrafficPooling::ClosesTheRoad(const HR_TrafficCar& car) const {
    // A car may not take the last free lane of its stretch: some lane must stay open to the player.
    float z = car.transform().position().z;
    for (int lane = 0; lane < static_cast<int>(lines.size()); ++lane) {
        if (lane == car.currentLine) continue;
        bool taken = false;
        for (auto& o : _trafficCars) {
            // Thrown and hidden cars take up no lane.
            if (!o || o.get() == &car || o->destroyed || !o->gameObject()->activeInHierarchy()) continue;
            if (o->currentLine == lane && std::fabs(o->transform().position().z - z) < wallGap) {
                taken = true;
                break;
            }
        }
        if (!taken) return false;
    }
    return true;
}

void HR_TrafficPooling::Update() {
    GameplayController* gc = GameplayController::Instance();
    if ((gc && gc->currentGameState == GameState::END) || !reference) return;
    float refZ = reference->transform().position().z;
    int allowed = carsAllowed();
    for (size_t i = 0; i < _trafficCars.size(); ++i) {
        HR_TrafficCar* car = _trafficCars[i].get();
        if (!car || car->destroyed) continue;
        float z = car->transform().position().z;
        // With the camera at 1000 a car is outside below 985 or above 1525. Realign's range of
        // 1150 to 1499 lies inside, so a car just placed is not moved again on the next frame.
        bool outside = z + 15 < refZ || z - 525 > refZ;
        if (!outside) continue;
        // The limit goes by place in the list and is applied to cars outside the window, so it
        // hides none within it.
        if (static_cast<int>(i) >= allowed) {
            // Not on the road yet at this distance: parked out of sight.
            if (car->gameObject()->activeSelf()) car->gameObject()->SetActive(false);
            continue;
        }
        Realign(*car, refZ);
    }
    // Comes after the loop, so cars placed this frame are counted.
    OpenWalls(refZ);
}

}  // namespace orin
