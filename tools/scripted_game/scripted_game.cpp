#include "tools/scripted_game/scripted_game.h"

const std::vector<ScriptedInput>& ScriptedGameInput() {
    // The first enemy enters in frame 61 and walks right; each click pushes it 5 pixels
    // back, and the third, in frame 170, brings it down.
    static const std::vector<ScriptedInput> script = {
        KeyDownAt(10, 'W'),
        KeyUpAt(40, 'W'),
        MouseMoveAt(100, 70, 160),
        LeftDownAt(150),
        LeftUpAt(150),
        MouseMoveAt(160, 75, 160),
        LeftDownAt(160),
        LeftUpAt(160),
        MouseMoveAt(170, 80, 160),
        LeftDownAt(170),
        LeftUpAt(170),
        KeyDownAt(180, 'S'),
        KeyDownAt(180, 'A'),
        KeyUpAt(200, 'A'),
        KeyUpAt(210, 'S'),
        MouseMoveAt(300, 500, 300),
    };
    return script;
}
