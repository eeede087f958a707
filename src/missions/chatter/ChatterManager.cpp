/*
 * Turns chatter files into keyed sets of lines and plays requested lines one at a time. Awake
 * claims the shared instance and starts the load, which spreads over many frames; requests made
 * meanwhile are parked and replayed once it ends. A request picks one matching line and queues it
 * under a due time, and Update starts lines from that queue and raises the play and finished
 * events that consoles and missions listen to. The same entry reader serves both loading and the
 * key listing, so they accept the same lines.
 */
#include "missions/chatter/ChatterManager.h"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/GameEvents.h"
#include "core/MyUtils.h"
#include "missions/Mission.h"
#include "missions/Missions.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/data/Json.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/engine/scene/Resources.h"

namespace {

// One text line of a chatter file without the array's brackets and the separating comma; empty
// when the line holds no line object.
std::string_view LineObject(std::string_view text) {
    auto trim = [&] {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    };
    trim();
    // A text line starting with two slashes counts as a comment here, in the line-by-line reading
    // only.
    if (text.starts_with("//")) return {};
    if (text.starts_with("[")) text.remove_prefix(1);
    trim();
    // Commas and closing brackets can be mixed with spaces, so it trims again after each one:
    // "{...} ] ," ends as "{...}". A line with only "[" or "]" ends empty and is skipped.
    while (!text.empty() && (text.back() == ',' || text.back() == ']')) {
        text.remove_suffix(1);
        trim();
    }
    return text;
}

// Reading time goes by the characters a player reads, so a UTF-8 continuation byte adds none.
size_t CharacterCount(std::string_view text) {
    size_t n = 0;
    // Continuation bytes have the top bits 10, so the two bytes of "é" (C3 A9) count as one
    // character.
    for (unsigned char b : text) n += (b & 0xC0) != 0x80;
    return n;
}

// Reads one line object; false with the reason when it does not read.
bool ReadLine(const plat::Json& j, Chatter& out, std::string& why) {
    if (!j.is_object()) {
        why = "not a line object";
        return false;
    }
    for (const char* field : {"key", "character", "text"}) {
        auto it = j.find(field);
        if (it == j.end() || !it->is_string()) {
            why = std::string("\"") + field + "\" missing or not a string";
            return false;
        }
    }
    auto audio = j.find("audio");
    // A null "audio" is accepted and treated like a missing one.
    if (audio != j.end() && !audio->is_null() && !audio->is_string()) {
        why = "\"audio\" not a string";
        return false;
    }
    out.key = j["key"].get<std::string>();
    out.character = j["character"].get<std::string>();
    out.text = j["text"].get<std::string>();
    out.audioFilename = audio != j.end() && audio->is_string() ? audio->get<std::string>() : "";
    if (out.audioFilename.empty()) out.audioFilename = out.key;
    // At 0.08 s a character, 50 characters give 4 s. This stands only until a clip is set, which
    // replaces it.
    out.time = float(CharacterCount(out.text)) * Chatter::SECONDS_PER_CHARACTER;
    return true;
}

struct Entry {
    std::string where;  // "entry 3" in a document, "line 3" in a file read line by line
    plat::Json object;  // null when the entry did not read
    std::string why;
};

// A chatter file is a JSON array of line objects, however it is laid out. A file that is not one
// document (a hand edit left one line broken) is read a line object per text line, so the other
// lines still load and the broken one is named by its line.
std::vector<Entry> ReadEntries(const std::string& text) {
    std::vector<Entry> entries;
    plat::Json doc;
    std::string why;
    if (plat::ParseJson(text, doc, why)) {
        if (!doc.is_array()) {
            entries.push_back({"document", plat::Json(), "not an array of line objects"});
            return entries;
        }
        for (size_t i = 0; i < doc.size(); ++i) entries.push_back({"entry " + std::to_string(i + 1), doc[i], ""});
        return entries;
    }
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::string_view object = LineObject(line);
        if (object.empty()) continue;
        Entry e{"line " + std::to_string(lineNumber), plat::Json(), ""};
        // A failed parse resets the object to null and keeps the reason, so the entry still
        // reaches the loader and is logged under its line number.
        if (!plat::ParseJson(object, e.object, e.why)) e.object = plat::Json();
        entries.push_back(std::move(e));
    }
    return entries;
}

}  // namespace

void ChatterManager::Register(plat::TypeRegistry& types) {
    plat::Register<ChatterManager>(types, [](plat::TypeBuilder<ChatterManager>& t) {
        t.Field("names", &ChatterManager::names);
        t.Field("faces", &ChatterManager::faces);
    });
}

const char* ChatterManager::Name(Category c) {
    switch (c) {
        case Category::Mission:
            return "Mission";
        case Category::General:
            return "General";
        case Category::Enemy:
            return "Enemy";
        case Category::Tutorial:
            return "Tutorial";
    }
    return "?";
}

ChatterManager::Set& ChatterManager::SetOf(Category c) {
    switch (c) {
        case Category::Mission:
            return missionChatters;
        case Category::General:
            return generalChatters;
        case Category::Tutorial:
            return tutorialChatters;
        case Category::Enemy:
            break;
    }
    return enemyChatters;
}

void ChatterManager::Awake() {
    if (ChatterManager* live = instance.get().get(); live && live != this) {
        // The flag marks this copy so that its OnDestroy leaves the live manager's instance alone.
        duplicate = true;
        plat::Destroy(this);
        return;
    }
    instance = plat::Ref<ChatterManager>(this);
    StartCoroutine(LoadAll());
}

void ChatterManager::OnDestroy() {
    if (!duplicate && instance.get().get() == this) instance = plat::Ref<ChatterManager>();
}

plat::Routine ChatterManager::LoadAll() {
    co_await plat::Wait::NextFrame();
    // Stops at the shorter of the two lists, so a speaker without a portrait at its index gets
    // none. It must run before the sets load, because LoadSet copies the portrait into each line.
    for (size_t i = 0; i < faces.size() && i < names.size(); ++i) cachedFaces[names[i]] = faces[i];
    co_await plat::Wait::Seconds(0.1);
    Missions* r = Missions::instance;
    if (Mission* m = r ? r->currentMission : nullptr) {
        chatterKey = m->chatterKey;
        if (!chatterKey.empty()) {
            co_await LoadSet(missionChatters, chatterKey);
            co_await plat::Wait::Seconds(0.1);
        }
        if (m->title == "Tutorial") {
            co_await LoadSet(tutorialChatters, "tutorial");
            co_await plat::Wait::Seconds(0.1);
        }
    } else {
        co_await plat::Wait::Seconds(0.1);
    }
    co_await LoadSet(generalChatters, "general");
    // Set before the replay: PlayChatter parks requests while this is false, so the kept ones
    // would otherwise go straight back into the waiting list.
    loaded = true;
    std::vector<PlayWhenLoaded> kept;
    kept.swap(playWhenLoaded);
    // Delays count from here, not from the original request: a line asked for at 1 s with a 2 s
    // delay is due at 7 s if loading ends at 5 s.
    for (const PlayWhenLoaded& p : kept) PlayChatter(p.c, p.key, p.character, p.delay);
}

// The prefix is held by value in the coroutine, so it stays valid across the waits.
plat::Routine ChatterManager::LoadSet(Set& set, std::string prefix) {
    const std::string path = "Chatter/" + prefix;
    std::optional<std::string> text = plat::Resources::LoadText(path);
    if (!text) {
        plat::Log::Warning("No chatter file for " + prefix);
        co_return;
    }
    for (Entry& e : ReadEntries(*text)) {
        auto c = std::make_shared<Chatter>();
        if (!e.why.empty() || !ReadLine(e.object, *c, e.why)) {
            plat::Log::ErrorFormat("{0} {1}: {2}", path, e.where, e.why);
            continue;
        }
        if (c->text.empty()) plat::Log::Error("No text for " + c->ToString());
        // The clip is looked up by speaker and name, as in "Chatter/general/Commander/briefing1".
        // A null result leaves the reading time in place.
        c->SetClip(plat::AudioClip::Load(path + "/" + c->character + "/" + c->audioFilename));
        if (auto it = cachedFaces.find(c->character); it != cachedFaces.end()) c->face = it->second;
        set.Add(c->key, c);
        // One line is loaded per frame, so a file of 60 lines takes at least 60 frames before the
        // manager counts as loaded.
        co_await plat::Wait::NextFrame();
    }
}

std::string ChatterManager::FileFor(Category c, const std::string& missionChatterKey) {
    switch (c) {
        case Category::Mission:
            return missionChatterKey;
        case Category::General:
            return "general";
        case Category::Tutorial:
            return "tutorial";
        case Category::Enemy:
            break;
    }
    return "";
}

// Adds to `keys` without clearing it, so several files can be gathered into one set. Entries that
// do not read are left out silently; the loader is what logs them.
bool ChatterManager::KeysInFile(const std::string& prefix, std::set<std::string>& keys) {
    std::optional<std::string> text = plat::Resources::LoadText("Chatter/" + prefix);
    if (!text) return false;
    for (Entry& e : ReadEntries(*text)) {
        Chatter c;
        if (e.why.empty() && ReadLine(e.object, c, e.why)) keys.insert(c.key);
    }
    return true;
}

bool ChatterManager::HaveChatter(Category c, const std::string& key) {
    if (!loaded) {
        plat::Log::ErrorFormat(
            "Cannot check if we have chatter with category {0}, key {1} as chatter isn't loaded", Name(c),
            key);
        return false;
    }
    // The key test comes first, so the list is looked up only for a key that exists. A key with an
    // empty list counts as absent.
    return SetOf(c).ContainsKey(key) && !SetOf(c)[key].empty();
}

void ChatterManager::PlayChatter(Category c, const std::string& key, const std::string& character,
                                 float delay) {
    if (!loaded) {
        playWhenLoaded.push_back({c, key, character, delay});
        return;
    }
    Set& set = SetOf(c);
    if (!set.ContainsKey(key) || set[key].empty()) {
        plat::Log::ErrorFormat("Could not find chatter with category {0} key {1} char '{2}' in mission '{3}'",
                               Name(c), key, character, chatterKey);
        return;
    }
    // A copy, so filtering by speaker leaves the stored set whole for later requests.
    std::vector<std::shared_ptr<Chatter>> lines = set[key];
    if (!character.empty()) std::erase_if(lines, [&](const auto& l) { return l->character != character; });
    // The key exists but this speaker has no line under it: nothing is queued or logged.
    if (lines.empty()) return;
    Queue(MyUtils::RandomInList(lines), delay);
}

void ChatterManager::Queue(std::shared_ptr<Chatter> line, float delay) {
    double due = plat::Time::time + double(delay);
    // The map holds one line per due time and emplace would drop a second, so a taken slot moves
    // the line on by a millisecond: two lines due at 12.0 get 12.0 and 12.001, in the order they
    // were asked for.
    while (queuedChatters.count(due)) {
        const double next = due + 0.001;
        // Far into a run a millisecond may no longer change the value; the next one up does.
        due = next > due ? next : std::nextafter(due, INFINITY);
    }
    queuedChatters.emplace(due, std::move(line));
}

void ChatterManager::Update() {
    const double now = plat::Time::time;
    if (currentChatter) {
        // Leaves a short gap after each line: one of 4 s started at 10 s is finished on the first
        // frame past 14.2 s.
        if (now <= currentChatterEndTime + 0.2) return;
        // The local pointer keeps the line alive through both events, while handlers already see
        // no current line. Control then falls through, so a due line can start in this same frame.
        std::shared_ptr<Chatter> done = std::move(currentChatter);
        currentChatter.reset();
        GameEvents::Get().chatterFinished.Raise(done.get());
        onChatterDone.Raise(done.get());
    }
    if (firstQueuedChatterTime >= 0 && now < firstQueuedChatterTime) return;
    if (queuedChatters.empty()) return;
    auto first = queuedChatters.begin();
    if (now < first->first) {
        firstQueuedChatterTime = first->first;
        return;
    }
    currentChatter = first->second;
    // Counted from the actual start rather than the due time, so a line held up behind another
    // still gets its full length.
    currentChatterEndTime = now + double(currentChatter->time);
    queuedChatters.erase(first);
    firstQueuedChatterTime = -1;
    // The line still runs its time without a listener, so the finished events follow as usual.
    if (onChatterPlay.empty()) plat::Log::Error("No chatter listener");
    onChatterPlay.Raise(currentChatter.get());
}
