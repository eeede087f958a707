/*
 * Picks one ray source per frame and hands it to the pointer module and the laser. The preferred
 * mode is tried first, then tracked hands, controllers and the head's gaze, and a later stage acts
 * only while haveRay is still false. The stages fill shared locals that are applied once at the
 * end, so a stage must override each default that does not suit it. Finger tips join the list
 * through AddPoker, which refuses them until Awake has run.
 */
#include "cockpit/pointer/LaserPointer.h"
#include "cockpit/pointer/InputSelector.h"

#include <algorithm>
#include <limits>

#include "cockpit/pointer/FingerTipPoke.h"
#include "cockpit/pointer/GazePointerVisibility.h"
#include "cockpit/pointer/LockedMouseCursor.h"
#include "cockpit/camera/ViewpointManager.h"
#include "core/IsSceneLoading.h"
#include "core/UserNotification.h"
#include "platform/engine/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/input/XRHands.h"
#include "platform/render/Camera.h"
#include "platform/ui/PointerInputModule.h"
#include "platform/xr/Headset.h"

using namespace plat;

// The menu flag is tested first; the spectator view then uses the menu preference too, even
// outside a menu.
InputSelector::Mode InputSelector::GetIdealPreference() {
    if (Config::isInMenu) return Config::menuInteractionPreference;
    if (Viewpoint::Manager::GetViewpointLocation() == Viewpoint::Location::Spectator)
        return Config::menuInteractionPreference;
    return Config::cockpitInteractionPreference;
}

const char* InputSelector::ModeName(Mode m) {
    switch (m) {
        case Mode::Gaze:
            return "Gaze";
        case Mode::Pointer:
            return "Pointer";
        case Mode::Touch:
            return "Touch";
        case Mode::Cursor:
            return "Cursor";
    }
    // A value without a case still gives the notification text a valid string.
    return "?";
}

void InputSelector::AddPoker(FingerTipPoke* poker) {
    if (!listMade_) {
        Log::ErrorFormat("InputSelector hasn't created finger tip container, but a finger tip is trying to register: {0}",
                         poker ? poker->gameObject()->name() : std::string("null"));
        return;
    }
    // A tip can arrive both from its own registration and from the sweep in Start, so a listed one
    // is not added again.
    const Ref<FingerTipPoke> r = poker;
    if (std::find(fingerTips.begin(), fingerTips.end(), r) == fingerTips.end()) fingerTips.push_back(r);
}

void InputSelector::RemovePoker(FingerTipPoke* poker) {
    if (!listMade_) {
        Log::ErrorFormat(
            "InputSelector hasn't created finger tip container, but a finger tip is trying to unregister: {0}",
            poker ? poker->gameObject()->name() : std::string("null"));
        return;
    }
    // Erasing a tip that is not listed does nothing, so a tip may leave on disable and again on
    // destruction.
    std::erase(fingerTips, Ref<FingerTipPoke>(poker));
}

// The list opens in Awake because finger tips register from their Start, which may run before this
// object's own Start.
void InputSelector::Awake() {
    listMade_ = true;
    fingerTips.reserve(4);
}

void InputSelector::FindGazePointer() {
    gazePointer = transform()->root()->gameObject()->GetComponentInChildren<GazePointerVisibility>(true);
}

void InputSelector::Start() {
    if (!isSceneLoading) isSceneLoading = FindObjectOfType<IsSceneLoading>(true);
    if (!centreEye) {
        Camera* cam = GetComponentInChildren<Camera>();
        if (!cam) cam = Camera::main();
        if (cam) centreEye = cam->transform();
    }
    if (!inputModule) inputModule = FindObjectOfType<PointerInputModule>(true);
    if (!gazePointer) FindGazePointer();
    // Inactive tips are swept in as well. Those without a poke point are passed over, since they
    // register once their own Start has made it.
    for (FingerTipPoke* p : transform()->root()->gameObject()->GetComponentsInChildren<FingerTipPoke>(true))
        if (p->fingerTip) AddPoker(p);
    // Starting from the ideal mode keeps the first Update silent unless a fallback is in use.
    previouslyActive = GetIdealPreference();
}

LockedMouseCursor* InputSelector::MouseCursor() {
    // The cached cursor is kept while it is active and enabled. A failed search stores null, so
    // the next call searches again.
    LockedMouseCursor* m = mouseCursor_.get();
    if (!m || !m->isActiveAndEnabled()) {
        m = transform()->root()->gameObject()->GetComponentInChildren<LockedMouseCursor>();
        mouseCursor_ = m;
    }
    return m;
}

// The angle between the gaze and the point, used to choose the hand nearest to where the player
// looks. It reads centreEye unchecked, so callers must test the eye first.
float InputSelector::AngleOf(const Vector3& point) const {
    const Transform* eye = centreEye.get();
    return Vector3::Angle(eye->forward(), point - eye->position());
}

// Update does nothing while unfocused, so it could not replace a mode notice; the notice is
// withdrawn here instead.
void InputSelector::OnApplicationFocus(bool focus) {
    focused_ = focus;
    if (!focus) UserNotification::RemoveTimedNotifications(this);
}

void InputSelector::Update() {
    if (!focused_) return;
    // 1. What is known this frame.
    if (!gazePointer) FindGazePointer();
    Transform* eye = centreEye.get();
    PointerInputModule* module = inputModule.get();
    const Mode preferred = GetIdealPreference();
    bool haveRay = false;
    Ray ray;
    // These defaults suit hand and controller rays: the laser's cursor, a beam that shows on a hit
    // and no distance limit. Gaze, mouse and touch change what differs.
    Transform* cursor = laserCursor.get();
    bool touch = false;
    LaserPointer::BeamBehaviour beam = LaserPointer::BeamBehaviour::OnWhenHitTarget;
    Vector3 pokePoint;
    float maxDistance = std::numeric_limits<float>::max();
    Mode active = preferred;
    Transform* gaze = gazePointer ? gazePointer->transform() : nullptr;
    const Headset& headset = Headset::Get();
    const XRController controllers = headset.activeController();
    // Without an eye this leaves haveRay false, and the module's pointer ends up cleared. The beam
    // is off because the ray starts at the eye itself.
    auto useGaze = [&] {
        if (!eye) return;
        haveRay = true;
        ray = Ray(eye->position(), eye->forward());
        cursor = gaze;
        beam = LaserPointer::BeamBehaviour::Off;
    };

    // 2. The preferred mode, when it can serve.
    switch (preferred) {
        case Mode::Cursor:
            // With VR on, or without a usable mouse cursor, no ray is set and the later stages
            // take over.
            if (!headset.isVrEnabled()) {
                if (LockedMouseCursor* mouse = MouseCursor()) {
                    if (Transform* t = mouse->ray()) {
                        haveRay = true;
                        ray = Ray(t->position(), t->forward());
                        cursor = gaze;
                        // The gaze pointer serves as the mouse dot, so it has to show even when no
                        // target is being picked.
                        if (gazePointer) gazePointer->SetHideByDefault(false);
                        beam = LaserPointer::BeamBehaviour::Off;
                    }
                }
            }
            break;
        case Mode::Touch: {
            FingerTipPoke* best = nullptr;
            float bestAngle = 0;
            if (eye) {
                for (const Ref<FingerTipPoke>& r : fingerTips) {
                    FingerTipPoke* p = r.get();
                    Transform* tip = p ? p->fingerTip.get() : nullptr;
                    // The tip hangs under a bone or hand model that may be switched off, and such
                    // a tip cannot poke.
                    if (!tip || !tip->gameObject()->activeInHierarchy()) continue;
                    const float a = AngleOf(tip->position());
                    // The tip nearest the gaze wins: of two at 12 and 25 degrees, the first is
                    // taken. On a tie the one listed earlier stays.
                    if (!best || a < bestAngle) {
                        best = p;
                        bestAngle = a;
                    }
                }
            }
            if (best) {
                Transform* tip = best->fingerTip.get();
                haveRay = true;
                ray = Ray(tip->position(), tip->forward());
                pokePoint = tip->position();
                // Only touch shortens the reach. The limit is a local written to the module every
                // focused frame, so leaving touch restores the unlimited distance.
                if (module) maxDistance = module->pokeReleaseDistance;
                rightHandActive = best->hand == XRHandedness::Right;
                touch = true;
                beam = LaserPointer::BeamBehaviour::Off;
            }
            break;
        }
        case Mode::Gaze:
            useGaze();
            break;
        // Nothing to do here: the hand and controller stages below serve this mode, and serve as
        // fallbacks for the others.
        case Mode::Pointer:
            break;
    }

    // 3. Tracked hands, when the headset says hands are in use.
    if (!haveRay && HasAny(controllers, XRController::Hands) && eye) {
        Transform* space = eye->parent();
        // Hand poses are relative to the eye's parent, or taken as world poses when it has none.
        // The origin goes through the full transform, the direction through the rotation alone, so
        // scale does not stretch it.
        auto toWorld = [space](const Pose& p) {
            return space ? Ray(space->TransformPoint(p.position), space->rotation() * p.rotation * Vector3::forward())
                         : Ray(p.position, p.rotation * Vector3::forward());
        };
        const XRHand& left = XRHands::Get(XRHandedness::Left);
        const XRHand& right = XRHands::Get(XRHandedness::Right);
        float leftAngle = 0;
        // A hand tracked with low confidence makes no claim, which leaves the ray to the other
        // hand or to the controllers.
        if (left.isHighConfidence()) {
            ray = toWorld(left.pointerPose);
            leftAngle = AngleOf(ray.origin);
            haveRay = true;
            rightHandActive = false;
            active = Mode::Pointer;
        }
        if (right.isHighConfidence()) {
            const Ray r = toWorld(right.pointerPose);
            // haveRay is tested first because leftAngle means something only when the left hand
            // gave a ray. With left at 20 degrees and right at 15 the right hand takes over; at
            // equal angles the left keeps it.
            if (!haveRay || AngleOf(r.origin) < leftAngle) {
                ray = r;
                haveRay = true;
                rightHandActive = true;
                active = Mode::Pointer;
            }
        }
    }

    // 4. Controllers.
    if (!haveRay && eye) {
        Transform* left = leftHandAnchor.get();
        Transform* right = rightHandAnchor.get();
        Transform* chosen = nullptr;
        // A controller counts only when the headset reports it and the scene supplies its anchor.
        const bool l = HasAny(controllers, XRController::LTouch) && left;
        const bool r = HasAny(controllers, XRController::RTouch) && right;
        if (l && r) {
            // The comparison is strict, so equal angles choose the left. Gaze and mouse leave
            // rightHandActive alone, so it keeps the last hand used.
            rightHandActive = AngleOf(right->position()) < AngleOf(left->position());
            chosen = rightHandActive ? right : left;
        } else if (l) {
            chosen = left;
            rightHandActive = false;
        } else if (r) {
            chosen = right;
            rightHandActive = true;
        }
        if (chosen) {
            haveRay = true;
            ray = Ray(chosen->position(), chosen->forward());
            active = Mode::Pointer;
        }
    }

    // 5. The head's gaze.
    if (!haveRay) {
        // The last resort. The mode becomes Gaze even if there is no eye to give a ray.
        useGaze();
        active = Mode::Gaze;
    }

    // 6. Apply.
    if (module) {
        if (!haveRay)
            module->ClearPointer();
        else if (touch)
            module->SetPointer(PointerSource::FromPoke(pokePoint));
        else
            module->SetPointer(PointerSource::FromRay(ray, maxDistance));
        module->maxRayDistance = maxDistance;
        module->SetCursor(cursor);
        module->SetPressed(Input::GetMouseButton(0));
    }

    if (LaserPointer* laser = laserPointer.get()) {
        laser->laserBeamBehavior = beam;
        // A beam that is off drops its ray too, so no old ray is left for the laser to draw.
        if (haveRay && beam != LaserPointer::BeamBehaviour::Off)
            laser->SetRay(ray);
        else
            laser->ClearRay();
    }

    // 7. Announce a change.
    if (active == previouslyActive) return;
    // Recorded before the loading test, so a change during a load is not announced once the load
    // ends.
    previouslyActive = active;
    // The previous notice goes first, so quick switches do not pile up messages.
    UserNotification::RemoveTimedNotifications(this);
    if (isSceneLoading && isSceneLoading->loadInProgress) return;
    // Example: touch is preferred but no tip is active and a controller serves, so the text reads
    // "Pointer interaction active (instead of preferred Touch interaction)".
    if (active == preferred)
        UserNotification::AddTimedNotification(this, Format("{0} interaction active", ModeName(preferred)));
    else
        UserNotification::AddTimedNotification(this, Format("{0} interaction active (instead of preferred {1} interaction)",
                                                            ModeName(active), ModeName(preferred)));
}

void InputSelector::Register(plat::TypeRegistry& types) {
    plat::Register<InputSelector>(types, [](TypeBuilder<InputSelector>& t) {
        t.Field("centreEye", &InputSelector::centreEye);
        t.Field("leftHandAnchor", &InputSelector::leftHandAnchor);
        t.Field("rightHandAnchor", &InputSelector::rightHandAnchor);
        t.Field("laserCursor", &InputSelector::laserCursor);
        t.Field("laserPointer", &InputSelector::laserPointer);
        t.Field("inputModule", &InputSelector::inputModule);
        t.Field("gazePointer", &InputSelector::gazePointer);
    });
}
