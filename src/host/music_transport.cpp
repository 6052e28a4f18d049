#include "host/music.hpp"

namespace host {

namespace {
struct StreamTransport final : MusicTransport {
  void startPlaying() override { host::startPlaying(); }
  void stopPlaying() override { host::stopPlaying(); }
  void setPlayPosition(int32_t ms) override { host::setPlayPosition(ms); }
};
StreamTransport streamTransport;
MusicTransport* current = &streamTransport;
}  // namespace

MusicTransport& musicTransport() { return *current; }
void setMusicTransport(MusicTransport* t) { current = t ? t : &streamTransport; }

}  // namespace host
