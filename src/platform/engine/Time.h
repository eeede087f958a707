#pragma once
// The world's clock. Game time stands still while the time scale is 0.

namespace plat {

struct Time {
    static inline double time = 0;             // game time at the start of this frame
    static inline float deltaTime = 0;         // game-time length of this frame (fixed step inside FixedUpdate)
    static inline double unscaledTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline double fixedTime = 0;
    static inline float fixedDeltaTime = 0.02f;
    static inline float timeScale = 1;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline long long frameCount = 0;
    static inline double realtimeSinceStartup = 0;
    static inline bool inFixedTimeStep = false;

    static void Reset() {
        time = 0;
        deltaTime = 0;
        unscaledTime = 0;
        unscaledDeltaTime = 0;
        fixedTime = 0;
        fixedDeltaTime = 0.02f;
        timeScale = 1;
        maximumDeltaTime = 1.0f / 3.0f;
        frameCount = 0;
        realtimeSinceStartup = 0;
        inFixedTimeStep = false;
    }
};

}  // namespace plat
