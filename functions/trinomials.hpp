// Complex-pair analysis: Alpha, Omega, Amplitude and Phase of every
// complex-pair term of one function.
#pragma once

void AnalyseTrinomials(int s);
