/*
 * Shows one radio line at a time on the cockpit panel. The manager's play event fills portrait,
 * text and sound, and a coroutine blanks them after the line's own time. The manager waits 0.2 s
 * beyond that time before it moves on, so the panel is normally blank when the next line arrives.
 */
#include "missions/chatter/ChatterConsole.h"

#include "missions/chatter/Chatter.h"
#include "missions/chatter/ChatterControls.h"
#include "missions/chatter/ChatterManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/data/Format.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void ChatterConsole::Register(plat::TypeRegistry& types) {
    plat::Register<ChatterConsole>(types, [](plat::TypeBuilder<ChatterConsole>& t) {
        t.Field("face", &ChatterConsole::face);
        t.Field("text", &ChatterConsole::text);
        t.Field("audioSource", &ChatterConsole::audioSource);
    });
}

void ChatterConsole::Start() {
    if (!audioSource.get()) audioSource = GetComponent<plat::AudioSource>();
    // With no live manager at this point, no subscription is made.
    if (ChatterManager* m = ChatterManager::instance.get().get())
        playing = m->onChatterPlay.Add([this](Chatter* c) { OnChatter(c); });
}

void ChatterConsole::OnChatter(Chatter* c) {
    // A line still on show is cleared first, which stops its sound before the new one begins.
    if (current) {
        plat::Log::Warning(plat::Format("Clearing chatter '{0}' to play '{1}' at time {2}",
                                        current->ToString(), c->ToString(), double(plat::Time::time)));
        Clear(current);
    }
    if (plat::Image* img = face.get()) {
        img->sprite = c->face;
        // A line without a portrait hides the whole image object, so the previous speaker's face
        // does not linger.
        img->gameObject()->SetActive(!c->face.empty());
    }
    if (plat::Text* t = text.get()) t->set_text(ChatterControls::ForDisplay(c->text));
    if (plat::AudioSource* source = audioSource.get()) {
        if (c->clip) {
            source->PlayOneShot(c->clip);
        } else {
            plat::Log::Info(plat::Format("No audio clip for {0} with length {1} at time {2}", c->ToString(),
                                         c->time, double(plat::Time::time)));
            source->Play();
        }
    }
    current = c;
    StartCoroutine(ClearAfter(c, c->time));
}

plat::Routine ChatterConsole::ClearAfter(Chatter* c, float seconds) {
    co_await plat::Wait::Seconds(seconds);
    Clear(c);
}

void ChatterConsole::Clear(Chatter* c) {
    // The timer of a line that was replaced early still fires; it finds another line current and
    // must leave that one alone.
    if (c != current) return;
    if (plat::AudioSource* source = audioSource.get()) source->Stop();
    if (plat::Image* img = face.get()) img->gameObject()->SetActive(false);
    if (plat::Text* t = text.get()) t->set_text("");
    current = nullptr;
}
