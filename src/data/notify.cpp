#include "data/notify.h"

#include "data/school.h"

struct TSubscription::Entries {
  struct Entry {
    int id;
    std::shared_ptr<TChangeNotifier::Handler> handler;
  };
  std::vector<Entry> list;
  int nextId = 1;

  void Remove(int id) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->id == id) {
        list.erase(it);
        return;
      }
  }
};

int DataKindOf(TChange change) { return change <= TChange::Plan ? int(change) : -1; }

TSubscription& TSubscription::operator=(TSubscription&& other) noexcept {
  if (this != &other) {
    Reset();
    entries_ = std::move(other.entries_);
    id_ = other.id_;
    other.entries_.reset();
  }
  return *this;
}

void TSubscription::Reset() {
  if (auto entries = entries_.lock()) entries->Remove(id_);
  entries_.reset();
}

bool TSubscription::Active() const {
  const auto entries = entries_.lock();
  if (!entries) return false;
  for (const auto& e : entries->list)
    if (e.id == id_) return true;
  return false;
}

TChangeNotifier::TChangeNotifier() : entries_(std::make_shared<TSubscription::Entries>()) {}

TSubscription TChangeNotifier::Subscribe(Handler handler) {
  const int id = entries_->nextId++;
  entries_->list.push_back({id, std::make_shared<Handler>(std::move(handler))});
  return TSubscription(entries_, id);
}

size_t TChangeNotifier::Subscribers() const { return entries_->list.size(); }

void TChangeNotifier::Notify(uint32_t kinds) {
  for (int k = 0; k < kChangeKinds; ++k) {
    if (!(kinds & ChangeBit(TChange(k)))) continue;
    // A handler may end subscriptions or add new ones; the ones present when
    // this kind began are called while they last, each holding its handler.
    std::vector<int> ids;
    for (const auto& e : entries_->list) ids.push_back(e.id);
    for (int id : ids) {
      std::shared_ptr<Handler> handler;
      for (const auto& e : entries_->list)
        if (e.id == id) handler = e.handler;
      if (handler) (*handler)(TChange(k));
    }
  }
}

TChangeNotifier& Changes() {
  static TChangeNotifier notifier;
  return notifier;
}

// ------------------------------------------------------------ edit scopes

namespace {
struct ScopeState {
  int depth = 0;
  uint32_t kinds = 0;
  bool direct = false;
  bool marked = false;
};
ScopeState g_scope;
}  // namespace

TEditScope::TEditScope(Marking marking) : marking_(marking) { ++g_scope.depth; }

TEditScope::TEditScope(TChange change, Writes writes, Marking marking) : TEditScope(marking) {
  Changed(change, writes);
}

void TEditScope::Changed(TChange change, Writes writes) {
  g_scope.kinds |= ChangeBit(change);
  if (writes == Direct) g_scope.direct = true;
  if (marking_ == Marked) g_scope.marked = true;
}

bool TEditScope::Open() { return g_scope.depth > 0; }

TEditScope::~TEditScope() {
  if (--g_scope.depth > 0) return;
  const ScopeState done = g_scope;
  g_scope = ScopeState();
  if (!done.kinds) return;
  if (done.direct) BumpDataGeneration();
  if (done.marked && Prog) Prog->modified = 1;
  // A scope also closes while an error unwinds a command; what was done
  // before the error stays done and is told, and a subscriber's failure
  // here must neither stop the others nor leave the scope's state behind.
  const uint32_t kinds =
      done.kinds & ChangeBit(TChange::SchoolReplaced) ? ChangeBit(TChange::SchoolReplaced) : done.kinds;
  try {
    Changes().Notify(kinds);
  } catch (...) {
  }
}
