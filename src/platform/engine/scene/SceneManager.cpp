#include "platform/engine/scene/SceneManager.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/engine/scene/Content.h"
#include "platform/engine/Log.h"
#include "platform/engine/scene/SceneBuilder.h"
#include "platform/engine/World.h"

namespace plat {

AsyncOperation::AsyncOperation() = default;

AsyncOperation::~AsyncOperation() {
    SceneBuilder::DeleteTrees(roots);
}

namespace {

using Clock = std::chrono::steady_clock;

class SceneLoadSystem : public WorldSystem {
public:
    int Order() const override { return -100; }
    std::vector<std::shared_ptr<AsyncOperation>> ops;
    std::map<const Scene*, Json> settings;
    double slice = 0.004;
    // Up to this size a scene parses in the frame that asks for it: 128 KiB in under 2 ms (the
    // 81 KB menu in 1.1 ms on this machine), within a frame's load budget; a larger file goes to
    // a worker thread.
    static constexpr std::uintmax_t kParseInFrameBytes = 128u << 10;

    void Fail(AsyncOperation& op, const std::string& why) {
        Log::ErrorFormat("Scene '{0}' couldn't be loaded:\n{1}", op.sceneName, why);
        SceneBuilder::DeleteTrees(op.roots);
        op.doc.reset();
        op.ctx.reset();
        op.failed = true;
        op.isDone = true;
        op.completed.Raise(&op);
    }

    static AsyncOperation::Parsed ReadAndParse(const std::string& path, Json& doc) {
        AsyncOperation::Parsed result;
        std::string text;
        result.read = Content::ReadFile(path, text);
        if (result.read && !ParseJson(text, doc, result.error) && result.error.empty())
            result.error = "not valid JSON";
        return result;
    }

    // Checks a parsed file. False when the operation failed.
    bool Check(AsyncOperation& op, const AsyncOperation::Parsed& parsed) {
        if (!parsed.read) {
            Fail(op, SceneManager::PathOf(op.sceneName) + " is missing or not a readable file of at most " +
                         std::to_string(Content::kMaxFileBytes >> 20) + " MiB");
            return false;
        }
        if (!parsed.error.empty())
            op.ctx->Error("not valid JSON: " + parsed.error);
        else
            SceneBuilder::BeginScene(*op.doc, *op.ctx, op.settings.get());
        if (!op.ctx->ok()) {
            Fail(op, op.ctx->AllErrors());
            return false;
        }
        op.stage = 1;
        return true;
    }

    void Prepare(AsyncOperation& op) {
        op.ctx = std::make_unique<LoadContext>("scenes/" + op.sceneName + ".json");
        op.doc = std::make_unique<Json>();
        op.settings = std::make_unique<Json>();
    }

    // Reads, parses and checks the file now. False when the operation failed.
    bool Begin(AsyncOperation& op) {
        Prepare(op);
        return Check(op, ReadAndParse(SceneManager::PathOf(op.sceneName), *op.doc));
    }

    // Reads and parses the file on a worker thread, so no frame carries it; true once it is
    // parsed and checked. The worker touches only the path and `doc`.
    bool BeginOffThread(AsyncOperation& op) {
        if (!op.parsing.valid()) {
            // A small file parses in well under a millisecond, less than starting a thread costs.
            std::error_code ec;
            const auto bytes = std::filesystem::file_size(SceneManager::PathOf(op.sceneName), ec);
            if (ec || bytes <= kParseInFrameBytes) return Begin(op);
            Prepare(op);
            op.parsing = std::async(std::launch::async, &ReadAndParse, SceneManager::PathOf(op.sceneName),
                                    std::ref(*op.doc));
            return false;
        }
        if (op.parsing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        return Check(op, op.parsing.get());
    }

    // Builds until the deadline (at least one object), then resolves references until it (at
    // least one). No object is begun that the longest one built so far says would end past the
    // deadline, so a frame's slice is kept rather than overrun by its last object. True once the
    // whole scene is built and its references resolved; the operation is failed on an error.
    bool Build(AsyncOperation& op, Clock::time_point deadline) {
        Json& doc = *op.doc;
        const size_t total = doc["objects"].size();
        if (op.built < total) {
            auto last = Clock::now();
            do {
                SceneBuilder::BuildRoot(doc, op.built++, *op.ctx, op.roots);
                if (!op.ctx->ok()) break;
                const auto now = Clock::now();
                op.longestBuild = std::max(op.longestBuild, now - last);
                last = now;
            } while (op.built < total && last + op.longestBuild < deadline);
            if (op.ctx->ok() && op.built < total) {
                op.progress = 0.9f * float(op.built) / float(total);
                return false;
            }
        }
        bool done = true;
        if (!SceneBuilder::FinishSceneUntil(*op.ctx, op.roots, deadline, done)) {
            Fail(op, op.ctx->AllErrors());
            return false;
        }
        if (!done) return false;
        // The document and the context's tables of ids go off the main thread: freeing them takes
        // milliseconds for a large scene. A small one frees in microseconds, less than a thread
        // costs. Neither holds anything of the world but plain pointers.
        if (total > 256) {
            op.freeing = std::async(std::launch::async, [doc = std::move(op.doc), ctx = std::move(op.ctx)]() mutable {
                doc.reset();
                ctx.reset();
            });
        }
        op.doc.reset();
        op.ctx.reset();
        op.progress = 0.9f;
        op.stage = 2;
        return true;
    }

    // A loader that throws fails its scene's load; the game and the current scene go on.
    template <class F>
    void Guarded(AsyncOperation& op, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            Fail(op, e.what());
        } catch (...) {
            Fail(op, "unknown failure");
        }
    }

    void Poll() override {
        const auto deadline =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(slice));
        for (size_t i = 0; i < ops.size(); ++i) {
            auto op = ops[i];
            if (op->atEndOfFrame || op->failed) continue;
            Guarded(*op, [&] {
                // Activation waits for a frame after the last build and resolution slice, so
                // no frame carries both.
                if (op->stage == 2 && op->allowSceneActivation) op->stage = 3;
                if (op->stage == 0 && !BeginOffThread(*op)) return;
                if (op->stage == 1) Build(*op, deadline);
            });
        }
        std::erase_if(ops, [](const std::shared_ptr<AsyncOperation>& o) { return o->failed; });
    }

    void Activate(const std::shared_ptr<AsyncOperation>& op) {
        World& w = World::Current();
        auto scene = std::make_unique<Scene>(op->sceneName);
        settings.clear();
        settings[scene.get()] = op->settings ? std::move(*op->settings) : Json();
        w.ActivateScene(std::move(scene), std::move(op->roots));
        op->roots.clear();
        op->progress = 1;
        op->isDone = true;
        op->completed.Raise(op.get());
    }

    void EndOfFrame() override {
        // LoadScene promised this frame: its scene is built here and comes first.
        for (size_t i = 0; i < ops.size(); ++i) {
            auto op = ops[i];
            if (!op->atEndOfFrame) continue;
            Guarded(*op, [&] {
                if (Begin(*op)) Build(*op, Clock::time_point::max());
            });
            ops.erase(ops.begin() + long(i));
            if (op->failed) {
                --i;
                continue;
            }
            Activate(op);
            return;
        }
        // Otherwise one finished async load per frame, in the order asked.
        for (size_t i = 0; i < ops.size(); ++i) {
            if (ops[i]->stage != 3) continue;
            auto op = ops[i];
            ops.erase(ops.begin() + long(i));
            Activate(op);
            return;
        }
    }
};

}  // namespace

std::string SceneManager::PathOf(std::string_view name) {
    return Content::Dir() + "/scenes/" + std::string(name) + ".json";
}

bool SceneManager::SceneExists(std::string_view name) {
    std::error_code ec;
    return Content::IsSafeName(name) && std::filesystem::is_regular_file(PathOf(name), ec);
}

namespace {
std::shared_ptr<AsyncOperation> Queue(std::string_view name, bool atEndOfFrame) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = std::string(name);
    op->atEndOfFrame = atEndOfFrame;
    if (!SceneManager::SceneExists(name)) {
        Log::ErrorFormat("Scene '{0}' couldn't be loaded because it is not a scene of this game", name);
        op->failed = true;
        op->isDone = true;
        return op;
    }
    World::Current().System<SceneLoadSystem>().ops.push_back(op);
    return op;
}
}  // namespace

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    return Queue(name, false);
}

void SceneManager::LoadScene(std::string_view name) {
    Queue(name, true);
}

void SceneManager::SetBuildTimeSlice(double seconds) {
    World::Current().System<SceneLoadSystem>().slice = seconds;
}

Scene* SceneManager::GetActiveScene() {
    return World::Current().activeScene();
}

Event<Scene*>& SceneManager::sceneLoaded() {
    return World::Current().sceneLoaded;
}

const Json& SceneManager::ActiveSceneSettings() {
    static const Json empty = Json::object();
    auto& sys = World::Current().System<SceneLoadSystem>();
    auto it = sys.settings.find(World::Current().activeScene());
    return it == sys.settings.end() ? empty : it->second;
}

}  // namespace plat
