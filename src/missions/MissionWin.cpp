/*
 * Plays the results of a campaign mission as a timed sequence. Begin schedules Activate, which
 * switches the object on; that triggers OnEnable, which resets the run's state and starts the Play
 * coroutine. Play adds the score lines to a running total frame by frame and passes it to
 * LightStars, whose star level is stored at the end. The last step hands control back to the
 * mission registry.
 */
#include "missions/MissionWin.h"

#include <cmath>

#include "cockpit/radar/reticle.h"
#include "core/Analytics.h"
#include "missions/Mission.h"
#include "missions/Missions.h"
#include "missions/ScoreLine.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/Templates.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

void MissionWin::Register(plat::TypeRegistry& types) {
    plat::Register<MissionWin>(types, [](plat::TypeBuilder<MissionWin>& t) {
        t.Field("stars", &MissionWin::stars);
        t.Field("pitches", &MissionWin::pitches);
        t.Field("totalScoreText", &MissionWin::totalScoreText);
        t.Field("doneText", &MissionWin::doneText);
        t.Field("audioSource", &MissionWin::audioSource);
        t.Field("startSound", &MissionWin::startSound);
        t.Field("reticule", &MissionWin::reticule);
        t.Field("starOn", &MissionWin::starOn);
        t.Field("rowTemplate", &MissionWin::rowTemplate);
        t.Field("starBurst", &MissionWin::starBurst);
        t.Field("scoreList", &MissionWin::scoreList);
        t.Field("pointsPerSecond", &MissionWin::pointsPerSecond);
        t.Field("delayBeforeStart", &MissionWin::delayBeforeStart);
        t.Field("delayBeforeDone", &MissionWin::delayBeforeDone);
        // Begin calls Activate by this name, so the two strings must stay the same.
        t.Bind("Activate", &MissionWin::Activate);
    });
}

void MissionWin::Begin() {
    ++begun;
    // The delay is read here and cleared only in OnEnable, so it has to be set before Begin. A
    // handler on the docking event is early enough, as the registry raises that event before it
    // completes the mission.
    Invoke("Activate", additonalStartDelay);
}

void MissionWin::Activate() {
    gameObject()->SetActive(true);
}

void MissionWin::OnEnable() {
    additonalStartDelay = 0.0f;
    if (!audioSource.get()) audioSource = gameObject()->GetComponent<plat::AudioSource>();
    if (plat::AudioSource* s = audioSource.get(); s && startSound) s->PlayOneShot(startSound);
    // Has one entry per star, which lets LightStars use the same index for both lists.
    activeStars.assign(stars.size(), false);
    starLevel = 0;
    done = false;
    StartCoroutine(Play());
}

// Stars already lit are skipped, so calling this each frame plays a star's sound once. One call
// can light several: a first total of 250 passes 100 and 200 but not 300, so two stars light and
// starLevel becomes 2.
void MissionWin::LightStars(int total) {
    for (size_t i = 0; i < activeStars.size(); ++i) {
        if (activeStars[i] || total < int(i + 1) * kStarPoints) continue;
        activeStars[i] = true;
        starLevel = int(i) + 1;
        plat::Graphic* star = stars[i].get();
        // An empty star slot shows nothing but still counts towards the level.
        if (star) star->color = starOn;
        if (star && !starBurst.empty()) plat::Instantiate(starBurst, star->transform());
        if (plat::AudioSource* s = audioSource.get()) {
            // With fewer pitches than stars, the later stars keep the last pitch set.
            if (i < pitches.size()) s->pitch = pitches[i];
            s->Play();
        }
    }
}

plat::Routine MissionWin::Play() {
    if (reticle* r = reticule.get()) r->gameObject()->SetActive(false);
    Missions* registry = Missions::instance;
    Mission* m = registry ? registry->currentMission : nullptr;
    if (!m) {
        // Nothing to count, and the flow has nobody to offer the next mission to.
        plat::Log::Warning("MissionWin: no current mission to show the results of");
        co_return;
    }
    const int exactTotal = m->TotalScore();
    float runningTotal = 0;
    if (plat::Text* t = totalScoreText.get()) t->set_text("0");
    co_await plat::Wait::Seconds(delayBeforeStart);

    // A copy, so that a line added while the rows count (a late kill) cannot move them under
    // the loop; the total above is what was earned when the mission completed.
    const std::vector<std::pair<std::string, int>> lines = m->scores;
    for (const auto& [reason, points] : lines) {
        plat::GameObject* row = nullptr;
        // Rows are only display: without a template or a ScoreLine the points still count towards
        // the total and the stars.
        if (plat::GameObject* tpl = rowTemplate.get())
            row = plat::Instantiate(tpl, scoreList.get() ? scoreList->transform() : nullptr);
        ScoreLine* line = row ? row->GetComponent<ScoreLine>() : nullptr;
        if (row) row->SetActive(true);
        if (line && line->reason.get()) line->reason->set_text(reason);
        if (line && line->points.get()) line->points->set_text("0");
        float remaining = float(points);
        float rowShown = 0;
        // At 60 points a second and a frame of 0.5 s, a line of 50 points takes two steps: 30,
        // then the remaining 20 and not 30. A line worth 0 skips the loop and keeps its "0".
        while (remaining > 0) {
            // A speed of 0 or less would never finish: such a row shows at once.
            const float step =
                pointsPerSecond > 0 ? std::min(remaining, pointsPerSecond * plat::Time::deltaTime) : remaining;
            remaining -= step;
            rowShown += step;
            runningTotal += step;
            // The same rounded number goes to the text and to the stars, so a star lights on the
            // frame in which its threshold is shown.
            const int roundedTotal = int(std::lround(runningTotal));
            if (line && line->points.get()) line->points->set_text(std::to_string(std::lround(rowShown)));
            if (plat::Text* t = totalScoreText.get()) t->set_text(std::to_string(roundedTotal));
            LightStars(roundedTotal);
            co_await plat::Wait::NextFrame();
        }
    }
    m->StoreStarLevel(starLevel);
    // Puts the whole-number total in place of the sum of float steps.
    if (plat::Text* t = totalScoreText.get()) t->set_text(std::to_string(exactTotal));

    co_await plat::Wait::Seconds(delayBeforeDone);
    if (plat::GameObject* d = doneText.get()) d->SetActive(true);
    Analytics::Report("MissionWin", Analytics::Values{{"Stars", starLevel}, {"Score", exactTotal}});
    // Set before the registry is called, so whatever that call runs already sees the sequence as
    // finished.
    done = true;
    if (Missions* r = Missions::instance) r->OnWinSequenceDone();
}
