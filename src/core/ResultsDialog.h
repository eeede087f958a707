#pragma once
// The dialog that counts a won mission's score up to its stars. The missions' win dialog is one;
// the ship, below the missions, holds it through this base so that a reference to the dialog's
// object finds the dialog and not the canvas or picture beside it.
#include "platform/engine/core/Component.h"

class ResultsDialog : public plat::Behaviour {};
