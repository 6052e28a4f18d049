/*
 * Holds one global pointer to the active music transport, starting at a static instance that
 * ignores every call; null reinstalls it.
 */
#include "timeline/transport.hpp"

namespace timeline {

namespace {
struct NoTransport final : MusicTransport {
  void startPlaying() override {}
  void stopPlaying() override {}
  void setPlayPosition(int32_t) override {}
};
NoTransport noTransport;
MusicTransport* current = &noTransport;
}  // namespace

MusicTransport& musicTransport() { return *current; }
void setMusicTransport(MusicTransport* t) { current = t ? t : &noTransport; }

}  // namespace timeline
