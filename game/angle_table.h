// The exact values the degree tables are filled from.
#pragma once

extern const double DEGREE_SINES[360];
extern const double DEGREE_COSINES[360];
