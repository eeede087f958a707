#pragma once
// Who sent a remote call or stream update, as stamped by the server, and when.

namespace plat {

class NetView;

struct NetMessageInfo {
    int sender = 0;         // the sender's actor number
    double serverTime = 0;  // seconds on the server's clock
    NetView* view = nullptr;
};

}  // namespace plat
