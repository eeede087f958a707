#pragma once
// Asks the system for leave to record when the voice object starts, and takes the answer when
// it comes; looked at again when the application regains focus while refused (the player may
// have granted it in the system's settings meanwhile).
#include "platform/engine/Essentials.h"

class RequestMicrophonePermission : public plat::Behaviour {
public:
    KORVANE_COMPONENT(RequestMicrophonePermission)

    bool isRequesting = false;
    bool HasPermission() const { return hasPermission_; }

    void Start() override;
    void OnApplicationFocus(bool focus) override;

private:
    void Request();
    bool hasPermission_ = false;
};
