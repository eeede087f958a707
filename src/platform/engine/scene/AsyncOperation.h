#pragma once
// A scene load that finishes over frames.
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/data/Json.h"
#include "platform/engine/scene/LoadContext.h"

namespace plat {

class AsyncOperation {
public:
    float progress = 0;  // share of the scene built, up to 0.9; 1 once activated
    bool isDone = false;
    bool failed = false;  // the scene was missing or malformed; the current scene stays
    bool allowSceneActivation = true;
    int priority = 0;
    std::string sceneName;
    Event<AsyncOperation*> completed;

    // --- used by the loader ---
    int stage = 0;
    bool atEndOfFrame = false;  // LoadScene: built and activated at the end of the frame it was asked in
    std::unique_ptr<Json> doc;  // the parsed file, while its objects are built
    // The file read and parsed off the main thread into `doc`. Declared after `doc`, so an
    // operation dropped mid-parse waits for the parse before `doc` is freed.
    struct Parsed {
        bool read = false;  // the file was there, a regular file within the size limit
        std::string error;  // why it is not JSON; empty when `doc` holds it
    };
    std::future<Parsed> parsing;
    // The parsed file, freed off the main thread once built (a large document takes milliseconds).
    std::future<void> freeing;
    std::unique_ptr<LoadContext> ctx;
    size_t built = 0;  // top-level objects built so far; then references are resolved in slices
    std::chrono::steady_clock::duration longestBuild{};  // of one top-level object, so far
    std::vector<std::unique_ptr<GameObject>> roots;
    std::unique_ptr<Json> settings;  // the scene's settings block, handed to the scene on activation
    AsyncOperation();
    ~AsyncOperation();
};

}  // namespace plat
