/*
 * Turns a disconnect cause into short fixed text.
 */
#include "platform/net/NetTransport.h"

namespace plat {

const char* NetDisconnectCauseName(NetDisconnectCause c) {
    switch (c) {
        case NetDisconnectCause::None:
            return "none";
        case NetDisconnectCause::Closed:
            return "closed here";
        case NetDisconnectCause::ClosedByPeer:
            return "closed by the other side";
        case NetDisconnectCause::Timeout:
            return "timeout";
        case NetDisconnectCause::ConnectFailed:
            return "connect failed";
    }
    // Reached only by a value outside the enumeration; without a default case, compilers can warn
    // when a new cause lacks its text.
    return "unknown";
}

}  // namespace plat
