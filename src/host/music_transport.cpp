/*
 * Adapts the music stream to the timeline's transport interface.
 */
#include "host/music.hpp"

#include "timeline/transport.hpp"

namespace host {

namespace {
struct StreamTransport final : timeline::MusicTransport {
  void startPlaying() override { host::startPlaying(); }
  void stopPlaying() override { host::stopPlaying(); }
  void setPlayPosition(int32_t ms) override { host::setPlayPosition(ms); }
};
// A static object, so the pointer handed to the timeline stays valid for the whole run.
StreamTransport streamTransport;
}  // namespace

void useMusicStreamAsTransport() { timeline::setMusicTransport(&streamTransport); }

}  // namespace host
