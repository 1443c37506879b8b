// The one game a run plays: player, pools, lives, score, the random generator.
#pragma once

extern int Lives;
extern int Score;
