#include "ai/AI_RoundRobin.h"

#include <algorithm>

#include "ai/AI_Process.h"
#include "platform/engine/Log.h"
#include "platform/engine/data/TypeRegistry.h"

using namespace plat;

void AI_RoundRobin::Awake() {
    if (instance && instance != this) {
        Log::Error("Too many " + gameObject()->name());
        Destroy(this);
        return;
    }
    instance = this;
    auto& w = waiting.get();
    for (auto& p : w)
        if (p) AddAI(p.get());
    w.clear();
}

void AI_RoundRobin::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AI_RoundRobin::AddAI(AI_Process* process) {
    if (!process) return;
    (process->HighPriority() ? highPri : AIs).push_back(Ref<AI_Process>(process));
}

void AI_RoundRobin::RemoveAI(AI_Process* process) {
    auto& list = process->HighPriority() ? highPri : AIs;
    auto it = std::find_if(list.begin(), list.end(),
                           [process](const Ref<AI_Process>& r) { return r.get() == process; });
    if (it == list.end()) return;
    const int index = int(it - list.begin());
    list.erase(it);
    if (&list != &AIs) return;
    // The rotation goes on where it was: restarting it at 0 on every removal starves the tail
    // of the list in fights where ships die every few frames.
    if (index < currentIndex_) --currentIndex_;
    if (currentIndex_ >= int(AIs.size())) currentIndex_ = 0;
}

void AI_RoundRobin::AddWaiting(AI_Process* process) {
    waiting->push_back(Ref<AI_Process>(process));
}

void AI_RoundRobin::RemoveWaiting(AI_Process* process) {
    auto& w = waiting.get();
    w.erase(std::remove_if(w.begin(), w.end(),
                           [process](const Ref<AI_Process>& r) { return !r || r.get() == process; }),
            w.end());
}

bool AI_RoundRobin::Runnable(const Ref<AI_Process>& p) {
    // The component's own flag only: a process on a deactivated object still runs.
    return p && p->enabled() && !p->destroyQueued();
}

void AI_RoundRobin::LateUpdate() {
    // Additions made by a process during the pass take effect next frame.
    const size_t highCount = highPri.size();
    for (size_t i = 0; i < highCount && i < highPri.size(); ++i)
        if (Runnable(highPri[i])) highPri[i]->ProcessAI();

    const int n = int(AIs.size());
    if (n == 0) return;
    if (currentIndex_ >= n) currentIndex_ = 0;
    const int first = currentIndex_;
    for (int visited = 0; visited < processPerFrame && currentIndex_ < int(AIs.size());) {
        if (Runnable(AIs[size_t(currentIndex_)])) AIs[size_t(currentIndex_)]->ProcessAI();
        ++visited;
        if (++currentIndex_ >= n) currentIndex_ = 0;
        if (currentIndex_ == first) break;
    }
}

void AI_RoundRobin::Register(TypeRegistry& types) {
    plat::Register<AI_RoundRobin>(types, [](TypeBuilder<AI_RoundRobin>&) {});
}
