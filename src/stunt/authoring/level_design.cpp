/*
 * Turns a JSON level design into a layout plus a level entry, and files both under a data root.
 * Builder chains the course pieces end to end, places extras and gates relative to that chain,
 * then records everything, which is when a piece gets its template-and-index reference. The level
 * entry and device settings come last because they quote those references. The stages share one
 * DesignReader, and its first recorded error fails the build even if the stage that met it ran on
 * with a fallback. LevelDesign::Build copies the finished parts out and runs the course check;
 * LevelDesign::Save writes the layout file and the list's table.
 */
#include "stunt/authoring/level_design.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "stunt/authoring/layout_asset.h"
#include "stunt/authoring/transform_handler.h"
#include "stunt/level_json.h"
#include "stunt/road_geometry.h"

namespace orin {

namespace {

using Json = nlohmann::ordered_json;

constexpr float kSpawnHeight = 0.5f;

// Headings are plain yaw in degrees, so Forward and Right stay level even where the road slopes.
Quat Heading(float deg) { return Quat::Euler(0, deg, 0); }
Vec3 Forward(float heading) { return Heading(heading) * Vec3::Forward(); }
Vec3 Right(float heading) { return Heading(heading) * Vec3::Right(); }
// Stored values keep three decimals: 12.34567 becomes 12.346.
float R3(float v) { return static_cast<float>(level_json::Round(v, 3)); }
Vec3 R3(const Vec3& v) { return {R3(v.x), R3(v.y), R3(v.z)}; }

// Reads the design file, reporting the first problem with its place.
struct DesignReader {
    std::string error;
    // Keeps the first message and ignores later ones, so follow-on errors can't hide the cause.
    // Returns false so that callers can write "return Fail(...)".
    bool Fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = where + ": " + what;
        return false;
    }
    // A missing key quietly gives the fallback. A value of the wrong type, null included, also
    // gives the fallback but records an error, so the caller has to look at error before it relies
    // on what it read.
    float Num(const Json& o, const char* k, float fallback, const std::string& where) {
        auto it = o.find(k);
        if (it == o.end()) return fallback;
        if (!it->is_number()) {
            Fail(where + "." + k, "expected a number");
            return fallback;
        }
        return it->get<float>();
    }
    std::string Str(const Json& o, const char* k, const std::string& fallback, const std::string& where) {
        auto it = o.find(k);
        if (it == o.end()) return fallback;
        if (!it->is_string()) {
            Fail(where + "." + k, "expected text");
            return fallback;
        }
        return it->get<std::string>();
    }
    // Returns false both when the key is missing and when it is malformed; only the malformed case
    // records an error. In both cases out is left alone, so a default set beforehand survives.
    bool Vec(const Json& o, const char* k, Vec3& out, const std::string& where) {
        auto it = o.find(k);
        if (it == o.end()) return false;
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number())
            return Fail(where + "." + k, "expected [x, y, z]");
        out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
        return true;
    }
};

// A piece the design puts down, with where it stands.
struct Placed {
    std::string id;
    std::string templateName;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    PieceRef ref;  // filled once recorded
};

// One step of the driving line. link is "start" for the first piece, "jump" for one reached
// through the air and "joined" otherwise; minSpeed and maxSpeed are filled for jumps and stay 0
// for the rest.
struct CourseEntry {
    Placed piece;
    std::string link = "joined";
    float minSpeed = 0, maxSpeed = 0;
    float speed = 30;  // advised driving speed over it
};

// Single-use worker behind LevelDesign::Build. It adds to its members as it goes, so a second
// Build on the same object would pile new pieces on top of the old ones.
class Builder {
public:
    Builder(const PieceCatalogue& cat, const Json& design) : cat_(cat), d_(design) {}

    // The order is fixed by what each step leaves behind. Extras and Gates measure along course_,
    // FallVolume adds one more extra and sets ground_, and Record must see all of these before it
    // hands out references. Table and Devices then read those references and ground_.
    bool Build(std::string* error) {
        list_ = r_.Str(d_, "list", "career", "design");
        level_.title = r_.Str(d_, "title", "New level", "design");
        level_.environment = r_.Str(d_, "environment", "SUNNY", "design");
        file_ = r_.Str(d_, "file", "", "design");
        if (!Course() || !Extras() || !Gates()) return Done(error);
        // FallVolume and Record return nothing; a badly typed "ground" is remembered in r_ and
        // fails the build at the closing Done.
        FallVolume();
        Record();
        if (!Table() || !Devices()) return Done(error);
        return Done(error);
    }

    const LevelDataScriptable& layout() const { return layout_; }
    Level_Data& level() { return level_; }
    const std::string& list() const { return list_; }
    const std::string& file() const { return file_; }

private:
    // Success is judged by the reader's error alone, not by which step returned. This catches a
    // mistyped field that was replaced by its fallback, such as "reward": "lots".
    bool Done(std::string* error) {
        if (!r_.error.empty() && error) *error = r_.error;
        return r_.error.empty();
    }

    // Joins a placement to its catalogue entry for the road:: functions. It is called on course
    // pieces, for which Course has already checked that the entry exists and has a road.
    PlacedPiece Geometry(const Placed& p) const {
        PlacedPiece g;
        g.info = cat_.Find(p.templateName);
        g.position = p.position;
        g.rotation = p.rotation;
        g.scale = p.scale;
        return g;
    }

    // Works out a road piece's scale. A positive "length" or "width" in metres replaces the z or x
    // factor from "scale": a 20 m piece with "length": 50 gets z = 2.5. Zero, negative or missing
    // sizes leave the factor as it was.
    bool ScaleFor(const Json& e, const PieceInfo& info, Vec3& scale, const std::string& where) {
        Vec3 s = Vec3::One();
        r_.Vec(e, "scale", s, where);
        if (info.road) {
            float len = r_.Num(e, "length", 0, where);
            if (len > 0) s.z = len / info.road->length;
            float width = r_.Num(e, "width", 0, where);
            if (width > 0) s.x = width / info.road->width;
        }
        scale = s;
        return r_.error.empty();
    }

    bool Course() {
        auto it = d_.find("course");
        // An empty list is refused here because Gates and Table take front() and back() of course_
        // without asking again.
        if (it == d_.end() || !it->is_array() || it->empty()) return r_.Fail("design.course", "expected a list of road pieces");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& e = (*it)[i];
            std::string where = "design.course[" + std::to_string(i) + "]";
            if (!e.is_object()) return r_.Fail(where, "expected an object");
            CourseEntry c;
            c.piece.templateName = r_.Str(e, "piece", "", where);
            c.piece.id = r_.Str(e, "id", "", where);
            const PieceInfo* info = cat_.Find(c.piece.templateName);
            if (!info) return r_.Fail(where + ".piece", "'" + c.piece.templateName + "' is not a catalogued piece");
            if (!info->road) return r_.Fail(where + ".piece", "'" + c.piece.templateName + "' is not a road piece");
            if (!ScaleFor(e, *info, c.piece.scale, where)) return false;
            // Take-off pieces default to a faster advised speed, which later feeds the waypoints
            // and the par time.
            c.speed = r_.Num(e, "speed", info->road->takeoff ? 50 : 30, where);
            if (i == 0) {
                c.link = "start";
                Vec3 at;
                // Without "at" the course starts 14 m up. A malformed "at" takes this default too,
                // but its error stops the loop at the check below.
                if (!r_.Vec(e, "at", at, where)) at = {0, 14, 0};
                c.piece.position = at;
                c.piece.rotation = Heading(r_.Num(e, "heading", 0, where));
            } else {
                // Later pieces have no position of their own: each one starts at the exit of the
                // piece before it, so moving or resizing one piece shifts everything after it.
                PlacedPiece prev = Geometry(course_.back().piece);
                RoadPort exit = road::Exit(prev);
                // "turn" is relative to the road's heading at the exit: an exit heading of 90 with
                // "turn": -15 gives 75. Only the yaw is carried over; any slope has to come from
                // the next piece's own shape.
                float heading = road::HeadingOf(exit.direction) + r_.Num(e, "turn", 0, where);
                Vec3 at = exit.position;
                if (auto jt = e.find("jump"); jt != e.end()) {
                    if (!jt->is_object()) return r_.Fail(where + ".jump", "expected {\"gap\": m, \"drop\": m}");
                    c.link = "jump";
                    float gap = r_.Num(*jt, "gap", 25, where + ".jump");
                    float drop = r_.Num(*jt, "drop", 0, where + ".jump");
                    // The gap is measured level along the new heading, after any turn. "drop" is
                    // added to the height, so "gap": 25 with "drop": -3 lands 25 m ahead and 3 m
                    // lower.
                    at = at + Forward(heading) * gap + Vec3{0, drop, 0};
                    c.minSpeed = r_.Num(*jt, "minSpeed", 38, where + ".jump");
                    c.maxSpeed = r_.Num(*jt, "maxSpeed", 53, where + ".jump");
                }
                c.piece.position = at;
                c.piece.rotation = Heading(heading);
            }
            // Picks up the errors of all reads above that went on with a fallback, before the
            // piece can join the course.
            if (!r_.error.empty()) return false;
            course_.push_back(c);
        }
        return true;
    }

    // Distance along the driving line to a point and the pose there.
    bool AlongCourse(float along, float lateral, float height, Vec3& at, float& heading) {
        float walked = 0;
        for (const auto& c : course_) {
            PlacedPiece g = Geometry(c.piece);
            for (const auto& pt : road::Centreline(g, 1.0f, lateral)) {
                if (walked + pt.distance >= along) {
                    at = pt.position + Vec3{0, height, 0};
                    heading = road::HeadingOf(pt.forward);
                    return true;
                }
            }
            walked += road::Length(g);
        }
        return false;
    }

    bool Extras() {
        auto it = d_.find("pieces");
        if (it == d_.end()) return true;
        if (!it->is_array()) return r_.Fail("design.pieces", "expected a list");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& e = (*it)[i];
            std::string where = "design.pieces[" + std::to_string(i) + "]";
            if (!e.is_object()) return r_.Fail(where, "expected an object");
            Placed p;
            p.templateName = r_.Str(e, "piece", "", where);
            p.id = r_.Str(e, "id", "", where);
            if (p.templateName.empty()) return r_.Fail(where + ".piece", "missing");
            // Extras may be bare templates without a catalogue entry, unlike course pieces, so
            // later code has to allow for Find returning null on them.
            if (!cat_.Find(p.templateName) && !Templates::Has(p.templateName))
                return r_.Fail(where + ".piece", "no piece or template named '" + p.templateName + "'");
            r_.Vec(e, "scale", p.scale, where);
            Vec3 at;
            float heading = r_.Num(e, "heading", 0, where);
            // A malformed "at" also falls through to the branches below, but the reader keeps the
            // first error, so the report still names "at".
            if (r_.Vec(e, "at", at, where)) {
                p.position = at;
            } else if (e.contains("along")) {
                float h = 0;
                if (!AlongCourse(r_.Num(e, "along", 0, where), r_.Num(e, "lateral", 0, where), r_.Num(e, "height", 0, where),
                                 at, h))
                    return r_.Fail(where + ".along", "beyond the end of the course");
                p.position = at;
                // Beside the course "heading" is relative to the road: 90 stands the piece across
                // it wherever the road points. With "at" the heading is absolute.
                heading += h;
            } else {
                return r_.Fail(where, "give \"at\": [x, y, z] or \"along\": metres");
            }
            p.rotation = Quat::Euler(r_.Num(e, "pitch", 0, where), heading, r_.Num(e, "roll", 0, where));
            if (!r_.error.empty()) return false;
            extras_.push_back(p);
        }
        return true;
    }

    // Puts the start gate near the end of the first piece and the finish gate shortly before the
    // last exit. The results wait in layout_ until Record copies them to the asset.
    bool Gates() {
        PlacedPiece first = Geometry(course_.front().piece);
        PlacedPiece last = Geometry(course_.back().piece);
        RoadPort in = road::Entry(first), out = road::Exit(last);
        float h0 = road::HeadingOf(in.direction);
        float firstLen = road::Length(first);
        layout_.startPoint = "StartPoint";
        // The gate stands 3 m before the end of the first piece, but at least 3 m past its entry:
        // a 70 m deck gives 67 m, a 4 m one gives 3 m.
        layout_.startPointPosition = R3(in.position + Forward(h0) * std::max(3.0f, firstLen - 3.0f));
        layout_.startPointRotation = Heading(h0);
        // Gates are stretched to the road with 12 m as scale 1, so an 18 m road gives 1.5.
        layout_.startPointScale = R3(Vec3{in.width / 12.0f, 1, 1});
        // A course may end without a gate (the bonus run ends on its kicker, where the flight
        // to the prize takes over).
        if (d_.contains("finishGate") && d_["finishGate"].is_boolean() && !d_["finishGate"].get<bool>()) return true;
        float h1 = road::HeadingOf(out.direction);
        layout_.endPoint = "FinishPoint";
        layout_.endPointPosition = R3(out.position - Forward(h1) * 10.0f);
        layout_.endPointRotation = Heading(h1);
        layout_.endPointScale = R3(Vec3{out.width / 12.0f, 1, 1});
        return true;
    }

    // Finds the bounds of the course surface and puts one LevelFailTrigger under it. Only course
    // pieces count towards the bounds, so an extra far off to the side does not widen the trigger.
    void FallVolume() {
        // Starts inside out, so the first piece's bounds replace every limit.
        road::Box all{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
        for (const auto& c : course_) {
            auto b = road::SurfaceBounds(Geometry(c.piece));
            all.min = {std::min(all.min.x, b.min.x), std::min(all.min.y, b.min.y), std::min(all.min.z, b.min.z)};
            all.max = {std::max(all.max.x, b.max.x), std::max(all.max.y, b.max.y), std::max(all.max.z, b.max.z)};
        }
        // The default ground lies 14 m under the lowest road surface: a lowest point of 10 gives a
        // ground of -4 and a trigger centred at -8.25.
        ground_ = r_.Num(d_, "ground", all.min.y - 14.0f, "design");
        Placed fall;
        fall.templateName = "LevelFailTrigger";
        fall.position = R3(Vec3{(all.min.x + all.max.x) * 0.5f, ground_ - 4.25f, (all.min.z + all.max.z) * 0.5f});
        // The extra 300 reaches 150 m beyond the course on each side, to catch cars that leave the
        // road sideways.
        fall.scale = R3(Vec3{all.max.x - all.min.x + 300, 11.5f, all.max.z - all.min.z + 300});
        // Joining the extras lets Record treat the trigger like any other piece; it has no id, so
        // devices cannot name it.
        extras_.push_back(fall);
    }

    // Every kind of piece goes through its own authoring group, in first-use order.
    void Record() {
        asset_ = std::make_shared<LayoutAsset>();
        std::map<std::string, TransformHandler*> groups;
        std::vector<std::string> order;
        auto place = [&](Placed& p) {
            // h refers to the map's own slot, so assigning it below also registers the group for
            // later pieces of the same template.
            TransformHandler*& h = groups[p.templateName];
            if (!h) {
                GameObject* holder = GameObject::Create(p.templateName + "Group");
                h = holder->AddComponent<TransformHandler>();
                h->Object = p.templateName;
                h->LevelDataScriptable = asset_;
                order.push_back(p.templateName);
            }
            // The child count is read before the marker is added, so it is the index the marker is
            // about to take: the first piece of a template gets 0, the second gets 1. Creating the
            // marker first would shift every reference by one.
            p.ref = {p.templateName, h->transform().childCount()};
            GameObject* marker = GameObject::Create(p.templateName, h->gameObject());
            marker->transform().SetPositionAndRotation(R3(p.position), p.rotation);
            marker->transform().SetLocalScale(R3(p.scale));
        };
        // Course pieces go in before extras, so a template used by both has its course pieces at
        // the lower indices.
        for (auto& c : course_) place(c.piece);
        for (auto& e : extras_) place(e);
        // Runs after all markers exist, since each group is read once, as a whole.
        for (const auto& name : order) {
            groups[name]->GetTransformValues();
            groups[name]->SetLevelData();
        }
        // The gates must be copied to the asset before ToLayout, because its result replaces
        // layout_, where they were held until now.
        asset_->startPoint = layout_.startPoint;
        asset_->startPointPosition = layout_.startPointPosition;
        asset_->startPointRotation = layout_.startPointRotation;
        asset_->startPointScale = layout_.startPointScale;
        asset_->endPoint = layout_.endPoint;
        asset_->endPointPosition = layout_.endPointPosition;
        asset_->endPointRotation = layout_.endPointRotation;
        asset_->endPointScale = layout_.endPointScale;
        layout_ = asset_->ToLayout();
        // Ids are optional, and pieces without one are left out. If an id is repeated the last one
        // recorded holds, with extras coming after the course.
        for (auto& c : course_)
            if (!c.piece.id.empty()) ids_[c.piece.id] = c.piece.ref;
        for (auto& e : extras_)
            if (!e.id.empty()) ids_[e.id] = e.ref;
    }

    // Fills the level entry: objective, reward, spawns, cameras, waypoints, lengths and time. It
    // measures from the unrounded course_ poses but stores the references that Record gave out, so
    // it has to run after Record.
    bool Table() {
        const PlacedPiece first = Geometry(course_.front().piece);
        float h0 = road::HeadingOf(road::Entry(first).direction);
        Vec3 fwd = Forward(h0), right = Right(h0);
        Vec3 base = road::Entry(first).position;
        level_.Objectives = {{"FinishPoint", r_.Str(d_, "instruction", "Drive through the finish gate", "design")}};
        level_.coinsReward = static_cast<int>(r_.Num(d_, "reward", 100, "design"));
        level_.groundHeight = ground_;
        if (list_ == "career") {
            // Parked cars in a row across the start deck, the drivers in front, a selection camera
            // in front of each driver; the overview flies over the course. The cars stand 40 m
            // along the deck and need a run-up beyond them to steer onto the road.
            constexpr float kDeckForCars = 70.0f;
            if (float len = road::Length(first); len < kDeckForCars)
                return r_.Fail("design.course[0]", "a career start deck must be at least " +
                                                       std::to_string(static_cast<int>(kDeckForCars)) +
                                                       " m long for the parked cars (this one is " +
                                                       std::to_string(static_cast<int>(len)) + " m)");
            int n = static_cast<int>(r_.Num(d_, "cars", 3, "design"));
            for (int i = 0; i < n; ++i) {
                // Centres the row on the deck at 6.5 m spacing: three cars stand at -6.5, 0 and
                // 6.5 m to the right, two at -3.25 and 3.25.
                float lat = (i - 0.5f * (n - 1)) * 6.5f;
                level_.carSpawnPoints.push_back({R3(base + fwd * 40.0f + right * lat + Vec3{0, kSpawnHeight, 0}), Heading(h0)});
                // Drivers stand 3 m apart with the sign flipped against the cars: of three, driver
                // 0 is at +3 m while car 0 is at -6.5 m.
                Vec3 c = base + fwd * 18.0f + right * ((0.5f * (n - 1) - i) * 3.0f);
                level_.charactersSpawnPoints.push_back({R3(c), Heading(h0)});
                // The camera is 6.2 m ahead of the driver and 1.6 m up, looking back at a point
                // 0.3 m above the driver's position.
                Vec3 cam = c + fwd * 6.2f + Vec3{0, 1.6f, 0};
                level_.cameraPos.push_back({R3(cam), Quat::LookRotation((c + Vec3{0, 0.3f, 0}) - cam)});
            }
            level_.playerSpawnPoint = level_.carSpawnPoints.front();
            Vec3 s0 = base - fwd * 40.0f + Vec3{0, 35, 0};
            level_.overviewPath.push_back({R3(s0), Quat::LookRotation(base - s0), 1.5f});
            for (float frac : {0.3f, 0.65f, 0.95f}) {
                // Picks pieces by their share of the list, not by distance: ten pieces give
                // indices 3, 6 and 9. The min keeps the index inside the course.
                size_t i = std::min(course_.size() - 1, static_cast<size_t>(frac * static_cast<float>(course_.size())));
                Vec3 target = road::Entry(Geometry(course_[i].piece)).position;
                // The first of these views is from the right of the road, the other two from the
                // left.
                Vec3 cam = target + Right(road::HeadingOf(road::Entry(Geometry(course_[i].piece)).direction)) *
                                        (frac < 0.5f ? 55.0f : -55.0f) +
                           Vec3{0, 32, 0};
                level_.overviewPath.push_back({R3(cam), Quat::LookRotation(target - cam), 3.5f});
            }
            Vec3 e = base + fwd * 30.0f - right * 25.0f + Vec3{0, 14, 0};
            level_.overviewPath.push_back({R3(e), Quat::LookRotation(base + fwd * 40.0f - e), 3.0f});
        } else {
            // Other lists have no parked cars, so the player starts 10 m along the first piece.
            level_.playerSpawnPoint = {R3(base + fwd * 10.0f + Vec3{0, kSpawnHeight, 0}), Heading(h0)};
        }

        // Driving line: the course in order; waypoints along the centrelines.
        float path = 0, par = 0;
        for (size_t i = 0; i < course_.size(); ++i) {
            const CourseEntry& c = course_[i];
            level_.course.push_back({c.piece.ref, c.link, c.minSpeed, c.maxSpeed});
            PlacedPiece g = Geometry(c.piece);
            auto pts = road::Centreline(g, 8.0f);
            if (i == 0) {
                // The path starts where the car stands.
                float from = road::Probe(g, level_.playerSpawnPoint.position).along;
                pts.erase(std::remove_if(pts.begin(), pts.end(), [&](auto& cp) { return cp.distance < from - 0.01f; }),
                          pts.end());
            }
            // A joined piece begins where the last one ended, so its first point is skipped to
            // avoid a double waypoint. After a jump the first point is new, and it becomes the
            // landing.
            for (size_t k = (i == 0 || c.link == "jump") ? 0 : 1; k < pts.size(); ++k) {
                PathPoint p;
                p.position = R3(road::Probe(g, pts[k].position).surfacePoint);
                p.speed = c.speed;
                p.width = road::Entry(g).width;
                // "landing" is tested first, so it wins if a take-off piece reached by a jump has
                // just one point. "takeoff" marks only the last point of such a piece.
                p.kind = c.link == "jump" && k == 0 ? "landing" : (g.shape().takeoff && k + 1 == pts.size() ? "takeoff" : "road");
                level_.waypoints.push_back(p);
            }
            float len = road::Length(g);
            path += len;
            // Par time is length over advised speed: 60 m at 30 adds 2 s. The floor of 5 keeps a
            // zero or tiny speed from blowing up the sum.
            par += len / std::max(5.0f, c.speed);
            if (c.link == "jump") {
                // i - 1 is valid here because the first piece is always linked as "start". The gap
                // is the straight line from exit to entry, height included, flown at an assumed
                // 45.
                float gap = Vec3::Distance(road::Exit(Geometry(course_[i - 1].piece)).position, road::Entry(g).position);
                path += gap;
                par += gap / 45.0f;
            }
        }
        if (!level_.waypoints.empty()) {
            // The last waypoint becomes the finish whatever kind it had, so a course ending on a
            // ramp loses its "takeoff" mark there.
            level_.waypoints.back().kind = "finish";
            level_.waypoints.back().speed = 10;
        }
        // Provisional: LevelDesign::Build overwrites this length with the one from the course
        // check.
        level_.pathLength = R3(path);
        level_.parTime = R3(par);
        for (const auto& e : extras_) {
            // Counts by catalogue kind rather than by name; extras without an entry, such as bare
            // templates, are passed over.
            const PieceInfo* info = cat_.Find(e.templateName);
            if (info && info->kind == "star") ++level_.stars;
            if (info && info->kind == "coin") ++level_.coins;
        }
        int total = static_cast<int>(r_.Num(d_, "seconds", 0, "design"));
        // Without a positive "seconds" the limit is the start overhead plus the larger of 1.6
        // times par and the path at 20 m/s, rounded up to 5 s. Path 600 and par 20 give max(32,
        // 30) = 32; if the overhead brings that to 43, the limit is 45 s.
        if (total <= 0)
            total = static_cast<int>(std::ceil((StartOverheadSeconds(list_) + std::max(par * 1.6f, path / 20.0f)) / 5.0f)) * 5;
        level_.minutes = total / 60;
        level_.seconds = total % 60;
        return true;
    }

    // Accepts "name" or {"id": "name"}. It looks in ids_, which is empty until Record has run.
    bool RefFor(const Json& j, PieceRef& out, const std::string& where) {
        if (j.is_string()) {
            auto it = ids_.find(j.get<std::string>());
            if (it == ids_.end()) return r_.Fail(where, "no piece with id '" + j.get<std::string>() + "'");
            out = it->second;
            return true;
        }
        if (j.is_object() && j.contains("id")) return RefFor(j["id"], out, where);
        return r_.Fail(where, "expected a piece id");
    }

    // Device settings may name pieces by their design id; they become template-and-index refs.
    Json Resolve(const Json& v, const std::string& where) {
        // Only an object whose sole key is "id" counts as a reference; with further keys beside
        // it, the object is copied and its "id" stays plain text.
        if (v.is_object() && v.size() == 1 && v.contains("id")) {
            PieceRef ref;
            // The null is only a filler: the recorded error makes Devices stop before the setup is
            // stored.
            if (!RefFor(v["id"], ref, where)) return Json();
            return Json{{"levelObject", ref.levelObject}, {"index", ref.index}};
        }
        if (v.is_object()) {
            Json out = Json::object();
            for (auto it = v.begin(); it != v.end(); ++it) out[it.key()] = Resolve(it.value(), where + "." + it.key());
            return out;
        }
        if (v.is_array()) {
            Json out = Json::array();
            for (size_t i = 0; i < v.size(); ++i) out.push_back(Resolve(v[i], where + "[" + std::to_string(i) + "]"));
            return out;
        }
        return v;
    }

    bool Devices() {
        auto it = d_.find("devices");
        if (it == d_.end()) return true;
        if (!it->is_array()) return r_.Fail("design.devices", "expected a list");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& e = (*it)[i];
            std::string where = "design.devices[" + std::to_string(i) + "]";
            if (!e.is_object()) return r_.Fail(where, "expected an object");
            DeviceSetup dev;
            dev.component = r_.Str(e, "component", "", where);
            if (dev.component.empty()) return r_.Fail(where + ".component", "missing");
            if (!e.contains("on") || !RefFor(e["on"], dev.piece, where + ".on")) return false;
            if (e.contains("settings")) dev.settings = Resolve(e["settings"], where + ".settings");
            if (!r_.error.empty()) return false;
            level_.devices.push_back(dev);
        }
        return true;
    }

    const PieceCatalogue& cat_;
    // Held by reference like the catalogue, so both must outlive the Builder.
    const Json& d_;
    DesignReader r_;
    std::string list_, file_;
    std::vector<CourseEntry> course_;
    std::vector<Placed> extras_;
    // Design id to recorded reference, filled at the end of Record.
    std::map<std::string, PieceRef> ids_;
    std::shared_ptr<LayoutAsset> asset_;
    // Holds just the gates until Record, and the complete layout afterwards.
    LevelDataScriptable layout_;
    Level_Data level_;
    float ground_ = 0;
};


}  // namespace

bool LevelDesign::Build(const Json& design, const PieceCatalogue& catalogue, LevelDesignResult& result, std::string* error) {
    if (!design.is_object()) {
        if (error) *error = "design: expected an object";
        return false;
    }
    Builder b(catalogue, design);
    // result is written only after this point, so a failed build leaves the caller's old result as
    // it was.
    if (!b.Build(error)) return false;
    result.layout = b.layout();
    result.level = b.level();
    result.list = b.list();
    result.file = b.file();
    // The path length the checks compare with is theirs (jump flights at their middle speed).
    result.level.pathLength = R3(CheckCourse(result.level, result.layout, catalogue, result.list).pathLength);
    result.report = CheckCourse(result.level, result.layout, catalogue, result.list);
    return true;
}

// Writes the layout first and the table second, so the table never names a layout that failed to
// write. If the table write fails, the new layout file remains on disk.
bool LevelDesign::Save(LevelDesignResult& r, int number, const std::filesystem::path& dataRoot, std::string* error) {
    auto fail = [&](const std::string& e) {
        if (error) *error = e;
        return false;
    };
    std::filesystem::path dir = dataRoot / "levels" / r.list;
    LevelTable table;
    if (auto text = files::ReadFile(dir / "levels.json")) {
        std::string why;
        auto parsed = LevelTable::Parse(*text, &why);
        // An existing table that cannot be parsed stops the save, rather than being replaced by a
        // fresh one that would lose its levels.
        if (!parsed) return fail((dir / "levels.json").string() + ": " + why);
        table = std::move(*parsed);
    } else {
        // The mode is chosen only for a new table; a loaded one keeps its own. List names not
        // matched here become MULTIPLAYER.
        table.mode = r.list == "career" ? "CAREER" : r.list == "gt_stunts" ? "GT_STUNTS"
                     : r.list == "mountain_climb"                          ? "MOUNTAIN_CLIMB"
                     : r.list == "bonus"                                   ? "BONUS"
                                                                            : "MULTIPLAYER";
    }
    int count = static_cast<int>(table.levels.size());
    // number counts from 1. With five levels, 0 and 6 both append, 3 replaces the entry at index
    // 2, and 7 is refused.
    if (number <= 0) number = count + 1;
    if (number > count + 1) return fail("level " + std::to_string(number) + " would leave a gap after level " + std::to_string(count));
    std::string stem = r.file;
    if (stem.empty()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "level_%02d", number);
        stem = buf;
    }
    // Stored relative to the data root and without ".json". It is set before the entry is copied
    // into the table below, or the table would hold the old name.
    r.level.LevelObject = "levels/" + r.list + "/" + stem;
    if (!r.layout.Save(dir / (stem + ".json"))) return fail("could not write " + (dir / (stem + ".json")).string());
    if (number == count + 1)
        table.levels.push_back(r.level);
    else
        table.levels[static_cast<size_t>(number - 1)] = r.level;
    if (!table.Save(dir / "levels.json")) return fail("could not write " + (dir / "levels.json").string());
    return true;
}

}  // namespace orin
