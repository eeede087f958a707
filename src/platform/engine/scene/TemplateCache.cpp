/*
 * Compiles template files into prototype trees and keeps one entry per name, whether it built or
 * failed. A lookup is answered from the kept entries first. Otherwise the name must pass the
 * checks for its form, for cycles and for depth before the file is read, parsed and built.
 * Building one template can ask the cache for another, so the names being compiled form a stack
 * that the nested lookups share.
 */
#include "platform/engine/scene/TemplateCache.h"

#include <algorithm>
#include <exception>

#include "platform/engine/scene/Content.h"
#include "platform/engine/data/Json.h"
#include "platform/engine/scene/LoadContext.h"
#include "platform/engine/scene/SceneBuilder.h"
#include "platform/engine/scene/Templates.h"
#include <nlohmann/json.hpp>

namespace plat {
namespace {

std::unique_ptr<GameObject> Compile(std::string_view name, std::string& error) {
    const std::string file = "templates/" + std::string(name) + ".json";
    std::string text;
    if (!Content::ReadFile(Templates::PathOf(name), text)) {
        error = file + ": not found, or not a readable file of at most " +
                std::to_string(Content::kMaxFileBytes >> 20) + " MiB";
        return nullptr;
    }
    Json j;
    std::string why;
    if (!ParseJson(text, j, why)) {
        error = file + ": " + why;
        return nullptr;
    }
    LoadContext ctx(file);
    std::unique_ptr<GameObject> root;
    try {
        root = SceneBuilder::BuildObject(j, ctx, "", true);
        // Deferred work waits until the whole tree is built, and is skipped when the build has
        // already recorded an error.
        if (root && ctx.ok()) ctx.RunDeferred();
    } catch (const std::exception& e) {
        ctx.Error(e.what());
    }
    if (!root || !ctx.ok()) {
        // A build can give no tree and record no error; the caller still gets a reason then.
        error = ctx.ok() ? file + ": does not build" : ctx.AllErrors();
        SceneBuilder::DeleteTree(std::move(root));
        return nullptr;
    }
    return root;
}

}  // namespace

TemplateCache::~TemplateCache() {
    Clear();
}

const GameObject* TemplateCache::Get(std::string_view name, std::string& error) {
    if (auto it = entries_.find(name); it != entries_.end()) {
        // This also clears an old message of the caller's, since a good entry holds an empty
        // error.
        error = it->second.error;
        return it->second.root.get();
    }
    if (!Content::IsSafeName(name)) {
        error = "template name '" + std::string(name) + "' is not a content name";
        return nullptr;
    }
    if (std::find(compiling_.begin(), compiling_.end(), name) != compiling_.end()) {
        // Not cached: the outer build fails with this error and caches its own.
        error = "template cycle: ";
        auto from = std::find(compiling_.begin(), compiling_.end(), name);
        // With a, b and c being compiled, a request for b gives "template cycle: b -> c -> b".
        for (auto it = from; it != compiling_.end(); ++it) error += *it + " -> ";
        error += std::string(name);
        return nullptr;
    }
    // The seventeenth name on the stack is refused. The refusal isn't stored under that name, so a
    // later request from a shallower place can still compile it.
    if (compiling_.size() >= kMaxNesting) {
        error =
            "templates nested deeper than " + std::to_string(kMaxNesting) + " at '" + std::string(name) + "'";
        return nullptr;
    }
    compiling_.emplace_back(name);
    Entry e;
    e.root = Compile(name, e.error);
    compiling_.pop_back();
    // Stored only after compiling. An entry made earlier would be found by a nested request for
    // the same name, which would return its null root before reaching the cycle check.
    auto& slot = entries_[std::string(name)];
    slot = std::move(e);
    error = slot.error;
    return slot.root.get();
}

void TemplateCache::Clear() {
    // Pointers handed out by Get dangle after this.
    for (auto& [_, e] : entries_) SceneBuilder::DeleteTree(std::move(e.root));
    entries_.clear();
}

}  // namespace plat
