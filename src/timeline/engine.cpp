#include "timeline/engine.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "base/cell.hpp"
#include "base/clock.hpp"
#include "base/failure.hpp"
#include "base/whole_file.hpp"
#include "timeline/transport.hpp"

namespace timeline {

namespace {

constexpr const char* kIndexTooLarge = "Prelude.(!!): index too large\n";
constexpr const char* kNegativeIndex = "Prelude.(!!): negative index\n";

std::vector<int32_t> beatTable(int32_t count, int32_t perMinute) {
  std::vector<int32_t> t(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) t[static_cast<size_t>(i)] = static_cast<int32_t>(int64_t{i} * 60000 / perMinute);
  return t;
}

using base::Cell;

// A cut bound, or the failure its lookup gives when it is used.
struct Bound {
  int32_t value = 0;
  const char* error = nullptr;
  int32_t get() const {
    if (error) throw base::Failure(error);
    return value;
  }
};
using Cut = std::pair<Bound, Bound>;

Bound boundAt(const std::vector<int32_t>& list, int64_t i) {
  if (i < 0) return {0, kNegativeIndex};
  if (i >= static_cast<int64_t>(list.size())) return {0, kIndexTooLarge};
  return {list[static_cast<size_t>(i)], nullptr};
}

// The clips: a loaded text parsed on first use, each entry's settings built on
// first use. Shared by the cell, the event list of a restart and the groups of a step.
class ClipTable {
 public:
  struct Entry {
    ParsedSettings parsed;
    std::optional<ClipSettings> settings;
  };

  // `name` names the text's file in a failure's report (empty: none).
  static std::shared_ptr<ClipTable> fromText(std::string text, std::string name = {}) {
    auto t = std::make_shared<ClipTable>();
    t->text_ = std::move(text);
    t->name_ = std::move(name);
    return t;
  }
  static std::shared_ptr<ClipTable> empty() {
    auto t = std::make_shared<ClipTable>();
    t->parsed_ = true;
    return t;
  }

  // The clips in Clip order; parses the text the first time.
  const std::map<Clip, Entry>& entries() {
    std::lock_guard<std::mutex> g(m_);
    ensureParsed();
    return entries_;
  }

  // Builds the settings of the clips ahead of their first use, so that a step allocates
  // nothing. A clip whose settings fail stays unbuilt: settingsOf fails at its first use.
  void prepare(const std::vector<Clip>& clips) {
    std::lock_guard<std::mutex> g(m_);
    ensureParsed();
    for (const Clip& c : clips) {
      auto it = entries_.find(c);
      if (it == entries_.end() || it->second.settings) continue;
      try {
        it->second.settings = convertSettings(c, it->second.parsed);
      } catch (const base::Failure&) {
      }
    }
  }

  // The clip's settings, built the first time; nullptr when the clip has no entry.
  const ClipSettings* settingsOf(const Clip& c) {
    std::lock_guard<std::mutex> g(m_);
    ensureParsed();
    auto it = entries_.find(c);
    if (it == entries_.end()) return nullptr;
    Entry& e = it->second;
    if (!e.settings) e.settings = convertSettings(c, e.parsed);
    return &*e.settings;
  }

 private:
  void ensureParsed() {
    if (parsed_) return;
    ParsedClipMap m;
    try {
      m = parseClips(text_);
    } catch (const ClipsNoParse& e) {
      // The failure itself says only "no parse": where and why go first, on their own line.
      if (!name_.empty()) std::cerr << base::programName() << ": " << name_ << ":" << e.where() << std::endl;
      throw;
    }
    for (auto& [clip, ps] : m) entries_.emplace(clip, Entry{std::move(ps), std::nullopt});
    parsed_ = true;
    text_.clear();
    text_.shrink_to_fit();
  }

  std::mutex m_;
  bool parsed_ = false;
  std::string text_;
  std::string name_;
  std::map<Clip, Entry> entries_;
};

// The events of one restart, built at the first step that uses them.
struct EventQueue {
  std::shared_ptr<ClipTable> table;
  int32_t s = 0;
  Bound e;
  bool built = false;
  std::vector<ClipEvent> events;
  size_t next = 0;

  void build() {
    if (built) return;
    const auto& entries = table->entries();
    std::vector<Clip> kept;
    if (!entries.empty()) {
      const int32_t end = e.get();
      for (const auto& kv : entries)
        if (kv.first.start() < end && s < kv.first.end()) kept.push_back(kv.first);
    }
    events = clipsToEvents_p(kept);
    table->prepare(kept);
    built = true;
  }
};

// The clips alive now, in Clip order, each once. The storage is kept across restarts and
// made large enough for every clip of a restart when its events are built, so that clips
// coming alive need no heap memory.
using LivingClips = std::vector<Clip>;

// One group's values at one step: the clips and noise samples drawn during the
// step, turned into 64 values when one of them is first read.
class GroupValues {
 public:
  GroupValues() = default;

  // Made ready for step n: no items yet (their storage is kept), values not built.
  void reset(int32_t n, std::shared_ptr<ClipTable> table) {
    std::lock_guard<std::mutex> g(m_);
    n_ = n;
    table_ = std::move(table);
    items_.clear();
    built_ = false;
  }
  // The clips and noise samples of the step; filled before the group is shared.
  std::vector<std::pair<Clip, float>>& items() { return items_; }

  const std::array<float, kSlots>& values() {
    std::lock_guard<std::mutex> g(m_);
    if (!built_) {
      std::array<float, kSlots> v{};
      for (const auto& [clip, a] : items_) {
        const int32_t x = clip.clip_x;
        if (x < 0 || x > kSlots - 1) throw base::Failure("Error in array index");
        const ClipSettings* settings = table_ ? table_->settingsOf(clip) : nullptr;
        if (!settings) base::patternFail("Framework/Demo/Cuts:506:0-20", "function fromJust");
        const int32_t since = static_cast<int32_t>(static_cast<uint32_t>(n_) - static_cast<uint32_t>(clip.start()));
        const float b = static_cast<float>(since) * 0.001f;
        v[static_cast<size_t>(x)] = control(a, *settings, b);
      }
      values_ = v;
      built_ = true;
    }
    return values_;
  }

 private:
  int32_t n_ = 0;
  std::shared_ptr<ClipTable> table_;
  std::vector<std::pair<Clip, float>> items_;
  std::mutex m_;
  bool built_ = false;
  std::array<float, kSlots> values_{};
};

using Groups = std::vector<std::shared_ptr<GroupValues>>;
using Values = std::shared_ptr<const Groups>;

// The group lists of the steps, reused: a step refills one that no reader holds any more
// (in practice two take turns), so that a step needs no heap memory.
class GroupsPool {
 public:
  std::shared_ptr<Groups> take() {
    std::lock_guard<std::mutex> g(m_);
    for (const auto& p : pool_)
      if (p.use_count() == 1) {
        // The last other holder let go with a release; see its work before reusing.
        std::atomic_thread_fence(std::memory_order_acquire);
        return p;
      }
    auto p = std::make_shared<Groups>();
    for (int32_t k = 0; k < nfx; ++k) p->push_back(std::make_shared<GroupValues>());
    pool_.push_back(p);
    return p;
  }

 private:
  std::mutex m_;
  std::vector<std::shared_ptr<Groups>> pool_;
};

void doNothing() {}

struct State {
  Cell<std::shared_ptr<ClipTable>> theclips{ClipTable::empty()};
  Cell<std::shared_ptr<EventQueue>> timingevents{nullptr};  // nullptr: the empty list
  Cell<LivingClips> livingclips;
  Cell<size_t> livingbeats{doublebeats().size()};  // index of the first half-beat not yet passed
  Cell<int32_t> doublebeatcount{0};
  Cell<Values> thevalues{std::make_shared<const Groups>()};
  GroupsPool groupsPool;
  Cell<std::function<void()>> userRestart{std::function<void()>(doNothing)};
  Cell<Cut> currentCut{Cut{Bound{beats()[0], nullptr}, Bound{beats()[456], nullptr}}};
  Cell<std::pair<int32_t, int32_t>> currentCutIdx{{0, 455}};
};

State& state() {
  static State s;
  return s;
}

std::mutex noiseLock;
std::function<const float*()> noiseSource;

const float* noiseTable() {
  std::function<const float*()> src;
  {
    std::lock_guard<std::mutex> g(noiseLock);
    src = noiseSource;
  }
  const float* t = src ? src() : nullptr;
  if (!t) throw base::Failure("the random tables are not filled yet");
  return t;
}

// Group g's clips and noise samples at step n, into `out`.
void calcGroup(int32_t n, int32_t g, GroupValues& out) {
  State& st = state();
  out.reset(n, st.theclips.read());
  std::vector<std::pair<Clip, float>>& items = out.items();
  st.livingclips.modify([&](const LivingClips& living) {
    items.reserve(living.capacity());  // every clip of the restart: no growth later
    for (const Clip& c : living)
      if (c.clip_fx == g) items.emplace_back(c, 0.0f);
  });
  if (!items.empty()) {
    const float* noise = noiseTable();
    for (auto& [c, a] : items) {
      const uint32_t index = (static_cast<uint32_t>(n) + 101u * static_cast<uint32_t>(c.clip_x)) & 0xFFFFu;
      a = 2.0f * noise[index] - 1.0f;
    }
  }
}

void restartAtCut(int32_t s, Bound e) {
  State& st = state();
  auto table = st.theclips.read();
  auto queue = std::make_shared<EventQueue>();
  queue->table = std::move(table);
  queue->s = s;
  queue->e = e;
  st.timingevents.replace(std::move(queue));
  st.livingclips.modify([](LivingClips& living) { living.clear(); });
  const auto& db = doublebeats();
  const size_t before = static_cast<size_t>(std::lower_bound(db.begin(), db.end(), s) - db.begin());
  st.livingbeats.replace(before);
  st.doublebeatcount.replace(static_cast<int32_t>(before) - 1);
  musicTransport().setPlayPosition(s);
  base::setMilisecs(static_cast<float>(s));
  std::function<void()> hook = st.userRestart.read();
  if (hook) hook();
}

// The clock rounded down to whole ms; a clock outside the 32-bit range is held
// at its ends, and a clock that is not a number reads as 0.
int32_t floorMs(float t) {
  if (std::isnan(t)) return 0;
  const double f = std::floor(static_cast<double>(t));
  if (f <= -2147483648.0) return INT32_MIN;
  if (f >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(f);
}

}  // namespace

const std::vector<int32_t>& beats() {
  static const std::vector<int32_t> t = beatTable(601, bpm);
  return t;
}
const std::vector<int32_t>& doublebeats() {
  static const std::vector<int32_t> t = beatTable(1201, doublebpm);
  return t;
}
const std::vector<int32_t>& defaultcuts() { return beats(); }

int32_t te_time(const ClipEvent& ev) { return ev.kind == ClipEvent::ClipStart ? ev.clip.start() : ev.clip.end(); }

std::strong_ordering cmp(const ClipEvent& a, const ClipEvent& b) { return te_time(a) <=> te_time(b); }

std::vector<ClipEvent> clipToEvents(const Clip& c) {
  return {ClipEvent{ClipEvent::ClipStart, c}, ClipEvent{ClipEvent::ClipEnd, c}};
}

std::vector<ClipEvent> clipsToEvents_p(const std::vector<Clip>& clips) {
  std::vector<ClipEvent> evs;
  evs.reserve(clips.size() * 2);
  for (const Clip& c : clips) {
    evs.push_back({ClipEvent::ClipStart, c});
    evs.push_back({ClipEvent::ClipEnd, c});
  }
  std::stable_sort(evs.begin(), evs.end(), [](const ClipEvent& a, const ClipEvent& b) { return cmp(a, b) < 0; });
  return evs;
}

void synchro() {
  State& st = state();
  const float t = base::getMilisecs();
  const Cut cut = st.currentCut.read();
  const int32_t n = floorMs(t);
  if (n < cut.second.get()) {
    advance(n);
    return;
  }
  musicTransport().stopPlaying();
  restart_p();
  musicTransport().startPlaying();
  advance(cut.first.get());
}

void advance(int32_t n) {
  State& st = state();

  // Half-beats passed.
  const auto& db = doublebeats();
  const size_t passed = st.livingbeats.modify([&](size_t& next) {
    const size_t from = next;
    while (next < db.size() && db[next] <= n) ++next;
    return next - from;
  });
  st.doublebeatcount.modify([&](int32_t& c) {
    c = static_cast<int32_t>(static_cast<uint32_t>(c) + static_cast<uint32_t>(passed));
  });

  // Clip events due.
  st.timingevents.modify([&](std::shared_ptr<EventQueue>& q) {
    if (!q) return;
    st.livingclips.modify([&](LivingClips& living) {
      if (!q->built) {
        q->build();
        living.reserve(q->events.size() / 2);
      }
      while (q->next < q->events.size() && te_time(q->events[q->next]) <= n) {
        const ClipEvent& ev = q->events[q->next++];
        const auto at = std::lower_bound(living.begin(), living.end(), ev.clip);
        const bool present = at != living.end() && *at == ev.clip;
        if (ev.kind == ClipEvent::ClipStart) {
          if (!present) living.insert(at, ev.clip);
        } else if (present) {
          living.erase(at);
        }
      }
    });
  });

  // Values of every group.
  std::shared_ptr<Groups> groups = st.groupsPool.take();
  for (int32_t g = 0; g < nfx; ++g) calcGroup(n, g, *(*groups)[static_cast<size_t>(g)]);
  st.thevalues.replace(std::move(groups));
}

void advance(int32_t n, int32_t) { advance(n); }

std::array<float, kSlots> calc_all(int32_t n, int32_t g) {
  GroupValues v;
  calcGroup(n, g, v);
  return v.values();
}

void restartAt(int32_t s, int32_t e) { restartAtCut(s, Bound{e, nullptr}); }

void restart_p() {
  const Cut cut = state().currentCut.read();
  restartAtCut(cut.first.get(), cut.second);
}

void load(const std::string& name) {
  base::WholeFile file = base::readWholeFile(name);
  if (file.openError) throw base::Failure(name + ": openFile: " + std::strerror(file.openError));
  if (file.readError) throw base::Failure(name + ": hGetContents: " + std::strerror(file.readError));
  state().theclips.replace(ClipTable::fromText(std::move(file.bytes), name));
  restart_p();
  std::cout << "loaded '" << name << "'" << std::endl;
}

void autoload(const std::string& name) {
  std::error_code ec;
  const auto st = std::filesystem::status(name, ec);
  if (ec || !std::filesystem::exists(st) || std::filesystem::is_directory(st)) {
    std::cerr << base::programName() << ": no '" << name << "' here: no clips, every control value stays at zero"
              << std::endl;
    return;
  }
  load(name);
}

std::vector<float> getValues(int32_t g, int32_t first, int32_t count) {
  if (count <= 0) return {};
  // At most 64 values in a row can succeed: a longer run fails by its 65th value, so
  // reading no further than that gives the same values and the same failure.
  std::vector<float> out(static_cast<size_t>(std::min(count, kSlots + 1)));
  getValuesInto(g, first, out);
  return out;
}

void getValuesInto(int32_t g, int32_t first, std::span<float> out) {
  if (out.empty()) return;
  const Values vals = state().thevalues.read();
  for (std::size_t k = 0; k < out.size(); ++k) {
    const int64_t i = int64_t{first} + static_cast<int64_t>(k);
    if (g < 0) throw base::Failure(kNegativeIndex);
    if (static_cast<size_t>(g) >= vals->size()) throw base::Failure(kIndexTooLarge);
    const auto& values = (*vals)[static_cast<size_t>(g)]->values();
    if (i < 0 || i > kSlots - 1) throw base::Failure("Error in array index");
    out[k] = values[static_cast<size_t>(i)];
  }
}

std::vector<float> getValues01(int32_t g, int32_t first, int32_t count) {
  std::vector<float> v = getValues(g, first, count);
  for (float& x : v) x = to01(x);
  return v;
}

void addUserRestart(std::function<void()> act) {
  state().userRestart.modify([&](std::function<void()>& hook) {
    hook = [old = std::move(hook), act = std::move(act)] {
      if (old) old();
      if (act) act();
    };
  });
}

std::function<void()> userRestart() { return state().userRestart.read(); }

int32_t getDoubleBeatCount() { return state().doublebeatcount.read(); }

std::pair<int32_t, int32_t> getCurrentCut() {
  const Cut cut = state().currentCut.read();
  return {cut.first.get(), cut.second.get()};
}

void setCut(std::pair<int32_t, int32_t> ij) {
  State& st = state();
  st.currentCutIdx.replace(ij);
  const std::vector<int32_t>& cuts = beats();  // the boundary list
  const int64_t i = ij.first;
  const int64_t last = i + ij.second + 1;
  st.currentCut.replace(Cut{boundAt(cuts, i), boundAt(cuts, last)});
  restart();
}

std::pair<int32_t, int32_t> getCurrentCutIdx() { return state().currentCutIdx.read(); }

void restart() {
  musicTransport().stopPlaying();
  restart_p();
  musicTransport().startPlaying();
}

void setNoiseSource(std::function<const float*()> getter) {
  std::lock_guard<std::mutex> g(noiseLock);
  noiseSource = std::move(getter);
}

void setClipsText(std::string text) { state().theclips.replace(ClipTable::fromText(std::move(text))); }

std::vector<Clip> livingClips() {
  return state().livingclips.read();
}

std::vector<int32_t> livingBeats() {
  const size_t next = state().livingbeats.read();
  const auto& db = doublebeats();
  return std::vector<int32_t>(db.begin() + static_cast<std::ptrdiff_t>(next), db.end());
}

void resetForTesting() {
  State& st = state();
  st.theclips.replace(ClipTable::empty());
  st.timingevents.replace(nullptr);
  st.livingclips.replace({});
  st.livingbeats.replace(doublebeats().size());
  st.doublebeatcount.replace(0);
  st.thevalues.replace(std::make_shared<const Groups>());
  st.userRestart.replace(doNothing);
  st.currentCut.replace(Cut{Bound{beats()[0], nullptr}, Bound{beats()[456], nullptr}});
  st.currentCutIdx.replace({0, 455});
}

}  // namespace timeline
