/*
 * Fits a radio line's duration to its voice clip and formats the line for log messages.
 */
#include "missions/chatter/Chatter.h"

#include "platform/engine/data/Format.h"

void Chatter::SetClip(std::shared_ptr<plat::AudioClip> c) {
    clip = std::move(c);
    // Without a clip the time already set stands.
    if (clip) time = clip->length() + 0.5f;
}

std::string Chatter::ToString() const {
    return plat::Format("Chatter key {0} char {1} time {2} audiofilename {3} face {4}", key, character, time,
                        !audioFilename.empty(), !face.empty());
}
