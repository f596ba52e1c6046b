#include "engine/components.h"

#include "engine/game.h"

namespace engine {

void Animator::step(float dt) {
  if (transition) {
    std::string next = transition(*this);
    if (next != state) {
      state = std::move(next);
      stateTime = 0;
    } else {
      stateTime += dt;
    }
  } else {
    stateTime += dt;
  }
  triggers.clear();
}

// A new clip on a source cuts off the previous one on the same source.
void AudioSource::play() {
  playing_ = true;
  ++playCount_;
  if (game_) game_->postAudio({AudioEvent::Kind::Play, id_, clip, volume, loop});
}

void AudioSource::stop(bool forGood) {
  playing_ = false;
  if (game_) game_->postAudio({AudioEvent::Kind::Stop, id_, clip, volume, loop, forGood});
}

void AudioSource::setVolume(float v) {
  volume = v;
  if (game_) game_->postAudio({AudioEvent::Kind::Volume, id_, clip, volume, loop});
}

}  // namespace engine
