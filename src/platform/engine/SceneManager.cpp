/*
 * Loads scenes in steps spread over frames. LoadSceneAsync queues an operation in the current
 * world's SceneLoadSystem, Poll reads and builds it and moves it from stage to stage, and
 * EndOfFrame activates it once it has reached stage 3. Until then the built objects belong to the
 * operation, and the running scene is left alone.
 */
#include "platform/engine/SceneManager.h"

#include <filesystem>
#include <map>

#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneBuilder.h"
#include "platform/engine/World.h"

namespace plat {

// An operation dropped before activation still holds its roots, and destroying the vector alone
// would miss their children, which the trees hold by raw pointer.
AsyncOperation::~AsyncOperation() { SceneBuilder::DeleteTrees(roots); }

namespace {

class SceneLoadSystem : public WorldSystem {
public:
    int Order() const override { return -100; }
    std::vector<std::shared_ptr<AsyncOperation>> ops;
    std::map<const Scene*, Json> settings;

    // The flags are set before the event is raised, so handlers see a finished operation.
    void Fail(AsyncOperation& op) {
        op.failed = true;
        op.isDone = true;
        op.completed.Raise(&op);
    }

    void Poll() override {
        for (size_t i = 0; i < ops.size(); ++i) {
            // Holds its own reference and goes by index, because a completed handler may start
            // another load, which grows ops and can move its elements.
            auto op = ops[i];
            switch (op->stage) {
                case 0: {
                    std::string text;
                    std::string path = SceneManager::PathOf(op->sceneName);
                    if (!Content::ReadFile(path, text)) {
                        Log::ErrorFormat("Scene '{0}' couldn't be loaded: {1} is missing", op->sceneName, path);
                        Fail(*op);
                        break;
                    }
                    // With exceptions switched off, bad JSON comes back as a discarded value,
                    // which is tested below.
                    Json doc = Json::parse(text, nullptr, false);
                    LoadContext ctx("scenes/" + op->sceneName + ".json");
                    if (doc.is_discarded()) {
                        ctx.Error("not valid JSON");
                    } else {
                        SceneBuilder::BuildScene(doc, ctx, op->roots, &op->settings);
                    }
                    if (!ctx.ok()) {
                        Log::ErrorFormat("Scene '{0}' couldn't be loaded:\n{1}", op->sceneName, ctx.AllErrors());
                        Fail(*op);
                        break;
                    }
                    op->progress = 0.5f;
                    op->stage = 1;
                    break;
                }
                case 1:
                    op->progress = 0.9f;
                    op->stage = 2;
                    break;
                // The operation waits here, at progress 0.9, for as long as activation is not
                // allowed.
                case 2:
                    if (op->allowSceneActivation) op->stage = 3;
                    break;
                default: break;
            }
        }
        // Failed operations are removed after the loop, so the indexes stay valid during it.
        std::erase_if(ops, [](const std::shared_ptr<AsyncOperation>& o) { return o->failed; });
    }

    void EndOfFrame() override {
        // One activation per frame, in the order asked.
        for (size_t i = 0; i < ops.size(); ++i) {
            if (ops[i]->stage != 3) continue;
            auto op = ops[i];
            ops.erase(ops.begin() + long(i));
            World& w = World::Current();
            auto scene = std::make_unique<Scene>(op->sceneName);
            // Settings are kept for one scene at a time, and stored before activation so that code
            // run by it can already find them.
            settings.clear();
            settings[scene.get()] = std::move(op->settings);
            w.ActivateScene(std::move(scene), std::move(op->roots));
            // Leaves nothing for the operation's destructor to delete, since the world has the
            // objects now.
            op->roots.clear();
            op->progress = 1;
            op->isDone = true;
            op->completed.Raise(op.get());
            break;
        }
    }
};

}  // namespace

std::string SceneManager::PathOf(std::string_view name) { return Content::Dir() + "/scenes/" + std::string(name) + ".json"; }

bool SceneManager::SceneExists(std::string_view name) {
    std::error_code ec;
    // The name is checked before a path is made from it, and the error_code overload turns a file
    // system error into false instead of an exception.
    return Content::IsSafeName(name) && std::filesystem::is_regular_file(PathOf(name), ec);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = std::string(name);
    if (!SceneExists(name)) {
        Log::ErrorFormat("Scene '{0}' couldn't be loaded because it is not a scene of this game", name);
        // Finished before the caller can subscribe, so completed is not raised; callers have to
        // look at isDone.
        op->failed = true;
        op->isDone = true;
        return op;
    }
    World::Current().System<SceneLoadSystem>().ops.push_back(op);
    return op;
}

void SceneManager::LoadScene(std::string_view name) { LoadSceneAsync(name); }

Scene* SceneManager::GetActiveScene() { return World::Current().activeScene(); }

Event<Scene*>& SceneManager::sceneLoaded() { return World::Current().sceneLoaded; }

// The reference points into the system's map and ends when the next activation clears it.
const Json& SceneManager::ActiveSceneSettings() {
    static const Json empty = Json::object();
    auto& sys = World::Current().System<SceneLoadSystem>();
    auto it = sys.settings.find(World::Current().activeScene());
    return it == sys.settings.end() ? empty : it->second;
}

}  // namespace plat
