#pragma once
// The radio lines, voiced from their chatter texts by the speech synthesizer (espeak-ng, run as a
// program), one voice per character, through a radio filter, written as Ogg Opus files where
// the chatter manager looks: Chatter/<file>/<character>/<audio or key>.opus.
#include <string>

class Voices {
public:
    // Renders every line of every chatter file under `content`; false (with `why`) on the first
    // failure: no synthesizer, an unknown character, two lines sharing one clip name.
    static bool Render(const std::string& content, std::string& why);
};
