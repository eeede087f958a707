#pragma once
// Going back to the menu, whoever asks (the ship's death or failure sequence, the menu button, a
// script): the settings and save state leave the mission, the menu scene loads in place of the
// current one, and GameEvents' `returningToMenu` tells the flow above that its mission is over.

class GameFlow {
public:
    static void ReturnToMenu();
};
