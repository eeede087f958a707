#pragma once
// One world's clock. Game time stands still while the time scale is 0.

namespace plat {

struct Clock {
    double time = 0;      // game time at the start of this frame
    float deltaTime = 0;  // game-time length of this frame (fixed step inside FixedUpdate)
    double unscaledTime = 0;
    float unscaledDeltaTime = 0;
    double fixedTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    long long frameCount = 0;
    double realtimeSinceStartup = 0;
    bool inFixedTimeStep = false;
};

}  // namespace plat
