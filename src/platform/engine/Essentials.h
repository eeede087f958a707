#pragma once
// Everything game code usually needs from the engine.
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Templates.h"
#include "platform/engine/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/World.h"
#include "platform/math/Math.h"
