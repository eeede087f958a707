/*
 * Fills a stage with objectives and briefing slides, which the stage owns while callers get plain
 * pointers for further setup, and fails the objectives still open.
 */
#include "missions/MissionStage.h"

#include "missions/briefing/BriefingImage.h"
#include "missions/briefing/BriefingSlide.h"

// Defined here because unique_ptr needs the complete slide type to destroy it, and the header only
// declares that type.
MissionStage::MissionStage() = default;
MissionStage::~MissionStage() = default;

Objective* MissionStage::AddObjective(std::unique_ptr<Objective> o) {
    // The size is the next free key only while nothing is erased: with just keys 0 and 2 left,
    // size 2 would replace objective 2.
    const int key = int(objectives.size());
    Objective* raw = o.get();
    objectives.insert_or_assign(key, std::move(o));
    return raw;
}

void MissionStage::FailIncompleteObjectives() {
    for (auto& [key, o] : objectives) {
        if (o->State() == Objective::OState::Pending || o->State() == Objective::OState::InProgress)
            o->set_State(Objective::OState::Failed);
    }
}

namespace {

template <class Slide>
Slide* Append(std::vector<std::unique_ptr<BriefingSlideBase>>& slides, int number, bool click) {
    auto slide = std::make_unique<Slide>();
    slide->chatterNumber = number;
    slide->playClickSound = click;
    // The slide lives on the heap, so this pointer stays valid when the vector grows.
    Slide* raw = slide.get();
    slides.push_back(std::move(slide));
    return raw;
}

}  // namespace

BriefingSlide* MissionStage::CreateStartingSlide() {
    return Append<BriefingSlide>(briefingSlides, 0, false);
}

BriefingSlide* MissionStage::CreateSlide(int aNumber) {
    return Append<BriefingSlide>(briefingSlides, aNumber, true);
}

BriefingImage* MissionStage::CreateImageSlide(int aNumber) {
    return Append<BriefingImage>(briefingSlides, aNumber, true);
}
