// SPDX-License-Identifier: MIT
#include "window/beep_sound.h"

#include <fcntl.h>
#include <unistd.h>

namespace term {

namespace {

constexpr int beep_rate = 22050;
constexpr int beep_hz = 880;
constexpr int beep_ms = 100;
constexpr std::int16_t beep_amplitude = 4000;

// While it lives, what is written to standard error goes nowhere. The sound
// libraries report a machine without a sound card there while the audio
// device opens; a beep that cannot sound is no news for the window's user.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(::dup(STDERR_FILENO)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

}  // namespace

void BeepSound::open() {
  if (tried_) return;
  tried_ = true;
  const QuietStandardError quiet;
  if (sdl::api().InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec wanted{};
  wanted.freq = beep_rate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;
  device_ = sdl::api().OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    sdl::api().QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  const int samples = beep_rate * beep_ms / 1000;
  const int half_wave = beep_rate / beep_hz / 2;
  wave_.resize(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    wave_[static_cast<std::size_t>(i)] =
        (i / half_wave) % 2 == 0 ? beep_amplitude : static_cast<std::int16_t>(-beep_amplitude);
  }
}

void BeepSound::play() {
  open();
  if (device_ == 0) return;
  sdl::api().ClearQueuedAudio(device_);
  sdl::api().QueueAudio(device_, wave_.data(),
                        static_cast<Uint32>(wave_.size() * sizeof(std::int16_t)));
  sdl::api().PauseAudioDevice(device_, 0);
}

void BeepSound::pause_when_done() {
  if (device_ != 0 && sdl::api().GetQueuedAudioSize(device_) == 0) {
    sdl::api().PauseAudioDevice(device_, 1);
  }
}

void BeepSound::close() {
  // No further attempt to open it either.
  tried_ = true;
  if (device_ == 0) return;
  sdl::api().CloseAudioDevice(device_);
  sdl::api().QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
}

}  // namespace term
