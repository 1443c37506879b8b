// What the parts of the in-memory backend share: each part's share of HeadlessReset.
#pragma once

void HeadlessResetWindow();
void HeadlessResetDisplay();
