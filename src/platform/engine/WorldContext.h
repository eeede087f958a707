#pragma once
// Which world the code on this thread acts in. Static accessors (Time, the game's singletons)
// resolve through it; World::Step and WorldScope set it.
namespace plat {

class World;
struct Clock;
class SlotTable;

namespace detail {
struct WorldContext {
    World* world = nullptr;
    Clock* clock = nullptr;
    SlotTable* slots = nullptr;
};
inline thread_local WorldContext currentWorld;
// Reports code that runs outside any world and ends the process: there is no world to act in.
[[noreturn]] void NoCurrentWorld(const char* what);
}  // namespace detail

}  // namespace plat
