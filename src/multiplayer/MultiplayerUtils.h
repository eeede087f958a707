#pragma once
// Match helpers. Only the declaration of leaving a match so far.

class MultiplayerUtils {
public:
    // Not available yet: logged as an error, nothing happens.
    static void ReturnToMenu();
};
