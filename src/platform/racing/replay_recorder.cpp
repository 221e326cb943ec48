/*
 * Records the pose of each racer once per physics step and plays the poses back at the same pace.
 * SetRacers comes first, as it fixes the racer order and empties the recording; FixedUpdate then
 * appends frames while recording or advances playFrame_ while playing. Play takes the cars away
 * from their drivers and physics before the first pose is applied. Pausing keeps the current
 * frame, and stopping keeps the recording.
 */
#include "platform/racing/replay_recorder.h"

#include "platform/engine/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_controller.h"

namespace orin {

void ReplayRecorder::SetRacers(const std::vector<GameObject*>& racers) {
    racers_.clear();
    for (GameObject* g : racers)
        if (g) racers_.emplace_back(g);
    // Poses are matched to racers by index, so frames of an earlier list would move the wrong
    // cars.
    frames_.clear();
    playFrame_ = 0;
}

void ReplayRecorder::StartRecording() {
    // Recording can't start over a replay; Stop has to come first. Frames already recorded stay,
    // and new ones are added after them.
    if (state_ == State::Playing || state_ == State::Paused) return;
    state_ = State::Recording;
}

void ReplayRecorder::StopRecording() {
    if (state_ == State::Recording) state_ = State::Idle;
}

void ReplayRecorder::SetState(State s) {
    if (s == State::Playing) Play();
    else if (s == State::Paused) Pause();
    else if (s == State::Recording) StartRecording();
    else Stop();
}

void ReplayRecorder::Play() {
    if (frames_.empty()) return;
    for (auto& r : racers_) Hold(r.get());
    // Only a paused replay resumes where it was; from other states it starts at the first frame.
    if (state_ != State::Paused) playFrame_ = 0;
    state_ = State::Playing;
    Apply(playFrame_);
}

void ReplayRecorder::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void ReplayRecorder::Stop() { state_ = State::Idle; }

float ReplayRecorder::progress() const {
    // Fewer than two frames would make the divisor zero or wrap it around. With 101 frames, frame
    // 50 gives 0.5.
    if (frames_.size() < 2) return 0;
    return static_cast<float>(playFrame_) / static_cast<float>(frames_.size() - 1);
}

const RacerPose& ReplayRecorder::PoseAt(int frame, int racer) const {
    // The result is a reference, so an out-of-range request needs a default pose that outlives the
    // call.
    static const RacerPose none;
    if (frame < 0 || frame >= frameCount()) return none;
    const auto& f = frames_[static_cast<size_t>(frame)];
    if (racer < 0 || racer >= static_cast<int>(f.size())) return none;
    return f[static_cast<size_t>(racer)];
}

void ReplayRecorder::Hold(GameObject* car) {
    if (!car) return;
    if (auto* ai = car->GetComponent<AICarController>()) ai->SetEnabled(false);
    if (auto* cc = car->GetComponent<CarController>()) {
        cc->canControl = false;
        cc->MuteAllSounds();
    }
    if (auto* rb = car->GetComponent<Rigidbody>()) {
        // Leftover velocity is cleared, and as a kinematic body the car follows the recorded poses
        // instead of forces.
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
        rb->isKinematic = true;
    }
}

void ReplayRecorder::Apply(int frame) {
    if (frame < 0 || frame >= frameCount()) return;
    const auto& f = frames_[static_cast<size_t>(frame)];
    for (size_t i = 0; i < racers_.size() && i < f.size(); ++i) {
        GameObject* car = racers_[i].get();
        if (!car) continue;
        if (auto* rb = car->GetComponent<Rigidbody>()) {
            rb->SetPosition(f[i].position);
            rb->SetRotation(f[i].rotation);
        }
        // Body and transform get the same pose, so rendering and physics agree; a car without a
        // body is moved by this line alone.
        car->transform().SetPositionAndRotation(f[i].position, f[i].rotation);
    }
}

void ReplayRecorder::FixedUpdate() {
    if (state_ == State::Recording) {
        // A full recording keeps its earliest frames and ignores later steps.
        if (frameCount() >= maxFrames) return;
        std::vector<RacerPose> f;
        f.reserve(racers_.size());
        for (auto& r : racers_) {
            // A racer whose object is gone still adds a default pose, which keeps the indices of
            // those after it.
            RacerPose p;
            if (GameObject* car = r.get()) {
                if (auto* rb = car->GetComponent<Rigidbody>()) {
                    p.position = rb->position();
                    p.rotation = rb->rotation();
                } else {
                    p.position = car->transform().position();
                    p.rotation = car->transform().rotation();
                }
            }
            f.push_back(p);
        }
        frames_.push_back(std::move(f));
    } else if (state_ == State::Playing) {
        ++playFrame_;
        // With 100 frames, the step after frame 99 goes to 0 when looping and otherwise stays on
        // 99.
        if (playFrame_ >= frameCount()) playFrame_ = loopPlayback ? 0 : frameCount() - 1;
        Apply(playFrame_);
    }
}

}  // namespace orin
