// Degree tables, stepping along a degree, and the aim search. Angles are whole degrees
// clockwise from straight up: 0 up, 90 right, 180 down, 270 left.
#pragma once

extern double SinTable[360];
extern double CosTable[360];

void BuildTrigTables();
// Moves (x, y) by |speed| along angle; each component is truncated toward zero.
void StepAlongAngle(int* x, int* y, int angle, int speed);
// The degree pointing from (x1, y1) to (x2, y2), as the aim search finds it.
int AimAngle(int x1, int y1, int x2, int y2);
int FindAimAngle(int d, int dx, int dy);
