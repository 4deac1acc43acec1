#include "functions/trinomials.hpp"

// Placeholder until the analysis lands.
void AnalyseTrinomials(int) {}
