/*
 * Answers from the current world's source, or with nullopt while that function is empty.
 */
#include "core/CurrentMission.h"

std::optional<MissionFacts> CurrentMission::Get() {
    const auto& ask = source.get();
    return ask ? ask() : std::nullopt;
}
