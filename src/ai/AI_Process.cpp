#include "ai/AI_Process.h"

#include "ai/AI_RoundRobin.h"

void AI_Process::Start() {
    thisTransform = transform();
    // A process that starts before the scene's scheduler waits for it instead of never running.
    if (AI_RoundRobin::instance)
        AI_RoundRobin::instance->AddAI(this);
    else
        AI_RoundRobin::AddWaiting(this);
}

void AI_Process::OnDestroy() {
    if (AI_RoundRobin::instance)
        AI_RoundRobin::instance->RemoveAI(this);
    else
        AI_RoundRobin::RemoveWaiting(this);
}
