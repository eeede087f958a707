/*
 * Turns a JSON animator description into an immutable controller shared by its users, or into a
 * list of readable errors. Load checks the name, looks in the current world's cache, reads and
 * parses the file, and hands the document to FromJson, which drives a Parser. Parameters are
 * parsed before layers because conditions turn parameter names into indexes, and transition
 * targets are resolved once a layer's states are all known. Parsing carries on after an error so
 * one load can report several faults, but a single new error makes the result null. The hash,
 * sampling and lookup functions serve the finished data as well.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string_view>

#include "platform/animation/StateMachineBehaviour.h"
#include "platform/engine/scene/Content.h"
#include "platform/engine/World.h"
#include <nlohmann/json.hpp>

namespace plat {
namespace {

// Largest asset file read; real ones are a few kilobytes.
constexpr std::uintmax_t kMaxAssetBytes = 4u << 20;
// Two keys at opposite limits differ by 2e9, far below the float maximum of about 3.4e38, so
// subtracting them cannot overflow.
constexpr float kMaxKeyValue = 1e9f;

// Checked before a double is narrowed, since converting a value outside float range is undefined.
// 1e39, for example, is a valid double but lies above FLT_MAX and is refused.
bool FitsFloat(const Json& v) {
    return v.is_number() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= double(FLT_MAX);
}

// Accepts JSON integers only, so 1.0 is refused even though its value is whole.
bool FitsInt(const Json& v) {
    // Must come before the signed test, because the JSON library also reports unsigned values as
    // integers. Read as int64, 18446744073709551615 would turn into -1 and pass the range check.
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::uint64_t(INT_MAX);
    if (v.is_number_integer()) {
        const std::int64_t x = v.get<std::int64_t>();
        return x >= INT_MIN && x <= INT_MAX;
    }
    return false;
}

// Reads a regular file of at most kMaxAssetBytes; a FIFO, a device or an oversized file is
// refused with the reason, so a bad link can neither block the load nor exhaust memory.
bool ReadAsset(const std::string& path, std::string& out, std::string& why) {
    namespace fs = std::filesystem;
    // The error_code overloads keep filesystem failures from throwing; each one becomes a false
    // return with the reason in `why`.
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) {
        // Load compares against this exact word to report an unknown animator, so change both
        // together.
        why = "missing";
        return false;
    }
    // status() follows symbolic links, so this judges the link's target and not the link.
    if (!fs::is_regular_file(st)) {
        why = "not a regular file";
        return false;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxAssetBytes) {
        // When file_size fails it returns the largest uintmax_t, which also exceeds the limit, so
        // `ec` is asked first to give the real reason.
        why = ec ? ec.message() : "larger than " + std::to_string(kMaxAssetBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot be opened";
        return false;
    }
    // The size may have changed since the check: read one byte past the limit at most.
    out.resize(size_t(kMaxAssetBytes) + 1);
    // A file shorter than the buffer sets the stream's fail bit, which is expected here; gcount()
    // tells how many bytes arrived. Exactly 4194304 bytes pass, and one more shows up in the spare
    // byte and is refused below.
    in.read(out.data(), std::streamsize(out.size()));
    out.resize(size_t(in.gcount()));
    if (out.size() > kMaxAssetBytes) {
        why = "larger than " + std::to_string(kMaxAssetBytes) + " bytes";
        return false;
    }
    return true;
}

// The per-world cache used by Load. Only controllers that parsed without errors are entered, so a
// failed asset is read again on the next request.
struct LoadedAssets final : WorldSystem {
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> byPath;
};

// Fills `c` and appends to `errors`, both borrowed from FromJson, which must keep them alive.
// Methods log a fault and go on or drop the element concerned, so `c` may be half built after an
// error and must then be thrown away.
struct Parser {
    std::vector<std::string>& errors;
    AnimatorController& c;

    void Error(const std::string& where, const std::string& what) { errors.push_back(where + ": " + what); }

    // `j` must be an object, because key() throws for iterators over other JSON types; callers
    // test that first. An unknown key, typically a misspelling, is an error rather than being
    // silently ignored.
    void CheckKeys(const Json& j, std::initializer_list<const char*> allowed, const std::string& where) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : allowed) known = known || it.key() == k;
            if (!known) Error(where, "unknown key '" + it.key() + "'");
        }
    }

    // An absent key counts as success and leaves `out` at the default its struct gave it. A wrong
    // type or range logs an error, returns false and also leaves `out` alone, so callers with
    // nothing to skip may ignore the result.
    bool Number(const Json& j, const char* key, float& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!FitsFloat(*it)) {
            Error(where, std::string("'") + key + "' must be a number within float range");
            return false;
        }
        out = float(it->get<double>());
        return true;
    }

    // A text field; absent leaves `out` as it is.
    bool Text(const Json& j, const char* key, std::string& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_string()) {
            Error(where, std::string("'") + key + "' must be a string");
            return false;
        }
        out = it->get<std::string>();
        return true;
    }

    // Strict about type: 0, 1 or "true" are errors, not converted.
    bool Bool(const Json& j, const char* key, bool& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_boolean()) {
            Error(where, std::string("'") + key + "' must be a boolean");
            return false;
        }
        out = it->get<bool>();
        return true;
    }

    // Appends in file order. Conditions store positions in c.parameters, so this must finish
    // before any layer is parsed.
    void Parameters(const Json& list) {
        if (!list.is_array()) return Error("parameters", "must be an array");
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& p = list[i];
            std::string where = "parameter " + std::to_string(i);
            // The order of the tests matters: operator[] on a const object requires the key to
            // exist, so contains() has to come first.
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
                Error(where, "needs a \"name\"");
                continue;
            }
            AnimatorParameter param;
            param.name = p["name"].get<std::string>();
            where = "parameter '" + param.name + "'";
            CheckKeys(p, {"name", "type", "default"}, where);
            // A parameter without a "type" is a Float.
            std::string type = "Float";
            if (!Text(p, "type", type, where)) type = "Float";
            if (type == "Float")
                param.type = AnimatorParameterType::Float;
            else if (type == "Int")
                param.type = AnimatorParameterType::Int;
            else if (type == "Bool")
                param.type = AnimatorParameterType::Bool;
            else if (type == "Trigger")
                param.type = AnimatorParameterType::Trigger;
            else
                Error(where, "unknown type '" + type + "'");
            // The default is checked against the type settled above, so an Int given 2.5 or a Bool
            // given 1 is a bad default.
            if (auto d = p.find("default"); d != p.end()) {
                bool ok = true;
                switch (param.type) {
                    case AnimatorParameterType::Float:
                        ok = FitsFloat(*d);
                        if (ok) param.defaultFloat = float(d->get<double>());
                        break;
                    case AnimatorParameterType::Int:
                        ok = FitsInt(*d);
                        if (ok) param.defaultInt = int(d->get<std::int64_t>());
                        break;
                    case AnimatorParameterType::Bool:
                        ok = d->is_boolean();
                        if (ok) param.defaultBool = d->get<bool>();
                        break;
                    // A trigger starts unset, so giving it a default of any kind is an error.
                    case AnimatorParameterType::Trigger:
                        ok = false;
                        break;
                }
                if (!ok) Error(where, "bad default");
            }
            // Looked up before the push, or the parameter would find itself. The duplicate is
            // still added, which is harmless because the logged error discards the whole
            // controller.
            if (c.FindParameter(param.name) >= 0) Error(where, "defined twice");
            c.parameters.push_back(std::move(param));
        }
    }

    // Fills `t` in place and leaves the destination's name in `to`. On a bad or missing name `to`
    // stays empty, which tells Layer's resolve step that the error is already logged.
    void Transition(const Json& j, AnimatorTransition& t, std::string& to, const std::string& where,
                    bool anyState) {
        if (!j.is_object()) return Error(where, "a transition must be an object");
        CheckKeys(
            j, {"to", "conditions", "hasExitTime", "exitTime", "duration", "offset", "canTransitionToSelf"},
            where);
        // An empty name would leave the transition without a destination.
        if (!j.contains("to") || !j["to"].is_string() || j["to"].get_ref<const std::string&>().empty())
            Error(where, "needs a \"to\" state");
        else
            to = j["to"].get<std::string>();
        Bool(j, "hasExitTime", t.hasExitTime, where);
        Number(j, "exitTime", t.exitTime, where);
        Number(j, "duration", t.duration, where);
        Number(j, "offset", t.offset, where);
        Bool(j, "canTransitionToSelf", t.canTransitionToSelf, where);
        // Range checks run on the stored values, so an absent or rejected field is judged by its
        // default.
        if (t.duration < 0) Error(where, "'duration' must not be negative");
        if (t.exitTime < 0) Error(where, "'exitTime' must not be negative");
        if (anyState && t.hasExitTime) Error(where, "an any-state transition cannot have an exit time");
        if (auto cs = j.find("conditions"); cs != j.end()) {
            if (!cs->is_array()) return Error(where, "'conditions' must be an array");
            for (const Json& cj : *cs) Condition(cj, t, where);
        }
        // Nothing would say when such a transition fires. Rejected conditions are not stored, so a
        // transition whose only condition was bad gets this message too.
        if (t.conditions.empty() && !t.hasExitTime) Error(where, "has neither conditions nor an exit time");
    }

    // Adds the condition to `t` only after every check has passed; each early return logs its
    // reason and leaves `t.conditions` unchanged.
    void Condition(const Json& cj, AnimatorTransition& t, const std::string& where) {
        if (!cj.is_object() || !cj.contains("parameter") || !cj["parameter"].is_string()) {
            return Error(where, "a condition needs a \"parameter\"");
        }
        CheckKeys(cj, {"parameter", "mode", "threshold"}, where);
        AnimatorCondition cond;
        std::string pname = cj["parameter"].get<std::string>();
        cond.parameter = c.FindParameter(pname);
        if (cond.parameter < 0) return Error(where, "unknown parameter '" + pname + "'");
        const AnimatorParameterType type = c.parameters[size_t(cond.parameter)].type;
        // Suits Bool and Trigger parameters. A condition on a Float or Int has to name its mode,
        // because "If" fails the fit test below.
        std::string mode = "If";
        if (!Text(cj, "mode", mode, where)) return;
        static const std::map<std::string, AnimatorConditionMode> modes = {
            {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
            {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual},
            {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot}};
        auto m = modes.find(mode);
        if (m == modes.end()) return Error(where, "unknown condition mode '" + mode + "'");
        cond.mode = m->second;
        // Numbers take the four comparisons, a Bool takes If and IfNot, and a Trigger takes If
        // alone. So Greater on a Bool and IfNot on a Trigger are both refused.
        const bool numeric = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        const bool comparison =
            cond.mode == AnimatorConditionMode::Greater || cond.mode == AnimatorConditionMode::Less ||
            cond.mode == AnimatorConditionMode::Equals || cond.mode == AnimatorConditionMode::NotEqual;
        bool fits =
            comparison ? numeric
                       : (type == AnimatorParameterType::Bool ||
                          (type == AnimatorParameterType::Trigger && cond.mode == AnimatorConditionMode::If));
        if (!fits) return Error(where, "mode '" + mode + "' does not suit parameter '" + pname + "'");
        // An absent threshold keeps its default. The Int range test that follows excludes its
        // upper bound because float(INT_MAX) rounds up to 2147483648, which no int can hold; the
        // largest float that passes is 2147483520.
        if (comparison && !Number(cj, "threshold", cond.threshold, where)) return;
        // An Int parameter is compared with the threshold as an int.
        if (type == AnimatorParameterType::Int &&
            (cond.threshold < float(INT_MIN) || cond.threshold >= 2147483648.0f))
            return Error(where, "threshold of Int parameter '" + pname + "' is outside the int range");
        t.conditions.push_back(cond);
    }

    // Destinations are names until every state of the layer is known.
    void State(const Json& sj, AnimatorLayerData& layer, std::vector<std::vector<std::string>>& dest) {
        // Returns before either `layer.states` or `dest` grows, so the two stay the same length
        // and share indexes.
        if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string()) {
            return Error("layer '" + layer.name + "'", "a state needs a \"name\"");
        }
        AnimatorStateData s;
        s.name = sj["name"].get<std::string>();
        std::string where = "state '" + s.name + "'";
        CheckKeys(sj, {"name", "speed", "length", "loop", "behaviours", "events", "transitions", "curves"}, where);
        // Logged but still added; FindState returns the first of the two.
        if (layer.FindState(s.name) >= 0) Error(where, "defined twice");
        Number(sj, "speed", s.speed, where);
        Number(sj, "length", s.length, where);
        Bool(sj, "loop", s.loop, where);
        // Written as a negation so that a NaN would fail as well as zero and negative lengths.
        if (!(s.length > 0)) Error(where, "'length' must be above 0");
        if (auto b = sj.find("behaviours"); b != sj.end()) {
            if (!b->is_array())
                Error(where, "'behaviours' must be an array of names");
            else
                for (const Json& n : *b) {
                    if (!n.is_string())
                        Error(where, "a behaviour must be a type name");
                    else if (!StateBehaviourRegistry::Has(n.get<std::string>()))
                        Error(where, "unknown behaviour '" + n.get<std::string>() + "'");
                    else
                        s.behaviours.push_back(n.get<std::string>());
                }
        }
        if (auto ev = sj.find("events"); ev != sj.end()) {
            if (!ev->is_array())
                Error(where, "'events' must be an array");
            else
                for (const Json& e : *ev) Event(e, s, where);
            // The stable sort keeps file order for equal times: A at 0.5, B at 0.2 and C at 0.5
            // become B, A, C.
            std::stable_sort(
                s.events.begin(), s.events.end(),
                [](const AnimationEventData& a, const AnimationEventData& b) { return a.time < b.time; });
        }
        if (auto cs = sj.find("curves"); cs != sj.end()) {
            if (!cs->is_array())
                Error(where, "'curves' must be an array");
            else
                for (size_t i = 0; i < cs->size(); ++i) Curve((*cs)[i], s, where + " curve " + std::to_string(i));
        }
        // Uses the layer's final name, so Layer must settle that before parsing states. State
        // "Idle" in "Base Layer" gets the full name "Base Layer.Idle", and each form has its own
        // hash.
        s.fullName = layer.name + "." + s.name;
        s.shortNameHash = AnimatorStringToHash(s.name);
        s.fullPathHash = AnimatorStringToHash(s.fullName);
        std::vector<std::string> to;
        if (auto ts = sj.find("transitions"); ts != sj.end()) {
            if (!ts->is_array())
                Error(where, "'transitions' must be an array");
            else {
                // Both vectors take their full size first, so to[i] names the destination of
                // transitions[i] even when an entry turns out to be invalid.
                s.transitions.resize(ts->size());
                to.resize(ts->size());
                for (size_t i = 0; i < ts->size(); ++i)
                    Transition((*ts)[i], s.transitions[i], to[i], where, false);
            }
        }
        // Push both together: Layer reads dest[i] as the destination names of states[i].
        layer.states.push_back(std::move(s));
        dest.push_back(std::move(to));
    }

    // {"path": "Arm/Screen", "property": "localEulerAngles", "keys": [[0, x, y, z], [1, x, y, z]]}
    void Curve(const Json& cj, AnimatorStateData& s, const std::string& where) {
        // Builds the curve in a local and registers its target only at the end, so a rejected
        // curve leaves nothing in the state or in c.curveTargets.
        if (!cj.is_object()) return Error(where, "a curve must be an object");
        CheckKeys(cj, {"path", "property", "keys"}, where);
        TransformCurve curve;
        if (!Text(cj, "path", curve.path, where)) return;
        // Names below the object only: no empty part, no way up or out.
        std::string_view rest = curve.path;
        // Walks the path one part at a time. "Arm/Screen" gives "Arm", then "Screen", and stops
        // for want of a slash. "Arm/" leaves an empty last part and is refused, as are "/Arm" and
        // "A//B". An empty path skips the loop.
        while (!curve.path.empty()) {
            const size_t slash = rest.find('/');
            const std::string_view part = rest.substr(0, slash);
            if (part.empty() || part == "." || part == "..")
                return Error(where, "path '" + curve.path + "' must name objects below the animator's, as \"A/B\"");
            if (slash == std::string_view::npos) break;
            rest.remove_prefix(slash + 1);
        }
        std::string property;
        if (!cj.contains("property") || !Text(cj, "property", property, where))
            return Error(where, "needs a \"property\"");
        if (property == "localPosition")
            curve.property = AnimatedProperty::LocalPosition;
        else if (property == "localEulerAngles")
            curve.property = AnimatedProperty::LocalEulerAngles;
        else if (property == "localScale")
            curve.property = AnimatedProperty::LocalScale;
        else
            return Error(where, "unknown property '" + property +
                                    "' (localPosition, localEulerAngles or localScale)");
        auto ks = cj.find("keys");
        if (ks == cj.end() || !ks->is_array() || ks->empty())
            return Error(where, "needs a non-empty \"keys\" array of [time, x, y, z]");
        // Order matters within the test: the value must be an array of four before its elements
        // are indexed.
        for (const Json& k : *ks) {
            if (!k.is_array() || k.size() != 4 || !FitsFloat(k[0]) || !FitsFloat(k[1]) || !FitsFloat(k[2]) ||
                !FitsFloat(k[3]))
                return Error(where, "a key must be [time, x, y, z] of numbers within float range");
            CurveKey key{float(k[0].get<double>()),
                         Vector3{float(k[1].get<double>()), float(k[2].get<double>()), float(k[3].get<double>())}};
            if (key.time < 0 || key.time > 1) return Error(where, "key times must be 0..1 (normalised)");
            // Each value fits a float, but two far apart overflow when blended (between keys or in a
            // fade); this bound is far past any distance, angle or scale a pose needs.
            if (std::fabs(key.value.x) > kMaxKeyValue || std::fabs(key.value.y) > kMaxKeyValue ||
                std::fabs(key.value.z) > kMaxKeyValue)
                return Error(where, "key values must lie within -1e9..1e9, so blends between them stay finite");
            // Sample scans forward and relies on rising times. They are compared after narrowing
            // to float, so 0.1 and 0.100000000001 count as equal and are refused.
            if (!curve.keys.empty() && !(key.time > curve.keys.back().time))
                return Error(where, "key times must rise");
            curve.keys.push_back(key);
        }
        // Two curves on one target within a state would compete. Different states may drive the
        // same target.
        for (const TransformCurve& other : s.curves)
            if (other.path == curve.path && other.property == curve.property)
                return Error(where, "'" + curve.path + "' " + property + " is already driven by this state");
        // A binding is an index into c.curveTargets, which all states and layers share. If two
        // states rotate "Arm", both get binding 0; a curve scaling "Arm" is a different target and
        // gets 1.
        curve.binding = -1;
        for (size_t i = 0; i < c.curveTargets.size() && curve.binding < 0; ++i)
            if (c.curveTargets[i].path == curve.path && c.curveTargets[i].property == curve.property)
                curve.binding = int(i);
        if (curve.binding < 0) {
            curve.binding = int(c.curveTargets.size());
            c.curveTargets.push_back({curve.path, curve.property});
        }
        s.curves.push_back(std::move(curve));
    }

    // A bad time or arg is logged but the event is still stored; one without a function name is
    // dropped.
    void Event(const Json& e, AnimatorStateData& s, const std::string& where) {
        if (!e.is_object() || !e.contains("function") || !e["function"].is_string()) {
            return Error(where, "an event needs a \"function\"");
        }
        CheckKeys(e, {"time", "function", "arg"}, where);
        AnimationEventData ev;
        ev.function = e["function"].get<std::string>();
        Number(e, "time", ev.time, where);
        if (ev.time < 0 || ev.time > 1)
            Error(where, "event '" + ev.function + "' time must be 0..1 (normalised)");
        if (auto a = e.find("arg"); a != e.end()) {
            // Integers are tried before floats, so 3 stays an int while 3.0 and 3.5 become floats.
            // An integer such as 3000000000 is reported rather than quietly turned into a float,
            // which is why the second integer test precedes FitsFloat.
            if (a->is_number_integer() && FitsInt(*a))
                ev.arg = int(a->get<std::int64_t>());
            else if (a->is_number_integer())
                Error(where, "event '" + ev.function + "' arg is outside the int range");
            else if (FitsFloat(*a))
                ev.arg = float(a->get<double>());
            else if (a->is_string())
                ev.arg = a->get<std::string>();
            else
                Error(where, "event '" + ev.function + "' arg must be a number or a string");
        }
        s.events.push_back(std::move(ev));
    }

    // `lj` is either an entry of "layers" or the whole document in the single-layer form. Its keys
    // are checked by FromJson, as the two forms allow different ones.
    void Layer(const Json& lj, const std::string& defaultName) {
        if (!lj.is_object()) return Error("layer", "must be an object");
        AnimatorLayerData layer;
        layer.name = defaultName;
        if (!Text(lj, "name", layer.name, "layer '" + defaultName + "'")) return;
        std::string where = "layer '" + layer.name + "'";
        if (!lj.contains("states") || !lj["states"].is_array() || lj["states"].empty()) {
            return Error(where, "needs a non-empty \"states\" array");
        }
        // dest[i][k] holds the destination name of transition k of state i until the names are
        // resolved below.
        std::vector<std::vector<std::string>> dest;
        for (const Json& sj : lj["states"]) State(sj, layer, dest);
        std::vector<std::string> anyTo;
        if (auto a = lj.find("anyState"); a != lj.end()) {
            if (!a->is_array())
                Error(where, "'anyState' must be an array of transitions");
            else {
                layer.anyState.resize(a->size());
                anyTo.resize(a->size());
                for (size_t i = 0; i < a->size(); ++i)
                    Transition((*a)[i], layer.anyState[i], anyTo[i], where + " any state", true);
            }
        }
        // Runs once every state is in place, so a state may lead to one defined later in the file.
        // The lookup covers this layer only, so a transition cannot cross layers.
        auto resolve = [&](AnimatorTransition& t, const std::string& to, const std::string& from) {
            if (to.empty()) return;
            t.destination = layer.FindState(to);
            if (t.destination < 0) Error(from, "transition to unknown state '" + to + "'");
        };
        for (size_t i = 0; i < layer.states.size(); ++i) {
            for (size_t k = 0; k < layer.states[i].transitions.size(); ++k) {
                resolve(layer.states[i].transitions[k], dest[i][k], "state '" + layer.states[i].name + "'");
            }
        }
        for (size_t k = 0; k < layer.anyState.size(); ++k)
            resolve(layer.anyState[k], anyTo[k], where + " any state");
        // The condition below also stores the index it finds. A failed lookup would leave -1
        // there, so it is put back to 0 after logging.
        if (auto d = lj.find("defaultState"); d != lj.end()) {
            if (!d->is_string())
                Error(where, "'defaultState' must be a state name");
            else if ((layer.defaultState = layer.FindState(d->get<std::string>())) < 0) {
                Error(where, "unknown default state '" + d->get<std::string>() + "'");
                layer.defaultState = 0;
            }
        }
        c.layers.push_back(std::move(layer));
    }
};

}  // namespace

// Case and every byte count, and distinct names can in principle collide.
int AnimatorStringToHash(std::string_view text) {
    // FNV-1a: stable across runs, so hashes may be stored.
    uint32_t h = 2166136261u;
    for (char ch : text) {
        // The cast stops bytes of 0x80 and above, as in UTF-8 names, from being sign-extended
        // where char is signed, which would make hashes differ between platforms.
        h ^= static_cast<unsigned char>(ch);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Needs at least one key and rising times, both ensured by Curve. Outside the keys the end values
// hold. With keys at 0 and 0.5, t = 0.25 gives (0.25 - 0) / (0.5 - 0), a blend of 0.5. A t equal
// to an inner key's time starts the next span with fraction 0 and so yields that key's value.
Vector3 TransformCurve::Sample(float t) const {
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t < keys[i].time) {
            const CurveKey& a = keys[i - 1];
            const CurveKey& b = keys[i];
            return Vector3::LerpUnclamped(a.value, b.value, (t - a.time) / (b.time - a.time));
        }
    }
    return keys.back().value;
}

// A linear, case-sensitive search that returns the first match or -1. While a layer is being
// parsed it sees just the states added so far.
int AnimatorLayerData::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return int(i);
    }
    return -1;
}

// The index returned is what conditions store, so the parameter order must not change after
// parsing.
int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == parameterName) return int(i);
    }
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(std::string name, const Json& doc,
                                                                       std::vector<std::string>& errors) {
    auto c = std::make_shared<AnimatorController>();
    c->name = std::move(name);
    // The caller's list may already hold errors from elsewhere, so success is judged by whether it
    // grew during this call.
    size_t before = errors.size();
    if (!doc.is_object()) {
        errors.push_back("an animator must be a JSON object");
        return nullptr;
    }
    Parser p{errors, *c};
    // Two document shapes are accepted: a "layers" array, or one layer's fields at the top level
    // beside "parameters". Mixing them is an error, since each shape has its own list of allowed
    // keys.
    if (doc.contains("layers")) {
        p.CheckKeys(doc, {"parameters", "layers"}, "animator");
        if (!doc["layers"].is_array() || doc["layers"].empty()) {
            p.Error("animator", "'layers' must be a non-empty array");
        }
    } else {
        p.CheckKeys(doc, {"parameters", "name", "defaultState", "states", "anyState"}, "animator");
    }
    if (doc.contains("parameters")) p.Parameters(doc["parameters"]);
    if (doc.contains("layers")) {
        if (doc["layers"].is_array()) {
            for (size_t i = 0; i < doc["layers"].size(); ++i) {
                const Json& lj = doc["layers"][i];
                // The fallback name when a layer gives none: "Base Layer" for index 0, then "Layer
                // 1", "Layer 2" and so on.
                const std::string name = i == 0 ? "Base Layer" : "Layer " + std::to_string(i);
                if (lj.is_object()) p.CheckKeys(lj, {"name", "defaultState", "states", "anyState"}, "layer " + name);
                p.Layer(lj, name);
            }
        }
    } else {
        p.Layer(doc, "Base Layer");
    }
    if (errors.size() != before) return nullptr;
    return c;
}

// Joins the name in unchecked; Load calls Content::IsSafeName first because the name becomes part
// of a file path.
std::string AnimatorController::PathOf(std::string_view name) {
    return Content::Dir() + "/animators/" + std::string(name) + ".json";
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view name,
                                                                   std::vector<std::string>& errors) {
    // Each world keeps its own, keyed by file, so a different content folder never sees another
    // folder's asset; outside any world nothing is kept.
    World* world = World::CurrentOrNull();
    // Stands in for the cache when there is no world. It must outlive the reference bound below,
    // hence a named local.
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> none;
    auto& cache = world ? world->System<LoadedAssets>().byPath : none;
    if (!Content::IsSafeName(name)) {
        errors.push_back("bad animator name '" + std::string(name) + "'");
        return nullptr;
    }
    std::string path = PathOf(name);
    // A hit returns the same shared object without touching the disk, so later edits to the file
    // are not seen through this cache.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::string text, why;
    if (!ReadAsset(path, text, why)) {
        if (why == "missing")
            errors.push_back("unknown animator '" + std::string(name) + "'");
        else
            errors.push_back("animators/" + std::string(name) + ".json: " + why);
        return nullptr;
    }
    // Comments allowed, like the rest of content; a syntax error says where.
    Json doc;
    if (!ParseJson(text, doc, why)) {
        errors.push_back("animators/" + std::string(name) + ".json: not valid JSON: " + why);
        return nullptr;
    }
    // A separate list lets each message get the file's name in front before it joins the caller's
    // errors.
    std::vector<std::string> own;
    std::shared_ptr<const AnimatorController> c;
    try {
        c = FromJson(std::string(name), doc, own);
    } catch (const std::exception& e) {
        // A fault in the parser is this asset's error, not the end of the scene load.
        own.push_back(e.what());
        c = nullptr;
    }
    for (auto& e : own) errors.push_back("animators/" + std::string(name) + ".json: " + e);
    // Null results stay out of the cache, so a corrected file can load on a later call.
    if (c) cache.emplace(path, c);
    return c;
}

}  // namespace plat
